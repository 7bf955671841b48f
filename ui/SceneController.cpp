/*
 * Tracks the live home and game controllers through one observer per screen, and supplies each
 * screen's popup layer and floating tip on demand. The constructor registers the object; the
 * static getters read the slots and give null when no such screen lives. ShowGameTipsObject goes
 * through TipsObject, which builds or completes the tip, so panel and text node both exist before
 * they are touched.
 */
#include "ui/SceneController.h"

#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "locale/LocalizationController.h"

namespace wp {
namespace {

// Returns a reference so the constructor can assign through it. A second controller of the same
// screen replaces the first in the slot.
Observer<SceneController>& Slot(SceneController::Screen screen) {
  static Observer<SceneController> home, game;
  return screen == SceneController::Screen::Home ? home : game;
}

constexpr const char* kTipsLayerName = "GameTipsLayer";

}  // namespace

SceneController::SceneController(Screen screen) : m_screen(screen) { Slot(screen) = this; }

SceneController* SceneController::HomeScene() { return Slot(Screen::Home).Get(); }
SceneController* SceneController::GameScene() { return Slot(Screen::Game).Get(); }

// --- layers

Node& SceneController::PopupLayer() {
  // The observer reads null again once its node is destroyed, so a lost layer is rebuilt on the
  // next call.
  if (!PopupModlue) {
    Node& layer = GetNode().AddChild("PopupModlue");
    layer.SetRect(0, 0, kStageWidth, kStageHeight);
    PopupModlue = &layer;
  }
  return *PopupModlue;
}

Node& SceneController::TipsObject() {
  if (!GameTipsObject) BuildTips();
  // BuildTips sets both fields, so this branch serves a panel whose text node was left unset. The
  // panel itself is preferred, then its first direct child with a Text; deeper nodes are not
  // searched.
  if (!GameTipsText) {
    // A tip from the screen's layout: its text sits on the panel or on a child.
    Node* tip = GameTipsObject.Get();
    Node* text = tip->Get<Text>() ? tip : nullptr;
    for (std::size_t i = 0; !text && i < tip->ChildCount(); ++i) {
      if (tip->Child(i)->Get<Text>()) text = tip->Child(i);
    }
    GameTipsText = text ? text : &tip->AddChild("Text");
    GameTipsText->Add<Text>();
  }
  return *GameTipsObject;
}

void SceneController::BuildTips() {
  // The tip's home position (local zero) is the middle of the stage.
  Node& layer = GetNode().AddChild(kTipsLayerName);
  layer.SetPosition(kStageWidth / 2, kStageHeight / 2);

  Node& tip = layer.AddChild("GameTipsObject");
  tip.SetSize(600, 100);
  tip.SetPivot({0.5f, 0.5f});
  Image& back = tip.Add<Image>();
  back.sprite = "rounded_rect_flat";
  back.color = Color{0x1F, 0x23, 0x40, 235};
  tip.SetActive(false);

  Node& label = tip.AddChild("Text");
  // Leaves equal margins inside the 600 x 100 panel: 24 + 552 + 24 across and 8 + 84 + 8 down.
  label.SetRect(24, 8, 552, 84);
  Text& text = label.Add<Text>();
  text.fontSize = 28;
  text.align = HAlign::Center;
  text.valign = VAlign::Middle;
  text.wrap = true;
  text.shrinkToFit = true;
  text.minFontSize = 22;

  GameTipsObject = &tip;
  GameTipsText = &label;
}

// --- floating tip

void SceneController::ShowGameTipsObject(const std::string& tipsInfo) {
  Node& tip = TipsObject();
  tip.SetPosition(0, 0);
  tip.SetAsLastSibling();
  // Raising the tip reorders it only among its siblings. The built layer must rise too, or a popup
  // layer created later would cover it; a parent with another name keeps its place.
  if (Node* parent = tip.Parent(); parent && parent->Name() == kTipsLayerName) parent->SetAsLastSibling();
  // A finished run leaves the panel faded to 0 and moved by -30, so opacity and position are both
  // restored before it is shown.
  tip.SetOpacity(1);
  GameTipsText->Get<Text>()->text = tipsInfo;
  tip.SetActive(true);

  // The completion callback holds an observer, not the reference, because the panel may be gone by
  // the time the sequence ends.
  Observer<Node> panel(&tip);
  Sequence::Create(tip.Ref(),
                   {
                       Sequence::Interval{1.5},
                       {Tween::LocalMove(tip, {0, -30}, 0.5), Tween::Fade(tip, 0, 0.5)},
                   })
      ->OnComplete([panel] {
        if (panel) panel->SetActive(false);
      });
}

// --- shortcuts

std::string SceneController::GetLocaleTextForKey(std::string_view key, std::string_view defaultVal) {
  return LocalizationController::GetLocaleTextForKey(key, defaultVal);
}

std::optional<std::string> SceneController::GetLoacalImageForType(LanguageImageType type) {
  return LocalizationController::GetLoacalImageForType(type);
}

}  // namespace wp

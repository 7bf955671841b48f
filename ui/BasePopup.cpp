/*
 * Plays the open and close animations that popups share, and gives them key handling, a tap latch
 * and shortcuts for texts and analytics. Showing and hiding both call StopAnimations first and
 * then raise m_generation, so an older sequence is dead before a new one is built and a finished
 * close can tell whether the popup was reopened. Build has to bind the panel before the first
 * showing; it also registers the key listener, which acts only while the popup is on top.
 */
#include "ui/BasePopup.h"

#include "engine/KeyInput.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "locale/LocalizationController.h"
#include "services/BridgeController.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"
#include "ui/UiSound.h"

#include <nlohmann/json.hpp>

namespace wp {

// --- animations

void BasePopup::StopAnimations() {
  // The open's continuation is held only by this sequence, so killing the sequence drops it.
  if (m_showSeq) m_showSeq->Kill();
  m_showSeq.reset();
  if (m_hideSeq) m_hideSeq->Kill();
  m_hideSeq.reset();
  // The close's continuation lives in a member, so it outlasts the killed sequence and can run
  // here. It is moved out and cleared before the call, so a continuation that shows or hides this
  // popup does not run itself again.
  if (auto pending = std::move(m_pendingHide)) {
    m_pendingHide = nullptr;
    pending();
  }
}

void BasePopup::ShowPopupEvent(std::function<void()> ShowOverEvent) {
  StopAnimations();
  ++m_generation;
  Node* group = PopupCanvasGroup.Get();
  Node* panel = BackImageObject.Get();
  if (group) group->SetOpacity(0.2f);
  // Kept inactive while the first tween brings the scale to 0, so a size left from before is not
  // seen.
  if (panel) panel->SetActive(false);
  GetNode().SetActive(true);
  if (!panel) {
    log::Error("BasePopup", "{} has no panel (BackImageObject); did its Build run?", GetNode().Name());
    // Nothing is animated here: the continuation runs before this method returns, and the root
    // stays active.
    if (ShowOverEvent) ShowOverEvent();
    return;
  }

  Observer<Node> p(panel);
  m_showSeq = Sequence::Create(Ref(), {
                                          Tween::Scale(*panel, 0.0f, 0.125),
                                          [p] {
                                            if (p) p->SetActive(true);
                                          },
                                          Tween::Scale(*panel, 1.02f, 0.25),
                                          Tween::Scale(*panel, 0.975f, 0.15),
                                          Tween::Scale(*panel, 1.0f, 0.12),
                                          [done = std::move(ShowOverEvent)] {
                                            if (done) done();
                                          },
                                      });
  if (group) m_showSeq->Insert(0, Tween::Fade(*group, 1, 0.2));
}

void BasePopup::HidePopupEvent(std::function<void()> HideOverPopup) {
  StopAnimations();
  // Example: this close takes generation 5. If its continuation reopens the popup, ShowPopupEvent
  // raises the count to 6, and the last step of the sequence leaves the node active because 6 is
  // not 5.
  const int generation = ++m_generation;
  m_pendingHide = std::move(HideOverPopup);
  Node* group = PopupCanvasGroup.Get();
  Node* panel = BackImageObject.Get();

  m_hideSeq = Sequence::Create(Ref());
  if (panel) {
    m_hideSeq->Append(Tween::Scale(*panel, 1.1f, 0.15)->SetEase(Ease::InOutCubic));
    m_hideSeq->Append(Tween::Scale(*panel, 0.0f, 0.25)->SetEase(Ease::InOutCubic));
    // Join starts the fade with the shrink at 0.15 s, so it ends at 0.35 s, before the callback at
    // 0.4 s.
    if (group) m_hideSeq->Join(Tween::Fade(*group, 0, 0.2));
  } else {
    // Equals 0.15 + 0.25 s, so the continuation keeps its timing without a panel.
    m_hideSeq->AppendInterval(0.4);
  }
  m_hideSeq->AppendCallback([this, generation] {
    if (auto done = std::move(m_pendingHide)) {
      m_pendingHide = nullptr;
      done();
    }
    // A continuation that opened this popup again keeps it shown.
    if (m_generation == generation) GetNode().SetActive(false);
  });
}

bool BasePopup::IsShowing() const { return GetNode().Active(); }

// --- set-up and shortcuts

bool BasePopup::Build(Binder& bind) {
  BackImageObject = bind.Find("BackImage");
  PopupCanvasGroup = bind.Find("");
  // The handle is tested so that a repeated Build does not register the listener twice.
  if (!m_keys) m_keys = KeyInput::Register(Ref(), [this](std::string_view key) { return HandleKey(key); });
  return BackImageObject.Get() != nullptr;
}

// --- keyboard

bool BasePopup::IsTopPopup() const {
  const Node& self = GetNode();
  if (!self.ActiveInHierarchy()) return false;
  const Node* layer = self.Parent();
  if (!layer) return true;
  // Later children count as higher, so the walk starts at the last one. With A and B shown and a
  // hidden C after them, C is skipped, A finds B and gets false, and B reaches itself and gets
  // true.
  for (std::size_t i = layer->ChildCount(); i-- > 0;) {
    const Node* sibling = layer->Child(i);
    if (sibling == &self) return true;
    if (sibling->Active() && sibling->GetBehaviour<BasePopup>()) return false;
  }
  return true;
}

bool BasePopup::HandleKey(std::string_view key) {
  if (key != "Escape" && key != "Enter") return false;
  if (!IsTopPopup()) return false;
  if (key == "Escape")
    OnEscapeKey();
  else
    OnEnterKey();
  return true;
}

void BasePopup::PlayTap() { PlayUiSound(CustomAudioType::Tap); }

Observer<Node> BasePopup::BindLabel(Binder& bind, std::string_view path) {
  Text* text = bind.Get<Text>(path);
  return text ? &text->GetNode() : nullptr;
}

void BasePopup::SetLabel(const Observer<Node>& label, const std::string& text) {
  if (Node* n = label.Get()) {
    if (Text* t = n->Get<Text>()) t->text = text;
  }
}

bool BasePopup::TakeClick() {
  // Played before the latch is tested, so a refused tap is heard too.
  PlayUiSound(CustomAudioType::Tap);
  if (ClickValue) return false;
  ClickValue = true;
  return true;
}

std::string BasePopup::GetLocaleTextForKey(std::string_view key, std::string_view defaultVal) {
  return LocalizationController::GetLocaleTextForKey(key, defaultVal);
}

std::optional<std::string> BasePopup::GetLoacalImageForType(LanguageImageType type) {
  return LocalizationController::GetLoacalImageForType(type);
}

std::string BasePopup::SceneName() { return PopupController::SceneName(); }

void BasePopup::TrackPopClick(std::string_view popType, std::string_view button, bool withScene) {
  AssetController* assets = AssetController::Instance();
  nlohmann::json props{
      {"pop_type", popType}, {"pop_level", assets ? assets->GameGradeNumber() : 0}, {"pop_button_content", button}};
  if (withScene) props["pop_scene"] = SceneName();
  BridgeController::Instance().TrackEvent("pop_click", props);
}

}  // namespace wp

/*
 * Turns taps and physical key presses into Input events for the running game screen. Awake binds
 * the layout, turns each child of the letters node into a key, shows or hides the last key by
 * language and centres its row. A tap reaches a key's handler through its Button, while PressKey
 * looks up the matching node and runs the same Button handlers, so both routes end in EmitInput.
 * The preview bubble is one shared node, moved from key to key and hidden on release or by a short
 * timer.
 */
#include "session/InputModule.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/KeyInput.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "frame/EventListener.h"
#include "frame/UtilityText.h"
#include "quiz/TextCase.h"
#include "session/GameController.h"
#include "session/HitModule.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "ui/UiSound.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace wp {
namespace {

constexpr const char* kTag = "InputModule";
constexpr double kPhysicalPreviewSeconds = 0.12;

// Read anew on each call rather than cached. English stands in while no AssetController exists.
LanguageType Language() {
  AssetController* assets = AssetController::Instance();
  return assets ? assets->CurrentLanguageType() : LanguageType::English;
}

// The event's single argument is a letter, a space, or "Del", so listeners must tell the delete
// command from typed text themselves.
void EmitInput(const std::string& text) {
  // Keys talk only to a running game screen.
  if (!GameController::Instance) return;
  EventListener::Instance().Emit(EnumEvent::Input, MakeArgs(text));
}

}  // namespace

// --- letter keys

void InputLetterObject::Prepare(InputModule& keyboard) {
  // Held as an Observer because the handlers below can run when the keyboard is already gone; they
  // check it on each press.
  m_keyboard = &keyboard;
  ShowLetterText = GetNode().Find("Letter");
  const std::string layoutLetter = TextOf(ShowLetterText);
  if (layoutLetter.empty()) log::Error(kTag, "Key '{}' has no letter in the layout.", GetNode().Path());
  // Upper-casing depends on the language, and KeyFor compares against this exact result, so both
  // sides must use the same ToUpper and language.
  m_letter = ToUpper(layoutLetter, Language());
  SetText(ShowLetterText, m_letter);
  if (Button* button = GetNode().Get<Button>()) {
    button->onPointerDown = {this, [this] {
                               if (InputModule* k = m_keyboard.Get()) k->ShowPreviewLetter(*this);
                             }};
    button->onPointerUp = {this, [this] {
                             if (InputModule* k = m_keyboard.Get()) k->HidePreviewLetter();
                           }};
    button->onClick = {this, [this] { OnClick(); }};
  } else {
    log::Error(kTag, "Key '{}' has no Button.", GetNode().Path());
  }
}

void InputLetterObject::OnClick() {
  if (!m_letter.empty()) EmitInput(m_letter);
}

// --- keyboard

bool InputModule::Bind() {
  // Besides finding nodes, this wires the delete, space and mask buttons. Awake stops when it
  // reports failure, which leaves m_letters empty and PressKey without letters to match.
  Binder bind(GetNode(), "GameScene");
  InputLettersParent = bind.Find("InputLettersParent");
  SpaceText = bind.Find("SpaceKey/SpaceText");
  PreviewLetterObject = bind.Find("PreviewLetter");
  PreviewLetterText = bind.Find("PreviewLetter/PreviewLetterText");
  InputModuleMaskObject = bind.Find("InputModuleMask");
  ClearPropSpineObject = bind.Find("ClearPropSpine");
  DeleteKey = bind.Find("DeleteKey");
  SpaceKey = bind.Find("SpaceKey");
  if (Button* b = bind.Get<Button>("DeleteKey")) b->onClick = {this, [this] { ButtonDeleteClickEvent(); }};
  if (Button* b = bind.Get<Button>("SpaceKey")) b->onClick = {this, [this] { ButtonSpaceClickEvent(); }};
  if (Button* b = bind.Get<Button>("InputModuleMask")) b->onClick = {this, [this] { ButtonMaskClickEvent(); }};
  return bind.Ok();
}

void InputModule::Awake() {
  if (!Bind()) return;
  SetText(SpaceText, Utility::Text::Format("{0}", SessionText("Space", "????")));
  SetActive(ClearPropSpineObject, false);
  SetActive(PreviewLetterObject, false);

  m_letters.clear();
  Node& parent = *InputLettersParent;
  // Each child counts as a key, whatever it holds, so nothing but keys belongs under this node.
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    Node& keyNode = *parent.Child(i);
    InputLetterObject* key = keyNode.GetBehaviour<InputLetterObject>();
    // An existing key behaviour is reused, so a node never gets a second one here.
    if (!key) key = &keyNode.AddBehaviour<InputLetterObject>();
    key->Prepare(*this);
    m_letters.emplace_back(key);
  }
  // The last key is the extra letter of the Spanish layout.
  const bool spanish = Language() == LanguageType::Spain;
  for (std::size_t i = 0; i < m_letters.size(); ++i) {
    const bool last = i + 1 == m_letters.size();
    m_letters[i]->GetNode().SetActive(!last || spanish);
  }
  // Has to follow the visibility pass, because only active keys are measured and moved.
  CentreLastRow();
}

void InputModule::CentreLastRow() {
  if (m_letters.empty() || !InputLettersParent) return;
  // The last key marks the row even when it is hidden, since its position can still be read.
  const float rowY = m_letters.back()->GetNode().TopLeft().y;
  std::vector<Node*> row;
  for (auto& key : m_letters) {
    Node& n = key->GetNode();
    // Positions less than one unit apart count as the same row.
    if (n.Active() && std::fabs(n.TopLeft().y - rowY) < 1) row.push_back(&n);
  }
  if (row.empty()) return;
  // Child order need not be left to right, and both the gap and the placement below depend on that
  // order.
  std::sort(row.begin(), row.end(), [](Node* a, Node* b) { return a->TopLeft().x < b->TopLeft().x; });
  // Taken from the two leftmost keys before anything moves; a lone key has no gap.
  const float gap = row.size() > 1 ? row[1]->TopLeft().x - row[0]->TopLeft().x - row[0]->Size().x : 0;
  float total = 0;
  for (Node* n : row) total += n->Size().x;
  total += gap * static_cast<float>(row.size() - 1);
  // With a parent 360 wide and seven keys of 32 with gaps of 4, the total is 224 + 24 = 248, so
  // the row starts at 56 and the second key lands at 92.
  float x = (InputLettersParent->Size().x - total) / 2;
  for (Node* n : row) {
    n->SetRect(x, rowY, n->Size().x, n->Size().y);
    x += n->Size().x + gap;
  }
}

void InputModule::OnEnable() {
  // Physical keys are heard only while the keyboard is enabled; OnDisable removes the hook again.
  m_keyHook = KeyInput::Register(Ref(), [this](std::string_view name) { return PressKey(name); });
}

void InputModule::OnDisable() {
  KeyInput::Unregister(m_keyHook);
  m_keyHook = {};
  // Also cancels a pending hide timer, so no bubble is left showing when the keyboard comes back.
  HidePreviewLetter();
}

void InputModule::ShowPreviewLetter(InputLetterObject& key) {
  Node* bubble = PreviewLetterObject.Get();
  if (!bubble) return;
  // Reparenting comes before positioning, because the offset is meant relative to the pressed key.
  bubble->SetParent(key.GetNode());
  bubble->SetPosition(0, -32);
  SetText(PreviewLetterText, key.InputLetter());
  bubble->SetActive(true);
}

void InputModule::HidePreviewLetter() {
  if (Loop* loop = Loop::Current(); loop && m_previewHide) loop->Cancel(m_previewHide);
  m_previewHide = {};
  SetActive(PreviewLetterObject, false);
}

void InputModule::ButtonDeleteClickEvent() {
  if (!GameController::Instance) return;  // no game screen: the tap does nothing, not even its sound
  PlayUiSound(CustomAudioType::InputDelete);
  EmitInput("Del");
}

void InputModule::ButtonSpaceClickEvent() {
  // EmitInput checks this too, but the sound would already have played by then.
  if (!GameController::Instance) return;
  PlayUiSound(CustomAudioType::InputDelete);
  EmitInput(" ");
}

void InputModule::ButtonMaskClickEvent() { PlayUiSound(CustomAudioType::Tap); }

// --- physical keyboard

bool InputModule::Reachable(Node& key) const {
  if (!key.ActiveInHierarchy()) return false;
  // The test starts at the topmost node so that overlays outside the keyboard count as well. A
  // mask lying over the keys is then the button hit, and the key is refused.
  Node* root = &key;
  while (root->Parent()) root = root->Parent();
  const Vec2 centre = key.ToWorld({key.Size().x / 2, key.Size().y / 2});
  return HitTestButton(*root, centre) == &key;
}

bool InputModule::Press(Node& key) {
  if (!Reachable(key)) return false;
  Button* button = key.Get<Button>();
  if (!button) return false;
  // Same order as a real tap: down, click, then release, where the release of a letter key is put
  // off so its bubble can be seen.
  if (button->onPointerDown) button->onPointerDown();
  button->Click();
  // A key pressed on the physical keyboard shows its bubble for a moment.
  if (PreviewLetterObject && PreviewLetterObject->Active()) {
    if (Loop* loop = Loop::Current()) {
      // Quick typing restarts the delay, so an earlier key's timer does not cut the newer bubble
      // short.
      if (m_previewHide) loop->Cancel(m_previewHide);
      m_previewHide = loop->Delay(Ref(), kPhysicalPreviewSeconds, [this] {
        // The timer is spent, so its handle is dropped before anyone tries to cancel it.
        m_previewHide = {};
        SetActive(PreviewLetterObject, false);
      });
    }
  } else if (button->onPointerUp) {
    button->onPointerUp();
  }
  return true;
}

bool InputModule::PressKey(std::string_view name) {
  // Returning false leaves the key untaken while no game screen runs.
  if (!GameController::Instance) return false;
  if (name == "Del") return DeleteKey && Press(*DeleteKey);
  if (name == "Space") return SpaceKey && Press(*SpaceKey);
  if (name == "Enter") {
    HitModule* bar = GameController::Instance->_HitModule.Get();
    return bar && bar->SubmitFromKeyboard();
  }
  const std::string letter = ToUpper(std::string(name), Language());
  // A matching key that is covered returns false here; the base letter is not tried in its place.
  if (InputLetterObject* key = KeyFor(letter)) return Press(key->GetNode());
  // A letter the layout has no key for types its base letter ("Ó" -> "O"), as the on-screen
  // keyboard would; Ñ keeps its own key where the layout shows one.
  if (InputLetterObject* key = KeyFor(FoldAccents(letter))) return Press(key->GetNode());
  return false;
}

InputLetterObject* InputModule::KeyFor(const std::string& letter) const {
  for (const auto& key : m_letters) {
    // Hidden keys are skipped, so outside Spanish a typed "ñ" finds no key of its own and PressKey
    // goes on to the folded letter.
    if (key && key->InputLetter() == letter && key->GetNode().Active()) return key.Get();
  }
  return nullptr;
}

}  // namespace wp

#pragma once
// The on-screen letter keyboard: one key per letter of the layout (the last one, Ñ, shown only
// for Spanish), delete and space keys, a preview bubble over the pressed key, and the physical
// keyboard mapped onto the same keys. Every press is an Input event; the keyboard keeps no word.
#include "engine/Node.h"
#include "engine/Owner.h"

#include <string>
#include <string_view>
#include <vector>

namespace wp {

class InputModule;

// One letter key. The letter it sends is its label's text in the layout, upper-cased.
class InputLetterObject : public Behaviour {
 public:
  const std::string& InputLetter() const { return m_letter; }
  // Upper-cases the layout's letter and wires the key's press, release and tap.
  void Prepare(InputModule& keyboard);
  // Tap: emits Input with the letter (only while the game screen exists); no sound.
  void OnClick();

  Observer<Node> ShowLetterText;

 private:
  std::string m_letter;
  Observer<InputModule> m_keyboard;
};

class InputModule : public Behaviour {
 public:
  // --- preview bubble
  void ShowPreviewLetter(InputLetterObject& key);
  void HidePreviewLetter();

  // --- special keys
  void ButtonDeleteClickEvent();
  void ButtonSpaceClickEvent();
  // The overlay over the keyboard only answers with the Tap sound.
  void ButtonMaskClickEvent();

  // --- physical keyboard: a letter as typed ("a", "ñ"), "Del", "Space" or "Enter"
  // Presses the matching key when a pointer could press it now (nothing covers it); a letter with
  // no key of its own presses its base letter's key. Enter submits the typed word. True when the
  // key was taken.
  bool PressKey(std::string_view name);

  const std::vector<Observer<InputLetterObject>>& InputLetters() const { return m_letters; }
  Observer<Node> SpaceText, InputLettersParent, PreviewLetterObject, PreviewLetterText, InputModuleMaskObject,
      ClearPropSpineObject, DeleteKey, SpaceKey;

  bool Bind();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Centres the visible keys of the row holding the last key (its row has one key less when
  // that key is hidden).
  void CentreLastRow();
  // The shown key that sends `letter`, or null.
  InputLetterObject* KeyFor(const std::string& letter) const;
  bool Reachable(Node& key) const;
  bool Press(Node& key);

  std::vector<Observer<InputLetterObject>> m_letters;
  Handle m_keyHook;
  Handle m_previewHide;
};

}  // namespace wp

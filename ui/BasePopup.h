#pragma once
// Base of every popup: the shared open and close animations, the click latch, and shortcuts to
// localized texts and pictures. A popup is a Behaviour on the root node of its layout; the
// factory (PopupController) creates it once per screen, hides it on close and reuses it.
//
// Open (ShowPopupEvent): the opacity group (if any) starts at 0.2 and fades to 1 over 0.2 s;
// the panel is scaled to 0 over 0.125 s and appears, grows to 1.02 (0.25 s), 0.975 (0.15 s)
// and 1 (0.12 s); the continuation runs at 0.645 s.
// Close (HidePopupEvent): the panel grows to 1.1 (0.15 s, cubic in-out), then shrinks to 0
// (0.25 s, cubic in-out) while the group fades to 0 (0.2 s); at 0.4 s the continuation runs,
// then the popup is hidden.
//
// Starting an animation stops the one still running. A close that is cut short by a new open
// still runs its continuation at once (its outcome is never lost) but does not hide the popup;
// the continuation of an open that is replayed is dropped, the replay runs its own.
//
// Keyboard: while a popup is the top-most one shown on its layer, Escape runs OnEscapeKey (the
// popup's close or "No" button) and Enter runs OnEnterKey (its main button); both keys are
// taken, so nothing beneath reacts to them.
#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "locale/LanguageImageType.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

class BasePopup : public Behaviour {
 public:
  // --- animations (overridable)
  virtual void ShowPopupEvent(std::function<void()> ShowOverEvent);
  virtual void HidePopupEvent(std::function<void()> HideOverPopup);
  // True from the open until the end of the close.
  bool IsShowing() const;

  // --- shortcuts
  static std::string GetLocaleTextForKey(std::string_view key, std::string_view defaultVal = "????");
  // Sprite name of the current language's picture for the slot, or nothing.
  static std::optional<std::string> GetLoacalImageForType(LanguageImageType type);
  // "Home", "Game" or "Quiz", as PopupController::SceneName.
  static std::string SceneName();
  // Analytics "pop_click" with pop_type, pop_level (the current level) and pop_button_content,
  // plus pop_scene when withScene.
  static void TrackPopClick(std::string_view popType, std::string_view button, bool withScene = false);

  // --- set up by Build
  Observer<Node> PopupCanvasGroup;  // optional opacity group of the whole popup
  Observer<Node> BackImageObject;   // the panel the animations scale

  // Called once by the factory right after creation. Binds "BackImage" as the panel and the
  // root as the opacity group; popups override it to bind their own nodes (calling this first).
  // False when the layout lacks a node: the factory then throws the popup away.
  virtual bool Build(Binder& bind);

  // --- keyboard conventions (see above); each runs exactly what the button's handler runs
  virtual void OnEscapeKey() {}
  virtual void OnEnterKey() {}
  // Shown, and no popup shown above it on the same layer.
  bool IsTopPopup() const;

 protected:
  // Button handlers start with this: false (do nothing) when a tap was already taken in this
  // showing, otherwise it takes the tap, plays the Tap sound and returns true.
  bool TakeClick();
  // Clears the latch; the open operation of a popup calls it before ShowPopupEvent.
  void ResetClick() { ClickValue = false; }
  // The Tap sound alone (handlers without the latch).
  static void PlayTap();
  // The node of the Text at a path, or null (the binder records the fault).
  static Observer<Node> BindLabel(Binder& bind, std::string_view path);
  static void SetLabel(const Observer<Node>& label, const std::string& text);

  bool ClickValue = false;

 private:
  void StopAnimations();

  bool HandleKey(std::string_view key);

  int m_generation = 0;  // counts animation starts
  Handle m_keys;
  Sequence::Ptr m_showSeq;
  Sequence::Ptr m_hideSeq;
  std::function<void()> m_pendingHide;  // continuation of a close still running
};

}  // namespace wp

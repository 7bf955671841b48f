#pragma once
// The name prompt (kind PlayerNamePopup), offered once per language from level 2 by the home
// screen: Save stores the typed name (an empty input is ignored) and runs the continuation at
// once; Customize opens the profile and hands it the continuation, which then runs when the
// profile closes. A name is one line of at most 16 characters (see PlayerNameRule.h); the popup
// says so under the field and refuses anything else.
//
// Keys: Enter is Save; Escape leaves the name as it is and goes on.
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <functional>

namespace wp {

class PlayerNamePopup : public BasePopup, public SingleInstance<PlayerNamePopup> {
 public:
  void ShowPlayerNamePopupEvent(std::function<void()> closeevent);
  void ButtonSaveClickEvent(bool isClose);
  void ButtonCustomizeClickEvent();
  void ButtonSkipClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonSkipClickEvent(); }
  void OnEnterKey() override { ButtonSaveClickEvent(false); }

  InputField* NameInput() const;

  Observer<Node> NameInputField, PopupTitleText, PopupTipsText, CustomizeText, SaveText, NameRuleText;
  std::function<void()> PopupCloseEvent;

 private:
  void ShowNameRule(bool refused);
};

// Shared by the name prompt and the profile: the rule line under a name field, in the warning
// colour when the typed name was refused.
void ShowPlayerNameRule(const Observer<Node>& label, bool refused);

}  // namespace wp

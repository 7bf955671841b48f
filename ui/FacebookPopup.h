#pragma once
// The social login invitation (kind FacebookLoginPopup), from "Connect" in the settings and once
// on the home screen from level 4. The first login pays FacebookLoginCoin coins once, through
// the collect popup (reason "FacebookLogin"); later logins show "already received". A login that
// fails, is cancelled or brings no result changes nothing and says so.
//
// Keys: Enter logs in, Escape closes.
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <string>

namespace wp {

class FacebookPopup : public BasePopup, public SingleInstance<FacebookPopup> {
 public:
  static constexpr const char* kRewardReason = "FacebookLogin";

  void ShowFacebookLoginPopup(const std::string& showReason, bool firstLogin);
  void ButtonCloseClickEvent();
  void ButtonLoginClickEvent();
  // The outcome of a login: 1 the reward (or "already received"), 0 "already received", 2 hides
  // the popup. Marks the reward as handled after any code.
  static void FacebookLoginEvent(int number);
  // A login that did not happen.
  static void FacebookLoginFailed();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonCloseClickEvent(); }
  void OnEnterKey() override { ButtonLoginClickEvent(); }

  Observer<Node> PopupTitleText, LoginRewardObject, RewardCountText, LoginTipsText1, LoginTipsText2, LoginButtonText;
  std::string ShowReason;

 private:
  void TrackClick(std::string_view button) const;
};

}  // namespace wp

#pragma once
// The daily gift (kind DailyLoginPopup), once a calendar day from the home screen: a row of
// closed boxes; the picked box's prize is drawn from the constants' SignInAwardItems pool and
// handed to the gift panel (RewardGiftPanel), which shows and credits it. After the first pick
// a rewarded video (LoginRewardDouble) opens a second round with one more pick. Picked boxes
// turn half transparent; the countdown shows the time left until midnight.
//
// The pool of prize indexes is appended to on every showing (never replaced) and a drawn index
// leaves it once, so the same screen's later showings draw from what is left plus a fresh set.
//
// Keys: Enter and Escape press continue once it is shown.
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace wp {

class GameTimeController;

class DailyLoginPopup : public BasePopup, public SingleInstance<DailyLoginPopup> {
 public:
  static constexpr int kBoxes = 3;
  static constexpr float kPickedOpacity = 0.5f;

  void ShowDailyLoginPopupEvent(std::string showReason, bool isAnother, std::function<void()> overEvent,
                                bool firstShowing);

  // --- handlers
  void OnClickGiftButton(int index);
  void OnClickContinueButton();
  void OnClickAnotherButton();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ContinueIfShown(); }
  void OnEnterKey() override { ContinueIfShown(); }

  // --- state
  bool isAnother = false;
  bool isVideoForAnother = false;
  bool isClick = false;
  std::vector<int> ChooseIndex;
  std::vector<int> ItemIndex;
  std::string ShowReason;

  // --- fields
  Observer<Node> TitleText, TimeTitle, ClickTipsText, ContinueText, AnotherText, TimePart, AnotherPart, AnotherButton;
  std::array<Observer<Node>, kBoxes> GiftObjects;
  Observer<GameTimeController> DayTime;

 private:
  void LayOutAfterPick(bool second);
  void SetBoxOpacity(int index, float opacity);
  void ContinueIfShown();
  // The panel is shorter while the countdown and the buttons are hidden.
  void FitPanel(bool picked);

  std::function<void()> OverEvent;
  bool m_videoPending = false;
  float m_fullHeight = 0;
};

}  // namespace wp

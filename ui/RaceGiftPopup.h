#pragma once
// The race result (kind RaceGiftPopup). Opening ends the race. A player who reached the target
// before the day ended is placed by the standings; otherwise the place is 5. Places 1 to 3 pay
// 150, 100 or 50 gems at once ("RaceReward") and show the reward module, whose collect button
// flies the gems into the header's gem counter, runs the follow-up and fades the popup out;
// places 4 and 5 show the over module with its OK button. The title, the tips and the buttons
// slide up 100 and fade in, 0.3 s each, one after the other. Enter presses the shown button,
// Escape too (there is no close: the result is always taken).
#include "engine/Sequence.h"
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <functional>

namespace wp {

class RaceGiftPopup : public BasePopup, public SingleInstance<RaceGiftPopup> {
 public:
  static constexpr double kSlideSeconds = 0.3;
  static constexpr float kSlideDistance = 100;
  static constexpr double kFadeOutSeconds = 0.3;

  void ShowRaceGiftPopupEvent(std::function<void()> nextEvent);
  void OnClickCollect();
  void ButtonOKClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { OnEnterKey(); }
  void OnEnterKey() override;

  // 1..5 for the race just ended; the gems it paid.
  int Place() const { return m_place; }
  int RewardGems() const { return m_gems; }

  Observer<Node> GemBalanceText, TitleGroup, TitleText;
  Observer<Node> RewardModule, RewardTrophy, RewardTips, RewardGroupTips, RewardAmount, RewardGem, RewardButtons,
      CollectText;
  Observer<Node> OverModule, OverTrophy, OverTips, OverGroupTips, OverButtons, OKText;

 private:
  void PlayGroups(std::initializer_list<Node*> groups);
  void FadeOut();

  std::function<void()> m_nextEvent;
  Sequence::Ptr m_groups;
  int m_place = 5;
  int m_gems = 0;
};

}  // namespace wp

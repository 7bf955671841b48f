#pragma once
// The race standings (kind GameRacePopup): the five participants in ranking order with their
// progress from the race's start count, the player's row marked, the target, the stars the
// player still needs and the time left, counting down. The rows follow the robots once a
// minute while shown. OK (or Enter, or Escape) runs the follow-up and closes.
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"
#include "ui/RaceRows.h"

#include <functional>
#include <vector>

namespace wp {

class GameRacePopup : public BasePopup, public SingleInstance<GameRacePopup> {
 public:
  void ShowGameRacePopupEvent(std::function<void()> nextEvent);
  void ButtonOKClickEvent();
  // Re-reads the standings and the time left.
  void Refresh();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonOKClickEvent(); }
  void OnEnterKey() override { ButtonOKClickEvent(); }

  const RaceStandings& Standings() const { return m_standings; }

  Observer<Node> TitleText, TargetText, TimeText, ToGoText, OKText;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Observer<Node>> m_rows;
  RaceStandings m_standings;
  std::function<void()> m_nextEvent;
  RaceCountdown m_countdown;
};

}  // namespace wp

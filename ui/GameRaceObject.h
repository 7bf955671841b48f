#pragma once
// The running-race widget on the home screen (HomeController's PlayRaceObject): the five
// participants in ranking order with their progress bars, "You" on the player's row, the stars
// the player still needs and a countdown to the race's end. Tapping it opens the standings and
// lays the widget out again when they close. When the countdown runs out while it is shown,
// onRaceOver runs (the home screen then shows the result).
#include "engine/Node.h"
#include "ui/RaceRows.h"

#include <functional>
#include <vector>

namespace wp {

class GameRaceObject : public Behaviour {
 public:
  // Binds the widget's nodes under its own node; false when one is missing.
  bool Bind();
  // Lays the widget out from the current standings.
  void RefreshRaceInfo();
  void OnClickRaceObject();

  const RaceStandings& Standings() const { return m_standings; }
  std::function<void()> onRaceOver;

  Observer<Node> TitleText, TimeText, ToGoText;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSecond(int seconds, bool newMinute);

  std::vector<Observer<Node>> m_rows;
  RaceStandings m_standings;
  RaceCountdown m_countdown;
};

}  // namespace wp

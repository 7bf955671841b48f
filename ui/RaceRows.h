#pragma once
// The standings rows shared by the race widget on the home screen and the standings popup.
// A row node holds "Rank" (text), "Avatar" (image), "Bar/Fill" (horizontal fill), "Stars"
// (text), "You" (the player's tag, hidden on other rows) and, where the layout has them, "Name"
// (text) and "Marker" (the player's highlight). Bars run from the race's start count up to
// Race::kBarMax stars.
#include "engine/Layout.h"
#include "engine/Loop.h"
#include "engine/Node.h"
#include "state/RaceOfStars.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace wp {

struct RaceRowLook {
  Color rowColor, playerRowColor;    // row background tints
  Color fillColor, playerFillColor;  // bar fills
};

// The sprite of a photo index in AssetController::PlayerSprites; "" when there is none.
std::string AvatarSprite(int photoIndex);

// The current standings (ranking order) with the player's row index inside the list.
struct RaceStandings {
  std::vector<RobotInfo> players;
  int playerRow = 0;
  int startCount = 0;
  int target = 0;
};
// Reads the standings from AssetController (robots brought up to now).
RaceStandings ReadRaceStandings();

// Fills rows[i] from players[i]; rows past the list are hidden.
void FillRaceRows(const std::vector<Observer<Node>>& rows, const RaceStandings& standings, const RaceRowLook& look);
// rows "Row0" ... "Row4" under `parent`; missing rows are recorded by the binder.
std::vector<Observer<Node>> BindRaceRows(Binder& bind, const std::string& parent);

// The time left, ticking: onChange(seconds, newMinute) runs on each frame whose whole seconds
// left differ from the last shown (newMinute when the minute changed too: the robots move once a
// minute). Runs while started, bound to the owner.
class RaceCountdown {
 public:
  void Start(const OwnerRef& owner, std::function<void(int seconds, bool newMinute)> onChange);
  void Stop();
  // The seconds now on screen.
  void Shown(int seconds) { m_shown = seconds; }

 private:
  // A few checks a second keep the shown second close to the clock without a frame each time.
  static constexpr double kCheckSeconds = 0.25;
  void Check();

  OwnerRef m_owner;
  std::function<void(int, bool)> m_onChange;
  Handle m_tick;
  int m_shown = -1;
};

// The localized lines the race screens share: "Target" with its X replaced by the target; the
// stars the player still needs (or "target reached"); the time left as a countdown (or "race
// over").
std::string RaceTargetLine(int target);
std::string RaceToGoLine(int stars, int target);
std::string RaceTimeLine(int seconds);

}  // namespace wp

#pragma once
// The race of stars: one day against four computer opponents ("robots"). The player's stars
// count from the race's start; each robot gains stars linearly with the minutes since the start,
// at the pace drawn for it. The rules' numbers and the robot record live here; the race state
// itself is part of AssetController (state/AssetControllerRace.cpp).
#include <chrono>
#include <string>
#include <vector>

namespace wp {

// One race participant. Stored as a JSON array of these records under "robotsinfosjson", with
// the field names as spelled here.
struct RobotInfo {
  std::string RobotName;
  int PhotoIndex = 0;        // index into AssetController::PlayerSprites
  int PlayTimeLength = 0;    // minutes the robot needs to reach the target
  int CurrentStarValue = 0;  // its stars as last computed
  int StartStarValue = 0;    // its stars at the start

  bool operator==(const RobotInfo&) const = default;
};

namespace Race {

inline constexpr std::chrono::seconds kLength{24 * 60 * 60};
inline constexpr int kTargetOffset = 5000;  // stars above the player's total at the start
inline constexpr int kRobotCount = 4;
inline constexpr int kPlayers = kRobotCount + 1;
inline constexpr int kHeadStartMin = 50;  // robots start this many stars ahead, up to kHeadStartMax
inline constexpr int kHeadStartMax = 199;
inline constexpr int kBarMax = 5000;   // progress bars run from the race's start count up this much
inline constexpr int kFirstGrade = 5;  // the race is offered from this level on

// Gems paid for a place: 150, 100, 50 for places 1 to 3; 0 for any other place.
inline constexpr int RewardGems(int place) { return place >= 1 && place <= 3 ? 200 - 50 * place : 0; }

// "[{...}, ...]" with the field names of RobotInfo.
std::string RobotsToJson(const std::vector<RobotInfo>& robots);
// The robots of a stored text; empty for an empty text, and (with an error line) for a text that
// is not such an array. A record's missing field keeps its default.
std::vector<RobotInfo> RobotsFromJson(const std::string& text);

// "hh:mm:ss" for a countdown (negative counts as 0; days add to the hours).
std::string Countdown(int seconds);

}  // namespace Race
}  // namespace wp

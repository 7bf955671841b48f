// The race of stars as AssetController keeps it: every value under a Named key of the current
// language, read and written on each access.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "state/AssetController.h"
#include "state/RaceOfStars.h"

#include <fmt/format.h>
#include <algorithm>

namespace wp {
namespace {

constexpr std::string_view kTag = "AssetController";

// Looked up on each draw, so a generator set in Engine() is used from the next draw on.
Random& Dice() { return Engine().random ? *Engine().random : Random::Default(); }

// Uniform in [0, count) until the pick is not in `used`; the caller made sure one is free.
template <class Used>
int DrawUnused(int count, Used&& used) {
  int pick = 0;
  do {
    pick = Dice().Range(0, count);
  } while (used(pick));
  return pick;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// --- record form

namespace Race {

std::string RobotsToJson(const std::vector<RobotInfo>& robots) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();  // fields in the record's order
  for (const RobotInfo& r : robots) {
    list.push_back({{"RobotName", r.RobotName},
                    {"PhotoIndex", r.PhotoIndex},
                    {"PlayTimeLength", r.PlayTimeLength},
                    {"CurrentStarValue", r.CurrentStarValue},
                    {"StartStarValue", r.StartStarValue}});
  }
  return list.dump();
}

std::vector<RobotInfo> RobotsFromJson(const std::string& text) {
  std::vector<RobotInfo> robots;
  if (text.empty()) return robots;
  // With exceptions off, a parse failure yields a discarded value, which is not an array, so the
  // check below covers damaged text as well.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) {
    log::Error(kTag, "Stored robots are not a JSON array; the race has no robots.");
    return robots;
  }
  // A missing field keeps RobotInfo's default, while a field of the wrong type, or an entry that
  // is not an object, throws. The list is all or nothing: robots read before the bad entry are
  // dropped too.
  try {
    for (const nlohmann::json& item : list) {
      RobotInfo r;
      r.RobotName = item.value("RobotName", r.RobotName);
      r.PhotoIndex = item.value("PhotoIndex", r.PhotoIndex);
      r.PlayTimeLength = item.value("PlayTimeLength", r.PlayTimeLength);
      r.CurrentStarValue = item.value("CurrentStarValue", r.CurrentStarValue);
      r.StartStarValue = item.value("StartStarValue", r.StartStarValue);
      robots.push_back(std::move(r));
    }
  } catch (const nlohmann::json::exception& e) {
    log::Error(kTag, "Stored robots have a field of the wrong type ({}); the race has no robots.", e.what());
    robots.clear();
  }
  return robots;
}

// Hours are not wrapped into days: 3725 seconds give "01:02:05" and 360000 give "100:00:00".
// Negative input shows as "00:00:00".
std::string Countdown(int seconds) {
  seconds = std::max(seconds, 0);
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace Race

// --- offer and start

bool AssetController::IsShowOpenRacePopup() {
  if (ReadInt(StoreKeys::IsShowOpenRacePopup, 0) == 1 || GameGradeNumber() < Race::kFirstGrade) return false;
  return OpenGameRaceEvent();
}

// Turns the race icon on if no race window is open and the icon is not showing yet. The popup flag
// is written before those two checks, so a call they refuse also stops IsShowOpenRacePopup from
// offering again.
bool AssetController::OpenGameRaceEvent() {
  if (GameGradeNumber() < Race::kFirstGrade) return false;
  WriteInt(StoreKeys::IsShowOpenRacePopup, 1);
  // The window is measured from the stored start alone, whatever the play flag says: a race ended
  // early still blocks a new offer until start + kLength.
  if (std::optional<DateTime> start = RaceStartTime(); start && *start + Race::kLength > Now()) return false;
  if (GetIsShowRaceIcon()) return false;
  WriteInt(StoreKeys::RaceIconShowValue, 1);
  WriteInt(StoreKeys::GameRacePlayValue, 0);
  return true;
}

bool AssetController::GetIsShowRaceIcon() const { return ReadInt(StoreKeys::RaceIconShowValue, 0) == 1; }

// Draws a new set of robots and overwrites the stored one. The player's own name and photo are
// seeded as used, so no robot can take them.
void AssetController::RefreshRobotsInfo() {
  const std::vector<std::string> emptyNames;
  std::shared_ptr<const GameDefaultAsset> constants = GetGameDefaultAsset();
  const std::vector<std::string>& names = constants ? constants->RobotNames : emptyNames;
  const std::vector<int> paces = constants ? constants->RobotTimeLengths : std::vector<int>{};
  const int photos = static_cast<int>(PlayerSprites.size());

  std::vector<std::string> usedNames{PlayerName()};
  std::vector<int> usedPhotos{PlayerPhoto()};
  std::vector<int> usedPaces;

  // Each pick is drawn again until it is unused, so the pools must hold enough distinct
  // entries; with too few the race gets fewer robots instead of drawing forever.
  std::vector<std::string> freeNames;
  for (const std::string& name : names) {
    if (!Contains(usedNames, name) && !Contains(freeNames, name)) freeNames.push_back(name);
  }
  // The player's photo takes a slot from the pool only if it is a valid index: with 10 sprites,
  // photo 3 leaves 9 free, while photo -1 leaves 10.
  const int freePhotos = photos - (usedPhotos[0] >= 0 && usedPhotos[0] < photos ? 1 : 0);
  const int count =
      std::min({Race::kRobotCount, freePhotos, static_cast<int>(paces.size()), static_cast<int>(freeNames.size())});
  if (count < Race::kRobotCount) {
    log::Error(kTag, "Only {} race robots can be drawn ({} free avatars, {} paces, {} free names).", count, freePhotos,
               paces.size(), freeNames.size());
  }

  const int stars = TotalStar();
  std::vector<RobotInfo> robots;
  while (static_cast<int>(robots.size()) < count) {
    const int photo = DrawUnused(
        photos, [&](int i) { return std::find(usedPhotos.begin(), usedPhotos.end(), i) != usedPhotos.end(); });
    const int pace = DrawUnused(static_cast<int>(paces.size()), [&](int i) {
      return std::find(usedPaces.begin(), usedPaces.end(), i) != usedPaces.end();
    });
    // Names are compared by text, not index, so a name listed twice is still given to one robot
    // only. Paces above are unique by index, so equal values in the list can both be drawn.
    const int name = DrawUnused(static_cast<int>(names.size()), [&](int i) { return Contains(usedNames, names[i]); });
    usedPhotos.push_back(photo);
    usedPaces.push_back(pace);
    usedNames.push_back(names[name]);
    RobotInfo robot;
    robot.RobotName = names[name];
    robot.PhotoIndex = photo;
    robot.PlayTimeLength = paces[pace];
    // The upper bound of Range is exclusive; the + 1 lets kHeadStartMax itself come up.
    robot.StartStarValue = stars + Dice().Range(Race::kHeadStartMin, Race::kHeadStartMax + 1);
    robot.CurrentStarValue = robot.StartStarValue;
    robots.push_back(std::move(robot));
  }
  WriteText(StoreKeys::RobotsInfosJson, Race::RobotsToJson(robots));
}

void AssetController::SetGameRaceStartEvent() {
  // Read once, so that the stored start and target stay exactly kTargetOffset apart.
  const int stars = TotalStar();
  WriteInt(StoreKeys::RaceIconShowValue, 0);
  WriteInt(StoreKeys::GameRacePlayValue, 1);
  WriteText(StoreKeys::GameRacePlayTime, Clock::ToText(Now()));
  WriteInt(StoreKeys::GameRaceTargetStarCount, stars + Race::kTargetOffset);
  WriteInt(StoreKeys::GameRaceStartStarCount, stars);
}

// --- running

std::optional<DateTime> AssetController::RaceStartTime() const { return ReadDate(StoreKeys::GameRacePlayTime); }

// Also ends the race: the first call at or after the end clears the play flag yet still returns
// true, with 0 seconds left, so that one caller sees the finish. Later calls return false.
bool AssetController::GetIsPlayingRace(int& remainingSeconds) {
  remainingSeconds = 0;
  std::optional<DateTime> start = RaceStartTime();
  if (!start || ReadInt(StoreKeys::GameRacePlayValue, 0) != 1) return false;
  const DateTime end = *start + Race::kLength;
  const DateTime now = Now();
  if (end <= now) {
    WriteInt(StoreKeys::GameRacePlayValue, 0);
    return true;
  }
  remainingSeconds = static_cast<int>((end - now).count());
  return true;
}

// The read-only counterpart of GetIsPlayingRace: past the end it gives 0 and leaves the play flag
// alone, so polling it does not use up the finish.
int AssetController::RaceRemainingSeconds() const {
  std::optional<DateTime> start = RaceStartTime();
  if (!start || ReadInt(StoreKeys::GameRacePlayValue, 0) != 1) return 0;
  return static_cast<int>(std::max<long long>(0, (*start + Race::kLength - Now()).count()));
}

int AssetController::GetRaceStartStarCount() const { return ReadInt(StoreKeys::GameRaceStartStarCount, TotalStar()); }
int AssetController::GetRaceTargetStarCount() const {
  return ReadInt(StoreKeys::GameRaceTargetStarCount, Race::kTargetOffset);
}

std::vector<RobotInfo> AssetController::StoredRobots() const {
  return Race::RobotsFromJson(ReadText(StoreKeys::RobotsInfosJson));
}

// Brings the robots up to date from the time elapsed since the start, stores them if they moved,
// and returns them ranked with the player inserted. The player is never stored with the robots.
std::vector<RobotInfo> AssetController::GetRacePlayersInfo(int& playerIndex) {
  RobotInfo player;
  player.RobotName = PlayerName();
  player.PhotoIndex = PlayerPhoto();
  player.CurrentStarValue = TotalStar();
  player.StartStarValue = GetRaceStartStarCount();

  const int target = GetRaceTargetStarCount();
  long long minutes = 0;
  if (std::optional<DateTime> start = RaceStartTime()) {
    // A clock set back before the start counts as the start itself: robots never lose stars.
    minutes = std::max<long long>(0, std::chrono::duration_cast<std::chrono::minutes>(Now() - *start).count());
  }

  std::vector<RobotInfo> robots = StoredRobots();
  bool changed = false;
  for (RobotInfo& robot : robots) {
    // A robot that has reached the target keeps its stars and is not computed again.
    if (robot.CurrentStarValue >= target) continue;
    int stars = target;
    if (minutes < robot.PlayTimeLength) {
      // The division is whole, so a robot may lag and then jump at the end: from 10 to a target of
      // 100 in 40 minutes the pace is 2, giving 30 stars after 10 minutes, 88 after 39 and 100 at
      // 40. Minutes are never negative, so this branch implies a positive PlayTimeLength and
      // cannot divide by zero.
      const long long pace = (static_cast<long long>(target) - robot.StartStarValue) / robot.PlayTimeLength;
      stars = static_cast<int>(std::min<long long>(robot.StartStarValue + minutes * pace, target));
    }
    changed = changed || stars != robot.CurrentStarValue;
    robot.CurrentStarValue = stars;
  }
  if (changed) WriteText(StoreKeys::RobotsInfosJson, Race::RobotsToJson(robots));

  for (std::size_t i = 0; i < robots.size(); ++i) {
    for (std::size_t j = i + 1; j < robots.size(); ++j) {
      const bool more = robots[j].CurrentStarValue > robots[i].CurrentStarValue;
      const bool slowerAtTarget = robots[i].CurrentStarValue == target && robots[j].CurrentStarValue == target &&
                                  robots[j].PlayTimeLength > robots[i].PlayTimeLength;
      if (more || slowerAtTarget) std::swap(robots[i], robots[j]);
    }
  }

  const bool finished = player.CurrentStarValue >= target;
  // Stars beyond the target do not count in the ranking: with a target of 100, a player holding
  // 120 is compared as 100.
  const int p = finished ? target : player.CurrentStarValue;
  playerIndex = -1;
  for (std::size_t i = 0; i < robots.size(); ++i) {
    // An unfinished player wins ties: among robots at 90, 70 and 70, a player with 70 lands at
    // index 1. A finished player goes behind the robots already at the target and ahead of the
    // rest. This relies on the descending order made above.
    if (robots[i].CurrentStarValue < p || (!finished && robots[i].CurrentStarValue == p)) {
      playerIndex = static_cast<int>(i);
      robots.insert(robots.begin() + static_cast<std::ptrdiff_t>(i), player);
      break;
    }
  }
  if (playerIndex < 0) {
    robots.push_back(player);
    playerIndex = Race::kRobotCount;
  }
  return robots;
}

// Only the play flag is cleared. The start time, target and robots stay stored, so
// GetRacePlayersInfo can still rank the race afterwards.
void AssetController::GameRaceOverEvent() { WriteInt(StoreKeys::GameRacePlayValue, 0); }

}  // namespace wp

// The race of stars as AssetController keeps it: when a race is offered, the start, the day's
// end, the robots drawn with the engine's random generator, and the standings.
#include "StateFixture.h"

#include "engine/Random.h"
#include "state/RaceOfStars.h"

#include <set>

namespace wp::test {
namespace {

// The fixture adds what a race needs on top of StateTest: a random generator the engine draws
// from, and a copy of the real constants file in the temporary Resources folder, from which the
// state reads robot names and paces. Tests either drive a race through AssetController or plant
// one with StoreRace and read the standings back.
class RaceTest : public StateTest {
 protected:
  RaceTest() {
    Engine().random = &random;
    support::WriteFile(folder.Path() / "Resources/GameDefaultAsset.json",
                       support::ReadSource("content/config/GameDefaultAsset.json"));
  }

  // Stores a race that started `minutesAgo` minutes before now with this target and robots.
  void StoreRace(int minutesAgo, int target, const std::vector<RobotInfo>& robots) {
    // The keys are written straight to the store, so no robots are drawn and no offer is needed.
    // They carry the English prefix, so the race exists only while the language is English. A
    // negative minutesAgo puts the start in the future.
    prefs->SetString("Englishgameraceplaytime", Clock::ToText(now - std::chrono::minutes(minutesAgo)));
    // 1 marks the race as running; the state sets it back to 0 when the day is over.
    prefs->SetInt("Englishgameraceplayvalue", 1);
    prefs->SetInt("Englishgameracetagetstarcount", target);
    prefs->SetString("Englishrobotsinfosjson", Race::RobotsToJson(robots));
  }
  // A negative `current` means the robot still stands at its start value. The initializer order is
  // name, photo, pace, current, start, so the two star counts are easy to swap.
  static RobotInfo Robot(const char* name, int start, int pace, int current = -1) {
    return RobotInfo{name, 1, pace, current < 0 ? start : current, start};
  }
  static std::vector<std::string> Names(const std::vector<RobotInfo>& players) {
    std::vector<std::string> out;
    for (const RobotInfo& p : players) out.push_back(p.RobotName);
    return out;
  }

  // The fixed seed keeps draws repeatable; tests that depend on a particular draw seed it again.
  Random random{2024};
};

// --- offer, start and end

TEST_F(RaceTest, NothingIsOfferedBelowLevelFive) {
  assets.SetGameGradeNumber(4);
  EXPECT_FALSE(assets.IsShowOpenRacePopup());
  EXPECT_FALSE(assets.OpenGameRaceEvent());
  EXPECT_FALSE(assets.GetIsShowRaceIcon());
  // IsShowOpenRacePopup writes this key when it says yes. A refused call must leave it unset, or
  // the player would get no invitation on reaching level 5.
  EXPECT_FALSE(prefs->HasKey("Englishisshowopenracepopup")) << "the invitation is not used up below level 5";
  assets.SetGameGradeNumber(5);
  EXPECT_TRUE(assets.IsShowOpenRacePopup());
}

TEST_F(RaceTest, TheInvitationOffersItselfOncePerLanguage) {
  assets.SetGameGradeNumber(5);
  // The question has a side effect: a yes stores the invitation and turns the icon on, which is
  // why the same call three lines further down answers false.
  EXPECT_TRUE(assets.IsShowOpenRacePopup());
  EXPECT_TRUE(assets.GetIsShowRaceIcon());
  EXPECT_EQ(prefs->GetInt("Englishisshowopenracepopup"), 1);
  EXPECT_EQ(prefs->GetInt("Englishraceiconshowvalue"), 1);
  EXPECT_FALSE(assets.IsShowOpenRacePopup());
  EXPECT_FALSE(assets.OpenGameRaceEvent()) << "already on offer";

  SetLanguage(LanguageType::French);
  // The level is kept per language, so French needs its own before a race can be offered there.
  assets.SetGameGradeNumber(6);
  EXPECT_FALSE(assets.GetIsShowRaceIcon());
  EXPECT_TRUE(assets.IsShowOpenRacePopup());
  EXPECT_EQ(prefs->GetInt("Frenchisshowopenracepopup"), 1);
}

TEST_F(RaceTest, AStartedRaceRunsOneDayAndTheNextIsOfferedOnlyAfterIt) {
  assets.SetGameGradeNumber(5);
  assets.SetTotalStar(1234);
  ASSERT_TRUE(assets.IsShowOpenRacePopup());
  assets.SetGameRaceStartEvent();
  EXPECT_FALSE(assets.GetIsShowRaceIcon());
  EXPECT_EQ(assets.GetRaceStartStarCount(), 1234);
  // The target is the star total at the start plus 5000: 1234 + 5000 = 6234.
  EXPECT_EQ(assets.GetRaceTargetStarCount(), 6234);
  EXPECT_EQ(prefs->GetString("Englishgameraceplaytime"), Clock::ToText(now));
  EXPECT_EQ(prefs->GetInt("Englishgameracetagetstarcount"), 6234);
  EXPECT_EQ(prefs->GetInt("Englishgameracestartstarcount"), 1234);

  int remaining = -1;
  EXPECT_TRUE(assets.GetIsPlayingRace(remaining));
  EXPECT_EQ(remaining, 86400);
  // The clock source reads `now` on each call, so moving it moves the state's time. 23 h 1 s is
  // 82801 s, which leaves 86400 - 82801 = 3599.
  now += std::chrono::hours(23) + std::chrono::seconds(1);
  EXPECT_TRUE(assets.GetIsPlayingRace(remaining));
  EXPECT_EQ(remaining, 3599);
  EXPECT_FALSE(assets.OpenGameRaceEvent()) << "the day of the last race still runs";

  // Ending the race clears the running mark but not the start time, and it is the start time that
  // blocks the next offer.
  assets.GameRaceOverEvent();  // the result was shown early
  EXPECT_FALSE(assets.GetIsPlayingRace(remaining));
  EXPECT_EQ(remaining, 0);
  EXPECT_FALSE(assets.OpenGameRaceEvent()) << "still the same day";
  // Together with the earlier step this makes exactly 24 hours, so the next race is open at the
  // boundary itself and not a second later.
  now += std::chrono::hours(1) - std::chrono::seconds(1);
  EXPECT_TRUE(assets.OpenGameRaceEvent());
  EXPECT_TRUE(assets.GetIsShowRaceIcon());
}

TEST_F(RaceTest, TheDaysEndStopsTheRaceOnce) {
  assets.SetGameGradeNumber(5);
  ASSERT_TRUE(assets.OpenGameRaceEvent());
  assets.SetGameRaceStartEvent();
  now += Race::kLength;
  // Asking for the remaining seconds does not use up the end of the race; the GetIsPlayingRace
  // call below does.
  EXPECT_EQ(assets.RaceRemainingSeconds(), 0);
  int remaining = -1;
  // The first query after the day's end still answers true, with 0 seconds left, and clears the
  // running mark. A caller therefore sees the end once, and a second query answers false.
  EXPECT_TRUE(assets.GetIsPlayingRace(remaining)) << "the race has just ended";
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(prefs->GetInt("Englishgameraceplayvalue"), 0);
  EXPECT_FALSE(assets.GetIsPlayingRace(remaining));
}

TEST_F(RaceTest, DefaultsBeforeAnyRace) {
  assets.SetTotalStar(77);
  int remaining = -1;
  EXPECT_FALSE(assets.GetIsPlayingRace(remaining));
  EXPECT_EQ(remaining, 0);
  EXPECT_EQ(assets.GetRaceStartStarCount(), 77);
  // With no race stored the target is plain 5000, not the 77 stars plus 5000, while the start
  // count falls back to the current total.
  EXPECT_EQ(assets.GetRaceTargetStarCount(), 5000);
  EXPECT_EQ(assets.RaceRemainingSeconds(), 0);
}

// --- drawing the robots

TEST_F(RaceTest, RobotsAreDrawnWithoutRepeatsAndNeverAsThePlayer) {
  const auto constants = assets.GetGameDefaultAsset();
  // Five names are needed because the player takes one of them and four robots must still be
  // drawn.
  ASSERT_GE(constants->RobotNames.size(), 5u);
  ASSERT_GE(assets.PlayerSprites.size(), 12u);
  assets.SetTotalStar(300);
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    random.Seed(seed);
    // The player gets a name and photo from the robots' own pools, so each seed gives the draw a
    // chance to collide with the player.
    assets.SetPlayerName(constants->RobotNames[seed % constants->RobotNames.size()]);
    assets.SetPlayerPhoto(static_cast<int>(seed % 12));
    assets.RefreshRobotsInfo();
    const std::vector<RobotInfo> robots = assets.StoredRobots();
    ASSERT_EQ(robots.size(), 4u);
    std::set<std::string> names;
    std::set<int> photos, paces;
    for (const RobotInfo& r : robots) {
      names.insert(r.RobotName);
      photos.insert(r.PhotoIndex);
      paces.insert(r.PlayTimeLength);
      EXPECT_NE(r.RobotName, assets.PlayerName());
      EXPECT_NE(r.PhotoIndex, assets.PlayerPhoto());
      EXPECT_GE(r.PhotoIndex, 0);
      EXPECT_LT(r.PhotoIndex, 12);
      // With 300 player stars, robots begin 50 to 199 stars ahead.
      EXPECT_GE(r.StartStarValue, 350);
      EXPECT_LE(r.StartStarValue, 499);
      EXPECT_EQ(r.CurrentStarValue, r.StartStarValue);
      EXPECT_NE(std::find(constants->RobotTimeLengths.begin(), constants->RobotTimeLengths.end(), r.PlayTimeLength),
                constants->RobotTimeLengths.end());
    }
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(photos.size(), 4u);
    EXPECT_EQ(paces.size(), 4u);  // the shipped paces are distinct, so distinct slots give distinct paces
  }
}

TEST_F(RaceTest, ASeedDrawsTheSameRobotsAndTheRecordUsesTheFieldNames) {
  random.Seed(99);
  assets.RefreshRobotsInfo();
  const std::string first = prefs->GetString("Englishrobotsinfosjson");
  random.Seed(99);
  // Seeding again rewinds the generator, so the whole stored text must match, including the order
  // of the robots.
  assets.RefreshRobotsInfo();
  EXPECT_EQ(prefs->GetString("Englishrobotsinfosjson"), first);

  const nlohmann::json stored = nlohmann::json::parse(first);
  ASSERT_TRUE(stored.is_array());
  ASSERT_EQ(stored.size(), 4u);
  for (const char* field : {"RobotName", "PhotoIndex", "PlayTimeLength", "CurrentStarValue", "StartStarValue"}) {
    EXPECT_TRUE(stored[0].contains(field)) << field;
  }
}

TEST_F(RaceTest, TooFewNamesGiveFewerRobotsInsteadOfDrawingForever) {
  // This replaces the constants file before the draw reads it. Leaving out the player's "Bo" and
  // the repeated "Ana" leaves one name, although there are four paces.
  support::WriteFile(folder.Path() / "Resources/GameDefaultAsset.json",
                     R"({"RobotNames": ["Ana", "Bo", "Ana"], "RobotTimeLengths": [600, 700, 800, 900]})");
  assets.SetPlayerName("Bo");
  support::LogCapture logs;
  assets.RefreshRobotsInfo();
  const std::vector<RobotInfo> robots = assets.StoredRobots();
  ASSERT_EQ(robots.size(), 1u);
  EXPECT_EQ(robots[0].RobotName, "Ana");
  EXPECT_TRUE(logs.HasError({"Only 1 race robots can be drawn"}));
}

// --- standings

TEST_F(RaceTest, RobotsGainStarsAtTheirWholeNumberPace) {
  struct Case {
    const char* name;
    int minutes, start, pace, current;
    int expected;
  };
  // The gain per minute is a whole-number division: (6000 - 1100) / 720 gives 6, so minute 719
  // reaches 1100 + 4314 = 5414. At minute 720 the robot is put on the target instead of 5420.
  const Case cases[] = {
      {"4900 div 720 = 6 stars a minute", 100, 1100, 720, -1, 1700},
      {"at the start", 0, 1100, 720, -1, 1100},
      {"one minute short of its pace", 719, 1100, 720, -1, 1100 + 719 * 6},
      {"at its pace", 720, 1100, 720, -1, 6000},
      {"after its pace", 2000, 1100, 720, -1, 6000},
      {"already past the target is left alone", 10, 1100, 720, 6100, 6100},
      {"a clock set back counts as the start", -30, 1100, 720, -1, 1100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreRace(c.minutes, 6000, {Robot("Ana", c.start, c.pace, c.current)});
    int index = -1;
    std::vector<RobotInfo> players = assets.GetRacePlayersInfo(index);
    ASSERT_EQ(players.size(), 2u);
    // Index 0 means the player leads and the robot is second; otherwise the robot is first.
    const RobotInfo& robot = players[static_cast<std::size_t>(index == 0 ? 1 : 0)];
    EXPECT_EQ(robot.CurrentStarValue, c.expected);
    EXPECT_EQ(assets.StoredRobots()[0].CurrentStarValue, c.expected) << "stored back";
  }
}

TEST_F(RaceTest, StandingsOrderRobotsAndPlaceThePlayer) {
  struct Case {
    const char* name;
    int playerStars;
    std::vector<RobotInfo> robots;  // stored at minute 0 of a race with target 6000
    std::vector<std::string> order;
    int index;
  };
  // At minute 0 unfinished robots stand at their start values. In the third case the player's 6500
  // exceeds the 6000 of A and B, yet they keep their places ahead.
  const Case cases[] = {
      {"more stars lead",
       1300,
       {Robot("A", 1100, 720), Robot("B", 1500, 720), Robot("C", 1200, 720), Robot("D", 1400, 720)},
       {"B", "D", "Me", "C", "A"},
       2},
      {"a tie goes to the player who has not finished",
       1200,
       {Robot("A", 1100, 720), Robot("B", 1200, 720), Robot("C", 1300, 720), Robot("D", 1000, 720)},
       {"C", "Me", "B", "A", "D"},
       1},
      {"a finished player comes after robots already at the target",
       6500,
       {Robot("A", 1100, 720, 6000), Robot("B", 1200, 900, 6000), Robot("C", 1300, 720), Robot("D", 1000, 720)},
       {"B", "A", "Me", "C", "D"},
       2},
      {"last of all",
       10,
       {Robot("A", 1100, 720), Robot("B", 1200, 720), Robot("C", 1300, 720), Robot("D", 1000, 720)},
       {"C", "B", "A", "D", "Me"},
       4},
      {"alone: an empty record", 10, {}, {"Me"}, 4},
  };
  assets.SetPlayerName("Me");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    assets.SetTotalStar(c.playerStars);
    StoreRace(0, 6000, c.robots);
    int index = -1;
    const std::vector<RobotInfo> players = assets.GetRacePlayersInfo(index);
    EXPECT_EQ(Names(players), c.order);
    // For an empty record the index is 4 although the list holds one entry, so it cannot be used
    // to index the list without a check.
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(RaceTest, ADamagedRobotRecordLeavesThePlayerAlone) {
  StoreRace(0, 6000, {});
  // Only the robot text is damaged; the rest of the race stays valid. The outcome matches that of
  // an empty record, plus a logged error.
  prefs->SetString("Englishrobotsinfosjson", "{not json");
  support::LogCapture logs;
  int index = -1;
  EXPECT_EQ(assets.GetRacePlayersInfo(index).size(), 1u);
  EXPECT_EQ(index, 4);
  EXPECT_TRUE(logs.HasError({"not a JSON array"}));
}

TEST_F(RaceTest, PlacesOneToThreePayGems) {
  EXPECT_EQ(Race::RewardGems(1), 150);
  EXPECT_EQ(Race::RewardGems(2), 100);
  EXPECT_EQ(Race::RewardGems(3), 50);
  EXPECT_EQ(Race::RewardGems(4), 0);
  EXPECT_EQ(Race::RewardGems(5), 0);
  // 86399 s is 23 * 3600 + 59 * 60 + 59. A negative time shows as zero.
  EXPECT_EQ(Race::Countdown(86399), "23:59:59");
  EXPECT_EQ(Race::Countdown(-5), "00:00:00");
}

}  // namespace
}  // namespace wp::test

// The game screen on the virtual clock: screen start, the board, verdicts, round clearing and
// doubling, strikes and the round completion, settlement with stars, leaving mid-level, and the
// level analytics with their resource tallies.
#include "SessionFixture.h"
#include "session/ButtosModule.h"
#include "session/HitModule.h"
#include "session/RoundPanel.h"
#include "ui/GameFinishedPop.h"
#include "ui/GlobalController.h"
#include "ui/HomeScene.h"

#include <algorithm>

namespace wp {
namespace {

using sessiontest::BusRecorder;
using sessiontest::SessionTest;

// Plays the game screen through the SessionTest helpers: a test types words or taps buttons, moves
// the virtual clock by the length of the animations, then reads the node tree, the progress in
// m_assets, the bus and the analytics events. Enter brings the screen to a ready board and
// WaitRound does so after a round change, so typing belongs after them. Several tests set round 2
// and call OnRoundNext to settle a level without playing it. The progress is held in m_assets and
// not in the scene, so a reload keeps whatever the screen start does not reset.
constexpr int kRoundOver = static_cast<int>(EnumEvent::RoundOver);

// ClearRound and LoseRound end by waiting for another board, so they suit rounds 0 and 1; round 2
// settles the level and is played out by hand in the tests.
class GameFlowTest : public SessionTest {
 protected:
  // Finds every answer of round 0 or 1 (four words), then waits for the next round's board.
  void ClearRound(int round) {
    // Indexed by round, counted from zero. The index is not checked, so round must be 0, 1 or 2.
    static const std::vector<std::vector<std::string>> kWords = {{"towel", "sunscreen", "hat", "ball"},
                                                                 {"dog", "cat", "fish", "bird"},
                                                                 {"apple", "banana", "orange", "grape", "pear"}};
    for (const std::string& w : kWords[static_cast<std::size_t>(round)]) Answer(w);
    WaitRound();
  }
  // Three wrong words: the round is lost and completed without points (4 rows: 4 x 0.5 s + 3 s).
  void LoseRound(int hiddenRows) {
    for (const char* w : {"zzz", "qqq", "xxx"}) Answer(w);
    // Each hidden row takes 0.5 s to uncover, followed by 3 s of rest; 0.2 s is slack. With two
    // hidden rows that is 1.0 + 3.2 = 4.2 s.
    Advance(0.5 * hiddenRows + 3.2);
    WaitRound();
  }
  // "level_end" without the duration its timer adds (checked to be there).
  std::vector<nlohmann::json> LevelEnds() {
    std::vector<nlohmann::json> out = Events("level_end");
    for (auto& e : out) {
      EXPECT_TRUE(e.contains("#duration")) << e.dump();
      // The duration depends on how far the test moved the clock, so it is removed to let the rest
      // be compared exactly.
      e.erase("#duration");
    }
    return out;
  }
  // Marks are numbered from 1 to 3. The node must exist and carry an Image, since neither is
  // checked.
  std::string MarkSprite(int i) { return At("ScorePanel/WrongNode/Mark" + std::to_string(i))->Get<Image>()->sprite; }
};

// --- screen start

TEST_F(GameFlowTest, ScreenStartBuildsRoundZeroAndReportsTheLevelOnce) {
  GameController& game = Enter();
  EXPECT_EQ(TextAt("QuestionCard/Question"), "SOMETHING YOU TAKE TO THE BEACH");
  ASSERT_EQ(game._list.size(), 4u);
  EXPECT_FALSE(game.MaskVisible());
  EXPECT_EQ(At("QuestionCard/Question")->Scale(), (Vec2{1, 1}));
  // The board has eight slots and this question four answers, so rows 5 to 8 must be hidden
  // altogether.
  for (int row = 1; row <= 8; ++row) {
    SCOPED_TRACE(row);
    const std::string base = "Board/Row" + std::to_string(row);
    EXPECT_EQ(TextAt(base + "/Index"), std::to_string(row));
    EXPECT_EQ(Shown(base + "/Mask"), row <= 4) << "the first n slots are covered";
    EXPECT_FALSE(Shown(base + "/AnswerNode"));
    EXPECT_EQ(Shown(base), row <= 4) << "slots without an answer are hidden, not shown as locked answers";
  }
  // The points are already filled in while the answer node is still hidden, so uncovering a row
  // has only to show it.
  EXPECT_EQ(TextAt("Board/Row1/AnswerNode/Grade"), "40");
  EXPECT_EQ(TextAt("NextRoundPanel/SkipButton/NextRound"), "Skip");
  EXPECT_EQ(TextAt("NextRoundPanel/HintButton/HintNode/TipDiaMondText"), "Free") << "free hints up to level 4";
  EXPECT_FALSE(Shown("NextRoundPanel/HintButton/HintNode/Gem"));
  EXPECT_FALSE(Shown("WordBar"));
  EXPECT_FALSE(Shown("RoundPanel"));
  EXPECT_EQ(Events("level_start"), (std::vector<nlohmann::json>{{{"level", 1}}}));
  // front() on an empty list is undefined, so the test stops here if no playlist was started.
  ASSERT_FALSE(m_audioController->CurrentPlaylist().empty());
  EXPECT_EQ(m_audio.music, m_audioController->CurrentPlaylist().front()) << "the level's music plays";
}

TEST_F(GameFlowTest, BoardSequenceRunsOnItsTimeline) {
  // Loaded directly and not through Enter, which would run past the stages examined here.
  m_scenes.LoadScene(kGameSceneName);
  Advance(0.05);
  GameController& game = *GameController::Instance;
  EXPECT_TRUE(Shown("RoundPanel"));
  Advance(1.5);  // the banner's 1.1 / 1.0 / wait, then the board starts
  EXPECT_FALSE(Shown("RoundPanel"));
  EXPECT_TRUE(game.MaskVisible());
  EXPECT_TRUE(game._list.empty()) << "answers load 0.5 s after the question has grown";
  // Now 2.55 s after the load: the question has reached full size, and the 0.5 s wait for the
  // answers is under way.
  Advance(1.0);
  EXPECT_EQ(At("QuestionCard/Question")->Scale(), (Vec2{1, 1}));
  Advance(0.55);
  EXPECT_EQ(game._list.size(), 4u);
  EXPECT_TRUE(game.MaskVisible());
  EXPECT_EQ(At("ScorePanel/RoundNode")->Scale(), (Vec2{0, 0}));
  // Now 3.6 s after the load. The next step to 4.25 s covers the badge's growth from nothing to
  // full size.
  Advance(0.5);
  EXPECT_FALSE(game.MaskVisible()) << "the mask lifts when the badge starts to grow";
  Advance(0.65);
  EXPECT_EQ(At("ScorePanel/RoundNode")->Scale(), (Vec2{1, 1}));
}

// --- verdicts

TEST_F(GameFlowTest, FortyThirtyTwentyTenClearsOnlyWithAllFour) {
  GameController& game = Enter();
  BusRecorder bus({kRoundOver});
  for (const char* w : {"towel", "sunscreen", "hat"}) Answer(w);
  // 40 + 30 + 20 = 90 points. The long wait shows that the round does not end by itself while one
  // answer is open.
  Advance(5);
  EXPECT_EQ(m_assets->RoundFirst(), 90);
  EXPECT_EQ(m_assets->Round(), 0);
  EXPECT_EQ(bus.Count(kRoundOver), 0);
  EXPECT_EQ(UncoveredRows(), 3);

  // Typed and entered by hand because Answer also moves the clock, which would skip the moment
  // just before the round is declared.
  Type("ball");
  KeyInput::Dispatch("Enter");
  Advance(1.85);
  EXPECT_EQ(bus.Count(kRoundOver), 0) << "the round is declared after the star flight and 1.5 s";
  Advance(0.1);
  ASSERT_EQ(bus.Count(kRoundOver), 1);
  // The first value of the event tells whether the round was won; a value that is not a bool would
  // make any_cast throw.
  EXPECT_TRUE(std::any_cast<bool>(bus.seen[0].second[0]));
  EXPECT_EQ(m_assets->Round(), 1);
  EXPECT_TRUE(Shown("RoundPanel"));
  WaitRound();
  EXPECT_EQ(TextAt("QuestionCard/Question"), "A PET PEOPLE KEEP AT HOME");
  EXPECT_EQ(game._list.size(), 4u);
  EXPECT_EQ(UncoveredRows(), 0);
}

TEST_F(GameFlowTest, RoundTwoDoublesAndClearsAtTwoHundred) {
  Enter();
  ClearRound(0);
  ClearRound(1);
  ASSERT_EQ(m_assets->Round(), 2);
  EXPECT_TRUE(Shown("ScorePanel/Rate")) << "the 2x label shows in round 2 only";
  Answer("orange");
  EXPECT_EQ(m_assets->RoundThird(), 40);
  EXPECT_EQ(TextAt("ScorePanel/ScoreBox/Grade"), "240") << "the panel counts the level: 100 + 100 + 2 x 20";
  // Created after two cleared rounds, so their events are not counted.
  BusRecorder bus({kRoundOver});
  // The order is free: the round is cleared when its answers are complete, giving 2 x 100 = 200
  // points, and 100 + 100 + 200 = 400 stars for the level.
  for (const char* w : {"apple", "banana", "grape", "pear"}) Answer(w);
  EXPECT_EQ(m_assets->RoundThird(), 200);
  EXPECT_EQ(bus.Count(kRoundOver), 1);
  EXPECT_EQ(m_assets->GameGradeNumber(), 2) << "round 2 cleared settles the level";
  EXPECT_EQ(m_assets->TotalStar(), 400);
}

TEST_F(GameFlowTest, RepeatHighlightsItsRowWithoutPointOrStrike) {
  GameController& game = Enter();
  Answer("towel");
  // The plural is matched to the row already found, so it counts as a repeat and not as a wrong
  // word.
  Type("towels");
  KeyInput::Dispatch("Enter");
  Advance(0.1);
  EXPECT_TRUE(Shown("Board/Row1/Effect"));
  EXPECT_TRUE(game.MaskVisible());
  EXPECT_EQ(Played(CustomAudioType::Check), 1);
  Advance(3.0);
  EXPECT_FALSE(Shown("Board/Row1/Effect"));
  EXPECT_FALSE(game.MaskVisible()) << "the mask lifts when the highlight ends";
  EXPECT_EQ(m_assets->RoundFirst(), 40);
  EXPECT_EQ(m_assets->ErrorNum(), 0);
  const auto submits = Events("question_submit");
  ASSERT_EQ(submits.size(), 2u);
  // A repeat is still submitted, with answer id 0 and marked as not right; the word_rejected event
  // is what tells a wrong word from a repeat.
  EXPECT_EQ(submits[1],
            (nlohmann::json{{"level", 1}, {"question_id", 11}, {"answer_id", 0}, {"is_answer_right", false}}));
  EXPECT_EQ(submits[0],
            (nlohmann::json{{"level", 1}, {"question_id", 11}, {"answer_id", 1}, {"is_answer_right", true}}));
}

TEST_F(GameFlowTest, AWrongWordIsReportedAsRejectedARepeatIsNot) {
  Enter();
  Answer("towel");
  Answer("towels");  // a repeat
  Advance(2.0);      // its highlight blocks typing for a while
  Answer("sand castles are fun to build");
  const auto rejected = Events("word_rejected");
  ASSERT_EQ(rejected.size(), 1u);
  EXPECT_EQ(rejected[0],
            (nlohmann::json{
                {"level", 1}, {"question_id", 11}, {"language", "English"}, {"word", "SAND CASTLES ARE FUN TO B"}}))
      << "upper-cased and cut to 25 characters";
  // One right word, one repeat and one wrong word.
  EXPECT_EQ(Events("question_submit").size(), 3u) << "question_submit is sent as before";
}

TEST_F(GameFlowTest, TheConfigurationCanSwitchTheRejectedWordsOff) {
  m_dir.Write("Resources/GlobalConfig.json", R"({"TrackRejectedWords": false})");
  GlobalController global;
  global.LoadGlobalConfig();
  // Stops here if the switch was not read from the file, because the empty list below would then
  // prove nothing about it.
  ASSERT_FALSE(global.GetGlobalConfig().TrackRejectedWords);
  Enter();
  Answer("sand");
  EXPECT_TRUE(Events("word_rejected").empty());
  // The word was judged and submitted as usual; the switch affects the rejection event alone.
  EXPECT_EQ(Events("question_submit").size(), 1u);
}

TEST_F(GameFlowTest, StrikesMarkCrossesRelabelSkipAndTheThirdLosesTheRound) {
  GameController& game = Enter();
  BusRecorder bus({kRoundOver});
  Type("sand");
  KeyInput::Dispatch("Enter");
  Advance(0.1);
  ASSERT_TRUE(Shown("StrikeLayer/ErrorNode"));
  // The overlay shows as many crosses as there are strikes so far: one now, two after the next
  // wrong word.
  EXPECT_EQ(At("StrikeLayer/ErrorNode")->ChildCount(), 1u);
  Advance(1.5);
  EXPECT_FALSE(Shown("StrikeLayer/ErrorNode"));
  EXPECT_EQ(MarkSprite(1), "strike");
  EXPECT_EQ(MarkSprite(2), "strike_slot");
  EXPECT_FALSE(game.MaskVisible());
  EXPECT_EQ(TextAt("NextRoundPanel/SkipButton/NextRound"), "Skip");

  Type("boat");
  KeyInput::Dispatch("Enter");
  Advance(0.1);
  EXPECT_EQ(At("StrikeLayer/ErrorNode")->ChildCount(), 2u);
  Advance(1.5);
  EXPECT_EQ(MarkSprite(2), "strike");
  // The label changes after the second strike, and with it what the button does: it then uncovers
  // the remaining answers before moving on.
  EXPECT_EQ(TextAt("NextRoundPanel/SkipButton/NextRound"), "Complete");

  Type("sea");
  KeyInput::Dispatch("Enter");
  // The loss is declared between 1.45 s and 1.55 s after the third wrong word, so the checks stand
  // on both sides of 1.5 s.
  Advance(1.45);
  EXPECT_EQ(bus.Count(kRoundOver), 0);
  Advance(0.1);
  ASSERT_EQ(bus.Count(kRoundOver), 1);
  EXPECT_FALSE(std::any_cast<bool>(bus.seen[0].second[0]));
  EXPECT_EQ(MarkSprite(3), "strike");
  EXPECT_TRUE(game.MaskVisible()) << "a lost round keeps the input blocked";
  EXPECT_EQ(m_assets->ErrorNum(), 3);
  EXPECT_EQ(Played(CustomAudioType::AnswerWrong), 3);

  // The completion uncovers the four rows without points, then the next round starts.
  Advance(4 * 0.5 + 0.1);
  EXPECT_EQ(UncoveredRows(), 4);
  EXPECT_EQ(TextAt("Board/Row2/AnswerNode/Answer"), "SUNSCREEN");
  // Uncovering after a loss shows the answers but adds no points, and the round number does not
  // move until the rest period is over.
  EXPECT_EQ(m_assets->RoundFirst(), 0);
  EXPECT_EQ(m_assets->Round(), 0);
  Advance(3.0);
  EXPECT_EQ(m_assets->Round(), 1);
  EXPECT_EQ(m_assets->ErrorNum(), 0);
  WaitRound();
  EXPECT_EQ(MarkSprite(1), "strike_slot");
  EXPECT_EQ(TextAt("NextRoundPanel/SkipButton/NextRound"), "Skip");
}

TEST_F(GameFlowTest, CompleteAfterTwoStrikesUncoversTheRestWithPoints) {
  GameController& game = Enter();
  Answer("towel");
  Answer("zzz");
  Answer("qqq");
  ASSERT_EQ(TextAt("NextRoundPanel/SkipButton/NextRound"), "Complete");
  Tap("NextRoundPanel/SkipButton");
  ASSERT_TRUE(Ads().IsShowingAd());
  EXPECT_EQ(Ads().ShowingPlacement(), "HintRound");
  // Completion starts after the video has closed, so the rows are counted from here: three of them
  // at 0.5 s each, with 0.2 s of slack.
  Advance(1.3);  // the video plays to its end and closes
  EXPECT_TRUE(game.hasVideoPlayed);
  EXPECT_TRUE(game.VideoWatchedInLevel());
  Advance(3 * 0.5 + 0.2);
  EXPECT_EQ(UncoveredRows(), 4);
  // Unlike a lost round, this one credits the uncovered rows: 40 typed + 60 uncovered = 100.
  EXPECT_EQ(m_assets->RoundFirst(), 100);
  EXPECT_EQ(m_assets->CorrectNum(), 4);
  EXPECT_EQ(m_assets->Round(), 0);
  Advance(3.0);
  EXPECT_EQ(m_assets->Round(), 1);
  EXPECT_EQ(Events("question_submit").size(), 3u + 3u) << "each revealed answer is submitted too";
}

TEST_F(GameFlowTest, SkipWithoutStrikesGoesToTheNextRoundAtOnce) {
  GameController& game = Enter();
  Answer("towel");
  Tap("NextRoundPanel/SkipButton");
  Advance(1.3);
  EXPECT_EQ(m_assets->Round(), 1);
  // The points already earned stay, and the three open answers are neither uncovered nor credited.
  EXPECT_EQ(m_assets->RoundFirst(), 40);
  EXPECT_TRUE(game.hasVideoPlayed) << "until the next board is built";
  WaitRound();
  EXPECT_FALSE(game.hasVideoPlayed);
  EXPECT_EQ(TextAt("QuestionCard/Question"), "A PET PEOPLE KEEP AT HOME");
}

TEST_F(GameFlowTest, NoVideoShowsTheNoticeAndChangesNothing) {
  GameController& game = Enter();
  LocalAdNetwork::Settings empty = Ads().GetSettings();
  // The other settings are kept; a fill rate of 0 means that no video can be offered. Reset
  // follows the change so that the network starts over under the new rate.
  empty.fillRate = 0;
  Ads().SetSettings(empty);
  Ads().Reset();
  Tap("NextRoundPanel/SkipButton");
  Advance(0.1);
  EXPECT_FALSE(Ads().IsShowingAd());
  // Checked first because the next line reads through it.
  ASSERT_NE(game.GameTipsText.Get(), nullptr);
  EXPECT_EQ(game.GameTipsText->Get<Text>()->text, "No video available right now. Try again later.");
  EXPECT_EQ(m_assets->Round(), 0);
}

// --- level

TEST_F(GameFlowTest, SettlingRoundsOfHundredSeventyAndHundredSixtyAddsThreeHundredThirty) {
  Enter();
  ClearRound(0);
  Answer("dog");
  Answer("cat");
  // Dog and cat were found, so two rows are left to uncover; the 70 points earned before the third
  // strike are kept.
  LoseRound(2);
  ASSERT_EQ(m_assets->Round(), 2);
  for (const char* w : {"apple", "banana", "orange"}) Answer(w);
  for (const char* w : {"zzz", "qqq", "xxx"}) Answer(w);
  // The same wait as in LoseRound, but without WaitRound, because the settlement comes up here and
  // not another board.
  Advance(2 * 0.5 + 3.2);
  EXPECT_EQ(m_assets->RoundFirst(), 100);
  EXPECT_EQ(m_assets->RoundSecond(), 70);
  EXPECT_EQ(m_assets->RoundThird(), 160);
  // 100 + 70 + 160, the last figure being already doubled. The level counts as passed although two
  // of its rounds were lost.
  EXPECT_EQ(m_assets->TotalStar(), 330);
  EXPECT_EQ(m_assets->GameGradeNumber(), 2);
  EXPECT_EQ(m_assets->TotalPassNum(), 1);
  const auto ends = LevelEnds();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], (nlohmann::json{{"level", 1}, {"game_success", true}}));
  ASSERT_NE(GameFinishedPop::Instance(), nullptr);
  EXPECT_TRUE(GameFinishedPop::Instance()->IsShowing());
  EXPECT_EQ(GameFinishedPop::Instance()->LevelPoints(), 330);
}

TEST_F(GameFlowTest, LeavingDuringRoundTwoRestartsTheGradeAtRoundZero) {
  m_assets->SetGameGradeNumber(3);
  Enter();
  ClearRound(0);
  ClearRound(1);
  Answer("apple");
  ASSERT_EQ(m_assets->Round(), 2);
  // The top answer of this question is worth 35, doubled to 70.
  ASSERT_EQ(m_assets->RoundThird(), 70);

  m_scenes.LoadScene(kGameSceneName);  // the screen is left and entered again
  Advance(0.05);
  // The reset belongs to the screen start, so it shows at once, before the banner and the board
  // have run.
  EXPECT_EQ(m_assets->Round(), 0);
  EXPECT_EQ(m_assets->RoundFirst(), 0);
  EXPECT_EQ(m_assets->RoundSecond(), 0);
  EXPECT_EQ(m_assets->RoundThird(), 0);
  EXPECT_EQ(m_assets->GameRecordCurrentAnswer(), "");
  WaitRound();
  EXPECT_EQ(m_assets->GameGradeNumber(), 3);
  EXPECT_EQ(TextAt("QuestionCard/Question"), "SOMETHING YOU TAKE TO THE BEACH");
  EXPECT_EQ(TextAt("ScorePanel/ScoreBox/Grade"), "0");
  // Starting the level over is reported as a new start.
  EXPECT_EQ(Events("level_start").size(), 2u);
}

TEST_F(GameFlowTest, TotalPassNumReadsTenUntilTheNextRoundStart) {
  m_assets->SetTotalPassNum(9);
  Enter();
  GameController& game = *GameController::Instance;
  m_assets->SetRound(2);
  game.OnRoundNext();  // settles the level
  EXPECT_EQ(m_assets->TotalPassNum(), 10);
  Advance(3);
  EXPECT_EQ(m_assets->TotalPassNum(), 10) << "while the settlement is shown";
  // Stands for the start of the next level on the same screen, and this, not the settlement, is
  // what clears the counter.
  game.ReplayBanner(true);
  WaitRound();
  EXPECT_EQ(m_assets->TotalPassNum(), 0);

  m_assets->SetTotalPassNum(10);
  m_scenes.LoadScene(kGameSceneName);
  Advance(0.05);
  EXPECT_EQ(m_assets->TotalPassNum(), 0) << "a screen start resets it as well";
}

TEST_F(GameFlowTest, LevelEndReportsWhatTheLevelGainedAndSpent) {
  m_assets->SetGameGradeNumber(5);
  m_assets->SetRound(0);
  GameController& game = Enter();
  Tap("NextRoundPanel/HintButton");  // 40 gems from level 5
  Advance(2);
  // Two gains of different kinds: an asset type is reported under its name, an id without one
  // under its number as text.
  m_assets->AddPropCountEvent(AssetType::MoneyCoin, 30, "Test");
  m_assets->AddPropCountEvent(4242, 1, "Test");  // a prop id only reaches the tally
  m_assets->SetRound(2);
  game.OnRoundNext();
  auto ends = LevelEnds();
  ASSERT_EQ(ends.size(), 1u);
  // The hint's 40 gems are the only cost. Gains and costs are kept apart, not netted.
  EXPECT_EQ(ends[0], (nlohmann::json{{"level", 5},
                                     {"game_success", true},
                                     {"resource_obtain", {{"MoneyCoin", 30}, {"4242", 1}}},
                                     {"resource_cost", {{"MoneyGem", 40}}}}));

  // The next level on the same screen reports only its own amounts.
  game.ReplayBanner(true);
  WaitRound();
  m_assets->MinusPropCountEvent(AssetType::MoneyCoin, 200, "PlayLevel");
  m_assets->SetRound(2);
  game.OnRoundNext();
  ends = LevelEnds();
  ASSERT_EQ(ends.size(), 2u);
  // Nothing was gained in this level, so resource_obtain is left out entirely and not sent as an
  // empty object.
  EXPECT_EQ(ends[1], (nlohmann::json{{"level", 6}, {"game_success", true}, {"resource_cost", {{"MoneyCoin", 200}}}}));
  EXPECT_EQ(Events("level_start"), (std::vector<nlohmann::json>{{{"level", 5}}, {{"level", 6}}}));
}

TEST_F(GameFlowTest, InterstitialBetweenRoundsFromLevelFourUnlessAVideoWasWatched) {
  struct Case {
    int grade;
    bool skipWithVideo;
    bool interstitial;
  } cases[] = {{3, false, false}, {4, false, true}, {4, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    m_assets->SetGameGradeNumber(c.grade);
    // Entering again starts the level over at round 0, so the cases do not depend on where the
    // previous one stopped.
    Enter();
    if (c.skipWithVideo) {
      Tap("NextRoundPanel/SkipButton");
      Advance(1.3);
    } else {
      for (const char* w : {"towel", "sunscreen", "hat", "ball"}) Answer(w);
    }
    EXPECT_EQ(m_assets->Round(), 1);
    EXPECT_EQ(Ads().IsShowingAd(), c.interstitial);
    if (c.interstitial) {
      EXPECT_EQ(Ads().ShowingPlacement(), "NextRound");
      EXPECT_FALSE(Shown("RoundPanel")) << "the banner waits for the interstitial";
      Advance(1.2);
      EXPECT_FALSE(Ads().IsShowingAd());
    }
    EXPECT_TRUE(Shown("RoundPanel"));
    // The flag is back at zero by the time the banner appears, so a video watched in this round
    // does not carry over to the next.
    EXPECT_EQ(m_assets->GameIsPlayVideo(), 0);
    WaitRound();
    EXPECT_EQ(TextAt("QuestionCard/Question"), "A PET PEOPLE KEEP AT HOME");
  }
}

TEST_F(GameFlowTest, FreshLevelBannerShowsTheFirstRoundPictureWhateverRoundIsStored) {
  GameController& game = Enter();
  m_assets->SetRound(2);
  game.ReplayBanner(true);
  Advance(0.1);
  EXPECT_EQ(At("RoundPanel/Round")->Get<Image>()->sprite, "badge_round_1");
  EXPECT_FALSE(Shown("RoundPanel/Double"));
  // Set again so that the second call does not depend on what the fresh-level banner did to the
  // stored round.
  m_assets->SetRound(2);
  game.ReplayBanner(false);
  Advance(0.1);
  // Rounds are stored from zero and pictures numbered from one: round 2 uses badge_round_3, and it
  // is the round with doubled points.
  EXPECT_EQ(At("RoundPanel/Round")->Get<Image>()->sprite, "badge_round_3");
  EXPECT_TRUE(Shown("RoundPanel/Double"));
  EXPECT_EQ(At("RoundPanel/Double")->Get<Image>()->sprite, "points_en");
}

// --- all levels

TEST_F(GameFlowTest, AfterTheLastLevelTheScreenShowsTheAllLevelsCard) {
  // One past the last level, which is the grade stored once every level has been settled.
  m_assets->SetGameGradeNumber(kLevels + 1);
  m_assets->SetTotalStar(1234);
  GameController& game = Enter();
  EXPECT_TRUE(game.AllLevelsCardShown());
  EXPECT_EQ(TextAt("AllLevelsCard/Title"), "All levels played!");
  EXPECT_EQ(TextAt("AllLevelsCard/Text"), "You have played every level in this language. New levels are on their way!");
  EXPECT_EQ(TextAt("AllLevelsCard/StarBox/Stars"), "1,234");
  EXPECT_FALSE(Shown("Board"));
  EXPECT_FALSE(Shown("InputModule"));
  EXPECT_FALSE(Shown("RoundPanel"));
  // No level begins here, so none may be reported as started.
  EXPECT_TRUE(Events("level_start").empty());

  // The card's button leads home, the same way out as the header's back button.
  RegisterHomeScene(m_scenes);
  EXPECT_EQ(TextAt("AllLevelsCard/HomeButton/Text"), "Home");
  Tap("AllLevelsCard/HomeButton");
  Advance(3.0);  // the leaving interstitial closes itself
  EXPECT_EQ(m_scenes.CurrentScene(), "HomeScene");
}

TEST_F(GameFlowTest, SettlingTheLastLevelLeadsToTheCard) {
  m_assets->SetGameGradeNumber(kLevels);
  GameController& game = Enter();
  // The other two rounds stay at 0, so settling gives 100 stars, the number the card shows at the
  // end.
  m_assets->SetRoundFirst(100);
  m_assets->SetRound(2);
  game.OnRoundNext();
  Advance(0.7);
  ASSERT_NE(GameFinishedPop::Instance(), nullptr);
  GameFinishedPop& pop = *GameFinishedPop::Instance();
  // The popup goes in steps: a card is picked, the reward is claimed, then Next leaves. The waits
  // let each step finish.
  pop.GetNode().Find("BackImage/Cards/Card0")->Get<Button>()->Click();
  Advance(0.5);
  pop.OnClickClaim();
  Advance(2);
  // Read after the claim, so the reward is already in it and a difference could come only from
  // Next.
  const int coins = m_assets->MoneyCoin();
  pop.OnClickNext();
  Advance(2);
  EXPECT_EQ(m_assets->MoneyCoin(), coins) << "nothing is charged without a level to play";
  EXPECT_TRUE(game.AllLevelsCardShown());
  EXPECT_EQ(TextAt("AllLevelsCard/StarBox/Stars"), "100");
}

}  // namespace
}  // namespace wp

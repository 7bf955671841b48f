// Whole levels, played the way a player plays them: one typed on the on-screen keys to the
// settlement, a card pick, the payment and the next level's first board; one played through
// hints, a row video and the skip video.
#include "SessionFixture.h"
#include "locale/NumberText.h"
#include "ui/GameFinishedPop.h"

#include <cctype>

namespace wp {
namespace {

using sessiontest::SessionTest;

// Nearly every step goes through the screen, so these tests cover the link between keyboard,
// board, rounds, ads and the settlement popup. The waits matter: a word typed while a round banner
// is up is refused, so WaitRound comes before the next round's words.
class WholeLevelTest : public SessionTest {
 protected:
  // Types a word with taps on the on-screen keys and submits it with a tap on the word bar.
  void TapWord(const std::string& word) {
    // Goes byte by byte and builds the node name from each letter, so words must be plain ASCII.
    // "sun cream" taps KeyS, KeyU, KeyN, SpaceKey, then KeyC and so on.
    for (char ch : word) {
      if (ch == ' ') {
        Tap("InputModule/SpaceKey");
      } else {
        Tap(std::string("InputModule/InputLettersParent/Key") + static_cast<char>(std::toupper(ch)));
      }
      // A frame passes after each key, as in real play, so the word bar is up to date when it is
      // tapped to submit.
      m_loop.RunFrame();
    }
    Tap("WordBar/SelfAnswer");
    Advance(2.0);
  }
  // Looks the path up from the popup's own node, not from the game screen. A failed ASSERT leaves
  // only this helper, and the calling test runs on.
  void TapPopup(std::string_view path) {
    Node* n = GameFinishedPop::Instance()->GetNode().Find(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->ActiveInHierarchy()) << path;
    // The middle of the node, so the tap lands inside it whatever its size.
    const Vec2 c = n->ToWorld({n->Size().x / 2, n->Size().y / 2});
    PointerInput pointer(Stage());
    pointer.Down(c);
    pointer.Up(c);
  }
  int Views(std::string_view placement, bool result) {
    int n = 0;
    // Placement and result must both match; each matching event adds 1, so an unfinished video can
    // be counted apart from a finished one.
    for (const auto& e : Events("ad_video_view")) n += e["ad_id"] == placement && e["video_show_result"] == result;
    return n;
  }
};

TEST_F(WholeLevelTest, LevelTypedOnTheKeysToTheNextLevel) {
  GameController& game = Enter();
  const int coins = m_assets->MoneyCoin();
  for (const char* w : {"towel", "sun cream", "hat", "ball"}) TapWord(w);
  WaitRound();
  ASSERT_EQ(m_assets->Round(), 1);
  for (const char* w : {"puppy", "kitten", "fish", "bird"}) TapWord(w);
  WaitRound();
  ASSERT_EQ(m_assets->Round(), 2);
  // The third round has five answers, which with the four of each earlier round makes the 13
  // submits checked below.
  for (const char* w : {"apples", "banana", "orange", "grapes", "pear"}) TapWord(w);
  Advance(1);

  EXPECT_EQ(m_assets->RoundFirst(), 100);
  EXPECT_EQ(m_assets->RoundSecond(), 100);
  EXPECT_EQ(m_assets->RoundThird(), 200);
  // The level total is the sum of the rounds: 100 + 100 + 200.
  EXPECT_EQ(m_assets->TotalStar(), 400);
  // The stored level has already moved on to 2, while the header still names the level just
  // played.
  EXPECT_EQ(m_assets->GameGradeNumber(), 2);
  EXPECT_EQ(Events("question_submit").size(), 13u);
  ASSERT_EQ(Events("level_end").size(), 1u);
  ASSERT_NE(GameFinishedPop::Instance(), nullptr);
  GameFinishedPop& pop = *GameFinishedPop::Instance();
  ASSERT_TRUE(pop.IsShowing());
  EXPECT_EQ(pop.LevelPoints(), 400);
  EXPECT_EQ(TextAt("Header/LevelText"), "Level 1") << "the header names the level being settled";

  TapPopup("BackImage/Cards/Card1");
  Advance(1);
  TapPopup("BackImage/ClaimButton");
  Advance(2);
  // The paid amount is read only after this stage is reached.
  ASSERT_EQ(pop.GetStage(), GameFinishedPop::Stage::Claimed);
  // The reward is not fixed, so it is read from the popup and reused in each later balance instead
  // of a written-out number.
  const int reward = pop.PaidReward();
  EXPECT_GE(reward, 400) << "at least one coin a point";
  EXPECT_EQ(m_assets->MoneyCoin(), coins + reward);

  TapPopup("BackImage/NextButton");
  // Stops part of the way through the banner. Clearing the old board and taking the payment are
  // checked at separate moments, and the coins are compared only 1.4 s later.
  Advance(1.6);
  // Under the new level's banner nothing of the settled level shows.
  ASSERT_TRUE(Shown("RoundPanel"));
  EXPECT_EQ(TextAt("QuestionCard/Question"), "");
  EXPECT_FALSE(Shown("Board/Row1"));
  EXPECT_EQ(TextAt("ScorePanel/ScoreBox/Grade"), "0");
  EXPECT_FALSE(Shown("ScorePanel/Rate")) << "no 2x of the last round";
  Advance(1.4);
  // With 1500 coins at the start and a reward of 400, for example, 1700 would be left.
  EXPECT_EQ(m_assets->MoneyCoin(), coins + reward - 200) << "level 2 costs its coins";
  EXPECT_FALSE(pop.IsShowing());
  WaitRound();
  EXPECT_EQ(m_assets->Round(), 0);
  EXPECT_EQ(m_assets->RoundFirst(), 0);
  EXPECT_EQ(TextAt("QuestionCard/Question"), "SOMETHING YOU TAKE TO THE BEACH");
  EXPECT_EQ(UncoveredRows(), 0);
  EXPECT_FALSE(game.MaskVisible());
  EXPECT_EQ(TextAt("ScorePanel/ScoreBox/Grade"), "0");
  EXPECT_EQ(TextAt("Header/LevelText"), "Level 2");
  EXPECT_EQ(TextAt("Header/CoinNode/CoinCountText"), FormatNumber(coins + reward - 200));
  // Compares the whole list, so a repeated, missing or misordered start would fail.
  EXPECT_EQ(Events("level_start"), (std::vector<nlohmann::json>{{{"level", 1}}, {{"level", 2}}}));
}

TEST_F(WholeLevelTest, LevelPlayedThroughHintsAndVideos) {
  // Set before Enter, so the screen opens at level 5 and not at the first one.
  m_assets->SetGameGradeNumber(5);
  GameController& game = Enter();
  // Round 0: four paid hints.
  for (int i = 0; i < 4; ++i) {
    Tap("NextRoundPanel/HintButton");
    Advance(2.0);
  }
  EXPECT_EQ(m_assets->RoundFirst(), 100);
  // Each hint costs 40 gems, so four leave 340.
  EXPECT_EQ(m_assets->GemCoin(), 500 - 4 * 40);
  ASSERT_EQ(m_assets->Round(), 1);
  ASSERT_TRUE(Ads().IsShowingAd()) << "no video in round 0: the NextRound interstitial";
  EXPECT_EQ(Ads().ShowingPlacement(), "NextRound");
  // The interstitial has to end before the banner is waited for and a word is typed.
  Advance(1.2);
  WaitRound();

  // Round 1: a wrong word offers the cheapest row for a video, then hints.
  Answer("zzz");
  ASSERT_TRUE(Shown("Board/Row4/Mask/Ads"));
  Tap("Board/Row4/Mask/Ads");
  Advance(1.3);
  EXPECT_TRUE(game._list[3]->IsRight());
  EXPECT_EQ(TextAt("Board/Row4/AnswerNode/Answer"), "BIRD");
  Advance(2);
  // Three hints are enough, because the video has already revealed one of the four rows. The row
  // from the video counts in full, so the round still reaches 100.
  for (int i = 0; i < 3; ++i) {
    Tap("NextRoundPanel/HintButton");
    Advance(2.0);
  }
  EXPECT_EQ(m_assets->RoundSecond(), 100);
  ASSERT_EQ(m_assets->Round(), 2);
  EXPECT_FALSE(Ads().IsShowingAd()) << "a video was watched in round 1: no interstitial";
  WaitRound();

  // Round 2: the skip video ends the level.
  Tap("NextRoundPanel/SkipButton");
  Advance(1.3);
  EXPECT_EQ(m_assets->GameGradeNumber(), 6);
  // The two finished rounds give 100 each, and the skipped one adds nothing.
  EXPECT_EQ(m_assets->TotalStar(), 200);
  EXPECT_EQ(Views("GetFreeCoin", true), 1);
  // The skip video is reported under this placement, the row video under the one above.
  EXPECT_EQ(Views("HintRound", true), 1);
  EXPECT_TRUE(game.VideoWatchedInLevel());
  auto ends = Events("level_end");
  // Guards the read of the first entry below and shows that skipping ends the level once.
  ASSERT_EQ(ends.size(), 1u);
  // Four hints in round 0 and three in round 1 cost 280 gems, which leaves 220 of the 500. The
  // videos cost none.
  EXPECT_EQ(ends[0]["resource_cost"], (nlohmann::json{{"MoneyGem", 7 * 40}}));
  EXPECT_EQ(m_assets->GemCoin(), 500 - 7 * 40);
  // The popup is looked for only after this wait, later than the level_end event.
  Advance(0.7);
  ASSERT_NE(GameFinishedPop::Instance(), nullptr);
  EXPECT_TRUE(GameFinishedPop::Instance()->IsShowing());
}

}  // namespace
}  // namespace wp

// The one-answer hint by level and gem balance, its choice of answer, the hint bar's variants,
// and the order in which the score panel and the controller hear a verdict.
#include "SessionFixture.h"

namespace wp {
namespace {

using sessiontest::BusRecorder;
using sessiontest::SessionTest;

class HintTest : public SessionTest {
 protected:
  // Enters at round 0 and steps on `round` times, so the argument counts from 0 and EnterRound(2)
  // ends on the fruit question. Each step waits for its own board before the next one leaves it.
  GameController& EnterRound(int round) {
    GameController& game = Enter();
    for (int r = 0; r < round; ++r) {
      game.OnRoundNext();
      Advance(1.3);  // an interstitial between rounds (from level 4) closes by itself
      WaitRound();
    }
    return game;
  }
};

// Every case loads the screen again on the same store, so level and gems are set before Enter().
// At level 5 a balance of 500 drops to 460 and one of 40 to 0, while 39 stays as it is and an ad
// opens instead.
TEST_F(HintTest, HintCostsByLevelAndGemBalance) {
  struct Case {
    const char* name;
    int grade;
    int gems;
    int gemsAfter;
    bool video;
    const char* price;
  } cases[] = {
      {"level 4 is free", 4, 500, 500, false, "Free"},
      {"level 5 with gems pays 40", 5, 500, 460, false, "40"},
      {"level 5 with 40 pays them all", 5, 40, 0, false, "40"},
      {"level 5 short of gems asks for a video", 5, 39, 39, true, "40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_assets->SetGameGradeNumber(c.grade);
    m_assets->SetGemCoin(c.gems);
    GameController& game = Enter();
    EXPECT_EQ(TextAt("NextRoundPanel/HintButton/HintNode/TipDiaMondText"), c.price);
    EXPECT_EQ(Shown("NextRoundPanel/HintButton/VideoNode"), c.gems < 40);
    EXPECT_EQ(Shown("NextRoundPanel/HintButton/HintNode"), c.gems >= 40);
    Tap("NextRoundPanel/HintButton");
    EXPECT_EQ(Ads().IsShowingAd(), c.video);
    if (c.video) {
      EXPECT_EQ(Ads().ShowingPlacement(), "AnswerVideo");
      EXPECT_FALSE(game._list[3]->IsRight()) << "the answer waits for the video";
      // The fixture's ad runs for 1 s and closes itself after the reward, so 1.3 s gets past it.
      Advance(1.3);
    }
    Advance(0.1);
    EXPECT_EQ(m_assets->GemCoin(), c.gemsAfter);
    EXPECT_TRUE(game._list[3]->IsRight()) << "the cheapest hidden answer (Ball, 10) is revealed";
    EXPECT_EQ(TextAt("Board/Row4/AnswerNode/Answer"), "BALL");
    EXPECT_EQ(m_assets->RoundFirst(), 10) << "a revealed answer's points count like a typed one";
    EXPECT_TRUE(m_assets->CheckIsAnswer("BALL"));
    Advance(2);
  }
}

// The scores are 35, 25, 20, 10 and 10. The lowest hidden one goes first and the tie falls to the
// earlier row, so three hints uncover rows 4, 5 and 3.
TEST_F(HintTest, EqualScoresRevealTheEarlierAnswerFirst) {
  GameController& game = EnterRound(2);
  ASSERT_EQ(TextAt("QuestionCard/Question"), "A FRUIT YOU EAT EVERY WEEK");
  const char* expected[] = {"GRAPE", "PEAR", "ORANGE"};
  for (int i = 0; i < 3; ++i) {
    game.OnClickHintToGetReward();
    Advance(2);
    EXPECT_EQ(UncoveredRows(), i + 1);
  }
  EXPECT_EQ(TextAt("Board/Row4/AnswerNode/Answer"), expected[0]);
  EXPECT_EQ(TextAt("Board/Row5/AnswerNode/Answer"), expected[1]);
  EXPECT_EQ(TextAt("Board/Row3/AnswerNode/Answer"), expected[2]);
  // The third round counts double: 40 points are stored as 80.
  EXPECT_EQ(m_assets->RoundThird(), 2 * (10 + 10 + 20));
}

TEST_F(HintTest, HintWithNothingLeftChargesNothing) {
  m_assets->SetGameGradeNumber(5);
  GameController& game = Enter();
  for (const char* w : {"towel", "sunscreen", "hat"}) Answer(w);
  Type("ball");
  KeyInput::Dispatch("Enter");
  // Read after the last word is submitted, so only the hint call lies between the two readings. A
  // hint costs either gems or a video, hence both checks.
  const int gems = m_assets->GemCoin();
  game.OnClickHintToGetReward();  // while the last answer's star still flies
  EXPECT_EQ(m_assets->GemCoin(), gems);
  EXPECT_FALSE(Ads().IsShowingAd());
}

// The balance goes 45, 35, 40 around the price of 40. No time is advanced between a change and its
// check, so the bar has to switch during the event itself.
TEST_F(HintTest, HintBarFollowsTheGemBalance) {
  m_assets->SetGameGradeNumber(5);
  m_assets->SetGemCoin(45);
  Enter();
  EXPECT_TRUE(Shown("NextRoundPanel/HintButton/HintNode"));
  ASSERT_TRUE(m_assets->MinusPropCountEvent(AssetType::MoneyGem, 10, "Test"));
  EXPECT_TRUE(Shown("NextRoundPanel/HintButton/VideoNode")) << "every Prop event chooses again";
  EXPECT_FALSE(Shown("NextRoundPanel/HintButton/HintNode"));
  m_assets->AddPropCountEvent(AssetType::MoneyGem, 5, "Test");
  EXPECT_TRUE(Shown("NextRoundPanel/HintButton/HintNode"));
  EXPECT_EQ(TextAt("Header/GemNode/GemCountText"), "40");
}

// The round ends on the last word only if its points are already counted when the controller
// handles the verdict. Toggling the panel first shows that this order does not depend on when the
// panel was enabled.
TEST_F(HintTest, ScorePanelHearsVerdictsFirstEvenAfterItWasReEnabled) {
  Enter();
  Node* panel = At("ScorePanel");
  panel->SetActive(false);
  panel->SetActive(true);
  BusRecorder bus({static_cast<int>(EnumEvent::RoundOver)});
  for (const char* w : {"towel", "sunscreen", "hat", "ball"}) Answer(w);
  EXPECT_EQ(bus.Count(static_cast<int>(EnumEvent::RoundOver)), 1)
      << "the controller read the points of the last answer, so the panel had applied them";
}

}  // namespace
}  // namespace wp

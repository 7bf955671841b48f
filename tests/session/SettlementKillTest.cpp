// A process killed anywhere between a level's last found answer and the next level's first
// board: after a restart the player gets there with the level's stars added once, its reward
// paid once and the next level charged once. The level is played in a forked child that kills
// itself right after its n-th committed store write, for every n until the child reaches the
// next board unharmed; this process then restarts on the same store from the home screen.
#include "SessionFixture.h"
#include "frame/StoreKeys.h"
#include "state/PendingSettlement.h"
#include "ui/GameFinishedPop.h"
#include "ui/HomeController.h"
#include "ui/HomeScene.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

namespace wp {
namespace {

using sessiontest::SessionTest;
using Stage = PendingSettlement::Stage;

constexpr int kGrade = 3;
constexpr int kCoins = 1000;
constexpr int kStars = 50;
constexpr int kPassed = 2;
constexpr int kPoints = 400;  // every answer of the three rounds
constexpr int kCost = 200;    // LevelCostCoin of the shipped constants

class SettlementKillTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    RegisterHomeScene(m_scenes);
  }

  // A fresh store at `path` with the player in level kGrade, made the store of the game.
  void OpenStore(const std::string& path, bool fresh) {
    m_prefs = std::make_unique<Prefs>(path);
    Engine().prefs = m_prefs.get();
    if (!fresh) return;
    m_assets->SetGameGradeNumber(kGrade);
    m_assets->SetMoneyCoin(kCoins);
    m_assets->SetTotalStar(kStars);
    m_assets->SetTotalPassNum(kPassed);
  }

  void TapPopup(std::string_view path) {
    Node* n = GameFinishedPop::Instance()->GetNode().Find(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->ActiveInHierarchy()) << path;
    const Vec2 c = n->ToWorld({n->Size().x / 2, n->Size().y / 2});
    PointerInput pointer(Stage());
    pointer.Down(c);
    pointer.Up(c);
  }
  // Waits for a round's board, after a NextRound interstitial if one shows.
  void WaitNextRound() {
    Advance(1.5);
    WaitRound();
  }
  // Plays the level on the game screen, calling `beforeLastAnswer` before the last word.
  void PlayLevel(const std::function<void()>& beforeLastAnswer) {
    for (const char* w : {"towel", "sun cream", "hat", "ball"}) Answer(w);
    WaitNextRound();
    for (const char* w : {"puppy", "kitten", "fish", "bird"}) Answer(w);
    WaitNextRound();
    for (const char* w : {"apples", "banana", "orange", "grapes"}) Answer(w);
    if (beforeLastAnswer) beforeLastAnswer();
    Answer("pear");
    Advance(1);
  }
  // From the settlement popup at whatever stage it shows to the next level's first board;
  // returns the reward it paid.
  int FinishSettlement() {
    GameFinishedPop* pop = GameFinishedPop::Instance();
    EXPECT_TRUE(pop && pop->IsShowing());
    if (!pop) return -1;
    if (pop->GetStage() == GameFinishedPop::Stage::Picking) {
      TapPopup("BackImage/Cards/Card1");
      Advance(1);
    }
    if (pop->GetStage() == GameFinishedPop::Stage::Turned) {
      TapPopup("BackImage/ClaimButton");
      Advance(2);
    }
    EXPECT_EQ(pop->GetStage(), GameFinishedPop::Stage::Claimed);
    const int reward = pop->PaidReward();
    TapPopup("BackImage/NextButton");
    Advance(4);
    WaitRound();
    return reward;
  }
};

TEST_F(SettlementKillTest, AKillAtAnyWriteFromTheLastAnswerToTheNextBoardPaysAndChargesOnce) {
  int restarts = 0, reopened = 0, replayed = 0;
  for (int kill = 1; kill < 400; ++kill) {
    SCOPED_TRACE("killed after write " + std::to_string(kill));
    const std::string path = m_dir.File("kill" + std::to_string(kill) + "/prefs.sqlite");
    OpenStore(path, true);
    m_prefs.reset();
    Engine().prefs = nullptr;

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      log::SetConsole(false);
      OpenStore(path, false);
      int writes = 0;
      bool over = false;  // the next board ended the settlement: the window is closed
      const std::string record = m_assets->KeyOf(StoreKeys::PendingSettlement);
      Enter();
      PlayLevel([&] {
        m_prefs->onCommitted = [&, kill](std::string_view key, bool removed) {
          if (removed && key == record) over = true;
          if (!over && ++writes == kill) raise(SIGKILL);
        };
      });
      FinishSettlement();
      _exit(GameController::Instance && m_assets->GameGradeNumber() == kGrade + 1 && m_assets->Round() == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status)) {
      ASSERT_EQ(WEXITSTATUS(status), 0) << "the unharmed run did not reach the next level's board";
      break;  // the flow has fewer writes than this: every step was killed once
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ++restarts;

    // --- restart on the same store
    OpenStore(path, false);
    const std::optional<PendingSettlement> before = PendingSettlement::Load();
    m_scenes.LoadScene(kHomeSceneName);
    Advance(1.5);
    int reward = 0;
    bool paidTwice = false;
    if (before) {
      ++reopened;
      GameFinishedPop* pop = GameFinishedPop::Instance();
      ASSERT_TRUE(pop && pop->IsShowing()) << "the home screen reopens the settlement first";
      EXPECT_EQ(pop->LevelPoints(), kPoints);
      const bool picked = before->stage != Stage::Settling && before->stage != Stage::Picking;
      if (picked) {
        EXPECT_EQ(pop->PickedIndex(), before->picked);
        EXPECT_EQ(pop->Card(before->picked)->Multiplier(), before->multiplier);
      } else {
        EXPECT_EQ(pop->GetStage(), GameFinishedPop::Stage::Picking);
      }
      reward = FinishSettlement();
    } else {
      // Killed before the level was settled: it is played again, for its own cost.
      ++replayed;
      paidTwice = true;
      EXPECT_EQ(m_assets->GameGradeNumber(), kGrade);
      ASSERT_NE(HomeController::Instance.Get(), nullptr);
      HomeController::Instance->ButtonPlayGameClickEvent();
      Advance(1.5);
      WaitRound();
      ASSERT_NE(GameController::Instance.Get(), nullptr);
      PlayLevel(nullptr);
      reward = FinishSettlement();
    }

    ASSERT_NE(GameController::Instance.Get(), nullptr) << "on the next level's screen";
    EXPECT_EQ(m_assets->GameGradeNumber(), kGrade + 1);
    EXPECT_EQ(m_assets->Round(), 0);
    EXPECT_EQ(m_assets->TotalStar(), kStars + kPoints) << "the stars are added once";
    EXPECT_EQ(m_assets->TotalPassNum(), kPassed + 1);
    EXPECT_TRUE(reward == kPoints || reward == 2 * kPoints || reward == 3 * kPoints) << reward;
    EXPECT_EQ(m_assets->MoneyCoin(), kCoins + reward - kCost - (paidTwice ? kCost : 0))
        << "the reward is paid once and the next level charged once";
    EXPECT_FALSE(PendingSettlement::Load().has_value()) << "the record ends at the next board";
    m_scenes.LoadScene(kHomeSceneName);  // leave the screen before its store goes
    Advance(0.1);
  }
  EXPECT_GT(reopened, 20) << "too few kills fell inside the settlement to prove much";
  EXPECT_GT(replayed, 0);
  RecordProperty("restarts", restarts);
}

}  // namespace
}  // namespace wp

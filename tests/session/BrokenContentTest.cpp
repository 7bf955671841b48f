// What the player sees when shipped files are missing or broken: no level content at all, a
// level missing from the package, and a settlement popup whose layout cannot be built. Each shows
// the plain error card saying what is wrong, with the way home, instead of a blank or locked
// screen; a settlement that could not be shown stays pending, so its reward is not lost.
#include "SessionFixture.h"
#include "state/PendingSettlement.h"
#include "ui/ErrorCard.h"
#include "ui/GameFinishedPop.h"
#include "ui/HomeController.h"
#include "ui/HomeScene.h"

#include <filesystem>

namespace wp {
namespace {

using sessiontest::SessionTest;

class BrokenContentTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    RegisterHomeScene(m_scenes);
  }
  void TearDown() override {
    SetUiLayoutFolder(std::string(WP_SOURCE_DIR) + "/data/layouts");
    SessionTest::TearDown();
  }
  ErrorCard* Card() { return Screen() ? ErrorCard::Find(*Screen()) : nullptr; }
};

TEST_F(BrokenContentTest, MissingLevelContentShowsTheContentCardSayingWhatIsWrong) {
  struct Case {
    const char* what;
    int levels;  // levels in the package; 0: no package could be read
    int grade;
    std::string message;
  };
  const Case cases[] = {
      {"no content", 0, 1,
       "No levels could be read: the level files are missing or damaged. Reinstalling the game restores them."},
      {"a level missing", 4, 3,
       "Level 3 is missing from the game's level files. Updating or reinstalling the game brings it back."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.levels == 0) {
      m_assets->CurrentGameLevelAsset = nullptr;
    } else {
      InstallPackage(c.levels);
      auto levels = std::make_shared<GameLevelAsset>(*m_assets->CurrentGameLevelAsset);
      levels->CommonLevels.erase(levels->CommonLevels.begin() + (c.grade - 1));
      m_assets->CurrentGameLevelAsset = levels;
    }
    m_assets->SetGameGradeNumber(c.grade);
    m_scenes.LoadScene(kGameSceneName);
    Advance(2);
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->Message(), c.message);
    EXPECT_EQ(TextAt("ErrorCard/Panel/Title"), "Levels missing");
    EXPECT_EQ(TextAt("ErrorCard/Panel/Button/Text"), "Home");
    EXPECT_FALSE(Shown("Board")) << "no empty board behind it";
    EXPECT_FALSE(Shown("AllLevelsCard")) << "not the end of the game";

    Tap("ErrorCard/Panel/Button");
    Advance(0.1);
    EXPECT_EQ(m_scenes.CurrentScene(), kHomeSceneName);
  }
}

TEST_F(BrokenContentTest, ASettlementThatCannotBeBuiltShowsTheErrorCardAndStaysPending) {
  namespace fs = std::filesystem;
  const fs::path broken = m_dir.Path() / "broken-layouts";
  fs::copy(fs::path(WP_SOURCE_DIR) / "data/layouts", broken);
  m_dir.Write("broken-layouts/GameFinishedPop.json", "{ \"name\": \"GameFinishedPop\", ");
  SetUiLayoutFolder(broken.string());

  m_assets->SetGameGradeNumber(2);
  GameController& game = Enter();
  m_assets->SetRoundFirst(100);
  m_assets->SetRound(2);
  game.OnRoundNext();
  Advance(1);
  EXPECT_EQ(m_assets->GameGradeNumber(), 3) << "the level is settled";
  ErrorCard* card = ErrorCard::Find(game.PopupLayer());
  ASSERT_NE(card, nullptr) << "the card, not a locked screen";
  EXPECT_EQ(card->Message(),
            "This window could not be opened: a file of the game is damaged. Reinstalling the game "
            "mends it.");
  ASSERT_TRUE(PendingSettlement::Load().has_value()) << "the reward waits for a settlement that can be shown";

  const int coins = m_assets->MoneyCoin();
  card->Press();
  Advance(1.5);
  ASSERT_EQ(m_scenes.CurrentScene(), kHomeSceneName);

  // Mended files: the home screen shows the settlement it could not show before.
  SetUiLayoutFolder(std::string(WP_SOURCE_DIR) + "/data/layouts");
  m_scenes.LoadScene(kHomeSceneName);
  Advance(1.8);
  GameFinishedPop* pop = GameFinishedPop::Instance();
  ASSERT_TRUE(pop && pop->IsShowing());
  EXPECT_EQ(pop->LevelPoints(), 100);
  EXPECT_EQ(m_assets->MoneyCoin(), coins);
}

}  // namespace
}  // namespace wp

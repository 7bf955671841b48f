// Leaving a level from the header: home at once when no interstitial is shown, after the
// "FinishGame" interstitial when one is; the header of the play screen is the shared one.
#include "SessionFixture.h"
#include "ui/GameHeadController.h"
#include "ui/HomeController.h"
#include "ui/HomeScene.h"

namespace wp::sessiontest {
namespace {

class QuitToHomeTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    RegisterHomeScene(m_scenes);
  }
  std::vector<nlohmann::json> Clicks() { return support::AnalyticsEvents(m_dir, "pop_click"); }
};

TEST_F(QuitToHomeTest, WithoutAnInterstitialTheHeadersQuitGoesHomeAtOnce) {
  Enter();
  EXPECT_EQ(At("Header/SettingBtn/Icon")->Get<Image>()->sprite, "icon_back");
  Tap("Header/SettingBtn");
  ASSERT_EQ(Clicks().size(), 1u);
  EXPECT_EQ(Clicks()[0],
            (nlohmann::json{
                {"pop_type", "GameQuitMinusHeartPopup"}, {"pop_level", 1}, {"pop_button_content", "QuitGameButton"}}));
  Advance(0.05);
  EXPECT_EQ(m_scenes.CurrentScene(), "HomeScene");
  EXPECT_NE(HomeController::Instance.Get(), nullptr);
  EXPECT_EQ(m_assets->GameIsPlayVideo(), 0);
}

TEST_F(QuitToHomeTest, WithAnInterstitialHomeFollowsTheAd) {
  m_assets->SetGameGradeNumber(5);
  Enter();
  const int shown = m_assets->GameShowInterstitialAdsCount();
  Tap("Header/SettingBtn");
  Advance(0.2);
  EXPECT_EQ(m_scenes.CurrentScene(), "GameScene") << "the ad is on screen";
  EXPECT_EQ(m_assets->GameShowInterstitialAdsCount(), shown + 1);
  Advance(1.5);  // the test ad closes itself after its countdown
  EXPECT_EQ(m_scenes.CurrentScene(), "HomeScene");
  EXPECT_EQ(m_assets->GameIsPlayVideo(), 0);
}

}  // namespace
}  // namespace wp::sessiontest

// The daily gift on the virtual clock and an injected wall clock: the countdown and its formats,
// the draw from the pool, the hand-off to the gift panel, the second pick after a video, the
// half-transparent boxes, and the home screen's chain with the gift and the free-gem offer,
// once per calendar day; the free-coin offer from the header and for a player short of coins.
#include "RewardFixture.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "frame/Clock.h"
#include "ui/DailyLoginPopup.h"
#include "ui/GameHeadController.h"
#include "ui/GameTimeController.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/GetFreeGemPop.h"
#include "ui/GetRewardPop.h"
#include "ui/HomeController.h"
#include "ui/HomeScene.h"
#include "ui/RewardGiftPanel.h"

#include <chrono>

namespace wp {
namespace {

using std::chrono::days;

// Runs the daily gift, the free offers and the home screen without real time passing. Two clocks
// are separate: m_loop.Advance moves animations and timers, while the calendar time is the field
// now, which changes only when a test sets it. Tests either open the popup alone with OpenDaily or
// load the whole home scene with EnterHome; they then pick a box, let TakeGift collect the prize
// and compare balances in m_assets. Since a prize is drawn from a pool, its kind and amount are
// read from the gift panel before it is collected.
class DailyGiftTest : public uitest::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    Engine().scenes = &m_scenes;
    RegisterHomeScene(m_scenes);
    // Stands in for the real game scene: it builds nothing and counts the loads, which tells a
    // test whether a level was started.
    m_scenes.Register("GameScene", [this](Node&) {
      ++m_gameScenes;
      return true;
    });
    m_assets->AssetIsLoaded = true;
    now = *Clock::Make(2026, 5, 2, 23, 0, 10);  // 3 590 s before midnight
    // The source reads the field on every call, so a test moves the date just by changing now;
    // TearDown has to remove it before the fixture is gone.
    Clock::SetSource([this] { return now; });
  }
  void TearDown() override {
    m_scenes.Stage().DestroyChildren();
    Clock::SetSource({});
    RewardTest::TearDown();
  }

  // over is run once the popup has closed. The 0.7 s gives the opening time to run, and the reason
  // string is the one the pop_show event is checked for.
  DailyLoginPopup& OpenDaily(std::function<void()> over = nullptr) {
    MakeHomeScreen();
    PopupController::ShowGamePopupEvent(PopupKind::DailyLoginPopup, "EnterHomeShowSeveneDayLoginPopup", std::move(over),
                                        MakeArgs(false, true));
    m_loop.Advance(0.7);
    return *DailyLoginPopup::Instance();
  }
  // Opens the gift panel's box and takes the single amount; returns what it paid.
  AwardItem TakeGift() {
    RewardGiftPanel* panel = RewardGiftPanel::Instance();
    EXPECT_NE(panel, nullptr);
    // A helper with a return value cannot use ASSERT, so a missing panel is reported above and
    // ends here with an empty item.
    if (!panel) return {};
    const AwardItem item = panel->CurrentAwardItem;
    panel->OnClickOpenButton();
    m_loop.Advance(5.5);
    panel->OnClickCollectButton();
    m_loop.Advance(1.2);
    return item;
  }
  static float BoxOpacity(DailyLoginPopup& popup, int i) {
    return popup.GiftObjects[static_cast<std::size_t>(i)]->Opacity();
  }
  // A node counts as shown only if its parents are active too; an empty observer counts as hidden.
  static bool Shown(const Observer<Node>& node) { return node && node->ActiveInHierarchy(); }
  int Balance(const AwardItem& item) const {
    return item.ID == static_cast<int>(AssetType::MoneyGem) ? m_assets->GemCoin() : m_assets->MoneyCoin();
  }

  HomeController& EnterHome() {
    m_scenes.LoadScene(HomeController::kSceneName);
    // Covers the logo and the growth of the play button, with a little to spare, before the test
    // taps anything.
    m_loop.Advance(0.05 + HomeController::kLogoSeconds + HomeController::kPlayGrowSeconds);
    return *HomeController::Instance;
  }
  // Presses and releases at the centre of the node through the stage's pointer input instead of
  // calling a handler. ASSERT leaves only this helper, so after a missing node the test goes on.
  void TapOnStage(Node* n) {
    ASSERT_NE(n, nullptr);
    const Vec2 c = n->ToWorld({n->Size().x / 2, n->Size().y / 2});
    PointerInput pointer(m_scenes.Stage());
    pointer.Down(c);
    pointer.Up(c);
  }
  static bool Showing(BasePopup* popup) { return popup && popup->IsShowing(); }

  DateTime now;
  SceneManager m_scenes{m_loop};
  int m_gameScenes = 0;
};

// ============================================================================ countdown

TEST_F(DailyGiftTest, CountdownShowsMinutesUpToAnHourAndHoursAbove) {
  // The hour field appears only above 3600 s: 3600 itself is 60:00, while 3660 is 01:01:00. 7322
  // is 2 x 3600 + 2 x 60 + 2, hence 02:02:02.
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{3590, "59:50"},    {7322, "02:02:02"}, {3600, "60:00"},
               {3660, "01:01:00"}, {59, "00:59"},      {86399, "23:59:59"}};
  for (const Case& c : cases) EXPECT_EQ(GameTimeController::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(DailyGiftTest, CountdownTicksOnceASecondAndRunsItsActionAtZero) {
  Node root("Timer");
  Node& label = root.AddChild("Text");
  label.Add<Text>();
  GameTimeController& timer = root.AddBehaviour<GameTimeController>();
  timer.CardTimeText = &label;
  int expired = 0;
  timer.InitHeartTimeInfo(3, [&] { ++expired; });
  EXPECT_EQ(label.Get<Text>()->text, "00:03");
  m_loop.Advance(1.01);
  EXPECT_EQ(label.Get<Text>()->text, "00:02");
  // Hidden and shown again within the second: still one tick a second.
  timer.HidePopupTimeEvent();
  // At 1.01 s the first countdown's next tick was 0.99 s away, so if hiding had not cancelled it,
  // it would fall into the next second and take the label below 00:01.
  timer.InitHeartTimeInfo(2, [&] { ++expired; });
  m_loop.Advance(1.0);
  EXPECT_EQ(label.Get<Text>()->text, "00:01");
  m_loop.Advance(1.0);
  EXPECT_EQ(expired, 1);
  EXPECT_TRUE(timer.TimeIsOver);
  m_loop.Advance(3);
  EXPECT_EQ(expired, 1);
}

// ============================================================================ the popup

TEST_F(DailyGiftTest, OpensWithClosedBoxesAndTheTimeToMidnight) {
  m_assets->SetLoginRewardDayCount(2);
  DailyLoginPopup& popup = OpenDaily();
  EXPECT_EQ(TextOf(popup.TitleText.Get()), "DAILY GIFT");
  EXPECT_EQ(TextOf(popup.TimeTitle.Get()), "NEXT GIFT IN");
  EXPECT_EQ(TextOf(popup.ClickTipsText.Get()), "Pick a box");
  EXPECT_TRUE(Shown(popup.ClickTipsText));
  EXPECT_FALSE(Shown(popup.TimePart));
  EXPECT_FALSE(Shown(popup.AnotherPart));
  EXPECT_EQ(TextOf(popup.DayTime->CardTimeText.Get()), "59:50") << "started at the open, 0.7 s ago";
  EXPECT_EQ(popup.ItemIndex.size(), m_assets->GetGameDefaultAsset()->SignInAwardItems.size());
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(BoxOpacity(popup, i), 1.0f);
  auto shows = Events("pop_show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["login_daynum"], 2);
  EXPECT_EQ(shows[0]["pop_reason"], "EnterHomeShowSeveneDayLoginPopup");
}

TEST_F(DailyGiftTest, APickDrawsOnePrizeFromThePoolAndTheGiftPanelCreditsIt) {
  DailyLoginPopup& popup = OpenDaily();
  const std::size_t pool = popup.ItemIndex.size();
  EXPECT_TRUE(m_assets->ShowDailyGiftPanel());
  Click(popup.GiftObjects[1].Get());
  EXPECT_FALSE(m_assets->ShowDailyGiftPanel()) << "today's gift is taken";
  // The prize leaves the pool at the moment of the pick, before the gift panel has paid it.
  EXPECT_EQ(popup.ItemIndex.size(), pool - 1);
  EXPECT_EQ(popup.ChooseIndex, std::vector<int>{1});
  ASSERT_NE(RewardGiftPanel::Instance(), nullptr);
  EXPECT_FALSE(RewardGiftPanel::Instance()->isChapterGift);

  // Any box tapped again in this round does nothing.
  popup.OnClickGiftButton(2);
  popup.OnClickGiftButton(1);
  EXPECT_EQ(popup.ChooseIndex, std::vector<int>{1});
  EXPECT_EQ(popup.ItemIndex.size(), pool - 1);
  EXPECT_EQ(PopShows(""), 1) << "one gift panel";

  const AwardItem prize = RewardGiftPanel::Instance()->CurrentAwardItem;
  // Taken after the pick and before collecting, so the gain measured is the payment made during
  // TakeGift.
  const int before = Balance(prize);
  TakeGift();
  EXPECT_EQ(Balance(prize), before + prize.Amount);
  EXPECT_FLOAT_EQ(BoxOpacity(popup, 1), 0.5f);
  EXPECT_FLOAT_EQ(BoxOpacity(popup, 0), 1.0f);
  EXPECT_FALSE(Shown(popup.ClickTipsText));
  EXPECT_TRUE(Shown(popup.TimePart));
  EXPECT_TRUE(Shown(popup.AnotherButton));
}

TEST_F(DailyGiftTest, ASecondPickFollowsAWatchedVideoAndTheSameBoxMayBePickedAgain) {
  int continued = 0;
  DailyLoginPopup& popup = OpenDaily([&] { ++continued; });
  const std::size_t table = popup.ItemIndex.size();
  popup.OnClickGiftButton(1);
  TakeGift();

  Click(popup.AnotherButton.Get());
  EXPECT_EQ(Ads().ShowingPlacement(), "SevenLoginRewardDouble");
  popup.OnClickGiftButton(0);  // the video has not completed yet
  EXPECT_EQ(popup.ChooseIndex, std::vector<int>{1});
  WatchVideo();
  EXPECT_TRUE(popup.isAnother);
  EXPECT_TRUE(popup.isVideoForAnother);
  EXPECT_TRUE(Shown(popup.ClickTipsText));
  EXPECT_FALSE(Shown(popup.AnotherPart));
  // If the table held 5 prizes, the first pick leaves 4 and the refill makes 9, which is 2 x 5 -
  // 1.
  EXPECT_EQ(popup.ItemIndex.size(), 2 * table - 1) << "the pool is appended to, not replaced";
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(BoxOpacity(popup, i), 1.0f);

  popup.OnClickGiftButton(1);
  EXPECT_EQ(popup.ChooseIndex, (std::vector<int>{1, 1}));
  const AwardItem second = RewardGiftPanel::Instance()->CurrentAwardItem;
  const int before = Balance(second);
  TakeGift();
  EXPECT_EQ(Balance(second), before + second.Amount);
  EXPECT_FLOAT_EQ(BoxOpacity(popup, 1), 0.5f);
  // ChooseIndex holds 1 twice, so one dimmed box alone would look like one pick; box 2 is dimmed
  // as well and box 0 stays bright.
  EXPECT_FLOAT_EQ(BoxOpacity(popup, 2), 0.5f) << "the same box twice: another box shows as taken";
  EXPECT_FLOAT_EQ(BoxOpacity(popup, 0), 1.0f);
  EXPECT_FALSE(Shown(popup.AnotherButton));
  popup.OnClickGiftButton(0);  // no third pick
  EXPECT_EQ(popup.ChooseIndex.size(), 2u);

  Click(popup.GetNode().Find("BackImage/AnotherPart/ContinueButton"));
  EXPECT_EQ(continued, 0);
  m_loop.Advance(0.45);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(popup.IsShowing());
}

TEST_F(DailyGiftTest, ARefusedVideoLeavesTheFirstPickStateAndThePoolGrowsOnEachShowing) {
  DailyLoginPopup& popup = OpenDaily();
  const std::size_t table = popup.ItemIndex.size();
  popup.OnClickGiftButton(0);
  TakeGift();
  NoVideos();
  Click(popup.AnotherButton.Get());
  EXPECT_FALSE(Ads().IsShowingAd());
  EXPECT_FALSE(popup.isAnother);
  EXPECT_TRUE(Shown(popup.AnotherPart)) << "continue stays available";

  PopupController::ShowGamePopupEvent(PopupKind::DailyLoginPopup, "again", nullptr, MakeArgs(false, true));
  // Each showing adds the whole table to what is left and does not clear it: with a table of 5 the
  // pool goes 4, 9, 14, the last being 3 x 5 - 1.
  EXPECT_EQ(popup.ItemIndex.size(), 2 * table - 1);
  PopupController::ShowGamePopupEvent(PopupKind::DailyLoginPopup, "again", nullptr, MakeArgs(false, true));
  EXPECT_EQ(popup.ItemIndex.size(), 3 * table - 1);
}

// ============================================================================ the home chain

TEST_F(DailyGiftTest, OnDayTwoHomeOpensTheGiftThenTheFreeGemOfferOncePerCalendarDay) {
  // A first day of yesterday makes this the player's second day; together with a level above one
  // it takes the player out of the first-day case tested below.
  m_assets->SetFirstDay(Clock::DateOf(now) - days(1));
  m_assets->SetGameGradeNumber(3);
  EnterHome();
  DailyLoginPopup* daily = DailyLoginPopup::Instance();
  ASSERT_TRUE(Showing(daily));
  daily->OnClickGiftButton(2);
  const AwardItem prize = TakeGift();
  TapOnStage(daily->GetNode().Find("BackImage/AnotherPart/ContinueButton"));
  m_loop.Advance(0.5);
  EXPECT_FALSE(daily->IsShowing());

  GetFreeGemPop* gems = GetFreeGemPop::Instance();
  ASSERT_TRUE(Showing(gems)) << "the free-gem offer follows the gift";
  m_loop.Advance(0.7);
  TapOnStage(gems->GetNode().Find("BackImage/WatchButton"));
  EXPECT_EQ(Ads().ShowingPlacement(), "GemVideo");
  WatchVideo();
  m_loop.Advance(0.5);
  ASSERT_TRUE(Showing(GetRewardPop::Instance()));
  m_loop.Advance(0.7);
  TapOnStage(GetRewardPop::Instance()->ButtonCollect.Get());
  m_loop.Advance(1.5);
  EXPECT_FALSE(GetRewardPop::Instance()->IsShowing());
  // The drawn prize can be gems or coins, so each total adds the amount only if the ID is its own:
  // 1002 for gems, 1001 for coins. The rest is fixed whatever was drawn.
  EXPECT_EQ(m_assets->GemCoin(), 520 + (prize.ID == 1002 ? prize.Amount : 0));
  EXPECT_EQ(m_assets->MoneyCoin(), 1500 + (prize.ID == 1001 ? prize.Amount : 0));
  // The header shows the new totals.
  GameHeadController* head = HomeController::Instance->_Head.Get();
  EXPECT_EQ(TextOf(head->GemCountText.Get()), std::to_string(m_assets->GemCoin()));

  // Back on the home screen the same day: neither opens.
  now += std::chrono::minutes(30);
  EnterHome();
  EXPECT_FALSE(Showing(DailyLoginPopup::Instance()));
  EXPECT_FALSE(Showing(GetFreeGemPop::Instance()));

  // After midnight the gift is offered again.
  now += std::chrono::hours(1);
  EnterHome();
  EXPECT_TRUE(Showing(DailyLoginPopup::Instance()));
}

TEST_F(DailyGiftTest, ANewPlayerOnLevelOneSkipsTheGiftAndTheOfferOnTheFirstDay) {
  EnterHome();
  EXPECT_FALSE(Showing(DailyLoginPopup::Instance()));
  EXPECT_FALSE(Showing(GetFreeGemPop::Instance()));
  EXPECT_TRUE(m_assets->ShowDailyGiftPanel()) << "nothing was taken";
}

TEST_F(DailyGiftTest, APlayerShortOfCoinsIsOfferedFreeCoinsThatPayForTheLevel) {
  m_assets->SetGameGradeNumber(4);
  // 150 is below the 200 a level costs. The watched offer adds 100, giving 250, and starting the
  // level leaves 50.
  m_assets->SetMoneyCoin(150);
  m_assets->SetShowDailyGiftPanel(true);
  // Called for its effect, the result is dropped: asking counts as having shown the prompt.
  m_assets->IsShowPlayerNamePopup();      // the name prompt was shown before
  m_assets->SetFacebookLoginAsked(true);  // and the login invitation
  HomeController& home = EnterHome();
  const char* play = "GameHomeModule/PlayObject/PlayButton";
  TapOnStage(home.GetNode().Find(play));
  GetFreeCoinPop* offer = GetFreeCoinPop::Instance();
  ASSERT_TRUE(Showing(offer));
  m_loop.Advance(0.7);
  TapOnStage(offer->GetNode().Find("BackImage/DeclineButton"));
  m_loop.Advance(0.5);
  TapOnStage(home.GetNode().Find(play));
  m_loop.Advance(0.1);
  EXPECT_FALSE(offer->IsShowing()) << "not offered twice in a row";
  EXPECT_EQ(TextOf(home.GameTipsText.Get()), "Not enough coins! You need 200.");

  // The header's coin "+" offers it whenever asked.
  m_loop.Advance(2);
  TapOnStage(home._Head->GetNode().Find("CoinNode/AddCoinBtn"));
  ASSERT_TRUE(offer->IsShowing());
  EXPECT_EQ(offer->Reason(), GetFreeCoinPop::kHeaderReason);
  m_loop.Advance(0.7);
  TapOnStage(offer->GetNode().Find("BackImage/WatchButton"));
  WatchVideo();
  m_loop.Advance(1.2);
  // The reward is closed here and not collected with its button, and the coins still arrive.
  GetRewardPop::Instance()->OnClickClose();
  m_loop.Advance(1.5);
  EXPECT_EQ(m_assets->MoneyCoin(), 250);

  TapOnStage(home.GetNode().Find(play));
  m_loop.Advance(1.2);
  // One load of the stub scene in all: the earlier taps on play did not start a level.
  EXPECT_EQ(m_gameScenes, 1);
  EXPECT_EQ(m_assets->MoneyCoin(), 50);
}

}  // namespace
}  // namespace wp

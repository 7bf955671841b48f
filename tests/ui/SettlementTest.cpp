// The level settlement popup end to end on the virtual clock: scores and reward, the card pick
// and its events, the x5 video claim, the next level's interstitial, spend and coin flight, the
// banner replay, and the path for a player who cannot pay.
#include "UiFixture.h"
#include "state/PendingSettlement.h"
#include "ui/CurrencyFly.h"
#include "ui/GameFinishedPop.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/GetRewardPop.h"
#include "ui/RewardGiftPanel.h"

#include <algorithm>
#include <set>

namespace wp {
namespace {

using uitest::UiTest;

// Records the card events of the bus.
struct CardEvents : Owned {
  // One handler takes both events and stores the key with the argument, so the order of select and
  // claim can be checked as well as their values.
  CardEvents() {
    tokens.push_back(EventListener::Instance().Subscribe(EnumEvent::CardItemSelect, {this, &CardEvents::On}));
    tokens.push_back(EventListener::Instance().Subscribe(EnumEvent::CardItemClaim, {this, &CardEvents::On}));
  }
  // An event without an argument is recorded as -99, which is neither a card index nor a
  // multiplier.
  void On(int key, const EventArgs* args) { seen.push_back({key, ArgInt(args, 0, -99)}); }
  std::vector<std::pair<int, int>> seen;
  std::vector<EventSubscription> tokens;
};

class SettlementTest : public UiTest {
 protected:
  // Six levels with grade 5 reached means there is a next level to pay for. The rounds 100, 70 and
  // 160 add up to 330, the base of the amounts expected below.
  void SetUp() override {
    UiTest::SetUp();
    auto levels = std::make_shared<GameLevelAsset>();
    for (int grade = 1; grade <= 6; ++grade) levels->CommonLevels.push_back({grade, {}});
    m_assets->CurrentGameLevelAsset = levels;
    m_assets->SetGameGradeNumber(5);  // level 4 was just settled
    SetRounds(100, 70, 160);
    screen = &MakeGameScreen();
  }

  void SetRounds(int a, int b, int c) {
    m_assets->SetRoundFirst(a);
    m_assets->SetRoundSecond(b);
    m_assets->SetRoundThird(c);
  }
  // Drops the record of an earlier settlement, which would otherwise be taken up again, and gives
  // the opening 0.7 s. A test about a restart must not use this for its second opening.
  GameFinishedPop& Open() {
    PendingSettlement::Clear();  // a new level's settlement: the game screen's record is not made here
    PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
    m_loop.Advance(0.7);
    return *GameFinishedPop::Instance();
  }
  std::string TextAt(std::string_view path) const {
    return GameFinishedPop::Instance()->GetNode().Find(path)->Get<Text>()->text;
  }
  // Clicks the button directly after checking that it is visible. What may lie over it is not
  // examined.
  void Tap(std::string_view path) {
    Node* node = GameFinishedPop::Instance()->GetNode().Find(path);
    ASSERT_NE(node, nullptr) << path;
    ASSERT_TRUE(node->ActiveInHierarchy()) << path << " is not shown";
    node->Get<Button>()->Click();
  }
  // Picks a card and claims its own multiplier; returns the multiplier.
  int PickAndClaim(int card) {
    Tap("BackImage/Cards/Card" + std::to_string(card));
    m_loop.Advance(0.4);
    // The multiplier is drawn at random, so it is read from the card and the tests compute their
    // expected amounts from it.
    const int multiplier = GameFinishedPop::Instance()->Card(card)->Multiplier();
    Tap("BackImage/ClaimButton");
    m_loop.Advance(0.6);
    return multiplier;
  }
  // Shows the rewarded video on screen to its end (or closes it early).
  void WatchVideo(bool toTheEnd) {
    ASSERT_TRUE(Ads().IsShowingAd());
    // Running 0.2 s past the ad's length makes it a complete view; closing after 0.3 s counts as
    // giving up. The ad is closed by hand in both cases, and the result arrives in the time after
    // that.
    m_loop.Advance(toTheEnd ? Ads().GetSettings().adLength + 0.2 : 0.3);
    Ads().CloseAd();
    m_loop.Advance(0.2);
  }
  // The open free-coin offer: watch, then collect on the thank-you popup.
  void WatchOfferedVideo() {
    // Follows the whole path of an open offer: its opening, the video, the thank-you popup and its
    // close. The coins are to be read only after this returns.
    m_loop.Advance(0.7);
    GetFreeCoinPop::Instance()->OnClickWatch();
    ASSERT_EQ(Ads().ShowingPlacement(), "GetFreeCoin");
    WatchVideo(true);
    m_loop.Advance(0.5);
    ASSERT_TRUE(GetRewardPop::Instance() && GetRewardPop::Instance()->IsShowing());
    GetRewardPop::Instance()->OnClickClose();
    m_loop.Advance(1.5);
  }
  std::vector<nlohmann::json> CoinEvents(std::string_view name, std::string_view reason) const {
    std::vector<nlohmann::json> found;
    for (auto& e : Events(name)) {
      // An event without a reason compares as an empty one, so asking for an empty reason finds
      // those events too.
      if (e.value("change_reason", "") == reason) found.push_back(e);
    }
    return found;
  }

  uitest::TestGameScreen* screen = nullptr;
  CardEvents cards;
};

TEST_F(SettlementTest, ShowsTheRoundsAndPaysTheRewardTimesThePickedCard) {
  std::set<int> multipliers;
  std::vector<int> paidAmounts;
  // Plays settlements until 1, 2 and 3 have all been picked, forty at the most; the check after
  // the loop fails if one is still missing.
  for (int level = 0; level < 40 && multipliers.size() < 3; ++level) {
    SCOPED_TRACE(level);
    // The claim and select sent by hand at the end of a pass are recorded as well, so the list
    // must start empty.
    cards.seen.clear();
    const int before = m_assets->MoneyCoin();
    GameFinishedPop& popup = Open();
    EXPECT_EQ(TextAt("BackImage/Rounds/Round1/Score"), "100");
    EXPECT_EQ(TextAt("BackImage/Rounds/Round2/Score"), "70");
    EXPECT_EQ(TextAt("BackImage/Rounds/Round3/Label"), "Round 3");
    EXPECT_EQ(TextAt("BackImage/Rounds/Round3/Score"), "160");
    EXPECT_EQ(TextAt("BackImage/Total/Score"), "330");
    EXPECT_EQ(TextAt("BackImage/Stars/Text"), "+330 stars");
    EXPECT_EQ(TextAt("BackImage/Reward/Amount"), "330");
    EXPECT_EQ(popup.GetStage(), GameFinishedPop::Stage::Picking);
    EXPECT_EQ(m_assets->MoneyCoin(), before) << "nothing is paid before the claim";

    const int card = level % 3;
    const int m = PickAndClaim(card);
    multipliers.insert(m);
    paidAmounts.push_back(330 * m);
    ASSERT_GE(m, 1);
    ASSERT_LE(m, 3);
    std::set<int> shown;
    for (int i = 0; i < 3; ++i) shown.insert(popup.Card(i)->Multiplier());
    EXPECT_EQ(shown, (std::set<int>{1, 2, 3})) << "the other cards show what was missed";
    // The select event carries the index of the card, the claim event the multiplier, and they
    // must come once each in this order.
    EXPECT_EQ(cards.seen, (std::vector<std::pair<int, int>>{{262, card}, {263, m}}));
    // With a multiplier of 2, for example, 660 coins are added, and the reward text shows the same
    // 660.
    EXPECT_EQ(m_assets->MoneyCoin(), before + 330 * m);
    EXPECT_EQ(TextAt("BackImage/Reward/Amount"), std::to_string(330 * m));
    EXPECT_EQ(popup.GetStage(), GameFinishedPop::Stage::Claimed);
    EXPECT_EQ(TextAt("BackImage/NextButton/Cost"), "200");

    // A second claim or pick changes nothing.
    EventListener::Instance().Emit(EnumEvent::CardItemClaim, 3);
    // Sent on the bus, past the buttons: the claimed stage itself must refuse them, not just a
    // hidden button.
    EventListener::Instance().Emit(EnumEvent::CardItemSelect, 0);
    EXPECT_EQ(m_assets->MoneyCoin(), before + 330 * m);
    popup.HidePopupEvent(nullptr);
    m_loop.Advance(0.5);
  }
  EXPECT_EQ(multipliers, (std::set<int>{1, 2, 3}));
  // One LevelReward event per claim, in order and with the multiplied amount. A double payment
  // would show here as an extra entry.
  std::vector<int> reported;
  for (const auto& e : CoinEvents("coin_get", "LevelReward")) reported.push_back(e["change_amount"]);
  EXPECT_EQ(reported, paidAmounts);
}

TEST_F(SettlementTest, AWatchedVideoClaimsFiveTimesAndSkipsTheInterstitial) {
  const int before = m_assets->MoneyCoin();
  Open();
  Tap("BackImage/Cards/Card2");
  m_loop.Advance(0.4);
  EXPECT_EQ(TextAt("BackImage/VideoButton/Text"), "Claim x5");

  // Closed early: no reward, the choice stays open.
  Tap("BackImage/VideoButton");
  // Giving up the video returns the popup to the turned stage with a tip, so both claim buttons
  // can still be used.
  WatchVideo(false);
  EXPECT_EQ(m_assets->MoneyCoin(), before);
  EXPECT_EQ(GameFinishedPop::Instance()->GetStage(), GameFinishedPop::Stage::Turned);
  EXPECT_TRUE(screen->GameTipsObject && screen->GameTipsObject->Active());

  m_loop.Advance(1);
  Tap("BackImage/VideoButton");
  EXPECT_EQ(Ads().ShowingPlacement(), "GetCoinInCard");
  WatchVideo(true);
  EXPECT_EQ(cards.seen.back(), (std::pair<int, int>{263, 5}));
  // The video's factor of five replaces the card's own multiplier: 5 * 330 = 1650, whatever the
  // card held.
  EXPECT_EQ(m_assets->MoneyCoin(), before + 5 * 330);

  // The count must not move on the way to the next level: having just watched a video, the player
  // is spared the interstitial, and 200 of the 1650 coins are spent at once.
  const int shownBefore = m_assets->GameShowInterstitialAdsCount();
  Tap("BackImage/NextButton");
  EXPECT_FALSE(Ads().IsShowingAd());
  m_loop.Advance(2);
  EXPECT_EQ(m_assets->GameShowInterstitialAdsCount(), shownBefore);
  EXPECT_EQ(m_assets->MoneyCoin(), before + 5 * 330 - 200);
  EXPECT_EQ(screen->banners, std::vector<bool>{true});
}

TEST_F(SettlementTest, NextLevelShowsTheInterstitialThenPaysFliesTheCoinsAndReplaysTheBanner) {
  Open();
  PickAndClaim(1);
  const int balance = m_assets->MoneyCoin();
  Tap("BackImage/NextButton");
  EXPECT_EQ(Ads().ShowingPlacement(), "NextLevel");
  // Raised while the ad covers the game and back to 0 after it closes.
  EXPECT_EQ(m_assets->GameIsPlayVideo(), 1);
  EXPECT_EQ(m_assets->MoneyCoin(), balance) << "nothing is spent while the interstitial runs";
  // The single coin_cost event counted below is what proves that this tap had no effect.
  Tap("BackImage/NextButton");  // a second tap does nothing

  m_loop.Advance(0.2);
  ASSERT_TRUE(Ads().CloseAd());
  m_loop.Advance(0.1);
  EXPECT_EQ(m_assets->GameIsPlayVideo(), 0);
  EXPECT_EQ(m_assets->MoneyCoin(), balance - 200);
  EXPECT_EQ(CoinEvents("coin_cost", "PlayLevel").size(), 1u);
  EXPECT_EQ(Played(CustomAudioType::GoldLevelFlyCoin), 1);
  // The flight is created only once the cost is paid, so a missing CoinFly node gives null here
  // and the assertion reports it.
  Node& flying = *GameFinishedPop::Instance()->GetNode().FindChild("FlyCoins");
  CurrencyFly* fly = flying.FindChild("CoinFly") ? flying.FindChild("CoinFly")->GetBehaviour<CurrencyFly>() : nullptr;
  ASSERT_NE(fly, nullptr) << "the ten-coin flight";
  EXPECT_TRUE(fly->Flying());
  EXPECT_TRUE(screen->banners.empty());

  // With the 0.1 s above, about 1.2 s have passed: the flight is over, but the close, from 1.0 to
  // 1.4 s, is not, so the banner must still wait. The next 0.3 s carry the clock past its end.
  m_loop.Advance(1.1);  // the flight continues at 1.0 s into the 0.4 s close and resets at 1.1 s
  // Pieces count from zero, so 9 is the last of the ten coins.
  EXPECT_FALSE(fly->Piece(9)->Active());
  EXPECT_TRUE(screen->banners.empty());
  m_loop.Advance(0.3);
  EXPECT_EQ(screen->banners, std::vector<bool>{true});
  EXPECT_FALSE(GameFinishedPop::Instance()->GetNode().Active());
}

TEST_F(SettlementTest, APlayerWhoCannotPayIsToldAndOfferedFreeCoins) {
  m_assets->SetMoneyCoin(0);
  // No points at all, so the reward falls back to the minimum of 20. Even a card of 3 gives only
  // 60 coins, too few for the cost of 200.
  SetRounds(0, 0, 0);
  Open();
  EXPECT_EQ(TextAt("BackImage/Reward/Amount"), std::to_string(SettlementEconomy::kMinReward));
  const int m = PickAndClaim(0);
  ASSERT_LT(m_assets->MoneyCoin(), 200);

  Tap("BackImage/NextButton");
  EXPECT_FALSE(Ads().IsShowingAd()) << "no interstitial before a level that cannot start";
  EXPECT_TRUE(GameFinishedPop::Instance()->NotEnoughCoinsShown());
  EXPECT_EQ(TextAt("BackImage/Notice"), "Not enough coins! You need 200.");
  EXPECT_EQ(TextAt("BackImage/FreeCoinButton/Text"), "Watch a video for 100 coins");
  EXPECT_TRUE(CoinEvents("coin_cost", "PlayLevel").empty());

  // The free-coin offer opened by itself; its video pays through the thank-you popup.
  ASSERT_NE(GetFreeCoinPop::Instance(), nullptr);
  EXPECT_TRUE(GetFreeCoinPop::Instance()->IsShowing());
  WatchOfferedVideo();
  // One video leaves 120 to 160 coins, depending on the card, which is why the notice has to stay.
  // The second brings at least 220 and removes it.
  EXPECT_EQ(m_assets->MoneyCoin(), 20 * m + 100);
  EXPECT_EQ(CoinEvents("coin_get", "EnterShopType1").size(), 1u);
  EXPECT_TRUE(GameFinishedPop::Instance()->NotEnoughCoinsShown()) << "still short of 200";
  m_loop.Advance(1);
  Tap("BackImage/FreeCoinButton");  // opens the offer again
  EXPECT_TRUE(GetFreeCoinPop::Instance()->IsShowing());
  WatchOfferedVideo();
  EXPECT_FALSE(GameFinishedPop::Instance()->NotEnoughCoinsShown()) << "enough coins now: the notice goes";

  Tap("BackImage/NextButton");
  m_loop.Advance(2);
  // Two videos give 200 and the level costs 200, so what remains is the claimed reward.
  EXPECT_EQ(m_assets->MoneyCoin(), 20 * m + 200 - 200);
  EXPECT_EQ(screen->banners, std::vector<bool>{true});
}

TEST_F(SettlementTest, AfterTheLastLevelNothingIsSpent) {
  // With no level 7 in the package there is nothing to buy: the button reads Continue, the balance
  // stays, and the banner is still called so the game screen can go on.
  m_assets->SetGameGradeNumber(7);  // the package ends at 6
  Open();
  PickAndClaim(0);
  EXPECT_EQ(TextAt("BackImage/NextButton/Text"), "Continue");
  const int balance = m_assets->MoneyCoin();
  Tap("BackImage/NextButton");
  m_loop.Advance(1);
  EXPECT_EQ(m_assets->MoneyCoin(), balance);
  EXPECT_EQ(screen->banners, std::vector<bool>{true});
}

TEST_F(SettlementTest, TheLevelsOwnVideoSkipsTheInterstitial) {
  // A video watched during the level counts like one watched for the claim.
  screen->videoWatched = true;
  Open();
  PickAndClaim(1);
  Tap("BackImage/NextButton");
  EXPECT_FALSE(Ads().IsShowingAd());
  m_loop.Advance(2);
  EXPECT_EQ(screen->banners, std::vector<bool>{true});
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

TEST(SettlementEconomyTest, RewardAndOddsMeetTheEconomyTarget) {
  for (int points : {0, 5, 20, 199, 400}) {
    EXPECT_GE(SettlementEconomy::BaseReward(points), points) << "at least a coin a point";
    EXPECT_GE(SettlementEconomy::BaseReward(points), SettlementEconomy::kMinReward);
  }
  // A fixed seed repeats the same draws on each run, so the result does not vary from run to run.
  Random random(11);
  // Indexed by the multiplier itself, so slot 0 stays unused. The range checks in the loop come
  // before the increment and keep the index inside the array.
  int count[4] = {};
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) {
    const int m = SettlementEconomy::DrawMultiplier(random);
    ASSERT_GE(m, 1);
    ASSERT_LE(m, 3);
    ++count[m];
  }
  for (int m = 1; m <= 3; ++m) {
    // The weights are percentages, stored from index 0 for the multiplier 1. The margin of 2.5
    // points is 150 of the 6000 draws, nearly four standard deviations even for an even chance.
    EXPECT_NEAR(100.0 * count[m] / kDraws, SettlementEconomy::kWeights[m - 1], 2.5) << "x" << m;
  }
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

TEST_F(SettlementTest, EveryTenthLevelHandsItsGiftBeforeTheNextLevelStarts) {
  m_assets->GetGameDefaultAsset();
  auto levels = std::make_shared<GameLevelAsset>();
  // The package has to reach past 21, so that a next level exists after the settled level 20.
  for (int grade = 1; grade <= 22; ++grade) levels->CommonLevels.push_back({grade, {}});
  m_assets->CurrentGameLevelAsset = levels;
  screen->videoWatched = true;  // no interstitial in the way
  // Both gift levels have a neighbour that must give nothing, 9 before the tenth and 11 after the
  // twentieth.
  struct Case {
    int settled;
    bool gift;
  } cases[] = {{10, true}, {9, false}, {20, true}, {11, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settled);
    screen->banners.clear();
    m_assets->SetGameGradeNumber(c.settled + 1);
    m_assets->SetMoneyCoin(1000);
    Open();
    PickAndClaim(0);
    const int claimed = m_assets->MoneyCoin();
    Tap("BackImage/NextButton");
    RewardGiftPanel* gift = RewardGiftPanel::Instance();
    EXPECT_EQ(gift != nullptr, c.gift);
    if (gift) {
      EXPECT_TRUE(gift->isChapterGift);
      EXPECT_EQ(gift->CurrentAwardItem.Amount, 500);
      // The next level's cost may be taken only after the gift is closed, so neither the balance
      // nor the banners move yet.
      EXPECT_EQ(m_assets->MoneyCoin(), claimed) << "the level waits for the gift";
      EXPECT_TRUE(screen->banners.empty());
      gift->OnClickOpenButton();
      m_loop.Advance(2.7);
      gift->OnClickCollectButton();
      EXPECT_EQ(m_assets->MoneyCoin(), claimed + 500);
      // The event log runs through all cases: one gift has been reported after level 10 and two
      // after level 20.
      EXPECT_EQ(CoinEvents("coin_get", "").size(), 1u + (c.settled == 20 ? 1u : 0u));
      m_loop.Advance(1.1);
      EXPECT_EQ(RewardGiftPanel::Instance(), nullptr);
    }
    m_loop.Advance(2);
    EXPECT_EQ(screen->banners, std::vector<bool>{true}) << "the next level starts";
    // A gift level ends 300 coins up, 500 received and 200 spent; the others end 200 down.
    EXPECT_EQ(m_assets->MoneyCoin(), claimed + (c.gift ? 500 : 0) - 200);
  }
}

TEST_F(SettlementTest, ATenthLevelGiftPaidBeforeARestartIsNotPaidAgain) {
  m_assets->GetGameDefaultAsset();
  auto levels = std::make_shared<GameLevelAsset>();
  for (int grade = 1; grade <= 12; ++grade) levels->CommonLevels.push_back({grade, {}});
  m_assets->CurrentGameLevelAsset = levels;
  screen->videoWatched = true;  // no interstitial in the way
  for (const bool paidBeforeTheKill : {true, false}) {
    SCOPED_TRACE(paidBeforeTheKill);
    screen->banners.clear();
    m_assets->SetGameGradeNumber(11);  // level 10 settled
    m_assets->SetMoneyCoin(1000);
    Open();
    PickAndClaim(0);
    Tap("BackImage/NextButton");
    ASSERT_NE(RewardGiftPanel::Instance(), nullptr);
    // The process dies with the gift open: before its collect, or after it paid but before its
    // close. The restarted settlement reads what the store kept.
    std::optional<PendingSettlement> record = PendingSettlement::Load();
    ASSERT_TRUE(record);
    // The record holds the gift as due in both passes. Only the coin balance will differ between
    // them, so the restarted settlement has to tell from the coins whether the gift was paid.
    EXPECT_EQ(record->tenthGift, 1);
    const int before = m_assets->MoneyCoin();
    // Adds the coins without going through the collect button, so the record still looks as it did
    // before the payment.
    if (paidBeforeTheKill) m_assets->SetMoneyCoin(before + 500);
    // Destroys the panel without collecting or closing it, so nothing that normally follows the
    // gift can run.
    RewardGiftPanel::Instance()->GetNode().Destroy();
    m_loop.Advance(0.1);
    // Shown directly and not through Open, which would clear the very record this test is about.
    // No card is picked either: the restored settlement goes on from the claimed stage.
    PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
    m_loop.Advance(0.7);
    Tap("BackImage/NextButton");
    EXPECT_EQ(RewardGiftPanel::Instance() != nullptr, !paidBeforeTheKill)
        << "an unpaid gift is offered again, a paid one is not";
    if (RewardGiftPanel* gift = RewardGiftPanel::Instance()) {
      gift->OnClickOpenButton();
      m_loop.Advance(2.7);
      gift->OnClickCollectButton();
      m_loop.Advance(1.1);
    }
    m_loop.Advance(2);
    EXPECT_EQ(screen->banners, std::vector<bool>{true}) << "the next level starts";
    // Both passes end at the same balance, 300 above the value before the gift, whether the 500
    // came before the restart or after it.
    EXPECT_EQ(m_assets->MoneyCoin(), before + 500 - 200) << "the gift once, the cost once";
  }
}

}  // namespace
}  // namespace wp

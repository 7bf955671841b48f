// Reward presentation on the virtual clock: the gift box with its timeline, the double by video
// and the rating pre-prompt check; the collected-rewards popup; the thank-you popup; the video
// offers with their thank-you payout, declines, failed and missing videos.
#include "RewardFixture.h"
#include "engine/KeyInput.h"
#include "ui/CollectAwardItemsPopup.h"
#include "ui/CurrencyFly.h"
#include "ui/GetFreeGemPop.h"
#include "ui/GetRewardPop.h"
#include "ui/RewardGiftPanel.h"
#include "ui/VideoFailedPop.h"

namespace wp {
namespace {

// The tests start from 1500 coins and 500 gems, and the expected totals are built on that: 1530 is
// 1500 plus a reward of 30, and 510 is 500 plus 10. Changing the starting balances breaks those
// numbers all through the class.
class RewardsTest : public uitest::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // Must follow the base SetUp, which creates the assets and loads the constants. The pointer is
    // kept because refused videos report on the home screen's tip text, not on the popup that
    // asked for them.
    home = &MakeHomeScreen();
  }

  // Opens the panel through the controller, as a real caller would, with `over` as the
  // continuation that runs after it closes. The returned reference is good only while the panel is
  // up, because the panel is destroyed after its close.
  RewardGiftPanel& OpenGift(AwardItem item, bool chapter, std::function<void()> over = nullptr) {
    PopupController::ShowGamePopupEvent(PopupKind::RewardGiftPopup, "test", std::move(over), MakeArgs(item, chapter));
    RewardGiftPanel* panel = RewardGiftPanel::Instance();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  // Looks the panel up afresh on each call, so it follows the current panel when a test opens
  // several in a loop. It needs an open panel.
  Node* GiftNode(std::string_view path) { return RewardGiftPanel::Instance()->GetNode().Find(path); }
  // A missing node, an inactive node and a node under an inactive parent all read as false.
  bool Shown(std::string_view path) {
    Node* n = GiftNode(path);
    return n && n->ActiveInHierarchy();
  }

  uitest::TestHomeScreen* home = nullptr;
};

// ============================================================================ gift panel

TEST_F(RewardsTest, GiftBoxOpensOnItsTimeline) {
  // An AwardItem is an id and an amount. In these tests 1001 pays coins, 1002 pays gems, and 3001
  // changes neither balance.
  RewardGiftPanel& panel = OpenGift({1001, 50}, false);
  EXPECT_TRUE(panel.IsShowing());
  EXPECT_TRUE(Shown("BackImage/ClickTips"));
  EXPECT_EQ(TextOf(GiftNode("BackImage/ClickTips/Text")), "Tap the box to open it!");
  EXPECT_EQ(TextOf(GiftNode("BackImage/Goods/Slot0/Image/Count")), "x50");
  EXPECT_EQ(TextOf(GiftNode("BackImage/_Gold/_GoldText")), "1,500");
  EXPECT_FALSE(Shown("BackImage/Goods/Slot0/Image")) << "the reward waits in the box";
  EXPECT_FALSE(Shown("BackImage/Goods/Slot1"));
  EXPECT_FALSE(Shown("BackImage/NormalPart"));
  EXPECT_FALSE(Shown("BackImage/GiftObject/Lid")) << "the lid shows one frame later";
  // Long enough for the one frame the lid needs, and short enough that nothing else is expected to
  // move before the tap.
  m_loop.Advance(0.02);
  EXPECT_TRUE(Shown("BackImage/GiftObject/Lid"));

  Click(GiftNode("BackImage/GiftObject"));
  EXPECT_TRUE(panel.isOpen);
  EXPECT_FALSE(Shown("BackImage/ClickTips"));
  EXPECT_EQ(Played(CustomAudioType::GiftBoxOpen), 1);
  panel.OnClickOpenButton();  // a second tap during the timeline is ignored
  EXPECT_EQ(Played(CustomAudioType::GiftBoxOpen), 1);

  // Times are seconds after the tap, in pairs that bracket a moment: the reward picture is still
  // hidden at 0.64 and shown at 0.70. Rows must stay in ascending order, since the loop moves the
  // clock forward by the difference.
  struct At {
    double t;
    const char* path;
    bool shown;
  } steps[] = {
      {0.05, "BackImage/Effects/Glow", true},
      {0.64, "BackImage/Goods/Slot0/Image", false},
      {0.70, "BackImage/Goods/Slot0/Image", true},
      {2.64, "BackImage/DoublePart/DoubleButton", false},
      {2.70, "BackImage/DoublePart/DoubleButton", true},
      {5.37, "BackImage/DoublePart/ClaimButton", false},
      {5.42, "BackImage/DoublePart/ClaimButton", true},
  };
  // Zero is the tap itself, as the clock has not moved since the click. The third row then
  // advances by 0.70 - 0.64 = 0.06 s.
  double now = 0;
  for (const At& at : steps) {
    m_loop.Advance(at.t - now);
    now = at.t;
    EXPECT_EQ(Shown(at.path), at.shown) << at.path << " at " << at.t;
  }
  Node* picture = GiftNode("BackImage/Goods/Slot0/Image");
  EXPECT_FLOAT_EQ(picture->Scale().x, 1.0f) << "the reward has grown into its slot";
  EXPECT_FLOAT_EQ(picture->Position().x, 0.0f);
  // Ties the computed time to the timeline just watched: 5.39 lies between the 5.37 probe, where
  // the claim button is hidden, and the 5.42 probe, where it shows.
  EXPECT_NEAR(RewardGiftPanel::ClaimLinkSeconds(1), 5.39, 0.001);
}

// Runs both ways of taking the same gift. The doubled case expects one payment of 100, not a
// second payment of 50 on top of the first.
TEST_F(RewardsTest, FiftyCoinsCollectedOrDoubledByVideo) {
  struct Case {
    bool doubled;
    int paid;
    const char* slot;
  } cases[] = {{false, 50, "x50"}, {true, 100, "x100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doubled);
    // Undoes the payment of the previous pass, so both passes can compare with 1500.
    m_assets->SetMoneyCoin(1500);
    int overs = 0;
    RewardGiftPanel& panel = OpenGift({1001, 50}, false, [&] { ++overs; });
    panel.OnClickOpenButton();
    // Past the 5.39 s at which the claim button appears, so both buttons can be clicked.
    m_loop.Advance(5.5);
    if (c.doubled) {
      Click(GiftNode("BackImage/DoublePart/DoubleButton"));
      EXPECT_EQ(Ads().ShowingPlacement(), "GameFinishGiftDouble");
      // Returns 0.2 s after the video has closed, so the reward is already credited and its flight
      // has begun by the checks below.
      WatchVideo();
    } else {
      Click(GiftNode("BackImage/DoublePart/ClaimButton"));
    }
    EXPECT_EQ(m_assets->MoneyCoin(), 1500 + c.paid);
    EXPECT_EQ(TextOf(GiftNode("BackImage/Goods/Slot0/Image/Count")), c.slot);
    // The event log is not cleared between passes, so this is a running total: 1 after the first
    // pass and 2 after the second. It is an ASSERT because back() on an empty vector is undefined.
    ASSERT_EQ(ChangeEvents("coin_get", "").size(), c.doubled ? 2u : 1u);
    EXPECT_EQ(ChangeEvents("coin_get", "").back()["change_amount"], c.paid);
    panel.OnClickCollectButton();  // nothing more once paying out
    EXPECT_EQ(m_assets->MoneyCoin(), 1500 + c.paid);

    // Skipped for the doubled reward, whose close follows the end of its flight and not the fixed
    // second after a collect.
    if (!c.doubled) {
      m_loop.Advance(0.9);
      EXPECT_EQ(overs, 0) << "the panel closes 1 s after the collect";
    }
    // The single reward has then had 0.9 + 0.3 = 1.2 s since its collect, just past the 1 s close.
    m_loop.Advance(c.doubled ? 1.0 : 0.3);  // a doubled reward closes when its flight ends
    EXPECT_EQ(overs, 1);
    EXPECT_EQ(RewardGiftPanel::Instance(), nullptr) << "the panel is destroyed after its close";
  }
}

TEST_F(RewardsTest, GemRewardFliesToTheGemCounterAndARefusedVideoLeavesThePanel) {
  RewardGiftPanel& panel = OpenGift({1002, 10}, false);
  EXPECT_EQ(panel.GetNode().Find("BackImage/Goods/Slot0/Image")->Get<Image>()->sprite, "gem");
  EXPECT_EQ(panel.GetNode().Find("BackImage/DoublePart/DoubleButton/DoubleCoinImage")->Get<Image>()->sprite, "gem");
  panel.OnClickOpenButton();
  m_loop.Advance(5.5);
  // Called after the timeline has run, so the button is up and the click meets an ad network with
  // nothing to show.
  NoVideos();
  Click(GiftNode("BackImage/DoublePart/DoubleButton"));
  EXPECT_FALSE(Ads().IsShowingAd());
  EXPECT_EQ(TextOf(home->GameTipsText.Get()), "No video available right now. Try again later.");
  // Had the refused click started the payout, the claim button below would be ignored, just as a
  // second collect is.
  EXPECT_FALSE(panel.PayingOut());
  EXPECT_TRUE(Shown("BackImage/DoublePart/ClaimButton")) << "the single amount can still be taken";
  Click(GiftNode("BackImage/DoublePart/ClaimButton"));
  EXPECT_EQ(m_assets->GemCoin(), 510);
  // Read without moving the clock, so the gift panel's counter shows the new total at once. The
  // collect popup differs: it keeps the old totals until its flights.
  EXPECT_EQ(TextOf(GiftNode("BackImage/_Gem/_GemText")), "510");
}

// The chapter flag swaps the layout: NormalPart with a single collect button replaces DoublePart,
// so no video is offered.
TEST_F(RewardsTest, ChapterGiftHasOnlyTheCollectButton) {
  RewardGiftPanel& panel = OpenGift({1001, 500}, true);
  EXPECT_TRUE(Shown("BackImage/NormalPart"));
  EXPECT_FALSE(Shown("BackImage/DoublePart"));
  EXPECT_EQ(TextOf(GiftNode("BackImage/Title")), "A gift for 10 levels!");
  panel.OnClickOpenButton();
  // No late claim link to wait for here; the collect button is up by 2.7 s, well before the 5.39 s
  // of the other layout.
  m_loop.Advance(2.7);
  EXPECT_TRUE(Shown("BackImage/NormalPart/CollectButton"));
  Click(GiftNode("BackImage/NormalPart/CollectButton"));
  EXPECT_EQ(m_assets->MoneyCoin(), 2000);
}

// The pre-prompt is counted through its pop_show event, logged as LimitRewardPop. Asking needs a
// passed count that is a non-zero multiple of five and a guide value of 0.
TEST_F(RewardsTest, RatingPrePromptIsRequestedOnCloseAtMultiplesOfFiveBeforeTheContinuation) {
  // 10 and 25 ask; 0 is a multiple of five but does not; 7 is no multiple; 10 with guide 1 is held
  // back by the guide value alone.
  struct Case {
    int passed;
    int guide;
    bool requested;
  } cases[] = {{10, 0, true}, {0, 0, false}, {7, 0, false}, {10, 1, false}, {25, 0, true}};
  for (const Case& c : cases) {
    // Gives each row its own number in a failure message: 10 passed with guide 1 prints 101, with
    // guide 0 it prints 100.
    SCOPED_TRACE(c.passed * 10 + c.guide);
    m_assets->SetTotalPassNum(c.passed);
    m_assets->SetGuideRateGame(c.guide);
    // The log keeps the shows of earlier rows, so the checks compare with the count at the start
    // of this row.
    const int before = PopShows("LimitRewardPop");
    // -1 means the continuation never ran. Sampling the count inside the continuation is what
    // proves the order: a prompt requested afterwards would not be in it yet.
    int atContinuation = -1;
    RewardGiftPanel& panel = OpenGift({1001, 50}, false, [&] { atContinuation = PopShows("LimitRewardPop"); });
    panel.OnClickOpenButton();
    m_loop.Advance(5.5);
    panel.OnClickCollectButton();
    m_loop.Advance(1.2);
    EXPECT_EQ(atContinuation, before + (c.requested ? 1 : 0));
    // Checked again after the close, so a prompt requested late, or a second one, also fails.
    EXPECT_EQ(PopShows("LimitRewardPop"), before + (c.requested ? 1 : 0));
  }
}

// ============================================================================ collect popup

TEST_F(RewardsTest, CoinAndGemAreCreditedAtOpenAndFlyTogetherClosingWithTheGemFlight) {
  int collected = 0;
  // The string given here comes back as change_reason on the currency events and as pop_reason on
  // the click event.
  PopupController::ShowGamePopupEvent(
      PopupKind::CollectItemsPopup, "FacebookFirstLogin", [&] { ++collected; },
      MakeArgs(std::vector<AwardItem>{{1001, 30}, {1002, 5}}));
  CollectAwardItemsPopup& popup = *CollectAwardItemsPopup::Instance();
  EXPECT_EQ(m_assets->MoneyCoin(), 1530) << "credited at open";
  EXPECT_EQ(m_assets->GemCoin(), 505);
  EXPECT_EQ(ChangeEvents("coin_get", "FacebookFirstLogin").size(), 1u);
  EXPECT_EQ(ChangeEvents("gem_get", "FacebookFirstLogin").size(), 1u);
  EXPECT_EQ(TextOf(popup.GetNode().Find("_Gold/_GoldText")), "1,500") << "old totals until the flights";
  EXPECT_EQ(TextOf(popup.GetNode().Find("_Gem/_GemText")), "500");
  EXPECT_EQ(TextOf(popup.GetNode().Find("BackImage/ItemsLine1/Item0/Count")), "x30");
  EXPECT_EQ(TextOf(popup.GetNode().Find("BackImage/Ribbon/Title")), "Your rewards");
  // Positions in the list passed in: the coins are item 0 and the gems item 1.
  EXPECT_EQ(popup.AddCoinIndex, 0);
  EXPECT_EQ(popup.AddGemIndex, 1);
  m_loop.Advance(0.7);

  Click(popup.GetNode().Find("BackImage/CollectButton"));
  EXPECT_TRUE(popup._GoldFly->Flying());
  EXPECT_TRUE(popup._GemFly->Flying());
  // Two flights start, but the coin sound plays once.
  EXPECT_EQ(Played(CustomAudioType::GoldLevelFlyCoin), 1);
  auto clicks = Events("pop_click");
  ASSERT_EQ(clicks.size(), 1u);
  // Compares the whole object, so a field added to or dropped from the event fails here too.
  EXPECT_EQ(clicks[0], (nlohmann::json{{"pop_type", "CollectItemsPopup"},
                                       {"pop_level", 1},
                                       {"pop_button_content", "CollectButton"},
                                       {"pop_reason", "FacebookFirstLogin"},
                                       {"pop_scene", "Home"}}));
  popup.ButtonCollectItemClickEvent();  // latched
  // 0.95 s and then 0.1 s more bracket the 1.0 s end of the gem flight.
  m_loop.Advance(0.95);
  EXPECT_EQ(collected, 0);
  m_loop.Advance(0.1);
  EXPECT_EQ(collected, 1) << "the continuation runs when the gem flight ends, 1.0 s after the tap";
  EXPECT_EQ(TextOf(popup.GetNode().Find("_Gold/_GoldText")), "1,530");
  m_loop.Advance(0.5);
  EXPECT_FALSE(popup.IsShowing());
  EXPECT_EQ(m_assets->MoneyCoin(), 1530) << "nothing is credited twice";
}

// An item that is neither coin nor gem falls back to the coin sprite, yet sends no coin event and
// leaves the coin balance alone.
TEST_F(RewardsTest, PropsOnlyAreCreditedWithTheCoinPictureAndCloseAtOnce) {
  int collected = 0;
  PopupController::ShowGamePopupEvent(
      PopupKind::CollectItemsPopup, "why", [&] { ++collected; }, MakeArgs(std::vector<AwardItem>{{3001, 2}}));
  CollectAwardItemsPopup& popup = *CollectAwardItemsPopup::Instance();
  EXPECT_EQ(popup.GetNode().Find("BackImage/ItemsLine1/Item0/Image")->Get<Image>()->sprite, "coin");
  EXPECT_EQ(m_assets->MoneyCoin(), 1500);
  EXPECT_TRUE(Events("coin_get").empty());
  m_loop.Advance(0.7);
  popup.ButtonCollectItemClickEvent();
  // The clock has not moved since the click: with nothing to fly, the continuation runs inside the
  // click handler.
  EXPECT_EQ(collected, 1);
  EXPECT_FALSE(popup._GoldFly->Flying());
}

// The one-reward row comes after the three-reward row on purpose of order: a line or slot left
// active by the larger list would fail there.
TEST_F(RewardsTest, ThreeRewardsShowTheSecondLineTwoDoNot) {
  struct Case {
    std::vector<AwardItem> items;
    bool secondLine;
  } cases[] = {{{{1001, 10}, {1002, 1}}, false}, {{{1001, 10}, {1002, 1}, {3001, 1}}, true}, {{{1001, 10}}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items.size());
    PopupController::ShowGamePopupEvent(PopupKind::CollectItemsPopup, "why", nullptr, MakeArgs(c.items));
    Node& root = CollectAwardItemsPopup::Instance()->GetNode();
    EXPECT_EQ(root.Find("BackImage/ItemsLine2")->Active(), c.secondLine);
    for (int i = 0; i < 4; ++i) {
      // Item numbers run on across the lines: Item0 and Item1 sit in the first, Item2 and Item3 in
      // the second. With three rewards, Item2 is active and Item3 is not.
      const char* line = i < 2 ? "BackImage/ItemsLine1/Item" : "BackImage/ItemsLine2/Item";
      EXPECT_EQ(root.Find(line + std::to_string(i))->Active(), i < static_cast<int>(c.items.size())) << i;
    }
    m_loop.Advance(0.7);
    CollectAwardItemsPopup::Instance()->ButtonCollectItemClickEvent();
    // Lets the flights and the close finish before the next row opens the same popup.
    m_loop.Advance(1.5);
  }
}

// ============================================================================ thank-you popup

TEST_F(RewardsTest, ThankYouPopupPaysTheMarkersRewardOnceAndClosesAfterTheFlight) {
  // The marker picks the reward: 1 pays 100 coins and 2 pays 20 gems.
  struct Case {
    int marker;
    const char* sprite;
    const char* amount;
    const char* event;
  } cases[] = {{1, "coin", "x100", "coin_get"}, {2, "gem", "x20", "gem_get"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    // Set before the popup opens, because the icon and amount it shows depend on it.
    m_assets->EnterShopType = c.marker;
    PopupController::ShowGamePopupEvent(PopupKind::GetRewardPop);
    GetRewardPop& popup = *GetRewardPop::Instance();
    EXPECT_EQ(popup._Icon->Get<Image>()->sprite, c.sprite);
    EXPECT_EQ(TextOf(popup._Num.Get()), c.amount);
    EXPECT_EQ(TextOf(popup.TitleText.Get()), "Thank you!");
    EXPECT_FALSE(popup._Gold->Active());
    m_loop.Advance(0.7);
    const int coins = m_assets->MoneyCoin(), gems = m_assets->GemCoin();
    popup.OnClickClose();
    const std::string reason = "EnterShopType" + std::to_string(c.marker);
    EXPECT_EQ(ChangeEvents(c.event, reason).size(), 1u);
    EXPECT_EQ(m_assets->EnterShopType, 0);
    popup.OnClickClose();  // a second collect credits nothing
    // Adding both balances lets one check serve both rows: marker 1 must raise the sum by 100 and
    // marker 2 by 20, and the second click by nothing.
    EXPECT_EQ(m_assets->MoneyCoin() + m_assets->GemCoin(), coins + gems + (c.marker == 1 ? 100 : 20));
    EXPECT_EQ(ChangeEvents(c.event, reason).size(), 1u);
    m_loop.Advance(0.95);
    EXPECT_TRUE(popup.IsShowing()) << "the popup waits for the flight";
    m_loop.Advance(0.6);
    EXPECT_FALSE(popup.IsShowing());
  }
}

// ============================================================================ video offers

TEST_F(RewardsTest, FreeGemOfferPaysThroughTheThankYouPopupThenContinues) {
  int continued = 0;
  PopupController::ShowGamePopupEvent(PopupKind::VideoGemPop, "", [&] { ++continued; });
  GetFreeGemPop& offer = *GetFreeGemPop::Instance();
  EXPECT_EQ(TextOf(offer.TitleText.Get()), "Free gems");
  EXPECT_EQ(TextOf(offer.InfoText.Get()), "Watch a short video to get 20 gems.");
  EXPECT_EQ(TextOf(offer.DeclineText.Get()), "No, thanks");
  m_loop.Advance(0.7);
  offer.OnEnterKey();
  EXPECT_EQ(Ads().ShowingPlacement(), "GemVideo");
  WatchVideo();
  // The finished video just leaves the marker behind. The offer credits nothing itself, so the
  // gems are not paid twice.
  EXPECT_EQ(m_assets->EnterShopType, 2);
  EXPECT_EQ(m_assets->GemCoin(), 500) << "the thank-you popup pays";
  m_loop.Advance(0.5);
  EXPECT_FALSE(offer.IsShowing());
  // The offer's continuation is not lost when it closes: it is held until this second popup has
  // closed as well.
  GetRewardPop& thanks = *GetRewardPop::Instance();
  ASSERT_TRUE(thanks.IsShowing());
  EXPECT_EQ(continued, 0);
  m_loop.Advance(0.7);
  thanks.OnClickClose();
  EXPECT_EQ(m_assets->GemCoin(), 520);
  EXPECT_EQ(ChangeEvents("gem_get", "EnterShopType2").size(), 1u);
  m_loop.Advance(1.0);
  EXPECT_EQ(continued, 0) << "the chain waits for the thank-you popup";
  m_loop.Advance(0.5);
  EXPECT_EQ(continued, 1);
}

TEST_F(RewardsTest, DecliningAnOfferContinuesWithoutAVideo) {
  // The unary plus turns each captureless lambda into a plain function pointer. Without it the two
  // lambdas have different types and the braced list would not compile.
  for (Node* (*decline)(GetFreeGemPop&) :
       {+[](GetFreeGemPop& o) { return o.GetNode().Find("BackImage/DeclineButton"); },
        +[](GetFreeGemPop& o) { return o.GetNode().Find("BackImage/CloseButton"); }}) {
    int continued = 0;
    PopupController::ShowGamePopupEvent(PopupKind::VideoGemPop, "", [&] { ++continued; });
    GetFreeGemPop& offer = *GetFreeGemPop::Instance();
    m_loop.Advance(0.7);
    Click(decline(offer));
    offer.OnClickWatch();  // latched once declined
    EXPECT_FALSE(Ads().IsShowingAd());
    m_loop.Advance(0.5);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(offer.IsShowing());
  }
  EXPECT_EQ(m_assets->GemCoin(), 500);
}

TEST_F(RewardsTest, AVideoLeftEarlyOpensTheFailedNoticeAndKeepsTheOffer) {
  PopupController::ShowGamePopupEvent(PopupKind::VideoCoinPop, GetFreeCoinPop::kHeaderReason);
  GetFreeCoinPop& offer = *GetFreeCoinPop::Instance();
  EXPECT_EQ(TextOf(offer.InfoText.Get()), "Watch a short video to get 100 coins.");
  m_loop.Advance(0.7);
  offer.OnClickWatch();
  EXPECT_EQ(Ads().ShowingPlacement(), "GetFreeCoin");
  // Closes the video after 0.3 s, before its end, so no reward is earned.
  WatchVideo(false);
  ASSERT_NE(VideoFailedPop::Instance(), nullptr);
  EXPECT_TRUE(VideoFailedPop::Instance()->IsShowing());
  EXPECT_EQ(TextOf(VideoFailedPop::Instance()->TitleText.Get()), "No reward");
  EXPECT_TRUE(offer.IsShowing());
  // A marker still at 0 means no thank-you popup has anything to pay.
  EXPECT_EQ(m_assets->EnterShopType, 0);
  EXPECT_EQ(m_assets->MoneyCoin(), 1500);
  m_loop.Advance(0.7);
  VideoFailedPop::Instance()->OnEscapeKey();
  m_loop.Advance(0.5);
  EXPECT_FALSE(VideoFailedPop::Instance()->IsShowing());

  NoVideos();
  // The failed video did not latch the offer, so it can be pressed again. With no video to start,
  // the answer is the home tip and not the failed notice.
  offer.OnClickWatch();
  EXPECT_EQ(TextOf(home->GameTipsText.Get()), "No video available right now. Try again later.");
  EXPECT_TRUE(offer.IsShowing());
}

// The first press makes the offer and it is declined, the second is skipped, the third makes it
// again. Two of three presses therefore log a show, under the name TipPop.
TEST_F(RewardsTest, TheShortOfCoinsOfferIsNotMadeAgainRightAfterADecline) {
  std::vector<bool> offered;
  for (int press = 0; press < 3; ++press) {
    offered.push_back(GetFreeCoinPop::OfferWhenShort());
    if (offered.back()) {
      m_loop.Advance(0.7);
      GetFreeCoinPop::Instance()->OnClickDecline();
      m_loop.Advance(0.5);
    }
  }
  EXPECT_EQ(offered, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(PopShows("TipPop"), 2);

  // The header's "+" always opens it.
  PopupController::ShowGamePopupEvent(PopupKind::VideoCoinPop, GetFreeCoinPop::kHeaderReason);
  m_loop.Advance(0.7);
  GetFreeCoinPop::Instance()->OnClickDecline();
  m_loop.Advance(0.5);
  // The third press above ended in a decline, so by the same pattern the next one would be
  // skipped. With a header offer opened and declined in between, it is made.
  EXPECT_TRUE(GetFreeCoinPop::OfferWhenShort()) << "a declined header offer does not count";
}

TEST_F(RewardsTest, OffersThatWouldPayNothingAreNotShown) {
  // Replaces the constants loaded in SetUp with an empty set, which leaves both video offers
  // without an amount.
  m_assets->CurrentGameDefaultAsset = std::make_shared<GameDefaultAsset>();  // no video amounts
  int continued = 0;
  PopupController::ShowGamePopupEvent(PopupKind::VideoGemPop, "", [&] { ++continued; });
  // The continuation still runs, and at once, so a chain waiting on the offer is not stuck.
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(GetFreeGemPop::Instance() && GetFreeGemPop::Instance()->IsShowing());
  EXPECT_FALSE(GetFreeCoinPop::OfferWhenShort());
}

// ============================================================================ keys

TEST_F(RewardsTest, EnterPressesTheMainButtonAndEscapeTakesTheWayOut) {
  // The gift box: Enter opens it, Escape takes the single amount once the link shows.
  int overs = 0;
  RewardGiftPanel& panel = OpenGift({1001, 50}, false, [&] { ++overs; });
  // Dispatch returning true means the key was consumed, even though the box stays shut.
  EXPECT_TRUE(KeyInput::Dispatch("Escape")) << "taken, nothing happens before the box is open";
  EXPECT_FALSE(panel.isOpen);
  KeyInput::Dispatch("Enter");
  EXPECT_TRUE(panel.isOpen);
  // Escape needs the claim link, which shows at 5.39 s.
  m_loop.Advance(5.5);
  KeyInput::Dispatch("Escape");
  EXPECT_EQ(m_assets->MoneyCoin(), 1550);
  // Lets the gift panel close, 1 s after the collect, so the next keys go to the popup opened
  // after it.
  m_loop.Advance(1.2);
  EXPECT_EQ(overs, 1);

  // An offer: Escape declines.
  int continued = 0;
  PopupController::ShowGamePopupEvent(PopupKind::VideoGemPop, "", [&] { ++continued; });
  m_loop.Advance(0.7);
  KeyInput::Dispatch("Escape");
  m_loop.Advance(0.5);
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(Ads().IsShowingAd());

  // The collect popup: either key collects.
  PopupController::ShowGamePopupEvent(
      PopupKind::CollectItemsPopup, "why", [&] { ++continued; }, MakeArgs(std::vector<AwardItem>{{3001, 1}}));
  m_loop.Advance(0.7);
  KeyInput::Dispatch("Enter");
  // The counter is shared with the offer above, so it goes from 1 to 2. No clock step is needed,
  // because a prop has no flight to wait for.
  EXPECT_EQ(continued, 2);
}

}  // namespace
}  // namespace wp

// The local ad network on the virtual clock: loading, fill, showing with its overlay, rewards,
// closing early, display failures, auto-close, the banner and the environment switches.
#include "support/EngineSupport.h"

#include "engine/Engine.h"
#include "engine/Loop.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "services/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace wp {
namespace {

using Net = LocalAdNetwork;

// Drives a LocalAdNetwork on a virtual-time Loop and compares the exact order of what it reports.
// The fixture's callbacks write short strings into one shared event list, so a test can check a
// whole sequence at once. Fullscreen tests start the network, load, show and close an ad, moving
// time on between steps because results arrive on later frames; the overlay is read from the nodes
// under the layer. Loops over cases reset the network first, then attach the recorders and overlay
// parent they need again. The environment test runs without the fixture.
class LocalAdNetworkTest : public ::testing::Test {
 protected:
  LocalAdNetworkTest() {
    // Set before the network is used, since its delays and callbacks move only when this loop
    // runs.
    Engine().loop = &loop;
    layer.SetSize(720, 1280);
    net.SetOverlayParent(&layer);
    Record(net.Rewarded, "rv");
    Record(net.Interstitial, "in");
    net.Banner.OnAdLoadedEvent = [this](const std::string&, const Net::AdInfo&) { events.push_back("bn:loaded"); };
    net.Banner.OnAdRevenuePaidEvent = [this](const std::string&, const Net::AdInfo&) {
      events.push_back("bn:revenue");
    };
    net.Banner.OnAdClickedEvent = [this](const std::string&, const Net::AdInfo&) { events.push_back("bn:clicked"); };
  }

  // Replaces all the handlers of one ad format. Each lambda holds its own copy of the prefix, so
  // the strings outlive this call. Error codes and placements are added to the entry, for example
  // "rv:displayed:p", so a wrong one fails the list comparison.
  void Record(Net::FullscreenCallbacks& on, std::string prefix) {
    on.OnAdLoadedEvent = [this, prefix](const std::string&, const Net::AdInfo&) {
      events.push_back(prefix + ":loaded");
    };
    on.OnAdLoadFailedEvent = [this, prefix](const std::string&, const Net::ErrorInfo& e) {
      events.push_back(prefix + ":loadfailed:" + std::to_string(e.Code));
    };
    on.OnAdDisplayedEvent = [this, prefix](const std::string&, const Net::AdInfo& info) {
      events.push_back(prefix + ":displayed:" + info.Placement);
    };
    on.OnAdDisplayFailedEvent = [this, prefix](const std::string&, const Net::ErrorInfo& e, const Net::AdInfo&) {
      events.push_back(prefix + ":displayfailed:" + std::to_string(e.Code));
    };
    on.OnAdClickedEvent = [this, prefix](const std::string&, const Net::AdInfo&) {
      events.push_back(prefix + ":clicked");
    };
    on.OnAdHiddenEvent = [this, prefix](const std::string&, const Net::AdInfo&) {
      events.push_back(prefix + ":hidden");
    };
    on.OnAdRevenuePaidEvent = [this, prefix](const std::string&, const Net::AdInfo&) {
      events.push_back(prefix + ":revenue");
    };
    on.OnAdReceivedRewardEvent = [this, prefix](const std::string&, const Net::Reward&, const Net::AdInfo&) {
      events.push_back(prefix + ":reward");
    };
  }

  // Applies the settings before the start and then lets frames run, because initialisation
  // finishes on a later frame. The assertion returns only from this helper: the calling test goes
  // on after a failure.
  void Start(Net::Settings settings) {
    net.SetSettings(settings);
    net.SetSdkKey("key");
    net.InitializeSdk();
    loop.Advance(0.1);
    ASSERT_TRUE(net.IsInitialized());
  }
  // Loads the rewarded unit and waits until it is ready.
  void LoadRewarded() {
    net.LoadRewardedAd("rv");
    // With the default delay of 0.5 this waits 0.6 s, enough for the load to come back.
    loop.Advance(net.GetSettings().loadDelay + 0.1);
    ASSERT_TRUE(net.IsRewardedAdReady("rv"));
    // Drops "rv:loaded" and anything recorded earlier, so a test's expected list starts at the
    // show.
    events.clear();
  }
  Node* Ad() const { return layer.FindChild("AdFullscreen"); }
  std::string Countdown() const {
    Node* n = layer.Find("AdFullscreen/Card/Countdown");
    return n && n->Get<Text>() ? n->Get<Text>()->text : "<none>";
  }

  Loop loop{Loop::Time::Virtual};
  Node layer{"AdLayer"};
  // Declared after the loop and the layer, so it is destroyed before the node it puts its overlay
  // on.
  Net net;
  std::vector<std::string> events;

 private:
  // Built before the constructor body runs, so it is in place before Engine().loop is changed.
  support::EngineRestore restore_;  // last: Engine() comes back before the parts go
};

TEST_F(LocalAdNetworkTest, InitialisesOnlyWithAKeyAndDeliversOnALaterFrame) {
  int initialised = 0;
  net.OnSdkInitializedEvent = [&] { ++initialised; };
  net.InitializeSdk();  // no key
  // A whole second, to show that a start without a key is refused and not just late.
  loop.Advance(1);
  EXPECT_FALSE(net.IsInitialized());
  EXPECT_EQ(initialised, 0);

  net.SetSdkKey("key");
  net.InitializeSdk();
  EXPECT_EQ(initialised, 0) << "the callback must not run inside the call";
  loop.RunFrame();
  EXPECT_TRUE(net.IsInitialized());
  EXPECT_EQ(initialised, 1);
  // A repeated start must not report again; the count stays at 1.
  net.InitializeSdk();
  loop.Advance(1);
  EXPECT_EQ(initialised, 1);
}

TEST_F(LocalAdNetworkTest, LoadsAfterTheDelayAndIgnoresLoadsWhileBusy) {
  Net::Settings s;
  s.loadDelay = 2;
  Start(s);
  net.LoadRewardedAd("rv");
  // Ignored because the first load is still running. The load at 1.9 s is pending and at 2.1 s is
  // done, which brackets the delay of 2.
  net.LoadRewardedAd("rv");
  loop.Advance(1.9);
  EXPECT_FALSE(net.IsRewardedAdReady("rv"));
  EXPECT_TRUE(events.empty());
  loop.Advance(0.2);
  EXPECT_TRUE(net.IsRewardedAdReady("rv"));
  EXPECT_FALSE(net.IsInterstitialReady("rv")) << "a unit keeps its format";
  // A unit that already holds a ready ad ignores loads too, so three calls leave one event and one
  // history entry.
  net.LoadRewardedAd("rv");
  loop.Advance(3);
  EXPECT_EQ(events, (std::vector<std::string>{"rv:loaded"}));
  EXPECT_EQ(net.LoadHistory().size(), 1u);
}

TEST_F(LocalAdNetworkTest, FillRateDecidesLoads) {
  struct Case {
    double rate;
    int minFilled, maxFilled;  // of 200 loads
  } cases[] = {{1.0, 200, 200}, {0.0, 0, 0}, {0.5, 70, 130}};
  // A fixed seed makes the 0.5 case repeatable. About 100 of 200 loads should fill, and the limits
  // of 70 and 130 lie roughly four standard deviations away.
  Random seeded(7);
  Random* previous = Random::SetDefault(&seeded);
  for (const Case& c : cases) {
    net.Reset();
    Record(net.Rewarded, "rv");
    Net::Settings s;
    s.fillRate = c.rate;
    s.loadDelay = 0;
    Start(s);
    int filled = 0, failed = 0;
    // Set after Record, so these counters take the place of the recording handlers for the two
    // load results.
    net.Rewarded.OnAdLoadedEvent = [&](const std::string&, const Net::AdInfo&) { ++filled; };
    net.Rewarded.OnAdLoadFailedEvent = [&](const std::string&, const Net::ErrorInfo& e) {
      EXPECT_EQ(e.Code, Net::kNoFill);
      ++failed;
    };
    for (int i = 0; i < 200; ++i) {
      // Each load needs its own unit name, since a busy or ready unit would ignore further loads
      // and there would be fewer than 200 fill decisions.
      net.LoadRewardedAd("u" + std::to_string(i));
    }
    loop.Advance(0.2);
    EXPECT_EQ(filled + failed, 200) << c.rate;
    EXPECT_GE(filled, c.minFilled) << c.rate;
    EXPECT_LE(filled, c.maxFilled) << c.rate;
  }
  // The seeded generator is a local, so the default must stop pointing at it before the test
  // returns.
  Random::SetDefault(previous);
}

TEST_F(LocalAdNetworkTest, RewardedWatchedToTheEndPaysThenClosesOnTheCloseButton) {
  Net::Settings s;
  s.adLength = 5;
  Start(s);
  LoadRewarded();
  net.ShowRewardedAd("rv", "GetFreeCoin");
  // Nothing is reported inside the show call; the display event comes with the next frame.
  EXPECT_TRUE(events.empty());
  loop.RunFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"rv:displayed:GetFreeCoin"}));
  ASSERT_NE(Ad(), nullptr);
  EXPECT_TRUE(Ad()->InputMask()) << "the ad swallows every touch below it";
  // Tests only the start of the text: rfind with position 0 can match nowhere else.
  EXPECT_EQ(Countdown().rfind("Reward in 5 s", 0), 0u) << Countdown();
  EXPECT_FALSE(net.IsRewardedAdReady("rv")) << "the shown ad is used up";

  loop.Advance(2.5);
  // About 2.5 s are left and the label says 3, so part seconds count as a full one.
  EXPECT_EQ(Countdown().rfind("Reward in 3 s", 0), 0u) << Countdown();
  layer.Find("AdFullscreen/Card/Body")->Get<Button>()->Click();
  // Brings the total to just over 5.1 s, past the ad length of 5. The click in between is reported
  // but does not end the ad.
  loop.Advance(2.6);
  EXPECT_EQ(events, (std::vector<std::string>{"rv:displayed:GetFreeCoin", "rv:revenue", "rv:clicked", "rv:reward"}));
  ASSERT_NE(Ad(), nullptr) << "the ad stays until closed";
  EXPECT_EQ(Countdown(), "Reward granted. Close the ad to collect it.");

  layer.Find("AdFullscreen/Close")->Get<Button>()->Click();
  // The overlay and the showing state go at once, while the hidden event waits for the next frame.
  EXPECT_EQ(Ad(), nullptr);
  EXPECT_FALSE(net.IsShowingAd());
  loop.RunFrame();
  EXPECT_EQ(events.back(), "rv:hidden");
  // Closing must not pay the reward a second time.
  EXPECT_EQ(std::count(events.begin(), events.end(), "rv:reward"), 1);
}

TEST_F(LocalAdNetworkTest, ClosedBeforeTheEndGrantsNothing) {
  Start({});
  LoadRewarded();
  net.ShowRewardedAd("rv", "HintRound");
  // Just short of the default length of 5 s, so the reward is not yet due.
  loop.Advance(4.9);
  ASSERT_TRUE(net.CloseAd());
  // Long enough for a countdown that survived the close to show up as a late reward.
  loop.Advance(10);
  EXPECT_EQ(events, (std::vector<std::string>{"rv:displayed:HintRound", "rv:revenue", "rv:hidden"}));
  EXPECT_EQ(layer.ChildCount(), 0u);
  EXPECT_FALSE(net.CloseAd());
}

TEST_F(LocalAdNetworkTest, AutoCloseModesForHeadlessRuns) {
  struct Case {
    Net::AutoClose mode;
    std::vector<std::string> expected;
    double closedBy;  // seconds after the show
  } cases[] = {
      {Net::AutoClose::AfterReward, {"rv:displayed:p", "rv:revenue", "rv:reward", "rv:hidden"}, 4.2},
      {Net::AutoClose::Early, {"rv:displayed:p", "rv:revenue", "rv:hidden"}, 2.2},
  };
  for (const Case& c : cases) {
    net.Reset();
    Record(net.Rewarded, "rv");
    net.SetOverlayParent(&layer);
    Net::Settings s;
    s.adLength = 4;
    s.autoClose = c.mode;
    Start(s);
    LoadRewarded();
    net.ShowRewardedAd("rv", "p");
    // Checks a window of 0.3 s around the close. With a length of 4, AfterReward is still showing
    // at 3.9 s and gone by 4.2 s; Early is still showing at 1.9 s and gone by 2.2 s, before any
    // reward.
    loop.Advance(c.closedBy - 0.3);
    EXPECT_TRUE(net.IsShowingAd());
    loop.Advance(0.3);
    EXPECT_FALSE(net.IsShowingAd());
    EXPECT_EQ(events, c.expected);
  }
}

TEST_F(LocalAdNetworkTest, DisplayFailuresReportTheirCause) {
  struct Case {
    const char* name;
    bool displayFails;
    bool load;
    bool otherOnScreen;
    int code;
    // Whether the loaded ad survives the failed show: a display failure uses it up, but being
    // blocked by another ad keeps it for a later try.
    bool readyAfter;
  } cases[] = {
      {"not ready", false, false, false, Net::kNotReady, false},
      {"test setting", true, true, false, Net::kDisplayFailed, false},
      {"another ad on screen", false, true, true, Net::kAlreadyShowing, true},
  };
  for (const Case& c : cases) {
    net.Reset();
    Record(net.Rewarded, "rv");
    Record(net.Interstitial, "in");
    net.SetOverlayParent(&layer);
    Net::Settings s;
    s.displayFails = c.displayFails;
    Start(s);
    if (c.otherOnScreen) {
      // Auto-close is off by default, so this interstitial stays on screen and blocks the rewarded
      // ad shown below.
      net.LoadInterstitial("in");
      loop.Advance(1);
      net.ShowInterstitial("in", "NextRound");
      loop.RunFrame();
    }
    if (c.load) LoadRewarded();
    events.clear();
    net.ShowRewardedAd("rv", "p");
    loop.Advance(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"rv:displayfailed:" + std::to_string(c.code)})) << c.name;
    EXPECT_EQ(net.IsRewardedAdReady("rv"), c.readyAfter) << c.name;
    // A failed show must add no overlay of its own and must leave the blocking ad's overlay in
    // place.
    EXPECT_EQ(layer.FindChild("AdFullscreen") != nullptr, c.otherOnScreen) << c.name;
  }
}

TEST_F(LocalAdNetworkTest, InterstitialCountsDownWithoutReward) {
  Net::Settings s;
  s.adLength = 3;
  Start(s);
  net.LoadInterstitial("in");
  loop.Advance(1);
  events.clear();
  net.ShowInterstitial("in", "NextLevel");
  loop.RunFrame();
  EXPECT_EQ(Countdown(), "Ad ends in 3 s");
  loop.Advance(3.1);
  EXPECT_EQ(Countdown(), "Close the ad to continue.");
  net.CloseAd();
  loop.RunFrame();
  // The ad ran its full length, yet the list holds no "in:reward".
  EXPECT_EQ(events, (std::vector<std::string>{"in:displayed:NextLevel", "in:revenue", "in:hidden"}));
}

TEST_F(LocalAdNetworkTest, AdsRunUnseenWithoutAnOverlayLayer) {
  net.SetOverlayParent(nullptr);
  Net::Settings s;
  s.autoClose = Net::AutoClose::AfterReward;
  Start(s);
  LoadRewarded();
  net.ShowRewardedAd("rv", "p");
  // Covers the default length of 5 s and the automatic close. The events match those of an ad with
  // an overlay.
  loop.Advance(6);
  EXPECT_EQ(events, (std::vector<std::string>{"rv:displayed:p", "rv:revenue", "rv:reward", "rv:hidden"}));
  EXPECT_EQ(layer.ChildCount(), 0u);
}

TEST_F(LocalAdNetworkTest, BannerIsAStripAtTheBottomWhileShownAndLoaded) {
  Start({});
  net.CreateBanner("bn", Net::BannerPosition::BottomCenter);
  net.SetBannerBackgroundColor("bn", Color{0, 0, 0, 0});
  // Showing before the load is remembered: the strip appears once the banner is both loaded and
  // shown.
  net.ShowBanner("bn");
  EXPECT_FALSE(net.IsBannerVisible("bn")) << "not loaded yet";
  loop.Advance(1);
  ASSERT_TRUE(net.IsBannerVisible("bn"));
  Node* strip = layer.FindChild("AdBanner");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->Active());
  // Top plus height meets the layer's lower edge, 1280 from the fixture's SetSize.
  EXPECT_FLOAT_EQ(strip->TopLeft().y + strip->Size().y, 1280);
  EXPECT_EQ(strip->Get<Image>()->color.a, 0) << "transparent background";
  strip->Find("Ad")->Get<Button>()->Click();
  net.HideBanner("bn");
  EXPECT_FALSE(strip->Active());
  // Showing the same banner again makes it active without a second loaded or revenue event.
  net.ShowBanner("bn");
  loop.RunFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"bn:loaded", "bn:revenue", "bn:clicked"}))
      << "revenue is paid once per banner ad";
}

TEST(LocalAdNetworkSettings, EnvironmentSwitches) {
  struct Case {
    const char* name;
    const char* value;
    // These defaults equal the network's own, so a row spells out fields only as far as the one
    // its variable changes. Values that are rejected, such as "half", must leave them as they are.
    double fill = 1, delay = 0.5, length = 5;
    bool fails = false;
    Net::AutoClose close = Net::AutoClose::Off;
  } cases[] = {
      {"WORDPOLL_ADS_FILL", "never", 0},
      {"WORDPOLL_ADS_FILL", "always", 1},
      {"WORDPOLL_ADS_FILL", "0.25", 0.25},
      {"WORDPOLL_ADS_FILL", "1.5", 1},  // out of range: ignored
      {"WORDPOLL_ADS_FILL", "half", 1},
      {"WORDPOLL_ADS_DISPLAY_FAIL", "1", 1, 0.5, 5, true},
      {"WORDPOLL_ADS_DISPLAY_FAIL", "yes", 1, 0.5, 5, false},
      {"WORDPOLL_ADS_LOAD_DELAY", "3", 1, 3},
      {"WORDPOLL_ADS_LOAD_DELAY", "-1", 1, 0.5},
      {"WORDPOLL_ADS_LENGTH", "0.5", 1, 0.5, 0.5},
      {"WORDPOLL_ADS_LENGTH", "5s", 1, 0.5, 5},
      {"WORDPOLL_ADS_AUTOCLOSE", "reward", 1, 0.5, 5, false, Net::AutoClose::AfterReward},
      {"WORDPOLL_ADS_AUTOCLOSE", "early", 1, 0.5, 5, false, Net::AutoClose::Early},
      {"WORDPOLL_ADS_AUTOCLOSE", "sometimes", 1, 0.5, 5, false, Net::AutoClose::Off},
  };
  for (const Case& c : cases) {
    setenv(c.name, c.value, 1);
    const Net::Settings s = Net::SettingsFromEnvironment();
    // Cleared straight after reading, so one row's variable cannot affect the next.
    unsetenv(c.name);
    EXPECT_DOUBLE_EQ(s.fillRate, c.fill) << c.name << "=" << c.value;
    EXPECT_DOUBLE_EQ(s.loadDelay, c.delay) << c.name << "=" << c.value;
    EXPECT_DOUBLE_EQ(s.adLength, c.length) << c.name << "=" << c.value;
    EXPECT_EQ(s.displayFails, c.fails) << c.name << "=" << c.value;
    EXPECT_EQ(s.autoClose, c.close) << c.name << "=" << c.value;
  }

  // Settings given by code win over the environment.
  setenv("WORDPOLL_ADS_FILL", "never", 1);
  Net net;
  Net::Settings mine;
  mine.fillRate = 0.75;
  net.SetSettings(mine);
  net.ApplyEnvironment();
  EXPECT_DOUBLE_EQ(net.GetSettings().fillRate, 0.75);
  // Gives up the settings made by code, so the next ApplyEnvironment takes "never" and the fill
  // rate becomes 0.
  net.ClearSettings();
  net.ApplyEnvironment();
  EXPECT_DOUBLE_EQ(net.GetSettings().fillRate, 0);
  unsetenv("WORDPOLL_ADS_FILL");
}

TEST_F(LocalAdNetworkTest, DestroyingTheNetworkRemovesItsOverlayAndDropsPendingCallbacks) {
  // On the heap, so it can be destroyed in mid-test while the loop and the layer live on.
  auto other = std::make_unique<Net>();
  int calls = 0;
  other->SetOverlayParent(&layer);
  other->SetSdkKey("key");
  other->OnSdkInitializedEvent = [&] { ++calls; };
  other->InitializeSdk();
  loop.RunFrame();
  other->Rewarded.OnAdLoadedEvent = [&](const std::string&, const Net::AdInfo&) { ++calls; };
  other->LoadRewardedAd("rv");
  loop.Advance(1);
  other->ShowRewardedAd("rv", "p");
  loop.RunFrame();
  ASSERT_NE(layer.FindChild("AdFullscreen"), nullptr);
  // Queues the hidden event without delivering it, so the handler set on the next line would still
  // catch it.
  other->CloseAd();
  other->Rewarded.OnAdHiddenEvent = [&](const std::string&, const Net::AdInfo&) { ++calls; };
  other.reset();
  // Runs the frames in which the queued event would have arrived. The count stays at 2, one for
  // the start and one for the load; a third would be the hidden event.
  loop.Advance(1);
  EXPECT_EQ(calls, 2) << "the hidden callback was queued for a network that no longer exists";
  EXPECT_EQ(layer.ChildCount(), 0u);
}

}  // namespace
}  // namespace wp

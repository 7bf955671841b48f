// The ads gateway end to end against the local ad network, on the virtual clock: the entry points
// on AssetController, the bridge's callbacks, reloading, counters and milestones, and the idle
// interstitial.
#include "ServicesTestSupport.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "frame/Clock.h"
#include "frame/EventListener.h"
#include "frame/StoreKeys.h"
#include "services/BridgeController.h"
#include "state/AssetController.h"
#include "state/SessionTally.h"
#include "ui/AdsTestScene.h"
#include "ui/ClickController.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace wp {
namespace {

using Net = LocalAdNetwork;

// Gives the level idle test a session to register; both prop events are swallowed.
struct FakeSession : SessionTally {
  void AddAddPropEvent(int, int) override {}
  void AddMinusPropEvent(int, int) override {}
  ~FakeSession() override = default;
};

// Records the ad events of the bus.
struct AdEvents : Owned {
  // The subscriptions are made while the fixture is being constructed, so they are in place before
  // SetUp resets the bridge and before any ad is loaded.
  AdEvents() {
    for (EventKey key : kKeys) tokens.push_back(EventListener::Instance().Subscribe(key, {this, &AdEvents::On}));
  }
  void On(int key, const EventArgs*) { keys.push_back(key); }
  int Count(EventKey key) const {
    return static_cast<int>(std::count(keys.begin(), keys.end(), static_cast<int>(key)));
  }

  // Count returns 0 for a key that is not in this table, so a new expectation on another event
  // needs its key added here first.
  static constexpr EventKey kKeys[] = {EventKey::ADS_REWARDED_LOADED,
                                       EventKey::ADS_REWARDED_DISPLAYED,
                                       EventKey::ADS_REWARDED_HIDDEN,
                                       EventKey::ADS_REWARDED_CLICKED,
                                       EventKey::ADS_REWARDED_DISPLAY_FAILED,
                                       EventKey::ADS_INTER_LOADED,
                                       EventKey::ADS_INTER_DISPLAYED,
                                       EventKey::ADS_INTER_HIDDEN,
                                       EventKey::ADS_INTER_CLICKED,
                                       EventKey::ADS_SHOW,
                                       EventKey::ADS_HIDE};
  std::vector<int> keys;
  std::vector<EventSubscription> tokens;
};

// Runs the bridge and the local network on the loop's virtual time: a test starts them, shows an
// ad through assets, advances m_loop, and then reads handlers, events, log lines and analytics
// records.
class AdsGatewayTest : public stest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The bridge is one instance shared by the whole process, so it is reset here and again in
    // TearDown to keep counters and loaded ads from reaching the next test.
    Bridge().ResetForTesting();
    // The lambda reads this fixture's member, which is why TearDown installs an empty source
    // before the fixture goes. No test changes now, so the calendar day stays the same however far
    // the loop is advanced.
    Clock::SetSource([this] { return now; });
    assets = std::make_unique<AssetController>();
    // Grade 5 is past the grade 4 at which interstitials start, so tests about other rules are not
    // refused for their grade.
    assets->SetGameGradeNumber(5);
    layer.SetSize(720, 1280);
  }
  void TearDown() override {
    click.reset();
    assets.reset();
    Bridge().ResetForTesting();
    Clock::SetSource({});
    EngineFixture::TearDown();
  }

  static BridgeController& Bridge() { return BridgeController::Instance(); }
  Net& Network() { return Bridge().AdNetwork(); }

  // Without the key the unit ids are still filled in, so the missing key is the one difference
  // between the two configurations.
  static GlobalConfig Config(bool withKey = true) {
    GlobalConfig config;
    config.TaAppId = "ta-app";
    if (withKey) config.MaxSdkKey = "sdk-key";
    config.MaxRewardedUnitId = "rewarded-unit";
    config.MaxInterstitialUnitId = "inter-unit";
    config.MaxBannerUnitId = "banner-unit";
    return config;
  }
  // Starts the bridge with the network set up as given, and waits for the first ads.
  void Start(Net::Settings settings = {}, bool withKey = true) {
    // Settings and overlay parent go in before Initialize, so the first loads already run under
    // them.
    Network().SetSettings(settings);
    Network().SetOverlayParent(&layer);
    Bridge().Initialize(Config(withKey));
    // The wait follows the configured delay, with 0.2 s on top for the results to come through.
    m_loop.Advance(settings.loadDelay + 0.2);
  }
  // Runs one rewarded video of `kind` to its end or closes it early; returns the show result.
  bool WatchRewarded(bool toTheEnd, int* over = nullptr, int* fail = nullptr) {
    // True means the show was accepted, not that a reward was earned: a display failure also ends
    // in true, and the outcome is told by the counters. Either counter may be null when the caller
    // does not need it.
    const bool shown = assets->ShowRewardVideoAds(
        RewardVideoType::FreeCoin,
        [over] {
          if (over) ++*over;
        },
        [fail] {
          if (fail) ++*fail;
        });
    if (!shown) return false;
    // A full watch waits out the ad's length; an early close comes after 1 s. The 0.2 s after
    // CloseAd gives the closing callbacks time to run before the caller checks anything.
    m_loop.Advance(toTheEnd ? Network().GetSettings().adLength + 0.2 : 1);
    Network().CloseAd();
    m_loop.Advance(0.2);
    return true;
  }
  void SetFirstLoginDay(std::optional<int> daysAgo) {
    if (!daysAgo) {
      m_prefs->DeleteKey(std::string(StoreKeys::FirstLoginDay.literal));
      return;
    }
    // Counts back from the fixed day: with now on 9 March 2024, 3 days ago stores 6 March. An
    // empty value removes the key instead, as for a player with no recorded first login.
    const DateTime first = Clock::DateOf(now) - std::chrono::days(*daysAgo);
    m_prefs->SetString(std::string(StoreKeys::FirstLoginDay.literal), Clock::ToText(first));
  }
  // Recovers the milestone names from the log by cutting off the fixed prefix. The result is
  // sorted, so expected lists must be in alphabetical order, not in the order of reporting.
  std::vector<std::string> Milestones() const {
    static const std::string kPrefix = "TrackEventAdjust name is ";
    std::vector<std::string> names;
    for (const auto& line : m_log.lines) {
      if (line.message.rfind(kPrefix, 0) == 0) names.push_back(line.message.substr(kPrefix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Returns just the properties of the matching records, in file order. An empty event matches
  // records of the type whatever their event, which is how user_add records are fetched.
  std::vector<nlohmann::json> Records(std::string_view type, std::string_view event = "") {
    std::vector<nlohmann::json> found;
    for (auto& record : jsonlines::ReadAll(m_dir.File(AnalyticsService::kLogFile))) {
      if (record["type"] == type && (event.empty() || record.value("event", "") == event))
        found.push_back(record["properties"]);
    }
    return found;
  }
  // Compares whole messages, so a show line has to be given with its placement at the end.
  int LogCount(std::string_view message) const {
    int n = 0;
    for (const auto& line : m_log.lines) n += line.message == message;
    return n;
  }

  // Declared ahead of the other members, so the capture is running before they are constructed and
  // ends after they are destroyed.
  support::LogCapture m_log;
  DateTime now = *Clock::Make(2024, 3, 9, 12, 0, 0);
  Node layer{"AdLayer"};
  std::unique_ptr<AssetController> assets;
  std::unique_ptr<ClickController> click;
  AdEvents events;
};

// --- no key

TEST_F(AdsGatewayTest, WithoutAnSdkKeyNothingStartsAndEveryShowIsRefused) {
  Start({}, /*withKey=*/false);
  EXPECT_FALSE(Bridge().IsAdsInitialized());
  EXPECT_FALSE(Network().IsInitialized());
  EXPECT_TRUE(Network().LoadHistory().empty());

  // One counter serves all four handlers, so a final 0 proves that none of them ran.
  int handlers = 0;
  EXPECT_FALSE(assets->ShowRewardVideoAds(
      RewardVideoType::GemVideo, [&] { ++handlers; }, [&] { ++handlers; }));
  EXPECT_FALSE(assets->ShowInterstitialAds([&] { ++handlers; }, [&] { ++handlers; }, "NextRound"));
  // The banner request is accepted even though ads cannot start; the empty layer below shows that
  // nothing came of it.
  EXPECT_TRUE(assets->ShowBannerAds());
  m_loop.Advance(5);
  EXPECT_EQ(handlers, 0);
  EXPECT_EQ(layer.ChildCount(), 0u);
  EXPECT_EQ(Records("track", "ad_video_view"),
            (std::vector<nlohmann::json>{{{"ad_id", "GemVideo"}, {"ad_scene", "Quiz"}, {"video_show_result", false}}}));
  EXPECT_EQ(assets->GameIsPlayVideo(), 1) << "a refused interstitial leaves the flag to its caller";
  EXPECT_EQ(assets->GameShowInterstitialAdsCount(), 0);
}

// --- rewarded

TEST_F(AdsGatewayTest, RewardedRunsExactlyOneHandlerAndReportsTheView) {
  // The columns over and fail are the expected runs of the two handlers and add up to 1 in each
  // row.
  struct Case {
    const char* name;
    bool toTheEnd;
    bool displayFails;
    bool home;
    int over, fail;
    const char* scene;
    int received;
  } cases[] = {
      {"watched to the end, home", true, false, true, 1, 0, "Home", 1},
      {"closed before the reward, game", false, false, false, 0, 1, "Game", 0},
      {"display failed", true, true, false, 0, 1, "Game", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one fixture, so the bridge, the analytics file, the stored reward counter and
    // the recorded events are all cleared before each. Otherwise the second row would still count
    // the first row's reward.
    Bridge().ResetForTesting();
    std::filesystem::remove(m_dir.File(AnalyticsService::kLogFile));
    m_prefs->DeleteKey(std::string(StoreKeys::RewardADSReceivedCount.literal));
    events.keys.clear();
    assets->SetHomeScreenExists(c.home);
    Net::Settings s;
    s.displayFails = c.displayFails;
    Start(s);
    ASSERT_TRUE(Bridge().IsRewardedAvailable());

    int over = 0, fail = 0;
    // The show is accepted in all three rows; a display failure arrives later, through the fail
    // handler.
    ASSERT_TRUE(WatchRewarded(c.toTheEnd, &over, &fail));
    EXPECT_EQ(over, c.over);
    EXPECT_EQ(fail, c.fail);
    EXPECT_EQ(Records("track", "ad_video_view"),
              (std::vector<nlohmann::json>{
                  {{"ad_id", "GetFreeCoin"}, {"ad_scene", c.scene}, {"video_show_result", c.over == 1}}}));
    EXPECT_EQ(Bridge().RewardADSReceivedCount(), c.received);
    EXPECT_EQ(Records("user_add").size(), static_cast<std::size_t>(c.received));
    // ADS_SHOW and ADS_HIDE come as a pair around an ad that reached the screen, so a failed
    // display raises neither.
    EXPECT_EQ(events.Count(EventKey::ADS_SHOW), c.displayFails ? 0 : 1);
    EXPECT_EQ(events.Count(EventKey::ADS_HIDE), c.displayFails ? 0 : 1);
    EXPECT_EQ(events.Count(EventKey::ADS_REWARDED_DISPLAY_FAILED), c.displayFails ? 1 : 0);
    // Keeps the index below from reading an empty list in the rows without a reward.
    if (c.received) {
      EXPECT_EQ(Records("user_add")[0], (nlohmann::json{{"total_reward_ad_num", 1}}));
    }
    m_loop.Advance(1);
    EXPECT_TRUE(Bridge().IsRewardedAvailable()) << "the next video is loaded after each one";
  }
}

TEST_F(AdsGatewayTest, RewardedWithNothingReadyAsksForALoadAndRunsNoHandler) {
  Net::Settings s;
  // No load fills at this rate, so the show finds nothing ready.
  s.fillRate = 0;
  Start(s);
  int handlers = 0;
  EXPECT_FALSE(assets->ShowRewardVideoAds(
      RewardVideoType::HintRound, [&] { ++handlers; }, [&] { ++handlers; }));
  m_loop.Advance(1);
  EXPECT_EQ(handlers, 0);
  EXPECT_EQ(Records("track", "ad_video_view").back()["ad_id"], "HintRound");
  EXPECT_EQ(Network().LoadHistory().back().unitId, "rewarded-unit");
}

TEST_F(AdsGatewayTest, UnknownKindUsesAnEmptyPlacement) {
  Start();
  // The out-of-range kind is still shown, and null handlers are accepted.
  ASSERT_TRUE(assets->ShowRewardVideoAds(static_cast<RewardVideoType>(99), nullptr, nullptr));
  // The placement is read after one frame, as the ad is not looked for on the network in the same
  // call.
  m_loop.RunFrame();
  EXPECT_EQ(Network().ShowingPlacement(), "");
}

// --- interstitial

TEST_F(AdsGatewayTest, InterstitialsStartAtGradeFour) {
  // The flag and count columns tell a refusal by grade from a missing ad: here the flag stays 0,
  // while a show refused for want of a key leaves it at 1.
  struct Case {
    int grade;
    bool shown;
    int flag, count;
  } cases[] = {{3, false, 0, 0}, {4, true, 1, 1}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    assets->SetGameGradeNumber(c.grade);
    // A set flag refuses the next interstitial by itself, so it is cleared to leave the grade as
    // the deciding condition.
    assets->SetGameIsPlayVideo(0);
    EXPECT_EQ(assets->ShowInterstitialAds(nullptr, nullptr, "NextRound"), c.shown);
    EXPECT_EQ(assets->GameIsPlayVideo(), c.flag);
    EXPECT_EQ(assets->GameShowInterstitialAdsCount(), c.count);
  }
  EXPECT_EQ(LogCount("---------Show-Interstitial--------NextRound"), 1);
}

TEST_F(AdsGatewayTest, ASecondInterstitialWhileTheFlagIsSetIsRefusedWithoutTouchingTheNetwork) {
  Start();
  int closed = 0, second = 0;
  ASSERT_TRUE(assets->ShowInterstitialAds([&] { ++closed; }, nullptr, "NextRound"));
  m_loop.RunFrame();
  // Taken once the first ad is up, so any load caused by the refused call would show as a
  // difference.
  const std::size_t loads = Network().LoadHistory().size();
  // A different placement is passed so that the check below can tell which of the two ads is
  // showing.
  EXPECT_FALSE(assets->ShowOhterInterstitialAds([&] { ++second; }, [&] { ++second; }, "BackGame"));
  EXPECT_EQ(Network().ShowingPlacement(), "NextRound");
  EXPECT_EQ(Network().LoadHistory().size(), loads);
  Network().CloseAd();
  m_loop.Advance(0.5);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(events.Count(EventKey::ADS_INTER_DISPLAYED), 1);
  EXPECT_EQ(events.Count(EventKey::ADS_INTER_HIDDEN), 1);
  EXPECT_EQ(Bridge().InterstitialADSDisplayCount(), 1);
  EXPECT_EQ(Records("user_add"), (std::vector<nlohmann::json>{{{"total_inter_ad_num", 1}}}));
}

TEST_F(AdsGatewayTest, InterstitialDisplayFailureRunsTheFailureHandlerOnly) {
  Net::Settings s;
  s.displayFails = true;
  Start(s);
  int closed = 0, failed = 0;
  // The call returns true before the display fails; the failure is reported through the second
  // handler, and the display counter stays at 0.
  ASSERT_TRUE(assets->ShowInterstitialAds([&] { ++closed; }, [&] { ++failed; }, "NextLevel"));
  m_loop.Advance(1);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(Bridge().InterstitialADSDisplayCount(), 0);
}

// --- reloading

TEST_F(AdsGatewayTest, FailedLoadsBackOffAndASuccessResetsTheWait) {
  Net::Settings s;
  s.fillRate = 0;
  // With no load delay a failure is immediate, so the gap between two loads is the back-off wait
  // alone.
  s.loadDelay = 0;
  Start(s);
  // The waits add up to 190 s; the extra second lets the last retry fall inside the run.
  m_loop.Advance(2 + 4 + 8 + 16 + 32 + 64 + 64 + 1);
  std::vector<double> times;
  for (const auto& load : Network().LoadHistory()) {
    // Other units load on their own schedule, so their entries would spoil the gaps.
    if (load.unitId == "rewarded-unit") times.push_back(load.time);
  }
  const std::vector<double> waits{2, 4, 8, 16, 32, 64, 64};
  // Seven waits need at least eight load times, and the loop below reads times[i + 1].
  ASSERT_GE(times.size(), waits.size() + 1);
  for (std::size_t i = 0; i < waits.size(); ++i) {
    EXPECT_NEAR(times[i + 1] - times[i], waits[i], 0.1) << "wait " << i;
  }
  // Each rewarded load so far has failed, so the retry counter equals their number.
  EXPECT_EQ(Bridge().RewardedRetryCount(), static_cast<int>(times.size()));

  // A load that fills resets the series: after the next failure the wait is 2 s again.
  s.fillRate = 1;
  Network().SetSettings(s);
  // Longer than the 64 s cap, so the pending retry is sure to fall within it and fill.
  m_loop.Advance(65);
  ASSERT_TRUE(Bridge().IsRewardedAvailable());
  EXPECT_EQ(Bridge().RewardedRetryCount(), 0);
  s.fillRate = 0;
  // The new rate applies to later loads; the video that has just loaded can still be watched.
  Network().SetSettings(s);
  ASSERT_TRUE(WatchRewarded(true));  // closing asks for the next video, which fails
  const double failedLoad = Network().LoadHistory().back().time;
  // Just over the first wait of 2 s, so one retry happens and the next, 4 s later, does not.
  m_loop.Advance(2.2);
  EXPECT_NEAR(Network().LoadHistory().back().time - failedLoad, 2, 0.1);
  // One failure from the load after closing and one from its retry.
  EXPECT_EQ(Bridge().RewardedRetryCount(), 2);
}

// The delay doubles from 1 s and stays at 64 s from n = 6 on. The first failure already waits 2 s,
// so the reloading series begins at n = 1.
TEST(AdsBackOff, DelaySeries) {
  const double expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int n = 0; n < 9; ++n) EXPECT_DOUBLE_EQ(BridgeController::RetryDelaySeconds(n), expected[n]) << n;
}

// --- milestones

TEST_F(AdsGatewayTest, MilestonesFallOnTheirDays) {
  // The suffix of a view milestone follows the day: days 2 and 3 report _3, days 5 and 7 _7, days
  // 8 and 15 _15, days 16 and 30 _30, while days 0 and 31 report none.
  enum class Show { Rewarded, Interstitial };
  struct Case {
    const char* name;
    std::optional<int> daysAgo;  // first login day; nullopt: none stored
    Show show;
    // Counters as they stand before the one ad each row shows, usually one short of a limit. "45
    // ads in all" is 9 + 35 + 1. Day 30 has 100 + 299 + 1 = 400 in all and 300 interstitials, so
    // two milestones fall together.
    int rewardedBefore, interBefore, receivedBefore;
    std::vector<std::string> expected;
  } cases[] = {
      {"3rd rewarded, any day", std::nullopt, Show::Rewarded, 2, 0, 5, {"REWARD_AD_3"}},
      {"first day: revenue and 2nd reward", 0, Show::Rewarded, 0, 0, 1, {"RECEIVED_REWARD_2", "REWARD_REVENUE_1"}},
      {"day 1: 2nd reward counts only on day 0", 1, Show::Rewarded, 0, 0, 1, {}},
      {"day 2: 12 rewarded", 2, Show::Rewarded, 11, 0, 20, {"REWARD_VIEW_T1_3"}},
      {"day 2: 45 ads in all", 2, Show::Rewarded, 9, 35, 20, {"AD_VIEW_T1_3"}},
      {"day 0: 12 rewarded is no window", 0, Show::Rewarded, 11, 0, 20, {"REWARD_REVENUE_1"}},
      {"day 3: 8th reward", 3, Show::Rewarded, 0, 0, 7, {"RECEIVED_REWARD_8"}},
      {"day 4: 8th reward too late", 4, Show::Rewarded, 0, 0, 7, {}},
      {"day 7: 25 rewarded", 7, Show::Rewarded, 24, 0, 30, {"REWARD_VIEW_T1_7"}},
      {"day 15: 220 in all", 15, Show::Rewarded, 99, 120, 200, {"AD_VIEW_T1_15"}},
      {"day 16: 110 rewarded", 16, Show::Rewarded, 109, 0, 200, {"REWARD_VIEW_T1_30"}},
      {"day 31: nothing", 31, Show::Rewarded, 109, 0, 200, {}},
      {"first day: 5th interstitial", 0, Show::Interstitial, 0, 4, 0, {"FINISH_INTER_5", "INTER_REVENUE_1"}},
      {"day 1: 5th interstitial", 1, Show::Interstitial, 0, 4, 0, {}},
      {"day 3: 33 interstitials", 3, Show::Interstitial, 0, 32, 0, {"INTER_VIEW_T1_3"}},
      {"day 5: 100 in all", 5, Show::Interstitial, 40, 59, 0, {"AD_VIEW_T1_7"}},
      {"day 8: 150 interstitials", 8, Show::Interstitial, 0, 149, 0, {"INTER_VIEW_T1_15"}},
      {"day 30: 400 in all", 30, Show::Interstitial, 100, 299, 0, {"AD_VIEW_T1_30", "INTER_VIEW_T1_30"}},
  };
  Net::Settings s;
  // Ads close themselves once the reward is due, so both kinds run through without CloseAd and a
  // rewarded video also raises the received counter.
  s.autoClose = Net::AutoClose::AfterReward;
  Start(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFirstLoginDay(c.daysAgo);
    Bridge().SetRewardADSDisplayCount(c.rewardedBefore);
    Bridge().SetInterstitialADSDisplayCount(c.interBefore);
    Bridge().SetRewardADSReceivedCount(c.receivedBefore);
    // The previous interstitial row left the flag set, which would refuse the next one.
    assets->SetGameIsPlayVideo(0);
    // Milestones reads the whole captured log, so the earlier rows' lines have to go.
    m_log.lines.clear();
    const bool shown = c.show == Show::Rewarded
                           ? assets->ShowRewardVideoAds(RewardVideoType::FreeCoin, nullptr, nullptr)
                           : assets->ShowInterstitialAds(nullptr, nullptr, "NextRound");
    ASSERT_TRUE(shown);
    m_loop.Advance(s.adLength + 1);
    // An ad still on screen would carry over into the next row, so the test stops here instead.
    ASSERT_FALSE(Network().IsShowingAd());
    EXPECT_EQ(Milestones(), c.expected);
  }
}

// --- banner

TEST_F(AdsGatewayTest, BannerAskedForDuringStartUpAppearsOnceTheAdsAreUp) {
  // Start is not used because it waits until the ads are up, and the banner has to be asked for
  // before that.
  Network().SetOverlayParent(&layer);
  Bridge().Initialize(Config());
  EXPECT_TRUE(assets->ShowBannerAds());  // the SDK is still starting
  m_loop.Advance(1);
  Node* banner = layer.FindChild("AdBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->Active());
  EXPECT_EQ(LogCount("ads InitializeBanner bannerUnitId=banner-unit"), 1);
  assets->HideBannerAds();
  // Hiding leaves the node in place and switches it off, so the pointer found earlier can still be
  // read.
  EXPECT_FALSE(banner->Active());
}

// --- idle interstitial

TEST_F(AdsGatewayTest, LevelIdleTimerShowsTwoInterstitialsAtMostAndPausesDuringThem) {
  Start();
  FakeSession session;
  assets->SetPlaySession(&session);
  click = std::make_unique<ClickController>();
  // Begins the idle count of a level.
  click->GameClearTotalTime();
  EXPECT_FALSE(click->TimeIsOver);

  // Stops just short of the idle ad, so that the touch has a nearly full count to clear.
  m_loop.Advance(29.5);
  PointerInput touch(layer);
  touch.Down({360, 640});  // a touch anywhere starts the count over
  touch.Up({360, 640});
  // The ad is due between 29.4 and 29.7 s after the touch, which is about 59 s from the start. Had
  // the touch been ignored, it would have been up long before this check.
  m_loop.Advance(29.4);
  EXPECT_FALSE(Network().IsShowingAd());
  m_loop.Advance(0.3);
  ASSERT_TRUE(Network().IsShowingAd());
  EXPECT_EQ(Network().ShowingPlacement(), "LevelNoOperations");
  EXPECT_EQ(LogCount("-----------NoOperations-----"), 1);
  EXPECT_EQ(assets->GameIsPlayVideo(), 1);

  // Longer than a whole idle period: if the count ran on under the ad, TotalTime could not still
  // be 0.
  m_loop.Advance(45);  // the ad stays up: the count is paused
  EXPECT_TRUE(click->bInADS);
  EXPECT_EQ(click->TotalTime, 0);
  Network().CloseAd();
  m_loop.Advance(0.2);
  EXPECT_FALSE(click->bInADS);
  EXPECT_EQ(assets->GameIsPlayVideo(), 0) << "the idle ad clears the flag when it closes";

  m_loop.Advance(30.5);
  ASSERT_TRUE(Network().IsShowingAd()) << "the second idle interstitial of the level";
  Network().CloseAd();
  // Room for several more idle periods, so the absence of a third ad shows the limit of two per
  // level.
  m_loop.Advance(200);
  EXPECT_FALSE(Network().IsShowingAd());
  EXPECT_TRUE(click->TimeIsOver);
  EXPECT_EQ(click->GameShowInterstitialCount, 2);
  EXPECT_EQ(LogCount("---------Show-Interstitial--------LevelNoOperations"), 2);
  // Both lines are information, so they survive a release run's minimum level.
  for (const char* message : {"-----------NoOperations-----", "---------Show-Interstitial--------LevelNoOperations"}) {
    SCOPED_TRACE(message);
    // Finds the first line with the message; the assertion below it must come before the iterator
    // is read.
    const auto line =
        std::find_if(m_log.lines.begin(), m_log.lines.end(), [&](const auto& l) { return l.message == message; });
    ASSERT_NE(line, m_log.lines.end());
    EXPECT_EQ(line->level, log::kInfo);
    EXPECT_EQ(line->tag, "module_normal");
  }

  // The next level starts the count over.
  click->GameClearTotalTime();
  // TimeIsOver was true before the restart, so a new ad here shows that both the count and the
  // limit were cleared.
  m_loop.Advance(30.5);
  EXPECT_TRUE(Network().IsShowingAd());
}

TEST_F(AdsGatewayTest, HomeIdleTimerKeepsGoingAndCleansUpAfterARefusal) {
  Net::Settings s;
  // The ads close by themselves, so the idle count can resume without the test stepping in.
  s.autoClose = Net::AutoClose::Early;
  s.adLength = 4;
  Start(s);
  assets->SetHomeScreenExists(true);
  click = std::make_unique<ClickController>();
  click->StartNoClickEvent();
  // Each round of 33.5 s has room for one idle period and the ad that follows it.
  m_loop.Advance(2 * 33.5);
  EXPECT_EQ(LogCount("---------Show-Interstitial--------HomeNoOperations"), 2);
  EXPECT_EQ(assets->GameIsPlayVideo(), 0);

  // The third ad is loaded already; the one after it never fills.
  s.fillRate = 0;
  // The rate is changed while the third ad is waiting: that one still shows, and the load after it
  // stays empty.
  Network().SetSettings(s);
  m_loop.Advance(33.5);
  EXPECT_EQ(LogCount("---------Show-Interstitial--------HomeNoOperations"), 3);
  // A third ad has been shown and the timer still runs, so the limit of two per level does not
  // hold on the home screen.
  EXPECT_FALSE(click->TimeIsOver);

  // No ad ready: the idle path clears the flag it set, so the next caller is not refused.
  m_loop.Advance(31);
  // The fourth idle period ends and is logged, but the number of shows stays at 3 because no ad is
  // ready.
  EXPECT_EQ(LogCount("-----------NoOperations-----"), 4);
  EXPECT_EQ(LogCount("---------Show-Interstitial--------HomeNoOperations"), 3);
  EXPECT_EQ(assets->GameIsPlayVideo(), 0);
  // The return value is not checked because there is still no ad. What counts is the flag, which
  // this call could set to 1 only by getting past the check for it.
  assets->ShowInterstitialAds(nullptr, nullptr, "FinishGame");
  EXPECT_EQ(assets->GameIsPlayVideo(), 1) << "the next caller got past the flag";
}

TEST_F(AdsGatewayTest, ASecondClickControllerStaysInert) {
  click = std::make_unique<ClickController>();
  // Created while click is alive, so it finds the place taken; Instance goes on returning the
  // first controller.
  ClickController second;
  EXPECT_TRUE(second.IsDuplicate());
  EXPECT_EQ(ClickController::Instance(), click.get());
  second.StartNoClickEvent();
  // StartNoClickEvent has no effect on a duplicate: its timer still counts as over.
  EXPECT_TRUE(second.TimeIsOver);
}

// --- test scene

TEST_F(AdsGatewayTest, TestSceneDrivesEveryPathOnTheBridgesOwnAdLayer) {
  // The bridge starts before any screen exists; its ads find the persistent root when shown.
  Bridge().Initialize(Config());
  SceneManager scenes(m_loop);
  Engine().scenes = &scenes;
  ASSERT_TRUE(RegisterAdsTestScene(scenes));
  scenes.LoadScene(kAdsTestScene);
  m_loop.Advance(1);
  Node& stage = scenes.Stage();
  // A failed ASSERT inside the lambda leaves the lambda only; the test goes on with the next step.
  // The frame after the click lets its effect appear before anything is looked up.
  auto tap = [&](const char* path) {
    Node* node = stage.Find(path);
    ASSERT_NE(node, nullptr) << path;
    ASSERT_TRUE(node->Get<Button>()->Click()) << path;
    m_loop.RunFrame();
  };
  // Looks the text up anew on each call, so it reflects the latest outcome.
  auto result = [&] { return stage.Find("AdsTestScene/Result")->Get<Text>()->text; };

  tap("AdsTestScene/Rewarded");
  ASSERT_NE(stage.Find("Persistent/AdLayer/AdFullscreen"), nullptr);
  // Long enough for the reward to be earned; the second video is closed after 1 s, which is too
  // early.
  m_loop.Advance(5.1);
  tap("Persistent/AdLayer/AdFullscreen/Close");
  m_loop.Advance(0.5);
  EXPECT_EQ(result(), "Rewarded: watched to the end, reward granted.");

  tap("AdsTestScene/Rewarded");
  m_loop.Advance(1);
  tap("Persistent/AdLayer/AdFullscreen/Close");
  m_loop.Advance(0.5);
  EXPECT_EQ(result(), "Rewarded: closed before the end, no reward.");

  tap("AdsTestScene/Interstitial");
  tap("Persistent/AdLayer/AdFullscreen/Close");
  m_loop.Advance(0.5);
  EXPECT_EQ(result(), "Interstitial: closed.");
  // The flag is back at 0 once the scene's interstitial has closed, so a later one is not refused.
  EXPECT_EQ(assets->GameIsPlayVideo(), 0);

  tap("AdsTestScene/Banner");
  m_loop.Advance(0.2);
  ASSERT_NE(stage.Find("Persistent/AdLayer/AdBanner"), nullptr);
  EXPECT_TRUE(stage.Find("Persistent/AdLayer/AdBanner")->Active());
  // Two videos were opened and one was watched to the end, so a single reward is counted.
  EXPECT_EQ(stage.Find("AdsTestScene/Rewards")->Get<Text>()->text, "Rewards granted here: 1");

  // The ad layer sits on this stage and Engine() points at a local object, so the bridge is reset
  // and the pointer cleared before scenes is destroyed.
  Bridge().ResetForTesting();
  Engine().scenes = nullptr;
}

}  // namespace
}  // namespace wp

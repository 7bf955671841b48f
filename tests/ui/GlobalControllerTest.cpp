// GlobalController: the start order with its configuration fallbacks, the single-instance rule,
// login days and online time on a virtual clock, focus changes reaching the game state.
#include "support/EngineSupport.h"

#include "content/ResourceController.h"
#include "engine/Engine.h"
#include "engine/Loop.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "frame/Clock.h"
#include "frame/EventListener.h"
#include "frame/StoreKeys.h"
#include "locale/LocalizationController.h"
#include "services/BridgeController.h"
#include "services/JsonLines.h"
#include "state/AssetController.h"
#include "ui/GlobalController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

namespace wp::test {
namespace {

namespace fs = std::filesystem;
using support::LogCapture;

// Starts GlobalController on a temporary data folder and checks what it stores, logs and reports.
// Launch imitates a new process: it drops the controller and its services, opens the same database
// again and sends the login event, so that what was written to disk carries over. Calendar days
// come from the field now and online seconds from the virtual loop, and the two move
// independently. Results are read from the controller's accessors, from captured log lines and
// from the analytics log file, which keeps growing over the launches of one test.
class GlobalControllerTest : public ::testing::Test {
 protected:
  GlobalControllerTest() {
    fs::create_directories(m_dir.Path() / "shipped" / "Resources");
    platform.SetPersistentDataPath((m_dir.Path() / "data").string());
    platform.SetShippedDataPath((m_dir.Path() / "shipped").string());
    platform.SetLanguage(DeviceLanguage{});
    fs::create_directories(m_dir.Path() / "data");
    Engine().platform = &platform;
    Engine().resources = &resources;
    Engine().loop = &loop;
    OpenStore();
    Clock::SetSource([this] { return now; });
    BridgeController::Instance().ResetForTesting();
    // Analytics stays off with an empty configuration, so the tests that count login days need
    // this id.
    WriteConfig({{"TaAppId", "global-test"}});
  }
  ~GlobalControllerTest() override {
    // Runs before the members are destroyed: the bridge outlives the test, and the clock source
    // refers to this fixture.
    BridgeController::Instance().ResetForTesting();
    Clock::SetSource({});
  }

  void OpenStore() {
    // The engine's pointer is cleared before the old store is destroyed, and the old store is
    // closed before the same file is opened again.
    Engine().prefs = nullptr;
    prefs.reset();
    prefs = std::make_unique<Prefs>((m_dir.Path() / "data" / "prefs.sqlite").string());
    Engine().prefs = prefs.get();
  }
  void WriteConfig(const nlohmann::json& config) {
    std::ofstream(m_dir.Path() / "shipped" / "Resources" / "GlobalConfig.json") << config.dump();
  }
  void RemoveConfig() { fs::remove(m_dir.Path() / "shipped" / "Resources" / "GlobalConfig.json"); }

  // One application start on the same data folder: a fresh process's services, the controller
  // awoken and enabled, then the login event the start-up sequence sends.
  std::unique_ptr<GlobalController> Launch() {
    // The old controller has to go first, or the new one would be a duplicate and its Awake would
    // return false.
    global.reset();
    localization.reset();
    BridgeController::Instance().ResetForTesting();
    OpenStore();
    localization = std::make_unique<LocalizationController>();
    auto controller = std::make_unique<GlobalController>();
    EXPECT_TRUE(controller->Awake());
    controller->OnEnable();
    // Comes after OnEnable, which subscribes the controller to this event.
    EventListener::Instance().Emit(EventKey::PLAYER_LOGIN_START);
    return controller;
  }

  // "user_add" records of "total_login_days" in the analytics log.
  int LoginDaysAdded() const {
    // Counts over the whole log, so the number includes earlier launches in the same folder. Each
    // record adds 1, which makes the count equal to the days added.
    int n = 0;
    for (const nlohmann::json& r : jsonlines::ReadAll((m_dir.Path() / "data" / AnalyticsService::kLogFile).string())) {
      if (r.value("type", "") == "user_add" && r["properties"].contains("total_login_days")) {
        EXPECT_EQ(r["properties"]["total_login_days"], 1);
        ++n;
      }
    }
    return n;
  }
  static int Milestones(const LogCapture& log, std::string_view name) {
    return log.Count("BridgeController", "TrackEventAdjust name is " + std::string(name));
  }

  DateTime Day(int offset) const { return *Clock::Make(2026, 3, 9) + std::chrono::days(offset); }

  // Members are destroyed from the bottom up, so the folder outlasts the open database, the
  // platform outlasts the resources built on it, and the controller goes before the parts it was
  // started on.
  support::TempDir m_dir{"global"};
  Platform platform;
  Resources resources{platform};
  std::unique_ptr<Prefs> prefs;
  Loop loop{Loop::Time::Virtual};
  DateTime now = *Clock::Make(2026, 3, 9, 10, 30, 0);
  std::unique_ptr<LocalizationController> localization;
  std::unique_ptr<GlobalController> global;
  support::EngineRestore m_restore;  // last: Engine() comes back before the parts go
};

// --- configuration

TEST_F(GlobalControllerTest, ConfigurationFallsBackToEmptyWithOneErrorLine) {
  // A broken configuration is dropped as a whole: with DebugMode of the wrong type, the valid
  // AppId x is not used either. Empty ids in a readable file take the same defaults but are no
  // error, so no line is logged and DebugMode still counts.
  const struct {
    const char* name;
    std::optional<std::string> file;  // nullopt: no asset at all
    bool fallback;
    std::string appID, cdnUrl;
    bool debug;
  } cases[] = {
      {"missing asset", std::nullopt, true, "org.wordpoll.game", "https://content.wordpoll.org", false},
      {"not JSON", "{ DebugMode: yes", true, "org.wordpoll.game", "https://content.wordpoll.org", false},
      {"wrong field type", R"({"DebugMode": "yes", "AppId": "x"})", true, "org.wordpoll.game",
       "https://content.wordpoll.org", false},
      {"empty ids use the defaults", R"({"DebugMode": true, "AppId": "", "CdnUrl": ""})", false, "org.wordpoll.game",
       "https://content.wordpoll.org", true},
      {"ids from the asset", R"({"AppId": "com.example.quiz", "CdnUrl": "https://cdn.example.org"})", false,
       "com.example.quiz", "https://cdn.example.org", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file) {
      std::ofstream(m_dir.Path() / "shipped" / "Resources" / "GlobalConfig.json") << *c.file;
    } else {
      RemoveConfig();
    }
    // Clears what the previous case set up in the shared bridge; the controller and the log
    // capture are new in each pass, so the error count is per case.
    BridgeController::Instance().ResetForTesting();
    LogCapture log;
    GlobalController controller;
    ASSERT_TRUE(controller.Awake());
    EXPECT_EQ(log.Count("GlobalController", "GlobalConfig is null or load failed."), c.fallback ? 1 : 0);
    EXPECT_EQ(controller.AppID(), c.appID);
    EXPECT_EQ(controller.CdnUrl(), c.cdnUrl);
    EXPECT_EQ(controller.DebugMode(), c.debug);
    // The content locations follow the derived values, and the cache folder exists.
    EXPECT_EQ(ResourceController::Instance().AppID(), c.appID);
    EXPECT_EQ(ResourceController::Instance().CdnUrl(), c.cdnUrl);
    EXPECT_TRUE(fs::is_directory(m_dir.Path() / "data" / "astp"));
    if (c.fallback) {
      // The empty configuration leaves analytics and ads off.
      EXPECT_EQ(BridgeController::Instance().Analytics(), nullptr);
      EXPECT_FALSE(BridgeController::Instance().IsAdsInitialized());
      EXPECT_TRUE(controller.GetGlobalConfig().MaxSdkKey.empty());
    }
  }
}

TEST_F(GlobalControllerTest, StartOrderRunsEachServiceOnceAndEndsWithTheClockCalibration) {
  LogCapture log;
  LocalizationController localizationController;
  GlobalController controller;
  ASSERT_TRUE(controller.Awake());
  EXPECT_FALSE(controller.Awake());  // the start order runs once
  EXPECT_TRUE(BridgeController::Instance().IsInitialized());
  ASSERT_NE(BridgeController::Instance().Analytics(), nullptr);
  // Localization ran: the language is stored.
  EXPECT_TRUE(prefs->HasKey(StoreKeys::Language.literal));
  ASSERT_FALSE(log.lines.empty());
  // Positions in the captured log stand for the order of the calls. The first bridge line is
  // compared with the last calibration line; -1 means not found, and the check on bridge keeps a
  // missing line from passing.
  int calibration = -1, bridge = -1;
  for (int i = 0; i < static_cast<int>(log.lines.size()); ++i) {
    if (log.lines[i].message.starts_with("CalibrateTimeWithNtp")) calibration = i;
    if (log.lines[i].message.starts_with("Initialize DebugMode is") && bridge < 0) bridge = i;
  }
  ASSERT_GE(bridge, 0);
  EXPECT_GT(calibration, bridge);
}

// --- single instance

TEST_F(GlobalControllerTest, ASecondControllerLeavesTheFirstAndRunsNothing) {
  LogCapture log;
  auto first = std::make_unique<GlobalController>();
  // The first one built takes the instance, before any Awake; the later one then refuses Awake and
  // does not subscribe in OnEnable, so the listener count stays at 1.
  auto second = std::make_unique<GlobalController>();
  EXPECT_FALSE(first->IsDuplicate());
  EXPECT_TRUE(second->IsDuplicate());
  EXPECT_EQ(GlobalController::Instance(), first.get());
  EXPECT_TRUE(first->Awake());
  EXPECT_FALSE(second->Awake());
  first->OnEnable();
  second->OnEnable();
  EXPECT_EQ(EventListener::Instance().Count(EventKey::PLAYER_LOGIN_START), 1u);
  EXPECT_EQ(log.Count("BridgeController", "Initialize DebugMode is false"), 1);

  second.reset();  // removing the duplicate leaves the live one in place
  EXPECT_EQ(GlobalController::Instance(), first.get());
  EXPECT_EQ(EventListener::Instance().Count(EventKey::PLAYER_LOGIN_START), 1u);
  first.reset();
  EXPECT_EQ(GlobalController::Instance(), nullptr);
  EXPECT_EQ(EventListener::Instance().Count(EventKey::PLAYER_LOGIN_START), 0u);
}

// --- login days

TEST_F(GlobalControllerTest, FreshDataFolderStoresTheFirstDayAndCountsEachNewDayOnce) {
  LogCapture log;
  global = Launch();
  EXPECT_EQ(global->FirstLoginDay(), Clock::ToText(Day(0)));
  EXPECT_EQ(global->LastLoginDay(), Clock::ToText(Day(0)));
  EXPECT_EQ(LoginDaysAdded(), 1);

  // A second start the same day adds nothing.
  now += std::chrono::hours(5);
  global = Launch();
  EXPECT_EQ(LoginDaysAdded(), 1);
  EXPECT_EQ(Milestones(log, "LOGIN_2"), 0);

  // The figures are running totals, so the order of the rows matters. LOGIN_2 depends on the
  // distance from the first day and is sent at every start on day 1, while a login day is added
  // only when the date is later than the last one stored: after day 2, going back to day 0 adds
  // none.
  const struct {
    const char* name;
    int day;
    int login2;     // "LOGIN_2" lines in all, so far
    int loginDays;  // "total_login_days" adds in all, so far
  } starts[] = {
      {"next day sends LOGIN_2", 1, 1, 2},
      {"every start that day sends it, no new login day", 1, 2, 2},
      {"two days after: a login day, no LOGIN_2", 2, 2, 3},
      {"a clock set back: no new login day", 0, 2, 3},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.name);
    now = Day(s.day) + std::chrono::hours(9);
    global = Launch();
    EXPECT_EQ(Milestones(log, "LOGIN_2"), s.login2);
    EXPECT_EQ(LoginDaysAdded(), s.loginDays);
    EXPECT_EQ(global->FirstLoginDay(), Clock::ToText(Day(0)));
  }
}

TEST_F(GlobalControllerTest, DamagedLoginDaysStartAgainFromToday) {
  OpenStore();
  // Neither value is accepted as a date, so the start is treated like a first one: both days
  // become today and one login day is added.
  prefs->SetString(StoreKeys::FirstLoginDay.literal, "yesterday");
  prefs->SetString(StoreKeys::LastLoginDay.literal, "09/03/2026");
  LogCapture log;
  global = Launch();
  EXPECT_EQ(global->FirstLoginDay(), Clock::ToText(Day(0)));
  EXPECT_EQ(global->LastLoginDay(), Clock::ToText(Day(0)));
  EXPECT_EQ(LoginDaysAdded(), 1);
  EXPECT_EQ(log.WithTag("GlobalController").size(), 2u);
}

// --- online time

TEST_F(GlobalControllerTest, OnlineTimeOnTheFirstDaySendsItsThreeMilestones) {
  LogCapture log(log::kDebug);
  global = Launch();
  // One tick a second: 299.5 s gives 299 ticks, one short of the first milestone at 300. Another
  // 301 s makes 600.5 s, so 600 ticks, by which the 5, 7 and 10 minute milestones have been passed
  // once each.
  loop.Advance(299.5);
  EXPECT_EQ(global->CumulativeOnlineTime(), 299);
  EXPECT_EQ(Milestones(log, "ONLINE_TIME_5"), 0);
  loop.Advance(301);
  EXPECT_EQ(global->CumulativeOnlineTime(), 600);
  EXPECT_EQ(Milestones(log, "ONLINE_TIME_5"), 1);
  EXPECT_EQ(Milestones(log, "ONLINE_TIME_7"), 1);
  EXPECT_EQ(Milestones(log, "ONLINE_TIME_10"), 1);
  // A second login event in the same run does not start a second chain of ticks.
  EventListener::Instance().Emit(EventKey::PLAYER_LOGIN_START);
  // A second chain would count twice a second and reach 620.
  loop.Advance(10);
  EXPECT_EQ(global->CumulativeOnlineTime(), 610);
  // The count survives the run and goes on from there.
  global = Launch();
  EXPECT_EQ(global->CumulativeOnlineTime(), 610);
  loop.Advance(1);
  EXPECT_EQ(global->CumulativeOnlineTime(), 611);
}

TEST_F(GlobalControllerTest, OnlineTimeMilestonesOfLaterDays) {
  // Each row is one tick onto a threshold. 900 s counts on day 3 but not on day 4 or the first
  // day, and 3600 s on day 5 but not on day 6, so both the count and the day decide.
  const struct {
    const char* name;
    int day;            // days since the first login day
    int from;           // stored count before the tick
    const char* event;  // sent by the tick, or null
  } cases[] = {
      {"900 s on day 3", 3, 899, "ONLINE_TIME_15"}, {"900 s on day 4", 4, 899, nullptr},
      {"900 s on the first day", 0, 899, nullptr},  {"3600 s on day 5", 5, 3599, "ONLINE_TIME_60"},
      {"3600 s on day 6", 6, 3599, nullptr},        {"300 s on day 1", 1, 299, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenStore();
    // The store is carried over from the previous case, so all three values are set anew; they
    // must reach the file, because Launch opens it again.
    prefs->SetString(StoreKeys::FirstLoginDay.literal, Clock::ToText(Day(0)));
    prefs->SetString(StoreKeys::LastLoginDay.literal, Clock::ToText(Day(0)));
    prefs->SetInt(StoreKeys::CumulativeOnlineTime.literal, c.from);
    now = Day(c.day) + std::chrono::hours(12);
    LogCapture log;
    global = Launch();
    loop.Advance(1);
    EXPECT_EQ(global->CumulativeOnlineTime(), c.from + 1);
    // Counts every online-time line, so a null event means that none was sent and a named event
    // that no other went with it.
    int sent = 0;
    for (const LogCapture::Line& line : log.lines)
      sent += line.message.starts_with("TrackEventAdjust name is ONLINE_TIME");
    EXPECT_EQ(sent, c.event ? 1 : 0);
    if (c.event) {
      EXPECT_EQ(Milestones(log, c.event), 1);
    }
  }
}

TEST_F(GlobalControllerTest, OnlineTimeStopsAtItsCap) {
  OpenStore();
  prefs->SetInt(StoreKeys::CumulativeOnlineTime.literal, GlobalController::kOnlineTimeCap - 1);
  global = Launch();
  loop.Advance(5);
  // Two ticks: cap - 1 -> cap (still counting) -> cap + 1, after which nothing is scheduled.
  EXPECT_EQ(global->CumulativeOnlineTime(), GlobalController::kOnlineTimeCap + 1);
}

// --- platform

TEST_F(GlobalControllerTest, NetworkStoreAndShare) {
  GlobalController controller;
  platform.SetNetworkReachable(true);
  EXPECT_TRUE(controller.IsNetworkAvailable());
  platform.SetForcedOffline(true);
  EXPECT_FALSE(controller.IsNetworkAvailable());
  platform.SetForcedOffline(false);
  platform.SetNetworkReachable(false);
  EXPECT_FALSE(controller.IsNetworkAvailable());

  platform.SetLaunchesURLs(false);
  EXPECT_TRUE(controller.OpenStore());
  ASSERT_EQ(platform.OpenedURLs().size(), 1u);
  EXPECT_EQ(platform.OpenedURLs()[0], "https://store.wordpoll.org/store/apps/details?id=org.wordpoll.game");
  // Space and & are percent-encoded, to %20 and %26, so an identifier cannot add a parameter of
  // its own.
  EXPECT_EQ(GlobalController::StoreAddress("a b&c"), "https://store.wordpoll.org/store/apps/details?id=a%20b%26c");
  platform.SetIdentifier("");
  EXPECT_FALSE(controller.OpenStore());
  EXPECT_EQ(platform.OpenedURLs().size(), 1u);

  // No ShareUrl in the configuration: sharing does nothing.
  ASSERT_TRUE(controller.Awake());
  int result = 99;
  EXPECT_FALSE(controller.ShareLink("level/3", [&](int r) { result = r; }));
  EXPECT_EQ(result, 99);
}

// --- focus

TEST_F(GlobalControllerTest, RegainingFocusOffersTheReturnInterstitial) {
  WriteConfig({{"TaAppId", "global-test"},
               {"MaxSdkKey", "sdk"},
               {"MaxInterstitialUnitId", "inter"},
               {"MaxRewardedUnitId", "rewarded"}});
  Node overlay("overlay");
  BridgeController::Instance().AdNetwork().SetOverlayParent(&overlay);
  global = Launch();
  AssetController assets;
  assets.Start();
  assets.SetGameGradeNumber(5);
  loop.Advance(2);  // the first ads load
  ASSERT_TRUE(BridgeController::Instance().IsInterstitialReady());

  LogCapture log;
  // Going away sets FirstJoin and shows no ad; the ad belongs to the way back. FirstJoin stays 1
  // on the second change.
  const struct {
    const char* name;
    bool focus;
    int interstitialsShown;  // in all, so far
  } steps[] = {
      {"leaving marks the first focus change", false, 0},
      {"coming back shows BackGame", true, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    global->OnApplicationFocus(s.focus);
    EXPECT_EQ(assets.FirstJoin(), 1);
    EXPECT_EQ(assets.GameShowInterstitialAdsCount(), s.interstitialsShown);
  }
  EXPECT_EQ(assets.GameIsPlayVideo(), 1);  // the ad is on screen
  int backGame = 0;
  for (const LogCapture::Line& line : log.lines) backGame += line.message.find("BackGame") != std::string::npos;
  EXPECT_GE(backGame, 1);
  EXPECT_EQ(BridgeController::Instance().AdNetwork().ShowingPlacement(), "BackGame");
  loop.Advance(0.5);
  EXPECT_TRUE(BridgeController::Instance().AdNetwork().CloseAd());
  loop.Advance(0.5);
  EXPECT_EQ(assets.GameIsPlayVideo(), 0);  // closing clears the in-ad flag
  // The overlay node is local to this test while the ad network is reached through the shared
  // bridge, so the pointer has to be taken back.
  BridgeController::Instance().AdNetwork().SetOverlayParent(nullptr);
}

}  // namespace
}  // namespace wp::test

// The reporting side of the services bridge: start-up, routing of events, user properties.
#include "services/BridgeController.h"

#include "ServicesTestSupport.h"
#include "frame/Clock.h"
#include "frame/LanguageType.h"

namespace wp {
namespace {

// Checks how the bridge singleton starts its reporting layers from a configuration and where it
// sends events and user properties. An event goes to analytics when that layer is running,
// otherwise to the social and usage layers that are available. Results are read back from the log
// files, the social layer's recorded events and the captured log lines. The singleton outlives a
// single test, so it is reset around each one and between the rounds of a loop, and Initialize
// must follow a reset to take effect.
class BridgeControllerTest : public stest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The reset comes after the base set-up and before Initialize, which takes effect once per
    // reset. The fixed clock is the source of the 2024-03-09 18:05:00 expected in the login
    // properties.
    Bridge().ResetForTesting();
    Clock::SetSource([] { return *Clock::Make(2024, 3, 9, 18, 5, 0); });
  }
  void TearDown() override {
    // Undone in reverse order: the bridge lets go of its services while the engine fixture still
    // exists, and the fixed clock is removed so that it does not reach other tests.
    Bridge().ResetForTesting();
    Clock::SetSource({});
    EngineFixture::TearDown();
  }

  static BridgeController& Bridge() { return BridgeController::Instance(); }
  // A layer is switched on by giving it a key and left off by leaving the key at its default. No
  // report URL is set, so a test that wants delivery adds one itself.
  static GlobalConfig Config(bool analytics, bool usage) {
    GlobalConfig config;
    config.DebugMode = true;
    if (analytics) config.TaAppId = "ta-app";
    if (usage) config.FlurryKey = "usage-key";
    return config;
  }
  // Analytics "track" records of one event.
  std::vector<nlohmann::json> Tracked(std::string_view name) {
    std::vector<nlohmann::json> found;
    // Reads the file directly rather than through the service, so it also works when analytics was
    // not started. User property lines have no "event" field; the type check leaves them out, and
    // the default covers a record without that field.
    for (auto& record : jsonlines::ReadAll(m_dir.File(AnalyticsService::kLogFile)))
      if (record["type"] == "track" && record.value("event", "") == name) found.push_back(record);
    return found;
  }
  std::vector<nlohmann::json> UsageLines() { return jsonlines::ReadAll(m_dir.File(UsageService::kLogFile)); }

  support::LogCapture m_log;
};

// --- start-up

TEST_F(BridgeControllerTest, InitializeRunsOnceAndStartsOnlyTheConfiguredLayers) {
  Bridge().Initialize(Config(true, false));
  // The second configuration is the opposite of the first. Had it been applied, usage would be
  // running and analytics would not.
  Bridge().Initialize(Config(false, true));  // ignored

  EXPECT_EQ(m_log.Count("BridgeController", "Initialize DebugMode is true"), 1);
  EXPECT_TRUE(Bridge().IsInitialized());
  EXPECT_TRUE(Bridge().IsAnalyticsStarted());
  EXPECT_NE(Bridge().Analytics(), nullptr);
  EXPECT_EQ(Bridge().Usage(), nullptr);
  // A layer that is not configured must not even create its file.
  EXPECT_FALSE(std::filesystem::exists(m_dir.File(UsageService::kLogFile)));
}

TEST_F(BridgeControllerTest, AnalyticsIdentifiesByAStoredDeviceIdAndSetsLoginTimes) {
  Bridge().Initialize(Config(true, false));
  const std::string device = Bridge().GetDeviceId();
  // 36 characters is the length of a UUID in text form.
  EXPECT_EQ(device.size(), 36u);
  EXPECT_EQ(m_prefs->GetString(BridgeController::kDeviceIdKey), device);
  // Nobody has identified a player yet, so the distinct id is the device id.
  EXPECT_EQ(Bridge().GetDistinctId(), device);

  auto records = Bridge().Analytics()->ReadRecords();
  // Both records come from Initialize itself. The first activity uses the set-once form so that
  // later starts do not replace it, while the last login is set again at each start.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["type"], "user_setOnce");
  EXPECT_EQ(records[0]["properties"], (nlohmann::json{{"first_active_time", "2024-03-09 18:05:00"}}));
  EXPECT_EQ(records[1]["type"], "user_set");
  EXPECT_EQ(records[1]["properties"], (nlohmann::json{{"last_login_time", "2024-03-09 18:05:00"}}));
  EXPECT_EQ(records[1]["distinct_id"], device);

  // The next run of the game keeps the same id.
  Bridge().ResetForTesting();
  // The reset clears the controller but not the preferences, so an equal id shows that it was read
  // back and not generated anew.
  Bridge().Initialize(Config(true, false));
  EXPECT_EQ(Bridge().GetDeviceId(), device);
}

// --- routing

TEST_F(BridgeControllerTest, TrackEventGoesToAnalyticsOnlyOrElseToSocialAndUsage) {
  // One row of the routing table: which layers are available, and how many copies of the event
  // each should receive.
  struct Case {
    const char* label;
    bool analytics, social, usage;
    std::size_t toAnalytics, toSocial, toUsage;
  };
  const Case cases[] = {
      {"analytics wins over everything", true, true, true, 1, 0, 0},
      {"no analytics: social and usage", false, true, true, 0, 1, 1},
      {"no analytics, no social", false, false, true, 0, 0, 1},
      {"no analytics, no usage key", false, true, false, 0, 1, 0},
      {"nothing configured", false, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The bridge is reset before the files are removed, so its services have closed them. Leftover
    // lines from the previous row would add to the counts below.
    Bridge().ResetForTesting();
    std::filesystem::remove(m_dir.File(AnalyticsService::kLogFile));
    std::filesystem::remove(m_dir.File(UsageService::kLogFile));
    m_log.lines.clear();
    Bridge().Initialize(Config(c.analytics, c.usage));
    // Set after Initialize, so that the row and not the start-up decides whether social counts as
    // available.
    Bridge().Social().SetInitializedForTesting(c.social);

    Bridge().TrackEvent("level_start", "level", 3);

    EXPECT_EQ(Tracked("level_start").size(), c.toAnalytics);
    EXPECT_EQ(Bridge().Social().AppEvents().size(), c.toSocial);
    EXPECT_EQ(UsageLines().size(), c.toUsage);
    // The debug line is written once in each row, even in the last one, where no layer receives
    // the event.
    EXPECT_EQ(m_log.Count("BridgeController", "TrackEvent name is level_start"), 1);
  }
}

TEST_F(BridgeControllerTest, WithoutAnalyticsUsageGetsEveryValueAsTextAndSocialTheOriginals) {
  Bridge().Initialize(Config(false, true));
  Bridge().Social().SetInitializedForTesting(true);
  // One value of each kind that matters for the conversion: integer, boolean, fraction, text, null
  // and a nested object.
  const nlohmann::json props{{"level", 12},           {"game_success", true}, {"ratio", 1.5},
                             {"pop_type", "RatePop"}, {"none", nullptr},      {"resource_obtain", {{"MoneyCoin", 40}}}};
  Bridge().TrackEvent("level_end", props);

  auto usage = UsageLines();
  ASSERT_EQ(usage.size(), 1u);
  EXPECT_EQ(usage[0]["event"], "level_end");
  // Text passes through without added quotes, null becomes an empty string, and a nested object
  // becomes its compact JSON. Numbers and booleans take their JSON spelling, such as "12" and
  // "true".
  EXPECT_EQ(usage[0]["params"], (nlohmann::json{{"level", "12"},
                                                {"game_success", "true"},
                                                {"ratio", "1.5"},
                                                {"pop_type", "RatePop"},
                                                {"none", ""},
                                                {"resource_obtain", R"({"MoneyCoin":40})"}}));
  ASSERT_EQ(Bridge().Social().AppEvents().size(), 1u);
  EXPECT_EQ(Bridge().Social().AppEvents()[0].name, "level_end");
  // Social gets the values with their types intact: level is still the number 12 here, not "12".
  EXPECT_EQ(Bridge().Social().AppEvents()[0].parameters, props);
  // The usage key is a secret of the build: it is never written out.
  EXPECT_EQ(usage[0].dump().find("usage-key"), std::string::npos);
}

TEST_F(BridgeControllerTest, TheThreeTrackEventFormsBuildTheirDictionaries) {
  Bridge().Initialize(Config(true, false));
  Bridge().TrackEvent("level_start");
  Bridge().TrackEvent("level_start", "level", 4);
  Bridge().TrackEvent("level_start", nlohmann::json{{"level", 5}, {"extra", "x"}});

  auto tracked = Tracked("level_start");
  ASSERT_EQ(tracked.size(), 3u);
  // An event without arguments still carries a properties object, which is empty and not null.
  EXPECT_EQ(tracked[0]["properties"], nlohmann::json::object());
  EXPECT_EQ(tracked[1]["properties"], (nlohmann::json{{"level", 4}}));
  EXPECT_EQ(tracked[2]["properties"], (nlohmann::json{{"level", 5}, {"extra", "x"}}));
}

TEST_F(BridgeControllerTest, TrackEventAdjustOnlyWritesItsDebugLine) {
  for (bool analytics : {true, false}) {
    SCOPED_TRACE(analytics ? "with analytics" : "with social and usage");
    Bridge().ResetForTesting();
    m_log.lines.clear();
    Bridge().Initialize(Config(analytics, true));
    Bridge().Social().SetInitializedForTesting(true);
    // Initialize has already written the login records, so the log is compared with its size
    // before the call and not with zero. Without analytics there is no service to ask, and the
    // pointer must not be followed.
    const std::size_t before = analytics ? Bridge().Analytics()->ReadRecords().size() : 0;

    Bridge().TrackEventAdjust("LOGIN_2");

    EXPECT_EQ(m_log.Count("BridgeController", "TrackEventAdjust name is LOGIN_2"), 1);
    if (analytics) {
      EXPECT_EQ(Bridge().Analytics()->ReadRecords().size(), before);
    }
    // Usage is configured and social available in both rounds, so a forwarded event would show up
    // here.
    EXPECT_TRUE(UsageLines().empty());
    EXPECT_TRUE(Bridge().Social().AppEvents().empty());
  }
}

// --- without analytics

TEST_F(BridgeControllerTest, UserPropertyAndAnalyticsCallsDoNothingWithoutAnalytics) {
  Bridge().Initialize(Config(false, true));
  // Social and usage are both on, so a user property that fell through to them, as events do,
  // would be noticed.
  Bridge().Social().SetInitializedForTesting(true);

  Bridge().UserSet("coin_left", 5);
  Bridge().UserSet({{"coin_left", 5}, {"game_level", 2}});
  Bridge().UserSetOnce("first_active_time", "2024-03-09 18:05:00");
  Bridge().UserAdd("total_login_days", 1);
  Bridge().UserAdd({{"total_reward_ad_num", 1}});
  Bridge().SetSuperProperties({{"channel", "store"}});
  Bridge().TimeEvent("level_end");
  Bridge().EnableTracking(false);
  Bridge().EnableAutoTrack();
  Bridge().FlushTA();
  Bridge().CalibrateTimeWithNtp();

  // The getters return empty values here, an empty object or an empty string, so callers need not
  // check for analytics first.
  EXPECT_EQ(Bridge().GetSuperProperties(), nlohmann::json::object());
  EXPECT_EQ(Bridge().GetDeviceId(), "");
  EXPECT_EQ(Bridge().GetDistinctId(), "");
  EXPECT_EQ(Bridge().Analytics(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(m_dir.File(AnalyticsService::kLogFile)));
  EXPECT_TRUE(UsageLines().empty());
  EXPECT_TRUE(Bridge().Social().AppEvents().empty());
  // No device id is created or stored while analytics is off.
  EXPECT_FALSE(m_prefs->HasKey(BridgeController::kDeviceIdKey));
}

// --- dynamic properties

// Stands in for the game state's provider: reads the current value at each call.
struct LanguageProvider {
  LanguageType language = LanguageType::English;
  // Builds a new object at each call, so a key set for one language cannot remain after the
  // language changes.
  nlohmann::json operator()() const {
    nlohmann::json props{{"coin_current", 100}, {"level_current", 7}};
    if (language != LanguageType::English) props["lang_select"] = LanguageTypeName(language);
    return props;
  }
};

TEST_F(BridgeControllerTest, LanguageIsAbsentForEnglishAndFollowsTheCurrentLanguage) {
  Bridge().Initialize(Config(true, false));
  auto provider = std::make_shared<LanguageProvider>();
  // The callback holds a shared pointer and not a copy of the provider, so changes to the language
  // below are visible at the next event.
  Bridge().SetDynamicSuperProperties([provider] { return (*provider)(); });

  Bridge().TrackEvent("pop_show", "pop_type", "DailyGiftPopup");
  provider->language = LanguageType::Spain;
  Bridge().TrackEvent("pop_show", "pop_type", "DailyGiftPopup");
  provider->language = LanguageType::English;  // nothing of the Spanish value may linger
  Bridge().TrackEvent("pop_show", "pop_type", "DailyGiftPopup");

  auto tracked = Tracked("pop_show");
  ASSERT_EQ(tracked.size(), 3u);
  EXPECT_FALSE(tracked[0]["properties"].contains("lang_select"));
  EXPECT_EQ(tracked[1]["properties"]["lang_select"], "Spain");
  EXPECT_FALSE(tracked[2]["properties"].contains("lang_select"));
  EXPECT_EQ(tracked[2]["properties"]["coin_current"], 100);
  // Dynamic values are merged into each event and not stored among the super properties, where an
  // old language would linger.
  EXPECT_FALSE(Bridge().GetSuperProperties().contains("lang_select"));
  // Registering the provider switches on the automatic events.
  EXPECT_EQ(Tracked("app_start").size(), 1u);
}

TEST_F(BridgeControllerTest, ProviderOfADestroyedOwnerIsNoLongerCalled) {
  Bridge().Initialize(Config(true, false));
  // Deriving from Owned gives the state a Ref, through which the bridge can tell whether the owner
  // still exists.
  struct GameState : Owned {
    int coins = 5;
  };
  auto state = std::make_unique<GameState>();
  GameState* raw = state.get();
  // The raw pointer does nothing to keep the state alive. The Ref passed beside it is what stops
  // the callback once the owner is gone.
  Bridge().SetDynamicSuperProperties(state->Ref(), [raw] { return nlohmann::json{{"coin_current", raw->coins}}; });

  Bridge().TrackEvent("coin_get");
  state.reset();  // a read through `raw` now would be a use after free
  Bridge().TrackEvent("coin_cost");

  ASSERT_EQ(Tracked("coin_get").size(), 1u);
  EXPECT_EQ(Tracked("coin_get")[0]["properties"]["coin_current"], 5);
  // The event itself is still recorded; just the provider's property is missing from it.
  ASSERT_EQ(Tracked("coin_cost").size(), 1u);
  EXPECT_FALSE(Tracked("coin_cost")[0]["properties"].contains("coin_current"));
}

TEST_F(BridgeControllerTest, TimedLevelEndCarriesItsDuration) {
  Bridge().Initialize(Config(true, false));
  Bridge().TimeEvent("level_end");
  // The loop clock stands still unless advanced, so the duration is exactly 42 seconds. The fixed
  // calendar clock plays no part in it.
  m_loop.Advance(42);
  Bridge().TrackEvent("level_end", "level", 1);
  auto tracked = Tracked("level_end");
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_DOUBLE_EQ(tracked[0]["properties"]["#duration"].get<double>(), 42.0);
}

TEST_F(BridgeControllerTest, ExitFlushDeliversTheShutdownPropertiesBeforeTheHttpClientGoes) {
  stest::ReportServer server;
  GlobalConfig config = Config(true, false);
  // Has to be filled in before Initialize, because a later call with another configuration is
  // ignored.
  config.TaReportUrl = server.Url();
  Bridge().Initialize(config);
  Bridge().UserSet({{"coin_left", 7}, {"game_level", 3}});
  // Must finish the delivery before returning, since the HTTP client is taken away on the next
  // line and no loop runs in between.
  Bridge().FlushTABeforeExit();
  Engine().http = nullptr;  // the program's client is gone right after

  ASSERT_EQ(server.Requests(), 1u);
  EXPECT_NE(server.Bodies()[0].find("coin_left"), std::string::npos);
  // With one request made and nothing unsent, that single body carried the login records from
  // start-up as well as the shutdown properties.
  EXPECT_EQ(Bridge().Analytics()->UnsentCount(), 0u);
}

}  // namespace
}  // namespace wp

// What the game state reports to analytics: the currency events with their five properties,
// the dynamic properties, the shutdown user properties. Read back from the analytics file.
#include "StateFixture.h"

#include "engine/Loop.h"
#include "services/BridgeController.h"
#include "services/JsonLines.h"
#include "state/SessionTally.h"

namespace wp::test {
namespace {

// The fixture runs the real BridgeController against the temporary folder, so tests check the
// records that reach the analytics file. The controller is a singleton that outlives a test: it is
// reset before Initialize, and again in the destructor while the platform, loop and folder still
// exist.
class StateAnalyticsTest : public StateTest {
 protected:
  StateAnalyticsTest() {
    platform.SetPersistentDataPath(folder.Path().string());
    platform.SetLanguage(DeviceLanguage{});
    // StateTest leaves the engine without a platform. It is set here, with its data path, before
    // Initialize, because the analytics file goes into that folder.
    Engine().platform = &platform;
    Engine().loop = &loop;
    BridgeController::Instance().ResetForTesting();
    GlobalConfig config;
    config.TaAppId = "state-test";
    BridgeController::Instance().Initialize(config);
  }
  ~StateAnalyticsTest() override { BridgeController::Instance().ResetForTesting(); }

  // "track" records of one event, oldest first.
  std::vector<nlohmann::json> Tracked(std::string_view name) const {
    std::vector<nlohmann::json> found;
    // The file is read anew on each call and holds everything since the test began. Nothing is
    // flushed in between, so the tests rely on a record being on disk once the reporting call
    // returns.
    for (const nlohmann::json& record : jsonlines::ReadAll((folder.Path() / AnalyticsService::kLogFile).string())) {
      if (record.value("type", "") == "track" && record.value("event", "") == name) found.push_back(record);
    }
    return found;
  }
  // Only the properties are returned, oldest first, and the list includes the record made when
  // analytics starts.
  std::vector<nlohmann::json> UserSets() const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& record : jsonlines::ReadAll((folder.Path() / AnalyticsService::kLogFile).string())) {
      if (record.value("type", "") == "user_set") found.push_back(record["properties"]);
    }
    return found;
  }

  Loop loop;
};

// A play session that ignores both tallies. Tests use it where the state needs a session but its
// counts do not matter.
class NoTally : public SessionTally {
 public:
  void AddAddPropEvent(int, int) override {}
  void AddMinusPropEvent(int, int) override {}
};

TEST_F(StateAnalyticsTest, CurrencyChangesAreReportedWithBeforeAndAfter) {
  // The cases run in order on one state and the balances carry over: coins go 1500, 1530, 0 and
  // gems 500, 650, 640. Moving a case changes the before and after values of later ones. With
  // neither session nor home screen set, the scene is "Quiz".
  const struct {
    const char* name;
    std::function<void(AssetController&)> change;
    const char* event;
    nlohmann::json properties;
  } cases[] = {
      {"add coins",
       [](AssetController& a) { a.AddPropCountEvent(AssetType::MoneyCoin, 30, "GetCoinInSettlement"); },
       "coin_get",
       {{"change_reason", "GetCoinInSettlement"},
        {"change_scene", "Quiz"},
        {"change_amount", 30},
        {"change_before", 1500},
        {"change_after", 1530}}},
      {"add gems by id",
       [](AssetController& a) { a.AddPropCountEvent(1002, 150, "RaceReward"); },
       "gem_get",
       {{"change_reason", "RaceReward"},
        {"change_scene", "Quiz"},
        {"change_amount", 150},
        {"change_before", 500},
        {"change_after", 650}}},
      {"spend coins",
       [](AssetController& a) { a.MinusPropCountEvent(AssetType::MoneyCoin, 1530, "PlayLevel"); },
       "coin_cost",
       {{"change_reason", "PlayLevel"},
        {"change_scene", "Quiz"},
        {"change_amount", 1530},
        {"change_before", 1530},
        {"change_after", 0}}},
      {"spend gems",
       [](AssetController& a) { a.MinusPropCountEvent(AssetType::MoneyGem, 10, ""); },
       "gem_cost",
       {{"change_reason", ""},
        {"change_scene", "Quiz"},
        {"change_amount", 10},
        {"change_before", 650},
        {"change_after", 640}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(assets);
    std::vector<nlohmann::json> records = Tracked(c.event);
    // Each event name occurs in one case only, so a single record also shows that no other case
    // reported it.
    ASSERT_EQ(records.size(), 1u);
    // Only the listed properties are compared; others on the record, such as the dynamic ones, do
    // not matter.
    for (const auto& [key, value] : c.properties.items()) {
      EXPECT_EQ(records[0]["properties"][key], value) << key;
    }
  }
}

TEST_F(StateAnalyticsTest, RefusedSpendsAndPropsReportNothing) {
  assets.SetMoneyCoin(10);
  // One coin short: the balance is 10 and the price 11.
  EXPECT_FALSE(assets.MinusPropCountEvent(AssetType::MoneyCoin, 11, "PlayLevel"));
  EXPECT_FALSE(assets.MinusPropCountEvent(2001, 1, "BuyProp"));
  NoTally session;
  assets.SetPlaySession(&session);
  // Adding a prop succeeds or fails without a currency event, since only coins and gems have one.
  assets.AddPropCountEvent(2001, 1, "NoPropPopupBuyProp");
  for (const char* event : {"coin_get", "gem_get", "coin_cost", "gem_cost"}) {
    EXPECT_TRUE(Tracked(event).empty()) << event;
  }
}

TEST_F(StateAnalyticsTest, ChangeSceneNamesTheScreenInUse) {
  NoTally session;
  assets.SetPlaySession(&session);
  assets.AddPropCountEvent(AssetType::MoneyCoin, 1, "a");
  // The session stays set, so the second record shows that the home screen takes precedence over
  // it.
  assets.SetHomeScreenExists(true);
  assets.AddPropCountEvent(AssetType::MoneyCoin, 1, "b");
  std::vector<nlohmann::json> records = Tracked("coin_get");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["properties"]["change_scene"], "Game");
  EXPECT_EQ(records[1]["properties"]["change_scene"], "Home");
}

TEST_F(StateAnalyticsTest, DynamicPropertiesRideOnEveryEvent) {
  // The ad counters are stored before Initialize and must turn up in the events as 4 and 9.
  prefs->SetInt("gp_gbl_RdADSShowCount", 4);
  prefs->SetInt("gp_gbl_InterADSShowCount", 9);
  assets.Initialize();
  assets.SetGameGradeNumber(12);
  BridgeController::Instance().TrackEvent("level_start", "level", 12);
  // Only the language changes between the two events. The level falls from 12 to 1 because it is
  // kept per language, which shows that the values are worked out for each event and not fixed at
  // start.
  SetLanguage(LanguageType::Spain);
  BridgeController::Instance().TrackEvent("level_start", "level", 1);

  std::vector<nlohmann::json> records = Tracked("level_start");
  ASSERT_EQ(records.size(), 2u);
  const nlohmann::json& english = records[0]["properties"];
  EXPECT_EQ(english["coin_current"], 1500);
  EXPECT_EQ(english["level_current"], 12);
  EXPECT_EQ(english["sum_reward_ad_view"], 4);
  EXPECT_EQ(english["sum_inter_ad_view"], 9);
  for (const char* zero : {"life_current", "stamp_current", "eraser_current", "bomb_current", "bulb_current"}) {
    EXPECT_EQ(english[zero], 0) << zero;
  }
  // The property is missing for English rather than empty, and appears once another language is
  // selected.
  EXPECT_FALSE(english.contains("lang_select"));
  const nlohmann::json& spanish = records[1]["properties"];
  EXPECT_EQ(spanish["lang_select"], "Spain");
  EXPECT_EQ(spanish["level_current"], 1);
}

TEST_F(StateAnalyticsTest, ShutdownReportsBalancesOnlyOnceConstantsAreLoaded) {
  // No constants have been loaded yet, so this shutdown adds no record. GetGameDefaultAsset below
  // is what makes the next one report.
  assets.OnDisable();
  EXPECT_EQ(UserSets().size(), 1u) << "only last_login_time from the analytics start";
  assets.GetGameDefaultAsset();
  assets.SetMoneyCoin(777);
  assets.SetGameGradeNumber(31);
  assets.OnDisable();
  std::vector<nlohmann::json> sets = UserSets();
  ASSERT_EQ(sets.size(), 2u);
  // The whole object is compared, so an extra or missing property fails the test as well.
  EXPECT_EQ(sets[1], (nlohmann::json{{"coin_left", 777},
                                     {"life_left", 0},
                                     {"stamp_left", 0},
                                     {"eraser_left", 0},
                                     {"bomb_left", 0},
                                     {"bulb_left", 0},
                                     {"game_level", 31}}));
}

}  // namespace
}  // namespace wp::test

namespace wp::test {
namespace {

// Focus changes, delivered on the bus as GlobalController sends them.
using FocusTest = StateAnalyticsTest;

TEST_F(FocusTest, FocusHandlingAfterStartSubscribesOnce) {
  assets.Start();
  assets.Start();
  // Start may be called again, for example once per case in the next test. A second subscription
  // would handle each focus change twice.
  EXPECT_EQ(EventListener::Instance().Count(EventKey::ON_APP_FOCUS), 1u);
  EXPECT_FALSE(assets.AssetIsLoaded);
}

TEST_F(FocusTest, RegainingFocusAfterTheHomeModuleOffersTheReturnInterstitial) {
  // With firstJoin 0, a focus change in either direction just sets the mark to 1 and leaves the
  // in-ad flag alone. With the mark set, regaining focus goes on to the ad step, where the flag
  // ends at 0 if the loading popup is up or no ad is ready.
  const struct {
    const char* name;
    int firstJoin;
    bool focus;
    bool loadingPopup;
    int grade;
    int inAdBefore;
    int inAdAfter;
  } cases[] = {
      {"leaving the home module only marks it", 0, false, false, 5, 1, 1},
      {"returning without having left the home module", 0, true, false, 5, 1, 1},
      {"loading popup up: the in-ad flag is cleared", 1, true, true, 5, 1, 0},
      {"no ad ready: the flag set for the request is cleared", 1, true, false, 5, 0, 0},
      {"below grade 4 no ad is asked for", 1, true, false, 3, 0, 0},
      {"losing focus asks for nothing", 1, false, false, 5, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets all the inputs again, because the previous one has changed the mark and
    // perhaps the flag.
    assets.SetFirstJoin(c.firstJoin);
    assets.SetGameGradeNumber(c.grade);
    assets.SetGameIsPlayVideo(c.inAdBefore);
    assets.IsShoeLoadingPopup = c.loadingPopup;
    assets.Start();
    EventListener::Instance().Emit(EventKey::ON_APP_FOCUS, MakeArgs(c.focus));
    EXPECT_EQ(assets.GameIsPlayVideo(), c.inAdAfter);
    EXPECT_EQ(assets.FirstJoin(), 1);
    // The count stays 0 throughout, since no interstitial is shown in any case.
    EXPECT_EQ(assets.GameShowInterstitialAdsCount(), 0);
  }
}

TEST_F(FocusTest, OtherKeysAreIgnored) {
  assets.SetFirstJoin(0);
  // The handler is called directly with null arguments, so an unrelated key has to be turned away
  // before they are read. A focus key would have set the mark to 1.
  assets.HandleEvent(static_cast<int>(EventKey::PLAYER_LOGIN_START), nullptr);
  EXPECT_EQ(assets.FirstJoin(), 0);
}

}  // namespace
}  // namespace wp::test

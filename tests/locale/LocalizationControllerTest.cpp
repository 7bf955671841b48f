// Language choice and its stored value, text tables, and localized picture names.
#include "locale/LocalizationController.h"

#include "support/EngineSupport.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wp {
namespace {

// The tables have gaps that the tests rely on: ES and PT lack "Round", so a lookup there gives the
// caller's default, and PT lists "Hint" twice to show which entry counts.
constexpr const char* kTables = R"({
  "ItemList": [
    { "ItemKey": "EN", "TextList": [ { "TextKey": "Hint", "TextVal": "Hint" },
                                     { "TextKey": "Round", "TextVal": "Round" } ] },
    { "ItemKey": "ES", "TextList": [ { "TextKey": "Hint", "TextVal": "Pista" } ] },
    { "ItemKey": "PT", "TextList": [ { "TextKey": "Hint", "TextVal": "Dica" },
                                     { "TextKey": "Hint", "TextVal": "second entry" } ] }
  ]
})";

// Builds an engine around a temporary folder: an English device, an empty store and the tables
// above, all in place before a test creates its controller. Tests then change the device, the
// store or the tables to suit their case.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    platform.SetShippedDataPath(folder_.Path().string());
    SetDevice("en_US.UTF-8");
    OpenStore();
    Engine().platform = &platform;
    Engine().resources = &resources;
    WriteTables(kTables);
  }

  void SetDevice(const char* locale) { platform.SetLanguage(Platform::ParseLocale(locale)); }
  // Closes and reopens the store, as a restart of the game does.
  void OpenStore() {
    // The old store has to close before the same file is opened again. Assigning the new one
    // directly would open it while the old one is still alive. Engine().prefs is a plain pointer,
    // so it must be set again after each reopening.
    prefs.reset();
    prefs = std::make_unique<Prefs>((folder_.Path() / "prefs.sqlite").string());
    Engine().prefs = prefs.get();
  }
  void WriteTables(const std::string& text) { folder_.Write("Resources/LocalizationConfig.json", text); }
  void RemoveTables() { std::filesystem::remove(folder_.Path() / "Resources/LocalizationConfig.json"); }
  // Reads the raw number behind the controller's back; -1 is what an absent entry gives.
  int Stored() const { return prefs->GetInt("gp_gbl_languageType", -1); }

  // The order of these members matters: resources is built from platform, and as destruction runs
  // in reverse, prefs closes its file before the folder goes.
  support::TempDir folder_{"locale"};
  Platform platform;
  Resources resources{platform};
  std::unique_ptr<Prefs> prefs;

 private:
  support::EngineRestore restore_;  // last: Engine() comes back before the parts go
};

TEST_F(LocalizationTest, FirstStartStoresTheDeviceLanguageAndLaterStartsKeepIt) {
  const struct {
    const char* device;
    LanguageType chosen;
  } cases[] = {
      {"es_ES.UTF-8", LanguageType::Spain},   {"pt_BR.UTF-8", LanguageType::Portugal},
      {"en_GB.UTF-8", LanguageType::English}, {"fr_FR.UTF-8", LanguageType::English},  // French content does not ship
      {"tr_TR.UTF-8", LanguageType::English}, {"zh_CN.UTF-8", LanguageType::English},  // no such language type at all
      {"C", LanguageType::English},
  };
  for (const auto& c : cases) {
    // Each row must begin with an empty store, as a first start does; otherwise the choice stored
    // by the row before would win over the device.
    prefs->DeleteAll();
    SetDevice(c.device);
    {
      // This scope ends the first controller before the store is reopened, so the second one must
      // take the choice from the file. In the es_ES row it finds Spain stored while the device now
      // says Portuguese, and Spain has to win.
      LocalizationController first;
      first.Initialize();
      EXPECT_EQ(Stored(), static_cast<int>(c.chosen)) << c.device;
      EXPECT_EQ(first.GetLanguageType(), c.chosen) << c.device;
      ASSERT_NE(first.GetLanguage(), nullptr);
      EXPECT_EQ(first.GetLanguage()->Type, c.chosen);
    }
    OpenStore();
    SetDevice("pt_PT.UTF-8");  // the device changed its language since
    LocalizationController later;
    later.Initialize();
    EXPECT_EQ(later.GetLanguageType(), c.chosen) << c.device << ": the stored choice stays";
    EXPECT_EQ(Stored(), static_cast<int>(c.chosen));
  }
}

TEST_F(LocalizationTest, ALanguageMissingFromTheListFallsBackToEnglish) {
  SetDevice("fr_FR.UTF-8");
  LanguageConfig withFrench = ShippedLanguageConfig();
  // With the shipped list a French device ends up with English, as the test above shows. Adding
  // French to the list is enough to have it chosen, although the tables hold no FR entry: the
  // choice depends on the list, not on the texts.
  withFrench.LanguageList.push_back({LanguageType::French, LanguagePlainType::FR, "", {}});
  LocalizationController controller(withFrench);
  EXPECT_EQ(controller.DeviceLanguageType(), LanguageType::French);
  controller.Initialize();
  // 1 is the stored number of French.
  EXPECT_EQ(Stored(), 1);
}

TEST_F(LocalizationTest, EmptyListIsFilledWithEveryLanguage) {
  support::LogCapture log;
  SetDevice("fr_FR.UTF-8");
  LocalizationController controller{LanguageConfig{}};
  controller.Initialize();
  EXPECT_GT(log.Count("LocalizationController", "LoadLanguageCongfig LanguageList is null."), 0);
  // An empty list is replaced by eleven entries, with Turkish at the last index, 10.
  ASSERT_EQ(controller.GetLanguageList().size(), 11u);
  EXPECT_EQ(controller.GetLanguageList()[10].PlainType, LanguagePlainType::TUR);
  // Language and text table are settled separately: French is stored as the choice while its texts
  // come from EN.
  EXPECT_EQ(Stored(), 1) << "French is in the filled list";
  EXPECT_EQ(controller.CurrentTableKey(), "EN") << "no FR table";
  EXPECT_EQ(controller.GetSpriteByIdx(0), std::nullopt) << "filled entries have no pictures";
}

TEST_F(LocalizationTest, TextTablesAndTheirFallbacks) {
  LocalizationController controller;
  controller.Initialize();
  const struct {
    LanguageType language;
    const char* table;
    const char* hint;
    const char* round;
  } cases[] = {
      {LanguageType::English, "EN", "Hint", "Round"},
      {LanguageType::Spain, "ES", "Pista", "????"},    // key missing from the table
      {LanguageType::Portugal, "PT", "Dica", "????"},  // first entry wins
      {LanguageType::English, "EN", "Hint", "Round"},
  };
  for (const auto& c : cases) {
    // The first row asks for the language that Initialize() already chose, so it checks the table
    // loaded at the start. The last row goes back to English after two tables without "Round",
    // showing that nothing of them remains.
    controller.SwitchLanguage(c.language, false);
    EXPECT_EQ(controller.CurrentTableKey(), c.table);
    EXPECT_EQ(controller.GetLocaleText("Hint", "????"), c.hint);
    EXPECT_EQ(controller.GetLocaleText("Round", "????"), c.round);
    // The static form takes no controller, so it has to find the live one by itself and give the
    // same text.
    EXPECT_EQ(LocalizationController::GetLocaleTextForKey("Hint", "???"), c.hint);
    EXPECT_EQ(controller.GetLocaleText("NoSuchKey", "???"), "???");
  }
}

TEST_F(LocalizationTest, ALanguageWithoutItsTableUsesEnglish) {
  WriteTables(R"({"ItemList":[{"ItemKey":"EN","TextList":[{"TextKey":"Hint","TextVal":"Hint"}]}]})");
  SetDevice("es_MX.UTF-8");
  support::LogCapture log;
  LocalizationController controller;
  controller.Initialize();
  // The region in es_MX plays no part: the language is Spain, as for es_ES. It stays Spain even
  // though the texts have to come from EN.
  EXPECT_EQ(controller.GetLanguageType(), LanguageType::Spain);
  EXPECT_EQ(controller.CurrentTableKey(), "EN");
  EXPECT_EQ(controller.GetLocaleText("Hint", "????"), "Hint");
  EXPECT_GT(log.Count("LocalizationController", "localizationItem itemKey is EN"), 0);
}

TEST_F(LocalizationTest, MissingOrBrokenTablesGiveDefaults) {
  // The first three rows yield no configuration at all: no file, text that does not parse, and a
  // number where a key string belongs. The last one parses but holds just PT, while a Spanish
  // device looks for ES and then for EN.
  const struct {
    const char* name;
    std::optional<std::string> file;
    const char* line;
  } cases[] = {
      {"missing asset", std::nullopt, "localizationConfig is null or load failed."},
      {"not JSON", std::string("{ItemList"), "localizationConfig is null or load failed."},
      {"wrong type", std::string(R"({"ItemList":[{"ItemKey":5}]})"), "localizationConfig is null or load failed."},
      {"neither ES nor EN", std::string(R"({"ItemList":[{"ItemKey":"PT","TextList":[]}]})"),
       "localizationConfig has no table for ES nor for EN."},
  };
  SetDevice("es_ES.UTF-8");
  for (const auto& c : cases) {
    // Each row writes or removes the file itself, before the controller exists, so no row depends
    // on what the one before left behind.
    if (c.file)
      WriteTables(*c.file);
    else
      RemoveTables();
    support::LogCapture log;
    LocalizationController controller;
    controller.Initialize();
    EXPECT_EQ(controller.GetLocaleText("Hint", "????"), "????") << c.name;
    EXPECT_EQ(controller.CurrentTableKey(), "") << c.name;
    EXPECT_GT(log.Count("LocalizationController", c.line), 0) << c.name;
    EXPECT_EQ(controller.GetLanguageType(), LanguageType::Spain) << c.name << ": the language still works";
  }
}

TEST_F(LocalizationTest, SwitchingToTheCurrentLanguageTouchesNothing) {
  LocalizationController controller;
  controller.Initialize();
  controller.SwitchLanguage(LanguageType::Spain, false);
  ASSERT_EQ(controller.GetLocaleText("Hint", "????"), "Pista");
  WriteTables(R"({"ItemList":[]})");  // a reload would now find nothing
  // Loading replaces the tables in memory, so the current key becomes empty even though a language
  // is set.
  controller.LoadLocalizationConfig();
  controller.SwitchLanguage(LanguageType::Portugal, true);  // bInited: no table switch
  EXPECT_EQ(controller.CurrentTableKey(), "");

  WriteTables(kTables);
  controller.LoadLocalizationConfig();
  // The earlier switch with true did change the language: this load lands on PT without another
  // switch.
  ASSERT_EQ(controller.CurrentTableKey(), "PT");
  support::LogCapture log;
  controller.SwitchLanguage(LanguageType::Portugal, false);
  EXPECT_TRUE(log.lines.empty()) << "no table reload, no store write";
  EXPECT_EQ(controller.GetLocaleText("Hint", "????"), "Dica");

  controller.SwitchLanguage(LanguageType::Turkey, false);  // not in the list: unchanged
  EXPECT_EQ(controller.GetLanguageType(), LanguageType::Portugal);
  EXPECT_EQ(controller.GetLanguage()->Type, LanguageType::Portugal);
}

TEST_F(LocalizationTest, DamagedStoredLanguageReadsAsTheDeviceLanguage) {
  SetDevice("pt_PT.UTF-8");
  LocalizationController controller;
  // These are a number past the range, a negative one and a real language outside the shipped
  // list. Initialize() has not run yet, so the getter itself has to check the stored number and
  // turn to the device language.
  for (int stored : {99, -3, 1 /* French: not shipped */}) {
    prefs->SetInt("gp_gbl_languageType", stored);
    EXPECT_EQ(controller.GetLanguageType(), LanguageType::Portugal) << stored;
  }
  controller.Initialize();
  // 5 is the stored number of Portugal, the device's language here; it replaces the 1 left by the
  // last loop pass.
  EXPECT_EQ(Stored(), 5) << "start-up stores a good value again";
}

TEST_F(LocalizationTest, PicturesAreSpriteNamesOfTheCurrentLanguage) {
  LocalizationController controller;
  controller.Initialize();
  const struct {
    int type;
    const char* english;
  } cases[] = {
      {0, "logo_en"},    {1, "faith_en"}, {5, "turn_table_en"}, {19, "round_logo_en"},
      {20, "points_en"}, {21, "logo_en"}, {-1, "logo_en"},      {1000, "logo_en"},
  };
  // Valid picture types run from 0 to 20. Anything outside, such as 21, -1 or 1000, falls back to
  // slot 0, the game logo.
  for (const auto& c : cases) {
    EXPECT_EQ(LocalizationController::GetLoacalImageForType(c.type), c.english) << c.type;
  }
  EXPECT_EQ(LanguageSpriteSlot(21), LanguageImageType::GameLogo);
  EXPECT_EQ(LanguageSpriteSlot(-1), LanguageImageType::GameLogo);
  EXPECT_EQ(LanguageSpriteSlot(20), LanguageImageType::Points);
  // Unlike the static lookup above, this one does not substitute the logo: an index outside the
  // list gives nullopt, which callers have to handle.
  EXPECT_EQ(controller.GetSpriteByIdx(21), std::nullopt);
  EXPECT_EQ(controller.GetSpriteByIdx(-1), std::nullopt);
  controller.SwitchLanguage(LanguageType::Spain, false);
  EXPECT_EQ(LocalizationController::GetLoacalImageForType(LanguageImageType::RoundLogo), "round_logo_es");
  EXPECT_EQ(controller.GetSpriteByIdx(0), "logo_es");
}

TEST_F(LocalizationTest, InstanceIsTheLiveControllerOrAStandIn) {
  // No controller is alive yet, but Instance() still returns an object, so callers get a pointer
  // they can use at any point of this test.
  LocalizationController* standIn = LocalizationController::Instance();
  ASSERT_NE(standIn, nullptr);
  {
    LocalizationController live;
    EXPECT_EQ(LocalizationController::Instance(), &live);
  }
  EXPECT_EQ(LocalizationController::Instance(), standIn);
  SetDevice("es_ES.UTF-8");
  EXPECT_EQ(standIn->GetLanguageType(), LanguageType::Spain) << "reads the store and device too";
  EXPECT_EQ(standIn->GetLocaleText("Hint", "????"), "????");
}

TEST(LocalizationConfigTest, TheShippedTableParsesWithEveryLanguage) {
  std::ifstream in(std::filesystem::path(WP_SOURCE_DIR) / "content/texts/LocalizationConfig.json");
  // The extra parentheses around the first iterator keep the compiler from reading this line as a
  // function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto config = ParseLocalizationConfig(text);
  ASSERT_TRUE(config);
  std::vector<std::string> keys;
  for (const auto& item : config->ItemList) {
    keys.push_back(item.ItemKey);
    EXPECT_FALSE(item.TextList.empty()) << item.ItemKey;
  }
  // Comparing whole vectors also fixes the order of the tables and rules out a duplicate key.
  EXPECT_EQ(keys, (std::vector<std::string>{"EN", "ES", "PT"}));
}

}  // namespace
}  // namespace wp

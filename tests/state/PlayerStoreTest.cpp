// The player store as AssetController exposes it: key forms per language, defaults, flags,
// dates, the constants asset, the current level, the single instance.
#include "StateFixture.h"

#include <algorithm>
#include <functional>

namespace wp::test {
namespace {

// Matches the whole key, so "gamemoneycoincount" is not found in a store that holds only
// "Frenchgamemoneycoincount".
bool HasKey(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

using PlayerStoreTest = StateTest;

// --- key forms

struct KeyFormCase {
  // Names the case in the failure trace.
  const char* name;
  // Takes the controller as a parameter, so one loop can run every setter, whatever type of value
  // it writes.
  std::function<void(AssetController&)> write;
  const char* english;  // key used while English is current
  const char* french;   // key used while French is current
};

TEST_F(PlayerStoreTest, EachPropertyWritesItsKeyInTheFormOfTheTable) {
  // The table holds three key forms. Some keys carry a prefix only outside English, some carry it
  // in every language, and the global ones never do. Changing a form would leave values that are
  // already stored out of reach.
  const KeyFormCase cases[] = {
      {"coins", [](AssetController& a) { a.SetMoneyCoin(7); }, "gamemoneycoincount", "Frenchgamemoneycoincount"},
      {"gems", [](AssetController& a) { a.SetGemCoin(7); }, "gamegemcoincount", "Frenchgamegemcoincount"},
      {"grade", [](AssetController& a) { a.SetGameGradeNumber(7); }, "gamegradenumber", "Frenchgamegradenumber"},
      {"stars", [](AssetController& a) { a.SetTotalStar(7); }, "TotalStar", "FrenchTotalStar"},
      {"passes", [](AssetController& a) { a.SetTotalPassNum(7); }, "TotalPassNum", "FrenchTotalPassNum"},
      {"round", [](AssetController& a) { a.SetRound(2); }, "EnglishCrt_GroundNum", "FrenchCrt_GroundNum"},
      {"errors", [](AssetController& a) { a.SetErrorNum(2); }, "EnglishCrt_ErrorNum", "FrenchCrt_ErrorNum"},
      {"correct", [](AssetController& a) { a.SetCorrectNum(2); }, "EnglishCorrectNum", "FrenchCorrectNum"},
      {"round 1", [](AssetController& a) { a.SetRoundFirst(2); }, "EnglishRoundFirst", "FrenchRoundFirst"},
      {"round 2", [](AssetController& a) { a.SetRoundSecond(2); }, "EnglishRoundSecond", "FrenchRoundSecond"},
      {"round 3", [](AssetController& a) { a.SetRoundThird(2); }, "EnglishRoundThird", "FrenchRoundThird"},
      {"scores", [](AssetController& a) { a.SetCurrentScores(3); }, "Englishcl_cur_score", "Frenchcl_cur_score"},
      {"answers", [](AssetController& a) { a.SetCurrentAnswer("A"); }, "Englishcl_cur_answer", "Frenchcl_cur_answer"},
      {"record", [](AssetController& a) { a.SetRecordAnswer("A"); }, "EnglishGameRecordCurrentAnswer",
       "FrenchGameRecordCurrentAnswer"},
      {"settlements", [](AssetController& a) { a.SetGameSettlementCount(1); }, "Englishp_g_settlementCount",
       "Frenchp_g_settlementCount"},
      {"rate", [](AssetController& a) { a.ThisGradeIsShowRate(12); }, "Englishgrade12isshowedrate",
       "Frenchgrade12isshowedrate"},
      {"name", [](AssetController& a) { a.SetPlayerName("Ana"); }, "Englishplayername", "Frenchplayername"},
      {"photo", [](AssetController& a) { a.SetPlayerPhoto(3); }, "Englishplayerphoto", "Frenchplayerphoto"},
      {"in ad", [](AssetController& a) { a.SetGameIsPlayVideo(1); }, "gameisplayvideo", "gameisplayvideo"},
      {"gift", [](AssetController& a) { a.SetShowDailyGiftPanel(true); }, "showdailygiftpanel", "showdailygiftpanel"},
      {"login days", [](AssetController& a) { a.SetLoginRewardDayCount(2); }, "loginrewarddaycount",
       "loginrewarddaycount"},
      {"social", [](AssetController& a) { a.SetIsReceiveFacebookRewardCoin(true); }, "isrewardfacebookcoin",
       "isrewardfacebookcoin"},
      {"rating", [](AssetController& a) { a.SetGuideRateGame(1); }, "currentisratedgame", "currentisratedgame"},
      {"first join", [](AssetController& a) { a.SetFirstJoin(1); }, "firstjoin", "firstjoin"},
      {"first day", [](AssetController& a) { a.SetFirstDay(a.Today()); }, "faith_firstDay", "faith_firstDay"},
  };
  for (const KeyFormCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (LanguageType language : {LanguageType::English, LanguageType::French}) {
      // Must come before SetLanguage, which stores the language. In the opposite order that key
      // would be wiped and the count of two below would be wrong.
      prefs->DeleteAll();
      SetLanguage(language);
      c.write(assets);
      const std::string expected = language == LanguageType::English ? c.english : c.french;
      EXPECT_TRUE(HasKey(Keys(), expected)) << "expected key " << expected;
      // The count catches a setter that also writes a second key, or the same value under both
      // forms.
      EXPECT_EQ(Keys().size(), 2u) << "one key besides the stored language";
    }
  }
}

TEST_F(PlayerStoreTest, KeyPrefixFollowsTheCurrentLanguage) {
  // The prefix is part of the stored keys, so its spelling has to stay exactly as it is, "Geman"
  // included. With another spelling, values saved earlier would no longer be found.
  const struct {
    LanguageType language;
    const char* logo;
  } cases[] = {{LanguageType::English, ""},
               {LanguageType::Geman, "Geman"},
               {LanguageType::Spain, "Spain"},
               {LanguageType::Turkey, "Turkey"}};
  for (const auto& c : cases) {
    SetLanguage(c.language);
    EXPECT_EQ(assets.LanguageTypeKeyLogo(), c.logo);
    EXPECT_EQ(assets.GetKeyWithCountryType("gamemoneycoincount"), std::string(c.logo) + "gamemoneycoincount");
    EXPECT_EQ(assets.CurrentLanguageType(), c.language);
  }
}

TEST_F(PlayerStoreTest, PictureSlotsOutsideOneToTwentyShowTheLogo) {
  LocalizationController shipped;  // the shipped list carries picture names
  shipped.SwitchLanguage(LanguageType::Spain, true);
  const struct {
    int type;
    const char* sprite;
  } cases[] = {{0, "logo_es"},  {1, "faith_es"}, {19, "round_logo_es"}, {20, "points_es"},
               {21, "logo_es"}, {-1, "logo_es"}, {1000, "logo_es"}};
  // 1 and 20 are the ends of the valid range; 0 and 21 lie just outside it and fall back to the
  // logo, as do a negative and a very large number.
  for (const auto& c : cases) EXPECT_EQ(assets.GetLanguageSpriteForType(c.type), c.sprite) << c.type;
}

TEST_F(PlayerStoreTest, ALanguagePlayedForTheFirstTimeStartsFromTheDefaults) {
  // These values differ from the defaults, so a value that leaked into the next language would
  // show.
  assets.SetMoneyCoin(20);
  assets.SetGemCoin(3);
  assets.SetGameGradeNumber(40);
  assets.SetRound(2);
  // Unlike the four writes above, this one goes to a key shared by all languages.
  assets.SetGameIsPlayVideo(1);

  SetLanguage(LanguageType::Portugal);
  EXPECT_EQ(assets.MoneyCoin(), 1500);
  EXPECT_EQ(assets.GemCoin(), 500);
  EXPECT_EQ(assets.GameGradeNumber(), 1);
  EXPECT_EQ(assets.Round(), 0);
  EXPECT_EQ(assets.GameIsPlayVideo(), 1) << "global keys are shared by all languages";

  // Going back must find every English value untouched, which shows that the switch neither moves
  // nor resets anything.
  SetLanguage(LanguageType::English);
  EXPECT_EQ(assets.MoneyCoin(), 20);
  EXPECT_EQ(assets.GemCoin(), 3);
  EXPECT_EQ(assets.GameGradeNumber(), 40);
  EXPECT_EQ(assets.Round(), 2);
}

TEST_F(PlayerStoreTest, NothingIsCachedBetweenReaders) {
  assets.SetMoneyCoin(900);
  // Writes past the controller; a copy kept in memory would still give 900.
  prefs->SetInt("gamemoneycoincount", 901);  // another writer of the same store
  EXPECT_EQ(assets.MoneyCoin(), 901);
}

TEST_F(PlayerStoreTest, WritesFailWithoutAStoreAndReadsGiveDefaults) {
  support::LogCapture errors(log::kError);
  // Takes the store away under a live controller. Setters then report false, and getters give the
  // same values as for a key that was never written: level 1 and 1500 coins.
  Engine().prefs = nullptr;
  EXPECT_FALSE(assets.SetGameGradeNumber(3));
  EXPECT_EQ(assets.GameGradeNumber(), 1);
  EXPECT_EQ(assets.MoneyCoin(), 1500);
  EXPECT_FALSE(assets.SetCurrentScores(2));
  EXPECT_TRUE(errors.Has("No store is open"));
}

// --- flags

TEST_F(PlayerStoreTest, SocialRewardFlagCanOnlyBeSet) {
  EXPECT_FALSE(assets.IsReceiveFacebookRewardCoin());
  assets.SetIsReceiveFacebookRewardCoin(true);
  EXPECT_TRUE(assets.IsReceiveFacebookRewardCoin());
  // Writing false is ignored, so a reward once received cannot become available again through this
  // setter.
  assets.SetIsReceiveFacebookRewardCoin(false);
  EXPECT_TRUE(assets.IsReceiveFacebookRewardCoin());
  // Goes straight to the store, because the setter could not produce this value.
  prefs->SetInt("isrewardfacebookcoin", 2);
  EXPECT_FALSE(assets.IsReceiveFacebookRewardCoin()) << "a flag is set only by the value 1";
}

TEST_F(PlayerStoreTest, RatePromptIsOfferedOncePerLevelAndLanguage) {
  // The question also records its answer: the first call returns true and marks the level as
  // asked, so every later call returns false. Call it only when the prompt will really be shown.
  EXPECT_TRUE(assets.ThisGradeIsShowRate(7));
  EXPECT_FALSE(assets.ThisGradeIsShowRate(7));
  EXPECT_FALSE(assets.ThisGradeIsShowRate(7));
  // The mark is kept for each level and language, so level 8 and then Spanish level 7 both start
  // unasked.
  EXPECT_TRUE(assets.ThisGradeIsShowRate(8));
  SetLanguage(LanguageType::Spain);
  EXPECT_TRUE(assets.ThisGradeIsShowRate(7));
}

TEST_F(PlayerStoreTest, NamePromptWaitsForLevelTwoAndShowsOncePerLanguage) {
  EXPECT_FALSE(assets.IsShowPlayerNamePopup()) << "level 1";
  // If the refusal left a mark, the prompt would already be used up when the player reaches level
  // 2.
  EXPECT_FALSE(prefs->HasKey("Englishisshowplayernamepopup")) << "a refusal at level 1 marks nothing";
  assets.SetGameGradeNumber(2);
  EXPECT_TRUE(assets.IsShowPlayerNamePopup());
  EXPECT_FALSE(assets.IsShowPlayerNamePopup());
  SetLanguage(LanguageType::Spain);
  // Spanish starts at its own level 1, so its level has to be raised as well before the prompt can
  // appear.
  assets.SetGameGradeNumber(5);
  EXPECT_TRUE(assets.IsShowPlayerNamePopup());
}

// --- player name

TEST_F(PlayerStoreTest, PlayerNameComesFromTheTextTableOnFirstUse) {
  // With no text table loaded, the name reads as a placeholder.
  EXPECT_EQ(assets.PlayerName(), "???");
  EXPECT_FALSE(prefs->HasKey("Englishplayername")) << "without a text table the name is asked again later";

  // The text key is looked up exactly as spelled here. The Spanish list is empty on purpose, for
  // the last part of the test.
  folder.Write("Resources/LocalizationConfig.json",
               R"({"ItemList":[{"ItemKey":"EN","TextList":[{"TextKey":"PlyerName","TextVal":"Player"}]},
                               {"ItemKey":"ES","TextList":[]}]})");
  localization.LoadLocalizationConfig();
  EXPECT_EQ(assets.PlayerName(), "Player");
  // The first read with a table also stores the name, so later reads come from the store.
  EXPECT_EQ(prefs->GetString("Englishplayername"), "Player");
  assets.SetPlayerName("Ana");
  EXPECT_EQ(assets.PlayerName(), "Ana");

  localization.SwitchLanguage(LanguageType::Spain, false);
  EXPECT_EQ(assets.PlayerName(), "???") << "the Spanish table has no such text";
  // Here the table is loaded and only the text is missing, so the placeholder is stored. Without
  // any table, as at the start, nothing is written.
  EXPECT_EQ(prefs->GetString("Spainplayername"), "???");
}

// --- dates

TEST_F(PlayerStoreTest, OldPlayerFromTheDayAfterTheFirstDay) {
  // One second before midnight, so the change of day can be tested with the smallest step.
  SetNow(2024, 3, 9, 23, 59, 59);
  EXPECT_FALSE(assets.IsOldPlayer());
  // The first question stores today as the first day, with the time cut off. That is why only the
  // date counts later.
  EXPECT_EQ(prefs->GetString("faith_firstDay"), "2024-03-09 00:00:00");
  SetNow(2024, 3, 9, 23, 59, 59);
  EXPECT_FALSE(assets.IsOldPlayer());
  // A second after the earlier check the date is a new one, and that alone makes the player old;
  // no full 24 hours are needed.
  SetNow(2024, 3, 10, 0, 0, 0);
  EXPECT_TRUE(assets.IsOldPlayer());
  EXPECT_EQ(prefs->GetString("faith_firstDay"), "2024-03-09 00:00:00");
}

TEST_F(PlayerStoreTest, AnUnparsableStoredDateReadsAsNeverWithAnError) {
  support::LogCapture errors(log::kError);
  // Day first with slashes, unlike the year-first form with a time that the store uses.
  prefs->SetString("faith_firstDay", "09/03/2024");
  EXPECT_FALSE(assets.FirstDay().has_value());
  EXPECT_TRUE(errors.Has("cannot be parsed"));
  EXPECT_FALSE(assets.IsOldPlayer()) << "read as never: today becomes the first day";
  // The bad text is overwritten, so the error does not come back on every later read.
  EXPECT_EQ(prefs->GetString("faith_firstDay"), "2024-03-09 00:00:00");

  // For the gift, a date that reads as never means it has not been shown today, so it is offered.
  prefs->SetString("showdailygiftpanel", "garbage");
  EXPECT_TRUE(assets.ShowDailyGiftPanel());
}

TEST_F(PlayerStoreTest, DailyGiftIsOfferedOncePerDay) {
  EXPECT_TRUE(assets.ShowDailyGiftPanel());
  assets.SetShowDailyGiftPanel(false);
  EXPECT_FALSE(prefs->HasKey("showdailygiftpanel")) << "writing false does nothing";
  // Setter and getter run in opposite senses: writing true records that the panel was shown today,
  // and reading then gives false until the date changes.
  assets.SetShowDailyGiftPanel(true);
  EXPECT_FALSE(assets.ShowDailyGiftPanel());
  SetNow(2024, 3, 9, 23, 59, 59);
  EXPECT_FALSE(assets.ShowDailyGiftPanel());
  // The date alone decides, so the gift returns right after midnight.
  SetNow(2024, 3, 10, 0, 0, 1);
  EXPECT_TRUE(assets.ShowDailyGiftPanel());
}

// --- constants asset

TEST_F(PlayerStoreTest, MissingConstantsAssetFallsBackToDefaultsAndIsKept) {
  support::LogCapture errors(log::kError);
  // Reading an amount does not load the constants; only GetGameDefaultAsset does.
  EXPECT_EQ(assets.VideoGetCoin(), 0) << "nothing loaded yet";
  EXPECT_EQ(assets.VideoGetGem(), 0);
  // The file is missing, so this call logs an error and returns an object filled with defaults
  // instead of null.
  std::shared_ptr<const GameDefaultAsset> first = assets.GetGameDefaultAsset();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->LevelCostCoin, 200);
  EXPECT_EQ(first->HintTipGem, 0);
  EXPECT_TRUE(first->SignInAwardItems.empty());
  EXPECT_TRUE(errors.Has("GameDefaultAsset"));

  folder.Write("Resources/GameDefaultAsset.json", R"({"LevelCostCoin": 300, "VideoGetCoin": 80})");
  // Compares pointers, so even an equal but freshly loaded object would fail. The 80 written above
  // therefore never shows.
  EXPECT_EQ(assets.GetGameDefaultAsset(), first) << "the fallback is kept, not reloaded";
  EXPECT_EQ(assets.VideoGetCoin(), 0);
}

TEST_F(PlayerStoreTest, ConstantsAssetLoadsByNameOnFirstUse) {
  const struct {
    const char* text;
    int levelCost;
    int videoCoin;
  } cases[] = {
      {R"({"LevelCostCoin": 300, "VideoGetCoin": 80, "VideoGetGem": 5})", 300, 80},
      {R"({"VideoGetCoin": 40})", 200, 40},
      {R"({"LevelCostCoin": "many"})", 200, 0},
      {"not json", 200, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    folder.Write("Resources/GameDefaultAsset.json", c.text);
    // Needed in each pass, because a loaded asset is kept and the new file would never be read.
    assets.CurrentGameDefaultAsset.reset();
    // Has to come before the video amount is read, since this is the call that loads the file.
    EXPECT_EQ(assets.GetGameDefaultAsset()->LevelCostCoin, c.levelCost);
    EXPECT_EQ(assets.VideoGetCoin(), c.videoCoin);
  }
}

// --- current level

std::shared_ptr<GameLevelAsset> Package(std::vector<int> grades) {
  // Builds a package with the levels in the order given, so a test can leave gaps, repeat numbers
  // or shuffle them.
  auto package = std::make_shared<GameLevelAsset>();
  for (int grade : grades) {
    CommonLevelInfo level;
    level.GradeNumber = grade;
    level.QuestionItems.resize(3);
    // Ten times the level number, so level 200 is recognised by the id 2000.
    level.QuestionItems[0].ID = grade * 10;
    package->CommonLevels.push_back(level);
  }
  return package;
}

TEST_F(PlayerStoreTest, CurrentLevelIsFoundByNumber) {
  std::vector<int> twoHundred;
  for (int g = 1; g <= 200; ++g) twoHundred.push_back(g);
  // Position must not stand in for the number. In {3, 1, 2} level 2 is the third entry, and in {1,
  // 2, 4} the third entry is level 4, so asking for 3 must find nothing.
  const struct {
    const char* name;
    std::vector<int> grades;
    int grade;
    int expectedId;  // 0: no current level
  } cases[] = {
      {"first", twoHundred, 1, 10},
      {"last of 200", twoHundred, 200, 2000},
      {"beyond the package", twoHundred, 201, 0},
      {"out of order", {3, 1, 2}, 2, 20},
      {"absent within range", {1, 2, 4}, 3, 0},
      {"duplicate: first in package order", {2, 1, 2}, 2, 20},
      {"zero grade", {1, 2}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    assets.CurrentGameLevelAsset = Package(c.grades);
    assets.SetGameGradeNumber(c.grade);
    std::shared_ptr<const CommonLevelInfo> level = assets.GetCurrentLevelInfo();
    // The maximum is the number of levels, not the highest number: {1, 2, 4} gives 3.
    EXPECT_EQ(assets.GameMaxGradeNumber(), static_cast<int>(c.grades.size()));
    if (c.expectedId == 0) {
      EXPECT_EQ(level, nullptr);
    } else {
      // Stops here on null, because the lines below read through the pointer.
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->GradeNumber, c.grade);
      EXPECT_EQ(level->QuestionItems[0].ID, c.expectedId);
    }
  }
}

TEST_F(PlayerStoreTest, LevelOutlivesAReplacedPackage) {
  EXPECT_EQ(assets.GetCurrentLevelInfo(), nullptr) << "no package loaded";
  EXPECT_EQ(assets.GameMaxGradeNumber(), 0);
  assets.CurrentGameLevelAsset = Package({1, 2});
  // The caller shares ownership of the level, so the pointer has to stay valid after the
  // controller has let go of the package.
  std::shared_ptr<const CommonLevelInfo> level = assets.GetCurrentLevelInfo();
  assets.CurrentGameLevelAsset = Package({1});  // e.g. a language switch while a screen holds it
  ASSERT_NE(level, nullptr);
  // Reads through the old pointer after the swap; a level tied to the life of its package would be
  // gone by now.
  EXPECT_EQ(level->QuestionItems[0].ID, 10);
}

TEST_F(PlayerStoreTest, EachLanguageHasItsOwnGrade) {
  assets.CurrentGameLevelAsset = Package({1, 2, 3});
  assets.SetGameGradeNumber(3);
  // The package stays the same and only the language changes, so the level found must follow the
  // Spanish number, which starts at 1.
  SetLanguage(LanguageType::Spain);
  EXPECT_EQ(assets.GameGradeNumber(), 1);
  EXPECT_EQ(assets.GetCurrentLevelInfo()->GradeNumber, 1);
}

// --- instance

TEST_F(PlayerStoreTest, ASecondControllerDoesNotReplaceTheFirst) {
  // The fixture's controller was built first and so holds the instance slot.
  EXPECT_EQ(AssetController::Instance(), &assets);
  EXPECT_FALSE(assets.IsDuplicate());
  EXPECT_TRUE(assets.GameIsShowLoading);
  {
    AssetController second;
    // The later controller knows that it is a duplicate, so its destructor can leave the slot to
    // the first one.
    EXPECT_TRUE(second.IsDuplicate());
    EXPECT_EQ(AssetController::Instance(), &assets);
  }
  EXPECT_EQ(AssetController::Instance(), &assets) << "destroying the duplicate leaves the instance alone";
}

// Uses TEST without the fixture, because the fixture's own controller would already fill the slot.
TEST(AssetControllerInstance, SlotEmptiesWhenTheInstanceIsDestroyed) {
  // Also relies on earlier tests having destroyed their controllers.
  EXPECT_EQ(AssetController::Instance(), nullptr);
  {
    AssetController first;
    EXPECT_EQ(AssetController::Instance(), &first);
  }
  EXPECT_EQ(AssetController::Instance(), nullptr);
  // Once the slot is empty, a new controller takes it as a normal instance and not as a duplicate.
  AssetController next;
  EXPECT_FALSE(next.IsDuplicate());
  EXPECT_EQ(AssetController::Instance(), &next);
}

}  // namespace
}  // namespace wp::test

namespace wp::test {
namespace {

TEST_F(PlayerStoreTest, AStoreDamageNoticeStaysPendingUntilAcknowledgedAndIsGlobal) {
  EXPECT_FALSE(assets.IsStoreDamagedNoticePending());
  // Called on the class and not on an object, so the damage can be noted without a controller at
  // hand.
  AssetController::NoteStoreDamaged();
  EXPECT_TRUE(assets.IsStoreDamagedNoticePending());
  // The key has no language prefix, so the notice is the same whichever language is current.
  EXPECT_EQ(Engine().prefs->GetInt("gp_gbl_storeDamagedNotice"), 1);
  // Only this call clears the notice; asking whether it is pending leaves it in place.
  assets.AcknowledgeStoreDamaged();
  EXPECT_FALSE(assets.IsStoreDamagedNoticePending());
}

}  // namespace
}  // namespace wp::test

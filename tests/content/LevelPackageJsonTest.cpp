// The fast level package reader reads exactly what the document-tree parser reads.
#include "content/LevelPackageJson.h"

#include "content/AssetBundle.h"
#include "engine/Log.h"
#include "quiz/LevelAssetJson.h"

#include <gtest/gtest.h>

#include <string>

namespace wp {
namespace {

using nlohmann::json;

struct Case {
  const char* name;
  std::string text;
};

std::string Doc(const std::string& level) {
  return R"({"CommonLevels": [)" + level + R"(], "LevelWords": [{"Length": 2, "Words": ["OX"]}]})";
}

const std::string kLevel =
    R"({"GradeNumber": 7, "QuestionItems": [{"ID": 71, "Desc": "Caf\u00e9 \"quoted\" \\ \n tab\t \ud83d\ude00 ação",
        "AnswerItems": [{"Words": ["Towel", "Beach towel", "Tow,el"], "Score": 34, "AnswerIdx": 1},
                        {"Words": [], "Score": -3, "AnswerIdx": 2e0}]}]})";

const Case kSame[] = {
    {"Full", Doc(kLevel)},
    {"UnknownFieldsSkipped", Doc(R"({"GradeNumber": 1, "Extra": {"a": [1, 2.5e3, -0.5, true, false, null, "x"]},
        "QuestionItems": [{"ID": 11, "Note": [[], {}], "AnswerItems": [{"Words": ["A"], "Big": 123456789012345678901234}]}]})")},
    {"MissingFieldsKeepDefaults", Doc(R"({"QuestionItems": [{"AnswerItems": [{}]}]})")},
    {"NullLists", Doc(R"({"GradeNumber": 2, "QuestionItems": [{"AnswerItems": [{"Words": null}]}, {"AnswerItems": null}]})")},
    {"Empty", "{}"},
    {"SpaceAround", " \n\t{ \"CommonLevels\" : [ ] } \r\n"},
    {"FractionalScore", Doc(R"({"GradeNumber": 3.0, "QuestionItems": [{"AnswerItems": [{"Score": 40.7}]}]})")},
};

const Case kRefused[] = {
    {"NotJson", "<html>"},
    {"Truncated", Doc(kLevel).substr(0, 120)},
    {"TrailingText", Doc(kLevel) + " x"},
    {"ScoreIsText", Doc(R"({"QuestionItems": [{"AnswerItems": [{"Score": "40"}]}]})")},
    {"NullNumber", Doc(R"({"GradeNumber": null})")},
    {"NullText", Doc(R"({"QuestionItems": [{"Desc": null}]})")},
    {"LevelsIsObject", R"({"CommonLevels": {"GradeNumber": 1}})"},
    {"LevelIsNumber", R"({"CommonLevels": [5]})"},
    {"TopIsList", R"([{"CommonLevels": []}])"},
    {"InvalidUtf8", Doc(R"({"QuestionItems": [{"Desc": "caf)" "\xC3\x28" R"("}]})")},
    {"ControlCharacter", Doc("{\"QuestionItems\": [{\"Desc\": \"a\x01b\"}]}")},
    {"LoneSurrogate", Doc(R"({"QuestionItems": [{"Desc": "\ud83d x"}]})")},
    {"BadEscape", Doc(R"({"QuestionItems": [{"Desc": "\q"}]})")},
    {"LeadingZero", Doc(R"({"GradeNumber": 07})")},
    {"MissingComma", R"({"CommonLevels": [] "LevelWords": []})"},
};

class LevelPackageJsonTest : public ::testing::Test {
 protected:
  LevelPackageJsonTest() { log::SetMinLevel(log::kFatal); }
  ~LevelPackageJsonTest() override { log::SetMinLevel(log::kDebug); }
};

TEST_F(LevelPackageJsonTest, ReadsWhatTheTreeParserReads) {
  for (const Case& c : kSame) {
    const auto tree = ParseGameLevelAsset(c.text, "test");
    const auto fast = ReadGameLevelAssetJson(c.text, "test");
    ASSERT_TRUE(tree) << c.name;
    ASSERT_TRUE(fast) << c.name;
    EXPECT_EQ(ToJson(*fast), ToJson(*tree)) << c.name;
  }
  const auto full = ReadGameLevelAssetJson(Doc(kLevel), "test");
  ASSERT_TRUE(full);
  const AnswerItem& towel = full->CommonLevels[0].QuestionItems[0].AnswerItems[0];
  EXPECT_EQ(towel.Words, (std::vector<std::string>{"Towel", "Beach towel"}));  // the comma spelling is dropped
  EXPECT_EQ(full->CommonLevels[0].QuestionItems[0].Desc, "Café \"quoted\" \\ \n tab\t \U0001F600 ação");
}

TEST_F(LevelPackageJsonTest, RefusesWhatTheTreeParserRefuses) {
  for (const Case& c : kRefused) {
    EXPECT_FALSE(ParseGameLevelAsset(c.text, "test")) << c.name;
    EXPECT_FALSE(ReadGameLevelAssetJson(c.text, "test")) << c.name;
  }
}

// Where the tree parser bends a value (wraps a number, reads text as a one-word list), the fast
// reader refuses it.
TEST_F(LevelPackageJsonTest, RefusesValuesTheTreeParserWouldBend) {
  EXPECT_FALSE(ReadGameLevelAssetJson(Doc(R"({"GradeNumber": 3000000000})"), "test"));
  EXPECT_FALSE(ReadGameLevelAssetJson(Doc(R"({"QuestionItems": [{"AnswerItems": [{"Words": "Towel"}]}]})"), "test"));
}

TEST_F(LevelPackageJsonTest, DeepNestingFailsWithoutCrashing) {
  const std::string deep = R"({"Extra": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(ReadGameLevelAssetJson(deep, "test"));
}

TEST_F(LevelPackageJsonTest, TakesTheNamedObjectOutOfAPackage) {
  const json levels = json::parse(Doc(kLevel));
  const std::string payload = AssetBundle::BuildPayload(
      "englishgamestage", json{{"Other", {{"x", {1, 2}}}}, {"EnglishGameStage", levels}, {"Zed", "z"}});
  const auto read = ReadLevelPackagePayload(payload, "EnglishGameStage", "test");
  ASSERT_TRUE(read);
  EXPECT_EQ(ToJson(*read), ToJson(*ParseGameLevelAsset(levels, "test")));
  EXPECT_FALSE(ReadLevelPackagePayload(payload, "SpainGameStage", "test"));
  EXPECT_FALSE(ReadLevelPackagePayload(levels.dump(), "EnglishGameStage", "test"));  // not a package
  EXPECT_FALSE(ReadLevelPackagePayload(payload.substr(0, payload.size() - 2), "EnglishGameStage", "test"));
}

}  // namespace
}  // namespace wp

// The fast level package reader reads exactly what the document-tree parser reads.
#include "content/LevelPackageJson.h"

#include "content/AssetBundle.h"
#include "engine/Log.h"
#include "quiz/LevelAssetJson.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace wp {
namespace {

using nlohmann::json;

// Runs the same JSON texts through two readers, ParseGameLevelAsset and ReadGameLevelAssetJson,
// and demands the same outcome from both. Two tables drive the bulk of it: texts in kSame must be
// accepted and yield equal records, texts in kRefused must be turned down by both. Doc wraps a
// single level in a complete document, so a case needs to spell out just the level it is about.
// Further tests probe the nesting limit, pick a named object out of a package payload and compare
// the readers on the packages the build wrote, which must therefore exist before the tests run.
struct Case {
  const char* name;
  std::string text;
};

// Puts the text into the CommonLevels list unchecked, so a broken level gives a broken document on
// purpose. The LevelWords part is well formed, which leaves the level text as the reason when such
// a document is refused.
std::string Doc(const std::string& level) {
  return R"({"CommonLevels": [)" + level + R"(], "LevelWords": [{"Length": 2, "Words": ["OX"]}]})";
}

// In a raw string the backslashes reach the JSON reader untouched, so the reader has to decode
// them itself. The text mixes escapes with letters written directly in UTF-8, and includes a
// spelling with a comma, an empty word list and a negative score.
const std::string kLevel =
    R"({"GradeNumber": 7, "QuestionItems": [{"ID": 71, "Desc": "Caf\u00e9 \"quoted\" \\ \n tab\t \ud83d\ude00 ação",
        "AnswerItems": [{"Words": ["Towel", "Beach towel", "Tow,el"], "Score": 34, "AnswerIdx": 1},
                        {"Words": [], "Score": -3, "AnswerIdx": 2}]}]})";

// Fields the records don't know must still be valid JSON but may hold values no record could:
// 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, and -1e-400 is too
// small for a double. Keys have to be unique per object, so two questions may each carry an ID.
const Case kSame[] = {
    {"Full", Doc(kLevel)},
    {"UnknownFieldsSkipped", Doc(R"({"GradeNumber": 1, "Extra": {"a": [1, 2.5e3, -0.5, true, false, null, "x"]},
        "QuestionItems": [{"ID": 11, "Note": [[], {}], "AnswerItems": [{"Words": ["A"], "Big": 123456789012345678901234}]}]})")},
    {"MissingFieldsKeepDefaults", Doc(R"({"QuestionItems": [{"AnswerItems": [{}]}]})")},
    {"NullLists",
     Doc(R"({"GradeNumber": 2, "QuestionItems": [{"AnswerItems": [{"Words": null}]}, {"AnswerItems": null}]})")},
    {"Empty", "{}"},
    {"SpaceAround", " \n\t{ \"CommonLevels\" : [ ] } \r\n"},
    {"HugeNumbersInUnknownFields", Doc(R"({"GradeNumber": 1, "Extra": [1e308, -1e-400, 18446744073709551616]})")},
    {"RepeatedKeysInDifferentObjects", Doc(R"({"GradeNumber": 1, "QuestionItems": [{"ID": 1}, {"ID": 2}]})")},
    {"EscapedKeys", Doc(R"({"GradeNumber": 4})")},
};

// Truncated cuts at 120 characters: 18 come from the wrapper and 57 lead up to the opening quote
// of Desc, so the text ends inside that string. In InvalidUtf8 the byte C3 announces a second byte
// that 28 cannot be; the literal is split there because a raw string would not turn \x into bytes.
// 3000000000 exceeds the 32-bit maximum of 2147483647. TooDeep has 128 lists inside the top
// object, the level list and the level, 131 containers in all.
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
    {"InvalidUtf8", Doc(R"({"QuestionItems": [{"Desc": "caf)"
                        "\xC3\x28"
                        R"("}]})")},
    {"ControlCharacter", Doc("{\"QuestionItems\": [{\"Desc\": \"a\x01b\"}]}")},
    {"LoneSurrogate", Doc(R"({"QuestionItems": [{"Desc": "\ud83d x"}]})")},
    {"BadEscape", Doc(R"({"QuestionItems": [{"Desc": "\q"}]})")},
    {"LeadingZero", Doc(R"({"GradeNumber": 07})")},
    {"MissingComma", R"({"CommonLevels": [] "LevelWords": []})"},
    // Which of two equal keys wins is not defined by JSON: refused, at any depth, also when
    // spelled differently with escapes.
    {"RepeatedWords", Doc(R"({"QuestionItems": [{"AnswerItems": [{"Words": [""], "Words": []}]}]})")},
    {"RepeatedTopKey", R"({"CommonLevels": [], "CommonLevels": []})"},
    {"RepeatedUnknownKey", Doc(R"({"GradeNumber": 1, "Extra": {"a": 1, "a": 2}})")},
    {"RepeatedEscapedKey", Doc(R"({"GradeNumber": 1, "GradeNumber": 2})")},
    // Numbers: out of double range anywhere, and anything but a 32-bit integer where one is read.
    {"HugeExponent", Doc(R"({"GradeNumber": 1, "Extra": 1E911})")},
    {"HugeExponentAsInt", Doc(R"({"GradeNumber": 1E911})")},
    {"FractionalScore", Doc(R"({"GradeNumber": 3, "QuestionItems": [{"AnswerItems": [{"Score": 40.7}]}]})")},
    {"IntegralFloat", Doc(R"({"GradeNumber": 3.0})")},
    {"Exponent", Doc(R"({"GradeNumber": 2e0})")},
    {"OutOfInt32", Doc(R"({"GradeNumber": 3000000000})")},
    {"OutOfInt64", Doc(R"({"GradeNumber": 9223372036854775808})")},
    {"WordsIsText", Doc(R"({"QuestionItems": [{"AnswerItems": [{"Words": "Towel"}]}]})")},
    {"LevelWordsWordsNull", R"({"LevelWords": [{"Length": 2, "Words": null}]})"},
    {"TooDeep", Doc(R"({"GradeNumber": 1, "Extra": )" + std::string(128, '[') + std::string(128, ']') + "})")},
};

class LevelPackageJsonTest : public ::testing::Test {
 protected:
  // Refusals are the expected result in many cases here, so lesser log messages are held back
  // while a test runs.
  LevelPackageJsonTest() { log::SetMinLevel(log::kFatal); }
  // The log level is global to the process. It goes to kDebug whatever it was before, so tests
  // that run later don't inherit the silence.
  ~LevelPackageJsonTest() override { log::SetMinLevel(log::kDebug); }
};

// The table shows that the readers agree; the literal values after the loop show that they are
// also right, since two readers with the same mistake would still compare equal.
TEST_F(LevelPackageJsonTest, ReadsWhatTheTreeParserReads) {
  for (const Case& c : kSame) {
    const auto tree = ParseGameLevelAsset(c.text, "test");
    const auto fast = ReadGameLevelAssetJson(c.text, "test");
    ASSERT_TRUE(tree) << c.name;
    ASSERT_TRUE(fast) << c.name;
    // Comparing through ToJson gives a readable difference on failure, but it covers just the
    // fields ToJson writes.
    EXPECT_EQ(ToJson(*fast), ToJson(*tree)) << c.name;
  }
  const auto full = ReadGameLevelAssetJson(Doc(kLevel), "test");
  ASSERT_TRUE(full);
  const AnswerItem& towel = full->CommonLevels[0].QuestionItems[0].AnswerItems[0];
  EXPECT_EQ(towel.Words, (std::vector<std::string>{"Towel", "Beach towel"}));  // the comma spelling is dropped
  EXPECT_EQ(full->CommonLevels[0].QuestionItems[0].Desc, "Café \"quoted\" \\ \n tab\t \U0001F600 ação");
}

// Each reader has its own expectation, so a failure tells which of the two accepted the text.
TEST_F(LevelPackageJsonTest, RefusesWhatTheTreeParserRefuses) {
  for (const Case& c : kRefused) {
    EXPECT_FALSE(ParseGameLevelAsset(c.text, "test")) << c.name;
    EXPECT_FALSE(ReadGameLevelAssetJson(c.text, "test")) << c.name;
  }
}

// Nesting: 128 containers in all are read, 129 refused, by both readers alike.
TEST_F(LevelPackageJsonTest, NestingLimitIsTheSameForBothReaders) {
  // The object counts as one container, so nested(128) writes 127 lists. The argument must be at
  // least 2: with 1 the key would have no value and the text would be refused for the wrong
  // reason.
  auto nested = [](int containers) {  // the top object and the lists below it
    return R"({"Extra": )" + std::string(containers - 1, '[') + std::string(containers - 1, ']') + "}";
  };
  for (int containers : {127, 128}) {
    EXPECT_TRUE(ParseGameLevelAsset(nested(containers), "test")) << containers;
    EXPECT_TRUE(ReadGameLevelAssetJson(nested(containers), "test")) << containers;
  }
  EXPECT_FALSE(ParseGameLevelAsset(nested(129), "test"));
  EXPECT_FALSE(ReadGameLevelAssetJson(nested(129), "test"));
}

// A reader that recursed once per list without a limit could exhaust the stack at this depth; the
// refusal has to come long before that.
TEST_F(LevelPackageJsonTest, DeepNestingFailsWithoutCrashing) {
  const std::string deep = R"({"Extra": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(ReadGameLevelAssetJson(deep, "test"));
}

TEST_F(LevelPackageJsonTest, TakesTheNamedObjectOutOfAPackage) {
  const json levels = json::parse(Doc(kLevel));
  // The wanted object shares the package with another object and a plain string, so the reader
  // must cope with neighbours that are not level data.
  const std::string payload = AssetBundle::BuildPayload(
      "englishgamestage", json{{"Other", {{"x", {1, 2}}}}, {"EnglishGameStage", levels}, {"Zed", "z"}});
  const auto read = ReadLevelPackagePayload(payload, "EnglishGameStage", "test");
  ASSERT_TRUE(read);
  EXPECT_EQ(ToJson(*read), ToJson(*ParseGameLevelAsset(levels, "test")));
  EXPECT_FALSE(ReadLevelPackagePayload(payload, "SpainGameStage", "test"));
  EXPECT_FALSE(ReadLevelPackagePayload(levels.dump(), "EnglishGameStage", "test"));  // not a package
  // A package that has lost its last two bytes is refused as a whole, not read as far as it goes.
  EXPECT_FALSE(ReadLevelPackagePayload(payload.substr(0, payload.size() - 2), "EnglishGameStage", "test"));
}

}  // namespace
}  // namespace wp

namespace wp {
namespace {

// Every package the build ships reads to the same records through both readers.
TEST(ShippedLevelPackages, ReadTheSameThroughBothReaders) {
  const std::filesystem::path folder = std::filesystem::path(WP_BINARY_DIR) / "data" / "StreamingAssets" / "abres";
  int packages = 0;
  for (const char* language : {"English", "Spain", "Portugal"}) {
    std::string file = std::string(language) + "gamestage";
    // The file name is lower case while the object inside keeps its capitals: englishgamestage
    // holds EnglishGameStage. The cast to unsigned char matters because tolower is undefined for
    // negative char values.
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto container = Utility::Encryption::ReadFileBytes(folder / file);
    ASSERT_TRUE(container) << file;
    const auto payload = Utility::Encryption::XORDecryptToByteArray(*container);
    const std::string name = std::string(language) + "GameStage";
    // The view borrows the bytes of payload, which must outlive this call.
    const auto fast = ReadLevelPackagePayload(
        std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()), name, "test");
    const auto bundle = AssetBundle::LoadFromMemory(payload, "test");
    // The order of the operands matters: bundle is tested before it is dereferenced.
    ASSERT_TRUE(fast && bundle && bundle->LoadAsset(name)) << file;
    const auto tree = ParseGameLevelAsset(*bundle->LoadAsset(name), "test");
    ASSERT_TRUE(tree) << file;
    EXPECT_EQ(ToJson(*fast), ToJson(*tree)) << file;
    // Two readers that both returned nothing would compare equal, so the level list must also hold
    // something.
    EXPECT_FALSE(fast->CommonLevels.empty()) << file;
    ++packages;
  }
  EXPECT_EQ(packages, 3);
}

}  // namespace
}  // namespace wp

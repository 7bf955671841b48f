// wordpoll-pack, run as the real program on small source trees.
#include "tools/PackTool.h"

#include "content/AssetBundle.h"
#include "content/ResourceConfig.h"
#include "frame/UtilityEncryption.h"

#include <gmock/gmock.h>

#include <functional>

namespace wp::test {
namespace {

using ::testing::HasSubstr;

// Runs the pack tool as a child process on a small source tree and judges it by its exit status,
// its printed text and the files it leaves. A test starts from the valid tree the fixture writes,
// changes what it is about, then runs build, check or server. Exit status 0 means accepted,
// warnings included, 1 means refused content and 2 a mistake on the command line. Written packages
// and configurations are read back with the program's own loaders, so both sides of the format are
// tested together.
class PackToolTest : public ::testing::Test {
 protected:
  // The defaults give three English levels tagged "v1" and three Spanish ones tagged "es", all
  // without mistakes, so a refusal comes from what the test changed.
  PackToolTest() { source.Write("1.0.0"); }

  fs::path English() const { return source.root / "levels" / "English" / "levels-001-025.json"; }
  json EnglishLevels() const { return json::parse(ReadFile(English())); }
  // Replaces the whole file, so callers read it with EnglishLevels, edit the copy and write it
  // back.
  void SetEnglishLevels(const json& levels) const { WriteFile(English(), levels.dump(2)); }

  ToolResult Build() const { return RunPack({"build", source.root.string(), out.string()}); }

  // The bytes live only during this call, so the returned bundle must not point into them.
  static std::optional<AssetBundle> OpenPackage(const fs::path& file) {
    const std::string bytes = ReadFile(file);
    return AssetBundle::LoadFromContainer(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                          "test");
  }

  // Must stay the first member: source and out take their paths from it while being built. Its
  // destructor removes both trees.
  TempDir dir;
  SourceTree source{dir.Path() / "src"};
  // Only a path: the fixture does not create the folder, so its existence shows that the tool
  // wrote something.
  fs::path out = dir.Path() / "data";
};

// --- refusals

struct Refusal {
  const char* name;
  // Edits the parsed English levels in place, before they are written back to the file.
  std::function<void(json& levels)> damage;
  std::vector<std::string> says;  // every part must appear in the output
  // GoogleTest finds this through the argument's type and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};

// levels[1] is level 2; its question 1 has the ID 21 and the answers Apple, Pear, Plum, Fig.
json& Answer(json& levels, int index) { return levels["CommonLevels"][1]["QuestionItems"][0]["AnswerItems"][index]; }

// One mistake per row in an otherwise valid file. Answer counts from 0 and the messages from 1, so
// Answer(l, 2) is Plum, worth 20, reported as answer 3. A Score of 25 there gives 40 + 30 + 25 +
// 10 = 105. Giving the third level grade 5 leaves 1, 2 and 5, so 3 and 4 are missing. The repeated
// question differs from "v1 question 1.1" in case, accent and spacing, none of which may hide the
// repeat.
const Refusal kRefusals[] = {
    {"ScoresNot100",
     [](json& l) { Answer(l, 2)["Score"] = 25; },
     {"level 2, question 1 (ID 21): Scores add up to 105, not 100"}},
    {"AnswerIdxNotPosition",
     [](json& l) { Answer(l, 2)["AnswerIdx"] = 5; },
     {"level 2, question 1 (ID 21), answer 3 (\"Plum\"): AnswerIdx is 5, must be its position 3"}},
    {"FewerThanThreeQuestions",
     [](json& l) { l["CommonLevels"][1]["QuestionItems"].erase(2); },
     {"level 2: has 2 questions; a level needs three"}},
    {"DuplicateGrade",
     [](json& l) { l["CommonLevels"][2]["GradeNumber"] = 2; },
     {"level 2: GradeNumber 2 is used again (first in "}},
    {"MissingGrade",
     [](json& l) { l["CommonLevels"][2]["GradeNumber"] = 5; },
     {"levels/English: grades 3, 4 are missing"}},
    {"SpellingWithComma",
     [](json& l) { Answer(l, 2)["Words"][1] = "Plum,s"; },
     {"answer 3 (\"Plum\"): spelling \"Plum,s\" holds a comma"}},
    {"LeadingSpace",
     [](json& l) { Answer(l, 2)["Words"][1] = " Plums"; },
     {"answer 3 (\"Plum\"): spelling \" Plums\" has a leading or trailing space"}},
    {"TrailingSpace",
     [](json& l) { Answer(l, 2)["Words"][1] = "Plums "; },
     {"answer 3 (\"Plum\"): spelling \"Plums \" has a leading or trailing space"}},
    {"EmptySpelling", [](json& l) { Answer(l, 2)["Words"][1] = ""; }, {"answer 3 (\"Plum\"): has an empty spelling"}},
    {"SpellingOfTwoAnswers",
     [](json& l) { Answer(l, 2)["Words"].push_back("pear"); },
     {"answer 3 (\"Plum\"): spelling \"pear\" is also a spelling of answer 2 (\"Pear\")"}},
    {"NoTypeableSpelling",
     [](json& l) {
       // Both spellings have to fail, since a single typeable one would be enough: each keeps an
       // accented letter that no key gives. The message names the answer by its first spelling.
       Answer(l, 2)["Words"] = {"Crème brûlée", "Crème"};
     },
     {"answer 3 (\"Crème brûlée\"): has no spelling that can be typed"}},
    {"ApostropheOnly",
     [](json& l) { Answer(l, 2)["Words"] = {"S'mores"}; },
     {"answer 3 (\"S'mores\"): has no spelling that can be typed"}},
    {"ScoreNotANumber",
     [](json& l) { Answer(l, 2)["Score"] = "20"; },
     {"answer 3 (\"Plum\"): Score is not a whole number"}},
    {"NoSpelling", [](json& l) { Answer(l, 2)["Words"] = json::array(); }, {"answer 3: has no spelling"}},
    {"RepeatedQuestion",
     [](json& l) { l["CommonLevels"][1]["QuestionItems"][0]["Desc"] = "V1  QUÉSTION 1.1"; },
     {"level 2, question 1 (ID 21): question \"V1  QUÉSTION 1.1\" repeats ", "level 1, question 1 (ID 11)"}},
};

// Each row runs as a test of its own, with a fresh folder and undamaged levels.
class PackRefusalTest : public PackToolTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PackRefusalTest, BuildIsRefusedWithThePlaceNamedAndNothingWritten) {
  json levels = EnglishLevels();
  GetParam().damage(levels);
  SetEnglishLevels(levels);
  const ToolResult result = Build();
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_THAT(result.output, HasSubstr("error: " + (source.root / "levels" / "English").string()));
  // The parts are looked for separately, because a message can hold a path between them that
  // changes with the temporary folder.
  for (const std::string& part : GetParam().says) EXPECT_THAT(result.output, HasSubstr(part));
  EXPECT_FALSE(fs::exists(out)) << "a refused build must not write anything";
  // The check command must refuse the same content, though it is given no output folder.
  EXPECT_EQ(RunPack({"check", source.root.string()}).status, 1);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Levels, PackRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture's keys.txt lists Hint and Skip. The EN table here has both and the ES table only
// Hint, so the message must name ES and Skip.
TEST_F(PackToolTest, RefusesAMissingTextKeyNamingTableAndKey) {
  WriteFile(source.root / "texts" / "LocalizationConfig.json", R"({"ItemList": [
    {"ItemKey": "EN", "TextList": [{"TextKey": "Hint", "TextVal": "Hint"}, {"TextKey": "Skip", "TextVal": "Skip"}]},
    {"ItemKey": "ES", "TextList": [{"TextKey": "Hint", "TextVal": "Pista"}]}]})");
  const ToolResult result = Build();
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output, HasSubstr("LocalizationConfig.json: table ES: text key \"Skip\" is missing"));
}

TEST_F(PackToolTest, RefusesALevelFileThatIsNotJson) {
  // Cut off in the middle of an array, so it cannot be parsed. The refusal has to name the file.
  WriteFile(English(), "{ \"CommonLevels\": [ {");
  const ToolResult result = Build();
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output, HasSubstr(English().string() + ": is not a JSON object"));
}

TEST_F(PackToolTest, TypeableRulesFollowTheLanguageKeyboard) {
  // Ñ is a key of the Spanish keyboard; accents are keys of none.
  json spanish = MakeLevels(3, "es");
  spanish["CommonLevels"][0]["QuestionItems"][0]["AnswerItems"][0]["Words"] = {"Año", "Años"};
  WriteFile(source.root / "levels" / "Spain" / "levels-001-025.json", spanish.dump());
  // Passing here shows that the refusal below comes from the Portuguese file, which is added
  // afterwards.
  EXPECT_EQ(Build().status, 0);

  json portuguese = MakeLevels(3, "pt");
  // Both spellings hold the letter ã, so neither can be typed. The folder is new to the tree and
  // must be picked up as one more language.
  portuguese["CommonLevels"][0]["QuestionItems"][0]["AnswerItems"][0]["Words"] = {"Pão", "Pães"};
  WriteFile(source.root / "levels" / "Portugal" / "levels-001-025.json", portuguese.dump());
  const ToolResult result = Build();
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output,
              HasSubstr("level 1, question 1 (ID 11), answer 1 (\"Pão\"): has no spelling that can be typed"));
}

TEST_F(PackToolTest, WarnsAboutALoneSpellingAmongPluralsButBuilds) {
  json levels = EnglishLevels();
  // The other answers keep two spellings each, which makes Pear the odd one out.
  Answer(levels, 1)["Words"] = {"Pear"};
  SetEnglishLevels(levels);
  const ToolResult build = Build();
  EXPECT_EQ(build.status, 0) << build.output;
  // A build is only expected to give the number of warnings; the full line is looked for in the
  // output of check.
  EXPECT_THAT(build.output, HasSubstr("1 warnings"));
  const ToolResult check = RunPack({"check", source.root.string()});
  EXPECT_EQ(check.status, 0);
  EXPECT_THAT(check.output, HasSubstr("warning: " + English().string() +
                                      ": level 2, question 1 (ID 21), answer 2 (\"Pear\"): has a single spelling"));
}

TEST_F(PackToolTest, RepeatIsFoundAcrossFilesButNotAcrossLanguages) {
  // Level 4 follows the fixture's levels 1 to 3, so the second file leaves no gap in the grades
  // that would add another error.
  json later = MakeLevels(1, "v1", 4);
  // Equal to question 3 of level 2 except for the capital Q. IDs are grade * 10 + question, hence
  // 42 for this one and 23 for the one it repeats.
  later["CommonLevels"][0]["QuestionItems"][1]["Desc"] = "v1 Question 2.3";
  WriteFile(source.root / "levels" / "English" / "levels-026-050.json", later.dump(2));
  json spanish = MakeLevels(3, "es");
  // The exact text of the first English question, but in another language, so it must not be
  // reported.
  spanish["CommonLevels"][0]["QuestionItems"][0]["Desc"] = "v1 question 1.1";
  WriteFile(source.root / "levels" / "Spain" / "levels-001-025.json", spanish.dump());
  const ToolResult result = RunPack({"check", source.root.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.output,
              HasSubstr("levels-026-050.json: level 4, question 2 (ID 42): question \"v1 Question 2.3\" repeats " +
                        English().string() + ": level 2, question 3 (ID 23)"));
  // The total proves that the Spanish copy added no second error.
  EXPECT_THAT(result.output, HasSubstr(": 1 errors"));
}

TEST_F(PackToolTest, WarnsAboutAnAnswerOfPhrasesOnlyButBuilds) {
  const std::string says = "has only spellings of several words";
  struct Case {
    std::vector<std::string> words;
    bool warns;
  };
  // A warning is due when every spelling has several words, unless the answer looks like a name.
  // One single word, as in "Shower", is enough to avoid it. "Queen of Hearts" passes as a name in
  // spite of its small "of", while "Red white and blue" has only its first word capitalized and is
  // warned about.
  const Case cases[] = {
      {{"Take a shower", "Have a bath"}, true},
      {{"Peanut butter"}, true},
      {{"Take a shower", "Shower"}, false},
      {{"Snow White", "Snow white"}, false},  // a name is typed whole
      {{"Queen of Hearts"}, false},
      {{"Red white and blue"}, true},
  };
  for (const Case& c : cases) {
    // This reads what the previous row wrote, which does no harm because the answer's words are
    // replaced as a whole.
    json levels = EnglishLevels();
    Answer(levels, 1)["Words"] = c.words;
    SetEnglishLevels(levels);
    const ToolResult check = RunPack({"check", source.root.string()});
    EXPECT_EQ(check.status, 0) << check.output;
    const std::string line = "warning: " + English().string() + ": level 2, question 1 (ID 21), answer 2 (\"" +
                             c.words.front() + "\"): " + says;
    EXPECT_EQ(check.Says(line), c.warns) << c.words.front() << "\n" << check.output;
    // "Snow white" differs from "Snow White" only in case, so that row alone must give this second
    // warning. The size is tested first because some rows have no words[1].
    EXPECT_EQ(check.Says("spelling \"Snow white\" repeats another of this answer"),
              c.words.size() > 1 && c.words[1] == "Snow white")
        << check.output;
  }
}

TEST_F(PackToolTest, CommandLineMistakesExitWithTwo) {
  // In order: no command, an unknown one, a missing output folder, a missing version, a version of
  // two parts, a part that is no number, a URL that is not a web address, and an unknown option.
  // The source tree is valid, so status 2 can only come from the arguments.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"pack", "a", "b"},
      {"build", source.root.string()},
      {"server", source.root.string(), out.string()},
      {"server", source.root.string(), out.string(), "--version", "1.0"},
      {"server", source.root.string(), out.string(), "--version", "1.x.0"},
      {"build", source.root.string(), out.string(), "--cdn-url", "file:///etc"},
      {"build", source.root.string(), out.string(), "--bogus"},
  };
  for (const auto& args : cases) {
    const ToolResult result = RunPack(args);
    EXPECT_EQ(result.status, 2) << ::testing::PrintToString(args) << "\n" << result.output;
    // The usage text has to appear for each of these mistakes.
    EXPECT_THAT(result.output, HasSubstr("usage:"));
  }
}

// --- the data folder

TEST_F(PackToolTest, BuildWritesResourcesAndPackagesWithMatchingHashes) {
  ASSERT_EQ(Build().status, 0);
  for (const char* file :
       {"GlobalConfig.json", "GameDefaultAsset.json", "LocalizationConfig.json", "ResourceConfig.json",
        "Stage/EnglishGameStage.json", "Stage/SpainGameStage.json", "Words/English/4.txt", "Words/Spain/4.txt"})
    EXPECT_TRUE(fs::is_regular_file(out / "Resources" / file)) << file;
  // Word lists are copied unchanged.
  EXPECT_EQ(ReadFile(out / "Resources" / "Words" / "Spain" / "4.txt"), "ALGO,AMOR");

  auto config = ParseResourceConfig(ReadFile(out / "Resources" / "ResourceConfig.json"), "test");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->Version, "1.0.0");
  std::vector<std::string> names;
  for (const ResourceItem& item : config->ResourceItemList) {
    names.push_back(item.BundleName);
    // Exactly one file per package. It must be an ASSERT, since FileList[0] is read next.
    ASSERT_EQ(item.FileList, std::vector<std::string>{"abres/" + item.BundleName});
    const fs::path file = out / "StreamingAssets" / item.FileList[0];
    // The code is the MD5 of the package file as it lies on disk.
    EXPECT_EQ(item.BundleCode, Utility::Encryption::MD5EncryptFile(file)) << item.BundleName;
  }
  // The order counts as well: the economy constants, one stage per language, then the manifest
  // package "abres".
  EXPECT_EQ(names, (std::vector<std::string>{"gamedefaultasset", "englishgamestage", "spaingamestage", "abres"}));

  // The manifest names every other package with the same hash.
  auto manifestBundle = OpenPackage(out / "StreamingAssets" / "abres" / "abres");
  ASSERT_TRUE(manifestBundle);
  auto manifest = ParseAssetBundleManifest(*manifestBundle->LoadAsset("assetbundlemanifest"), "test");
  ASSERT_TRUE(manifest);
  // Four items less the manifest itself, which does not list its own package. The loop relies on
  // this count, and on both lists having the same order.
  ASSERT_EQ(manifest->AssetBundles.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(manifest->AssetBundles[i].BundleName, config->ResourceItemList[i].BundleName);
    EXPECT_EQ(manifest->AssetBundles[i].BundleCode, config->ResourceItemList[i].BundleCode);
  }

  // The packed levels are the shipped resource's levels.
  auto stage = OpenPackage(out / "StreamingAssets" / "abres" / "englishgamestage");
  ASSERT_TRUE(stage);
  // The package name is in lower case, while the asset inside keeps its capitals.
  EXPECT_EQ(stage->Name(), "englishgamestage");
  ASSERT_TRUE(stage->LoadAsset("EnglishGameStage"));
  EXPECT_EQ(*stage->LoadAsset("EnglishGameStage"),
            json::parse(ReadFile(out / "Resources" / "Stage" / "EnglishGameStage.json")));
  // Without this, two equally empty stages would pass the comparison above.
  EXPECT_EQ((*stage->LoadAsset("EnglishGameStage"))["CommonLevels"].size(), 3u);
}

TEST_F(PackToolTest, RebuildIsByteIdenticalAndDropsWhatTheSourceNoLongerHas) {
  ASSERT_EQ(Build().status, 0);
  // Both files are kept from the first build, to be compared after the second build into the same
  // folder.
  const std::string stage = ReadFile(out / "StreamingAssets" / "abres" / "englishgamestage");
  const std::string config = ReadFile(out / "Resources" / "ResourceConfig.json");
  WriteFile(out / "layouts" / "Other.json", "{}");  // other helpers' files in the data folder

  fs::remove_all(source.root / "levels" / "Spain");
  fs::remove_all(source.root / "words" / "Spain");
  ASSERT_EQ(Build().status, 0);
  // English did not change, so its package must come out with the same bytes, free of anything
  // like a time stamp.
  EXPECT_EQ(ReadFile(out / "StreamingAssets" / "abres" / "englishgamestage"), stage);
  EXPECT_FALSE(fs::exists(out / "StreamingAssets" / "abres" / "spaingamestage"));
  EXPECT_FALSE(fs::exists(out / "Resources" / "Stage" / "SpainGameStage.json"));
  EXPECT_FALSE(fs::exists(out / "Resources" / "Words" / "Spain" / "4.txt"));
  // The configuration has to differ, because it no longer lists the Spanish stage.
  EXPECT_NE(ReadFile(out / "Resources" / "ResourceConfig.json"), config);
  // Only what the tool itself wrote earlier is cleared away, not the rest of the data folder.
  EXPECT_TRUE(fs::exists(out / "layouts" / "Other.json"));
}

// The option sets the URL in the written copy of the configuration, without a change to the source
// file.
TEST_F(PackToolTest, CdnUrlOptionGoesIntoGlobalConfig) {
  ASSERT_EQ(RunPack({"build", source.root.string(), out.string(), "--cdn-url", "http://127.0.0.1:8000"}).status, 0);
  EXPECT_EQ(json::parse(ReadFile(out / "Resources" / "GlobalConfig.json"))["CdnUrl"], "http://127.0.0.1:8000");
}

// --- LevelWords

TEST_F(PackToolTest, LevelWordsAreGeneratedPerLengthClassFromAnswersAndLevelWordsFile) {
  json levels = EnglishLevels();
  // These replace Apple and Apples in level 2 only; the other levels still supply both. "Ox" and
  // "ox" must become one entry, and "Ice cream" and "T-shirt" none, as they are not single words
  // of letters.
  Answer(levels, 0)["Words"] = {"Ox", "Oxen", "Ice cream", "T-shirt", "Strawberries", "Bananas", "ox"};
  SetEnglishLevels(levels);
  // Extra words beside the level files: kiwi is new, Pear is already an answer and must not appear
  // twice.
  WriteFile(source.root / "levels" / "English" / "LevelWords.json",
            R"({"LevelWords": [{"Length": 4, "Words": ["kiwi", "Pear"]}, {"Length": 7, "Words": ["Mandarins"]}]})");
  ASSERT_EQ(Build().status, 0);
  const json words = json::parse(ReadFile(out / "Resources" / "Stage" / "EnglishGameStage.json"))["LevelWords"];
  // Six classes, for the lengths 2 to 7, so words[k] holds length k + 2.
  ASSERT_EQ(words.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(words[k]["Length"], k + 2);
  EXPECT_EQ(words[0]["Words"], json({"OX"}));
  EXPECT_EQ(words[1]["Words"], json({"FIG"}));
  // Upper case, sorted and without duplicates, with answers and extra words mixed.
  EXPECT_EQ(words[2]["Words"], json({"FIGS", "KIWI", "OXEN", "PEAR", "PLUM"}));
  EXPECT_EQ(words[3]["Words"], json({"APPLE", "PEARS", "PLUMS"}));
  EXPECT_EQ(words[4]["Words"], json({"APPLES"}));
  // The last class also takes longer words: BANANAS has 7 letters, MANDARINS 9 and STRAWBERRIES
  // 12.
  EXPECT_EQ(words[5]["Words"], json({"BANANAS", "MANDARINS", "STRAWBERRIES"}));
}

TEST_F(PackToolTest, LevelWordsFileWithAWordOfTheWrongLengthIsRefused) {
  // One mistake per entry. "a b" is three characters long and so matches its Length, but the space
  // still rules it out.
  WriteFile(
      source.root / "levels" / "English" / "LevelWords.json",
      R"({"LevelWords": [{"Length": 4, "Words": ["melon"]}, {"Length": 9, "Words": []}, {"Length": 3, "Words": ["a b"]}]})");
  const ToolResult result = Build();
  EXPECT_EQ(result.status, 1);
  // All three messages are expected from one run, so the tool must not stop at the first bad
  // entry. Entries are counted from 1.
  EXPECT_THAT(result.output, HasSubstr("LevelWords entry 1: \"melon\" has 5 letters, not 4"));
  EXPECT_THAT(result.output, HasSubstr("LevelWords entry 2: Length 9 is not 2 to 7"));
  EXPECT_THAT(result.output, HasSubstr("LevelWords entry 3: \"a b\" is not a single word of letters"));
}

TEST_F(PackToolTest, SpanishLevelWordsKeepTheirAccents) {
  json spanish = MakeLevels(3, "es");
  // The unaccented Limon, and Año with its Ñ key, keep this answer typeable, so the build is
  // accepted.
  spanish["CommonLevels"][0]["QuestionItems"][0]["AnswerItems"][0]["Words"] = {"Limón", "Limon", "Año"};
  WriteFile(source.root / "levels" / "Spain" / "levels-001-025.json", spanish.dump());
  ASSERT_EQ(Build().status, 0);
  const json words = json::parse(ReadFile(out / "Resources" / "Stage" / "SpainGameStage.json"))["LevelWords"];
  // Index 1 is length 3: AÑO counts as three letters although it takes four bytes in UTF-8.
  EXPECT_EQ(words[1]["Words"], json({"AÑO", "FIG"}));
  // The accented form stays a word of its own beside LIMON and is sorted after it.
  EXPECT_EQ(words[3]["Words"], json({"APPLE", "LIMON", "LIMÓN", "PEARS", "PLUMS"}));
}

// --- the server tree

TEST_F(PackToolTest, ServerTreeHasAbverWithTheManifestLastAndTheSamePackages) {
  // The shipped data is built first, to have packages to compare the server's with.
  ASSERT_EQ(Build().status, 0);
  const fs::path server = dir.Path() / "server";
  const ToolResult result = RunPack({"server", source.root.string(), server.string(), "--version", "1.0.1"});
  ASSERT_EQ(result.status, 0) << result.output;
  // With no --app-id given, the tree goes into the folder of the default id.
  const fs::path root = server / "pro" / "org.wordpoll.game";
  auto abver = ParseResourceConfig(ReadFile(root / "abver.json"), "test");
  ASSERT_TRUE(abver);
  EXPECT_EQ(abver->Version, "1.0.1");
  // The same four packages as in the shipped configuration, the manifest among them.
  ASSERT_EQ(abver->ResourceItemList.size(), 4u);
  EXPECT_EQ(abver->ResourceItemList.back().BundleName, "abres");
  for (const ResourceItem& item : abver->ResourceItemList) {
    EXPECT_EQ(Utility::Encryption::MD5EncryptFile(root / item.FileList[0]), item.BundleCode);
    // Unchanged content gives the shipped bytes, so the game sees it as unchanged.
    EXPECT_EQ(ReadFile(root / item.FileList[0]), ReadFile(out / "StreamingAssets" / item.FileList[0]));
  }

  const ToolResult custom =
      RunPack({"server", source.root.string(), server.string(), "--version", "1.0.0", "--app-id", "org.example.quiz"});
  EXPECT_EQ(custom.status, 0);
  EXPECT_THAT(custom.output, HasSubstr("not newer than the shipped 1.0.0"));
  EXPECT_TRUE(fs::exists(server / "pro" / "org.example.quiz" / "abver.json"));
  // The id becomes a folder name, so one with path steps in it counts as a mistake on the command
  // line.
  EXPECT_EQ(RunPack({"server", source.root.string(), server.string(), "--version", "1.0.2", "--app-id", "../x"}).status,
            2);
}

}  // namespace
}  // namespace wp::test

// Word lists, accent folding and the suggested word; the indexed lookups against a plain scan.
#include "PlainSuggest.h"
#include "QuizFixture.h"

#include "quiz/Submission.h"
#include "quiz/TextCase.h"
#include "quiz/WordSuggester.h"

#include <fstream>
#include <iterator>
#include <set>

namespace wp::quiztest {
namespace {

std::vector<std::string> RealList(const std::string& language, int n) {
  std::ifstream in(std::filesystem::path(WP_SOURCE_DIR) / "content/words" / language / (std::to_string(n) + ".txt"));
  return SplitWordList(std::string(std::istreambuf_iterator<char>(in), {}));
}

using WordListTest = QuizTest;

TEST_F(WordListTest, LoadsTheListsOfEachLanguageUpperCased) {
  const struct {
    LanguageType language;
    std::vector<int> loaded;
  } cases[] = {
      {LanguageType::English, {3, 4, 5, 6, 7}},
      {LanguageType::Spain, {4, 5, 6, 7}},
      {LanguageType::Portugal, {3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    const std::string name(LanguageTypeName(c.language));
    for (int n = 3; n <= 10; ++n) {
      support::WriteFile(folder.Path() / "Resources/Words" / name / std::to_string(n),
                         "ação" + std::to_string(n) + ",, núcleo ,\n");
    }
  }
  WordSuggester words;
  for (const auto& c : cases) {
    support::LogCapture log;
    words.LoadAllWords(c.language);
    std::vector<std::string> expected;
    for (int n = 3; n <= 10; ++n) {
      const bool wanted = std::find(c.loaded.begin(), c.loaded.end(), n) != c.loaded.end();
      if (wanted) {
        expected.push_back("-------LoadWord-" + std::to_string(n) + "-------");
        EXPECT_EQ(words.WordList(n), (std::vector<std::string>{"AÇÃO" + std::to_string(n), "NÚCLEO"}))
            << LanguageTypeName(c.language) << " " << n;
      } else {
        EXPECT_TRUE(words.WordList(n).empty()) << LanguageTypeName(c.language) << " " << n;
      }
    }
    EXPECT_EQ(log.Messages(log::kDebug), expected);
    EXPECT_TRUE(log.Messages(log::kError).empty());
  }
}

TEST_F(WordListTest, MissingListStaysEmptyWithAnErrorLine) {
  ShipWordLists("English", {3, 5, 6, 7});
  WordSuggester words;
  support::LogCapture log;
  words.LoadAllWords(LanguageType::English);
  EXPECT_TRUE(words.WordList(4).empty());
  EXPECT_EQ(words.WordList(5).size(), RealList("English", 5).size());
  EXPECT_TRUE(log.Has("Words/English/4", log::kError));
  // Suggestions still come from the lists that loaded.
  SuggestionContext context;
  EXPECT_EQ(words.GetTheTipsWordEvent("aba", context), "ABAC");

  Engine().resources = nullptr;
  words.LoadAllWords(LanguageType::English);
  EXPECT_TRUE(words.WordList(5).empty());
  EXPECT_EQ(words.GetTheTipsWordEvent("aba", context), "");
}

TEST_F(WordListTest, FilesAreReadAtTheCallAndALaterLoadReplacesOneStillBeingIndexed) {
  ShipWordLists("English", {3, 4, 5, 6, 7});
  ShipWordLists("Portugal", {3, 4});
  WordSuggester words;
  support::LogCapture log;
  words.LoadAllWords(LanguageType::English);
  words.LoadAllWords(LanguageType::Portugal);
  // What is missing is said at once; what was read no longer needs the files.
  EXPECT_EQ(log.Messages(log::kError).size(), 6u);  // lists 5 to 10
  EXPECT_TRUE(log.Has("Words/Portugal/10", log::kError));
  std::filesystem::remove_all(folder.Path() / "Resources/Words");
  EXPECT_EQ(words.LoadedLanguage(), LanguageType::Portugal);
  for (int n : {3, 4}) {
    const std::vector<std::string> real = RealList("Portugal", n);
    ASSERT_EQ(words.WordList(n).size(), real.size()) << n;
    EXPECT_EQ(words.WordList(n).back(), ToUpper(real.back(), LanguageType::Portugal)) << n;
  }
  for (int n = 5; n <= 10; ++n) EXPECT_TRUE(words.WordList(n).empty()) << n;
  SuggestionContext context;
  context.language = LanguageType::Portugal;
  const std::string suggestion = words.GetTheTipsWordEvent("ca", context);
  EXPECT_EQ(suggestion.rfind("CA", 0), 0u) << suggestion;
}

TEST(ChangeWordTest, FoldsAnAccentOnlyWhenThePlainLetterIsThere) {
  const struct {
    LanguageType language;
    const char* word;
    const char* folded;
  } cases[] = {
      {LanguageType::Portugal, "CAÇA", "CACA"},        // has a plain C
      {LanguageType::Portugal, "AÇO", "AÇO"},          // Ç but no plain C
      {LanguageType::Portugal, "CORAÇÃO", "CORACAO"},  // A and C present
      {LanguageType::Portugal, "ÓCULOS", "OCULOS"},    // the plain O comes later in the word
      {LanguageType::Portugal, "AVÓ", "AVÓ"},
      {LanguageType::Portugal, "PÊSSEGO", "PESSEGO"},
      {LanguageType::Portugal, "ÀÁÂÃA", "AAAAA"},
      {LanguageType::Spain, "CORAZÓN", "CORAZON"},
      {LanguageType::Spain, "CANCIÓN", "CANCIÓN"},        // no plain O
      {LanguageType::Spain, "PINGÜINO", "PINGÜINO"},      // no plain U
      {LanguageType::Spain, "ÚLTIMO UÑA", "ULTIMO UÑA"},  // Ñ is never folded
      {LanguageType::Spain, "CAÇA", "CAÇA"},              // Ç is not in the Spanish table
      {LanguageType::English, "CAFÉ EÉ", "CAFÉ EÉ"},      // other languages: unchanged
      {LanguageType::French, "ÉTÉ E", "ÉTÉ E"},
  };
  WordSuggester words;
  for (const auto& c : cases) {
    EXPECT_EQ(words.ChangeWord(c.word, c.language), c.folded) << c.word;
  }
  EXPECT_EQ(words.PtSpecialWord().back().first, "C");
  EXPECT_EQ(words.EsSpecialWord().size(), 5u);
}

// --- suggestions through AssetController, with real English lists

class SuggestionTest : public QuizTest {
 protected:
  SuggestionTest() {
    ShipWordLists("English", {3, 4, 5, 6, 7});
    InstallLevels({{Fruit(), Fruit(), Fruit()}},
                  {{3, {"zzab", "ZZAA"}}, {4, {"ZZAC"}}, {5, {"ZZAD", "zzae"}}, {6, {"ZZZZZZ"}}});
    assets.LoadAllWords();
  }
};

TEST_F(SuggestionTest, AnswersThenPackageWordsThenPlainLists) {
  const struct {
    const char* typed;
    const char* found;  // submitted before (empty: none)
    const char* suggestion;
  } cases[] = {
      {"p", "", ""},                                       // one letter
      {"abcdefg", "", ""},                                 // seven letters
      {"pl", "", "PLUM"},                                  // a hidden answer, whole
      {"pR", "", "PRUNE"},     {"pr", "plum", "PRO"},      // that answer scored: plain list, one letter more
      {"sh", "grape", "SHE"},                              // "shared" already found (answer 5) though answer 2 is open
      {"zz", "", "ZZZZZZ"},                                // package words: the last list with a fitting word
      {"zza", "", "ZZAD"},     {"zzaa", "", ""},           // from list 2 on: ZZAA (list 0) is not looked at
      {"zzaaa", "", ""},                                   // from list 3 on: only ZZZZZZ, which does not fit
      {"zzzzz", "", "ZZZZZZ"}, {"zza", "zzad", "ZZAE"},    // found words are skipped
      {"aba", "", "ABAC"},                                 // no 4-letter word: the 5-letter list, cut to 4
      {"zo", "", "ZOO"},       {"abando", "", "ABANDON"},  // six letters: only the 7-letter list
      {"xq", "", ""},
  };
  for (const auto& c : cases) {
    assets.ResetCurrentScores();
    assets.ResetCurrentAnswer();
    if (*c.found) {
      const auto verdict = JudgeWord(c.found);
      if (!verdict || !verdict->IsCorrcet) assets.SetCurrentAnswer(c.found);
    }
    const std::string suggestion = assets.GetTheTipsWordEvent(c.typed);
    EXPECT_EQ(suggestion, c.suggestion) << c.typed << " after " << c.found;
  }
}

// Prepared forms belong to one package: a new package (even at the same address) is seen at once.
TEST_F(SuggestionTest, ANewPackageReplacesPreparedWordsAndSpellings) {
  ASSERT_EQ(assets.GetTheTipsWordEvent("zz"), "ZZZZZZ");
  ASSERT_EQ(assets.GetTheTipsWordEvent("pl"), "PLUM");
  for (int round = 0; round < 3; ++round) {
    QuestionItem other = Fruit();
    other.AnswerItems[3].Words = {"plank" + std::to_string(round)};
    InstallLevels({{other, other, other}}, {{3, {"ZZQ" + std::to_string(round)}}});
    EXPECT_EQ(assets.GetTheTipsWordEvent("zz"), "ZZQ" + std::to_string(round));
    EXPECT_EQ(assets.GetTheTipsWordEvent("pl"), "PLANK" + std::to_string(round));
  }
  // Without a package (direct use), a changed question is still noticed.
  WordSuggester words;
  QuestionItem q = Fruit();
  SuggestionContext context;
  context.question = &q;
  EXPECT_EQ(words.GetTheTipsWordEvent("pl", context), "PLUM");
  q.AnswerItems[3].Words = {"plot"};
  EXPECT_EQ(words.GetTheTipsWordEvent("pl", context), "PLOT");
}

TEST_F(SuggestionTest, PlainListSuggestionIsOneLetterLonger) {
  for (const std::string typed : {"ab", "bre", "stra", "wate", "zygo"}) {
    const std::string suggestion = assets.GetTheTipsWordEvent(typed);
    ASSERT_FALSE(suggestion.empty()) << typed;
    EXPECT_EQ(CharCount(suggestion), typed.size() + 1) << typed;
    EXPECT_EQ(suggestion.substr(0, typed.size()), ToUpper(typed, LanguageType::English));
  }
}

TEST_F(SuggestionTest, NoLevelMeansNoAnswerCandidates) {
  assets.CurrentGameLevelAsset.reset();
  EXPECT_EQ(assets.GetTheTipsWordEvent("pl"), "PLY");
  assets.SetRound(5);
  EXPECT_EQ(assets.GetTheTipsWordEvent("pl"), "PLY");
}

TEST(SuggestionRandomTest, EitherOfTwoFittingAnswersSeeded) {
  QuestionItem q;
  q.AnswerItems = {{{"carro"}, 50, 1}, {{"carta"}, 50, 2}};
  WordSuggester words;
  std::set<std::string> seen;
  for (std::uint32_t seed = 1; seed <= 32; ++seed) {
    Random a(seed), b(seed);
    SuggestionContext context;
    context.question = &q;
    context.random = &a;
    const std::string first = words.GetTheTipsWordEvent("car", context);
    context.random = &b;
    EXPECT_EQ(words.GetTheTipsWordEvent("car", context), first) << "same seed, same choice";
    seen.insert(first);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"CARRO", "CARTA"}));
}

TEST_F(SuggestionTest, PortugueseTypedCedillaAndFolding) {
  WordSuggester words;
  support::WriteFile(folder.Path() / "Resources/Words/Portugal/4", "AÇOS,CAÇA,FACA");
  words.LoadAllWords(LanguageType::Portugal);
  SuggestionContext context;
  context.language = LanguageType::Portugal;
  EXPECT_EQ(words.GetTheTipsWordEvent("aç", context), "AÇO");    // no plain C: keeps its Ç
  EXPECT_EQ(words.GetTheTipsWordEvent("cac", context), "CAÇA");  // folds to CACA
  EXPECT_EQ(words.GetTheTipsWordEvent("caç", context), "");
  EXPECT_EQ(words.GetTheTipsWordEvent("ac", context), "");
}

// --- the index agrees with the plain scan

void CompareOnEveryPrefix(WordSuggester& words, const PlainSuggest& plain, SuggestionContext context,
                          const std::vector<std::string>& source) {
  std::set<std::string> prefixes;
  for (const std::string& word : source) {
    for (std::size_t n = 2; n <= 6; ++n) {
      if (CharCount(word) >= n) prefixes.insert(std::string(CharPrefix(word, n)));
    }
    prefixes.insert(std::string(CharPrefix(word, 5)) + "S");  // six letters
  }
  int mismatches = 0, none = 0, partial = 0;
  for (const std::string& p : prefixes) {
    const std::string indexed = words.GetTheTipsWordEvent(p, context);
    const std::string scanned = plain.Suggest(p, context);
    if (indexed != scanned && ++mismatches <= 5) ADD_FAILURE() << p << ": " << indexed << " vs " << scanned;
    none += indexed.empty();
    partial += !indexed.empty() && CharCount(indexed) == CharCount(p) + 1;
  }
  EXPECT_EQ(mismatches, 0) << "of " << prefixes.size() << " prefixes";
  EXPECT_GT(none, 0) << "some prefixes should find nothing";
  EXPECT_GT(partial, 0) << "some prefixes should reach the plain lists";
}

TEST_F(SuggestionTest, IndexAgreesWithPlainScanOnEnglishFiveLetterPrefixes) {
  WordSuggester words;
  for (int n : {3, 4, 6, 7})
    std::filesystem::remove(folder.Path() / "Resources/Words/English" / (std::to_string(n) + ".txt"));
  words.LoadAllWords(LanguageType::English);
  const std::vector<std::string>& five = words.WordList(5);
  ASSERT_GT(five.size(), 4000u);
  PlainSuggest plain(words, LanguageType::English);
  SuggestionContext context;
  // Every fourth word also sits in the package's lists (three, reversed order) and a third of
  // those are already found, so prefixes end in each of steps 3, 4 and 5.
  std::vector<LevelWord> levelWords(3);
  std::set<std::string> found;
  for (std::size_t i = five.size(); i-- > 0;) {
    if (i % 4 != 0) continue;
    levelWords[(i / 4) % 3].Words.push_back(five[i]);
    if (i % 3 == 0) found.insert(five[i]);
  }
  context.levelWords = &levelWords;
  plain.PrepareLevelWords(&levelWords, LanguageType::English);
  context.isFound = [&](const std::string& w) { return found.count(w) > 0; };
  CompareOnEveryPrefix(words, plain, context, five);
}

TEST_F(SuggestionTest, IndexAgreesWithPlainScanOnPortugueseAccents) {
  ShipWordLists("Portugal", {3, 4});
  WordSuggester words;
  words.LoadAllWords(LanguageType::Portugal);
  PlainSuggest plain(words, LanguageType::Portugal);
  SuggestionContext context;
  context.language = LanguageType::Portugal;
  std::vector<std::string> source = words.WordList(4);
  for (const std::string& w : words.WordList(4)) source.push_back(words.ChangeWord(w, LanguageType::Portugal));
  CompareOnEveryPrefix(words, plain, context, source);
}

}  // namespace
}  // namespace wp::quiztest

// The rejected-words report on synthetic play over the shipped content.
#include "quiz/LevelAssetJson.h"
#include "quiz/TextCase.h"
#include "support/EngineSupport.h"
#include "tools/pack/Report.h"
#include "tools/pack/Synth.h"

#include <gtest/gtest.h>
#include <zlib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace wp::pack {
namespace {

namespace fs = std::filesystem;
using support::ReadFile;
using support::TempDir;
using support::WriteFile;

// Checks how rejected words are classified, counted and reported. Classify is tried alone on
// hand-made questions; the fixture tests instead copy the shipped content, take spellings off the
// copy with PlantMisses and let Play write synthetic events against it. AddFile reads those events
// into a Totals, from which WriteCounts and BuildReport work, and the list of planted misses
// serves as the answer key for the report and the suggestion files. Play and BuildReport must use
// the same altered board, or the key would not fit.
QuestionItem Question(std::vector<std::vector<std::string>> answers) {
  QuestionItem q;
  q.ID = 11;
  int idx = 0;
  // The index is raised before use, so answers are numbered from 1 and 0 stays free for a word
  // that belongs to no answer, as the Unrelated cases expect.
  for (auto& words : answers) q.AnswerItems.push_back({std::move(words), 10, ++idx});
  return q;
}

struct ClassCase {
  const char* word;
  LanguageType language;
  WordClass cls;
  int answerIdx;
};

TEST(ReportClassify, NamesHowAWordMissedTheBoard) {
  const QuestionItem es =
      Question({{"Toalla", "Toalla de playa"}, {"Lavar el pelo", "Teñir"}, {"Pájaros"}, {"Payasos"}});
  const QuestionItem pt = Question({{"Pão", "Paes"}, {"Maçã"}, {"Óculos de sol"}});
  const QuestionItem en = Question({{"Banana", "Bananas"}, {"Beach towel"}, {"Sunscreen"}, {"Brush teeth"}});
  // The class depends on how far a word is from a spelling. SNUSCREEN swaps one pair of
  // neighbouring letters in SUNSCREEN and is a slip; SUNSCERRN needs a swap and a changed letter,
  // SUNSCERENS a swap and a dropped letter, and both count as unrelated. PAYASO for Payasos shows
  // that a missing plural ending is classed like an added one, and MACAS that a plural is still
  // found when the accents are gone.
  const std::pair<const QuestionItem*, ClassCase> cases[] = {
      {&es, {"PAJAROS", LanguageType::Spain, WordClass::Accent, 3}},
      {&es, {"TENIR", LanguageType::Spain, WordClass::Accent, 2}},
      {&es, {"TOALLAS", LanguageType::Spain, WordClass::Plural, 1}},
      {&es, {"TOALLAS DE PLAYA", LanguageType::Spain, WordClass::Plural, 1}},
      {&es, {"PAYASO", LanguageType::Spain, WordClass::Plural, 4}},
      {&es, {"LAVAR", LanguageType::Spain, WordClass::HeadWord, 2}},
      {&es, {"PELO", LanguageType::Spain, WordClass::HeadWord, 2}},
      {&es, {"TOALA", LanguageType::Spain, WordClass::Slip, 1}},
      {&es, {"COCHE", LanguageType::Spain, WordClass::Unrelated, 0}},
      {&es, {"EL", LanguageType::Spain, WordClass::Unrelated, 0}},
      {&pt, {"PAO", LanguageType::Portugal, WordClass::Accent, 1}},
      {&pt, {"MACAS", LanguageType::Portugal, WordClass::Plural, 2}},
      {&pt, {"OCULOS", LanguageType::Portugal, WordClass::HeadWord, 3}},
      {&en, {"TOWEL", LanguageType::English, WordClass::HeadWord, 2}},
      {&en, {"BEACH TOWELS", LanguageType::English, WordClass::Plural, 2}},
      {&en, {"BANANNA", LanguageType::English, WordClass::Slip, 1}},
      {&en, {"SUNSCERRN", LanguageType::English, WordClass::Unrelated, 0}},
      {&en, {"SUNSCERENS", LanguageType::English, WordClass::Unrelated, 0}},
      {&en, {"SNUSCREEN", LanguageType::English, WordClass::Slip, 3}},
      {&en, {"BRUSH", LanguageType::English, WordClass::HeadWord, 4}},
      {&en, {"BANANA", LanguageType::English, WordClass::OnBoard, 1}},
      {&en, {"CAT", LanguageType::English, WordClass::Unrelated, 0}},
  };
  for (const auto& [question, c] : cases) {
    const RejectedWord w = Classify(c.word, *question, c.language);
    EXPECT_EQ(WordClassName(w.cls), std::string(WordClassName(c.cls))) << c.word;
    EXPECT_EQ(w.answerIdx, c.answerIdx) << c.word;
  }
}

// The first 40 levels of each shipped language, loaded once for the whole suite: enough
// questions for the classes to show, few enough that every board is played often.
const SourceContent& Shipped() {
  // The lambda runs on the first call only and the result is shared, so it is const and tests have
  // to copy it before changing anything. A failed load is reported in whichever test calls first.
  static const SourceContent content = [] {
    SourceContent c;
    Diagnostics d;
    EXPECT_TRUE(LoadSource(fs::path(WP_SOURCE_DIR) / "content", c, d));
    for (LanguageContent& lang : c.languages)
      if (lang.levels.CommonLevels.size() > 40) lang.levels.CommonLevels.resize(40);
    return c;
  }();
  return content;
}

class ReportTest : public ::testing::Test {
 protected:
  ReportTest() : board(Shipped()) { planted = PlantMisses(board, 2); }

  // Plays on the altered board with the untouched content beside it; the two differ just by the
  // planted misses. The event count is a lower bound, as the check below allows more to be
  // written.
  fs::path Play(const std::string& name, std::uint64_t seed, std::int64_t events) {
    SynthOptions o;
    o.seed = seed;
    o.events = events;
    SynthStats stats;
    const fs::path file = dir.Path() / name;
    EXPECT_TRUE(Synthesize(board, Shipped(), o, file, stats));
    EXPECT_GE(stats.events, events);
    return file;
  }

  // Turns totals into text, which lets two of them be compared as strings; this works only if the
  // rows come out in an order that does not depend on how the events were added.
  static std::string Counts(const Totals& t, const fs::path& file) {
    EXPECT_TRUE(WriteCounts(t, file));
    return ReadFile(file);
  }

  TempDir dir{"report"};
  SourceContent board;
  std::vector<PlantedMiss> planted;
};

TEST_F(ReportTest, FindsThePlantedMissingSpellingsAndOnlyThem) {
  ASSERT_GT(planted.size(), 40u);
  std::map<WordClass, int> kinds;
  for (const PlantedMiss& m : planted) ++kinds[m.cls];
  EXPECT_GT(kinds[WordClass::Accent], 10);
  EXPECT_GT(kinds[WordClass::Plural], 10);
  EXPECT_GT(kinds[WordClass::HeadWord], 10);

  Totals totals;
  ASSERT_TRUE(AddFile(Play("a.ndjson.gz", 3, 90'000), totals));
  ASSERT_TRUE(AddFile(Play("b.ndjson", 4, 60'000), totals));
  EXPECT_EQ(totals.badLines, 0);
  ReportOptions options;
  const Report report = BuildReport(totals, board, options);

  // Keyed by language and id, so the same id in two languages stays apart. The pointers refer into
  // report.questions, which must not change meanwhile.
  std::map<std::pair<std::string, int>, const QuestionReport*> byQuestion;
  for (const QuestionReport& q : report.questions) byQuestion[{q.language, q.questionId}] = &q;
  int recovered = 0;
  std::set<std::string> plantedWords;
  for (const PlantedMiss& m : planted) {
    plantedWords.insert(m.language + "/" + std::to_string(m.questionId) + "/" + m.spelling);
    // For a question that is not in the report, operator[] inserts a null pointer; the miss then
    // counts as not recovered.
    const QuestionReport* q = byQuestion[{m.language, m.questionId}];
    if (!q) continue;
    for (const RejectedWord& w : q->rejected)
      if (w.word == m.spelling && w.cls == m.cls && w.answerIdx == m.answerIdx && w.count >= options.minSuggestCount)
        ++recovered;
  }
  // Whole-number form of at least 95 percent: with 60 planted, 57 recovered gives 5700 against
  // 5700 and passes, while 56 gives 5600 and fails.
  EXPECT_GE(recovered * 100, static_cast<int>(planted.size()) * 95) << recovered << " of " << planted.size();

  // Apart from the planted misses, players here only type shipped spellings, slips and wrong
  // guesses. A random slip may happen to form a plural ("HALAS" for "HALA"), but not often
  // enough to be suggested.
  int falseAlarms = 0, unrelated = 0;
  for (const QuestionReport& q : report.questions)
    for (const RejectedWord& w : q.rejected) {
      if (w.cls == WordClass::Unrelated) unrelated += static_cast<int>(w.count);
      if (w.cls != WordClass::Slip && LooksMissing(w.cls) &&
          !plantedWords.count(q.language + "/" + std::to_string(q.questionId) + "/" + w.word))
        falseAlarms += w.count >= options.minSuggestCount;
    }
  EXPECT_GT(unrelated, 1000);
  EXPECT_LE(falseAlarms, 3);

  // The questions with planted misses rank above the rest.
  ASSERT_FALSE(report.questions.empty());
  EXPECT_TRUE(plantedWords.count(report.questions[0].language + "/" + std::to_string(report.questions[0].questionId) +
                                 "/" + report.questions[0].rejected[0].word));
}

TEST_F(ReportTest, SameTotalsWhateverTheOrderAndFormOfTheFiles) {
  const fs::path gz = Play("x.ndjson.gz", 9, 30'000);
  const fs::path plain = Play("y.ndjson", 10, 30'000);
  // Damaged lines between good ones: cut JSON, wrong types, binary, a missing field.
  const std::string good = ReadFile(plain);
  // Five of these lines are expected to count as bad: the cut JSON, the plain text, the binary
  // bytes, the non-numeric question_id and the level_start without fields. The blank line and the
  // user_set record are passed over without being counted.
  WriteFile(plain, good + "{\"type\":\"track\",\"event\":\"word_rejected\",\"prop\n" + "not json at all\n" +
                       std::string("\x01\x02\xff\n", 4) +
                       "{\"type\":\"track\",\"event\":\"question_submit\",\"properties\":{\"question_id\":\"x\"}}\n" +
                       "{\"type\":\"track\",\"event\":\"level_start\",\"properties\":{}}\n\n" +
                       "{\"type\":\"user_set\",\"properties\":{\"coin_left\":3}}\n");

  Totals forward, backward;
  ASSERT_TRUE(AddFile(gz, forward));
  ASSERT_TRUE(AddFile(plain, forward));
  ASSERT_TRUE(AddFile(plain, backward));
  ASSERT_TRUE(AddFile(gz, backward));
  EXPECT_EQ(forward.badLines, 5);
  EXPECT_EQ(backward.badLines, 5);
  const std::string counts = Counts(forward, dir.Path() / "f.csv");
  EXPECT_EQ(counts, Counts(backward, dir.Path() / "b.csv"));

  // The counts file reads back to the same totals, as the warehouse query's output would.
  Totals again;
  ASSERT_TRUE(AddFile(dir.Path() / "f.csv", again));
  EXPECT_EQ(again.badLines, 0);
  EXPECT_EQ(Counts(again, dir.Path() / "again.csv"), counts);
}

TEST_F(ReportTest, AFileCutShortKeepsWhatCameBefore) {
  const fs::path gz = Play("cut.ndjson.gz", 5, 20'000);
  std::string bytes = ReadFile(gz);
  // Half of the compressed bytes leaves a stream that ends in the middle. AddFile then reports
  // failure and one problem, yet the events unpacked before the cut stay in the totals.
  WriteFile(gz, bytes.substr(0, bytes.size() / 2));
  Totals t;
  EXPECT_FALSE(AddFile(gz, t));
  EXPECT_GT(t.events, 5'000);
  ASSERT_EQ(t.problems.size(), 1u);
  Totals missing;
  EXPECT_FALSE(AddFile(dir.Path() / "none.ndjson", missing));
  EXPECT_EQ(missing.files, 0);
}

TEST_F(ReportTest, WritesPagesAndSuggestionsAPersonCanReview) {
  Totals totals;
  ASSERT_TRUE(AddFile(Play("p.ndjson.gz", 11, 150'000), totals));
  // Typed words are outside input: they must come out as text everywhere.
  const std::string evil = "<SCRIPT>ALERT(1)</SCRIPT>";
  // Each word is typed 500 times so that it is frequent enough to appear in the written files. The
  // dump call adds the JSON quotes and escapes.
  for (const std::string& word : {evil, std::string("=CMD()")})
    for (int i = 0; i < 500; ++i)
      AddLine(
          R"({"type":"track","event":"word_rejected","properties":{"level":1,"question_id":11,"language":"English","word":)" +
              nlohmann::json(word).dump() + "}}",
          totals);
  ReportOptions options;
  Report report = BuildReport(totals, board, options);
  // Moves the English question 11 to the front, so that finding the two words in the output does
  // not depend on how its counts ranked.
  for (std::size_t i = 0; i < report.questions.size(); ++i)
    if (report.questions[i].questionId == 11 && report.questions[i].language == "English")
      std::swap(report.questions[0], report.questions[i]);
  const fs::path out = dir.Path() / "out";
  ASSERT_TRUE(WriteHtml(report, options, out / "report.html"));
  ASSERT_TRUE(WriteJson(report, out / "report.json"));
  ASSERT_TRUE(WriteCsv(report, out));
  std::vector<std::string> written;
  ASSERT_TRUE(WriteSuggestions(report, board, options, out, written));

  const std::string html = ReadFile(out / "report.html");
  EXPECT_EQ(html.find(evil), std::string::npos);
  // The raw text being absent is not enough, as a dropped word would pass too; the escaped form
  // must be there.
  EXPECT_NE(html.find("&lt;SCRIPT&gt;"), std::string::npos);
  for (const char* outside : {"http://", "https://", "src=", "href=", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << "the page must not reach the network: " << outside;
  EXPECT_NE(html.find("<svg"), std::string::npos);
  EXPECT_NE(ReadFile(out / "rejected.csv").find("\"'=CMD()\""), std::string::npos) << "a formula is kept as text";
  // With exceptions turned off, parse returns a discarded value for invalid JSON instead of
  // throwing.
  EXPECT_FALSE(nlohmann::json::parse(ReadFile(out / "report.json"), nullptr, false).is_discarded());

  // Each suggestions file is a level file the game's reader takes, with the planted spellings back.
  ASSERT_EQ(written.size(), 3u);
  int restored = 0;
  for (const std::string& file : written) {
    const std::optional<GameLevelAsset> levels = ParseGameLevelAsset(ReadFile(file), "test");
    ASSERT_TRUE(levels) << file;
    for (const CommonLevelInfo& l : levels->CommonLevels) {
      EXPECT_EQ(l.QuestionItems.size(), 3u);
      // answerIdx starts at 1, hence the subtraction. A planted spelling is upper case while the
      // file holds the written form, and upper-casing depends on the language, so a match under
      // either rule counts.
      for (const QuestionItem& q : l.QuestionItems)
        for (const PlantedMiss& m : planted)
          if (m.questionId == q.ID && file.find(m.language) != std::string::npos)
            for (const std::string& w : q.AnswerItems[static_cast<std::size_t>(m.answerIdx - 1)].Words)
              restored +=
                  ToUpper(w, LanguageType::English) == m.spelling || ToUpper(w, LanguageType::Portugal) == m.spelling;
    }
  }
  EXPECT_GT(restored, static_cast<int>(planted.size()) / 2);
}

}  // namespace
}  // namespace wp::pack

// The report's machine-readable forms: JSON, CSV, the counts file and the suggestions file.
#include "tools/pack/Report.h"

#include "quiz/TextCase.h"

#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>

namespace wp::pack {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

}  // namespace

// Returns true only once the finished file has its final name. If writing fails, it returns before
// the rename, so an earlier file of that name keeps its content.
bool WriteWhole(const fs::path& file, const std::string& text) {
  std::error_code ec;
  // A bare file name has no parent to create. The error code is not looked at here: if the folder
  // is still missing, the temporary cannot be opened and the flush check below returns false.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  const fs::path part = file.string() + ".part";
  {
    // The inner block closes the stream before the rename, since Windows may refuse to rename a
    // file that is still open. Binary mode keeps line breaks as written on every platform.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Writes are buffered, so an error such as a full disk may not show until the flush. A failed
    // open is caught here as well, because the stream stays in its failed state.
    if (!out.flush()) return false;
  }
  fs::rename(part, file, ec);
  return !ec;
}

namespace {

// A CSV field, quoted when it holds a comma, a quote or starts with a formula character, so a
// spreadsheet shows a typed word as text instead of running it.
std::string Csv(std::string_view s) {
  // A formula field gets an apostrophe inside the quotes: =1+1 is written as "'=1+1". That changes
  // the data, which is why the counts file uses CsvExact instead.
  const bool formula = !s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@');
  const bool quote = formula || s.find_first_of(",\"\n\r") != std::string_view::npos;
  if (!quote) return std::string(s);
  std::string out = "\"";
  if (formula) out += '\'';
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Counts CSV fields are read back by the tool: plain RFC 4180 quoting, nothing added.
std::string CsvExact(std::string_view s) {
  // The word 5" TV becomes "5"" TV", which a CSV reader turns back into the same text.
  if (s.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(s);
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// "PAO DE LO" -> "Pao de lo", the case the level files use.
std::string SentenceCase(const std::string& upper, LanguageType language) {
  const icu::Locale locale(CaseLocaleOf(language));
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(upper);
  text.toLower(locale);
  if (text.length() > 0) {
    // The first character may take two UTF-16 units, so its length is measured before it is cut
    // out. The replace uses that old length, which stays right even if the upper-case form is
    // longer.
    const int32_t n = U16_LENGTH(text.char32At(0));
    icu::UnicodeString head(text, 0, n);
    head.toUpper(locale);
    text.replace(0, n, head);
  }
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Three fixed decimals for the CSV files; the JSON report keeps the unrounded values.
std::string Rate(double v) { return fmt::format("{:.3f}", v); }

// Starting from json::array() makes an empty list print as [] where a default json value would
// print null.
json WordsJson(const std::vector<std::string>& words) {
  json out = json::array();
  for (const auto& w : words) out.push_back(w);
  return out;
}

}  // namespace

// Objects in this json type keep their keys sorted, so the file lists them alphabetically whatever
// order they have here. The questions array keeps the report's ranking, and rank repeats it as a
// number from 1.
bool WriteJson(const Report& r, const fs::path& file) {
  json doc = {{"files", r.files},
              {"lines", r.lines},
              {"events", r.events},
              {"bad_lines", r.badLines},
              {"other_events", r.otherEvents},
              {"unknown_question_events", r.unknownQuestions},
              {"problems", r.problems},
              {"questions", json::array()}};
  int rank = 0;
  for (const QuestionReport& q : r.questions) {
    json answers = json::array();
    for (const AnswerRow& a : q.answers)
      answers.push_back({{"answer_idx", a.answerIdx},
                         {"display", a.display},
                         {"score", a.score},
                         {"found", a.found},
                         {"find_rate", a.findRate}});
    json rejected = json::array();
    for (const RejectedWord& w : q.rejected)
      rejected.push_back({{"word", w.word},
                          {"count", w.count},
                          {"class", WordClassName(w.cls)},
                          {"answer_idx", w.answerIdx},
                          {"near", w.nearSpelling}});
    doc["questions"].push_back({{"rank", ++rank},
                                {"language", q.language},
                                {"level", q.level},
                                {"question_id", q.questionId},
                                {"question", q.desc},
                                {"plays", q.plays},
                                {"strikes", q.strikes},
                                {"strikes_per_play", q.strikesPerPlay},
                                {"missing_score", q.missingScore},
                                {"answers", std::move(answers)},
                                {"rejected", std::move(rejected)}});
  }
  return WriteWhole(file, doc.dump(2) + "\n");
}

// Builds three tables that join on language and question_id; rank, level and question text appear
// only in questions.csv. All rejected words are written, without the topWords limit. The files are
// written in turn and the first failure stops the rest, so false can be returned with some files
// already replaced.
bool WriteCsv(const Report& r, const fs::path& folder) {
  std::string questions = "rank,language,level,question_id,question,plays,strikes,strikes_per_play,missing_score\n";
  std::string rejected = "language,question_id,word,count,class,answer_idx,near_spelling\n";
  std::string answers = "language,question_id,answer_idx,answer,score,found,find_rate\n";
  int rank = 0;
  for (const QuestionReport& q : r.questions) {
    questions += fmt::format("{},{},{},{},{},{},{},{},{}\n", ++rank, q.language, q.level, q.questionId, Csv(q.desc),
                             q.plays, q.strikes, Rate(q.strikesPerPlay), Rate(q.missingScore));
    for (const RejectedWord& w : q.rejected)
      rejected += fmt::format("{},{},{},{},{},{},{}\n", q.language, q.questionId, Csv(w.word), w.count,
                              WordClassName(w.cls), w.answerIdx, Csv(w.nearSpelling));
    for (const AnswerRow& a : q.answers)
      answers += fmt::format("{},{},{},{},{},{},{}\n", q.language, q.questionId, a.answerIdx, Csv(a.display), a.score,
                             a.found, Rate(a.findRate));
  }
  return WriteWhole(folder / "questions.csv", questions) && WriteWhole(folder / "rejected.csv", rejected) &&
         WriteWhole(folder / "answers.csv", answers);
}

// Every row has the same six columns, and the kind decides which stay empty: level_start fills
// level, the others fill question_id, and item holds the AnswerIdx for found or the word for
// rejected. GATO refused 3 times on question 12 gives Spain,rejected,,12,GATO,3.
bool WriteCounts(const Totals& t, const fs::path& file) {
  std::string out = "language,kind,level,question_id,item,count\n";
  for (const auto& [key, n] : t.levelStarts) out += fmt::format("{},level_start,{},,,{}\n", key.first, key.second, n);
  for (const auto& [key, q] : t.questions) {
    if (q.submits) out += fmt::format("{},submit,,{},,{}\n", key.first, key.second, q.submits);
    for (const auto& [idx, n] : q.found) out += fmt::format("{},found,,{},{},{}\n", key.first, key.second, idx, n);
    // The unordered map has no fixed order, so the words are sorted to make equal totals give an
    // identical file.
    std::map<std::string, std::int64_t> sorted(q.rejected.begin(), q.rejected.end());
    for (const auto& [word, n] : sorted)
      out += fmt::format("{},rejected,,{},{},{}\n", key.first, key.second, CsvExact(word), n);
  }
  return WriteWhole(file, out);
}

// Works in two passes: it gathers the words to add by language, question and answer, then walks
// the content and prints each level that has an addition. With nothing to suggest it writes no
// file and returns true.
bool WriteSuggestions(const Report& r, const SourceContent& content, const ReportOptions& options,
                      const fs::path& folder, std::vector<std::string>& written) {
  // (language, question ID) -> AnswerIdx -> words to add, most frequent first
  std::map<std::pair<std::string, int>, std::map<int, std::vector<std::string>>> adds;
  for (const QuestionReport& q : r.questions) {
    for (const RejectedWord& w : q.rejected) {
      // An answerIdx of 0 means the word resembles no answer, so there is nowhere to add it. With
      // the default minimum of 2, a word refused once is left out.
      if (!LooksMissing(w.cls) || w.count < options.minSuggestCount || w.answerIdx == 0) continue;
      adds[{q.language, q.questionId}][w.answerIdx].push_back(w.word);
    }
  }
  bool ok = true;
  for (const LanguageContent& lang : content.languages) {
    std::string levels;
    for (const CommonLevelInfo& level : lang.levels.CommonLevels) {
      bool touched = false;
      // One affected question is enough to print the whole level, so its other questions appear
      // too, with their words unchanged.
      for (const QuestionItem& q : level.QuestionItems) touched = touched || adds.count({lang.name, q.ID});
      if (!touched) continue;
      std::string questions;
      for (const QuestionItem& q : level.QuestionItems) {
        const auto add = adds.find({lang.name, q.ID});
        std::string answers;
        for (const AnswerItem& a : q.AnswerItems) {
          // Works on a copy, so the content is not altered. Suggestions go after the existing
          // spellings, in sentence case.
          std::vector<std::string> words = a.Words;
          if (add != adds.end()) {
            const auto more = add->second.find(a.AnswerIdx);
            if (more != add->second.end()) {
              for (const std::string& w : more->second) words.push_back(SentenceCase(w, lang.type));
            }
          }
          // The layout is built by hand to keep one answer per line. Doubled braces print as
          // single ones, and text goes through dump() so quotes and backslashes are escaped.
          answers += fmt::format("{}            {{ \"Words\": {}, \"Score\": {}, \"AnswerIdx\": {} }}",
                                 answers.empty() ? "" : ",\n", WordsJson(words).dump(), a.Score, a.AnswerIdx);
        }
        questions += fmt::format(
            "{}        {{\n          \"ID\": {},\n          \"Desc\": {},\n          \"AnswerItems\": [\n{}\n          "
            "]\n"
            "        }}",
            questions.empty() ? "" : ",\n", q.ID, json(q.Desc).dump(), answers);
      }
      levels += fmt::format("{}    {{\n      \"GradeNumber\": {},\n      \"QuestionItems\": [\n{}\n      ]\n    }}",
                            levels.empty() ? "" : ",\n", level.GradeNumber, questions);
    }
    // A language without affected levels gets no file and no entry in written.
    if (levels.empty()) continue;
    const fs::path file = folder / ("suggestions-" + lang.name + ".json");
    // A failed file makes the result false but does not stop the remaining languages; written
    // receives only the paths that succeeded.
    if (WriteWhole(file, "{\n  \"CommonLevels\": [\n" + levels + "\n  ]\n}\n"))
      written.push_back(file.string());
    else
      ok = false;
  }
  return ok;
}

}  // namespace wp::pack

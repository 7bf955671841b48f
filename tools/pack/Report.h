#pragma once
// wordpoll-pack report: what players typed that the boards refused.
//
// Reads analytics event files (NDJSON, plain or gzip) or aggregated counts (CSV, as written by
// WriteCounts or by the warehouse query in docs/report.md), adds them up per language and
// question, and classifies each rejected word against the question's spellings.
#include "tools/pack/Source.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace wp::pack {

// How a rejected word relates to the question's spellings, most telling first.
enum class WordClass { Accent, Plural, HeadWord, Slip, Unrelated, OnBoard };
const char* WordClassName(WordClass c);
// True for the classes that usually mean a spelling is missing from the board.
bool LooksMissing(WordClass c);

// --- adding up

struct QuestionCounts {
  std::map<int, std::int64_t> found;                       // AnswerIdx -> times found
  std::unordered_map<std::string, std::int64_t> rejected;  // upper-cased word -> times
  std::int64_t submits = 0;
};

struct Totals {
  // (language name, question ID) and (language name, level)
  std::map<std::pair<std::string, int>, QuestionCounts> questions;
  std::map<std::pair<std::string, int>, std::int64_t> levelStarts;
  std::int64_t files = 0, lines = 0, events = 0, badLines = 0, otherEvents = 0;
  std::vector<std::string> problems;  // files that could not be read
};

// Adds one file to the totals: gzip or plain NDJSON events, or a counts CSV (by its header).
// Memory grows with the number of distinct questions and words, never with the events.
bool AddFile(const std::filesystem::path& file, Totals& totals);
// Adds one NDJSON line (no line break). Returns false for a bad line (counted as such).
bool AddLine(std::string_view line, Totals& totals);

// --- classifying

struct RejectedWord {
  std::string word;
  std::int64_t count = 0;
  WordClass cls = WordClass::Unrelated;
  int answerIdx = 0;         // the answer the word resembles (0 when unrelated)
  std::string nearSpelling;  // the spelling it resembles
};

struct AnswerRow {
  int answerIdx = 0;
  std::string display;
  int score = 0;
  std::int64_t found = 0;
  double findRate = 0;  // found / plays
};

struct QuestionReport {
  std::string language;
  int level = 0;
  int questionId = 0;
  std::string desc;
  std::int64_t plays = 0;
  std::int64_t strikes = 0;
  double strikesPerPlay = 0;
  double missingScore = 0;  // rejected words that look like missing spellings, weighted
  std::vector<AnswerRow> answers;
  std::vector<RejectedWord> rejected;  // most frequent first
};

struct ReportOptions {
  std::size_t topWords = 15;         // rejected words kept per question in the HTML
  std::int64_t minSuggestCount = 2;  // a word must be rejected this often to be suggested
};

struct Report {
  std::vector<QuestionReport> questions;  // ranked: most missing-like first, then by strikes
  std::int64_t files = 0, lines = 0, events = 0, badLines = 0, otherEvents = 0;
  std::int64_t unknownQuestions = 0;  // events naming a question the content does not have
  std::vector<std::string> problems;
};

// A question's spellings upper-cased and folded once, for classifying many words.
struct PreparedQuestion {
  struct Spelling {
    int answerIdx = 0;
    std::string text, upper;
    std::u32string folded;
    std::vector<std::u32string> words, plurals;  // of the folded form
  };
  std::vector<Spelling> spellings;
};
PreparedQuestion Prepare(const QuestionItem& question, LanguageType language);

// Classifies `word` (upper case) against a question's answers.
RejectedWord Classify(const std::string& word, const PreparedQuestion& question);
RejectedWord Classify(const std::string& word, const QuestionItem& question, LanguageType language);
Report BuildReport(const Totals& totals, const SourceContent& content, const ReportOptions& options);

// --- writing

bool WriteHtml(const Report& report, const ReportOptions& options, const std::filesystem::path& file);
// Writes text to file through a temporary beside it, so a reader never sees half a file.
bool WriteWhole(const std::filesystem::path& file, const std::string& text);
bool WriteJson(const Report& report, const std::filesystem::path& file);
// questions.csv and rejected.csv for spreadsheets.
bool WriteCsv(const Report& report, const std::filesystem::path& folder);
// The totals in the counts form AddFile reads back.
bool WriteCounts(const Totals& totals, const std::filesystem::path& file);
// Per language, the affected levels in the content source's format with the suggested spellings
// added to their answers: for a person to review, never applied by the tool.
bool WriteSuggestions(const Report& report, const SourceContent& content, const ReportOptions& options,
                      const std::filesystem::path& folder, std::vector<std::string>& written);

}  // namespace wp::pack

/*
 * Adds up analytics events into Totals, then ranks questions by how many rejected words look like
 * answers their boards lack. AddFile reads a plain or gzip file through LineReader and sends its
 * lines to AddLine, or to AddCountsLine if the file starts with the counts header; both fill the
 * same maps, so the two forms can be mixed. BuildReport runs once the files are in, joins the
 * totals with the content by language name and question ID, and uses Prepare and Classify to
 * compare rejected words with the board's spellings. The class of a word sets its weight in the
 * ranking.
 */
#include "tools/pack/Report.h"

#include "quiz/TextCase.h"

#include <simdjson.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

namespace wp::pack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCountsHeader = "language,kind,level,question_id,item,count";
constexpr std::size_t kMaxWordBytes = 200;  // 25 characters of up to 4 bytes, with room to spare

// --- reading lines of plain or gzip files

// zlib reads a plain file unchanged, so one reader serves both forms.
class LineReader {
 public:
  explicit LineReader(const fs::path& file) : file_(gzopen(file.c_str(), "rb")) {
    // zlib accepts a new buffer size only before the first read, so it is set right after opening;
    // 1 << 17 is 128 KiB.
    if (file_) gzbuffer(file_, 1 << 17);
  }
  ~LineReader() {
    if (file_) gzclose(file_);
  }
  // A copy would close the same gzFile twice.
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool Open() const { return file_ != nullptr; }
  bool Failed() const { return failed_; }

  // The next line without its line break; false at the end.
  bool Next(std::string_view& line) {
    // The returned view points into buf_ and holds only until the next call, since Fill moves or
    // reallocates the buffer. A last line without a line break is still returned, while a file
    // that ends in one gives no extra empty line.
    for (;;) {
      const auto nl = std::find(buf_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                buf_.begin() + static_cast<std::ptrdiff_t>(end_), '\n');
      if (nl != buf_.begin() + static_cast<std::ptrdiff_t>(end_)) {
        const std::size_t at = static_cast<std::size_t>(nl - buf_.begin());
        line = std::string_view(buf_.data() + pos_, at - pos_);
        pos_ = at + 1;
        return true;
      }
      if (eof_) {
        if (pos_ == end_) return false;
        line = std::string_view(buf_.data() + pos_, end_ - pos_);
        pos_ = end_;
        return true;
      }
      Fill();
    }
  }

 private:
  void Fill() {
    // Keep the unfinished line, then read after it; a line longer than the buffer grows it.
    std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
    // After the move, end_ equals the size only if one unfinished line fills the whole buffer.
    // Without growth gzread would be asked for zero bytes, return 0 and be taken for the end of
    // the file.
    if (end_ == buf_.size()) buf_.resize(buf_.size() * 2);
    const int n = gzread(file_, buf_.data() + end_, static_cast<unsigned>(buf_.size() - end_));
    int error = Z_OK;
    gzerror(file_, &error);
    // A gzip stream cut short reads to its end and then reports Z_BUF_ERROR.
    if (n < 0 || (error != Z_OK && error != Z_STREAM_END)) failed_ = true;
    if (n <= 0) {
      eof_ = true;
      return;
    }
    end_ += static_cast<std::size_t>(n);
  }

  gzFile file_;
  std::vector<char> buf_ = std::vector<char>(1 << 20);
  std::size_t pos_ = 0, end_ = 0;
  bool eof_ = false, failed_ = false;
};

// --- one event line

struct Props {
  // Optional, so AddLine can tell an absent property from a real zero or false and refuse an event
  // that needs it.
  std::optional<std::int64_t> level, questionId, answerId;
  std::optional<bool> right;
  std::string language;    // "language" of word_rejected
  std::string langSelect;  // super property; absent for English
  std::string word;
};

// The get call returns an error code, so a true value there means failure. Only JSON integers that
// fit in 64 signed bits pass; 3.0 and "3" do not.
bool ReadInt(simdjson::dom::element v, std::optional<std::int64_t>& out) {
  std::int64_t n = 0;
  if (v.get_int64().get(n)) return false;
  out = n;
  return true;
}

// Unknown properties are skipped, but a known one of the wrong type fails the whole line, even
// when its event would not use it. Strings are copied because the next parse overwrites the
// parser's text.
bool ReadProps(simdjson::dom::object obj, Props& p) {
  for (const auto field : obj) {
    const std::string_view key = field.key;
    const simdjson::dom::element v = field.value;
    std::string_view text;
    if (key == "level") {
      if (!ReadInt(v, p.level)) return false;
    } else if (key == "question_id") {
      if (!ReadInt(v, p.questionId)) return false;
    } else if (key == "answer_id") {
      if (!ReadInt(v, p.answerId)) return false;
    } else if (key == "is_answer_right") {
      bool b = false;
      if (v.get_bool().get(b)) return false;
      p.right = b;
    } else if (key == "language" || key == "lang_select" || key == "word") {
      if (v.get_string().get(text)) return false;
      if (text.size() > kMaxWordBytes) return false;
      (key == "word" ? p.word : key == "language" ? p.language : p.langSelect) = std::string(text);
    }
  }
  return true;
}

std::optional<LanguageType> LanguageOf(std::string_view name) { return LanguageTypeFromName(name); }

// The cast keeps bytes from 0x80 up, which UTF-8 letters use, from comparing as negative and so
// passing for control characters.
bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// --- counts CSV

// Splits one CSV line (RFC 4180 quoting, no line breaks inside fields).
bool SplitCsv(std::string_view line, std::vector<std::string>& fields) {
  fields.clear();
  std::string cur;
  bool quoted = false, inQuotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuotes) {
      // Inside quotes a doubled quote stands for one, so the field "A ""B""" becomes A "B".
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cur.push_back('"');
        ++i;
      } else if (c == '"') {
        inQuotes = false;
      } else {
        cur.push_back(c);
      }
    } else if (c == '"' && cur.empty() && !quoted) {
      // A quote opens quoting only at the start of a field; in ab"c it is kept as text. The quoted
      // flag prevents a second opening after an empty quoted field, when cur is empty again.
      inQuotes = quoted = true;
    } else if (c == ',') {
      fields.push_back(std::move(cur));
      cur.clear();
      quoted = false;
    } else if (c != '\r') {
      cur.push_back(c);
    }
  }
  if (inQuotes) return false;
  // The last field has no comma after it, so it is added here: "a,b," gives three fields, the
  // third one empty.
  fields.push_back(std::move(cur));
  return true;
}

std::optional<std::int64_t> ParseCount(const std::string& s) {
  // Eighteen digits reach at most 999,999,999,999,999,999, which fits in 64 signed bits, so the
  // loop needs no overflow check. Signs and spaces are refused.
  if (s.empty() || s.size() > 18) return std::nullopt;
  std::int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool AddCountsLine(std::string_view line, Totals& t) {
  std::vector<std::string> f;
  if (!SplitCsv(line, f) || f.size() != 6 || !LanguageOf(f[0])) return false;
  const auto count = ParseCount(f[5]);
  if (!count) return false;
  const std::string& kind = f[1];
  // A level_start row uses the level column and ignores question_id and item; the other kinds use
  // question_id and leave the level unread.
  if (kind == "level_start") {
    const auto level = ParseCount(f[2]);
    if (!level) return false;
    t.levelStarts[{f[0], static_cast<int>(*level)}] += *count;
    return true;
  }
  const auto id = ParseCount(f[3]);
  if (!id || *id > 1'000'000'000) return false;
  QuestionCounts& q = t.questions[{f[0], static_cast<int>(*id)}];
  if (kind == "submit") {
    q.submits += *count;
  } else if (kind == "found") {
    const auto idx = ParseCount(f[4]);
    if (!idx || *idx > 100) return false;
    q.found[static_cast<int>(*idx)] += *count;
  } else if (kind == "rejected") {
    const auto language = LanguageOf(f[0]);
    // Brought to the same form as in AddLine, so a word from either source adds to the same key.
    const std::string word = Trim(ToUpper(f[4], *language));
    if (word.empty() || word.size() > kMaxWordBytes || HasControl(word)) return false;
    q.rejected[word] += *count;
  } else {
    return false;
  }
  return true;
}

// --- folding and comparing

// Upper case without accents, as code points ("PÃO" -> "PAO", "AÑO" -> "ANO").
std::u32string Fold(const std::string& upper) {
  // NFD splits a letter from its accents, so Ñ becomes N and a combining tilde, which the loop
  // drops. If the normalizer is not available, the text stays as it was and composed letters keep
  // their accents.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(upper);
  if (U_SUCCESS(status)) text = nfd->normalize(text, status);
  std::u32string out;
  for (int32_t i = 0; i < text.length();) {
    const UChar32 c = text.char32At(i);
    // A character outside the basic plane takes two UTF-16 units, so the step follows the
    // character's length.
    i += U16_LENGTH(c);
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    out.push_back(static_cast<char32_t>(c));
  }
  return out;
}

// Leading, trailing and repeated spaces give no empty words, so callers can take size() as the
// number of words.
std::vector<std::u32string> WordsOf(const std::u32string& s) {
  std::vector<std::u32string> out;
  std::u32string cur;
  for (char32_t c : s) {
    if (c == U' ') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

bool EndsWith(const std::u32string& s, std::u32string_view tail) {
  return s.size() >= tail.size() && std::u32string_view(s).substr(s.size() - tail.size()) == tail;
}

// Plural forms of one folded word in the three languages' common patterns.
void PluralsOfWord(const std::u32string& w, std::vector<std::u32string>& out) {
  if (w.size() < 2) return;
  out.push_back(w + U"S");
  out.push_back(w + U"ES");
  const std::u32string stem = w.substr(0, w.size() - 1);
  // These rules replace the last letter: LUZ gives LUCES, ANIMAL gives ANIMAIS, HOMEM gives HOMENS
  // and BERRY gives BERRIES. The language is not known here, so each rule that fits adds its form
  // beside the plain S and ES.
  if (EndsWith(w, U"Z")) out.push_back(stem + U"CES");
  if (EndsWith(w, U"L")) out.push_back(stem + U"IS");
  if (EndsWith(w, U"M")) out.push_back(stem + U"NS");
  if (EndsWith(w, U"Y")) out.push_back(stem + U"IES");
  // Folding has turned ÃO into AO, so LEAO gives LEOES and LEAES here, beside LEAOS from above.
  if (EndsWith(w, U"AO")) {
    const std::u32string base = w.substr(0, w.size() - 2);
    out.push_back(base + U"OES");
    out.push_back(base + U"AES");
  }
}

// Plurals of a spelling: of the whole, and of its first or last word ("TOALLAS DE PLAYA").
std::vector<std::u32string> Plurals(const std::u32string& s) {
  std::vector<std::u32string> out;
  const std::vector<std::u32string> words = WordsOf(s);
  if (words.empty()) return out;
  auto join = [&](std::size_t at, const std::u32string& replaced) {
    std::u32string r;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i) r.push_back(U' ');
      r += i == at ? replaced : words[i];
    }
    return r;
  };
  // One word changes at a time, the last one first: TOALLA DE PLAYA gives TOALLA DE PLAYAS and
  // later TOALLAS DE PLAYA, but no form with both in the plural.
  std::vector<std::u32string> forms;
  PluralsOfWord(words.back(), forms);
  for (const auto& f : forms) out.push_back(join(words.size() - 1, f));
  // In a spelling of one word the first is also the last, and this step would only repeat the
  // forms.
  if (words.size() > 1) {
    forms.clear();
    PluralsOfWord(words.front(), forms);
    for (const auto& f : forms) out.push_back(join(0, f));
  }
  return out;
}

bool Contains(const std::vector<std::u32string>& list, const std::u32string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Small words that are never the head of a phrase.
bool IsStopWord(const std::u32string& w) {
  static const std::set<std::u32string> kStop = {U"THE", U"AND", U"FOR", U"WITH", U"YOUR", U"DEL", U"LAS",
                                                 U"LOS", U"UNA", U"CON", U"POR",  U"PARA", U"DOS", U"DAS",
                                                 U"UMA", U"COM", U"NOS", U"NAS",  U"SEM",  U"SIN"};
  return w.size() < 3 || kStop.count(w) > 0;
}

bool IsHeadWord(const std::u32string& word, const std::u32string& spelling, const std::vector<std::u32string>& parts) {
  if (parts.size() < 2) return false;
  // The space after the match makes it end at a word border: HOT DOG fits HOT DOG STAND, while HOT
  // does not fit HOTEL ROOM. Here word may hold several words; below it is compared with single
  // ones.
  if (spelling.size() > word.size() && spelling.compare(0, word.size(), word) == 0 && spelling[word.size()] == U' ')
    return true;
  return std::any_of(parts.begin(), parts.end(), [&](const std::u32string& p) { return p == word && !IsStopWord(p); });
}

// Edit distance of at most one, counting a swap of neighbours as one slip.
bool OneSlipApart(const std::u32string& a, const std::u32string& b) {
  // Equal words are no slip, and in words under three letters a single change would match too
  // much.
  if (a == b || std::min(a.size(), b.size()) < 3) return false;
  const std::size_t la = a.size(), lb = b.size();
  if (la == lb) {
    std::size_t first = la;
    int diffs = 0;
    for (std::size_t i = 0; i < la; ++i) {
      if (a[i] != b[i]) {
        if (first == la) first = i;
        ++diffs;
      }
    }
    if (diffs == 1) return true;
    // HOUSE and HUOSE differ at 1 and 2, so diffs is 2 and first is 1, and the letters cross over:
    // a swap. Two differences elsewhere fail.
    return diffs == 2 && first + 1 < la && a[first] == b[first + 1] && a[first + 1] == b[first];
  }
  const std::u32string& longer = la > lb ? a : b;
  const std::u32string& shorter = la > lb ? b : a;
  if (longer.size() != shorter.size() + 1) return false;
  std::size_t i = 0;
  while (i < shorter.size() && shorter[i] == longer[i]) ++i;
  // HOSE and HOUSE part at i = 2, and skipping the U of the longer one leaves SE on both sides. If
  // the extra letter is the last, both rests are empty and equal.
  return std::u32string_view(shorter).substr(i) == std::u32string_view(longer).substr(i + 1);
}

// BuildReport multiplies these weights by the word counts, and LooksMissing accepts any class
// above zero. OnBoard and Unrelated fall to the default and add nothing.
double Weight(WordClass c) {
  switch (c) {
    case WordClass::Accent:
    case WordClass::Plural:
    case WordClass::HeadWord: return 1.0;
    case WordClass::Slip: return 0.5;
    default: return 0.0;
  }
}

}  // namespace

const char* WordClassName(WordClass c) {
  // There is no default label, so compilers can warn when a new class has no name here.
  switch (c) {
    case WordClass::Accent: return "accent";
    case WordClass::Plural: return "plural";
    case WordClass::HeadWord: return "head word";
    case WordClass::Slip: return "slip";
    case WordClass::OnBoard: return "on board";
    case WordClass::Unrelated: break;
  }
  return "unrelated";
}

bool LooksMissing(WordClass c) { return Weight(c) > 0; }

// --- adding up

bool AddLine(std::string_view line, Totals& t) {
  // The DOM parser picks the machine's fastest kernel at run time.
  static thread_local simdjson::dom::parser parser;
  static thread_local std::string padded;
  ++t.lines;
  // A blank line counts in lines but is neither an event nor bad.
  if (line.empty()) return true;
  padded.assign(line);
  // The false passed to parse forbids it to make a padded copy, so the string itself needs
  // SIMDJSON_PADDING bytes of capacity after the text. Parser and string live per thread, which
  // reuses their memory from line to line.
  padded.reserve(line.size() + simdjson::SIMDJSON_PADDING);
  // Each check below comes before the event counts change, so a bad line adds only to lines and
  // badLines.
  auto bad = [&t] {
    ++t.badLines;
    return false;
  };
  simdjson::dom::object obj;
  if (parser.parse(padded.data(), padded.size(), false).get_object().get(obj)) return bad();
  std::string_view type, eventName;
  Props p;
  bool haveProps = false;
  for (const auto field : obj) {
    const std::string_view key = field.key;
    if (key == "event") {
      if (field.value.get_string().get(eventName)) return bad();
    } else if (key == "type") {
      if (field.value.get_string().get(type)) return bad();
    } else if (key == "properties") {
      simdjson::dom::object props;
      if (field.value.get_object().get(props) || !ReadProps(props, p)) return bad();
      haveProps = true;
    }
  }
  // Tested before the name and properties are required, so a record of another type without an
  // event name counts as other, not bad. A line without a type is treated as a track event.
  if (!type.empty() && type != "track") {
    ++t.otherEvents;
    return true;
  }
  if (eventName.empty() || !haveProps) return bad();
  // The name itself becomes part of the key, and BuildReport looks it up by the content's language
  // name, so the two must be spelled alike.
  const std::string selected = p.langSelect.empty() ? "English" : p.langSelect;
  if (eventName == "level_start") {
    if (!p.level || !LanguageOf(selected)) return bad();
    ++t.events;
    ++t.levelStarts[{selected, static_cast<int>(*p.level)}];
  } else if (eventName == "question_submit") {
    if (!p.questionId || !p.answerId || !p.right || !LanguageOf(selected)) return bad();
    ++t.events;
    QuestionCounts& q = t.questions[{selected, static_cast<int>(*p.questionId)}];
    ++q.submits;
    // A wrong answer raises submits alone.
    if (*p.right) ++q.found[static_cast<int>(*p.answerId)];
  } else if (eventName == "word_rejected") {
    // This event carries its own language, so lang_select and its English default play no part.
    const auto language = LanguageOf(p.language);
    if (!p.questionId || !language || HasControl(p.word)) return bad();
    const std::string word = Trim(ToUpper(p.word, *language));
    if (word.empty()) return bad();
    ++t.events;
    ++t.questions[{p.language, static_cast<int>(*p.questionId)}].rejected[word];
  } else {
    ++t.otherEvents;
  }
  return true;
}

bool AddFile(const fs::path& file, Totals& t) {
  LineReader reader(file);
  if (!reader.Open()) {
    t.problems.push_back(file.string() + ": cannot be opened");
    return false;
  }
  ++t.files;
  std::string_view line;
  bool first = true, counts = false;
  while (reader.Next(line)) {
    if (first) {
      first = false;
      // Only the first line can switch the file to counts, and only if it equals the header, with
      // or without a carriage return. It is not added to lines.
      if (line == kCountsHeader || (line.size() == kCountsHeader.size() + 1 && line.back() == '\r' &&
                                    line.substr(0, kCountsHeader.size()) == kCountsHeader)) {
        counts = true;
        continue;
      }
    }
    if (counts) {
      // AddLine keeps the line and bad-line counts itself; AddCountsLine does not, so they are
      // kept here.
      ++t.lines;
      if (!line.empty() && !AddCountsLine(line, t)) ++t.badLines;
    } else {
      AddLine(line, t);
    }
  }
  if (reader.Failed()) {
    // What was added before the damage stays in the totals, although the result is false.
    t.problems.push_back(file.string() + ": damaged (read what came before the damage)");
    return false;
  }
  return true;
}

// --- classifying

PreparedQuestion Prepare(const QuestionItem& question, LanguageType language) {
  PreparedQuestion p;
  for (const AnswerItem& a : question.AnswerItems)
    for (const std::string& s : a.Words) {
      std::string upper = ToUpper(s, language);
      std::u32string folded = Fold(upper);
      // Both lists are derived from folded before it is moved away below. Doing this once per
      // spelling spares Classify the work for each rejected word.
      std::vector<std::u32string> words = WordsOf(folded), plurals = Plurals(folded);
      p.spellings.push_back(
          {a.AnswerIdx, s, std::move(upper), std::move(folded), std::move(words), std::move(plurals)});
    }
  return p;
}

// word has to be in upper case already, as the totals store it, because it is compared with
// s.upper as it stands.
RejectedWord Classify(const std::string& word, const PreparedQuestion& question) {
  RejectedWord best;
  best.word = word;
  const std::u32string folded = Fold(word);
  const std::vector<std::u32string> plurals = Plurals(folded);
  int bestRank = static_cast<int>(WordClass::Unrelated);
  for (const PreparedQuestion::Spelling& s : question.spellings) {
    WordClass c = WordClass::Unrelated;
    // The tests run from the closest match to the loosest, and the first that fits decides for
    // this spelling: PAO against PÃO differs in upper but not when folded, so it is Accent.
    if (s.upper == word) {
      c = WordClass::OnBoard;
    } else if (s.folded == folded) {
      c = WordClass::Accent;
    } else if (Contains(s.plurals, folded) || Contains(plurals, s.folded)) {
      // Both directions count: CATS typed where the board has CAT, and CAT typed where it has
      // CATS.
      c = WordClass::Plural;
    } else if (IsHeadWord(folded, s.folded, s.words)) {
      c = WordClass::HeadWord;
    } else if (OneSlipApart(folded, s.folded)) {
      c = WordClass::Slip;
    }
    // The order of the enum values is the ranking, lower being better, so reordering them changes
    // results. OnBoard gets -1 to beat the rest, and Unrelated never gets below the starting rank.
    // On equal ranks the earlier spelling stays.
    const int rank = c == WordClass::OnBoard ? -1 : static_cast<int>(c);
    if (rank < bestRank) {
      bestRank = rank;
      best.cls = c;
      best.answerIdx = s.answerIdx;
      best.nearSpelling = s.text;
    }
  }
  return best;
}

// Prepares the question on each call; for many words on one question, prepare it once and use the
// other overload.
RejectedWord Classify(const std::string& word, const QuestionItem& question, LanguageType language) {
  return Classify(word, Prepare(question, language));
}

Report BuildReport(const Totals& totals, const SourceContent& content, const ReportOptions& options) {
  Report r;
  r.files = totals.files;
  r.lines = totals.lines;
  r.events = totals.events;
  r.badLines = totals.badLines;
  r.otherEvents = totals.otherEvents;
  r.problems = totals.problems;

  std::set<std::pair<std::string, int>> known;
  for (const LanguageContent& lang : content.languages) {
    for (const CommonLevelInfo& level : lang.levels.CommonLevels) {
      for (const QuestionItem& q : level.QuestionItems) {
        known.insert({lang.name, q.ID});
        const auto starts = totals.levelStarts.find({lang.name, level.GradeNumber});
        const auto counts = totals.questions.find({lang.name, q.ID});
        // Plays are the starts of the whole level, so its questions share this number.
        const std::int64_t plays = starts == totals.levelStarts.end() ? 0 : starts->second;
        // A question with counts but no recorded start is still reported; its rates are then set
        // to 0, which avoids a division by zero.
        if (plays == 0 && counts == totals.questions.end()) continue;

        QuestionReport qr;
        qr.language = lang.name;
        qr.level = level.GradeNumber;
        qr.questionId = q.ID;
        qr.desc = q.Desc;
        qr.plays = plays;
        for (const AnswerItem& a : q.AnswerItems) {
          AnswerRow row;
          row.answerIdx = a.AnswerIdx;
          row.display = a.Words.empty() ? std::string() : a.Words.front();
          row.score = a.Score;
          if (counts != totals.questions.end()) {
            const auto f = counts->second.found.find(a.AnswerIdx);
            if (f != counts->second.found.end()) row.found = f->second;
          }
          // For example, 30 finds in 120 plays give 0.25.
          row.findRate = plays > 0 ? static_cast<double>(row.found) / static_cast<double>(plays) : 0.0;
          qr.answers.push_back(std::move(row));
        }
        if (counts != totals.questions.end()) {
          const PreparedQuestion prepared = Prepare(q, lang.type);
          for (const auto& [word, n] : counts->second.rejected) {
            RejectedWord w = Classify(word, prepared);
            w.count = n;
            qr.strikes += n;
            // Ten plurals and four slips add 10 * 1.0 + 4 * 0.5 = 12 to the score, while strikes
            // grows by the full count whatever the class.
            qr.missingScore += Weight(w.cls) * static_cast<double>(n);
            qr.rejected.push_back(std::move(w));
          }
        }
        // The word breaks ties between equal counts, which gives a fixed order.
        std::sort(qr.rejected.begin(), qr.rejected.end(), [](const RejectedWord& a, const RejectedWord& b) {
          return a.count != b.count ? a.count > b.count : a.word < b.word;
        });
        qr.strikesPerPlay = plays > 0 ? static_cast<double>(qr.strikes) / static_cast<double>(plays) : 0.0;
        r.questions.push_back(std::move(qr));
      }
    }
  }
  // Gathers activity for questions the content does not have. Finds are not added, because AddLine
  // has already counted each right answer as a submit.
  for (const auto& [key, q] : totals.questions) {
    if (known.count(key)) continue;
    std::int64_t n = q.submits;
    for (const auto& [w, c] : q.rejected) n += c;
    r.unknownQuestions += n;
  }
  // The highest missing score comes first, then the most strikes per play; language and ID settle
  // the remaining ties.
  std::stable_sort(r.questions.begin(), r.questions.end(), [](const QuestionReport& a, const QuestionReport& b) {
    if (a.missingScore != b.missingScore) return a.missingScore > b.missingScore;
    if (a.strikesPerPlay != b.strikesPerPlay) return a.strikesPerPlay > b.strikesPerPlay;
    return std::tie(a.language, a.questionId) < std::tie(b.language, b.questionId);
  });
  (void)options;
  return r;
}

}  // namespace wp::pack

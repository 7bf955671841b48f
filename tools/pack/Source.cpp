/*
 * Reads a content folder into a SourceContent and checks it on the way, gathering faults in a
 * Diagnostics instead of stopping at the first one. LoadSource takes the configuration, then the
 * texts, then the languages in enum order. For a language, ReadLevels lets a LevelReader turn JSON
 * into levels, checks grades and repeated questions across files, and then calls BuildLevelWords,
 * which needs the finished levels; ReadWordLists follows. Readers return an empty optional when a
 * value cannot be built, while a value with faulty content is reported and still passed on, so
 * that later checks can run. The content is accepted when the error list is empty at the end.
 */
#include "tools/pack/Source.h"

#include "content/ResourceController.h"
#include "engine/JsonStrict.h"
#include "engine/Utf8.h"
#include "quiz/LevelAssetJson.h"
#include "quiz/TextCase.h"

#include <fmt/format.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace wp::pack {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// --- small helpers

std::optional<std::string> ReadText(const fs::path& path) {
  // Binary mode keeps line ends and byte counts as they are on disk, which matters for texts that
  // are stored unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file comes back as an empty string, not as nullopt: inserting nothing marks the
  // string stream as failed, not the input stream, and the input stream is what is tested here.
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Code points of UTF-8 text; nullopt when it is not valid UTF-8.
std::optional<std::u32string> Decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length; a continuation byte or 0xF8 and above gives 0 and
    // is refused. Ñ is C3 91: n is 2, c starts as 0x03, and the loop makes it (0x03 << 6) | 0x11 =
    // 0xD1.
    int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text is refused here, before the loop below reads its
    // continuation bytes.
    if (n == 0 || i + n > text.size()) return std::nullopt;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (t & 0x3F);
    }
    // Refuses what has the right bit pattern but is not UTF-8: a code point written longer than
    // needed (C0 80 for 0), the surrogate range, and values above 0x10FFFF.
    if ((n == 2 && c < 0x80) || (n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
      return std::nullopt;
    out.push_back(c);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// A typed spelling: A to Z and the space, plus Ñ on the Spanish keyboard.
bool IsTypeable(const std::u32string& upper, LanguageType language) {
  // Without this test an empty spelling would pass, since the loop would find nothing to object
  // to.
  if (upper.empty()) return false;
  for (char32_t c : upper) {
    if ((c >= U'A' && c <= U'Z') || c == U' ') continue;
    if (language == LanguageType::Spain && c == U'Ñ') continue;
    return false;
  }
  return true;
}

// Goes through JSON so that quotes, backslashes and control characters inside the text are escaped
// and a message stays on one line.
std::string Quote(std::string_view text) { return json(std::string(text)).dump(); }

// A question text as compared for repeats: upper-cased, accents dropped, runs of spaces as one.
std::string FoldedQuestion(const std::string& desc, LanguageType language) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(ToUpper(desc, language));
  // NFD splits an accented letter into its base letter and combining marks, so the loop can drop
  // the marks: É becomes E plus U+0301 and is kept as E. Ñ turns into N in the same way, so two
  // questions that differ in that alone count as equal. If ICU has no normalizer, the text is
  // compared with its accents.
  if (U_SUCCESS(status)) text = nfd->normalize(text, status);
  icu::UnicodeString folded;
  bool space = true;  // drops leading spaces
  // Steps by code point, so a character stored as a surrogate pair is read whole.
  for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 c = text.char32At(i);
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    if (u_isUWhiteSpace(c)) {
      if (!space) folded.append(static_cast<UChar>(u' '));
      space = true;
      continue;
    }
    folded.append(c);
    space = false;
  }
  // Runs of white space were already reduced to one space, so at most one can be left at the end.
  if (folded.endsWith(icu::UnicodeString(u' '))) folded.truncate(folded.length() - 1);
  std::string out;
  folded.toUTF8String(out);
  return out;
}

// "Snow White", "Big Ben": a name, whose words are not typed alone.
bool LooksLikeName(const std::string& spelling) {
  // Looks at the first and the last word and ignores those between: "Lord of the Rings" is a name,
  // "Take a shower" is not. A single word has no space and gives false, as does a text that ends
  // in a space, whose last word is empty.
  const auto first = spelling.find_first_not_of(' ');
  const auto lastSpace = spelling.find_last_of(' ');
  if (first == std::string::npos || lastSpace == std::string::npos) return false;
  auto upperInitial = [](std::string_view word) {
    if (word.empty()) return false;
    UChar32 c = 0;
    int32_t i = 0;
    U8_NEXT(word.data(), i, static_cast<int32_t>(word.size()), c);
    // U8_NEXT sets c to a negative value on malformed bytes, so the sign is tested before the
    // letter case.
    return c > 0 && u_isupper(c) != 0;
  };
  return upperInitial(std::string_view(spelling).substr(first)) &&
         upperInitial(std::string_view(spelling).substr(lastSpace + 1));
}

// Where a fault is: "file: level 7, question 2 (ID 72), answer 3 (\"Pear\")".
struct Place {
  // The optional parts are filled in as reading goes deeper, on a copy for each level, question
  // and answer, so one entry's place does not leak into the next. The question and answer indexes
  // count from 0; Text() adds 1 for display.
  std::string file;
  std::optional<int> grade;
  std::optional<std::size_t> question;
  std::optional<int> questionId;
  std::optional<std::size_t> answer;
  std::string answerText;

  std::string Text() const {
    std::string out = file;
    std::string sep = ": ";
    if (grade) {
      out += sep + fmt::format("level {}", *grade);
      sep = ", ";
    }
    if (question) {
      out += sep + fmt::format("question {}", *question + 1);
      // The ID is shown as part of the question, so it appears only when the question index is set
      // too.
      if (questionId) out += fmt::format(" (ID {})", *questionId);
      sep = ", ";
    }
    if (answer) {
      out += sep + fmt::format("answer {}", *answer + 1);
      if (!answerText.empty()) out += " (" + Quote(answerText) + ")";
    }
    return out;
  }
};

// --- levels

struct LevelReader {
  // Needed for upper-casing and for the letters that count as typeable.
  LanguageType language;
  // Held by reference: the Diagnostics must outlive the reader, and one list collects the faults
  // of several files.
  Diagnostics& d;

  void Error(const Place& at, std::string_view message) { d.Error(at.Text() + ": " + std::string(message)); }
  void Warn(const Place& at, std::string_view message) { d.Warn(at.Text() + ": " + std::string(message)); }

  std::optional<int> Int(const json& object, const char* key, const Place& at) {
    auto it = object.find(key);
    if (it == object.end()) {
      Error(at, fmt::format("{} is missing", key));
      return std::nullopt;
    }
    // A number with a decimal point fails too, even 7.0, because the JSON library stores it as
    // floating point.
    if (!it->is_number_integer()) {
      Error(at, fmt::format("{} is not a whole number", key));
      return std::nullopt;
    }
    const auto value = it->get<std::int64_t>();
    // The range is checked on the 64-bit value, before the cast to int could change it.
    if (value < INT32_MIN || value > INT32_MAX) {
      Error(at, fmt::format("{} is out of range", key));
      return std::nullopt;
    }
    return static_cast<int>(value);
  }

  // Returns a pointer into the parsed document, valid as long as that document lives and is not
  // changed. Null means the fault has already been reported.
  const json* Array(const json& object, const char* key, const Place& at) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) {
      Error(at, fmt::format("{} is missing or not a list", key));
      return nullptr;
    }
    return &*it;
  }

  // Returns nullopt when Words, Score or AnswerIdx cannot be read. Faults of content, such as a
  // comma or a negative score, are reported but the answer is still returned, so the question's
  // own checks go on. The place is taken by value because the answer's text is added to it, and
  // its answer index must be set by the caller.
  std::optional<AnswerItem> ReadAnswer(const json& j, Place at) {
    if (!j.is_object()) {
      Error(at, "is not an object");
      return std::nullopt;
    }
    AnswerItem answer;
    const json* words = Array(j, "Words", at);
    if (words) {
      for (const json& w : *words) {
        if (!w.is_string()) {
          Error(at, "has a spelling that is not text");
          return std::nullopt;
        }
        answer.Words.push_back(w.get<std::string>());
      }
    }
    // Set before the next reads so that their messages can already name the answer.
    if (!answer.Words.empty()) at.answerText = answer.Words.front();
    const auto score = Int(j, "Score", at);
    const auto index = Int(j, "AnswerIdx", at);
    // Tested after both numbers were read, so one run reports each missing field and not just the
    // first.
    if (!words || !score || !index) return std::nullopt;
    answer.Score = *score;
    answer.AnswerIdx = *index;

    if (answer.Words.empty()) Error(at, "has no spelling");
    if (answer.Score < 0) Error(at, fmt::format("Score {} is negative", answer.Score));
    // AnswerIdx counts from 1: the answer at index 2 of the list must carry 3.
    if (answer.AnswerIdx != static_cast<int>(*at.answer) + 1)
      Error(at, fmt::format("AnswerIdx is {}, must be its position {}", answer.AnswerIdx, *at.answer + 1));
    bool typeable = false;
    for (const std::string& spelling : answer.Words) {
      if (spelling.empty() || spelling.find_first_not_of(' ') == std::string::npos) {
        Error(at, "has an empty spelling");
        continue;
      }
      if (spelling.find(',') != std::string::npos) Error(at, fmt::format("spelling {} holds a comma", Quote(spelling)));
      if (spelling.front() == ' ' || spelling.back() == ' ')
        Error(at, fmt::format("spelling {} has a leading or trailing space", Quote(spelling)));
      // Upper-casing comes first because IsTypeable knows capitals only.
      const auto upper = Decode(ToUpper(spelling, language));
      if (!upper) {
        Error(at, fmt::format("spelling {} is not valid UTF-8", Quote(spelling)));
        continue;
      }
      // One typeable spelling is enough: "Café" may stand beside "Cafe", though É itself cannot be
      // typed.
      if (IsTypeable(*upper, language)) typeable = true;
    }
    if (!answer.Words.empty() && !typeable) {
      Error(at, language == LanguageType::Spain
                    ? "has no spelling that can be typed (letters A to Z, Ñ and the space only)"
                    : "has no spelling that can be typed (letters A to Z and the space only)");
    }
    // Players type the head word alone ("Shower" for "Take a shower"); names are typed whole.
    const bool onlyPhrases = std::all_of(answer.Words.begin(), answer.Words.end(),
                                         [](const std::string& w) { return w.find(' ') != std::string::npos; });
    // all_of is true for an empty list, so the test for an empty Words keeps an answer without
    // spellings from getting this warning on top of its error.
    if (!answer.Words.empty() && onlyPhrases && !LooksLikeName(answer.Words.front()))
      Warn(
          at,
          "has only spellings of several words; add the single word a player would type (the head word, a short form)");
    return answer;
  }

  // Takes one answer's upper-cased spellings and looks for a word together with itself plus S or
  // ES, such as CAT and CATS or BUS and BUSES. Plurals formed in other ways are not noticed.
  static bool HasPluralPair(const std::vector<std::string>& upper) {
    for (const std::string& w : upper)
      for (const char* suffix : {"S", "ES"})
        if (std::find(upper.begin(), upper.end(), w + suffix) != upper.end()) return true;
    return false;
  }

  // Reads and checks one question. Its answers are read first, each with its own place, and the
  // checks that compare them run after that. Nullopt means that the ID, the answer list or one of
  // the answers was unusable, and the reason has been reported.
  std::optional<QuestionItem> ReadQuestion(const json& j, Place at) {
    if (!j.is_object()) {
      Error(at, "is not an object");
      return std::nullopt;
    }
    QuestionItem q;
    const auto id = Int(j, "ID", at);
    // From here on, messages about this question and its answers also show the ID.
    if (id) at.questionId = *id;
    auto desc = j.find("Desc");
    if (desc == j.end() || !desc->is_string() || desc->get<std::string>().empty()) {
      Error(at, "Desc is missing or empty");
    } else {
      q.Desc = desc->get<std::string>();
    }
    const json* answers = Array(j, "AnswerItems", at);
    if (!id || !answers) return std::nullopt;
    q.ID = *id;
    // The expected ID is grade * 10 + position: question 2 of level 7 is 7 * 10 + 1 + 1 = 72.
    // Another ID is a warning and does not refuse the content.
    if (at.grade && q.ID != *at.grade * 10 + static_cast<int>(*at.question) + 1)
      Warn(at, fmt::format("ID is expected to be {}", *at.grade * 10 + static_cast<int>(*at.question) + 1));
    bool complete = true;
    for (std::size_t i = 0; i < answers->size(); ++i) {
      Place answerAt = at;
      answerAt.answer = i;
      std::optional<AnswerItem> answer = ReadAnswer((*answers)[i], answerAt);
      if (!answer) {
        // The loop goes on after an unusable answer so that faults in the later ones are reported
        // in the same run.
        complete = false;
        continue;
      }
      q.AnswerItems.push_back(std::move(*answer));
    }
    // With an answer missing, the sum of scores and the comparisons below would report faults that
    // are not there, so the question ends here.
    if (!complete) return std::nullopt;
    if (q.AnswerItems.empty()) Error(at, "has no answers");

    int sum = 0;
    for (const AnswerItem& a : q.AnswerItems) sum += a.Score;
    if (!q.AnswerItems.empty() && sum != 100) Error(at, fmt::format("Scores add up to {}, not 100", sum));

    // A spelling of two answers: only the last of them could ever be found.
    std::map<std::string, std::size_t> owner;
    std::vector<std::vector<std::string>> uppers;
    for (std::size_t i = 0; i < q.AnswerItems.size(); ++i) {
      std::vector<std::string> upper;
      for (const std::string& spelling : q.AnswerItems[i].Words) {
        std::string u = ToUpper(spelling, language);
        // emplace keeps the first entry, so on a repeat it->second is the index of the answer that
        // had the spelling first.
        auto [it, fresh] = owner.emplace(u, i);
        if (!fresh) {
          Place answerAt = at;
          answerAt.answer = i;
          answerAt.answerText = q.AnswerItems[i].Words.front();
          // Matching ignores case, so the same spelling twice in one answer is only clutter.
          if (it->second == i)
            Warn(answerAt,
                 fmt::format("spelling {} repeats another of this answer (spellings are compared upper-cased)",
                             Quote(spelling)));
          else
            Error(answerAt, fmt::format("spelling {} is also a spelling of answer {} ({})", Quote(spelling),
                                        it->second + 1, Quote(q.AnswerItems[it->second].Words.front())));
        }
        // Repeats are kept as well; they cannot create a plural pair that was not there.
        upper.push_back(std::move(u));
      }
      uppers.push_back(std::move(upper));
    }

    // A lone spelling among answers that carry their plurals is most likely a missing variant.
    std::size_t withPlural = 0;
    for (const auto& upper : uppers) withPlural += HasPluralPair(upper) ? 1 : 0;
    // Applies when at least half of the answers have a plural pair: with 5 answers 3 are needed,
    // since 2 * 2 is less than 5. With no answers the condition holds, but the loop has nothing to
    // visit.
    if (withPlural * 2 >= q.AnswerItems.size()) {
      for (std::size_t i = 0; i < q.AnswerItems.size(); ++i) {
        const auto& words = q.AnswerItems[i].Words;
        if (words.size() != 1 || words.front().find(' ') != std::string::npos) continue;
        Place answerAt = at;
        answerAt.answer = i;
        answerAt.answerText = words.front();
        Warn(answerAt,
             "has a single spelling while the other answers give their plurals; add the plural or a common variant");
      }
    }
    return q;
  }

  // Appends the levels of one file; false when the file could not be read at all.
  void ReadFile(const fs::path& path, const std::string& shown,
                std::vector<std::pair<CommonLevelInfo, std::string>>& out) {
    Place at;
    at.file = shown;
    std::optional<std::string> text = ReadText(path);
    if (!text) {
      Error(at, "cannot be read");
      return;
    }
    json doc = ParseJsonStrict(*text);  // a repeated key or too deep nesting is refused too
    // A failed parse is seen as a discarded value rather than as an exception, so it is tested
    // like any other wrong shape.
    if (doc.is_discarded() || !doc.is_object()) {
      Error(at, "is not a JSON object");
      return;
    }
    const json* levels = Array(doc, "CommonLevels", at);
    if (!levels) return;
    for (std::size_t li = 0; li < levels->size(); ++li) {
      const json& l = (*levels)[li];
      Place levelAt = at;
      if (!l.is_object()) {
        Error(levelAt, fmt::format("entry {} of CommonLevels is not an object", li + 1));
        continue;
      }
      const auto grade = Int(l, "GradeNumber", levelAt);
      // Without a grade the level can be neither named in messages nor put in order, so its
      // questions are not read.
      if (!grade) continue;
      levelAt.grade = *grade;
      const json* questions = Array(l, "QuestionItems", levelAt);
      if (!questions) continue;
      CommonLevelInfo level;
      level.GradeNumber = *grade;
      bool complete = true;
      for (std::size_t qi = 0; qi < questions->size(); ++qi) {
        Place questionAt = levelAt;
        questionAt.question = qi;
        std::optional<QuestionItem> q = ReadQuestion((*questions)[qi], questionAt);
        if (!q) {
          complete = false;
          continue;
        }
        level.QuestionItems.push_back(std::move(*q));
      }
      // The number of questions is judged only if all of them could be read; otherwise a level of
      // three with one broken question would also be reported as too short.
      if (complete && level.QuestionItems.size() < 3)
        Error(levelAt, fmt::format("has {} questions; a level needs three, one per round", level.QuestionItems.size()));
      if (complete && level.QuestionItems.size() > 3)
        Warn(levelAt, fmt::format("has {} questions; only the first three are played", level.QuestionItems.size()));
      // An incomplete level is added too. Its grade then counts as present, and ReadLevels does
      // not report a gap on top of the real fault.
      out.emplace_back(std::move(level), shown);
    }
  }
};

// --- LevelWords

bool IsSingleWord(const std::u32string& upper, LanguageType language) {
  if (upper.empty()) return false;
  // A space, hyphen, apostrophe or digit is not a word letter, so phrases such as "BIG BEN" give
  // false.
  for (char32_t c : upper)
    if (!IsWordLetter(c, language)) return false;
  return true;
}

// Position k of LevelWords holds the words of k + 2 letters (position 5: seven or more), so the
// suggestion's scan from position clamp(len(prefix) - 2, 0, 5) meets only words long enough.
constexpr int kLevelWordClasses = 6;
// Four letters give class 2, nine are clamped to 7 and give class 5. One letter is clamped up to
// class 0, so callers must refuse words shorter than 2 themselves.
int ClassOf(std::size_t length) { return static_cast<int>(std::clamp<std::size_t>(length, 2, 7)) - 2; }

// Fills LevelWords from the spellings of the levels already in lang and from the optional extra
// file, so it must run after CommonLevels is complete. The sets drop duplicates between both
// sources and give each class a fixed order by bytes.
void BuildLevelWords(LanguageContent& lang, const fs::path& extraFile, const std::string& shown, Diagnostics& d) {
  std::vector<std::set<std::string>> classes(kLevelWordClasses);
  for (const CommonLevelInfo& level : lang.levels.CommonLevels)
    for (const QuestionItem& q : level.QuestionItems)
      for (const AnswerItem& a : q.AnswerItems)
        for (const std::string& spelling : a.Words) {
          const auto upper = Decode(ToUpper(spelling, lang.type));
          // Skipped without a message: phrases and single letters are valid answers that just do
          // not belong in a list of words.
          if (!upper || upper->size() < 2 || !IsSingleWord(*upper, lang.type)) continue;
          classes[ClassOf(upper->size())].insert(utf8::Encode(*upper));
        }

  std::error_code ec;
  // The extra file is optional: its absence is no fault, but once it exists it must be readable
  // and have the right shape.
  if (fs::exists(extraFile, ec)) {
    std::optional<std::string> text = ReadText(extraFile);
    json doc = text ? ParseJsonStrict(*text) : json();
    auto list = doc.is_object() ? doc.find("LevelWords") : doc.end();
    if (!text || doc.is_discarded() || !doc.is_object() || list == doc.end() || !list->is_array()) {
      d.Error(shown + ": is not {\"LevelWords\": [{\"Length\": n, \"Words\": [...]}]}");
    } else {
      for (std::size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        const std::string at = fmt::format("{}: LevelWords entry {}", shown, i + 1);
        auto length = entry.is_object() ? entry.find("Length") : entry.end();
        auto words = entry.is_object() ? entry.find("Words") : entry.end();
        // The order matters: the iterators are used only after the entry is known to be an object
        // and the key to be found.
        if (!entry.is_object() || length == entry.end() || !length->is_number_integer() || words == entry.end() ||
            !words->is_array()) {
          d.Error(at + ": needs a whole-number Length and a list of Words");
          continue;
        }
        // Kept in 64 bits until the range test, after which n - 2 is a valid index from 0 to 5.
        const auto n = length->get<std::int64_t>();
        if (n < 2 || n > 7) {
          d.Error(at + fmt::format(": Length {} is not 2 to 7 (7 stands for seven letters or more)", n));
          continue;
        }
        for (const json& w : *words) {
          if (!w.is_string()) {
            d.Error(at + ": holds a word that is not text");
            continue;
          }
          const std::string word = w.get<std::string>();
          const auto upper = Decode(ToUpper(word, lang.type));
          // Unlike spellings from the levels, a word listed here that does not fit is an error,
          // since the file exists just to supply such words.
          if (!upper || !IsSingleWord(*upper, lang.type)) {
            d.Error(at + ": " + Quote(word) + " is not a single word of letters");
            continue;
          }
          // Length 7 takes a word of nine letters, since both are class 5. The second test catches
          // a one-letter word, which ClassOf puts with the words of two. Letters are counted in
          // code points, so Ñ is one.
          if (ClassOf(upper->size()) != n - 2 || upper->size() < 2) {
            d.Error(at + ": " + Quote(word) +
                    fmt::format(" has {} letters, not {}", upper->size(), n == 7 ? "7 or more" : std::to_string(n)));
            continue;
          }
          classes[n - 2].insert(utf8::Encode(*upper));
        }
      }
    }
  }
  lang.levels.LevelWords.clear();
  // Empty classes are added as well; leaving one out would shift the later ones away from position
  // length - 2.
  for (int k = 0; k < kLevelWordClasses; ++k)
    lang.levels.LevelWords.push_back(LevelWord{k + 2, std::vector<std::string>(classes[k].begin(), classes[k].end())});
}

// --- per language

void ReadLevels(const fs::path& src, LanguageContent& lang, Diagnostics& d) {
  const fs::path dir = src / "levels" / lang.name;
  std::vector<fs::path> files;
  std::error_code ec;
  // If the folder cannot be opened, the error goes to ec and the loop has no entries; the empty
  // file list is then reported below.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "LevelWords.json") continue;
    if (entry.is_regular_file() && name.starts_with("levels-") && name.ends_with(".json")) {
      files.push_back(entry.path());
    } else {
      d.Warn(fmt::format("{}: not a level file (levels-*.json); ignored", (dir / name).string()));
    }
  }
  // Directory order is unspecified. Sorting makes the messages, and which file counts as the first
  // user of a grade, the same on every run.
  std::sort(files.begin(), files.end());
  if (files.empty()) d.Error(fmt::format("{}: holds no level files", dir.string()));

  LevelReader reader{lang.type, d};
  std::vector<std::pair<CommonLevelInfo, std::string>> levels;
  for (const fs::path& file : files) reader.ReadFile(file, file.string(), levels);

  // Grades run from 1 without gaps or repeats: the package's size is the highest playable grade.
  std::map<int, std::string> seen;
  for (const auto& [level, file] : levels) {
    auto [it, fresh] = seen.emplace(level.GradeNumber, file);
    if (!fresh)
      d.Error(fmt::format("{}: level {}: GradeNumber {} is used again (first in {})", file, level.GradeNumber,
                          level.GradeNumber, it->second));
    if (level.GradeNumber < 1)
      d.Error(fmt::format("{}: level {}: GradeNumber must be 1 or more", file, level.GradeNumber));
  }
  if (!seen.empty()) {
    // The map is ordered by grade, so its last key is the highest. With grades 1, 2 and 5 the loop
    // finds 3 and 4 missing.
    const int highest = seen.rbegin()->first;
    std::vector<int> missing;
    for (int g = 1; g <= highest; ++g)
      if (!seen.count(g)) missing.push_back(g);
    if (!missing.empty()) {
      std::string list;
      // At most 20 grades are named, so one mistyped large grade does not flood the message.
      for (std::size_t i = 0; i < missing.size() && i < 20; ++i) list += (i ? ", " : "") + std::to_string(missing[i]);
      if (missing.size() > 20) list += ", ...";
      d.Error(
          fmt::format("{}: grades {} are missing (levels run from 1 to {} without gaps)", dir.string(), list, highest));
    }
  }
  // Levels that share a grade keep their file order. Sorting before the repeat check makes the
  // lower grade the place where a question was "first" asked.
  std::stable_sort(levels.begin(), levels.end(),
                   [](const auto& a, const auto& b) { return a.first.GradeNumber < b.first.GradeNumber; });

  // The same question twice in a language, told apart only by case or accents, is a repeat.
  std::map<std::string, std::string> asked;  // folded Desc -> where it was first asked
  for (const auto& [level, file] : levels) {
    for (std::size_t qi = 0; qi < level.QuestionItems.size(); ++qi) {
      const QuestionItem& q = level.QuestionItems[qi];
      const std::string where = fmt::format("{}: level {}, question {} (ID {})", file, level.GradeNumber, qi + 1, q.ID);
      auto [it, fresh] = asked.emplace(FoldedQuestion(q.Desc, lang.type), where);
      if (!fresh) d.Error(fmt::format("{}: question {} repeats {}", where, Quote(q.Desc), it->second));
    }
  }
  // Moves the levels out, so this comes after the checks that read them and before
  // BuildLevelWords, which reads them from lang.
  for (auto& [level, file] : levels) lang.levels.CommonLevels.push_back(std::move(level));
  BuildLevelWords(lang, dir / "LevelWords.json", (dir / "LevelWords.json").string(), d);
}

// Loads the numbered lists as plain text, keyed by their number. A missing folder is only a
// warning, so a language can exist with levels alone.
void ReadWordLists(const fs::path& src, LanguageContent& lang, Diagnostics& d) {
  const fs::path dir = src / "words" / lang.name;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    d.Warn(fmt::format("{}: missing; {} gets no word lists", dir.string(), lang.name));
    return;
  }
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string stem = entry.path().stem().string();
    const bool numbered =
        !stem.empty() && std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
    // At most three digits are allowed, so std::stoi below can neither overflow nor fail to find a
    // number.
    if (!entry.is_regular_file() || entry.path().extension() != ".txt" || !numbered || stem.size() > 3) {
      d.Warn(fmt::format("{}: not a word list (<n>.txt); ignored", entry.path().string()));
      continue;
    }
    std::optional<std::string> text = ReadText(entry.path());
    if (!text) {
      d.Error(fmt::format("{}: cannot be read", entry.path().string()));
      continue;
    }
    if (!Decode(*text)) d.Error(fmt::format("{}: is not valid UTF-8", entry.path().string()));
    lang.wordLists[std::stoi(stem)] = std::move(*text);
  }
}

// --- texts and configuration

void CheckTexts(const fs::path& src, const std::string& tableText, Diagnostics& d) {
  // Checks the table in one direction: each key in keys.txt must be in every language table, while
  // extra keys in a table are not reported. The table text comes from the caller, already read;
  // the file name is built again for the messages.
  const fs::path keysFile = src / "texts" / "keys.txt";
  const std::string tableFile = (src / "texts" / "LocalizationConfig.json").string();
  std::optional<std::string> keysText = ReadText(keysFile);
  if (!keysText) {
    d.Error(keysFile.string() + ": cannot be read (the list of text keys the game uses)");
    return;
  }
  std::vector<std::string> keys;
  std::istringstream lines(*keysText);
  for (std::string line; std::getline(lines, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Line ends of either kind and trailing spaces are gone by now, so blank lines do not become
    // keys.
    if (!line.empty()) keys.push_back(line);
  }
  // The false turns exceptions off: bad JSON gives a discarded value, which the shape test below
  // reports.
  json doc = json::parse(tableText, nullptr, false);
  auto items = doc.is_object() ? doc.find("ItemList") : doc.end();
  if (doc.is_discarded() || !doc.is_object() || items == doc.end() || !items->is_array()) {
    d.Error(tableFile + ": is not {\"ItemList\": [{\"ItemKey\": ..., \"TextList\": [...]}]}");
    return;
  }
  bool english = false;
  for (const json& item : *items) {
    const std::string itemKey = item.is_object() ? item.value("ItemKey", std::string()) : std::string();
    auto list = item.is_object() ? item.find("TextList") : item.end();
    if (itemKey.empty() || list == item.end() || !list->is_array()) {
      d.Error(tableFile + ": a table lacks its ItemKey or its TextList");
      continue;
    }
    english = english || itemKey == "EN";
    // Holds just the keys whose entry also has a text value; an entry with a broken value is
    // reported here and again as a missing key.
    std::set<std::string> present;
    for (const json& entry : *list) {
      if (entry.is_object() && entry.contains("TextKey") && entry["TextKey"].is_string() && entry.contains("TextVal") &&
          entry["TextVal"].is_string()) {
        present.insert(entry["TextKey"].get<std::string>());
      } else {
        d.Error(fmt::format("{}: table {}: an entry lacks its TextKey or TextVal text", tableFile, itemKey));
      }
    }
    for (const std::string& key : keys)
      if (!present.count(key))
        d.Error(fmt::format("{}: table {}: text key {} is missing", tableFile, itemKey, Quote(key)));
  }
  if (!english) d.Error(tableFile + ": has no EN table (the table every language falls back to)");
}

// Adds the error itself, so a caller can skip its block on nullopt without reporting anything.
std::optional<std::string> ReadRequired(const fs::path& path, Diagnostics& d) {
  std::optional<std::string> text = ReadText(path);
  if (!text) d.Error(path.string() + ": cannot be read");
  return text;
}

}  // namespace

// Expects an upper-cased code point, not a byte. The set is wider than what can be typed: Á is a
// word letter in Spanish, but IsTypeable refuses it. Languages other than Spanish and Portuguese
// have A to Z alone.
bool IsWordLetter(char32_t c, LanguageType language) {
  if (c >= U'A' && c <= U'Z') return true;
  static const std::u32string kSpanish = U"ÑÁÉÍÓÚÜ";
  static const std::u32string kPortuguese = U"ÀÁÂÃÉÊÍÓÒÔÕÚÜÇ";
  if (language == LanguageType::Spain) return kSpanish.find(c) != std::u32string::npos;
  if (language == LanguageType::Portugal) return kPortuguese.find(c) != std::u32string::npos;
  return false;
}

bool LoadSource(const fs::path& src, SourceContent& out, Diagnostics& d) {
  std::error_code ec;
  // The one early exit: without the folder, each check below would fail for the same reason.
  if (!fs::is_directory(src, ec)) {
    d.Error(src.string() + ": is not a folder");
    return false;
  }

  // --- configuration
  if (auto text = ReadRequired(src / "config" / "GlobalConfig.json", d)) {
    json doc = json::parse(*text, nullptr, false);
    try {
      // Thrown inside the try so that bad JSON and a failing conversion to GlobalConfig end in the
      // same message.
      if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("it is not a JSON object");
      out.globalConfig = doc.get<GlobalConfig>();
      // Set after the conversion has succeeded, so a refused configuration leaves no text behind.
      out.globalConfigText = *text;
    } catch (const std::exception& e) {
      d.Error(
          fmt::format("{}: not a valid configuration: {}", (src / "config" / "GlobalConfig.json").string(), e.what()));
    }
  }
  if (auto text = ReadRequired(src / "config" / "GameDefaultAsset.json", d)) {
    if (auto asset = ParseGameDefaultAsset(*text, "wordpoll-pack")) {
      out.gameDefault = std::move(*asset);
      out.gameDefaultText = *text;
    } else {
      d.Error((src / "config" / "GameDefaultAsset.json").string() +
              ": not valid economy constants (wrong type or not JSON)");
    }
  }
  if (auto text = ReadRequired(src / "config" / "ResourceConfig.json", d)) {
    auto config = ParseResourceConfig(*text, "wordpoll-pack");
    // The inner test keeps a failed parse from being dereferenced; both failures then share one
    // message.
    const auto number = config ? ResourceController::VersionToNumber(config->Version) : std::nullopt;
    if (!config || !number || *number <= 0) {
      d.Error((src / "config" / "ResourceConfig.json").string() +
              ": needs a Version of three numbers such as \"1.0.0\"");
    } else {
      // Of this file only the Version is handed on.
      out.version = config->Version;
    }
  }

  // --- texts
  if (auto text = ReadRequired(src / "texts" / "LocalizationConfig.json", d)) {
    out.localizationText = *text;
    CheckTexts(src, *text, d);
  }

  // --- levels and word lists, per language
  std::set<std::string> names;
  for (const char* folder : {"levels", "words"}) {
    // A folder that cannot be opened gives no entries. For levels the test after the loop reports
    // it; for words, ReadWordLists warns per language.
    for (const auto& entry : fs::directory_iterator(src / folder, ec)) {
      if (!entry.is_directory()) continue;
      const std::string name = entry.path().filename().string();
      if (!LanguageTypeFromName(name)) {
        d.Error(fmt::format("{}: {} is not a language name (English, Spain, Portugal, ...)", entry.path().string(),
                            Quote(name)));
        continue;
      }
      names.insert(name);
    }
  }
  if (!fs::is_directory(src / "levels", ec)) d.Error((src / "levels").string() + ": missing");
  // Goes by the enum and not by the folders found, which gives the languages an order that does
  // not depend on the file system.
  for (int i = 0; i < static_cast<int>(LanguageType::Last); ++i) {
    const auto type = static_cast<LanguageType>(i);
    const std::string name(LanguageTypeName(type));
    if (!names.count(name)) continue;
    LanguageContent lang;
    lang.type = type;
    lang.name = name;
    if (fs::is_directory(src / "levels" / name, ec)) {
      ReadLevels(src, lang, d);
    } else {
      d.Warn(fmt::format("{}: word lists without levels; {} is left out", (src / "words" / name).string(), name));
      continue;
    }
    ReadWordLists(src, lang, d);
    out.languages.push_back(std::move(lang));
  }
  if (out.languages.empty()) d.Error((src / "levels").string() + ": holds no language with levels");
  // Counts every error in d, including any that were there before the call. On false, out may be
  // partly filled.
  return d.errors.empty();
}

}  // namespace wp::pack

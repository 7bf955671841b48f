#pragma once
// The suggested word offered while the player types, and the plain word lists it falls back on.
// AssetController holds one WordSuggester and forwards LoadAllWords, GetTheTipsWordEvent and
// ChangeWord to it, passing the game state a suggestion reads (SuggestionContext).
//
// A keystroke never scans a whole list: when lists load, every word's accent-folded form is
// computed once and sorted, with a segment tree over the original positions, so "the first word
// in list order whose folded form starts with P" is a binary search plus a range-minimum query.
#include "engine/Background.h"
#include "frame/LanguageType.h"
#include "quiz/LevelAsset.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wp {

class Random;

// What a suggestion reads of the game state, for one call.
struct SuggestionContext {
  LanguageType language = LanguageType::English;
  const QuestionItem* question = nullptr;                // the current round's question, or null
  const std::vector<LevelWord>* levelWords = nullptr;    // the level package's extra vocabulary
  std::function<bool(int position)> isScored;            // CheckCurrentScore; null reads false
  std::function<bool(const std::string& word)> isFound;  // CheckIsAnswer; null reads false
  Random* random = nullptr;                              // null: Engine().random, else the default
  // The package `question` and `levelWords` belong to (it is immutable). While the same package
  // lives, their upper-cased and folded forms are reused; without one, the question's spellings
  // are compared in full and the package words by a fingerprint (list sizes, first and last words).
  std::shared_ptr<const void> package;
};

// Accent folding table: plain capital -> its accented capitals, in table order.
using SpecialWordTable = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Words of one list, sorted by folded form, answering "first in list order with this prefix".
class FoldedPrefixIndex {
 public:
  // `folded[i]` is the folded form of the list's word i.
  void Build(std::vector<std::string> folded);
  void Clear();
  std::size_t Size() const { return sorted_.size(); }
  // Position of the first word, in list order, whose folded form starts with `prefix` and for
  // which accept(position) is true (null accept takes the first).
  std::optional<std::uint32_t> First(std::string_view prefix,
                                     const std::function<bool(std::uint32_t)>& accept = {}) const;

 private:
  std::uint32_t MinPosition(std::size_t from, std::size_t to) const;  // over sorted slots [from, to)

  std::vector<std::string> sorted_;   // folded forms, sorted
  std::vector<std::uint32_t> order_;  // list position of each sorted slot
  std::vector<std::uint32_t> rank_;   // list position -> slot in order_
  std::vector<std::uint32_t> tree_;   // min list position per segment, leaves at [n, 2n)
};

class WordSuggester {
 public:
  WordSuggester();

  // --- word lists
  // (Re)loads the lists of `language` from the resources "Words/<Language>/<n>": list 3 unless
  // Spain, lists 4 to 7 always, 8 to 10 only for Portugal. A missing list stays empty (error line).
  // The files are read now; upper-casing, splitting and indexing them runs on a thread of its
  // own, and whatever reads the lists first waits for that (they are not needed before a round).
  void LoadAllWords(LanguageType language);
  // The loaded list of words with n letters (3..10; empty for any other n).
  const std::vector<std::string>& WordList(int n) const;
  // The language the lists were last loaded for.
  LanguageType LoadedLanguage() const { return loaded_; }

  // --- suggestion
  // The suggestion for the typed input, or "". `context` supplies the round being played.
  std::string GetTheTipsWordEvent(const std::string& input, const SuggestionContext& context);

  // --- accent folding (suggestions only)
  // Spanish and Portuguese: an accented capital folds to its plain letter, but only when the
  // word also holds that plain letter. Other languages: the word unchanged.
  std::string ChangeWord(const std::string& word, LanguageType language) const;
  const SpecialWordTable& EsSpecialWord() const { return m_EsSpecialWord; }
  const SpecialWordTable& PtSpecialWord() const { return m_PtSpecialWord; }

 private:
  struct LevelWordsIndex {
    std::weak_ptr<const void> package;
    const std::vector<LevelWord>* source = nullptr;
    LanguageType language = LanguageType::Last;
    std::vector<std::size_t> sizes;
    std::vector<std::string> ends;                // first and last word of each list
    std::vector<std::vector<std::string>> words;  // upper-cased
    std::vector<FoldedPrefixIndex> index;
  };

  // The current question's spellings, upper-cased and folded once per question.
  struct QuestionSpellings {
    std::weak_ptr<const void> package;
    const QuestionItem* source = nullptr;
    LanguageType language = LanguageType::Last;
    std::vector<std::vector<std::string>> raw;                              // the spellings as given
    std::vector<std::vector<std::pair<std::string, std::string>>> answers;  // (upper, folded)
  };

  // Lists 3..10 built from their texts.
  struct Lists {
    std::vector<std::string> words[8];
    FoldedPrefixIndex index[8];
  };
  static Lists BuildLists(std::vector<std::pair<int, std::string>> texts, LanguageType language,
                          const SpecialWordTable* folding);
  // ChangeWord with the table of a language (null: unchanged).
  const SpecialWordTable* FoldingTable(LanguageType language) const;
  static std::string FoldAccents(const std::string& word, const SpecialWordTable* table);
  // Takes the lists built in the background, once they are there (waiting for them).
  void Settle() const;
  std::vector<std::string>* ListFor(int n) const;
  const QuestionSpellings& PrepareQuestion(const QuestionItem& question, LanguageType language,
                                           const std::shared_ptr<const void>& package);
  const FoldedPrefixIndex& IndexFor(int n) const;
  // Makes level_ describe `levelWords`; rebuilt only when the lists change.
  void EnsureLevelWords(const std::vector<LevelWord>& levelWords, LanguageType language,
                        const std::shared_ptr<const void>& package);

  SpecialWordTable m_EsSpecialWord;
  SpecialWordTable m_PtSpecialWord;

  // Filled from pending_ when first read.
  mutable std::vector<std::string> words3str, words4str, words5str, words6str, words7str, words8str, words9str,
      words10str;
  mutable FoldedPrefixIndex index_[8];  // lists 3..10
  LanguageType loaded_ = LanguageType::English;
  LevelWordsIndex level_;
  QuestionSpellings question_;
  mutable Background<Lists> pending_;  // the lists being built; waited for when this object goes
};

// Splits text at every ',' (surrounding ASCII blanks trimmed, empty entries dropped).
std::vector<std::string> SplitWordList(std::string_view text);

}  // namespace wp

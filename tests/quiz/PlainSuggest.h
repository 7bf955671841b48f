/*
 * Tries three sources in turn and moves on only when one yields nothing: the question's open
 * answers, the package words, then the plain lists allowed for the typed length. The constructor
 * folds the plain lists and PrepareLevelWords the package words, so Suggest compares the typed
 * prefix with folded text but returns unfolded text. Folded entries are tied to their originals by
 * index alone, so the lists must not change once folded.
 */
#pragma once
// The suggestion rules done the slow, literal way: every list scanned in order on every call.
// The reference the indexed WordSuggester must agree with (tests and benchmark).
#include "engine/Engine.h"
#include "engine/Random.h"
#include "quiz/TextCase.h"
#include "quiz/WordSuggester.h"

#include <algorithm>
#include <string>
#include <vector>

namespace wp::quiztest {

class PlainSuggest {
 public:
  // Folds the loaded lists once (as the game would on every call) so a scan is only the scan.
  explicit PlainSuggest(const WordSuggester& words, LanguageType language) : words_(words) {
    // The n-letter list goes to slot n - 3, so 3 to 10 fill slots 0 to 7.
    for (int n = 3; n <= 10; ++n) {
      for (const std::string& w : words.WordList(n)) folded_[n - 3].push_back(words.ChangeWord(w, language));
    }
  }

  // Upper-cases and folds package words once, for calls whose context holds exactly these.
  void PrepareLevelWords(const std::vector<LevelWord>* levelWords, LanguageType language) {
    // Suggest recognises prepared words by this address, so a vector changed in place has to be
    // prepared again.
    levelSource_ = levelWords;
    levelUpper_.clear();
    levelFolded_.clear();
    if (!levelWords) return;
    for (const LevelWord& list : *levelWords) {
      auto& upper = levelUpper_.emplace_back();
      auto& folded = levelFolded_.emplace_back();
      for (const std::string& w : list.Words) {
        upper.push_back(ToUpper(w, language));
        folded.push_back(words_.ChangeWord(upper.back(), language));
      }
    }
  }

  std::string Suggest(const std::string& input, const SuggestionContext& c) const {
    if (CharCount(input) < 2 || CharCount(input) > 6) return {};
    const LanguageType language = c.language;
    const std::string P = ToUpper(input, language);
    // Counted again because upper-casing can lengthen the text: German "straße" has 6 characters
    // and passes the check, "STRASSE" has 7.
    const std::size_t length = CharCount(P);
    // P is upper-cased but not folded, so a typed "CAÇ" does not match "CAÇA", which folds to
    // "CACA".
    auto starts = [&](const std::string& w) { return w.compare(0, P.size(), P) == 0 && w.size() >= P.size(); };
    auto found = [&](const std::string& w) { return c.isFound && c.isFound(w); };

    if (c.question) {
      std::vector<std::string> candidates;
      for (std::size_t i = 0; i < c.question->AnswerItems.size(); ++i) {
        if (c.isScored && c.isScored(static_cast<int>(i))) continue;
        for (const std::string& spelling : c.question->AnswerItems[i].Words) {
          const std::string w = ToUpper(spelling, language);
          if (starts(words_.ChangeWord(w, language)) && !found(w)) candidates.push_back(w);
        }
      }
      if (!candidates.empty()) {
        Random& random = c.random ? *c.random : *Engine().random;
        return candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
      }
    }
    if (c.levelWords) {
      std::string result;
      // Length 2 starts at list 0, 4 at list 2, 7 at list 5.
      const std::size_t first = std::clamp<std::size_t>(length < 2 ? 0 : length - 2, 0, 5);
      const bool prepared = c.levelWords == levelSource_;
      for (std::size_t i = first; i < c.levelWords->size(); ++i) {
        const auto& list = (*c.levelWords)[i].Words;
        for (std::size_t k = 0; k < list.size(); ++k) {
          if (prepared) {
            if (starts(levelFolded_[i][k]) && !found(levelUpper_[i][k])) {
              result = levelUpper_[i][k];
              // Leaves the inner loop only; a later list with a match overwrites the result.
              break;
            }
            continue;
          }
          const std::string w = ToUpper(list[k], language);
          if (starts(words_.ChangeWord(w, language)) && !found(w)) {
            result = w;
            break;
          }
        }
      }
      if (!result.empty()) return result;
    }
    const bool pt = language == LanguageType::Portugal;
    // One flag per list, 3 to 10 letters: length 4 in English reads lists 5, 6 and 7.
    const bool use[] = {
        language != LanguageType::Spain && length == 2, length < 4, length < 5, length <= 5, true, pt, pt, pt};
    for (int n = 3; n <= 10; ++n) {
      if (!use[n - 3]) continue;
      const auto& folded = folded_[n - 3];
      for (std::size_t i = 0; i < folded.size(); ++i) {
        if (starts(folded[i])) return std::string(CharPrefix(words_.WordList(n)[i], length + 1));
      }
    }
    return {};
  }

 private:
  // Held by reference, so the suggester must outlive this object.
  const WordSuggester& words_;
  std::vector<std::string> folded_[8];
  const std::vector<LevelWord>* levelSource_ = nullptr;
  std::vector<std::vector<std::string>> levelUpper_, levelFolded_;
};

}  // namespace wp::quiztest

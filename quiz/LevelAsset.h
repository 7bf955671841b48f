#pragma once
// Level records: plain data, read-only after loading. List order is meaningful everywhere.
#include <cstdint>
#include <string>
#include <vector>

namespace wp {

// One hidden answer.
struct AnswerItem {
  std::vector<std::string> Words;  // accepted spellings; the first is the display form
  int32_t Score = 0;               // 0 makes the answer unscorable
  int32_t AnswerIdx = 0;           // 1-based row number within its question
};

// One question: the question of one round.
struct QuestionItem {
  int32_t ID = 0;
  std::string Desc;
  std::vector<AnswerItem> AnswerItems;

  // Points the word scores now; marks the answer as scored. answerIdx/isRepeat describe the match.
  int32_t CheckScore(const std::string& word, int32_t& answerIdx, bool& isRepeat) const;
  // Every spelling of the (last) answer the word names, or empty.
  std::vector<std::string> AllAppend(const std::string& word) const;
};

// One level: the question at position r is the question of round r.
struct CommonLevelInfo {
  int32_t GradeNumber = 0;
  std::vector<QuestionItem> QuestionItems;
};

// Extra suggestion vocabulary for one word-length class.
struct LevelWord {
  int32_t Length = 0;
  std::vector<std::string> Words;
};

// The level package of one language.
struct GameLevelAsset {
  std::vector<CommonLevelInfo> CommonLevels;
  std::vector<LevelWord> LevelWords;
};

}  // namespace wp

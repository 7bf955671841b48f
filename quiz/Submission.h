#pragma once
// Judging a submitted word against the round in play, and what a verdict means to the round.
#include "frame/ButtonInfo.h"
#include "frame/LanguageType.h"
#include "quiz/LevelAsset.h"
#include "quiz/LevelRules.h"

#include <optional>
#include <string>

namespace wp {

// --- judging
// The word's score against the question alone: Grade, IsRepeat and RepeatIndex from CheckScore,
// Msg and QuestionId. Nothing is marked found or stored; IsCorrcet and AnswerIdx stay unset.
ButtonInfo ScoreAgainst(const QuestionItem& question, const std::string& word);
// The verdict on a typed or suggested word, with the remembered lists updated (the answer marked
// as scored, its spellings stored as found and recorded). Nothing at all happens, and nullopt
// comes back, for an empty word, with no current level, or when Round is not a question of the
// level. Does not broadcast: the caller emits EnumEvent::Answer with the record (SubmitWord does).
std::optional<ButtonInfo> JudgeWord(const std::string& word);
// JudgeWord, then emits EnumEvent::Answer with the verdict. False when nothing happened.
bool SubmitWord(const std::string& word);

// --- shown forms
// How a word naming `answer` is shown: the first of the answer's spellings that carries accents
// and equals the word once both are folded and upper-cased ("PAO" shows "PÃO"); otherwise the
// word upper-cased. Only the display changes: Msg and every stored list keep the word as given.
std::string DisplayForm(const AnswerItem& answer, const std::string& word, LanguageType language);
// DisplayForm against the answer of `question` that has the word as a spelling (the last one, as
// in matching); the word upper-cased when none has.
std::string DisplayFormIn(const QuestionItem& question, const std::string& word, LanguageType language);

// --- verdict classes
enum class VerdictClass {
  Found,   // IsCorrcet: CorrectNum + 1 and the points go to the round
  Repeat,  // names an answer already scored: no point, no strike, its row is highlighted
  Wrong,   // names nothing (or an answer worth 0): a strike
};
VerdictClass ClassOf(const ButtonInfo& info);
// Points a found verdict adds to round `round` (0-based): RoundPoints of its Grade; 0 otherwise.
int RoundPoints(const ButtonInfo& info, int round);

}  // namespace wp

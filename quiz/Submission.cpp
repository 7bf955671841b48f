/*
 * Judges a word against the question of the round in play and reports the verdict. CheckScore does
 * the matching and, while a progress object is registered, also marks the answer as scored, so
 * judging the same word a second time normally gives Grade 0 with IsRepeat set. JudgeWord must
 * therefore run once per submission.
 */
#include "quiz/Submission.h"

#include "engine/Log.h"
#include "frame/EventArgs.h"
#include "frame/EventListener.h"
#include "quiz/QuizProgress.h"

namespace wp {

ButtonInfo ScoreAgainst(const QuestionItem& question, const std::string& word) {
  ButtonInfo info;
  int32_t answerIdx = 0;
  bool isRepeat = false;
  info.Grade = question.CheckScore(word, answerIdx, isRepeat);
  info.IsRepeat = isRepeat;
  info.RepeatIndex = answerIdx;
  info.Msg = word;
  info.QuestionId = question.ID;
  return info;
}

std::optional<ButtonInfo> JudgeWord(const std::string& word) {
  if (word.empty()) return std::nullopt;
  QuizProgress* assets = QuizProgress::Current();
  if (!assets) {
    log::Error("Submission", "A word was submitted before the AssetController exists; ignored.");
    return std::nullopt;
  }
  const auto level = assets->GetCurrentLevelInfo();
  if (!level) return std::nullopt;
  const int round = assets->Round();
  if (round < 0 || static_cast<std::size_t>(round) >= level->QuestionItems.size()) return std::nullopt;
  const QuestionItem& question = level->QuestionItems[static_cast<std::size_t>(round)];

  ButtonInfo info = ScoreAgainst(question, word);
  if (info.Grade != 0) {
    assets->SetCurrentAnswers(question.AllAppend(word));  // one store write for all spellings
    info.IsCorrcet = true;
    info.AnswerIdx = info.RepeatIndex;  // the row the word names
  }
  return info;
}

bool SubmitWord(const std::string& word) {
  const std::optional<ButtonInfo> info = JudgeWord(word);
  if (!info) return false;
  EventListener::Instance().Emit(EnumEvent::Answer, MakeArgs(*info));
  return true;
}

VerdictClass ClassOf(const ButtonInfo& info) {
  // Tested first because CheckScore sets IsRepeat on a first match too, so IsRepeat alone cannot
  // tell Found from Repeat.
  if (info.IsCorrcet) return VerdictClass::Found;
  return info.IsRepeat ? VerdictClass::Repeat : VerdictClass::Wrong;
}

int RoundPoints(const ButtonInfo& info, int round) {
  if (!info.IsCorrcet) return 0;
  // Picks the two-int overload from LevelRules.h: a Grade of 30 adds 60 in round 2 and 30 in
  // rounds 0 and 1.
  return RoundPoints(info.Grade, round);
}

}  // namespace wp

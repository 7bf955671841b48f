#include "quiz/LevelAsset.h"

#include "engine/Log.h"
#include "locale/LocalizationController.h"
#include "quiz/QuizProgress.h"
#include "quiz/TextCase.h"

namespace wp {
namespace {

constexpr std::string_view kTag = "QuestionItem";

LanguageType CurrentLanguage(const QuizProgress* assets) {
  return assets ? assets->CurrentLanguageType() : LocalizationController::Instance()->GetLanguageType();
}

// Position of the last answer with a spelling equal to `upper` once upper-cased, or -1.
int LastMatch(const std::vector<AnswerItem>& answers, const std::string& upper, LanguageType language) {
  int match = -1;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    for (const std::string& spelling : answers[i].Words) {
      if (ToUpper(spelling, language) == upper) {
        match = static_cast<int>(i);
        break;
      }
    }
  }
  return match;
}

}  // namespace

int32_t QuestionItem::CheckScore(const std::string& word, int32_t& answerIdx, bool& isRepeat) const {
  answerIdx = 0;
  isRepeat = false;
  QuizProgress* assets = QuizProgress::Current();
  const LanguageType language = CurrentLanguage(assets);
  const int position = LastMatch(AnswerItems, ToUpper(word, language), language);
  if (position < 0) return 0;
  const AnswerItem& answer = AnswerItems[static_cast<std::size_t>(position)];
  answerIdx = answer.AnswerIdx;
  if (answer.Score == 0) return 0;

  isRepeat = true;
  if (!assets) {
    log::Error(kTag, "CheckScore without an AssetController: the match cannot be remembered.");
    return answer.Score;
  }
  // Recorded upper-cased, so the record's duplicate check (which upper-cases what it holds)
  // recognises a spelling stored in lower case in the package.
  std::vector<std::string> spellings;
  for (const std::string& spelling : answer.Words) spellings.push_back(ToUpper(spelling, language));
  assets->SetRecordAnswers(spellings);  // one store write for all of them
  if (assets->CheckCurrentScore(position)) return 0;
  assets->SetCurrentScores(position);
  return answer.Score;
}

std::vector<std::string> QuestionItem::AllAppend(const std::string& word) const {
  const LanguageType language = CurrentLanguage(QuizProgress::Current());
  const int position = LastMatch(AnswerItems, ToUpper(word, language), language);
  if (position < 0) return {};
  return AnswerItems[static_cast<std::size_t>(position)].Words;
}

}  // namespace wp

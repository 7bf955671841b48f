// AssetController's word lists and suggestions: forwarded to the WordSuggester it holds, with
// the round in play as the suggestion's context.
#include "state/AssetController.h"

#include "quiz/WordSuggester.h"

namespace wp {

void AssetController::LoadAllWords() {
  if (!m_words) m_words = std::make_shared<WordSuggester>();
  m_words->LoadAllWords(CurrentLanguageType());
}

std::string AssetController::GetTheTipsWordEvent(const std::string& input) {
  if (!m_words) m_words = std::make_shared<WordSuggester>();  // no lists yet: answers only
  SuggestionContext context;
  context.language = CurrentLanguageType();
  // Both held for the call: a package swapped meanwhile cannot pull them away.
  const std::shared_ptr<const CommonLevelInfo> level = GetCurrentLevelInfo();
  const std::shared_ptr<const GameLevelAsset> package = CurrentGameLevelAsset;
  const int round = Round();
  if (level && round >= 0 && static_cast<std::size_t>(round) < level->QuestionItems.size()) {
    context.question = &level->QuestionItems[static_cast<std::size_t>(round)];
  }
  if (package) context.levelWords = &package->LevelWords;
  context.package = package;
  context.isScored = [this](int position) { return CheckCurrentScore(position); };
  context.isFound = [this](const std::string& word) { return CheckIsAnswer(word); };
  return m_words->GetTheTipsWordEvent(input, context);
}

std::string AssetController::ChangeWord(const std::string& word) {
  if (!m_words) m_words = std::make_shared<WordSuggester>();
  return m_words->ChangeWord(word, CurrentLanguageType());
}

}  // namespace wp

#pragma once
// What the quiz rules read and write of the player's progress: the language and round in play,
// the current level and the remembered lists of the round and the level. The game state
// (AssetController) implements it and registers itself while it lives, so the rules reach the
// progress without depending on the game state's folder. Setters return false when the store
// refused the write.
#include "frame/LanguageType.h"
#include "quiz/LevelAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace wp {

class QuizProgress {
 public:
  // The registered progress, or null.
  static QuizProgress* Current();

  virtual LanguageType CurrentLanguageType() const = 0;
  virtual std::shared_ptr<const CommonLevelInfo> GetCurrentLevelInfo() const = 0;
  virtual int Round() const = 0;
  // "cl_cur_score": the positions of the answers that scored in the round.
  virtual bool SetCurrentScores(int position) = 0;
  virtual bool CheckCurrentScore(int position) const = 0;
  // "cl_cur_answer": the spellings found in the round.
  virtual bool SetCurrentAnswers(const std::vector<std::string>& spellings) = 0;
  // "GameRecordCurrentAnswer": every spelling matched in the level.
  virtual bool SetRecordAnswers(const std::vector<std::string>& spellings) = 0;

 protected:
  QuizProgress() = default;
  QuizProgress(const QuizProgress&) = delete;
  QuizProgress& operator=(const QuizProgress&) = delete;
  // Unregisters this object if it is the registered one.
  virtual ~QuizProgress();
  // Makes this object Current().
  void RegisterQuizProgress();
};

}  // namespace wp

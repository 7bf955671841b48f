/*
 * Holds a non-owning pointer to the last registered progress, cleared only when that same object
 * dies.
 */
#include "quiz/QuizProgress.h"

namespace wp {
namespace {

QuizProgress* g_current = nullptr;

}  // namespace

QuizProgress* QuizProgress::Current() { return g_current; }

QuizProgress::~QuizProgress() {
  if (g_current == this) g_current = nullptr;
}

void QuizProgress::RegisterQuizProgress() { g_current = this; }

}  // namespace wp

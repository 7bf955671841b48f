#pragma once
// The scoring rules of a level's three rounds and of its hint, each in one place.
namespace wp {

// Rounds of a level, 0-based in the code.
inline constexpr int kRoundCount = 3;
// The third round counts double.
inline constexpr int kDoubledRound = 2;
// The answers of every question add up to this many points.
inline constexpr int kQuestionPoints = 100;
// Levels up to this one get their hint for free.
inline constexpr int kFreeHintLastGrade = 4;

constexpr bool IsDoubledRound(int round) { return round == kDoubledRound; }
// Points an answer worth `grade` adds to round `round`.
constexpr int RoundPoints(int grade, int round) { return IsDoubledRound(round) ? 2 * grade : grade; }
// True when the stored score of round `round` holds every point of its question.
constexpr bool ClearsRound(int score, int round) {
  return round >= 0 && round < kRoundCount && score == RoundPoints(kQuestionPoints, round);
}
constexpr bool HintIsFree(int grade) { return grade <= kFreeHintLastGrade; }

}  // namespace wp

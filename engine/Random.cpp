/*
 * Turns raw 32-bit mt19937 draws into bounded ints and floats; every draw advances the instance's
 * engine, so after seeding, the order of calls decides each result.
 */
#include "engine/Random.h"

#include <algorithm>

namespace wp {

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::Seed(std::uint32_t seed) { engine_.seed(seed); }

std::uint32_t Random::Below(std::uint32_t bound) {
  // A full-range bound would wrap span to 0 and make the modulo below divide by zero.
  if (bound == UINT32_MAX) return static_cast<std::uint32_t>(engine_());
  const std::uint32_t span = bound + 1;
  // Reject the top partial bucket so every value is equally likely.
  const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
  std::uint32_t draw;
  do {
    draw = static_cast<std::uint32_t>(engine_());
  } while (draw > limit);
  return draw % span;
}

int Random::Range(int min, int max) {
  if (min == max) return min;
  // Work in 64 bits: the span of two ints can exceed INT_MAX.
  std::int64_t low = min, high = static_cast<std::int64_t>(max) - 1;
  // Reversed ends shift by one to keep max exclusive: Range(5, 2) gives low 3 and high 5.
  if (min > max) {
    low = static_cast<std::int64_t>(max) + 1;
    high = min;
  }
  return static_cast<int>(low + Below(static_cast<std::uint32_t>(high - low)));
}

float Random::Value() { return static_cast<float>(static_cast<double>(engine_()) / 4294967295.0); }

float Random::Range(float min, float max) {
  if (min == max) return min;
  if (min > max) std::swap(min, max);
  const double u = static_cast<double>(engine_()) / 4294967295.0;
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * u;
  return std::clamp(static_cast<float>(value), min, max);
}

namespace {
Random* g_override = nullptr;
}

Random& Random::Default() {
  static Random built_in;
  return g_override ? *g_override : built_in;
}

Random* Random::SetDefault(Random* replacement) {
  // With no override this is the built-in generator's address, never null, so passing the result
  // back to SetDefault restores the earlier state.
  Random* previous = g_override ? g_override : &Default();
  g_override = replacement;
  return previous;
}

}  // namespace wp

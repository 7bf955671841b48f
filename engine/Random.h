#pragma once
// One injectable random generator (mt19937) with game-style ranges. Seed it in tests; the
// process-wide default can be reseeded or replaced for a test and restored afterwards.
#include <cstdint>
#include <random>

namespace wp {

class Random {
 public:
  // Seeded from std::random_device.
  Random();
  explicit Random(std::uint32_t seed);

  // --- seeding
  void Seed(std::uint32_t seed);

  // --- ranges
  // An int in [min, max): max is exclusive. min == max gives min; min > max gives (max, min].
  int Range(int min, int max);
  // A float in [min, max], both ends included (either order).
  float Range(float min, float max);
  // A float in [0, 1].
  float Value();

  // The underlying engine, for std::shuffle and distributions.
  std::mt19937& Engine() { return engine_; }

  // --- process-wide default
  // The default generator (a built-in one unless replaced).
  static Random& Default();
  // Makes `replacement` the default (nullptr restores the built-in one); returns the previous.
  // The replacement must outlive its use as the default.
  static Random* SetDefault(Random* replacement);

 private:
  // Uniform in [0, bound] without modulo bias; the same sequence on every standard library.
  std::uint32_t Below(std::uint32_t bound);

  std::mt19937 engine_;
};

}  // namespace wp

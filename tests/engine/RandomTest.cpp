/*
 * Pins down the contract of the seeded number generator: equal seeds give equal sequences, integer
 * ranges leave out their second bound, float ranges may return either bound, and one default
 * instance can be swapped for another. The range tests draw thousands of values from a fixed seed,
 * so a run either passes or fails the same way each time. The default instance is shared state, so
 * the test that replaces it also puts the built-in one back.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using wp::Random;

TEST(Random, SameSeedSameSequenceOnEveryBuild) {
  Random a(42), b(42), c(43);
  std::vector<int> first, second, other;
  for (int i = 0; i < 20; ++i) {
    first.push_back(a.Range(0, 1000));
    second.push_back(b.Range(0, 1000));
    other.push_back(c.Range(0, 1000));
  }
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  // Pinned: seeded replays must not change with the standard library or a refactor.
  Random pinned(42);
  std::vector<int> head;
  for (int i = 0; i < 5; ++i) head.push_back(pinned.Range(0, 100));
  EXPECT_EQ(head, (std::vector<int>{42, 67, 76, 14, 26}));

  // Seeding again after 20 draws must rewind fully, so the next draw equals the first one.
  a.Seed(42);
  EXPECT_EQ(a.Range(0, 1000), first[0]);
}

TEST(Random, IntRangesExcludeMaxAndReachEveryValue) {
  const struct {
    int min, max, low, high;  // expected inclusive bounds
  } cases[] = {
      {0, 10, 0, 9}, {-3, 3, -3, 2}, {5, 5, 5, 5}, {10, 0, 1, 10}, {0, 1, 0, 0},
  };
  // The first argument is included and the second is not, even when they are reversed: (10, 0)
  // yields 1 to 10. Equal bounds return that value.
  Random random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    int seen_low = INT_MAX, seen_high = INT_MIN;
    for (int i = 0; i < 5000; ++i) {
      const int v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.low);
      ASSERT_LE(v, c.high);
      seen_low = std::min(seen_low, v);
      seen_high = std::max(seen_high, v);
    }
    EXPECT_EQ(seen_low, c.low);
    EXPECT_EQ(seen_high, c.high);
  }
  // The width of this range does not fit in an int, so it exercises the span arithmetic beyond
  // signed 32-bit.
  for (int i = 0; i < 1000; ++i) {
    const int v = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, IntRangeHasNoBias) {
  Random random(99);
  int counts[6] = {};
  const int draws = 60000;
  for (int i = 0; i < draws; ++i) ++counts[random.Range(0, 6)];
  // Each face is expected 10000 times, give or take 1000.
  for (int count : counts) EXPECT_NEAR(count, draws / 6, draws / 60);
}

TEST(Random, FloatRangesIncludeBothEnds) {
  const struct {
    float min, max, low, high;
  } cases[] = {{0.f, 1.f, 0.f, 1.f}, {-2.5f, 2.5f, -2.5f, 2.5f}, {5.f, -5.f, -5.f, 5.f}, {3.f, 3.f, 3.f, 3.f}};
  Random random(11);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
    double sum = 0;
    for (int i = 0; i < 5000; ++i) {
      const float v = random.Range(c.min, c.max);
      ASSERT_GE(v, c.low);
      ASSERT_LE(v, c.high);
      sum += v;
    }
    // The mean may be off by 5% of the span. The extra 1e-6 keeps a tolerance for 3..3, whose span
    // is zero.
    EXPECT_NEAR(sum / 5000, (c.low + c.high) / 2, (c.high - c.low) * 0.05 + 1e-6);
  }
  for (int i = 0; i < 1000; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
  }
}

TEST(Random, DefaultCanBeReplacedAndRestored) {
  Random& built_in = Random::Default();
  Random mine(5);
  Random* previous = Random::SetDefault(&mine);
  EXPECT_EQ(previous, &built_in);
  EXPECT_EQ(&Random::Default(), &mine);

  Random::Default().Seed(1);
  const int a = Random::Default().Range(0, 1'000'000);
  Random::Default().Seed(1);
  EXPECT_EQ(Random::Default().Range(0, 1'000'000), a);

  // Passing null brings back the built-in instance. This must happen before `mine` leaves scope,
  // or the default would refer to a dead object.
  Random::SetDefault(nullptr);
  EXPECT_EQ(&Random::Default(), &built_in);
}

// The stored date form: exact round trips and refusal of every other text.
#include "frame/Clock.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

// Checks both directions for each date, including a leap day and the last second of the year 9999.
TEST(ClockText, RoundTripsExactly) {
  const struct {
    int y, mo, d, h, mi, s;
    const char* text;
  } cases[] = {
      {2024, 3, 9, 0, 0, 0, "2024-03-09 00:00:00"},      {2024, 2, 29, 23, 59, 59, "2024-02-29 23:59:59"},
      {1999, 12, 31, 12, 5, 7, "1999-12-31 12:05:07"},   {2000, 1, 1, 0, 0, 1, "2000-01-01 00:00:01"},
      {9999, 12, 31, 23, 59, 59, "9999-12-31 23:59:59"},
  };
  for (const auto& c : cases) {
    std::optional<DateTime> made = Clock::Make(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_TRUE(made) << c.text;
    EXPECT_EQ(Clock::ToText(*made), c.text);
    EXPECT_EQ(Clock::Parse(c.text), made) << c.text;
  }
}

TEST(ClockText, RefusesEveryOtherForm) {
  // Besides wrong shapes, the list holds well-formed text with impossible values: 2023-02-29 is
  // refused because 2023 is no leap year, and 24:00:00 because hours end at 23.
  for (const char* text : {"", "2024-03-09", "2024-03-09T12:00:00", "2024-3-9 12:00:00", "09/03/2024 12:00:00",
                           "2024-02-30 00:00:00", "2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-00-10 00:00:00",
                           "2024-03-09 24:00:00", "2024-03-09 12:60:00", "2024-03-09 12:00:60", "2024-03-09 12:00:00 ",
                           " 2024-03-09 12:00:00", "2024-03-09 12:00:0x", "+024-03-09 12:00:00"}) {
    EXPECT_FALSE(Clock::Parse(text).has_value()) << '"' << text << '"';
  }
}

TEST(ClockSource, TodayIsMidnightOfNowAndTheSystemClockComesBack) {
  const DateTime fixed = *Clock::Make(2024, 3, 9, 18, 30, 15);
  Clock::SetSource([&] { return fixed; });
  EXPECT_EQ(Clock::Now(), fixed);
  EXPECT_EQ(Clock::Today(), *Clock::Make(2024, 3, 9));
  // 18:30:15 plus six hours is 00:30:15 on the next day, so the date moves to the 10th.
  EXPECT_EQ(Clock::DateOf(fixed + std::chrono::hours(6)), *Clock::Make(2024, 3, 10));
  // An empty source restores the system clock. The source is shared by the whole process and its
  // lambda refers to a local of this test, so it must not stay installed.
  Clock::SetSource({});
  const DateTime now = Clock::Now();
  // Holds only if Now() carries whole seconds, since the text has no fraction.
  EXPECT_EQ(Clock::Parse(Clock::ToText(now)), now) << "the system time round-trips too";
  EXPECT_GT(now, *Clock::Make(2020, 1, 1));
}

}  // namespace
}  // namespace wp

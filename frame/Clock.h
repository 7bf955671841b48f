#pragma once
// The game's wall clock: the device's local civil time at whole seconds, and the one text form
// every stored date uses ("yyyy-MM-dd HH:mm:ss"), so a written date reads back unchanged.
// Arithmetic on DateTime is plain civil time (a day is 86400 s), as the game's date rules expect.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

using DateTime = std::chrono::local_seconds;

namespace Clock {

// --- reading the clock
// The current local date-time.
DateTime Now();
// The current local date at midnight.
DateTime Today();
// Midnight of the day of `time`.
DateTime DateOf(DateTime time);

// --- the stored text form
// "2024-03-09 18:05:00".
std::string ToText(DateTime time);
// The exact inverse of ToText; nullopt for any other text (wrong shape, impossible date).
std::optional<DateTime> Parse(std::string_view text);
// Builds a local date-time from its parts; nullopt when they do not name a real instant.
std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// --- tests
// Replaces the system clock (an empty function restores it).
using Source = std::function<DateTime()>;
void SetSource(Source source);

}  // namespace Clock
}  // namespace wp

/*
 * Supplies the current local time and converts date-times to and from their text form. Now takes
 * the time from the function held by CurrentSource, or from the system when that is empty, and
 * Today follows Now, so a replaced source governs both. Parse checks only the shape and the digits
 * and leaves the ranges to Make.
 */
#include "frame/Clock.h"

#include <fmt/format.h>

#include <ctime>

namespace wp::Clock {
namespace {

using namespace std::chrono;

// The static is built on first use, so the clock also works when called during another file's
// static initialization.
Source& CurrentSource() {
  static Source source;
  return source;
}

DateTime SystemNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0, hence the + 1900 and + 1.
  auto day = year_month_day{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                            std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second folds into :59
  return local_days{day} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{second};
}

// Reads exactly `width` decimal digits at text[pos].
bool Digits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
  out = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

DateTime Now() {
  const Source& source = CurrentSource();
  return source ? floor<seconds>(source()) : SystemNow();
}

DateTime Today() { return DateOf(Now()); }

DateTime DateOf(DateTime time) { return floor<days>(time); }

std::string ToText(DateTime time) {
  // floor rounds down before 1970 too, so time - day is never negative: one second before the
  // epoch prints as 1969-12-31 23:59:59.
  local_days day = floor<days>(time);
  year_month_day ymd{day};
  hh_mm_ss clock{time - day};
  return fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), clock.hours().count(),
                     clock.minutes().count(), clock.seconds().count());
}

std::optional<DateTime> Parse(std::string_view text) {
  // yyyy-MM-dd HH:mm:ss
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int y, mo, d, h, mi, s;
  if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
      !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s)) {
    return std::nullopt;
  }
  return Make(y, mo, d, h, mi, s);
}

std::optional<DateTime> Make(int y, int mo, int d, int h, int mi, int s) {
  // Runs before the casts to unsigned and the narrow chrono types, which could turn an
  // out-of-range number into a valid-looking one.
  if (y < 0 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;  // four-digit years only
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // ok() knows the month lengths and leap years: 2023-02-29 fails, 2024-02-29 passes. 24:00:00 is
  // refused.
  if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  return local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

void SetSource(Source source) { CurrentSource() = std::move(source); }

}  // namespace wp::Clock

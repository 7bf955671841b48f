/*
 * Reads settings from environment variables, treating an empty variable like an unset one and
 * changing a field only after its text has passed every check.
 */
#include "services/EnvSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace wp::envsettings {

const char* Text(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? value : nullptr;
}

std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Trailing characters fail the ptr test, so "5s" is refused, and isfinite rejects "inf" and
  // "nan", which from_chars accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

void Seconds(std::string_view tag, const char* name, int most, double& field) {
  const char* value = Text(name);
  if (!value) return;
  if (auto parsed = ParseNumber(value); parsed && *parsed >= 0 && *parsed <= most) {
    field = *parsed;
  } else {
    log::Warn(tag, "{}=\"{}\" is not a number of seconds from 0 to {}; ignored", name, value, most);
  }
}

}  // namespace wp::envsettings

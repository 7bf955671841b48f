#pragma once
// Integers from JSON that came from outside the program: only a number written as an integer
// and within range counts. nlohmann converts a floating-point value to int without a check, which
// is undefined for values out of range (1e61), so callers go through here instead.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>

namespace wp {

template <class Int = int>
std::optional<Int> JsonInteger(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
    return static_cast<Int>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        n > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
      return std::nullopt;
    return static_cast<Int>(n);
  }
  return std::nullopt;
}

}  // namespace wp

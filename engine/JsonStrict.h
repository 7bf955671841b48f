#pragma once
// Reading JSON that came from outside the program, strictly.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wp {

// More containers nested than this is refused by every strict reader.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text` as JSON, refusing a key repeated within one object (which reader would win is
// not defined) and nesting deeper than kMaxJsonDepth. A discarded value on any refusal.
inline nlohmann::json ParseJsonStrict(std::string_view text) {
  std::vector<std::unordered_set<std::string>> keys;  // per open object
  bool refused = false;
  auto check = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    // depth counts the containers around the event; a container may have kMaxJsonDepth - 1.
    if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth) refused = true;
    if (event == Event::object_start) {
      keys.emplace_back();
    } else if (event == Event::object_end) {
      if (!keys.empty()) keys.pop_back();
    } else if (event == Event::key && !keys.empty()) {
      if (!keys.back().insert(parsed.get_ref<const std::string&>()).second) refused = true;
    }
    return !refused;
  };
  nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), check, false);
  return refused ? nlohmann::json(nlohmann::json::value_t::discarded) : j;
}

// Only a number written as an integer and within range counts. nlohmann converts a
// floating-point value to int without a check, which is undefined for values out of range (1e61).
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

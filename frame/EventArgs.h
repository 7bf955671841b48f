#pragma once
// The argument list of a bus event: a list of objects (ints, bools, strings, records such as
// ButtonInfo). Callbacks receive `const EventArgs*`; nullptr means "no list", which is not the
// same as an empty list.
#include <fmt/format.h>

#include <any>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace wp {

using EventArgs = std::vector<std::any>;

// --- building

namespace detail {
template <typename A>
std::any ToEventArg(A&& value) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> || std::is_same_v<D, std::string_view>) {
    return std::string(value);  // store owned text, never a pointer into the caller's buffer
  } else {
    return std::any(std::forward<A>(value));
  }
}
}  // namespace detail

// Builds a list from values; text of any kind is stored as std::string.
template <typename... A>
EventArgs MakeArgs(A&&... values) {
  EventArgs args;
  args.reserve(sizeof...(A));
  (args.push_back(detail::ToEventArg(std::forward<A>(values))), ...);
  return args;
}

// --- reading (for subscribers)

// Number of arguments; 0 for no list.
inline std::size_t ArgCount(const EventArgs* args) { return args ? args->size() : 0; }

// Element i as T, or nullptr when there is no list, no such element or it holds another type.
template <typename T>
const T* ArgAs(const EventArgs* args, std::size_t i) {
  if (!args || i >= args->size()) return nullptr;
  return std::any_cast<T>(&(*args)[i]);
}

// Element i as a value, or the fallback when absent; a value of another type also gives the
// fallback and logs an error, since it means the emitter and the subscriber disagree.
int ArgInt(const EventArgs* args, std::size_t i, int fallback = 0);
bool ArgBool(const EventArgs* args, std::size_t i, bool fallback = false);
std::string ArgString(const EventArgs* args, std::size_t i, std::string fallback = {});

// Readable form of a list for log lines: "null", "[]" or "[7, true, \"A\"]".
std::string DescribeArgs(const EventArgs* args);

// Formats as DescribeArgs, but only when the line is actually written.
struct EventArgsText {
  const EventArgs* args;
};

}  // namespace wp

template <>
struct fmt::formatter<wp::EventArgsText> : fmt::formatter<std::string_view> {
  auto format(const wp::EventArgsText& text, format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(wp::DescribeArgs(text.args), ctx);
  }
};

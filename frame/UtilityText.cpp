/*
 * Formats a text against an argument array whose element types are known only at run time, and
 * holds the two fallbacks shared with the header's template. The span overload does the work and
 * the vector one forwards to it. A missing or malformed format is logged and still yields a
 * string.
 */
#include "frame/UtilityText.h"

#include "engine/Log.h"

#include <fmt/args.h>

#include <type_traits>

namespace wp::Utility::Text {
namespace detail {

constexpr std::string_view kTag = "Utility";

std::string MissingFormat() {
  log::Write(log::kError, kTag, "Format is invalid.");
  return {};
}

std::string MalformedFormat(std::string_view format, const char* reason) {
  log::Error(kTag, "Format \"{0}\" failed reason is {1}", format, reason);
  return std::string(format);
}

}  // namespace detail

std::string Format(const FormatText& format, std::span<const FormatArg> args) {
  if (!format.Present()) return detail::MissingFormat();
  fmt::dynamic_format_arg_store<fmt::format_context> store;
  store.reserve(args.size(), 0);
  for (const FormatArg& arg : args) {
    std::visit(
        [&store](const auto& value) {
          // Texts by reference (the store is used before the arguments go away); numbers by value.
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            store.push_back(std::cref(value));
          } else {
            store.push_back(value);
          }
        },
        arg);
  }
  try {
    // "{0} of {1}" with a single argument makes fmt throw here; the caller then gets "{0} of {1}"
    // back unchanged.
    return fmt::vformat(format.View(), store);
  } catch (const fmt::format_error& error) {
    return detail::MalformedFormat(format.View(), error.what());
  }
}

std::string Format(const FormatText& format, const std::vector<FormatArg>& args) {
  return Format(format, std::span<const FormatArg>(args));
}

}  // namespace wp::Utility::Text

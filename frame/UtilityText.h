#pragma once
// Utility::Text — composite formatting of texts such as localized templates: "{0}", "{1}" ...
// with "{{" and "}}" for literal braces ("Level {0} of {1}"). Never throws.
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wp::Utility::Text {

// A format text that may be missing (a null pointer or an empty optional). Holds a view of
// the caller's text, valid for the call.
class FormatText {
 public:
  FormatText(const char* text) : m_present(text != nullptr), m_text(text ? text : "") {}
  FormatText(std::string_view text) : m_present(true), m_text(text) {}
  FormatText(const std::string& text) : m_present(true), m_text(text) {}
  FormatText(const std::optional<std::string>& text)
      : m_present(text.has_value()), m_text(text ? std::string_view(*text) : std::string_view()) {}
  FormatText(std::nullptr_t) : m_present(false) {}
  FormatText(std::nullopt_t) : m_present(false) {}

  bool Present() const { return m_present; }
  std::string_view View() const { return m_text; }

 private:
  bool m_present;
  std::string_view m_text;
};

// One element of an argument array.
using FormatArg = std::variant<std::int64_t, double, std::string>;

namespace detail {
std::string MissingFormat();
std::string MalformedFormat(std::string_view format, const char* reason);
}  // namespace detail

// Formats with the given arguments (ints, doubles, texts, anything fmt can print).
// A missing format logs "Format is invalid." and gives ""; a malformed format (unbalanced
// braces, an index with no argument) logs an error and gives the format text unchanged.
template <typename... A>
std::string Format(const FormatText& format, const A&... args) {
  if (!format.Present()) return detail::MissingFormat();
  try {
    return fmt::vformat(format.View(), fmt::make_format_args(args...));
  } catch (const fmt::format_error& error) {
    return detail::MalformedFormat(format.View(), error.what());
  }
}

// Formats with an argument array; same failure behaviour.
std::string Format(const FormatText& format, std::span<const FormatArg> args);
std::string Format(const FormatText& format, const std::vector<FormatArg>& args);

}  // namespace wp::Utility::Text

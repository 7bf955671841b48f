/*
 * Rejects control characters byte by byte, then trims spaces and measures what is left.
 */
#include "ui/PlayerNameRule.h"

#include "engine/Utf8.h"

namespace wp::playername {

std::optional<std::string> Clean(std::string_view typed) {
  // Runs before the trimming, so a tab at either end refuses the name instead of being cut off.
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto byte = static_cast<unsigned char>(typed[i]);
    if (byte < 0x20 || byte == 0x7f) return std::nullopt;
    // C1 controls, U+0080..U+009F: C2 80..C2 9F in UTF-8.
    if (byte == 0xC2 && i + 1 < typed.size()) {
      const auto next = static_cast<unsigned char>(typed[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return std::nullopt;
    }
  }
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = typed.find_last_not_of(' ');
  std::string_view trimmed = typed.substr(first, last - first + 1);
  // Counts after trimming: 16 letters with spaces around them still pass.
  if (utf8::Length(trimmed) > static_cast<std::size_t>(kMaxChars)) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace wp::playername

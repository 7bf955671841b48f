#pragma once
// What a player's name may be: one line of at most kMaxChars characters, without leading or
// trailing spaces, and without control characters (line breaks, tabs and the like).
#include <optional>
#include <string>
#include <string_view>

namespace wp::playername {

inline constexpr int kMaxChars = 16;

// The name trimmed of spaces at both ends; nullopt when it holds a control character or is longer
// than kMaxChars characters once trimmed. An empty (or all-space) input gives "".
std::optional<std::string> Clean(std::string_view typed);

}  // namespace wp::playername

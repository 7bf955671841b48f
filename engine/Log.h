#pragma once
// The one log facility: a level per line (1-2 information, 3 warning, 4-5 error), a minimum level
// below which lines are dropped before any formatting, and lines shaped
// "yy/MM/dd HH:mm:ss[tag]message" in local time.
#include <fmt/format.h>

#include <string>
#include <string_view>

namespace wp::log {

enum Level : int { kDebug = 1, kInfo = 2, kWarning = 3, kError = 4, kFatal = 5 };

// Lines below this level are dropped (default kDebug: everything).
void SetMinLevel(int level);
int MinLevel();
inline bool Enabled(int level) { return level >= MinLevel(); }

// Also append every line to this file (created if missing); empty path stops file output.
void SetFile(const std::string& path);
// Send lines to stderr too (on by default).
void SetConsole(bool on);

// Writes one line at the given level under the tag.
void Write(int level, std::string_view tag, std::string_view message);

// A single text logs under the tag "module_normal".
inline void Write(int level, std::string_view message) { Write(level, "module_normal", message); }

// Formats with fmt only when the line will be kept.
template <typename... Args>
void Writef(int level, std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
  if (!Enabled(level)) return;
  Write(level, tag, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void Debug(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
  Writef(kDebug, tag, format, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
  Writef(kInfo, tag, format, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
  Writef(kWarning, tag, format, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(std::string_view tag, fmt::format_string<Args...> format, Args&&... args) {
  Writef(kError, tag, format, std::forward<Args>(args)...);
}

// Test hook: every kept line (without the time stamp) is also passed here; nullptr removes it.
using Observer = void (*)(int level, std::string_view tag, std::string_view message, void* user);
void SetObserver(Observer observer, void* user);

}  // namespace wp::log

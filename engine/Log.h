#pragma once
// The one log facility: a level per line (1-2 information, 3 warning, 4-5 error), a minimum level
// below which lines are dropped before any formatting, and lines shaped
// "yy/MM/dd HH:mm:ss[tag]message" in local time.
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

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

// Lines written on this thread while a Hold lives are kept back, not written (the innermost Hold
// keeps them): work done on another thread hands its lines over with its result, and they are
// written where the result is used, in their order. Lines not taken go with the Hold.
class Hold {
 public:
  struct Line {
    int level;
    std::string tag;
    std::string message;
  };
  Hold();
  ~Hold();
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  std::vector<Line> Take();

 private:
  friend void Write(int level, std::string_view tag, std::string_view message);
  std::vector<Line> lines_;
  Hold* outer_;
};

// Writes held lines now, on this thread.
void WriteHeld(const std::vector<Hold::Line>& lines);

// Test hook: every kept line (without the time stamp) is also passed here; nullptr removes it.
using Observer = void (*)(int level, std::string_view tag, std::string_view message, void* user);
void SetObserver(Observer observer, void* user);

}  // namespace wp::log

#pragma once
// Shared helpers for the engine tests.
#include "engine/Log.h"

#include <string>
#include <vector>

namespace wp::test {

// Collects every log line while alive.
struct LogCapture {
  struct Line {
    int level;
    std::string tag;
    std::string message;
  };
  std::vector<Line> lines;

  LogCapture() {
    log::SetObserver(
        [](int level, std::string_view tag, std::string_view message, void* user) {
          static_cast<LogCapture*>(user)->lines.push_back({level, std::string(tag), std::string(message)});
        },
        this);
  }
  ~LogCapture() { log::SetObserver(nullptr, nullptr); }

  int Errors() const {
    int n = 0;
    for (auto& l : lines) n += l.level >= log::kError;
    return n;
  }
  // True if some error line contains every one of the given parts.
  bool HasError(std::initializer_list<std::string> parts) const {
    for (auto& l : lines) {
      if (l.level < log::kError) continue;
      bool all = true;
      for (auto& p : parts) all = all && l.message.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
};

}  // namespace wp::test

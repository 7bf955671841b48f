/*
 * Registers itself as the log observer and copies each reported line into a public list, until the
 * destructor removes the observer and restores the level.
 */
#pragma once
// Collects the log lines written while it lives; restores the minimum level afterwards.
#include "engine/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace wp::test {

// Owns its text, because the observer receives views that need not outlive the call.
struct LogLine {
  int level;
  std::string tag;
  std::string message;
};

class LogCapture {
 public:
  // The old level is saved in the initializer list, before the body changes it.
  explicit LogCapture(int minLevel = log::kDebug) : m_savedLevel(log::MinLevel()) {
    log::SetMinLevel(minLevel);
    log::SetObserver(
        [](int level, std::string_view tag, std::string_view message, void* user) {
          static_cast<LogCapture*>(user)->lines.push_back(
              {level, std::string(tag), std::string(message)});
        },
        this);
  }
  ~LogCapture() {
    // Clears the observer and does not bring back a former one, so captures must not overlap.
    log::SetObserver(nullptr, nullptr);
    log::SetMinLevel(m_savedLevel);
  }
  // The observer holds this object's address, which a copy would not share.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines under the tag.
  std::vector<LogLine> WithTag(std::string_view tag) const {
    std::vector<LogLine> found;
    for (const LogLine& line : lines)
      if (line.tag == tag) found.push_back(line);
    return found;
  }

  std::vector<LogLine> lines;

 private:
  int m_savedLevel;
};

}  // namespace wp::test

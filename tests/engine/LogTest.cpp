/*
 * Checks what reaches the log observer: the default tag, the minimum level, and that a dropped
 * line is never formatted. Each test routes log lines into a local Capture, whose destructor
 * restores the global log state for the next test.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Line {
  int level;
  std::string tag;
  std::string message;
};

struct Capture {
  std::vector<Line> lines;
  Capture() {
    // The observer is a plain function pointer, so the lambda cannot capture and gets the object
    // through the user argument. Tag and message arrive as views and are copied to outlive the
    // call.
    wp::log::SetObserver(
        [](int level, std::string_view tag, std::string_view message, void* user) {
          static_cast<Capture*>(user)->lines.push_back({level, std::string(tag), std::string(message)});
        },
        this);
  }
  ~Capture() {
    // The log holds a raw pointer to this object, so it must be cleared before the object goes
    // away.
    wp::log::SetObserver(nullptr, nullptr);
    wp::log::SetMinLevel(wp::log::kDebug);
  }
};

struct Counted {
  int* formats;
};

}  // namespace

template <>
struct fmt::formatter<Counted> : fmt::formatter<int> {
  auto format(const Counted& c, format_context& ctx) const {
    // Incrementing first makes the printed value the running count, so the first formatting yields
    // "value 1".
    ++*c.formats;
    return fmt::formatter<int>::format(*c.formats, ctx);
  }
};

TEST(Log, SingleTextUsesModuleNormalTag) {
  Capture capture;
  wp::log::Write(wp::log::kInfo, "hello");
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0].tag, "module_normal");
  EXPECT_EQ(capture.lines[0].message, "hello");
}

TEST(Log, LinesBelowMinimumAreDroppedWithoutFormatting) {
  Capture capture;
  int formats = 0;
  wp::log::SetMinLevel(wp::log::kWarning);
  wp::log::Debug("Tag", "value {}", Counted{&formats});
  wp::log::Info("Tag", "value {}", Counted{&formats});
  EXPECT_EQ(formats, 0);
  EXPECT_TRUE(capture.lines.empty());
  wp::log::Error("Tag", "value {}", Counted{&formats});
  EXPECT_EQ(formats, 1);
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0].level, wp::log::kError);
  EXPECT_EQ(capture.lines[0].message, "value 1");
}

/*
 * Checks that work given to wp::Background runs on another thread while its log lines are held
 * back and written on the thread that takes the result, and that dropping a job waits for it and
 * discards its lines. Capture installs itself as the log observer and records each line with its
 * thread, so the tests can compare both order and origin. The last test drives wp::log::Hold
 * directly, without a second thread.
 */
#include "engine/Background.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The lines the log writes, with the thread each was written on.
struct Capture {
  struct Line {
    std::string message;
    std::thread::id thread;
  };
  std::vector<Line> lines;
  Capture() {
    wp::log::SetObserver(
        [](int, std::string_view, std::string_view message, void* user) {
          static_cast<Capture*>(user)->lines.push_back({std::string(message), std::this_thread::get_id()});
        },
        this);
  }
  // The observer holds a raw pointer to this object, so it is removed before `lines` goes away.
  ~Capture() { wp::log::SetObserver(nullptr, nullptr); }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const Line& l : lines) out.push_back(l.message);
    return out;
  }
};

TEST(Background, TheWorkRunsElsewhereAndItsLinesComeWhereTheResultIsTaken) {
  Capture capture;
  std::thread::id worker;
  std::atomic<bool> started{false};
  wp::Background<int> job([&] {
    // A plain variable is enough here: it is written before the atomic `started` is set and read
    // only after the main thread has seen that flag.
    worker = std::this_thread::get_id();
    wp::log::Error("Job", "first");
    wp::log::Debug("Job", "second");
    started = true;
    return 42;
  });
  while (!started) std::this_thread::yield();
  // Both job lines have been logged by now, so this line coming first in the capture proves they
  // were held until Get().
  wp::log::Info("Main", "meanwhile");
  ASSERT_TRUE(job.Pending());
  EXPECT_EQ(job.Get(), 42);
  EXPECT_FALSE(job.Pending());
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"meanwhile", "first", "second"}));
  for (const auto& line : capture.lines) EXPECT_EQ(line.thread, std::this_thread::get_id()) << line.message;
}

TEST(Background, ADroppedResultWaitsForTheWorkAndDropsItsLines) {
  Capture capture;
  std::atomic<bool> finished{false};
  {
    wp::Background<std::string> job([&] {
      // The sleep makes it likely that the scope below ends while the work still runs, so
      // `finished` being true afterwards shows that the destructor waited.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      wp::log::Error("Job", "never seen");
      finished = true;
      return std::string("unused");
    });
  }
  EXPECT_TRUE(finished);
  // A new job over a running one waits for the old one too.
  wp::Background<int> job([] { return 1; });
  job = wp::Background<int>([&] {
    wp::log::Warn("Job", "kept");
    return 2;
  });
  EXPECT_EQ(job.Get(), 2);
  EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"kept"}));
}

TEST(Background, HeldLinesKeepTheMinimumLevelOfTheirTimeAndNest) {
  Capture capture;
  wp::log::SetMinLevel(wp::log::kWarning);
  std::vector<wp::log::Hold::Line> inner, held;
  {
    wp::log::Hold outer;
    // The minimum level is applied when a line is logged, not when it is replayed: lowering it to
    // kDebug later does not bring this line back.
    wp::log::Info("Tag", "dropped at once");
    {
      wp::log::Hold hold;
      wp::log::Error("Tag", "inner");
      // The innermost hold takes the line, which is why `held` ends up with "outer" alone.
      inner = hold.Take();
    }
    wp::log::Error("Tag", "outer");
    held = outer.Take();
  }
  EXPECT_TRUE(capture.lines.empty());
  wp::log::SetMinLevel(wp::log::kDebug);
  wp::log::WriteHeld(held);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].message, "inner");
  EXPECT_EQ(inner[0].level, wp::log::kError);
  EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"outer"}));
}

}  // namespace

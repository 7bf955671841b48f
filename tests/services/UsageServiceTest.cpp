// The crash-and-usage layer: its file, its refusals and the crash record.
#include "services/UsageService.h"

#include "ServicesTestSupport.h"

#include <exception>
#include <stdexcept>

namespace wp {
namespace {

// Runs UsageService against a temporary folder and reads its records back, in the same process or
// after a child process has died. Config supplies the key and folder that Start needs, and the
// tests blank one of them to see Start refuse.
class UsageServiceTest : public ::testing::Test {
 protected:
  UsageService::Config Config() {
    UsageService::Config config;
    config.key = "usage-key";
    config.folder = m_dir.Path().string();
    return config;
  }
  support::TempDir m_dir{"services"};
};

TEST_F(UsageServiceTest, EventsAreLinesWithTextParametersInOneSession) {
  UsageService service;
  EXPECT_FALSE(service.LogEvent("before_start"));
  ASSERT_TRUE(service.Start(Config()));
  // A second Start is refused while the first is running, so the session stays the same.
  EXPECT_FALSE(service.Start(Config()));
  EXPECT_TRUE(service.LogEvent("level_start", {{"level", "1"}}));
  EXPECT_TRUE(service.LogEvent("level_end"));
  EXPECT_FALSE(service.LogEvent(""));

  auto records = service.ReadRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(service.LogPath(), m_dir.File("usage.ndjson"));
  EXPECT_EQ(records[0]["type"], "event");
  EXPECT_EQ(records[0]["params"], (nlohmann::json{{"level", "1"}}));
  EXPECT_EQ(records[1]["params"], nlohmann::json::object());
  EXPECT_EQ(records[0]["session"], records[1]["session"]);
}

TEST_F(UsageServiceTest, StartNeedsAKeyAndAFolder) {
  auto noKey = Config();
  noKey.key.clear();
  EXPECT_FALSE(UsageService().Start(noKey));

  const EngineServices saved = Engine();
  // With no platform in the global engine there is nothing else to take a folder from; the saved
  // copy is put back afterwards.
  Engine().platform = nullptr;
  auto noFolder = Config();
  noFolder.folder.clear();
  EXPECT_FALSE(UsageService().Start(noFolder));
  Engine() = saved;
}

TEST_F(UsageServiceTest, UncaughtExceptionLeavesACrashRecord) {
  // Forked, so the child writes into this fixture's folder.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_DEATH(
      {
        UsageService service;
        service.Start(Config());
        service.LogEvent("level_start");
        try {
          throw std::runtime_error("answer table is empty");
        } catch (...) {
          // Called inside the handler, where the exception is still current, so its text can go
          // into the reason.
          std::terminate();
        }
      },
      "");
  auto records = jsonlines::ReadAll(m_dir.File(UsageService::kLogFile));
  // The child wrote both lines before it died: the event first, then the crash under the same
  // session.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1]["type"], "crash");
  EXPECT_EQ(records[1]["reason"], "uncaught exception: answer table is empty");
  EXPECT_EQ(records[1]["session"], records[0]["session"]);
}

}  // namespace
}  // namespace wp

#pragma once
// Test pieces that need only the engine: a temporary folder, file helpers, a log capture, and
// Engine() filled for a test and given back afterwards.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace wp::support {

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A file of the source tree, e.g. "content/texts/LocalizationConfig.json".
inline std::string ReadSource(const std::string& relative) {
  return ReadFile(std::filesystem::path(WP_SOURCE_DIR) / relative);
}

// A fresh folder under the system temp folder ("wp-<tag>-XXXXXX"), removed with everything in it.
class TempDir {
 public:
  explicit TempDir(std::string_view tag = "test") {
    std::string pattern = (std::filesystem::temp_directory_path() / ("wp-" + std::string(tag) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::string File(const std::string& name) const { return (m_path / name).string(); }
  void Write(const std::string& relative, std::string_view text) const { WriteFile(m_path / relative, text); }

 private:
  std::filesystem::path m_path;
};

// Every log line at or above `minLevel` written while alive. The log's minimum level is set to
// `minLevel` meanwhile (lower lines are not even formatted) and comes back afterwards.
class LogCapture {
 public:
  struct Line {
    int level;
    std::string tag;
    std::string message;
  };

  explicit LogCapture(int minLevel = log::kDebug) : m_savedLevel(log::MinLevel()) {
    log::SetMinLevel(minLevel);
    log::SetObserver(
        [](int level, std::string_view tag, std::string_view message, void* user) {
          static_cast<LogCapture*>(user)->lines.push_back({level, std::string(tag), std::string(message)});
        },
        this);
  }
  ~LogCapture() {
    log::SetObserver(nullptr, nullptr);
    log::SetMinLevel(m_savedLevel);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Some line at or above `minLevel` holds `part`.
  bool Has(std::string_view part, int minLevel = log::kDebug) const {
    for (const Line& line : lines) {
      if (line.level >= minLevel && line.message.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // Lines that hold `part`.
  int Containing(std::string_view part) const {
    int n = 0;
    for (const Line& line : lines) n += line.message.find(part) != std::string::npos;
    return n;
  }
  // Lines of exactly that tag and message.
  int Count(std::string_view tag, std::string_view message) const {
    int n = 0;
    for (const Line& line : lines) n += line.tag == tag && line.message == message;
    return n;
  }
  std::vector<Line> WithTag(std::string_view tag) const {
    std::vector<Line> found;
    for (const Line& line : lines) {
      if (line.tag == tag) found.push_back(line);
    }
    return found;
  }
  // The messages of that very level, in order.
  std::vector<std::string> Messages(int level) const {
    std::vector<std::string> found;
    for (const Line& line : lines) {
      if (line.level == level) found.push_back(line.message);
    }
    return found;
  }
  int Errors() const {
    int n = 0;
    for (const Line& line : lines) n += line.level >= log::kError;
    return n;
  }
  // Some error line holds every one of the parts.
  bool HasError(std::initializer_list<std::string> parts) const {
    for (const Line& line : lines) {
      if (line.level < log::kError) continue;
      bool all = true;
      for (const std::string& part : parts) all = all && line.message.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  std::vector<Line> lines;

 private:
  int m_savedLevel;
};

// Engine() as it was when this was made comes back when it goes.
class EngineRestore {
 public:
  EngineRestore() : m_saved(Engine()) {}
  ~EngineRestore() { Engine() = m_saved; }
  EngineRestore(const EngineRestore&) = delete;
  EngineRestore& operator=(const EngineRestore&) = delete;

 private:
  EngineServices m_saved;
};

// A test on a temporary data folder: a real store in it and the platform's persistent data there,
// a virtual loop, and resources and a seeded random for the tests that want them. SetUp puts the
// platform, the store and the loop into Engine(); TearDown gives Engine() back as it was.
class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(std::string_view tag) : m_dir(tag) {}

  void SetUp() override {
    m_saved = Engine();
    m_platform.SetPersistentDataPath(m_dir.Path().string());
    m_prefs = std::make_unique<Prefs>(m_dir.File("prefs.sqlite"));
    Engine().platform = &m_platform;
    Engine().prefs = m_prefs.get();
    Engine().loop = &m_loop;
  }
  void TearDown() override { Engine() = m_saved; }

  TempDir m_dir;
  Platform m_platform;
  Resources m_resources{m_platform};
  std::unique_ptr<Prefs> m_prefs;
  Loop m_loop{Loop::Time::Virtual};
  Random m_random{7};

 private:
  EngineServices m_saved;
};

}  // namespace wp::support

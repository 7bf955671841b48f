/*
 * Ties a folder on disk and the log observer to the lifetime of an object, so a test that ends
 * early still cleans up. The file helpers move whole files as raw bytes, with no newline
 * conversion.
 */
#pragma once
// Small shared pieces for the engine platform tests: a temporary folder and a log capture.
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wp::ptest {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "wp-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    // With an error code remove_all reports failure without throwing, as a destructor must not
    // throw.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes can be read back right
  // after the call.
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Collects log lines at or above a level while alive.
class LogCapture {
 public:
  explicit LogCapture(int min_level = log::kWarning) : min_level_(min_level) {
    // The callback captures nothing and reaches the object through the user pointer. That pointer
    // is this, so the object must stay at its address, hence no copies.
    log::SetObserver(
        [](int level, std::string_view tag, std::string_view message, void* user) {
          auto* self = static_cast<LogCapture*>(user);
          if (level >= self->min_level_) self->lines_.push_back(std::string(tag) + ": " + std::string(message));
        },
        this);
  }
  ~LogCapture() { log::SetObserver(nullptr, nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view text) const {
    for (const auto& line : lines_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  int min_level_;
  std::vector<std::string> lines_;
};

}  // namespace wp::ptest

#pragma once
// Shared set-up for the game-state tests: a real store in a temporary folder, a localization
// controller that knows all eleven languages, a fixed clock, and counters for what the state
// reports (Prop events, log errors).
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "frame/EventListener.h"
#include "locale/LocalizationController.h"
#include "state/AssetController.h"
#include "state/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace wp::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wp-state-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

// Every error line written while alive.
class ErrorLines {
 public:
  ErrorLines() {
    log::SetObserver(
        [](int level, std::string_view tag, std::string_view message, void* user) {
          if (level >= log::kError) static_cast<ErrorLines*>(user)->lines.emplace_back(message);
        },
        this);
  }
  ~ErrorLines() { log::SetObserver(nullptr, nullptr); }
  bool Contains(std::string_view part) const {
    for (const std::string& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

// Counts EnumEvent::Prop emissions while alive.
class PropCounter {
 public:
  PropCounter() { EventListener::Instance().On(EnumEvent::Prop, {this, &PropCounter::OnProp}); }
  ~PropCounter() { EventListener::Instance().Off(EnumEvent::Prop, {this, &PropCounter::OnProp}); }
  void OnProp(int, const EventArgs*) { ++count; }
  int count = 0;
};

inline LanguageConfig AllLanguages() {
  LanguageConfig config;
  for (int i = 0; i < static_cast<int>(LanguageType::Last); ++i) {
    Language language;
    language.Type = static_cast<LanguageType>(i);
    language.PlainType = static_cast<LanguagePlainType>(i);
    config.LanguageList.push_back(language);
  }
  return config;
}

class StateTest : public ::testing::Test {
 protected:
  StateTest() {
    saved_ = Engine();
    Engine().prefs = prefs.get();
    Engine().resources = &resources;
    Engine().platform = nullptr;  // the device language stays English
    platform.SetShippedDataPath(folder.Path().string());
    Clock::SetSource([this] { return now; });
  }
  ~StateTest() override {
    Clock::SetSource({});
    Engine() = saved_;
  }

  void SetLanguage(LanguageType language) { localization.SetLanguageType(language); }
  void SetNow(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) { now = *Clock::Make(y, mo, d, h, mi, s); }
  // Every key in the store.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const Prefs::Entry& entry : prefs->Entries()) keys.push_back(entry.key);
    return keys;
  }

  TempFolder folder;
  std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>((folder.Path() / "prefs.sqlite").string());
  Platform platform;
  Resources resources{platform};
  DateTime now = *Clock::Make(2024, 3, 9, 12, 0, 0);
  LocalizationController localization{AllLanguages()};
  AssetController assets;

 private:
  EngineServices saved_;
};

}  // namespace wp::test

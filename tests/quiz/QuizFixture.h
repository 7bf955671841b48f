#pragma once
// Shared set-up for the quiz tests: a real store and data folder in a temporary folder, a
// localization controller, the game-state object, a seeded generator, and log capture.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "locale/LocalizationController.h"
#include "state/AssetController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace wp::quiztest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wp-quiz-XXXXXX").string();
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

 private:
  std::filesystem::path path_;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Every log line written while alive.
class LogLines {
 public:
  struct Line {
    int level;
    std::string tag, message;
  };
  LogLines() : saved_(log::MinLevel()) {
    log::SetMinLevel(log::kDebug);
    log::SetObserver(
        [](int level, std::string_view tag, std::string_view message, void* user) {
          static_cast<LogLines*>(user)->lines.push_back({level, std::string(tag), std::string(message)});
        },
        this);
  }
  ~LogLines() {
    log::SetObserver(nullptr, nullptr);
    log::SetMinLevel(saved_);
  }
  bool Has(std::string_view part, int minLevel = log::kDebug) const {
    for (const Line& line : lines) {
      if (line.level >= minLevel && line.message.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> Messages(int level) const {
    std::vector<std::string> out;
    for (const Line& line : lines) {
      if (line.level == level) out.push_back(line.message);
    }
    return out;
  }
  std::vector<Line> lines;

 private:
  int saved_;
};

// Every language, as the state tests use, so Turkish content can be chosen too.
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

class QuizTest : public ::testing::Test {
 protected:
  QuizTest() {
    saved_ = Engine();
    platform.SetShippedDataPath(folder.Path().string());
    platform.SetLanguage(Platform::ParseLocale("en_US.UTF-8"));
    Engine().prefs = prefs.get();
    Engine().platform = &platform;
    Engine().resources = &resources;
    Engine().random = &random;
  }
  ~QuizTest() override { Engine() = saved_; }

  void SetLanguage(LanguageType language) { localization.SetLanguageType(language); }
  // Copies content/words/<Language>/<n>.txt into the data folder as Words/<Language>/<n>.txt.
  void ShipWordLists(const std::string& language, std::vector<int> lengths) {
    for (int n : lengths) {
      const auto from = std::filesystem::path(WP_SOURCE_DIR) / "content/words" / language /
                        (std::to_string(n) + ".txt");
      const auto to = folder.Path() / "Resources/Words" / language / (std::to_string(n) + ".txt");
      std::filesystem::create_directories(to.parent_path());
      std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    }
  }
  // Installs a package holding one level per entry (grades 1, 2, ...).
  void InstallLevels(std::vector<std::vector<QuestionItem>> levels, std::vector<LevelWord> words = {}) {
    auto package = std::make_shared<GameLevelAsset>();
    int grade = 1;
    for (auto& questions : levels) package->CommonLevels.push_back({grade++, std::move(questions)});
    package->LevelWords = std::move(words);
    assets.CurrentGameLevelAsset = package;
  }

  TempFolder folder;
  std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>((folder.Path() / "prefs.sqlite").string());
  Platform platform;
  Resources resources{platform};
  Random random{12345};
  LocalizationController localization{AllLanguages()};
  AssetController assets;

 private:
  EngineServices saved_;
};

}  // namespace wp::quiztest

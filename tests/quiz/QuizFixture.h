#pragma once
// Shared set-up for the quiz tests: a real store and data folder in a temporary folder, a
// localization controller, the game-state object, a seeded generator, and the question the
// matching and suggestion tests play.
#include "support/GameSupport.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "locale/LocalizationController.h"
#include "state/AssetController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wp::quiztest {

// Scores add up to 100; "shared" belongs to answers 2 and 5; "fig" is worth nothing.
inline QuestionItem Fruit() {
  QuestionItem q;
  q.ID = 42;
  q.Desc = "Name a fruit";
  q.AnswerItems = {
      {{"Apple", "kiwi"}, 30, 1}, {{"pear", "shared"}, 20, 2},  {{"fig"}, 0, 3},
      {{"plum", "prune"}, 25, 4}, {{"grape", "shared"}, 25, 5},
  };
  return q;
}

class QuizTest : public ::testing::Test {
 protected:
  QuizTest() {
    platform.SetShippedDataPath(folder.Path().string());
    platform.SetLanguage(Platform::ParseLocale("en_US.UTF-8"));
    Engine().prefs = prefs.get();
    Engine().platform = &platform;
    Engine().resources = &resources;
    Engine().random = &random;
  }

  void SetLanguage(LanguageType language) { localization.SetLanguageType(language); }
  // Copies content/words/<Language>/<n>.txt into the data folder as Words/<Language>/<n>.txt.
  void ShipWordLists(const std::string& language, std::vector<int> lengths) {
    for (int n : lengths) {
      const auto from =
          std::filesystem::path(WP_SOURCE_DIR) / "content/words" / language / (std::to_string(n) + ".txt");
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

  support::TempDir folder{"quiz"};
  std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>((folder.Path() / "prefs.sqlite").string());
  Platform platform;
  Resources resources{platform};
  Random random{12345};
  LocalizationController localization{support::AllLanguages()};
  AssetController assets;

 private:
  support::EngineRestore restore_;  // last: Engine() comes back before the parts go
};

}  // namespace wp::quiztest

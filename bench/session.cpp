// The play session on the real game screen, headless on the virtual clock (no drawing):
//   KeyPressToFrame  one letter pressed on the physical keyboard and the one frame that follows,
//                    after which the word bar shows the letter and its suggestion;
//   WholeLevel       level 1 of the shipped English content played to its settlement by typed
//                    words (about 90 s of game time), the screen entered fresh each time.
// Reads the built data folder (<build>/data), as the program does.
#include "audio/AudioController.h"
#include "engine/Engine.h"
#include "engine/KeyInput.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "locale/LocalizationController.h"
#include "quiz/LevelAssetJson.h"
#include "services/BridgeController.h"
#include "session/GameController.h"
#include "session/GameScene.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"
#include "ui/UiLayouts.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// One game environment without a front end. Member order matters: resources takes a reference to
// platform and scenes one to loop, so each must be declared after what it refers to.
struct Session {
  fs::path dir;
  wp::Platform platform;
  wp::Resources resources{platform};
  std::unique_ptr<wp::Prefs> prefs;
  wp::Loop loop{wp::Loop::Time::Virtual};
  wp::SceneManager scenes{loop};
  // A fixed seed gives each run the same random sequence.
  wp::Random random{7};
  std::unique_ptr<wp::LocalizationController> localization;
  std::unique_ptr<wp::AssetController> assets;
  std::unique_ptr<wp::AudioController> audio;
  std::unique_ptr<wp::PopupController> popups;

  Session() {
    wp::log::SetMinLevel(wp::log::kError);
    // mkdtemp replaces the X characters in place, so it needs a writable string, and dir is taken
    // only afterwards.
    std::string pattern = (fs::temp_directory_path() / "wp-bench-session-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    const std::string data = std::string(WP_BINARY_DIR) + "/data";
    platform.SetPersistentDataPath(dir.string());
    platform.SetShippedDataPath(data);
    prefs = std::make_unique<wp::Prefs>((dir / "prefs.sqlite").string());
    // wp::Engine() gets plain pointers to objects this Session owns. They are set before the first
    // controller is created and cleared in the destructor, so only one Session can be in use at a
    // time.
    wp::Engine().platform = &platform;
    wp::Engine().prefs = prefs.get();
    wp::Engine().loop = &loop;
    wp::Engine().resources = &resources;
    wp::Engine().random = &random;
    wp::Engine().scenes = &scenes;
    wp::SetUiLayoutFolder(data + "/layouts");
    localization = std::make_unique<wp::LocalizationController>();
    localization->Initialize();
    localization->SwitchLanguage(wp::LanguageType::English, true);
    assets = std::make_unique<wp::AssetController>();
    audio = std::make_unique<wp::AudioController>();
    popups = std::make_unique<wp::PopupController>();
    const auto text = resources.LoadText("Stage/EnglishGameStage");
    if (!text) std::abort();
    auto package = wp::ParseGameLevelAsset(*text, "bench");
    if (!package) std::abort();
    assets->CurrentGameLevelAsset = std::make_shared<wp::GameLevelAsset>(std::move(*package));
    assets->LoadAllWords();
    wp::RegisterGameScene(scenes);
  }
  // Scene objects go first, while the controllers and services still exist, then the controllers
  // in reverse order of creation. The engine's pointers are cleared before the store closes, and
  // the store closes before its folder is deleted.
  ~Session() {
    scenes.Stage().DestroyChildren();
    popups.reset();
    audio.reset();
    assets.reset();
    localization.reset();
    wp::Engine() = {};
    prefs.reset();
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The grade is set back to 1 before the scene loads, because a settled level leaves it at 2. The
  // 4.8 s that follow are virtual time, passed before the first key.
  void Enter() {
    assets->SetGameGradeNumber(1);
    scenes.LoadScene(wp::kGameSceneName);
    loop.Advance(4.8);
  }
  // Sends one key and runs one frame per character, then confirms with Enter and lets 2 s of game
  // time pass. "New York" becomes n, e, w, Space, y, o, r, k, Enter.
  void Type(const std::string& word) {
    for (char ch : word) {
      wp::KeyInput::Dispatch(ch == ' ' ? std::string("Space") : std::string(1, static_cast<char>(std::tolower(ch))));
      loop.RunFrame();
    }
    wp::KeyInput::Dispatch("Enter");
    loop.Advance(2.0);
  }
};

void BM_KeyPressToFrame(benchmark::State& state) {
  Session s;
  s.Enter();
  int i = 0;
  for (auto _ : state) {
    // The keys alternate, starting with "b" since i is 0 on the first pass.
    wp::KeyInput::Dispatch((i++ % 2) ? "a" : "b");
    s.loop.RunFrame();
    // Keeps the input short however many iterations run. Clearing happens with the timer paused,
    // so only the check itself is measured.
    if (wp::GameController::Instance->InputText().size() > 20) {
      state.PauseTiming();
      wp::GameController::Instance->ClearInput();
      state.ResumeTiming();
    }
  }
}

void BM_WholeLevel(benchmark::State& state) {
  Session s;
  // The grade is chosen before the level is looked up. The result is kept for the whole benchmark,
  // as it supplies the words to type in every iteration.
  const auto level = [&] {
    s.assets->SetGameGradeNumber(1);
    return s.assets->GetCurrentLevelInfo();
  }();
  if (!level) {
    state.SkipWithError("no level 1 in the built English package");
    return;
  }
  for (auto _ : state) {
    s.Enter();
    for (const wp::QuestionItem& question : level->QuestionItems) {
      // Plays each answer of the question in order, using the first of its accepted words.
      for (const wp::AnswerItem& answer : question.AnswerItems) s.Type(answer.Words.front());
      s.loop.Advance(4.8);
    }
    // Settlement moves the grade from 1 to 2, so any other value means the typed words didn't
    // finish the level.
    if (s.assets->GameGradeNumber() != 2) state.SkipWithError("the level was not settled");
  }
  // Average virtual time per play, with the waits in Enter and Type included: 270 s on the clock
  // after 3 iterations gives 90.
  state.counters["game_seconds"] = s.loop.Now() / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_KeyPressToFrame);
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();

// Cold start to the first interactive frame of the home screen, headless, on the built data
// folder (all three languages shipped), against the time to just read and decode the content;
// and the change from the home screen to the game screen's first frame.
//
// Every sample runs in a forked child, so each one starts with nothing loaded or created (no
// singleton, cache or sprite from an earlier sample) and its peak memory is its own. A child
// sets the services up as the program does (store on a fresh data folder, fonts, headless front
// end, silent sound, scenes, start-up flow), then runs frames until the home screen is built and
// drawn, and on until its play button takes input (after the logo moment).
//
//   BM_ColdStart/virtual  frames back to back on the virtual clock (the automation mode): the
//                         pipeline's timed steps cost only the frames they span
//   BM_ColdStart/real     the window's clock: the timed steps take their real time
//   BM_ReadAndDecode/0    every shipped file read and decoded the way the game does it (packages
//                         XOR-decoded and parsed, word lists indexed, layouts checked), all three
//                         languages, in a fresh child too
//   BM_ReadAndDecode/1    the same for the files an English start reads
//   BM_ReadAndDecode/2    of those, what the main thread reads before the home screen takes input
//   BM_HomeToGame         the play button pressed on the home screen (level 1, no coin flight)
//                         to the game screen's first drawn frame, 40 times in one child: the
//                         median as the time, the p95 as a counter
#include "app/Startup.h"
#include "app/Audio.h"
#include "app/Fonts.h"
#include "app/Frontend.h"
#include "content/AssetBundle.h"
#include "content/LevelPackageJson.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "frame/UtilityEncryption.h"
#include "quiz/WordSuggester.h"
#include "session/GameController.h"
#include "state/AssetLoading.h"
#include "ui/HomeController.h"
#include "ui/UiLayouts.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ShippedFolder() { return std::string(WP_BINARY_DIR) + "/data"; }

struct Sample {
  double firstFrameMs = -1;   // the home screen built and drawn
  double interactiveMs = -1;  // its play button takes input
  double p95Ms = -1;          // BM_HomeToGame only
  std::size_t bytes = 0;      // BM_ReadAndDecode only: the bytes of the files read
  long peakKb = 0;            // the child's peak resident set
};

// Runs `body` in a child; its result comes back through a pipe, its peak memory from wait4.
template <class Body>
Sample InChild(Body body) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Sample s = body();
    if (write(fds[1], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(3);
    _exit(0);
  }
  close(fds[1]);
  Sample s;
  if (read(fds[0], &s, sizeof s) != static_cast<ssize_t>(sizeof s)) s = Sample{};
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  s.peakKb = usage.ru_maxrss;
  return s;
}

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

Sample ColdStart(bool virtualTime, bool homeToGame = false) {
  const auto t0 = Clock::now();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("WORDPOLL_OFFLINE", "1", 1);  // the version check does not leave the machine
  wp::log::SetConsole(false);
  wp::log::SetMinLevel(wp::log::kInfo);

  std::string pattern = (fs::temp_directory_path() / "wp-bench-start-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const fs::path dataDir = pattern;
  Sample s;
  {
    wp::Platform platform;
    platform.SetShippedDataPath(ShippedFolder());
    platform.SetPersistentDataPath(dataDir.string());
    wp::log::SetFile((dataDir / "wordpoll.log").string());
    wp::Prefs prefs((dataDir / "prefs.sqlite").string());
    wp::Resources resources(platform);
    wp::Loop loop(virtualTime ? wp::Loop::Time::Virtual : wp::Loop::Time::Real);
    wp::Random random;
    wp::Http http;
    wp::app::Fonts fonts;
    if (!fonts.Load(wp::app::Fonts::DefaultFolders(ShippedFolder()))) std::abort();
    wp::app::TtfTextMeasurer measurer(fonts);
    wp::app::SilentAudioSink audio;
    wp::Engine() = wp::EngineServices{&prefs, &loop, &resources, &platform, &random, &http, &measurer, nullptr, &audio};
    wp::app::FrontendOptions options;
    options.headless = true;
    std::string error;
    std::unique_ptr<wp::app::Frontend> frontend = wp::app::Frontend::Open(options, fonts, measurer, &error);
    if (!frontend) std::abort();
    {
      wp::SceneManager scenes(loop);
      wp::Engine().scenes = &scenes;
      wp::app::Startup startup(scenes, {&scenes.PersistentRoot()});
      startup.Launch();
      scenes.LoadScene(wp::app::kBootScene);
      frontend->SetRoot(&scenes.Stage());
      const auto deadline = Clock::now() + std::chrono::seconds(20);
      while (Clock::now() < deadline) {
        loop.RunFrame();
        http.Poll(0);
        frontend->Draw(loop.Now());
        wp::HomeController* home = wp::HomeController::Instance.Get();
        if (home && s.firstFrameMs < 0) s.firstFrameMs = MsSince(t0);
        if (home && home->HomeModuleShown()) {
          s.interactiveMs = MsSince(t0);
          break;
        }
      }
      if (homeToGame) {
        std::vector<double> changes;
        for (int i = 0; i < 40 && s.interactiveMs >= 0; ++i) {
          wp::HomeController* home = wp::HomeController::Instance.Get();
          if (!home) std::abort();
          const auto pressed = Clock::now();
          home->ButtonPlayGameClickEvent();
          while (!wp::GameController::Instance.Get()) {
            loop.RunFrame();
            http.Poll(0);
          }
          frontend->Draw(loop.Now());
          changes.push_back(MsSince(pressed));
          scenes.LoadScene(wp::HomeController::kSceneName);
          while (!wp::HomeController::Instance.Get() || !wp::HomeController::Instance->HomeModuleShown()) {
            loop.RunFrame();
            http.Poll(0);
            frontend->Draw(loop.Now());
          }
        }
        std::sort(changes.begin(), changes.end());
        s.firstFrameMs = changes[changes.size() / 2];
        s.p95Ms = changes[changes.size() * 95 / 100];
      }
      startup.Shutdown();
      frontend->SetRoot(nullptr);
    }
    frontend.reset();
    wp::Engine() = {};
    wp::log::SetFile("");
  }
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  return s;
}

// What a BM_ReadAndDecode sample reads, each file the way the game reads it (the level packages
// with the game's level reader, the other packages and the JSON resources with nlohmann, the word
// lists split, upper-cased and indexed, the layouts checked).
enum class Files {
  All,           // every shipped file, all three languages (the level resources too, a fallback)
  EnglishStart,  // what an English start reads
  HomeNeeds,     // of that, what the main thread reads before the home screen takes input: the
                 // rest (levels, word-list indexes, the layout check) is done on other threads
};

Sample ReadAndDecode(Files files) {
  const auto t0 = Clock::now();
  wp::log::SetConsole(false);
  const fs::path data = ShippedFolder();
  wp::Platform platform;
  platform.SetShippedDataPath(data.string());
  wp::Resources resources(platform);
  wp::Engine().resources = &resources;
  std::size_t bytes = 0;
  auto size = [&](const fs::path& path) { bytes += static_cast<std::size_t>(fs::file_size(path)); };
  auto text = [&](const std::string& name) {
    std::optional<std::string> json = resources.LoadText(name);
    if (!json || nlohmann::json::parse(*json, nullptr, false).is_discarded()) std::abort();
    bytes += json->size();
  };
  auto package = [&](const std::string& file, std::string_view object) {
    const fs::path path = data / "StreamingAssets" / "abres" / file;
    std::optional<wp::Utility::Encryption::Bytes> container = wp::Utility::Encryption::ReadFileBytes(path);
    std::optional<wp::AssetBundle> bundle = container ? wp::AssetBundle::LoadFromContainer(*container, "bench") : std::nullopt;
    if (!bundle || !bundle->LoadAsset(object)) std::abort();
    size(path);
  };
  const std::vector<wp::LanguageType> languages =
      files == Files::All ? std::vector{wp::LanguageType::English, wp::LanguageType::Spain, wp::LanguageType::Portugal}
                          : std::vector{wp::LanguageType::English};

  for (const char* name : {"GlobalConfig", "LocalizationConfig", "ResourceConfig"}) text(name);
  package("abres", "assetbundlemanifest");
  package("gamedefaultasset", "gamedefaultasset");
  for (wp::LanguageType language : languages) {
    const std::string name(wp::LanguageTypeName(language));
    for (const auto& entry : fs::directory_iterator(data / "Resources" / "Words" / name)) size(entry.path());
    if (files == Files::HomeNeeds) {
      for (const auto& entry : fs::directory_iterator(data / "Resources" / "Words" / name))
        if (!resources.LoadText("Words/" + name + "/" + entry.path().stem().string())) std::abort();
      continue;
    }
    wp::WordSuggester words;
    words.LoadAllWords(language);
    if (words.WordList(5).empty()) std::abort();  // waits for the lists
    std::string file = name + "gamestage";
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
    const fs::path levels = data / "StreamingAssets" / "abres" / file;
    if (!wp::AssetLoading::ReadLevelPackage(levels.string(), name + "GameStage")) std::abort();
    size(levels);
    if (files == Files::All) {
      const fs::path fallback = data / "Resources" / "Stage" / (name + "GameStage.json");
      std::optional<std::string> json = resources.LoadText("Stage/" + name + "GameStage");
      if (!json || !wp::ReadGameLevelAssetJson(*json, "bench")) std::abort();
      size(fallback);
    }
  }
  if (files != Files::HomeNeeds) {
    std::string error;
    if (!wp::CheckUiLayouts((data / "layouts").string(), &error)) std::abort();
    for (const auto& entry : fs::directory_iterator(data / "layouts")) size(entry.path());
  }
  Sample s;
  s.firstFrameMs = s.interactiveMs = MsSince(t0);
  s.bytes = bytes;
  wp::Engine() = {};
  return s;
}

void Report(benchmark::State& state, const Sample& s, double ms) {
  if (ms < 0) {
    state.SkipWithError("the home screen was never reached");
    return;
  }
  state.SetIterationTime(ms / 1000);
  state.counters["first_frame_ms"] = s.firstFrameMs;
  state.counters["interactive_ms"] = s.interactiveMs;
  if (s.p95Ms >= 0) state.counters["p95_ms"] = s.p95Ms;
  if (s.bytes > 0) state.counters["read_MB"] = static_cast<double>(s.bytes) / (1 << 20);
  state.counters["peak_MB"] = static_cast<double>(s.peakKb) / 1024;
}

void BM_ColdStart(benchmark::State& state) {
  const bool virtualTime = state.range(0) == 0;
  for (auto _ : state) {
    const Sample s = InChild([&] { return ColdStart(virtualTime); });
    Report(state, s, s.interactiveMs);
  }
}
BENCHMARK(BM_ColdStart)
    ->ArgName("real")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_HomeToGame(benchmark::State& state) {
  for (auto _ : state) {
    const Sample s = InChild([&] { return ColdStart(true, true); });
    Report(state, s, s.firstFrameMs);
  }
}
BENCHMARK(BM_HomeToGame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_ReadAndDecode(benchmark::State& state) {
  const auto files = static_cast<Files>(state.range(0));
  for (auto _ : state) {
    const Sample s = InChild([&] { return ReadAndDecode(files); });
    Report(state, s, s.firstFrameMs);
  }
}
BENCHMARK(BM_ReadAndDecode)
    ->ArgName("files")
    ->Arg(static_cast<int>(Files::All))
    ->Arg(static_cast<int>(Files::EnglishStart))
    ->Arg(static_cast<int>(Files::HomeNeeds))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

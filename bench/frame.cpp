// Front-end costs, headless at 720 x 1280 with the software renderer: one frame of the gallery
// (every sprite, texts and controls; target median <= 4 ms) and the program's start to its first
// frame (target <= 150 ms). Peak memory (target <= 80 MB) is measured on the program itself:
//   /usr/bin/time -v build/<preset>/wordpoll --bench-frames 600 --scene GalleryScene
#include "app/App.h"
#include "app/Fonts.h"
#include "app/Frontend.h"
#include "app/Gallery.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/SceneManager.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string DataFolder() {
  const fs::path built = fs::path(WP_BINARY_DIR) / "data";
  std::error_code ec;
  return fs::is_directory(built / "layouts", ec) ? built.string() : std::string(WP_SOURCE_DIR) + "/data";
}

void BM_GalleryFrame(benchmark::State& state) {
  wp::log::SetMinLevel(wp::log::kWarning);
  wp::app::Fonts fonts;
  if (!fonts.Load(wp::app::Fonts::DefaultFolders(DataFolder()))) {
    state.SkipWithError(fonts.Error().c_str());
    return;
  }
  wp::app::TtfTextMeasurer measurer(fonts);
  wp::Engine().text = &measurer;
  wp::Loop loop(wp::Loop::Time::Virtual);
  wp::app::FrontendOptions options;
  options.headless = true;
  std::string error;
  auto frontend = wp::app::Frontend::Open(options, fonts, measurer, &error);
  wp::SceneManager scenes(loop);
  if (!frontend || !wp::app::RegisterGallery(scenes, DataFolder() + "/layouts", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  scenes.LoadScene(wp::app::kGalleryScene);
  frontend->SetRoot(&scenes.Stage());
  loop.RunFrame();
  frontend->Draw(loop.Now());  // the first frame makes the textures
  const auto made = frontend->GetRenderer().TexturesCreated();
  for (auto _ : state) {
    loop.RunFrame();
    frontend->Draw(loop.Now());
    state.SetIterationTime(frontend->LastDrawSeconds());
  }
  state.counters["textures_after_first"] = static_cast<double>(frontend->GetRenderer().TexturesCreated() - made);
  frontend->SetRoot(nullptr);
  wp::Engine().text = nullptr;
}
BENCHMARK(BM_GalleryFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The whole program in this process: services, fonts, store, scene and the first frame drawn.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string scene = state.range(0) == 0 ? "GalleryScene" : "BootScene";
  std::string dir = (fs::temp_directory_path() / "wp-bench-XXXXXX").string();
  if (!mkdtemp(dir.data())) std::abort();
  std::vector<std::string> args = {"wordpoll",  "--bench-frames", "1",       "--data-dir", dir,
                                   "--content", DataFolder(),     "--scene", scene};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::fflush(stdout);
  std::fflush(stderr);
  const int out = dup(1), err = dup(2), null = open("/dev/null", O_WRONLY);
  for (auto _ : state) {
    dup2(null, 1);
    dup2(null, 2);
    const int code = wp::app::Main(static_cast<int>(argv.size()), argv.data());
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    if (code != 0) {
      state.SkipWithError("wordpoll failed to start");
      break;
    }
  }
  close(null);
  close(out);
  close(err);
  std::error_code ec;
  fs::remove_all(dir, ec);
  state.SetLabel(scene);
}
BENCHMARK(BM_StartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// Store costs: an in-memory read of an existing int key, a committed write, and Save (checkpoint
// plus sync). Targets: read median <= 1 us, write <= 50 us.
#include "engine/Prefs.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A store in a fresh temp folder with a realistic number of keys.
struct BenchStore {
  std::filesystem::path dir;
  std::unique_ptr<wp::Prefs> prefs;
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wp-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    prefs = std::make_unique<wp::Prefs>((dir / "prefs.sqlite").string());
    for (int i = 0; i < 200; ++i) prefs->SetInt("key" + std::to_string(i), i);
    prefs->SetString("playername", "Player 1234");
    prefs->Save();
  }
  ~BenchStore() {
    prefs.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_GetIntExisting(benchmark::State& state) {
  BenchStore store;
  const std::string key = "key123";
  for (auto _ : state) benchmark::DoNotOptimize(store.prefs->GetInt(key, 0));
}
BENCHMARK(BM_GetIntExisting)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SetInt(benchmark::State& state) {
  BenchStore store;
  int value = 0;
  for (auto _ : state) {
    if (!store.prefs->SetInt("key42", ++value)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SetInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SetString(benchmark::State& state) {
  BenchStore store;
  int value = 0;
  for (auto _ : state) {
    if (!store.prefs->SetString("playername", "Player " + std::to_string(++value))) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SetString)->Repetitions(5)->ReportAggregatesOnly(true);

// One write followed by Save, as after a level is settled.
void BM_WriteThenSave(benchmark::State& state) {
  BenchStore store;
  int value = 0;
  for (auto _ : state) {
    store.prefs->SetInt("key7", ++value);
    if (!store.prefs->Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_WriteThenSave)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  wp::log::SetMinLevel(wp::log::kWarning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

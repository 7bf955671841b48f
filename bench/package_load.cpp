// Loading a level package of 1,000 levels from the shipped folder: read the file, decode the XOR
// container, open the package and parse the levels, against only reading the same bytes.
// The levels are the built English package (<build>/data) repeated up to 1,000 grades.
#include "content/AssetBundle.h"
#include "engine/Log.h"
#include "frame/UtilityEncryption.h"
#include "quiz/LevelAssetJson.h"
#include "state/AssetLoading.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using wp::Utility::Encryption::Bytes;

// Sets the size of the built package and is also the count BM_LoadLevelPackage checks for after
// each load.
constexpr int kLevels = 1000;

// The file on disk and the size of its encoded bytes, which each benchmark here uses to work out
// its throughput.
struct Package {
  fs::path file;
  std::size_t bytes = 0;
};

// The static local runs its lambda on the first call only, so later benchmarks share one file.
// Callers fetch it before their timing loop, which keeps the building out of the results.
const Package& MakePackage() {
  static const Package package = [] {
    Package p;
    const fs::path source = fs::path(WP_BINARY_DIR) / "data" / "StreamingAssets" / "abres" / "englishgamestage";
    std::optional<Bytes> container = wp::Utility::Encryption::ReadFileBytes(source);
    std::optional<wp::AssetBundle> bundle =
        container ? wp::AssetBundle::LoadFromContainer(*container, "bench") : std::nullopt;
    // An unreadable file and a refused container both arrive here as an empty bundle. No benchmark
    // in this program can run without the package, so the process ends.
    if (!bundle || !bundle->LoadAsset("EnglishGameStage")) {
      std::fprintf(stderr, "%s is missing: build the wp_data target first\n", source.c_str());
      std::exit(1);
    }
    json stage = *bundle->LoadAsset("EnglishGameStage");
    const json base = stage["CommonLevels"];
    json levels = json::array();
    for (int g = 1; g <= kLevels; ++g) {
      // The index wraps around the source levels: with 300 of them, g = 301 takes index 0 again.
      json level = base[static_cast<std::size_t>(g - 1) % base.size()];
      // Repeated levels would carry the grade of their source, so each copy is renumbered to keep
      // grades unique from 1 to kLevels.
      level["GradeNumber"] = g;
      levels.push_back(std::move(level));
    }
    stage["CommonLevels"] = std::move(levels);
    const Bytes file = wp::AssetBundle::Encode("englishgamestage", json{{"EnglishGameStage", stage}});
    p.file = fs::temp_directory_path() / "wp-bench-englishgamestage";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a benchmark reads it.
    std::ofstream(p.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    p.bytes = file.size();
    return p;
  }();
  return package;
}

void BM_ReadPackageBytes(benchmark::State& state) {
  const Package& p = MakePackage();
  for (auto _ : state) {
    std::optional<Bytes> bytes = wp::Utility::Encryption::ReadFileBytes(p.file);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_ReadPackageBytes)->Unit(benchmark::kMillisecond);

void BM_LoadLevelPackage(benchmark::State& state) {
  const Package& p = MakePackage();
  wp::log::SetMinLevel(wp::log::kFatal);
  for (auto _ : state) {
    auto levels = wp::AssetLoading::ReadLevelPackage(p.file.string(), "EnglishGameStage");
    // A package that opens with a different number of levels counts as a failure too, so a partial
    // load can't pass as a fast one.
    if (!levels || levels->CommonLevels.size() != kLevels) state.SkipWithError("the package did not load");
    benchmark::DoNotOptimize(levels);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes));
  state.counters["levels"] = kLevels;
}
BENCHMARK(BM_LoadLevelPackage)->Unit(benchmark::kMillisecond);

// The parts of a load, to see where the time goes.
void BM_DecodeOnly(benchmark::State& state) {
  const Package& p = MakePackage();
  // Read once ahead of the loop, so that disk access stays out of the decoding time.
  const Bytes container = *wp::Utility::Encryption::ReadFileBytes(p.file);
  for (auto _ : state) benchmark::DoNotOptimize(wp::Utility::Encryption::XORDecryptToByteArray(container));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_JsonParseOnly(benchmark::State& state) {
  const Package& p = MakePackage();
  const Bytes payload = wp::Utility::Encryption::XORDecryptToByteArray(*wp::Utility::Encryption::ReadFileBytes(p.file));
  // The last argument turns exceptions off: malformed input would give a discarded value instead
  // of a throw.
  for (auto _ : state) benchmark::DoNotOptimize(json::parse(payload.begin(), payload.end(), nullptr, false));
  // Counts the container file's bytes, not the payload's, so the rate compares directly with the
  // other benchmarks.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

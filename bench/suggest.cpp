// The suggested word for a typed prefix (AssetController::GetTheTipsWordEvent) with the largest
// lists loaded (Portuguese, 3 to 10 letters) and a real level in play, over every 2- to 6-letter
// prefix of 1,000 real words; the plain scan of the same rules is measured in the same run.
// Target: median <= 10 us a call.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "locale/LocalizationController.h"
#include "quiz/LevelAssetJson.h"
#include "quiz/TextCase.h"
#include "quiz/WordSuggester.h"
#include "state/AssetController.h"
#include "tests/quiz/PlainSuggest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so the caller has to notice
// missing content itself.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything a suggestion reads, set up once for the whole run.
struct World {
  fs::path dir;
  std::unique_ptr<wp::Prefs> prefs;
  // Declared before resources, which is built from it. Members are destroyed in reverse order, so
  // the platform outlives its reader.
  wp::Platform platform;
  std::unique_ptr<wp::Resources> resources;
  wp::Random random{7};
  std::unique_ptr<wp::LocalizationController> localization;
  std::unique_ptr<wp::AssetController> assets;
  // The queries every benchmark walks in this order. Words sharing a beginning leave the same
  // prefix in here several times, and the repeats are kept.
  std::vector<std::string> prefixes;
  double loadSeconds = 0;

  // The order matters: the lists are copied first, the platform gets its path and language before
  // Resources is built from it, and the engine's global pointers are set before the controllers
  // are created. The destructor undoes this from the other end.
  World() {
    wp::log::SetMinLevel(wp::log::kWarning);
    std::string pattern = (fs::temp_directory_path() / "wp-bench-suggest-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string, so the pattern must be writable and
    // afterwards holds the name of the new folder.
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    const fs::path source = fs::path(WP_SOURCE_DIR) / "content/words/Portugal";
    fs::create_directories(dir / "Resources/Words/Portugal");
    // The eight lists are laid out under the temporary folder because that folder becomes the
    // shipped data path below. copy_file throws when a list is missing, so the run does not start
    // with some lengths absent.
    for (int n = 3; n <= 10; ++n) {
      fs::copy_file(source / (std::to_string(n) + ".txt"),
                    dir / "Resources/Words/Portugal" / (std::to_string(n) + ".txt"));
    }
    platform.SetShippedDataPath(dir.string());
    platform.SetLanguage(wp::Platform::ParseLocale("pt_PT.UTF-8"));
    resources = std::make_unique<wp::Resources>(platform);
    prefs = std::make_unique<wp::Prefs>((dir / "prefs.sqlite").string());
    wp::Engine().prefs = prefs.get();
    wp::Engine().platform = &platform;
    wp::Engine().resources = resources.get();
    wp::Engine().random = &random;
    localization = std::make_unique<wp::LocalizationController>();
    localization->Initialize();
    assets = std::make_unique<wp::AssetController>();

    const auto package = wp::ParseGameLevelAsset(
        ReadAll(fs::path(WP_SOURCE_DIR) / "content/levels/Portugal/levels-001-025.json"), "bench");
    if (!package || package->CommonLevels.empty()) std::abort();
    assets->CurrentGameLevelAsset = std::make_shared<wp::GameLevelAsset>(*package);

    // Only LoadAllWords lies between the two clock readings. Parsing the level and picking the
    // prefixes stay out of the load_s counter.
    const auto start = std::chrono::steady_clock::now();
    assets->LoadAllWords();
    loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // 1,000 words spread evenly over all lists, each cut to 2..6 characters.
    std::vector<std::string> all;
    for (int n = 3; n <= 10; ++n) {
      const auto words = wp::SplitWordList(ReadAll(source / (std::to_string(n) + ".txt")));
      all.insert(all.end(), words.begin(), words.end());
    }
    // The index k * size / 1000 steps evenly through the joined lists: with 50,000 words, k = 1
    // takes word 50 and k = 999 takes word 49,950. Fewer than 1,000 words would repeat some; at
    // least one word is needed.
    for (std::size_t k = 0; k < 1000; ++k) {
      const std::string& word = all[k * all.size() / 1000];
      // Lengths are counted in characters by CharCount, not in bytes. A three-letter word adds two
      // prefixes (2 and 3 letters), a word of six or more adds five.
      for (std::size_t len = 2; len <= 6 && len <= wp::CharCount(word); ++len) {
        prefixes.emplace_back(wp::CharPrefix(word, len));
      }
    }
  }
  // The controllers go while the engine's pointers still lead to live objects. Then the global
  // services are cleared, so nothing points into this World, and the store is closed before its
  // folder is deleted. The error_code form of remove_all reports a failure without throwing out of
  // a destructor.
  ~World() {
    assets.reset();
    localization.reset();
    wp::Engine() = wp::EngineServices{};
    prefs.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The same context AssetController builds, for the plain scan.
  wp::SuggestionContext Context() {
    wp::SuggestionContext context;
    context.language = assets->CurrentLanguageType();
    // The level is kept in the member because context.question points into it; a local pointer
    // could let the level go while the context is still in use. The two callbacks capture this
    // World, so a context must not outlive it.
    level = assets->GetCurrentLevelInfo();
    context.question = level ? &level->QuestionItems[0] : nullptr;
    context.levelWords = &assets->CurrentGameLevelAsset->LevelWords;
    context.isScored = [this](int p) { return assets->CheckCurrentScore(p); };
    context.isFound = [this](const std::string& w) { return assets->CheckIsAnswer(w); };
    return context;
  }
  std::shared_ptr<const wp::CommonLevelInfo> level;

  // The suggester AssetController holds, loaded the same way, for the reference scan.
  wp::WordSuggester& ReferenceLists() {
    // Loaded on the first request, so a run of the indexed benchmark alone does not pay for a
    // second copy of the lists.
    if (!reference) {
      reference = std::make_unique<wp::WordSuggester>();
      reference->LoadAllWords(wp::LanguageType::Portugal);
    }
    return *reference;
  }
  std::unique_ptr<wp::WordSuggester> reference;
};

World& TheWorld() {
  // Built on the first call and shared by the benchmarks after it, so the lists load once per
  // process. Whatever benchmark comes first triggers the setup, before its own timing loop.
  static World world;
  return world;
}

void BM_SuggestIndexed(benchmark::State& state) {
  World& w = TheWorld();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(w.assets->GetTheTipsWordEvent(w.prefixes[i]));
    // Wraps to the first prefix after the last, since the library picks the number of iterations
    // and it need not match the number of prefixes.
    if (++i == w.prefixes.size()) i = 0;
  }
  state.counters["prefixes"] = static_cast<double>(w.prefixes.size());
  state.counters["load_s"] = w.loadSeconds;
}
BENCHMARK(BM_SuggestIndexed);

void BM_SuggestPlainScan(benchmark::State& state) {
  World& w = TheWorld();
  wp::quiztest::PlainSuggest plain(w.ReferenceLists(), wp::LanguageType::Portugal);
  const wp::SuggestionContext context = w.Context();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(plain.Suggest(w.prefixes[i], context));
    if (++i == w.prefixes.size()) i = 0;
  }
}
BENCHMARK(BM_SuggestPlainScan);

// Takes its own copy, so sorting leaves the caller's timings in order. The index is cut down to a
// whole number: 4 values at q = 0.5 give 1.5, so index 1, the lower middle one. The list must not
// be empty, because size() - 1 would wrap around.
double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// Every prefix timed once on each path: median, p99 and the ratio, and whether they agree.
void BM_SuggestMedianPerCall(benchmark::State& state) {
  World& w = TheWorld();
  wp::quiztest::PlainSuggest plain(w.ReferenceLists(), wp::LanguageType::Portugal);
  wp::Random plainRandom;
  wp::SuggestionContext context = w.Context();
  context.random = &plainRandom;
  std::vector<double> indexed, scanned;
  double mismatches = 0;
  for (auto _ : state) {
    // Each pass starts new lists, so the percentiles describe the last pass only, while mismatches
    // adds up over all of them.
    indexed.clear();
    scanned.clear();
    for (const std::string& p : w.prefixes) {
      // Both paths draw the same random choice between fitting answers.
      w.random.Seed(static_cast<std::uint32_t>(indexed.size()));
      // Nothing is appended between the two Seed calls, so both generators get the same number,
      // the position of the prefix in this pass.
      plainRandom.Seed(static_cast<std::uint32_t>(indexed.size()));
      auto t0 = std::chrono::steady_clock::now();
      std::string a = w.assets->GetTheTipsWordEvent(p);
      auto t1 = std::chrono::steady_clock::now();
      std::string b = plain.Suggest(p, context);
      auto t2 = std::chrono::steady_clock::now();
      indexed.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      scanned.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
      mismatches += a != b;
    }
  }
  const double medianIndexed = Percentile(indexed, 0.5), medianScanned = Percentile(scanned, 0.5);
  state.counters["median_us"] = medianIndexed;
  state.counters["p99_us"] = Percentile(indexed, 0.99);
  state.counters["max_us"] = Percentile(indexed, 1.0);
  state.counters["plain_median_us"] = medianScanned;
  state.counters["plain_p99_us"] = Percentile(scanned, 0.99);
  state.counters["ratio_median"] = medianScanned / medianIndexed;
  state.counters["mismatches"] = mismatches;
  // Checked after the counters are set. A slow median or a single differing answer marks the
  // benchmark as failed, not merely as a worse number.
  if (medianIndexed > 10.0) state.SkipWithError("median above the 10 us target");
  if (mismatches > 0) state.SkipWithError("indexed and plain suggestions disagree");
}
// One iteration is a full pass over the prefixes on both paths, so the reported time is per pass;
// the time per call is in the counters.
BENCHMARK(BM_SuggestMedianPerCall)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

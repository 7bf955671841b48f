// wordpoll-pack report over synthetic play: events per second and peak memory.
//
// The event files are made once per size (gzip, seeded) in the temporary folder. Each run reads
// one in a forked child, so its peak memory is the report's own; 1 M and 10 M events side by side
// show that memory follows the distinct words, not the events.
#include "tools/pack/Report.h"
#include "tools/pack/Synth.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace wp::pack;

const SourceContent& Content() {
  static const SourceContent content = [] {
    SourceContent c;
    Diagnostics d;
    if (!LoadSource(fs::path(WP_SOURCE_DIR) / "content", c, d)) std::fprintf(stderr, "content refused\n");
    return c;
  }();
  return content;
}

fs::path Events(std::int64_t events) {
  const fs::path file = fs::temp_directory_path() / ("wordpoll-bench-report-" + std::to_string(events) + ".ndjson.gz");
  if (fs::exists(file)) return file;
  SourceContent board = Content();
  PlantMisses(board, 4);
  SynthOptions o;
  o.seed = 42;
  o.events = events;
  o.players = 5000;
  SynthStats stats;
  const fs::path part = file.string() + ".part.gz";
  if (!Synthesize(board, Content(), o, part, stats)) std::fprintf(stderr, "synth failed\n");
  fs::rename(part, file);
  return file;
}

struct Outcome {
  double seconds = 0;
  long peakKb = 0;
  std::int64_t events = 0;
  std::int64_t words = 0;
};

void BM_Report(benchmark::State& state) {
  const fs::path file = Events(state.range(0));
  Content();
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) state.SkipWithError("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      Outcome out;
      const auto t0 = std::chrono::steady_clock::now();
      Totals totals;
      AddFile(file, totals);
      const Report report = BuildReport(totals, Content(), ReportOptions{});
      out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      for (const auto& [key, q] : totals.questions) out.words += static_cast<std::int64_t>(q.rejected.size());
      out.events = totals.events;
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      out.peakKb = usage.ru_maxrss;
      benchmark::DoNotOptimize(report.questions.size());
      if (write(fds[1], &out, sizeof out) != sizeof out) _exit(1);
      _exit(0);
    }
    close(fds[1]);
    Outcome out;
    const bool got = read(fds[0], &out, sizeof out) == sizeof out;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!got) {
      state.SkipWithError("child failed");
      break;
    }
    state.SetIterationTime(out.seconds);
    state.counters["events"] = static_cast<double>(out.events);
    state.counters["events_per_s"] = static_cast<double>(out.events) / out.seconds;
    state.counters["peak_MB"] = static_cast<double>(out.peakKb) / 1024.0;
    state.counters["distinct_words"] = static_cast<double>(out.words);
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
  }
}
BENCHMARK(BM_Report)->Arg(1'000'000)->Arg(10'000'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

// One submitted word against the round in play: matching (CheckScore, AllAppend) plus the store
// writes it makes (scored position, found spellings, level record), on a real store file in the
// temp folder (put TMPDIR on the disk to measure: tmpfs hides the cost of a commit). As the front
// end handles a key, the writes of one submission are one transaction, committed before the
// submission returns.
// Target: median <= 50 us wall for a word that finds an answer, on a real disk.
#include "quiz/Submission.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "locale/LocalizationController.h"
#include "state/AssetController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A store in a temp folder, an AssetController and a level whose round 0 has six answers of three
// spellings each, two of them already found.
struct Round {
  std::filesystem::path dir;
  std::unique_ptr<wp::Prefs> prefs;
  std::unique_ptr<wp::AssetController> assets;

  Round() {
    wp::log::SetMinLevel(wp::log::kWarning);
    std::string pattern = (std::filesystem::temp_directory_path() / "wp-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    prefs = std::make_unique<wp::Prefs>((dir / "prefs.sqlite").string());
    wp::Engine().prefs = prefs.get();
    assets = std::make_unique<wp::AssetController>();

    auto package = std::make_shared<wp::GameLevelAsset>();
    wp::CommonLevelInfo level;
    level.GradeNumber = 1;
    const char* words[6][3] = {{"Banana", "Bananas", "Plantain"},     {"Lemon", "Lemons", "Citron"},
                               {"Pineapple", "Pineapples", "Ananas"}, {"Mango", "Mangos", "Mangoes"},
                               {"Pear", "Pears", "Yellow pear"},      {"Apple", "Apples", "Golden apple"}};
    for (int q = 0; q < 3; ++q) {
      wp::QuestionItem question;
      question.ID = 10 + q;
      for (int a = 0; a < 6; ++a) {
        question.AnswerItems.push_back({{words[a][0], words[a][1], words[a][2]}, 10 + a, a + 1});
      }
      level.QuestionItems.push_back(question);
    }
    package->CommonLevels.push_back(level);
    assets->CurrentGameLevelAsset = package;
    for (int i = 0; i < 150; ++i) prefs->SetInt("filler" + std::to_string(i), i);  // a lived-in store
    Reset();
  }
  ~Round() {
    assets.reset();
    wp::Engine().prefs = nullptr;
    prefs.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The round after "banana" and "lemon" were found; `lateInLevel` adds 40 spellings recorded in
  // earlier rounds, as in round 3.
  bool lateInLevel = false;
  void Reset() {
    assets->SetCurrentScores(0);
    assets->ResetCurrentScores();
    assets->SetCurrentScores(0);
    assets->SetCurrentScores(1);
    assets->SetCurrentAnswer("Banana");
    assets->ResetCurrentAnswer();
    for (const char* w : {"Banana", "Bananas", "Plantain", "Lemon", "Lemons", "Citron"}) assets->SetCurrentAnswer(w);
    std::string record = ",BANANA,BANANAS,PLANTAIN,LEMON,LEMONS,CITRON";
    if (lateInLevel) {
      for (int i = 0; i < 40; ++i) record += ",EARLIER ANSWER " + std::to_string(i);
    }
    assets->SetGameRecordCurrentAnswer(record);
  }
};

// Found words between two Saves: the game saves when a level is settled (three rounds of a
// handful of answers), then the next level's first writes restart the log (one sync of its
// header), so neither the checkpoint nor the restart falls inside a submission.
constexpr int kWordsPerLevel = 20;

// A word that finds an answer, with the round put back after each submission.
void SubmitFoundWord(benchmark::State& state, bool lateInLevel) {
  Round round;
  round.lateInLevel = lateInLevel;
  round.Reset();
  int submitted = 0;
  for (auto _ : state) {
    std::optional<wp::ButtonInfo> info;
    {
      wp::Prefs::Batch batch(round.prefs.get());
      info = wp::JudgeWord("mangoes");
    }
    if (!info || !info->IsCorrcet) state.SkipWithError("the word should have scored");
    state.PauseTiming();
    if (++submitted % kWordsPerLevel == 0) round.prefs->Save();  // the level's end
    round.Reset();
    state.ResumeTiming();
  }
}

void BM_SubmitFoundWord(benchmark::State& state) { SubmitFoundWord(state, false); }
BENCHMARK(BM_SubmitFoundWord)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_SubmitFoundWordLateInLevel(benchmark::State& state) { SubmitFoundWord(state, true); }
BENCHMARK(BM_SubmitFoundWordLateInLevel)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_SubmitRepeatedWord(benchmark::State& state) {
  Round round;
  for (auto _ : state) {
    auto info = wp::JudgeWord("lemons");
    if (!info || !info->IsRepeat || info->IsCorrcet) state.SkipWithError("the word should be a repeat");
  }
}
BENCHMARK(BM_SubmitRepeatedWord)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_SubmitWrongWord(benchmark::State& state) {
  Round round;
  for (auto _ : state) {
    auto info = wp::JudgeWord("tomato");
    if (!info || info->IsRepeat) state.SkipWithError("the word should be wrong");
  }
}
BENCHMARK(BM_SubmitWrongWord)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

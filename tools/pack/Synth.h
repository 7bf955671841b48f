#pragma once
// Synthetic play for the rejected-words report: seeded players who type the spellings they have
// in mind, with slips and wrong guesses at set rates, judged against the board as shipped.
#include "tools/pack/Report.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wp::pack {

struct SynthOptions {
  std::uint64_t seed = 1;
  std::int64_t events = 100'000;  // stops after the level play that reaches this many events
  int players = 400;
  double slipRate = 0.04;       // a typed spelling gets one letter wrong
  double unrelatedRate = 0.12;  // a guess that names nothing on the board
  int guessesPerRound = 9;      // the round also ends at three strikes or a full board
};

struct SynthStats {
  std::int64_t events = 0;
  std::int64_t levelPlays = 0;
  std::int64_t bytes = 0;  // before compression
};

// A spelling taken off the board that players still type.
struct PlantedMiss {
  std::string language;
  int questionId = 0;
  int answerIdx = 0;
  std::string spelling;  // upper case
  WordClass cls = WordClass::Unrelated;
};

// Takes one spelling off the top answers of every `every`-th question of `board`, chosen so the
// report must find it as an accent, plural or head-word miss (the three in turn).
std::vector<PlantedMiss> PlantMisses(SourceContent& board, int every);

// Writes the events of players whose spellings come from `mind`, judged against `board`
// (the same content, or one with planted misses). A file ending in ".gz" is gzip-compressed.
bool Synthesize(const SourceContent& board, const SourceContent& mind, const SynthOptions& options,
                const std::filesystem::path& out, SynthStats& stats);

}  // namespace wp::pack

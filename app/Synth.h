#pragma once
// The game's sounds, synthesised at start so no sound files ship: short effects and two music
// loops, as mono float samples. Names are the clips the game plays ("tap", "coin_add",
// "letter_0" .. "letter_11", "music_home", "music_game" ...).
#include <string>
#include <string_view>
#include <vector>

namespace wp::app::synth {

struct ClipInfo {
  std::string_view name;
  double seconds;  // length of one pass
  bool music;      // a loop meant for the music track
};

// Every clip, effects first.
const std::vector<ClipInfo>& Catalogue();
const ClipInfo* Find(std::string_view name);

// The samples of a clip at a sample rate, in -1..1; empty for an unknown name.
std::vector<float> Render(std::string_view name, int rate);

}  // namespace wp::app::synth

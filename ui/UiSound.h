#pragma once
// Sound effects of screens and popups, played by the audio controller (which honours the
// player's sound switch). Without an audio controller the effect goes straight to the engine's
// sink under its type's name ("Tap", "GoldLevelFlyCoin"), silent when there is no sink.
#include "audio/CustomAudioType.h"

#include <string_view>

namespace wp {

void PlayUiSound(CustomAudioType type);
// The type's name, "" for a value outside the enumeration.
std::string_view CustomAudioName(CustomAudioType type);

}  // namespace wp

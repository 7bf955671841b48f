#pragma once
// Sound effects of screens and popups, played by CustomAudioType through the engine's audio
// sink under the type's name ("Tap", "GoldLevelFlyCoin"). Silent when there is no sink.
#include "audio/CustomAudioType.h"

#include <string_view>

namespace wp {

// The clip name of a sound effect, "" for a value outside the enumeration.
std::string_view CustomAudioName(CustomAudioType type);
void PlayUiSound(CustomAudioType type);

}  // namespace wp

#pragma once
// Sound effects of screens and popups, played by the audio controller (which honours the
// player's sound switch). Silent while there is no audio controller.
#include "audio/CustomAudioType.h"

namespace wp {

void PlayUiSound(CustomAudioType type);

}  // namespace wp

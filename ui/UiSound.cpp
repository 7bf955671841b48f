#include "ui/UiSound.h"

#include "audio/AudioController.h"

namespace wp {

void PlayUiSound(CustomAudioType type) {
  if (AudioController* audio = AudioController::Instance()) audio->PlaySound(type);
}

}  // namespace wp

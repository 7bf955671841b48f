#pragma once
// Where the game's sounds go. The front end provides one (SDL2_mixer in a window, a silent one
// headless); Engine().audio may also stay null, which means no sound at all.
#include <string_view>

namespace wp {

class AudioSink {
 public:
  virtual ~AudioSink() = default;

  // Plays a named clip once; volume 0..1. An unknown name plays nothing.
  virtual void PlayClip(std::string_view name, float volume = 1.0f) = 0;
  // Starts a named music track in place of the current one; loop repeats it.
  virtual void PlayMusic(std::string_view name, bool loop = true) = 0;
  virtual void StopMusic() = 0;
  // 0..1, for the music only.
  virtual void SetMusicVolume(float volume) = 0;
  virtual bool IsMusicPlaying() const = 0;
  // Whether a clip or track of that name exists.
  virtual bool HasClip(std::string_view name) const { return false; }
};

}  // namespace wp

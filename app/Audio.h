#pragma once
// Sound out. MixerAudioSink plays the clips (synthesised at build time into the shipped sounds/
// folder, one NAME.wav each) through SDL2_mixer, loaded when the sink opens: an effect is loaded
// when it is first played or asked for (a fraction of a millisecond; loading all of them held up
// the start by several), music streamed from its file when it starts. SilentAudioSink plays
// nothing but keeps the same state (what played, whether music runs), for headless runs, machines
// without a sound device and the first frame, before the device opens.
#include "engine/AudioSink.h"

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wp::app {

class SilentAudioSink : public AudioSink {
 public:
  void PlayClip(std::string_view name, float volume = 1.0f) override;
  void PlayMusic(std::string_view name, bool loop = true) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  // A track that does not loop ends after its length on the loop's clock.
  bool IsMusicPlaying() const override;
  bool HasClip(std::string_view name) const override;

  const std::vector<std::string>& Played() const { return played_; }
  const std::string& Music() const { return music_; }
  bool MusicLoops() const { return loop_; }
  float MusicVolume() const { return musicVolume_; }

 private:
  std::vector<std::string> played_;
  std::string music_;
  bool loop_ = false;
  double musicEnds_ = 0;
  float musicVolume_ = 1;
};

struct MixerLib;

class MixerAudioSink : public AudioSink {
 public:
  MixerAudioSink() = default;
  ~MixerAudioSink() override;
  MixerAudioSink(const MixerAudioSink&) = delete;
  MixerAudioSink& operator=(const MixerAudioSink&) = delete;

  // Opens the audio device and finds the effects in `folder`. False (with the reason) when there
  // is no usable device; the game then runs silent. A missing file is warned about here, one that
  // cannot be loaded when it is first needed; either clip stays silent.
  bool Open(const std::string& folder, std::string* error);

  void PlayClip(std::string_view name, float volume = 1.0f) override;
  void PlayMusic(std::string_view name, bool loop = true) override;
  void StopMusic() override;
  void SetMusicVolume(float volume) override;
  bool IsMusicPlaying() const override;
  bool HasClip(std::string_view name) const override;

 private:
  void Close();
  // The loaded effect, loading it on first use; null when it has no file or cannot be loaded.
  Mix_Chunk* Clip(std::string_view name) const;

  const MixerLib* mix_ = nullptr;  // SDL2_mixer, loaded by Open
  std::map<std::string, std::string, std::less<>> clipFiles_;
  mutable std::map<std::string, Mix_Chunk*, std::less<>> clips_;  // tried: null when the load failed
  std::map<std::string, std::string, std::less<>> musicFiles_;
  Mix_Music* music_ = nullptr;
  bool open_ = false;
  bool sdlAudio_ = false;
  float musicVolume_ = 1;
  std::map<std::string, bool, std::less<>> warned_;
};

// Whether the machine has any sound output the mixer could use.
bool SoundDevicePresent();
// The sink for this run: the mixer when it opens (and sound is wanted), else a silent one.
// `folder` holds the clips (the shipped sounds/ folder). A sink opened late takes over from
// `before` the music volume and the track it plays.
std::unique_ptr<AudioSink> MakeAudioSink(bool wantSound, const std::string& folder,
                                         const SilentAudioSink* before = nullptr);

}  // namespace wp::app

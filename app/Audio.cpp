#include "app/Audio.h"

#include "app/Synth.h"
#include "engine/Log.h"
#include "engine/Loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace wp::app {
namespace {

constexpr std::string_view kTag = "Audio";
constexpr int kRate = 44100;
constexpr int kChannels = 16;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

double Now() {
  Loop* loop = Loop::Current();
  return loop ? loop->Now() : 0.0;
}

}  // namespace

// --- silent

void SilentAudioSink::PlayClip(std::string_view name, float) {
  if (!synth::Find(name)) return;
  played_.emplace_back(name);
}

void SilentAudioSink::PlayMusic(std::string_view name, bool loop) {
  const synth::ClipInfo* info = synth::Find(name);
  if (!info) {
    music_.clear();
    return;
  }
  music_ = std::string(name);
  loop_ = loop;
  musicEnds_ = Now() + info->seconds;
}

void SilentAudioSink::StopMusic() { music_.clear(); }

bool SilentAudioSink::IsMusicPlaying() const { return !music_.empty() && (loop_ || Now() < musicEnds_); }

bool SilentAudioSink::HasClip(std::string_view name) const { return synth::Find(name) != nullptr; }

// --- mixer

MixerAudioSink::~MixerAudioSink() { Close(); }

bool MixerAudioSink::Open(const std::string& folder, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    Close();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio: ") + SDL_GetError());
  sdlAudio_ = true;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0)
    return fail(std::string("cannot open the audio device: ") + Mix_GetError());
  open_ = true;
  Mix_AllocateChannels(kChannels);
  std::vector<std::string_view> missing;
  for (const synth::ClipInfo& info : synth::Catalogue()) {
    const std::string path = (std::filesystem::path(folder) / (std::string(info.name) + ".wav")).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      missing.push_back(info.name);
      continue;
    }
    if (info.music) {
      musicFiles_.emplace(std::string(info.name), path);  // streamed when it plays
      continue;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      log::Warn(kTag, "cannot load the clip {}: {}", path, Mix_GetError());
      continue;
    }
    clips_.emplace(std::string(info.name), chunk);
  }
  if (!missing.empty())
    log::Warn(kTag, "{} of {} clips are missing from {} (first: {}); they stay silent", missing.size(),
              synth::Catalogue().size(), folder, missing.front());
  return true;
}

void MixerAudioSink::Close() {
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    for (auto& [name, chunk] : clips_) Mix_FreeChunk(chunk);
    clips_.clear();
    musicFiles_.clear();
    Mix_CloseAudio();
    open_ = false;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
}

bool MixerAudioSink::HasClip(std::string_view name) const {
  return clips_.count(name) > 0 || musicFiles_.count(name) > 0;
}

void MixerAudioSink::PlayClip(std::string_view name, float volume) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    if (warned_.emplace(std::string(name), true).second) log::Warn(kTag, "no clip named \"{}\"", name);
    return;
  }
  const int channel = Mix_PlayChannel(-1, it->second, 0);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudioSink::PlayMusic(std::string_view name, bool loop) {
  auto it = musicFiles_.find(name);
  if (it == musicFiles_.end()) {
    if (warned_.emplace(std::string(name), true).second) log::Warn(kTag, "no music named \"{}\"", name);
    return;
  }
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = Mix_LoadMUS(it->second.c_str());  // reads the header; the samples stream as it plays
  if (!music_) {
    log::Warn(kTag, "cannot play {}: {}", it->second, Mix_GetError());
    return;
  }
  Mix_VolumeMusic(MixVolume(musicVolume_));
  Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioSink::StopMusic() {
  if (open_) Mix_HaltMusic();
}

void MixerAudioSink::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_VolumeMusic(MixVolume(musicVolume_));
}

bool MixerAudioSink::IsMusicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

// Whether any sound output could exist; asking a machine with none makes ALSA print errors.
bool SoundDevicePresent() {
  if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
  if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path r(run);
    if (std::filesystem::exists(r / "pulse" / "native", ec) || std::filesystem::exists(r / "pipewire-0", ec))
      return true;
  }
  return false;
}

std::unique_ptr<AudioSink> MakeAudioSink(bool wantSound, const std::string& folder) {
  if (wantSound && !SoundDevicePresent()) {
    log::Warn(kTag, "no sound device; playing without sound");
    wantSound = false;
  }
  if (wantSound) {
    auto mixer = std::make_unique<MixerAudioSink>();
    std::string why;
    if (mixer->Open(folder, &why)) return mixer;
    log::Warn(kTag, "{}; playing without sound", why);
  }
  return std::make_unique<SilentAudioSink>();
}

}  // namespace wp::app

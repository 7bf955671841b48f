#include "app/Audio.h"

#include "app/Synth.h"
#include "engine/Log.h"
#include "engine/Loop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cmath>

namespace wp::app {
namespace {

constexpr std::string_view kTag = "Audio";
constexpr int kRate = 44100;
constexpr int kMusicChannel = 0;  // reserved for the music track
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

bool MixerAudioSink::Open(std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    Close();
    return false;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio: ") + SDL_GetError());
  sdlAudio_ = true;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) return fail(std::string("cannot open the audio device: ") + Mix_GetError());
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  int rate = kRate, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  if (format != AUDIO_S16SYS || channels != 2) return fail("the audio device wants a format other than 16-bit stereo");
  for (const synth::ClipInfo& info : synth::Catalogue()) {
    const std::vector<float> mono = synth::Render(info.name, rate);
    Clip clip;
    clip.pcm.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
      const auto v = static_cast<std::int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32000.0f));
      clip.pcm[2 * i] = clip.pcm[2 * i + 1] = v;
    }
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()), static_cast<Uint32>(clip.pcm.size() * 2));
    if (!clip.chunk) return fail(std::string("cannot make the clip ") + std::string(info.name) + ": " + Mix_GetError());
    clips_.emplace(std::string(info.name), std::move(clip));
  }
  return true;
}

void MixerAudioSink::Close() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
    clips_.clear();
    Mix_CloseAudio();
    open_ = false;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
}

void MixerAudioSink::PlayClip(std::string_view name, float volume) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    if (warned_.emplace(std::string(name), true).second) log::Warn(kTag, "no clip named \"{}\"", name);
    return;
  }
  const int channel = Mix_PlayChannel(-1, it->second.chunk, 0);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void MixerAudioSink::PlayMusic(std::string_view name, bool loop) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    if (warned_.emplace(std::string(name), true).second) log::Warn(kTag, "no music named \"{}\"", name);
    return;
  }
  Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
  Mix_PlayChannel(kMusicChannel, it->second.chunk, loop ? -1 : 0);
}

void MixerAudioSink::StopMusic() {
  if (open_) Mix_HaltChannel(kMusicChannel);
}

void MixerAudioSink::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
}

bool MixerAudioSink::IsMusicPlaying() const { return open_ && Mix_Playing(kMusicChannel) != 0; }

// Whether any sound output could exist; asking a machine with none makes ALSA print errors.
bool SoundDevicePresent() {
  if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
  if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path r(run);
    if (std::filesystem::exists(r / "pulse" / "native", ec) || std::filesystem::exists(r / "pipewire-0", ec)) return true;
  }
  return false;
}

std::unique_ptr<AudioSink> MakeAudioSink(bool wantSound) {
  if (wantSound && !SoundDevicePresent()) {
    log::Warn(kTag, "no sound device; playing without sound");
    wantSound = false;
  }
  if (wantSound) {
    auto mixer = std::make_unique<MixerAudioSink>();
    std::string why;
    if (mixer->Open(&why)) return mixer;
    log::Warn(kTag, "{}; playing without sound", why);
  }
  return std::make_unique<SilentAudioSink>();
}

}  // namespace wp::app

/*
 * Puts the game's sound out through SDL2_mixer, or keeps only a record of it when there is no
 * device. MakeAudioSink picks the sink: it opens a MixerAudioSink if sound is wanted and possible,
 * and otherwise falls back to a SilentAudioSink. Opening loads the library, starts SDL audio,
 * opens the device and notes which clip files exist, in that order; Close undoes whichever of
 * these steps were reached. Both sinks look names up in the synth catalogue, the mixer through the
 * file maps that Open builds from it.
 */
#include "app/Audio.h"

#include "app/Synth.h"
#include "engine/Log.h"
#include "engine/Loop.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <type_traits>

namespace wp::app {

// SDL2_mixer is loaded when the sound device opens, not with the program: its decoders bring
// some forty libraries (MIDI, MP3, FLAC, Opus, PulseAudio, JACK...) whose loading held up every
// start, with sound or without, by about 10 ms. The name is SDL2_mixer 2's soname.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The mixer functions this code calls, as pointers filled in by LoadMixer. decltype takes the
// types from SDL_mixer.h, so a signature that changes there fails to compile here, while the
// program itself needs no link to the library.
struct MixerLib {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
};

namespace {

constexpr std::string_view kTag = "Audio";
constexpr int kRate = 44100;
// At most this many effects sound at once; PlayClip drops an effect that finds no free channel.
constexpr int kChannels = 16;

// Maps 0..1 to the mixer's integer scale, where MIX_MAX_VOLUME is 128: 0.5 gives 64, and values
// outside the range are clamped first.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

double Now() {
  Loop* loop = Loop::Current();
  return loop ? loop->Now() : 0.0;
}

// The library, loaded once and kept for the run; null with the reason when it cannot be used.
const MixerLib* LoadMixer(std::string* why) {
  // Static and declared before `lib`, because the one-time initialiser below writes it and later
  // calls still report it. A failed load is not tried again.
  static std::string failure;
  static const MixerLib* const lib = []() -> const MixerLib* {
    // RTLD_NOW makes unresolved symbols fail here rather than at the first sound. The handle is
    // not closed, so the pointers stay valid until exit.
    void* handle = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* reason = dlerror();
      failure = reason ? reason : std::string(kMixerLibrary) + " cannot be loaded";
      return nullptr;
    }
    static MixerLib m;
    bool ok = true;
    // Looks up one function and casts it to the type of its field. The first missing name becomes
    // the reason; one missing function rejects the whole library.
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      if (!fn && ok) failure = std::string(kMixerLibrary) + " has no " + name;
      ok = ok && fn;
    };
    bind(m.OpenAudio, "Mix_OpenAudio");
    bind(m.CloseAudio, "Mix_CloseAudio");
    bind(m.AllocateChannels, "Mix_AllocateChannels");
    bind(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    bind(m.FreeChunk, "Mix_FreeChunk");
    bind(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    bind(m.Volume, "Mix_Volume");
    bind(m.HaltChannel, "Mix_HaltChannel");
    bind(m.LoadMUS, "Mix_LoadMUS");
    bind(m.FreeMusic, "Mix_FreeMusic");
    bind(m.PlayMusic, "Mix_PlayMusic");
    bind(m.HaltMusic, "Mix_HaltMusic");
    bind(m.VolumeMusic, "Mix_VolumeMusic");
    bind(m.PlayingMusic, "Mix_PlayingMusic");
    return ok ? &m : nullptr;
  }();
  if (!lib && why) *why = failure;
  return lib;
}

}  // namespace

// --- silent

void SilentAudioSink::PlayClip(std::string_view name, float) {
  // Names outside the catalogue are not recorded, so played_ lists only clips that exist.
  if (!synth::Find(name)) return;
  played_.emplace_back(name);
}

// An unknown name ends the current track. For a known one the end time is worked out at once: a 30
// s track started at 2 s ends at 32 s, which matters only when it does not loop.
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

// Compares the clock when asked, so no timer is needed; music_ keeps the name after a track has
// run out.
bool SilentAudioSink::IsMusicPlaying() const { return !music_.empty() && (loop_ || Now() < musicEnds_); }

bool SilentAudioSink::HasClip(std::string_view name) const { return synth::Find(name) != nullptr; }

// --- mixer

MixerAudioSink::~MixerAudioSink() { Close(); }

// On failure the message is built before Close runs, so the clean-up cannot replace SDL's error
// text.
bool MixerAudioSink::Open(const std::string& folder, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    Close();
    return false;
  };
  std::string why;
  mix_ = LoadMixer(&why);
  if (!mix_) return fail("no mixer: " + why);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio: ") + SDL_GetError());
  // Set as soon as SDL audio is up, so a device that then fails to open still has the subsystem
  // shut down by Close.
  sdlAudio_ = true;
  if (mix_->OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0)
    return fail(std::string("cannot open the audio device: ") + SDL_GetError());
  open_ = true;
  mix_->AllocateChannels(kChannels);
  std::vector<std::string_view> missing;
  // Only the presence of the files is checked here; nothing is decoded. The catalogue's music flag
  // decides which map a name goes into, and so which of PlayClip and PlayMusic can find it.
  for (const synth::ClipInfo& info : synth::Catalogue()) {
    const std::string path = (std::filesystem::path(folder) / (std::string(info.name) + ".wav")).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      missing.push_back(info.name);
      continue;
    }
    (info.music ? musicFiles_ : clipFiles_).emplace(std::string(info.name), path);
  }
  if (!missing.empty())
    log::Warn(kTag, "{} of {} clips are missing from {} (first: {}); they stay silent", missing.size(),
              synth::Catalogue().size(), folder, missing.front());
  return true;
}

// Playback stops before the music and chunks are freed, and they are freed before the device
// closes, since the mixer may still be reading them. The two flags let this run after a partial
// Open, and make a second call do nothing.
void MixerAudioSink::Close() {
  if (open_) {
    mix_->HaltChannel(-1);
    mix_->HaltMusic();
    if (music_) mix_->FreeMusic(music_);
    music_ = nullptr;
    for (auto& [name, chunk] : clips_)
      if (chunk) mix_->FreeChunk(chunk);
    clips_.clear();
    clipFiles_.clear();
    musicFiles_.clear();
    mix_->CloseAudio();
    open_ = false;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
}

// A failed load is stored as null too, so the file is read and warned about once, not at every
// play.
Mix_Chunk* MixerAudioSink::Clip(std::string_view name) const {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  auto file = clipFiles_.find(name);
  if (file == clipFiles_.end()) return nullptr;
  // The final 1 hands the file stream to the mixer, which closes it whether or not the load
  // succeeds.
  Mix_Chunk* chunk = mix_->LoadWAV_RW(SDL_RWFromFile(file->second.c_str(), "rb"), 1);
  if (!chunk) log::Warn(kTag, "cannot load the clip {}: {}", file->second, SDL_GetError());
  clips_.emplace(std::string(name), chunk);
  return chunk;
}

// Music counts as present by its file alone, but an effect is actually loaded to answer, so the
// first question may read from disk.
bool MixerAudioSink::HasClip(std::string_view name) const {
  return musicFiles_.count(name) > 0 || Clip(name) != nullptr;
}

void MixerAudioSink::PlayClip(std::string_view name, float volume) {
  Mix_Chunk* chunk = Clip(name);
  if (!chunk) {
    // emplace reports true only for a new name, which limits the warning to one per name.
    if (warned_.emplace(std::string(name), true).second) log::Warn(kTag, "no clip named \"{}\"", name);
    return;
  }
  // Takes the first free channel (-1), with no repeats and no time limit. The volume is set on
  // every play because a channel keeps the level of the sound it played before.
  const int channel = mix_->PlayChannelTimed(-1, chunk, 0, -1);
  if (channel >= 0) mix_->Volume(channel, MixVolume(volume));
}

void MixerAudioSink::PlayMusic(std::string_view name, bool loop) {
  auto it = musicFiles_.find(name);
  if (it == musicFiles_.end()) {
    if (warned_.emplace(std::string(name), true).second) log::Warn(kTag, "no music named \"{}\"", name);
    return;
  }
  // The old track is halted and freed before the new one loads, so a failed load leaves silence
  // and a null music_.
  mix_->HaltMusic();
  if (music_) mix_->FreeMusic(music_);
  music_ = mix_->LoadMUS(it->second.c_str());  // reads the header; the samples stream as it plays
  if (!music_) {
    log::Warn(kTag, "cannot play {}: {}", it->second, SDL_GetError());
    return;
  }
  mix_->VolumeMusic(MixVolume(musicVolume_));
  // -1 repeats until halted; 1 plays the track through once.
  mix_->PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudioSink::StopMusic() {
  if (open_) mix_->HaltMusic();
}

// The level is remembered even while closed, and PlayMusic applies it to the next track.
void MixerAudioSink::SetMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) mix_->VolumeMusic(MixVolume(musicVolume_));
}

bool MixerAudioSink::IsMusicPlaying() const { return open_ && mix_->PlayingMusic() != 0; }

// Whether any sound output could exist; asking a machine with none makes ALSA print errors.
bool SoundDevicePresent() {
  // A driver or server named in the environment counts as a device without being tried; if it does
  // not work, Open fails and the silent sink is used.
  if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
  if (const char* p = std::getenv("PULSE_SERVER"); p && *p) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return true;
  // The sockets that PulseAudio and PipeWire keep in the user's runtime folder.
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path r(run);
    if (std::filesystem::exists(r / "pulse" / "native", ec) || std::filesystem::exists(r / "pipewire-0", ec))
      return true;
  }
  return false;
}

// Does not return null: a missing device or a failed Open ends in the silent sink.
std::unique_ptr<AudioSink> MakeAudioSink(bool wantSound, const std::string& folder, const SilentAudioSink* before) {
  if (wantSound && !SoundDevicePresent()) {
    log::Warn(kTag, "no sound device; playing without sound");
    wantSound = false;
  }
  std::unique_ptr<AudioSink> sink;
  if (wantSound) {
    auto mixer = std::make_unique<MixerAudioSink>();
    std::string why;
    if (mixer->Open(folder, &why))
      sink = std::move(mixer);
    else
      log::Warn(kTag, "{}; playing without sound", why);
  }
  if (!sink) sink = std::make_unique<SilentAudioSink>();
  // The volume goes over before the track, so the music starts at the right level. The track
  // starts from its beginning, and effects already asked for are not replayed.
  if (before) {
    sink->SetMusicVolume(before->MusicVolume());
    if (before->IsMusicPlaying()) sink->PlayMusic(before->Music(), before->MusicLoops());
  }
  return sink;
}

}  // namespace wp::app

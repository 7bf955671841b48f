/*
 * Plays music and effects by handing clip names to the engine's sink, after checking the stored
 * switches. Start begins the first track of the current playlist and registers PlayNextMusic with
 * the loop, which polls the music source and picks another track once it falls silent. PlaySound
 * maps an effect to a clip through ClipFor and plays it once. The switches are read from the store
 * at each use, so no copy of them has to be kept in step.
 */
#include "audio/AudioController.h"

#include "engine/AudioSink.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "frame/StoreKeys.h"
#include "state/AssetController.h"

#include <algorithm>

namespace wp {
namespace {

constexpr std::string_view kTag = "AudioController";

Random& Rng() { return Engine().random ? *Engine().random : Random::Default(); }

// A missing store or a key never written reads as 1, so both switches start on; a stored value
// other than 1 means off.
bool ReadFlag(const StoreKey& key) {
  const Prefs* prefs = Engine().prefs;
  return (prefs ? prefs->GetInt(key.literal, 1) : 1) == 1;
}

void WriteFlag(const StoreKey& key, bool on) {
  Prefs* prefs = Engine().prefs;
  if (!prefs) {
    log::Error(kTag, "No store is open; \"{}\" was not written.", key.literal);
    return;
  }
  if (prefs->SetInt(key.literal, on ? 1 : 0)) prefs->Save();
}

}  // namespace

// --- AudioSource

void AudioSource::Play() {
  AudioSink* sink = Engine().audio;
  // Returning before m_started is set keeps isPlaying false when the sink was never given a track.
  if (m_kind != Kind::Music || !sink || clip.empty()) return;
  sink->PlayMusic(clip, loop);
  m_started = true;
}

void AudioSource::Pause() {
  if (m_kind != Kind::Music) return;
  // The sink is stopped only if this source started it. There is no resume position: the next Play
  // begins the track again.
  if (AudioSink* sink = Engine().audio; sink && m_started) sink->StopMusic();
  m_started = false;
}

bool AudioSource::isPlaying() const {
  const AudioSink* sink = Engine().audio;
  // The sink only knows that some music plays; m_started ties that to this source.
  return m_kind == Kind::Music && m_started && sink && sink->IsMusicPlaying();
}

void AudioSource::PlayOneShot(std::string_view name, float volume) {
  AudioSink* sink = Engine().audio;
  if (m_kind != Kind::Effects || !sink || name.empty()) return;
  sink->PlayClip(name, volume);
}

// --- lifetime

AudioController::AudioController() { ClaimInstance(this, kTag); }

AudioController::~AudioController() {
  if (!IsDuplicate()) m_musicAudioSource.Pause();
}

bool AudioController::Start() {
  if (IsDuplicate() || m_started) return false;
  // Makes a second Start return false instead of registering another per-frame update.
  m_started = true;
  // Runs before the update is registered, so the playlist opens with its first track and not a
  // random one.
  PlayMusic();
  if (Loop* loop = Loop::Current()) {
    m_update = loop->AddPassiveUpdate(Ref(), [this](double) { PlayNextMusic(); });
  } else {
    log::Error(kTag, "No main loop is running; the playlist does not advance.");
  }
  return true;
}

// --- effects

std::string AudioController::ClipFor(CustomAudioType audioType, int idx) const {
  switch (audioType) {
    case CustomAudioType::Tap: return m_tapAudioClip;
    case CustomAudioType::CoinAdd: return m_coinAddAudioClip;
    case CustomAudioType::AnswerWrong: return m_answerWrongClip;
    case CustomAudioType::RightFlip: return m_rightFlipClip;
    case CustomAudioType::WordRight: return m_wordRightAudioClip;
    case CustomAudioType::WordWrong: return m_wordWrongAudioClip;
    case CustomAudioType::QuestionSwitch: return m_questionSwitchAudioClip;
    case CustomAudioType::InputDelete: return m_keyBoardDeleteAudioClip;
    case CustomAudioType::InputLetter: {
      // Must come before the clamp: an empty list would make last -1, and std::clamp needs a lower
      // bound no greater than the upper one.
      if (m_letterAudioClipArray.empty()) return {};
      const int last = static_cast<int>(m_letterAudioClipArray.size()) - 1;
      // With the 12 default clips last is 11, so idx 15 plays letter_11 and idx -3 plays letter_0.
      return m_letterAudioClipArray[static_cast<std::size_t>(std::clamp(idx, 0, last))];
    }
    case CustomAudioType::LetterHintShow: return m_letterHintShowAudioClip;
    case CustomAudioType::LetterHintFly: return m_letterHintFlyAudioClip;
    case CustomAudioType::LetterHintDown: return m_letterHintDownAudioClip;
    case CustomAudioType::LetterTap: return m_letterTapAudioClip;
    case CustomAudioType::PropTap: return m_propTapAudioClip;
    case CustomAudioType::PropLock: return m_propLockAudioClip;
    case CustomAudioType::PropUnlock: return m_propUnlockAudioClip;
    case CustomAudioType::PropTips: return m_propTipsAudioClip;
    case CustomAudioType::PropAppear: return m_propAppearAudioClip;
    case CustomAudioType::PropCollect: return m_propCollectAudioClip;
    case CustomAudioType::PropFly: return m_propFlyAudioClip;
    case CustomAudioType::ShowNewProp: return m_showNewPropAudioClip;
    case CustomAudioType::NewPropOther: return m_newPropOtherAudioClip;
    case CustomAudioType::PropChooseTap: return m_propHintTapAudioClip;
    case CustomAudioType::Fireworks: return m_fireworksCoinAudioClip;
    case CustomAudioType::PopupGameFinish: return m_popupSuccessAudioClip;
    case CustomAudioType::GradeSliderAdd: return m_sliderAddAudioClip;
    case CustomAudioType::GiftBoxOpen: return m_giftOpenAudioClip;
    case CustomAudioType::TaleOpen: return m_storyOpenAudioClip;
    case CustomAudioType::TalePopup: return m_storyPopupAudioClip;
    case CustomAudioType::TaleUnlcok: return m_storyUnlcokAudioClip;
    case CustomAudioType::GoldLevelFlyCoin: return m_goldLevelFlyCoinAudioClip;
    case CustomAudioType::Check: return m_checkAudioClip;
    case CustomAudioType::Star: return m_starAudioClip;
    // These have no clip: silent.
    case CustomAudioType::PropClearTap:
    case CustomAudioType::PropRandomTap:
    case CustomAudioType::PropBulbTap:
    case CustomAudioType::Turntable:
    case CustomAudioType::TurntableSpecial: return {};
  }
  // Reached only by a number outside the enum, which is silent as well.
  return {};
}

void AudioController::PlaySound(CustomAudioType audioType, int idx) {
  if (IsDuplicate() || !SoundEnabled()) return;
  const std::string clip = ClipFor(audioType, idx);
  if (!clip.empty()) m_soundAudioSource.PlayOneShot(clip);
}

// --- music

const std::vector<std::string>& AudioController::CurrentPlaylist() const {
  const AssetController* assets = AssetController::Instance();
  // Evaluated on each call, so the list follows the screen in use. Without an AssetController the
  // level music is chosen.
  return assets && assets->HomeScreenExists() ? m_homeMusicArray : m_gameMusicArray;
}

void AudioController::PlayMusic() {
  if (IsDuplicate()) return;
  if (!MusicEnabled()) {
    if (m_musicAudioSource.isPlaying()) m_musicAudioSource.Pause();
    return;
  }
  // Reset together with the clip below, so that PlayNextMusic knows which track to avoid next.
  m_musicIdx = 0;
  const std::vector<std::string>& playlist = CurrentPlaylist();
  if (playlist.empty()) return;
  // A new track (another screen's playlist) replaces the one playing; the same one keeps going.
  const bool sameTrack = m_musicAudioSource.clip == playlist.front();
  m_musicAudioSource.clip = playlist.front();
  // Calling this again for the same playlist does not interrupt its first track, but a silent one
  // is started again.
  if (!sameTrack || !m_musicAudioSource.isPlaying()) m_musicAudioSource.Play();
}

// Does nothing while a track plays. The music source does not loop by default, so a track that
// ends makes isPlaying false and the next call moves on.
void AudioController::PlayNextMusic() {
  if (IsDuplicate() || m_musicAudioSource.isPlaying() || !MusicEnabled()) return;
  const AudioSink* sink = Engine().audio;
  const std::vector<std::string>& playlist = CurrentPlaylist();
  // Without a sink that can play any of the tracks there is nothing to advance.
  if (!sink || playlist.empty() ||
      std::none_of(playlist.begin(), playlist.end(), [&](const std::string& t) { return sink->HasClip(t); })) {
    return;
  }
  int idx = 0;
  // A single track simply repeats as index 0; the loop below could never end for it, as no other
  // index exists.
  if (playlist.size() > 1) {
    const int count = static_cast<int>(playlist.size());
    // Draws again until the index differs from the last one: with m_musicIdx 1, a draw of 1 is
    // thrown away.
    do {
      idx = Rng().Range(0, count);
    } while (idx == m_musicIdx);
  }
  m_musicIdx = idx;
  m_musicAudioSource.clip = playlist[static_cast<std::size_t>(idx)];
  m_musicAudioSource.Play();
}

void AudioController::PauseMusic() { m_musicAudioSource.Pause(); }

// --- switches

bool AudioController::MusicEnabled() const { return ReadFlag(StoreKeys::MusicEnabled); }

void AudioController::SetMusicEnabled(bool enabled) {
  WriteFlag(StoreKeys::MusicEnabled, enabled);
  // Must follow the write, because PlayMusic reads the switch back from the store: off pauses the
  // track, on starts the playlist.
  PlayMusic();
}

bool AudioController::SoundEnabled() const { return ReadFlag(StoreKeys::SoundEnabled); }

// Nothing more to apply: PlaySound reads the switch on its next call. An effect already handed to
// the sink is not stopped.
void AudioController::SetSoundEnabled(bool enabled) { WriteFlag(StoreKeys::SoundEnabled, enabled); }

}  // namespace wp

#pragma once
// Background music from a playlist per screen and one-shot sound effects named by
// CustomAudioType, each switchable by the player ("AppMusicEnabled", "AppSoundEnabled").
//
// One instance at a time, owned by the application and reached through Instance(); a second one
// reports IsDuplicate() and does nothing. Both sources play on the front end's sink
// (Engine().audio); with no sink everything is silent.
#include "audio/CustomAudioType.h"
#include "engine/Owner.h"
#include "frame/SingleInstance.h"

#include <string>
#include <string_view>
#include <vector>

namespace wp {

// One channel of the sink: the music track (one at a time) or the effects (one-shots).
class AudioSource {
 public:
  enum class Kind { Music, Effects };
  explicit AudioSource(Kind kind) : m_kind(kind) {}

  // --- music
  // The track the source holds; Play starts it from the beginning.
  std::string clip;
  // Whether the track repeats by itself; the playlist picks the next one when it does not.
  bool loop = false;
  void Play();
  void Pause();
  // True while the sink plays this source's track.
  bool isPlaying() const;

  // --- effects
  void PlayOneShot(std::string_view name, float volume = 1.0f);

 private:
  Kind m_kind;
  bool m_started = false;  // Play ran since the last Pause
};

class AudioController : public Owned, public SingleInstance<AudioController> {
 public:
  AudioController();
  ~AudioController() override;
  AudioController(const AudioController&) = delete;
  AudioController& operator=(const AudioController&) = delete;

  // The live instance, or null.

  // --- life (called by the owner)
  // Starts the music and the per-frame PlayNextMusic on the current loop. False for a duplicate.
  bool Start();

  // --- playing
  // Plays the effect's clip once, if sound is enabled and the clip exists. idx picks the letter
  // clip of InputLetter (clamped to the list); other effects ignore it.
  void PlaySound(CustomAudioType audioType, int idx = 0);
  // Restarts the current screen's playlist at its first track; pauses the music when disabled.
  void PlayMusic();
  // Once per frame: when the music is silent and enabled, plays a random other track.
  void PlayNextMusic();
  void PauseMusic();
  // The clip the effect plays ("" for none, also for an index the letter list cannot serve).
  std::string ClipFor(CustomAudioType audioType, int idx = 0) const;
  // The playlist of the screen in use: home while the home screen exists, else the level one.
  const std::vector<std::string>& CurrentPlaylist() const;

  // --- switches (stored, flushed)
  bool MusicEnabled() const;
  // Stores the switch and applies it (PlayMusic).
  void SetMusicEnabled(bool enabled);
  bool SoundEnabled() const;
  void SetSoundEnabled(bool enabled);

  // --- sources
  AudioSource m_musicAudioSource{AudioSource::Kind::Music};
  AudioSource m_soundAudioSource{AudioSource::Kind::Effects};
  int m_musicIdx = 0;

  // --- clips (editor data: the names of the front end's synthesised sounds)
  std::vector<std::string> m_homeMusicArray{"music_home"};
  std::vector<std::string> m_gameMusicArray{"music_game"};
  std::string m_tapAudioClip = "tap";
  std::string m_coinAddAudioClip = "coin_add";
  std::string m_answerWrongClip = "answer_wrong";
  std::string m_rightFlipClip = "right_flip";
  std::string m_wordRightAudioClip = "word_right";
  std::string m_wordWrongAudioClip = "word_wrong";
  std::string m_questionSwitchAudioClip = "question_switch";
  std::string m_keyBoardDeleteAudioClip = "input_delete";
  std::vector<std::string> m_letterAudioClipArray{"letter_0", "letter_1", "letter_2",  "letter_3",
                                                  "letter_4", "letter_5", "letter_6",  "letter_7",
                                                  "letter_8", "letter_9", "letter_10", "letter_11"};
  std::string m_letterHintShowAudioClip = "letter_hint_show";
  std::string m_letterHintFlyAudioClip = "letter_hint_fly";
  std::string m_letterHintDownAudioClip = "letter_hint_down";
  std::string m_letterTapAudioClip = "letter_tap";
  std::string m_propTapAudioClip = "prop_tap";
  std::string m_propLockAudioClip = "prop_lock";
  std::string m_propUnlockAudioClip = "prop_unlock";
  std::string m_propTipsAudioClip = "prop_tips";
  std::string m_propAppearAudioClip = "prop_appear";
  std::string m_propCollectAudioClip = "prop_collect";
  std::string m_propFlyAudioClip = "prop_fly";
  std::string m_showNewPropAudioClip = "show_new_prop";
  std::string m_newPropOtherAudioClip = "new_prop_other";
  std::string m_propHintTapAudioClip = "prop_hint_tap";
  std::string m_fireworksCoinAudioClip = "fireworks";
  std::string m_popupSuccessAudioClip = "popup_success";
  std::string m_sliderAddAudioClip = "slider_add";
  std::string m_giftOpenAudioClip = "gift_open";
  std::string m_storyOpenAudioClip = "story_open";
  std::string m_storyPopupAudioClip = "story_popup";
  std::string m_storyUnlcokAudioClip = "story_unlock";
  std::string m_goldLevelFlyCoinAudioClip = "gold_level_fly_coin";
  std::string m_checkAudioClip = "check";
  std::string m_starAudioClip = "star";

 private:
  bool m_started = false;
  Handle m_update;
};

}  // namespace wp

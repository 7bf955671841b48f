// AudioController: the effect table with its silent entries and letter clamp, the two switches,
// the per-screen playlists advancing at random without repeats, on a sink that records calls.
#include "support/EngineSupport.h"

#include "audio/AudioController.h"
#include "engine/AudioSink.h"
#include "engine/Engine.h"
#include "engine/Loop.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "frame/StoreKeys.h"
#include "state/AssetController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wp::test {
namespace {

namespace fs = std::filesystem;

// Knows every clip name; a music track plays until the test ends it.
class RecordingSink : public AudioSink {
 public:
  void PlayClip(std::string_view name, float) override { clips.emplace_back(name); }
  void PlayMusic(std::string_view name, bool loop) override {
    tracks.emplace_back(name);
    playing = true;
    looping = loop;
  }
  void StopMusic() override {
    playing = false;
    ++stops;
  }
  void SetMusicVolume(float) override {}
  bool IsMusicPlaying() const override { return playing; }
  bool HasClip(std::string_view) const override { return true; }
  // The track reaches its end (a looping one never does).
  void EndTrack() {
    if (!looping) playing = false;
  }

  std::vector<std::string> clips;
  std::vector<std::string> tracks;
  bool playing = false;
  bool looping = false;
  int stops = 0;
};

class AudioControllerTest : public ::testing::Test {
 protected:
  AudioControllerTest() {
    prefs = std::make_unique<Prefs>(m_dir.File("prefs.sqlite"));
    Engine().prefs = prefs.get();
    Engine().loop = &loop;
    Engine().audio = &sink;
    Engine().random = &random;
  }
  // Frames with the track ending `times` times; returns the tracks started meanwhile.
  std::vector<std::string> EndTracks(int times) {
    const std::size_t before = sink.tracks.size();
    for (int i = 0; i < times; ++i) {
      sink.EndTrack();
      loop.RunFrame();
    }
    return {sink.tracks.begin() + static_cast<std::ptrdiff_t>(before), sink.tracks.end()};
  }

  support::TempDir m_dir{"audio"};
  std::unique_ptr<Prefs> prefs;
  Loop loop{Loop::Time::Virtual};
  RecordingSink sink;
  Random random{7};
  support::EngineRestore m_restore;  // last: Engine() comes back before the parts go
};

TEST_F(AudioControllerTest, EffectsPlayTheirClipOnceAndSilentEntriesNothing) {
  AudioController audio;
  const struct {
    CustomAudioType type;
    int idx;
    const char* clip;  // null: silent
  } cases[] = {
      {CustomAudioType::Tap, 0, "tap"},
      {CustomAudioType::InputDelete, 0, "input_delete"},
      {CustomAudioType::PropChooseTap, 0, "prop_hint_tap"},
      {CustomAudioType::PopupGameFinish, 0, "popup_success"},
      {CustomAudioType::TaleUnlcok, 0, "story_unlock"},
      {CustomAudioType::Star, 0, "star"},
      {CustomAudioType::InputLetter, 5, "letter_5"},
      {CustomAudioType::InputLetter, -3, "letter_0"},
      {CustomAudioType::InputLetter, 40, "letter_11"},
      {CustomAudioType::Tap, 40, "tap"},  // the index only matters for letters
      {CustomAudioType::PropClearTap, 0, nullptr},
      {CustomAudioType::PropRandomTap, 0, nullptr},
      {CustomAudioType::PropBulbTap, 0, nullptr},
      {CustomAudioType::Turntable, 0, nullptr},
      {CustomAudioType::TurntableSpecial, 0, nullptr},
      {static_cast<CustomAudioType>(99), 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    sink.clips.clear();
    audio.PlaySound(c.type, c.idx);
    if (c.clip) {
      EXPECT_EQ(sink.clips, std::vector<std::string>{c.clip});
    } else {
      EXPECT_TRUE(sink.clips.empty());
    }
  }
  // Every value with a clip names one the front end makes, and no two effects share one.
  std::set<std::string> names;
  int withClip = 0;
  for (int t = 0; t <= static_cast<int>(CustomAudioType::Star); ++t) {
    const std::string clip = audio.ClipFor(static_cast<CustomAudioType>(t));
    if (clip.empty()) continue;
    ++withClip;
    names.insert(clip);
  }
  EXPECT_EQ(withClip, 38 - 5);
  EXPECT_EQ(names.size(), static_cast<std::size_t>(withClip));

  audio.m_letterAudioClipArray.clear();
  sink.clips.clear();
  audio.PlaySound(CustomAudioType::InputLetter, 0);
  EXPECT_TRUE(sink.clips.empty());
}

TEST_F(AudioControllerTest, SoundSwitchIsStoredAndSilencesEveryEffect) {
  AudioController audio;
  EXPECT_TRUE(audio.SoundEnabled());  // default 1
  audio.SetSoundEnabled(false);
  EXPECT_EQ(prefs->GetInt(StoreKeys::SoundEnabled.literal, -1), 0);
  for (int t = 0; t <= static_cast<int>(CustomAudioType::Star); ++t)
    audio.PlaySound(static_cast<CustomAudioType>(t), 0);
  EXPECT_TRUE(sink.clips.empty());
  // Turning sound off leaves the music alone.
  EXPECT_FALSE(audio.SoundEnabled());
  EXPECT_TRUE(audio.MusicEnabled());

  // The store keeps it for the next run; only exactly 1 means on.
  prefs.reset();
  prefs = std::make_unique<Prefs>(m_dir.File("prefs.sqlite"));
  Engine().prefs = prefs.get();
  EXPECT_FALSE(audio.SoundEnabled());
  prefs->SetInt(StoreKeys::SoundEnabled.literal, 2);
  EXPECT_FALSE(audio.SoundEnabled());
  audio.SetSoundEnabled(true);
  audio.PlaySound(CustomAudioType::Check);
  EXPECT_EQ(sink.clips, std::vector<std::string>{"check"});
}

TEST_F(AudioControllerTest, MusicOffPausesAtOnceAndNeverRestartsByItself) {
  AudioController audio;
  ASSERT_TRUE(audio.Start());
  EXPECT_EQ(sink.tracks, std::vector<std::string>{"music_game"});
  EXPECT_TRUE(sink.playing);

  audio.SetMusicEnabled(false);
  EXPECT_EQ(prefs->GetInt(StoreKeys::MusicEnabled.literal, -1), 0);
  EXPECT_FALSE(sink.playing);
  EXPECT_TRUE(EndTracks(120).empty());
  audio.PlayMusic();  // a screen starting while music is off
  EXPECT_TRUE(EndTracks(10).empty());

  audio.SetMusicEnabled(true);
  EXPECT_TRUE(sink.playing);
  EXPECT_EQ(sink.tracks.back(), "music_game");
  EXPECT_EQ(audio.m_musicIdx, 0);
}

TEST_F(AudioControllerTest, PlaylistsAdvanceAtRandomWithoutRepeatingATrack) {
  const struct {
    const char* name;
    std::vector<std::string> playlist;
    bool home;
  } cases[] = {
      {"one track repeats", {"music_game"}, false},
      {"three tracks", {"a", "b", "c"}, false},
      {"two tracks alternate", {"x", "y"}, false},
      {"home screen playlist", {"h1", "h2", "h3", "h4"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssetController assets;
    assets.SetHomeScreenExists(c.home);
    sink = RecordingSink{};
    AudioController audio;
    (c.home ? audio.m_homeMusicArray : audio.m_gameMusicArray) = c.playlist;
    ASSERT_TRUE(audio.Start());
    ASSERT_EQ(sink.tracks.size(), 1u);
    EXPECT_EQ(sink.tracks[0], c.playlist[0]);  // the first track first
    EXPECT_FALSE(sink.looping);                // so the playlist can move on

    EndTracks(200);
    ASSERT_EQ(sink.tracks.size(), 201u);
    std::set<std::string> heard;
    for (std::size_t i = 0; i < sink.tracks.size(); ++i) {
      heard.insert(sink.tracks[i]);
      if (i > 0 && c.playlist.size() > 1) {
        EXPECT_NE(sink.tracks[i], sink.tracks[i - 1]) << "at " << i;
      }
    }
    EXPECT_EQ(heard, std::set<std::string>(c.playlist.begin(), c.playlist.end()));
    // While a track plays nothing else starts.
    loop.Advance(1);
    EXPECT_EQ(sink.tracks.size(), 201u);
  }
}

TEST_F(AudioControllerTest, EmptyPlaylistAndMissingSinkStaySilent) {
  AudioController audio;
  audio.m_gameMusicArray.clear();
  ASSERT_TRUE(audio.Start());
  EXPECT_TRUE(EndTracks(5).empty());

  Engine().audio = nullptr;
  audio.m_gameMusicArray = {"music_game"};
  audio.PlayMusic();
  audio.PlaySound(CustomAudioType::Tap);
  loop.Advance(1);
  EXPECT_TRUE(sink.clips.empty());
  EXPECT_TRUE(sink.tracks.empty());
}

TEST_F(AudioControllerTest, ASecondControllerIsInertAndTheFirstStaysInstance) {
  auto first = std::make_unique<AudioController>();
  {
    AudioController second;
    EXPECT_TRUE(second.IsDuplicate());
    EXPECT_FALSE(second.Start());
    second.PlaySound(CustomAudioType::Tap);
    EXPECT_TRUE(sink.clips.empty());
    EXPECT_EQ(AudioController::Instance(), first.get());
  }
  EXPECT_EQ(AudioController::Instance(), first.get());
  ASSERT_TRUE(first->Start());
  first.reset();
  EXPECT_EQ(AudioController::Instance(), nullptr);
  EXPECT_FALSE(sink.playing);  // its music goes with it
}

}  // namespace
}  // namespace wp::test

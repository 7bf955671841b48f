// Synthesised sounds and the two sinks.
#include "AppTestUtil.h"

#include "app/Audio.h"
#include "app/Synth.h"

#include <algorithm>
#include <cmath>

namespace wp::apptest {
namespace {

// Checks the sounds at three levels: the samples the synthesiser renders, a silent sink that keeps
// track of what would be heard, and a mixer sink on SDL's dummy audio driver. The catalogue is the
// yardstick: its names and lengths say what must render and load, and when a track ends. Each
// mixer test sets the driver variable through ScopedEnv before a sink opens, because SDL looks at
// it when audio starts. The clips come from the build's data folder, which must be filled first.
TEST(Synth, EveryClipIsAudibleAndAsLongAsItSays) {
  constexpr int kRate = 22050;
  ASSERT_FALSE(app::synth::Catalogue().empty());
  for (const app::synth::ClipInfo& clip : app::synth::Catalogue()) {
    const std::vector<float> s = app::synth::Render(clip.name, kRate);
    // Two samples of slack allow for rounding the length to a whole count: a clip of 0.5 s is
    // 11025 samples, and 11023 to 11027 pass.
    EXPECT_NEAR(static_cast<double>(s.size()), clip.seconds * kRate, 2.0) << clip.name;
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    // The lower bound catches a clip that renders as near silence, the upper one samples beyond
    // full scale, which would distort on output.
    EXPECT_GT(peak, 0.2f) << clip.name;
    EXPECT_LE(peak, 1.0f) << clip.name;
  }
  EXPECT_TRUE(app::synth::Render("no_such_clip", kRate).empty());
}

TEST(Synth, TheClipsTheGamePlaysExist) {
  for (const char* name : {"tap",
                           "coin_add",
                           "answer_wrong",
                           "right_flip",
                           "word_right",
                           "word_wrong",
                           "question_switch",
                           "input_delete",
                           "letter_0",
                           "letter_11",
                           "letter_hint_show",
                           "letter_hint_fly",
                           "letter_hint_down",
                           "letter_tap",
                           "prop_tap",
                           "fireworks",
                           "popup_success",
                           "gift_open",
                           "check",
                           "star",
                           "music_home",
                           "music_game"}) {
    EXPECT_NE(app::synth::Find(name), nullptr) << name;
  }
  int music = 0;
  // Adds up the music flags, so a new track in the catalogue also needs the expected number
  // changed.
  for (const auto& c : app::synth::Catalogue()) music += c.music;
  EXPECT_EQ(music, 2);
}

TEST(SilentSink, KeepsTheStateOfARealOne) {
  Loop loop(Loop::Time::Virtual);
  app::SilentAudioSink sink;
  sink.PlayClip("tap");
  sink.PlayClip("no_such_clip");
  EXPECT_EQ(sink.Played(), std::vector<std::string>{"tap"});
  const double length = app::synth::Find("music_game")->seconds;
  sink.PlayMusic("music_game", false);
  EXPECT_TRUE(sink.IsMusicPlaying());
  // The two steps straddle the end of the track: 0.1 s before it, then 0.1 s after. The sink is
  // not handed the loop, yet its music runs on this virtual clock.
  loop.Advance(length - 0.1);
  EXPECT_TRUE(sink.IsMusicPlaying());
  loop.Advance(0.2);
  EXPECT_FALSE(sink.IsMusicPlaying()) << "a track that does not loop ends";
  sink.PlayMusic("music_home", true);
  loop.Advance(1000);
  EXPECT_TRUE(sink.IsMusicPlaying()) << "a loop goes on";
  sink.StopMusic();
  EXPECT_FALSE(sink.IsMusicPlaying());
  sink.PlayMusic("no_such_track", true);
  EXPECT_FALSE(sink.IsMusicPlaying());
}

// Sets an environment variable for one scope.
struct ScopedEnv {
  std::string name, saved;
  // Kept apart from the saved text because a variable set to an empty value must come back as
  // empty, not be removed.
  bool had;
  ScopedEnv(const char* n, const char* value) : name(n), had(std::getenv(n) != nullptr) {
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (had) saved = std::getenv(n);
    setenv(n, value, 1);
  }
  ~ScopedEnv() {
    if (had)
      setenv(name.c_str(), saved.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

TEST(MixerSink, PlaysOnTheDummyDevice) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  app::MixerAudioSink sink;
  std::string error;
  ASSERT_TRUE(sink.Open(std::string(WP_BINARY_DIR) + "/data/sounds", &error)) << error;
  // Every clip was rendered into the built data folder and loads.
  for (const app::synth::ClipInfo& clip : app::synth::Catalogue()) EXPECT_TRUE(sink.HasClip(clip.name)) << clip.name;
  sink.PlayClip("coin_add", 0.5f);
  sink.PlayClip("no_such_clip");  // a warning, nothing else
  sink.PlayMusic("music_home", true);
  EXPECT_TRUE(sink.IsMusicPlaying());
  sink.SetMusicVolume(0.2f);
  sink.StopMusic();
  EXPECT_FALSE(sink.IsMusicPlaying());
}

TEST(MixerSink, AClipIsLoadedWhenFirstNeededAndABrokenOneStaysSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  TempDir dir;
  std::filesystem::copy(std::string(WP_BINARY_DIR) + "/data/sounds", dir.path);
  // Must follow the copy: copying without an overwrite option fails on a file that already exists.
  WriteAll(dir.path / "tap.wav", "RIFF, but not a sound");
  Logs log;
  app::MixerAudioSink sink;
  std::string error;
  ASSERT_TRUE(sink.Open(dir.path.string(), &error)) << error;
  EXPECT_EQ(log.Count("tap.wav"), 0) << "nothing is loaded at open";
  EXPECT_TRUE(sink.HasClip("coin_add"));
  EXPECT_FALSE(sink.HasClip("tap"));
  // HasClip has already tried the file and logged the failure. The plays below must not raise the
  // count, so the failure has to be remembered.
  EXPECT_EQ(log.Count("cannot load the clip"), 1);
  sink.PlayClip("tap");  // silent, and said once
  sink.PlayClip("tap");
  EXPECT_EQ(log.Count("cannot load the clip"), 1);
}

TEST(MixerSink, ASinkOpenedLateTakesOverTheMusicOfTheSilentOne) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  Loop loop(Loop::Time::Virtual);
  app::SilentAudioSink early;
  early.SetMusicVolume(0.25f);
  early.PlayMusic("music_home", false);
  const std::string sounds = std::string(WP_BINARY_DIR) + "/data/sounds";
  std::unique_ptr<AudioSink> mixer = app::MakeAudioSink(true, sounds, &early);
  ASSERT_NE(dynamic_cast<app::MixerAudioSink*>(mixer.get()), nullptr);
  EXPECT_TRUE(mixer->IsMusicPlaying());
  mixer.reset();  // one device at a time
  // Without a device the silent sink that replaces it carries the same state.
  std::unique_ptr<AudioSink> silent = app::MakeAudioSink(false, sounds, &early);
  auto* kept = dynamic_cast<app::SilentAudioSink*>(silent.get());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Music(), "music_home");
  EXPECT_FALSE(kept->MusicLoops());
  EXPECT_FLOAT_EQ(kept->MusicVolume(), 0.25f);
  // Music that already ended is not started again.
  loop.Advance(app::synth::Find("music_home")->seconds + 1);
  // The early sink's track does not loop and is now a second past its end, so there is nothing to
  // take over.
  EXPECT_FALSE(app::MakeAudioSink(true, sounds, &early)->IsMusicPlaying());
}

TEST(MixerSink, NoDeviceMeansSilence) {
  // An audio driver that does not exist stands for a machine without sound.
  std::unique_ptr<AudioSink> sink;
  {
    // The bad driver name matters only while the sink is being made; the scope restores the
    // variable before the checks.
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    sink = app::MakeAudioSink(true, std::string(WP_BINARY_DIR) + "/data/sounds");
  }
  ASSERT_TRUE(sink);
  EXPECT_NE(dynamic_cast<app::SilentAudioSink*>(sink.get()), nullptr);
  sink->PlayClip("tap");  // the game goes on
}

}  // namespace
}  // namespace wp::apptest

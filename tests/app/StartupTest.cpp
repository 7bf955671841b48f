// The program's flow from launch on the built data folder, on a virtual clock: the persistent
// controllers, the loading indication, the game screen of the current level, the login count,
// shutdown; and the sounds the audio controller names exist in the front end.
#include "app/Audio.h"
#include "app/Startup.h"
#include "app/Synth.h"
#include "audio/AudioController.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "frame/Clock.h"
#include "frame/EventListener.h"
#include "frame/StoreKeys.h"
#include "services/BridgeController.h"
#include "services/JsonLines.h"
#include "state/AssetController.h"
#include "ui/ErrorCard.h"
#include "ui/GlobalController.h"
#include "ui/UiLayouts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace wp::apptest {
namespace {

namespace fs = std::filesystem;

// A temporary folder that lives as long as the object, so each test has its own store and log and
// leaves nothing behind. The slash operator gives a path inside it as a string.
struct StartupDir {
  fs::path path;
  StartupDir() {
    std::string pattern = (fs::temp_directory_path() / "wp-startup-XXXXXX").string();
    // mkdtemp replaces the X characters in place, which is why it gets the string's own writable
    // buffer and the path is read from it afterwards.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path = pattern;
  }
  ~StartupDir() {
    // With an error code remove_all reports failure through it and not by a file system exception,
    // which must not leave a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// Runs the start-up code on a private data folder and a virtual clock. Engine() is global, so the
// fixture saves it, points it at its own parts and puts it back at the end. OpenServices and
// CloseServices can be called again within a test to act out a restart on the same folder.
class StartupFlow : public ::testing::Test {
 protected:
  StartupFlow() {
    platform.SetShippedDataPath(std::string(WP_BINARY_DIR) + "/data");
    platform.SetPersistentDataPath(dir.path.string());
    platform.SetLanguage(DeviceLanguage{});
    platform.SetForcedOffline(true);  // the version check stays on this machine
    // The global has to be saved before OpenServices overwrites it.
    m_saved = Engine();
    SetUiLayoutFolder(std::string(WP_BINARY_DIR) + "/data/layouts");
    OpenServices();
  }
  ~StartupFlow() override {
    CloseServices();
    BridgeController::Instance().ResetForTesting();
    Engine() = m_saved;
  }

  // A fresh process on the same data folder.
  void OpenServices() {
    // The bridge is a singleton and outlives the other services, so it is reset here to keep one
    // run's state out of the next.
    BridgeController::Instance().ResetForTesting();
    prefs = std::make_unique<Prefs>(dir / "prefs.sqlite");
    loop = std::make_unique<Loop>(Loop::Time::Virtual);
    scenes = std::make_unique<SceneManager>(*loop);
    // The fields are filled by position, so a change to the order in EngineServices must be
    // followed here.
    Engine() =
        EngineServices{prefs.get(), loop.get(), &resources, &platform, &random, &http, nullptr, scenes.get(), &audio};
    startup = std::make_unique<app::Startup>(*scenes, app::Startup::Options{});
  }
  void CloseServices() {
    // Taken down in the reverse of the order of creation, since the start-up object refers to the
    // scenes and the scenes to the loop. The global pointer to the store is cleared before the
    // store itself goes.
    startup.reset();
    scenes.reset();
    loop.reset();
    Engine().prefs = nullptr;
    prefs.reset();
  }
  // Frames until the scene is built (at most `seconds` of virtual time).
  bool RunUntilScene(const std::string& name, double seconds = 3) {
    // The limit is virtual time, counted in frame lengths, so a slow machine does not change how
    // many frames are run. It returns on the first frame after which the scene is current, and
    // HTTP is polled by hand after each frame.
    for (double t = 0; t < seconds; t += loop->FrameLength()) {
      loop->RunFrame();
      http.Poll(0);
      if (scenes->CurrentScene() == name) return true;
    }
    return false;
  }
  // Gives an empty string when the scene root, the node or its Text is absent, so a test fails on
  // the comparison and not on a null pointer.
  std::string LoadingText() const {
    Node* root = scenes->SceneRoot();
    Node* node = root ? root->Find(app::BootController::kLoadingText) : nullptr;
    return node && node->Get<Text>() ? node->Get<Text>()->text : std::string();
  }
  // Reads the analytics log back from the data folder. Because the log is a file there, it also
  // holds records from before a restart within the same test.
  std::vector<nlohmann::json> Records(std::string_view type) const {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& r : jsonlines::ReadAll(dir / std::string(AnalyticsService::kLogFile)))
      if (r.value("type", "") == type) out.push_back(r);
    return out;
  }
  // Counts the user_add records that mention total_login_days and does not sum their values. Each
  // record is expected to have a properties object.
  int LoginDaysAdded() const {
    int n = 0;
    for (const nlohmann::json& r : Records("user_add")) n += r["properties"].contains("total_login_days");
    return n;
  }

  // Declared first and so destroyed last: the folder stays until all the other members are gone.
  StartupDir dir;
  Platform platform;
  Resources resources{platform};
  Random random{3};
  Http http;
  app::SilentAudioSink audio;
  std::unique_ptr<Prefs> prefs;
  std::unique_ptr<Loop> loop;
  std::unique_ptr<SceneManager> scenes;
  std::unique_ptr<app::Startup> startup;
  EngineServices m_saved;
};

TEST_F(StartupFlow, FreshStartShowsLoadingThenTheHomeScreen) {
  startup->Launch();
  ASSERT_NE(GlobalController::Instance(), nullptr);
  ASSERT_NE(AssetController::Instance(), nullptr);
  ASSERT_NE(AudioController::Instance(), nullptr);
  EXPECT_EQ(GlobalController::Instance()->AppID(), "org.wordpoll.game");
  EXPECT_TRUE(AssetController::Instance()->GameIsShowLoading);

  scenes->LoadScene(app::kBootScene);
  // The short limit of 0.1 seconds demands that the loading screen appears within the first few
  // frames, not after the content has loaded.
  ASSERT_TRUE(RunUntilScene(app::kBootScene, 0.1));
  EXPECT_TRUE(startup->Booted());
  EXPECT_EQ(LoadingText().rfind("Loading", 0), 0u) << LoadingText();
  EXPECT_TRUE(AssetController::Instance()->IsShoeLoadingPopup) << "no return interstitial over the loading screen";
  // The login count started once, on the first day.
  EXPECT_EQ(GlobalController::Instance()->FirstLoginDay(), Clock::ToText(Clock::Today()));
  EXPECT_EQ(LoginDaysAdded(), 1);
  EXPECT_EQ(audio.Music(), "music_game");

  ASSERT_TRUE(RunUntilScene("HomeScene")) << "the content never came in";
  EXPECT_TRUE(startup->LeftBoot());
  const AssetController& assets = *AssetController::Instance();
  EXPECT_TRUE(assets.AssetIsLoaded);
  EXPECT_FALSE(assets.GameIsShowLoading);
  EXPECT_FALSE(assets.IsShoeLoadingPopup);
  ASSERT_NE(assets.GetCurrentLevelInfo(), nullptr);
  EXPECT_EQ(assets.GetCurrentLevelInfo()->GradeNumber, 1);
  EXPECT_EQ(assets.GameMaxGradeNumber(), 500) << "the whole shipped English package";
  loop->Advance(0.6);  // the logo moment, then the home module starts the home music
  EXPECT_EQ(audio.Music(), "music_home");

  // The controllers live on across scenes; the boot scene again counts no second login.
  scenes->LoadScene(app::kBootScene);
  ASSERT_TRUE(RunUntilScene(app::kBootScene, 0.1));
  // The log still holds the first record, so a count of 1 means that entering the boot scene again
  // added none. The listener count below shows likewise that nothing subscribed twice.
  EXPECT_EQ(LoginDaysAdded(), 1);
  EXPECT_EQ(EventListener::Instance().Count(EventKey::PLAYER_LOGIN_START), 1u);
  // One and a half virtual seconds are enough for at least one whole second of online time to be
  // counted.
  loop->Advance(1.5);
  EXPECT_GE(GlobalController::Instance()->CumulativeOnlineTime(), 1);
}

TEST_F(StartupFlow, AScreenThatCannotBeBuiltShowsTheErrorCardWithTheWayBack) {
  startup->Launch();
  scenes->LoadScene(app::kBootScene);
  // Home is first reached with the intact layouts, so the later failures can only come from the
  // files broken below.
  ASSERT_TRUE(RunUntilScene("HomeScene"));
  const fs::path broken = dir.path / "layouts";
  // The layouts are copied into the test's own folder, so the built data that other tests read is
  // not damaged.
  fs::copy(fs::path(WP_BINARY_DIR) / "data/layouts", broken);
  // Leaves the named layout as a JSON object that is never closed, so it cannot be parsed, and
  // switches to the folder of copies. Files broken earlier stay broken.
  auto breakLayout = [&](const std::string& name) {
    std::ofstream(broken / (name + ".json"), std::ios::trunc) << "{ \"name\": \"" << name << "\", ";
    SetUiLayoutFolder(broken.string());
  };
  // The card is looked up afresh on each call, because pressing its button removes it and a kept
  // pointer would go stale.
  auto card = [&] { return ErrorCard::Find(scenes->PersistentRoot()); };
  auto label = [&](const char* path) { return card()->GetNode().Find(path)->Get<Text>()->text; };

  breakLayout("GameScene");
  scenes->LoadScene("GameScene");
  loop->Advance(0.1);
  EXPECT_EQ(scenes->CurrentScene(), "") << "nothing half-built";
  ASSERT_NE(card(), nullptr) << "a card, not a blank screen";
  EXPECT_EQ(card()->Message(),
            "This screen could not be shown: a file of the game is damaged. Reinstalling the game mends it.");
  EXPECT_EQ(label("Panel/Button/Text"), "Home");
  card()->Press();
  // Only the game screen is broken so far, so the card's button can still lead home.
  ASSERT_TRUE(RunUntilScene("HomeScene", 0.5));
  EXPECT_EQ(card(), nullptr);

  breakLayout("HomeScene");
  scenes->LoadScene("HomeScene");
  loop->Advance(0.1);
  ASSERT_NE(card(), nullptr);
  EXPECT_EQ(label("Panel/Button/Text"), "Quit game") << "with no home to go back to, the way out";
  card()->Press();
  EXPECT_TRUE(platform.QuitRequested());
  // The layout folder is a setting outside Engine(), so restoring the services does not reset it,
  // and the broken copies vanish with the test's folder.
  SetUiLayoutFolder(std::string(WP_BINARY_DIR) + "/data/layouts");
}

TEST_F(StartupFlow, ShutdownReportsTheBalancesAndSavesTheStore) {
  startup->Launch();
  scenes->LoadScene(app::kBootScene);
  ASSERT_TRUE(RunUntilScene("HomeScene"));
  AssetController::Instance()->SetMoneyCoin(1234);
  // SQLite keeps its write-ahead log beside the database under the same name with -wal added. A
  // log with content shows that there is something for the shutdown to write back.
  const fs::path wal = dir.path / "prefs.sqlite-wal";
  ASSERT_TRUE(fs::exists(wal) && fs::file_size(wal) > 0) << "writes sit in the log until saved";

  startup->Shutdown();
  startup->Shutdown();  // once only
  const std::vector<nlohmann::json> sets = Records("user_set");
  int shutdowns = 0;
  for (const nlohmann::json& r : sets) {
    // Other user_set records share the log; only those with coin_left come from the shutdown. Two
    // calls must still leave just one.
    if (!r["properties"].contains("coin_left")) continue;
    ++shutdowns;
    EXPECT_EQ(r["properties"]["coin_left"], 1234);
    EXPECT_EQ(r["properties"]["game_level"], 1);
    EXPECT_EQ(r["properties"]["bulb_left"], 0);
  }
  EXPECT_EQ(shutdowns, 1);
  {
    // The log was written into the main file: a copy of that file alone reads as the store does.
    StartupDir other;
    // The main file is copied alone into a second folder, where no log lies beside it. A value
    // still waiting in the log would be missing from the copy.
    fs::copy_file(dir.path / "prefs.sqlite", other.path / "alone.sqlite");
    Prefs alone(other / "alone.sqlite");
    EXPECT_EQ(alone.ToJson(), Engine().prefs->ToJson());
    EXPECT_NE(alone.ToJson().find("1234"), std::string::npos);
  }

  // The next start reads what was saved and counts no new login day.
  CloseServices();
  OpenServices();
  startup->Launch();
  scenes->LoadScene(app::kBootScene);
  ASSERT_TRUE(RunUntilScene("HomeScene"));
  EXPECT_EQ(AssetController::Instance()->MoneyCoin(), 1234);
  // The log spans both runs, so 1 means that the second start on the same day added nothing.
  EXPECT_EQ(LoginDaysAdded(), 1);
}

TEST_F(StartupFlow, WindowFocusReachesTheGameState) {
  startup->Launch();
  scenes->LoadScene(app::kBootScene);
  ASSERT_TRUE(RunUntilScene("HomeScene"));
  AssetController& assets = *AssetController::Instance();
  // Cleared first, so that the 1 read after losing focus must come from the focus change.
  assets.SetFirstJoin(0);
  startup->OnFocusChanged(false);
  EXPECT_EQ(assets.FirstJoin(), 1) << "a focus change after the home module marks it";
  startup->OnFocusChanged(true);  // level 1: no interstitial yet
  EXPECT_EQ(assets.GameIsPlayVideo(), 0);
}

TEST(StartupSounds, EveryClipTheAudioControllerNamesExists) {
  AudioController audio;
  // The loop relies on Star being the last value of the enumeration; an effect placed after it
  // would not be checked.
  for (int t = 0; t <= static_cast<int>(CustomAudioType::Star); ++t) {
    const std::string clip = audio.ClipFor(static_cast<CustomAudioType>(t));
    if (!clip.empty()) {
      EXPECT_NE(app::synth::Find(clip), nullptr) << clip;
    }
  }
  for (const std::string& clip : audio.m_letterAudioClipArray) EXPECT_NE(app::synth::Find(clip), nullptr) << clip;
  // The list holds pointers, so the two arrays are visited in place without being copied.
  for (const auto* list : {&audio.m_homeMusicArray, &audio.m_gameMusicArray}) {
    // An empty playlist would let the inner loop pass without checking a single track.
    ASSERT_FALSE(list->empty());
    for (const std::string& track : *list) {
      const app::synth::ClipInfo* info = app::synth::Find(track);
      ASSERT_NE(info, nullptr) << track;
      EXPECT_TRUE(info->music) << track;
    }
  }
}

}  // namespace
}  // namespace wp::apptest

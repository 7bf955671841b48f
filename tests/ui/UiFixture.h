#pragma once
// Shared set-up for the popup tests: a temporary data folder with a real store, the shipped text
// table, the real layouts, a virtual loop, a seeded random, the services bridge with analytics
// and the local ad network, and a game screen whose controller is also the settlement host.
#include "audio/AudioController.h"
#include "engine/AudioSink.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "frame/EventListener.h"
#include "locale/LocalizationController.h"
#include "services/BridgeController.h"
#include "services/JsonLines.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"
#include "ui/SceneController.h"
#include "ui/SettlementHost.h"
#include "ui/UiLayouts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace wp::uitest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wp-ui-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_path; }
  std::string File(const std::string& name) const { return (m_path / name).string(); }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::filesystem::path m_path;
};

// Records every clip played.
class RecordingAudio : public AudioSink {
 public:
  void PlayClip(std::string_view name, float) override { clips.emplace_back(name); }
  void PlayMusic(std::string_view, bool) override {}
  void StopMusic() override {}
  void SetMusicVolume(float) override {}
  bool IsMusicPlaying() const override { return false; }
  bool HasClip(std::string_view) const override { return true; }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& c : clips) n += c == name;
    return n;
  }
  std::vector<std::string> clips;
};

// Error lines written while alive.
class ErrorLines {
 public:
  ErrorLines() {
    log::SetObserver(
        [](int level, std::string_view, std::string_view message, void* user) {
          if (level >= log::kError) static_cast<ErrorLines*>(user)->lines.emplace_back(message);
        },
        this);
  }
  ~ErrorLines() { log::SetObserver(nullptr, nullptr); }
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// The game screen as the popups see it: a scene controller that hosts the settlement.
class TestGameScreen : public SceneController, public SettlementHost {
 public:
  TestGameScreen() : SceneController(Screen::Game) {}
  void ReplayBanner(bool isClear) override { banners.push_back(isClear); }
  Vec2 HeaderCoinPosition() const override { return {560, 50}; }
  bool VideoWatchedInLevel() const override { return videoWatched; }

  std::vector<bool> banners;
  bool videoWatched = false;
};

class TestHomeScreen : public SceneController {
 public:
  TestHomeScreen() : SceneController(Screen::Home) {}
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_saved = Engine();
    m_platform.SetPersistentDataPath(m_dir.Path().string());
    m_platform.SetShippedDataPath(m_dir.Path().string());
    std::ifstream texts(std::string(WP_SOURCE_DIR) + "/content/texts/LocalizationConfig.json");
    std::stringstream table;
    table << texts.rdbuf();
    m_dir.Write("Resources/LocalizationConfig.json", table.str());
    std::ifstream constants(std::string(WP_SOURCE_DIR) + "/content/config/GameDefaultAsset.json");
    std::stringstream economy;
    economy << constants.rdbuf();
    m_dir.Write("Resources/GameDefaultAsset.json", economy.str());

    m_prefs = std::make_unique<Prefs>(m_dir.File("prefs.sqlite"));
    Engine().platform = &m_platform;
    Engine().prefs = m_prefs.get();
    Engine().loop = &m_loop;
    Engine().resources = &m_resources;
    Engine().random = &m_random;
    Engine().audio = &m_audio;
    SetUiLayoutFolder(std::string(WP_SOURCE_DIR) + "/data/layouts");

    m_localization = std::make_unique<LocalizationController>();
    m_localization->Initialize();
    m_localization->SwitchLanguage(LanguageType::English, true);
    m_assets = std::make_unique<AssetController>();
    m_sound = std::make_unique<AudioController>();
    m_popups = std::make_unique<PopupController>();

    BridgeController::Instance().ResetForTesting();
    LocalAdNetwork::Settings ads;
    ads.loadDelay = 0.1;
    ads.adLength = 1.0;
    BridgeController::Instance().AdNetwork().SetSettings(ads);
    GlobalConfig config;
    config.TaAppId = "ta-app";
    config.MaxSdkKey = "sdk-key";
    config.MaxRewardedUnitId = "rewarded-unit";
    config.MaxInterstitialUnitId = "inter-unit";
    BridgeController::Instance().Initialize(config);
    m_loop.Advance(0.3);  // the first ads load
  }

  void TearDown() override {
    m_stage.reset();
    m_popups.reset();
    m_sound.reset();
    BridgeController::Instance().ResetForTesting();
    m_assets.reset();
    m_localization.reset();
    SetUiLayoutFolder("");
    Engine() = m_saved;
  }

  // Builds the game screen (or the home screen) under a fresh stage.
  TestGameScreen& MakeGameScreen() {
    if (!m_stage) m_stage = std::make_unique<Node>("Stage");
    Node& scene = m_stage->AddChild("GameScene");
    scene.SetRect(0, 0, 720, 1280);
    return scene.AddBehaviour<TestGameScreen>();
  }
  TestHomeScreen& MakeHomeScreen() {
    if (!m_stage) m_stage = std::make_unique<Node>("Stage");
    Node& scene = m_stage->AddChild("HomeScene");
    scene.SetRect(0, 0, 720, 1280);
    return scene.AddBehaviour<TestHomeScreen>();
  }

  // Analytics events of that name, their properties in order.
  std::vector<nlohmann::json> Events(std::string_view name) const {
    std::vector<nlohmann::json> found;
    for (auto& record : jsonlines::ReadAll(m_dir.File(AnalyticsService::kLogFile))) {
      if (record["type"] == "track" && record.value("event", "") == name) found.push_back(record["properties"]);
    }
    return found;
  }
  LocalAdNetwork& Ads() { return BridgeController::Instance().AdNetwork(); }
  // Times the effect's clip was played.
  int Played(CustomAudioType type) const { return m_audio.Count(m_sound->ClipFor(type)); }

  TempDir m_dir;
  Platform m_platform;
  Resources m_resources{m_platform};
  std::unique_ptr<Prefs> m_prefs;
  Loop m_loop{Loop::Time::Virtual};
  Random m_random{7};
  RecordingAudio m_audio;
  std::unique_ptr<LocalizationController> m_localization;
  std::unique_ptr<AssetController> m_assets;
  std::unique_ptr<AudioController> m_sound;
  std::unique_ptr<PopupController> m_popups;
  std::unique_ptr<Node> m_stage;

 private:
  EngineServices m_saved;
};

}  // namespace wp::uitest

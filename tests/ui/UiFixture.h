#pragma once
// Shared set-up for the popup tests: a temporary data folder with a real store, the shipped text
// table, the real layouts, a virtual loop, a seeded random, the services bridge with analytics
// and the local ad network, and a game screen whose controller is also the settlement host.
#include "support/GameSupport.h"

#include "audio/AudioController.h"
#include "engine/AudioSink.h"
#include "engine/Engine.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "frame/EventListener.h"
#include "locale/LocalizationController.h"
#include "services/BridgeController.h"
#include "state/AssetController.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/PopupController.h"
#include "ui/SceneController.h"
#include "ui/SettlementHost.h"
#include "ui/UiLayouts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace wp::uitest {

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

class UiTest : public support::GameTest {
 protected:
  UiTest() : GameTest("ui") {}

  void SetUp() override {
    GameTest::SetUp();
    Engine().audio = &m_audio;
    m_sound = std::make_unique<AudioController>();
    m_popups = std::make_unique<PopupController>();
    GetFreeCoinPop::ResetDeclined();  // a decline is remembered for the whole run

    LocalAdNetwork::Settings ads;
    ads.loadDelay = 0.1;
    ads.adLength = 1.0;
    support::StartServices(ads);
    m_loop.Advance(0.3);  // the first ads load
  }

  void TearDown() override {
    m_stage.reset();
    m_popups.reset();
    m_sound.reset();
    BridgeController::Instance().ResetForTesting();
    GameTest::TearDown();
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

  // Times the effect's clip was played.
  int Played(CustomAudioType type) const { return m_audio.Count(m_sound->ClipFor(type)); }

  RecordingAudio m_audio;
  std::unique_ptr<AudioController> m_sound;
  std::unique_ptr<PopupController> m_popups;
  std::unique_ptr<Node> m_stage;
};

}  // namespace wp::uitest

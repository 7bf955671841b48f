#pragma once
// Shared set-up for the play-session scenarios: a temporary data folder with a real store, the
// shipped text table and economy constants, the real layouts, a virtual loop, a seeded random,
// the services bridge with analytics and the local ad network (ads close themselves after one
// second), the popup factory, and the real "GameScene" on a scene manager. Levels come from a
// small level package written here, in the package's own JSON form.
#include "support/GameSupport.h"

#include "audio/AudioController.h"
#include "engine/AudioSink.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/KeyInput.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "frame/EventListener.h"
#include "locale/LocalizationController.h"
#include "quiz/LevelAssetJson.h"
#include "services/BridgeController.h"
#include "session/AnswerNodeItem.h"
#include "session/GameController.h"
#include "session/GameScene.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"
#include "ui/UiLayouts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace wp::sessiontest {

// Records every clip played.
class RecordingAudio : public AudioSink {
 public:
  void PlayClip(std::string_view name, float) override { clips.emplace_back(name); }
  void PlayMusic(std::string_view name, bool) override { music = name; }
  void StopMusic() override { music.clear(); }
  void SetMusicVolume(float) override {}
  bool IsMusicPlaying() const override { return !music.empty(); }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& c : clips) n += c == name;
    return n;
  }
  std::vector<std::string> clips;
  std::string music;
};

// Every bus emission of the keys given, as (key, subscriber order) records.
struct BusRecorder : Owned {
  explicit BusRecorder(std::vector<int> keys) {
    for (int key : keys) {
      if (key >= 9000) {
        tokens.push_back(EventListener::Instance().Subscribe(static_cast<EventKey>(key), {this, &BusRecorder::On}));
      } else {
        tokens.push_back(EventListener::Instance().Subscribe(static_cast<EnumEvent>(key), {this, &BusRecorder::On}));
      }
    }
  }
  void On(int key, const EventArgs* args) { seen.push_back({key, args ? *args : EventArgs{}}); }
  int Count(int key) const {
    int n = 0;
    for (const auto& s : seen) n += s.first == key;
    return n;
  }
  std::vector<std::pair<int, EventArgs>> seen;
  std::vector<EventSubscription> tokens;
};

// A question in the fixture's shorthand: {"Desc", {{{"Spelling", ...}, Score}, ...}}.
struct Q {
  std::string desc;
  std::vector<std::pair<std::vector<std::string>, int>> answers;
};

// The fixture levels: every level has the same three questions, IDs grade * 10 + round.
//   round 1: beach, 40 / 30 / 20 / 10
//   round 2: pets, 40 / 30 / 20 / 10
//   round 3: fruit, 35 / 25 / 20 / 10 / 10 (two answers of equal Score)
inline std::vector<Q> FixtureQuestions() {
  return {
      {"Something you take to the beach",
       {{{"Towel", "Towels"}, 40}, {{"Sunscreen", "Sun cream"}, 30}, {{"Hat", "Sun hat"}, 20}, {{"Ball"}, 10}}},
      {"A pet people keep at home",
       {{{"Dog", "Dogs", "Puppy"}, 40}, {{"Cat", "Cats", "Kitten"}, 30}, {{"Fish"}, 20}, {{"Bird"}, 10}}},
      {"A fruit you eat every week",
       {{{"Apple", "Apples"}, 35}, {{"Banana"}, 25}, {{"Orange"}, 20}, {{"Grape", "Grapes"}, 10}, {{"Pear"}, 10}}},
  };
}

inline nlohmann::json FixturePackage(int levels) {
  nlohmann::json common = nlohmann::json::array();
  const std::vector<Q> questions = FixtureQuestions();
  for (int grade = 1; grade <= levels; ++grade) {
    nlohmann::json items = nlohmann::json::array();
    for (std::size_t r = 0; r < questions.size(); ++r) {
      nlohmann::json answers = nlohmann::json::array();
      for (std::size_t i = 0; i < questions[r].answers.size(); ++i) {
        answers.push_back({{"Words", questions[r].answers[i].first},
                           {"Score", questions[r].answers[i].second},
                           {"AnswerIdx", static_cast<int>(i + 1)}});
      }
      items.push_back(
          {{"ID", grade * 10 + static_cast<int>(r + 1)}, {"Desc", questions[r].desc}, {"AnswerItems", answers}});
    }
    common.push_back({{"GradeNumber", grade}, {"QuestionItems", items}});
  }
  nlohmann::json words = nlohmann::json::array({
      {{"Length", 3}, {"Words", {"Sun", "Sand"}}},
      {{"Length", 4}, {"Words", {"Boat", "Bucket"}}},
  });
  return {{"CommonLevels", common}, {"LevelWords", words}};
}

class SessionTest : public support::GameTest {
 protected:
  static constexpr int kLevels = 6;

  SessionTest() : GameTest("session") {}

  void SetUp() override {
    GameTest::SetUp();
    Engine().audio = &m_audio;
    Engine().scenes = &m_scenes;
    m_audioController = std::make_unique<AudioController>();
    InstallPackage(kLevels);
    m_popups = std::make_unique<PopupController>();

    LocalAdNetwork::Settings ads;
    ads.loadDelay = 0.1;
    ads.adLength = 1.0;
    ads.autoClose = LocalAdNetwork::AutoClose::AfterReward;
    support::StartServices(ads);
    RegisterGameScene(m_scenes);
    m_loop.Advance(0.3);  // the first ads load
  }

  void TearDown() override {
    m_scenes.Stage().DestroyChildren();
    m_popups.reset();
    BridgeController::Instance().ResetForTesting();
    m_audioController.reset();
    GameTest::TearDown();
  }

  void InstallPackage(int levels) {
    auto package = ParseGameLevelAsset(FixturePackage(levels), "SessionTest");
    ASSERT_TRUE(package.has_value());
    m_assets->CurrentGameLevelAsset = std::make_shared<GameLevelAsset>(std::move(*package));
    m_assets->AssetIsLoaded = true;
  }

  // --- driving the screen
  // Enters the game screen and waits until round 0's board is in place.
  GameController& Enter() {
    m_scenes.LoadScene(kGameSceneName);
    m_loop.Advance(0.05);
    EXPECT_NE(GameController::Instance.Get(), nullptr);
    WaitRound();
    return *GameController::Instance;
  }
  // The banner (1.5 s) and the board (2 s), with the last row's cover grown (3 s after the
  // board starts).
  void WaitRound() { m_loop.Advance(4.7); }
  void Advance(double s) { m_loop.Advance(s); }

  Node& Stage() { return m_scenes.Stage(); }
  Node* Screen() { return GameController::Instance ? &GameController::Instance->GetNode() : nullptr; }
  Node* At(std::string_view path) { return Screen() ? Screen()->Find(path) : nullptr; }
  std::string TextAt(std::string_view path) {
    Node* n = At(path);
    return n && n->Get<Text>() ? n->Get<Text>()->text : std::string("<no text at ") + std::string(path) + ">";
  }
  bool Shown(std::string_view path) {
    Node* n = At(path);
    return n && n->ActiveInHierarchy();
  }
  // A pointer tap at the centre of a node of the screen, as a player's finger.
  void Tap(std::string_view path) {
    Node* n = At(path);
    ASSERT_NE(n, nullptr) << path;
    const Vec2 c = n->ToWorld({n->Size().x / 2, n->Size().y / 2});
    PointerInput pointer(Stage());
    pointer.Down(c);
    pointer.Up(c);
  }
  // Types a word on the physical keyboard (each key one frame), without submitting.
  void Type(std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
      std::string key(1, word[i]);
      if (word[i] == ' ')
        key = "Space";
      else
        key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
      KeyInput::Dispatch(key);
      m_loop.RunFrame();
    }
  }
  // Types and submits a word, then waits for its verdict to play out (2 s).
  void Answer(std::string_view word) {
    Type(word);
    KeyInput::Dispatch("Enter");
    m_loop.Advance(2.0);
  }

  // --- reading back
  // Rows of the board that show their answer.
  int UncoveredRows() {
    int n = 0;
    for (auto& row : GameController::Instance->_list) n += row && row->IsRight();
    return n;
  }

  SceneManager m_scenes{m_loop};
  RecordingAudio m_audio;
  std::unique_ptr<AudioController> m_audioController;
  std::unique_ptr<PopupController> m_popups;

  // How many times the sound effect was played.
  int Played(CustomAudioType type) const { return m_audio.Count(m_audioController->ClipFor(type)); }
};

}  // namespace wp::sessiontest

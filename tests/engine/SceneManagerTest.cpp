/*
 * Tests switching between named scenes, each built by a registered function into a fresh root
 * node. LoadScene only records a request; the switch happens in the next loop frame, when the old
 * scene is torn down and the new one is built. Nodes under the persistent root, and work owned by
 * objects outside the scene, carry on across the switch. The scene controllers publish themselves
 * through static observers and write to a shared event list, which lets the tests see when they
 * come and go.
 */
#include "engine/SceneManager.h"

#include "engine/Loop.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace wp {
namespace {

std::vector<std::string>* gEvents = nullptr;  // the running test's events; they outlive its scenes

// A screen controller with a class-wide Instance slot.
class HomeController : public Behaviour {
 public:
  // Set in Awake and never cleared by hand. The tests expect it to turn false once the controller
  // is destroyed, so the slot must follow the object's lifetime.
  static inline Observer<HomeController> Instance;
  int ticks = 0;

 protected:
  void Awake() override { Instance = this; }
  void OnEnable() override { gEvents->push_back("home:enable"); }
  void OnDisable() override { gEvents->push_back("home:disable"); }
  void OnDestroy() override { gEvents->push_back("home:destroy"); }
};

class GameController : public Behaviour {
 public:
  static inline Observer<GameController> Instance;

 protected:
  void Awake() override { Instance = this; }
};

// Lives across scenes, owned by the application.
struct AppController : Owned {
  int ticks = 0;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order: `scenes` goes before the loop it uses, and before the
  // events that its controllers append to while being torn down.
  std::vector<std::string> events;
  Loop loop;
  SceneManager scenes{loop};
  int homeBuilds = 0;

  void SetUp() override {
    // The controllers use this pointer without a null check, so it must be set before any scene is
    // built.
    gEvents = &events;
    // A builder fills the root it is given and returns true. Returning false or throwing marks the
    // build as failed.
    scenes.Register("HomeScene", [this](Node& root) {
      ++homeBuilds;
      Node& play = root.AddChild("Play");
      play.Add<Button>();
      auto& home = play.AddBehaviour<HomeController>();
      // The update is owned by the controller, so the loop drops it when the controller dies and
      // the captured reference is not used afterwards.
      loop.AddUpdate(home.Ref(), [&home](double) { ++home.ticks; });
      return true;
    });
    scenes.Register("GameScene", [](Node& root) {
      root.AddChild("Board").AddBehaviour<GameController>();
      return true;
    });
  }
};

TEST_F(SceneManagerTest, LoadingSwitchesOnTheNextFrameAndDropsTheOldScene) {
  EXPECT_EQ(scenes.SceneRoot(), nullptr);
  ASSERT_TRUE(scenes.LoadScene("HomeScene"));
  EXPECT_EQ(scenes.CurrentScene(), "");  // not inside this call
  loop.RunFrame();
  EXPECT_EQ(scenes.CurrentScene(), "HomeScene");
  ASSERT_TRUE(scenes.SceneRoot());
  EXPECT_EQ(scenes.SceneRoot()->Name(), "HomeScene");
  // The scene root hangs below the stage under the scene's own name, so both paths lead to the
  // same node.
  EXPECT_EQ(scenes.Stage().Find("HomeScene/Play"), scenes.SceneRoot()->Find("Play"));
  HomeController* home = HomeController::Instance.Get();
  ASSERT_TRUE(home);
  loop.Advance(0.1);
  const int ticks = home->ticks;
  EXPECT_GT(ticks, 0);

  // Persistent work lives on; the old scene's controllers, nodes and work go.
  AppController app;
  int appTicks = 0;
  loop.AddUpdate(app.Ref(), [&](double) { ++appTicks; });
  Node& keep = scenes.PersistentRoot().AddChild("Overlay");
  int homeDelayRan = 0;
  // Due half a second from now, well after the switch. The Advance(1) further down passes that
  // time, so a count of 0 shows that the delay went with its controller.
  loop.Delay(home->Ref(), 0.5, [&] { ++homeDelayRan; });

  scenes.LoadScene("GameScene");
  loop.RunFrame();
  EXPECT_EQ(scenes.CurrentScene(), "GameScene");
  EXPECT_FALSE(HomeController::Instance);
  EXPECT_TRUE(GameController::Instance);
  // Teardown must disable the controller before destroying it, once each.
  EXPECT_EQ(events, (std::vector<std::string>{"home:enable", "home:disable", "home:destroy"}));
  EXPECT_EQ(scenes.Stage().Find("HomeScene"), nullptr);
  EXPECT_EQ(scenes.PersistentRoot().Find("Overlay"), &keep);
  // The persistent root draws on top of the scene.
  EXPECT_EQ(scenes.Stage().Child(scenes.Stage().ChildCount() - 1), &scenes.PersistentRoot());
  loop.Advance(1);
  EXPECT_EQ(homeDelayRan, 0);
  // One second is about 60 frames, so more than 50 ticks means the application's update kept
  // running through the switch.
  EXPECT_GT(appTicks, 50);
}

TEST_F(SceneManagerTest, ASceneMayAskForTheSwitchFromItsOwnCallback) {
  scenes.LoadScene("HomeScene");
  loop.RunFrame();
  Node* play = scenes.SceneRoot()->Find("Play");
  std::string after;
  play->Get<Button>()->onClick = {play, [&, play] {
                                    scenes.LoadScene("GameScene");
                                    after = play->Name();  // the button is still alive while its handler runs
                                  }};
  // Click runs the handler before it returns. The request made inside is therefore only pending
  // here, and the old scene is still whole.
  play->Get<Button>()->Click();
  EXPECT_EQ(after, "Play");
  EXPECT_EQ(scenes.PendingScene(), "GameScene");
  EXPECT_TRUE(HomeController::Instance);
  loop.RunFrame();
  EXPECT_FALSE(HomeController::Instance);
  EXPECT_EQ(scenes.CurrentScene(), "GameScene");
}

TEST_F(SceneManagerTest, TheLastRequestBeforeTheSwitchWinsAndReloadingBuildsAfresh) {
  scenes.LoadScene("GameScene");
  // Replaces the first request before any frame has run, so GameScene is never built.
  scenes.LoadScene("HomeScene");
  loop.RunFrame();
  EXPECT_EQ(scenes.CurrentScene(), "HomeScene");
  EXPECT_EQ(homeBuilds, 1);
  EXPECT_FALSE(GameController::Instance);

  HomeController* first = HomeController::Instance.Get();
  scenes.LoadScene("HomeScene");
  loop.RunFrame();
  // The build count proves the rebuild. Comparing controller addresses would not, since the new
  // one may reuse the freed memory.
  EXPECT_EQ(homeBuilds, 2);
  ASSERT_TRUE(HomeController::Instance);
  EXPECT_EQ(scenes.Stage().ChildCount(), 2u);  // one scene root and the persistent root
  (void)first;
}

TEST_F(SceneManagerTest, NodesKeptAcrossScenesSurvive) {
  scenes.LoadScene("HomeScene");
  loop.RunFrame();
  Node* play = scenes.SceneRoot()->Find("Play");
  // Moves the node itself under the persistent root rather than copying it, so `play` and its
  // controller stay valid after the switch.
  ASSERT_TRUE(scenes.KeepAcrossScenes(*play));
  scenes.LoadScene("GameScene");
  loop.RunFrame();
  EXPECT_TRUE(HomeController::Instance);
  EXPECT_EQ(scenes.PersistentRoot().Find("Play"), play);
}

TEST_F(SceneManagerTest, BadNamesAndFailedBuildsAreErrorsAndLeaveNothingHalfBuilt) {
  support::LogCapture log;
  EXPECT_FALSE(scenes.LoadScene("QuizScene"));
  EXPECT_FALSE(scenes.Register("HomeScene", [](Node&) { return true; }));
  EXPECT_FALSE(scenes.Register("", [](Node&) { return true; }));
  // One error each for the unknown scene, the name registered twice and the empty name.
  EXPECT_EQ(log.Errors(), 3);

  scenes.Register("Broken", [](Node& root) {
    root.AddChild("Half");
    return false;
  });
  scenes.Register("Throwing", [](Node& root) -> bool {
    root.AddChild("Half");
    throw std::runtime_error("no layout");
  });
  for (const char* name : {"Broken", "Throwing"}) {
    // A working scene is loaded first in each round, to show that a failed build does not fall
    // back to it: the old scene is gone and no current scene is left.
    scenes.LoadScene("HomeScene");
    loop.RunFrame();
    scenes.LoadScene(name);
    loop.RunFrame();
    EXPECT_EQ(scenes.CurrentScene(), "") << name;
    EXPECT_EQ(scenes.SceneRoot(), nullptr) << name;
    // Only the persistent root remains, so the root holding "Half" was removed as well.
    EXPECT_EQ(scenes.Stage().ChildCount(), 1u) << name;
    EXPECT_FALSE(HomeController::Instance) << name;
    EXPECT_TRUE(log.HasError({name, "could not be built"})) << name;
  }
  EXPECT_TRUE(log.HasError({"no layout"}));
}

}  // namespace
}  // namespace wp

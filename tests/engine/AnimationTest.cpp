// Keyframe clips from layout data played by an Animator on the loop's clock.
#include "engine/Animation.h"
#include "engine/Layout.h"
#include "engine/Loop.h"
#include "engine/Node.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace wp {
namespace {

// Plays keyframe clips described in layout JSON and checks the resulting node properties at chosen
// times. Layout::Parse validates the clips, Instantiate builds the nodes with their Animator, and
// advancing the loop moves the playing clip on. The layout has a looping clip that starts by
// itself and a one-shot clip that drives a child node. Other tests cover refused clip data and how
// soon the loop is asked for its next frame.
constexpr const char* kLogo = R"({
  "name": "Logo", "rect": [0, 0, 200, 100],
  "animation": { "play": "idle", "loop": true, "clips": {
    "idle": { "length": 2, "tracks": [
      { "property": "scale", "keys": [[0, 1], [1, 1.2], [2, 1]] } ] },
    "open": { "tracks": [
      { "target": "Lid", "property": "position", "keys": [[0, 0, 0], [0.5, 0, -40]] },
      { "target": "Lid", "property": "rotation", "keys": [[0, 0], [0.5, 30]] },
      { "target": "Lid", "property": "opacity", "keys": [[0, 1], [0.5, 0.5]] },
      { "target": "Lid", "property": "sprite", "keys": [[0, "gift_lid"], [0.25, "star"]] } ] } } },
  "children": [ { "name": "Lid", "rect": [0, 0, 50, 20], "image": { "sprite": "gift_lid" } } ] })";

class AnimationTest : public ::testing::Test {
 protected:
  // Instantiating starts the idle clip, so each test begins with it already playing at time 0.
  // ASSERT is used because the tests dereference these pointers without checking.
  void SetUp() override {
    layout = Layout::Parse(kLogo, "Logo");
    ASSERT_TRUE(layout);
    logo = &layout->Instantiate(root);
    animator = logo->GetBehaviour<Animator>();
    ASSERT_NE(animator, nullptr);
  }
  // Declared before root, so it is destroyed after it and the nodes never outlive the loop that
  // drives their animators.
  Loop loop;
  Node root{"Root"};
  std::shared_ptr<const Layout> layout;
  Node* logo = nullptr;
  Animator* animator = nullptr;
};

// Values between keys are linear: 0.5 s lies halfway from 1 to 1.2, and 1.5 s halfway back, so
// both give 1.1. The single number of a scale key sets x and y alike. For a looping clip
// onComplete reports each finished round.
TEST_F(AnimationTest, TheLayoutsClipPlaysAndLoopsOnTheClock) {
  EXPECT_EQ(animator->Current(), "idle");
  int rounds = 0;
  animator->onComplete = [&](const std::string& clip) {
    EXPECT_EQ(clip, "idle");
    ++rounds;
  };
  loop.Advance(0.5);
  EXPECT_NEAR(logo->Scale().x, 1.1f, 1e-4f);
  loop.Advance(1.0);
  EXPECT_NEAR(logo->Scale().y, 1.1f, 1e-4f);
  loop.Advance(1.0);  // 2.5 s: one round done, 0.5 s into the next
  EXPECT_EQ(rounds, 1);
  EXPECT_NEAR(logo->Scale().x, 1.1f, 1e-4f);
}

TEST_F(AnimationTest, EveryPropertyIsKeyedAndAClipThatDoesNotLoopCompletesOnce) {
  Node& lid = *logo->FindChild("Lid");
  std::vector<std::string> completed;
  animator->onComplete = [&](const std::string& clip) { completed.push_back(clip); };
  // Replaces the running idle clip. That one is not reported as completed, since the list checked
  // at the end holds open alone.
  ASSERT_TRUE(animator->SetAnimation("open", false));
  // Halfway to the keys at 0.5 s, numbers are blended: -40 gives -20 and 30 gives 15. A sprite
  // can't be blended, so it switches once its key time is reached, here exactly at 0.25 s.
  loop.Advance(0.25);
  EXPECT_NEAR(lid.Position().y, -20, 1e-3f);
  EXPECT_NEAR(lid.Rotation(), 15, 1e-3f);
  EXPECT_NEAR(lid.Opacity(), 0.75f, 1e-3f);
  EXPECT_EQ(lid.Get<Image>()->sprite, "star");
  // Runs well past the last key at 0.5 s. The final pose must hold and not be extrapolated, and
  // the completion must come once.
  loop.Advance(1.0);
  EXPECT_EQ(lid.Position(), (Vec2{0, -40}));
  EXPECT_EQ(completed, std::vector<std::string>{"open"});
  EXPECT_FALSE(animator->IsRunning());
}

TEST_F(AnimationTest, PlaybackSwitchedOffHoldsThePoseAndUnknownClipsAreRefused) {
  loop.Advance(0.5);
  animator->SetPlaying(false);
  loop.Advance(1.0);
  EXPECT_NEAR(logo->Scale().x, 1.1f, 1e-4f);
  // The clip resumes at 0.5 s, so another half second reaches the peak of 1.2. Had the paused
  // second counted, the clip would stand at 2 s with a scale of 1.
  animator->SetPlaying(true);
  loop.Advance(0.5);
  EXPECT_NEAR(logo->Scale().x, 1.2f, 1e-4f);

  // Has to exist before the refused call so that it catches the message.
  support::LogCapture log;
  EXPECT_FALSE(animator->SetAnimation("nope", false));
  EXPECT_TRUE(log.Has("no animation clip 'nope'"));
  // A refused name leaves the current clip in place instead of stopping it.
  EXPECT_EQ(animator->Current(), "idle");
}

TEST_F(AnimationTest, BadClipDataIsRefusedWithItsPlace) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each entry breaks one rule: an unknown target node, a position key with one coordinate
  // missing, key times that go from 1 back to 0, a play name without a clip, and an unknown
  // property.
  const Case cases[] = {
      {R"({"name":"A","animation":{"clips":{"x":{"tracks":[{"target":"Nope","property":"scale","keys":[[0,1]]}]}}}})",
       "targets 'Nope'"},
      {R"({"name":"A","animation":{"clips":{"x":{"tracks":[{"property":"position","keys":[[0,1]]}]}}}})",
       "[time, x, y]"},
      {R"({"name":"A","animation":{"clips":{"x":{"tracks":[{"property":"scale","keys":[[1,1],[0,2]]}]}}}})",
       "rising order"},
      {R"({"name":"A","animation":{"play":"y","clips":{"x":{"tracks":[]}}}})", "names no clip"},
      {R"({"name":"A","animation":{"clips":{"x":{"tracks":[{"property":"colour","keys":[[0,1]]}]}}}})", "property"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Layout::Parse(c.json, "bad", &error)) << c.json;
    // Only a fragment is looked for, so the rest of the message can change freely.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// An animator asks the loop for frames only while a clip plays, and a looping clip on the real
// clock only at the ambient rate.
TEST_F(AnimationTest, OnlyAPlayingClipAsksForFrames) {
  // Zero means a frame is wanted at once, infinity that nothing is waiting.
  EXPECT_EQ(loop.SecondsUntilWork(), 0.0) << "the looping clip plays";
  animator->SetPlaying(false);
  EXPECT_EQ(loop.SecondsUntilWork(), std::numeric_limits<double>::infinity()) << "held";
  animator->SetPlaying(true);
  ASSERT_TRUE(animator->SetAnimation("open", false));
  loop.Advance(0.6);
  EXPECT_FALSE(animator->IsRunning());
  EXPECT_EQ(loop.SecondsUntilWork(), std::numeric_limits<double>::infinity()) << "a finished clip asks for nothing";
  logo->SetActive(false);
  // The clip is accepted while the node is inactive, but it asks for no frames until the node is
  // active again.
  ASSERT_TRUE(animator->SetAnimation("idle", true));
  EXPECT_EQ(loop.SecondsUntilWork(), std::numeric_limits<double>::infinity()) << "an inactive node's clip waits";
  logo->SetActive(true);
  EXPECT_EQ(loop.SecondsUntilWork(), 0.0);
  // No clock time passed while the node was inactive, so half a second gives the usual 1.1.
  loop.Advance(0.5);
  EXPECT_NEAR(logo->Scale().x, 1.1f, 1e-4f);
}

// On the real clock a looping clip may wait up to one ambient frame interval, which saves work for
// endless decoration. A one-shot clip lifts that restriction and wants its next frame immediately.
TEST(AnimationRealClock, ALoopingClipIsAmbientAndAOneShotIsNot) {
  Loop real(Loop::Time::Real);
  Node root{"Root"};
  std::shared_ptr<const Layout> layout = Layout::Parse(kLogo, "Logo");
  ASSERT_TRUE(layout);
  Animator* animator = layout->Instantiate(root).GetBehaviour<Animator>();
  ASSERT_NE(animator, nullptr);
  real.RunFrame();
  EXPECT_TRUE(real.OnlyAmbientWork());
  EXPECT_GT(real.SecondsUntilWork(), 0.0);
  EXPECT_LE(real.SecondsUntilWork(), 1.0 / Loop::kAmbientFps);
  ASSERT_TRUE(animator->SetAnimation("open", false));
  EXPECT_FALSE(real.OnlyAmbientWork());
  EXPECT_EQ(real.SecondsUntilWork(), 0.0);
}

// Neither logo nor animator may be used after Destroy. Advancing the clock would expose an
// animation still registered with the loop.
TEST_F(AnimationTest, ADestroyedNodeTakesItsAnimationWithIt) {
  logo->Destroy();
  loop.Advance(1.0);  // nothing runs on the dead node (sanitizers)
  SUCCEED();
}

}  // namespace
}  // namespace wp

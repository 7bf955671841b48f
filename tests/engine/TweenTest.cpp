/*
 * Drives tweens from a Loop that the tests advance by hand, so time passes in exact, repeatable
 * steps. A Tween factory is given no loop: the tween joins the current one, writes to its node or
 * callback as that loop advances, and returns a handle that the tests use to query or kill it. The
 * fixture's Loop therefore has to exist before a tween is made. Checks read the property, count
 * completions and look at the handle's state.
 */
#include "engine/Tween.h"

#include "engine/Loop.h"
#include "engine/Node.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace wp {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  Loop loop;
  Node root{"Root"};
  Node& node = root.AddChild("n");

  // Takes an absolute loop time, not a step: after Advance(0.2), AdvanceTo(0.5) advances by 0.3 s.
  // The subtraction is done in ticks, so rounding does not build up over several calls. The time
  // must not lie before the loop's present one.
  void AdvanceTo(double t) { loop.Advance(Loop::ToSeconds(Loop::ToTicks(t) - loop.NowTicks())); }
};

TEST_F(TweenTest, EachKindMovesItsPropertyWithEasingAndEndsExactlyOnTarget) {
  float value = -1;
  struct Case {
    const char* name;
    std::function<TweenPtr(Node&)> make;
    std::function<float(Node&)> read;
    float half;  // linear, at 0.5 s of 1 s, from the setup below
    float end;
  };
  // Halves follow from the start values set in the loop below: x goes from 10 to 30 and passes 20,
  // y goes from 10 to -10 and passes 0.
  const std::vector<Case> cases = {
      {"scale", [](Node& n) { return Tween::Scale(n, 3, 1); }, [](Node& n) { return n.Scale().y; }, 2, 3},
      {"local move",
       [](Node& n) {
         return Tween::LocalMove(n, {10, 50}, 1);
       },
       [](Node& n) { return n.Position().y; }, 30, 50},
      {"local x", [](Node& n) { return Tween::LocalMoveX(n, 30, 1); }, [](Node& n) { return n.Position().x; }, 20, 30},
      {"local y", [](Node& n) { return Tween::LocalMoveY(n, -10, 1); }, [](Node& n) { return n.Position().y; }, 0, -10},
      {"fade", [](Node& n) { return Tween::Fade(n, 0, 1); }, [](Node& n) { return n.Opacity(); }, 0.5f, 0},
      {"value", [&](Node& n) { return Tween::Value(n.Ref(), 100, 200, 1, [&](float v) { value = v; }); },
       [&](Node&) { return value; }, 150, 200},
  };
  for (const Case& c : cases) {
    // Becomes the current loop although the fixture's own is still alive, so the tween made below
    // runs on this one.
    Loop l;
    Node n("n");
    n.SetScale(1);
    n.SetPosition(10, 10);
    int done = 0;
    c.make(n)->SetEase(Ease::Linear)->OnComplete([&] { ++done; });
    l.Advance(0.5);
    EXPECT_NEAR(c.read(n), c.half, 1e-4) << c.name;
    // Brings the time to 0.999 s, just short of the end; the next 0.001 s must complete the tween.
    l.Advance(0.499);
    EXPECT_EQ(done, 0) << c.name;
    l.Advance(0.001);
    // Compared exactly, since the last step has to set the target itself and not a rounded
    // interpolation.
    EXPECT_EQ(c.read(n), c.end) << c.name;
    EXPECT_EQ(done, 1) << c.name;
    l.Advance(1);
    EXPECT_EQ(done, 1) << c.name;
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndEveryEaseMapsEndsToEnds) {
  Tween::Scale(node, 2, 1);
  // Set after the tween was made, yet it is the start value: 0 to 2 at 0.75 of the way gives 1.5.
  node.SetScale(0);
  loop.Advance(0.5);
  EXPECT_NEAR(node.Scale().x, 1.5f, 1e-5);  // out-quad at half way: 0.75 of the way
  // Relies on the enumerators having consecutive values; an ease added outside this range would go
  // unchecked.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 0), 0) << e;
    EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 1), 1) << e;
  }
  EXPECT_NEAR(ApplyEase(Ease::InOutCubic, 0.5f), 0.5f, 1e-6);
  // The first half of the curve is 4t³: 4 * 0.25³ = 0.0625.
  EXPECT_NEAR(ApplyEase(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6);
}

TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
  node.SetScale(1);
  int done = 0;
  auto t = Tween::Scale(node, 2, 0.5)->SetEase(Ease::Linear)->SetDelay(0.25)->OnComplete([&] { ++done; });
  loop.Advance(0.2);
  EXPECT_EQ(node.Scale().x, 1);
  node.SetScale(0);  // changed during the delay: the tween starts from here
  // The delay ended at 0.25 s, so this is half of the 0.5 s run: 0 to 2 gives 1. The end falls at
  // 0.25 + 0.5 = 0.75 s.
  AdvanceTo(0.5);
  EXPECT_NEAR(node.Scale().x, 1, 1e-5);
  AdvanceTo(0.749);
  EXPECT_EQ(done, 0);
  AdvanceTo(0.75);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  int done = 0;
  auto stop = Tween::LocalMoveX(node, 100, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++done; });
  loop.Advance(0.25);
  stop->Kill();
  EXPECT_FALSE(stop->IsPlaying());
  loop.Advance(1);
  EXPECT_NEAR(node.Position().x, 25, 1e-4);
  EXPECT_EQ(done, 0);

  auto jump = Tween::LocalMoveX(node, 0, 1)->OnComplete([&] { ++done; });
  // Sets the end value and runs OnComplete inside the call, with no Advance in between.
  jump->Kill(true);
  EXPECT_EQ(node.Position().x, 0);
  EXPECT_EQ(done, 1);
  jump->Kill(true);  // already over
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, MoveReachesAWorldPointUnderATransformedParent) {
  Node& parent = root.AddChild("p");
  parent.SetPosition(100, 100);
  parent.SetScale(2);
  Node& child = parent.AddChild("c");
  // The target is in world space: the local position becomes (300 - 100) / 2 = 100 and (500 - 100)
  // / 2 = 200.
  Tween::Move(child, {300, 500}, 0.3);
  loop.Advance(0.3);
  EXPECT_EQ(child.WorldPosition(), (Vec2{300, 500}));
  EXPECT_EQ(child.Position(), (Vec2{100, 200}));
}

TEST_F(TweenTest, ATweenIsDroppedWhenItsTargetOrOwnerDies) {
  struct Owner : Owned {};
  auto owner = std::make_unique<Owner>();
  int calls = 0, done = 0;
  auto value = Tween::Value(owner->Ref(), 0, 1, 1, [&](float) { ++calls; })->OnComplete([&] { ++done; });
  auto scale = Tween::Scale(node, 5, 1)->OnComplete([&] { ++done; });
  loop.Advance(0.1);
  // Taken as a snapshot, because the number of value callbacks per Advance is not what is tested.
  const int before = calls;
  owner.reset();
  node.Destroy();
  loop.Advance(2);
  EXPECT_EQ(calls, before);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(value->IsPlaying());
  EXPECT_FALSE(scale->IsPlaying());
  scale->Kill(true);  // nothing left to complete on
  EXPECT_EQ(done, 0);
  EXPECT_EQ(loop.PendingCount(), 0);

  // Cancelling the owner's work through the loop stops its tweens too.
  Node& other = root.AddChild("o");
  auto t = Tween::Fade(other, 0, 1);
  loop.CancelAll(other.Ref());
  EXPECT_FALSE(t->IsPlaying());
}

// Uses TEST and not the fixture, whose Loop member would become the current loop.
TEST(TweenNoLoopTest, ATweenWithoutALoopSaysSo) {
  ASSERT_EQ(Loop::Current(), nullptr);
  support::LogCapture log;
  Node n;
  auto t = Tween::Scale(n, 2, 1);
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_TRUE(log.HasError({"no loop"}));
}

}  // namespace
}  // namespace wp

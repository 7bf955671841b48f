// The path tween: a node moved along a Catmull-Rom curve through points at constant speed,
// bound to its node and cancellable like every tween.
#include "engine/Loop.h"
#include "engine/Node.h"
#include "engine/PathCurve.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wp {
namespace {

float Dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(PathCurveTest, PassesThroughEveryPointAndMatchesTheCatmullRomFormula) {
  const Vec2 a{0, 0}, b{100, -80}, c{300, 40};
  PathCurve curve({a, b, c});
  EXPECT_EQ(curve.At(0), a);
  EXPECT_EQ(curve.At(1), c);
  // The waypoint is on the curve: the closest sample to it is within a pixel.
  float closest = 1e9f;
  for (int i = 0; i <= 1000; ++i) closest = std::min(closest, Dist(curve.At(i / 1000.0f), b));
  EXPECT_LT(closest, 0.5f);
  // Uniform Catmull-Rom with held ends: the midpoint of the first segment.
  const Vec2 mid = CatmullRom(a, a, b, c, 0.5f);
  EXPECT_NEAR(mid.x,
              0.5f * (2 * a.x + (b.x - a.x) * 0.5f + (2 * a.x - 5 * a.x + 4 * b.x - c.x) * 0.25f +
                      (3 * a.x - a.x - 3 * b.x + c.x) * 0.125f),
              1e-3f);
  // Constant speed: equal fractions cover equal lengths.
  float first = 0, last = 0;
  for (int i = 0; i < 10; ++i) first += Dist(curve.At(i / 100.0f), curve.At((i + 1) / 100.0f));
  for (int i = 90; i < 100; ++i) last += Dist(curve.At(i / 100.0f), curve.At((i + 1) / 100.0f));
  EXPECT_NEAR(first, last, curve.Length() * 0.01f);
  EXPECT_NEAR(first, curve.Length() * 0.1f, curve.Length() * 0.01f);
}

TEST(PathCurveTest, DegenerateCurvesStayPut) {
  EXPECT_EQ(PathCurve({}).At(0.5f), (Vec2{0, 0}));
  EXPECT_EQ(PathCurve({{5, 6}}).At(0.5f), (Vec2{5, 6}));
  EXPECT_EQ(PathCurve({{5, 6}, {5, 6}}).At(0.5f), (Vec2{5, 6}));
}

class PathTweenTest : public ::testing::Test {
 protected:
  Loop loop;
  Node root{"Root"};
  Node& node = root.AddChild("n");
};

TEST_F(PathTweenTest, WalksTheCurveFromWhereTheNodeIsWhenItBegins) {
  node.SetPosition(10, 10);
  auto tween = Tween::Path(node, {{110, -70}, {310, 50}}, 1.0)->SetDelay(0.5);
  node.SetPosition(0, 0);  // the start is read when the tween's time begins
  PathCurve expected({{0, 0}, {110, -70}, {310, 50}});
  loop.Advance(0.5 + 0.25);
  EXPECT_LT(Dist(node.WorldPosition(), expected.At(0.25f)), 0.01f);
  loop.Advance(0.5);
  EXPECT_LT(Dist(node.WorldPosition(), expected.At(0.75f)), 0.01f);
  loop.Advance(0.25);
  EXPECT_EQ(node.WorldPosition(), (Vec2{310, 50}));
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(PathTweenTest, WorksInWorldSpaceUnderAMovedParentAndInsideASequence) {
  Node& parent = root.AddChild("p");
  parent.SetPosition(100, 200);
  Node& child = parent.AddChild("c");
  bool done = false;
  Sequence::Create(child.Ref(), {Sequence::Interval{0.2}, Tween::Path(child, {{0, 0}, {50, 50}}, 0.3)})
      ->OnComplete([&] { done = true; });
  loop.Advance(0.5);
  EXPECT_TRUE(done);
  EXPECT_EQ(child.WorldPosition(), (Vec2{50, 50}));
  EXPECT_EQ(child.Position(), (Vec2{-50, -150}));
}

TEST_F(PathTweenTest, KilledOrOrphanedTweensStopMoving) {
  auto tween = Tween::Path(node, {{100, 0}}, 1.0);
  loop.Advance(0.5);
  const Vec2 at = node.Position();
  tween->Kill();
  loop.Advance(1);
  EXPECT_EQ(node.Position(), at);

  Node& doomed = root.AddChild("d");
  bool completed = false;
  Tween::Path(doomed, {{100, 0}}, 1.0)->OnComplete([&] { completed = true; });
  loop.Advance(0.5);
  doomed.Destroy();
  loop.Advance(1);  // no use of the dead node (sanitizers), no completion
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace wp

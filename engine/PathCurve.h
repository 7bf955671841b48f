#pragma once
// A smooth curve through points (Catmull-Rom, uniform, ends held), walked at constant speed:
// At(f) is the point a fraction f of the curve's length from its start. Path tweens move nodes
// along it.
#include "engine/Geometry.h"

#include <vector>

namespace wp {

// The uniform Catmull-Rom segment from p1 (t = 0) to p2 (t = 1).
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t);

class PathCurve {
 public:
  // Through every point in order; fewer than two points make a curve that stays put.
  explicit PathCurve(std::vector<Vec2> points);

  // The point at a fraction 0..1 of the length (clamped); exactly the first and last point at
  // the ends.
  Vec2 At(float fraction) const;
  float Length() const { return length_; }
  const std::vector<Vec2>& Points() const { return points_; }

 private:
  // Point at parameter u in 0..segments (segment index plus the local t).
  Vec2 AtParameter(float u) const;

  std::vector<Vec2> points_;
  std::vector<float> table_;  // arc length at evenly spaced parameters
  float length_ = 0;
};

}  // namespace wp

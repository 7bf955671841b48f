/*
 * Builds a table of running arc length once, in the constructor, then answers each query by
 * inverting it. At turns a fraction into a target distance, finds the samples around it by binary
 * search and passes the interpolated parameter to AtParameter, which picks four control points for
 * CatmullRom.
 */
#include "engine/PathCurve.h"

#include <algorithm>
#include <cmath>

namespace wp {
namespace {

// Samples per segment for the length table; enough for a pixel-exact walk on screen.
constexpr int kSamplesPerSegment = 32;

float Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  auto axis = [&](float a, float b, float c, float d) {
    return 0.5f * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}

PathCurve::PathCurve(std::vector<Vec2> points) : points_(std::move(points)) {
  if (points_.size() < 2) return;
  const int samples = static_cast<int>(points_.size() - 1) * kSamplesPerSegment;
  table_.reserve(static_cast<std::size_t>(samples) + 1);
  table_.push_back(0);
  Vec2 last = points_.front();
  for (int i = 1; i <= samples; ++i) {
    const Vec2 p = AtParameter(static_cast<float>(i) / kSamplesPerSegment);
    length_ += Distance(last, p);
    table_.push_back(length_);
    last = p;
  }
}

// Needs at least two points, or the clamp range for i would be inverted; the constructor and At
// both check this first. With three points, u = 2 gives i = 1 and t = 1, the end of the last
// segment.
Vec2 PathCurve::AtParameter(float u) const {
  const int segments = static_cast<int>(points_.size()) - 1;
  int i = std::clamp(static_cast<int>(u), 0, segments - 1);
  const float t = std::clamp(u - static_cast<float>(i), 0.0f, 1.0f);
  auto at = [&](int k) { return points_[static_cast<std::size_t>(std::clamp(k, 0, segments))]; };
  return CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
}

Vec2 PathCurve::At(float fraction) const {
  if (points_.empty()) return {};
  if (points_.size() < 2 || !(fraction > 0)) return points_.front();
  if (fraction >= 1) return points_.back();
  if (length_ <= 0) return points_.front();
  const float target = fraction * length_;
  const auto it = std::lower_bound(table_.begin(), table_.end(), target);
  // A tiny fraction can underflow to target 0 and match entry 0, so hi starts at 1 to keep hi - 1
  // valid.
  const std::size_t hi = std::max<std::size_t>(1, static_cast<std::size_t>(it - table_.begin()));
  const float l0 = table_[hi - 1], l1 = table_[hi];
  // With l0 = 10, l1 = 14 and target 11, within is 0.25.
  const float within = l1 > l0 ? (target - l0) / (l1 - l0) : 0;
  return AtParameter((static_cast<float>(hi - 1) + within) / kSamplesPerSegment);
}

}  // namespace wp

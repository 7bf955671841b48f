#pragma once
// 2D points, colours and affine transforms in logical pixels (origin top-left, y down).
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Positive degrees turn clockwise on screen (y points down).
  static Affine Rotate(float degrees) {
    if (degrees == 0) return {};
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this * o: apply o first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Inverse; nullopt for a collapsed transform (a scale of 0 somewhere).
  std::optional<Affine> Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float id = 1.0f / det;
    return Affine{d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
};

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nullopt for anything else.
  static std::optional<Color> Parse(std::string_view text);
  std::string ToHex() const;  // "#RRGGBBAA"
  friend bool operator==(Color x, Color y) = default;
};

}  // namespace wp

// Sprites of the settings, profile and rating popups: round switches, their glyphs, the avatar
// frames and the unlit star.
#include "app/Canvas.h"
#include "app/Palette.h"
#include "app/Sprites.h"

#include <algorithm>
#include <cmath>

namespace wp::app {
namespace {

using namespace palette;

// Registers the round switch faces, the glyphs that go with them, the avatar frames and the unlit
// star. The glyphs are separate sprites without a face of their own, so a face and a glyph can be
// combined freely. Their positions are fractions of w and h while stroke widths follow the shorter
// side, so an uneven node stretches the shape but not the line thickness. A sprite with a margin
// has to add it to its coordinates and pass the same margin to Add.
constexpr Color kBlack = Rgb(0x000000);
constexpr Color kWhite = Rgb(0xFFFFFF);
constexpr Color kOffBody = Rgb(0x8C93BF);

// A round raised switch face with a soft shadow.
constexpr Margin kRoundMargin{8, 8, 8, 14};

void RoundFace(Canvas& c, float w, float h, Color body) {
  const float r = std::min(w, h) / 2;
  // w and h exclude the margin, so the centre is moved by it: for a 150 x 150 node it is (83, 83)
  // with r = 75. A margin other than kRoundMargin in Add would put the face off the node.
  const float cx = kRoundMargin.left + w / 2, cy = kRoundMargin.top + h / 2;
  c.Shadow([&](Canvas& m) { m.Circle(cx, cy, r, kBlack); }, 0, 5, 10, 0.25f);
  // The insets are fixed units. The base is lowered by 2, so its dark edge shows 1 unit above the
  // light disc and 5 below, and the body leaves a light ring 3 units wide.
  c.Circle(cx, cy + 2, r - 1, Shade(body, -0.25f));
  c.Circle(cx, cy, r - 4, Shade(body, 0.30f));
  c.Circle(cx, cy, r - 7, body);
}

void Note(Canvas& c, float w, float h, Color ink) {
  const float s = std::min(w, h);
  c.Ellipse(w * 0.32f, h * 0.72f, s * 0.13f, s * 0.10f, ink);
  c.Ellipse(w * 0.70f, h * 0.64f, s * 0.13f, s * 0.10f, ink);
  c.Line({w * 0.43f, h * 0.72f}, {w * 0.43f, h * 0.22f}, s * 0.07f, ink);
  c.Line({w * 0.81f, h * 0.64f}, {w * 0.81f, h * 0.14f}, s * 0.07f, ink);
  // The beam rises by 0.08 h from left to right, the same as the note heads, and covers the upper
  // ends of both stems.
  c.Polygon({{w * 0.43f, h * 0.18f}, {w * 0.84f, h * 0.10f}, {w * 0.84f, h * 0.24f}, {w * 0.43f, h * 0.32f}}, ink);
}

}  // namespace

void AddSettingsSprites(SpriteRegistry& r) {
  // Both faces share RoundFace and the same margin and differ in colour alone, so switching
  // between them does not move the button.
  r.Add(
      "button_round", {150, 150}, [](Canvas& c, float w, float h) { RoundFace(c, w, h, kSecondary); }, kRoundMargin);
  r.Add(
      "button_round_off", {150, 150}, [](Canvas& c, float w, float h) { RoundFace(c, w, h, kOffBody); }, kRoundMargin);
  r.Add("icon_music", {64, 64}, [](Canvas& c, float w, float h) { Note(c, w, h, kWhite); });
  r.Add("icon_sound", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h);
    c.Rect(w * 0.10f, h * 0.38f, w * 0.16f, h * 0.24f, kWhite);
    // The cone starts at 0.24 w, inside the box that ends at 0.26 w, so no seam shows between
    // them.
    c.Polygon({{w * 0.24f, h * 0.38f}, {w * 0.48f, h * 0.16f}, {w * 0.48f, h * 0.84f}, {w * 0.24f, h * 0.62f}}, kWhite);
    // A sound wave is two strokes that meet at mid-height, standing in for an arc; the second pair
    // is the larger wave.
    c.Line({w * 0.62f, h * 0.36f}, {w * 0.68f, h * 0.50f}, s * 0.07f, kWhite);
    c.Line({w * 0.68f, h * 0.50f}, {w * 0.62f, h * 0.64f}, s * 0.07f, kWhite);
    c.Line({w * 0.76f, h * 0.24f}, {w * 0.86f, h * 0.50f}, s * 0.07f, kWhite);
    c.Line({w * 0.86f, h * 0.50f}, {w * 0.76f, h * 0.76f}, s * 0.07f, kWhite);
  });
  // The "off" overlay: a red bar across the switch, with a white rim.
  r.Add("icon_off", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h);
    // The same line twice, wide white and then narrow red. On 64 x 64 the widths are 10.88 and
    // 6.4, which leaves a white rim of 2.24 on either side.
    c.Line({w * 0.18f, h * 0.18f}, {w * 0.82f, h * 0.82f}, s * 0.17f, kWhite);
    c.Line({w * 0.18f, h * 0.18f}, {w * 0.82f, h * 0.82f}, s * 0.10f, kDanger);
  });
  r.Add("icon_language", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h), rr = s * 0.40f;
    c.Ring(w / 2, h / 2, rr, s * 0.06f, kWhite);
    // The lines use the ring's radius for their ends, so they stay joined to it when rr changes.
    c.Line({w / 2 - rr, h / 2}, {w / 2 + rr, h / 2}, s * 0.05f, kWhite);
    c.Line({w / 2, h / 2 - rr}, {w / 2, h / 2 + rr}, s * 0.05f, kWhite);
    c.Ring(w / 2, h / 2, rr * 0.45f, s * 0.05f, kWhite);
  });
  r.Add("icon_profile", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h);
    c.Circle(w / 2, h * 0.34f, s * 0.17f, kWhite);
    // In a square node the shoulders reach 0.80 + 0.22 = 1.02 of the height, so the lower edge of
    // the canvas trims them slightly.
    c.Ellipse(w / 2, h * 0.80f, s * 0.32f, s * 0.22f, kWhite);
  });
  r.Add("icon_share", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h);
    const Vec2 a{w * 0.72f, h * 0.22f}, b{w * 0.28f, h * 0.50f}, d{w * 0.72f, h * 0.78f};
    // Lines first, so the dots cover their ends.
    c.Line(a, b, s * 0.07f, kWhite);
    c.Line(b, d, s * 0.07f, kWhite);
    c.Circle(a.x, a.y, s * 0.13f, kWhite);
    c.Circle(b.x, b.y, s * 0.13f, kWhite);
    c.Circle(d.x, d.y, s * 0.13f, kWhite);
  });
  r.Add("icon_connect", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h);
    c.Circle(w * 0.36f, h * 0.34f, s * 0.14f, kWhite);
    c.Ellipse(w * 0.36f, h * 0.76f, s * 0.26f, s * 0.18f, kWhite);
    // The second figure is painted later and a little darker, which keeps the two apart where
    // their shoulders overlap.
    c.Circle(w * 0.70f, h * 0.30f, s * 0.12f, Shade(kWhite, -0.15f));
    c.Ellipse(w * 0.72f, h * 0.68f, s * 0.22f, s * 0.16f, Shade(kWhite, -0.15f));
  });
  r.Add("icon_rate", {64, 64}, [](Canvas& c, float w, float h) {
    c.Star(w / 2, h * 0.53f, std::min(w, h) * 0.46f, std::min(w, h) * 0.20f, 5, kWhite);
  });
  r.Add("icon_quit", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h), t = s * 0.07f;
    c.Line({w * 0.16f, h * 0.16f}, {w * 0.16f, h * 0.84f}, t, kWhite);
    c.Line({w * 0.16f, h * 0.16f}, {w * 0.52f, h * 0.16f}, t, kWhite);
    c.Line({w * 0.16f, h * 0.84f}, {w * 0.52f, h * 0.84f}, t, kWhite);
    // The shaft and both head strokes meet at (0.88, 0.50), pointing out through the open side of
    // the bracket.
    c.Line({w * 0.40f, h * 0.50f}, {w * 0.88f, h * 0.50f}, t, kWhite);
    c.Line({w * 0.88f, h * 0.50f}, {w * 0.72f, h * 0.34f}, t, kWhite);
    c.Line({w * 0.88f, h * 0.50f}, {w * 0.72f, h * 0.66f}, t, kWhite);
  });
  // Avatar frames of the profile grid: the chosen one gold, the others a quiet rim.
  r.Add("avatar_frame", {120, 120}, [](Canvas& c, float w, float h) {
    c.RoundedRect(0, 0, w, h, 22, Rgb(0xE8EAF6));
    // Inset by 4 with the radius reduced from 22 to 18, so the rim keeps its width around the
    // corners.
    c.RoundedRect(4, 4, w - 8, h - 8, 18, kWhite);
  });
  r.Add("avatar_frame_on", {120, 120},
        [](Canvas& c, float w, float h) {
          // Repeats the left and top of the margin given at the end of this call; change them
          // together. The larger bottom margin takes the shadow, which is moved 3 down.
          constexpr float m = 6;
          c.Shadow([&](Canvas& k) { k.RoundedRect(m, m, w, h, 22, kBlack); }, 0, 3, 6, 0.25f);
          c.RoundedRect(m, m, w, h, 22, kPrimary);
          c.RoundedRect(m + 6, m + 6, w - 12, h - 12, 16, Rgb(0xFFF3CC));
        },
        {6, 6, 6, 10});
  r.Add("star_dark", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h);
    // Same centre height as the "star" sprite and almost the same radius (0.48 against 0.49), so
    // one can replace the other without a visible jump.
    c.Star(w / 2, h * 0.53f, s * 0.48f, s * 0.22f, 5, Rgb(0x9FA8DA));
    c.Star(w / 2, h * 0.53f, s * 0.38f, s * 0.17f, 5, Rgb(0xC5CAE9));
  });
}

}  // namespace wp::app

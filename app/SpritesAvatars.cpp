// Twelve player portraits: a coloured disc, a face, a hair style and one extra each.
#include "app/Canvas.h"
#include "app/Palette.h"
#include "app/Sprites.h"
#include "state/PlayerAvatars.h"

#include <iterator>
#include <string>

namespace wp::app {
namespace {

using namespace palette;

// Draws a player portrait from one table row of four colours, a hair style and an extra. Avatar
// works in a 96-unit box and depends on its paint order: disc, hair behind the head, shoulders,
// face, top hair, features, extra, then a circular trim and a white ring. Some hair styles paint
// in two places, behind the head and on top, so a new style has to be considered in both.
// AddAvatarSprites registers one sprite per row, under the name PlayerAvatarSprite returns for its
// index.
enum class Hair { Crop, Long, Bun, Curly, Bald, Spiky, Bob, Wavy };
// A look has a single extra, painted after the face and hair so that it lies over them.
enum class Extra { None, Glasses, Beard, Cap, Bow, Headphones, Freckles, Earrings };

// The rows of kLooks fill these fields by position. Swapping two of the colours would still
// compile and just paint the portrait wrongly.
struct Look {
  Color bg, skin, hair, shirt;
  Hair style;
  Extra extra;
};

constexpr Color kInk = Rgb(0x1F2340);

// The row index is the avatar number used for the sprite name, so reordering rows gives existing
// numbers a different portrait.
constexpr Look kLooks[12] = {
    {Rgb(0xFFB400), Rgb(0xF1C7A5), Rgb(0x4E342E), Rgb(0x3049D1), Hair::Crop, Extra::None},
    {Rgb(0x2ECC71), Rgb(0x8D5B3E), Rgb(0x1B1B1B), Rgb(0xFFFFFF), Hair::Curly, Extra::Earrings},
    {Rgb(0x29B6F6), Rgb(0xFFDFC4), Rgb(0xE0A040), Rgb(0xC62828), Hair::Long, Extra::Bow},
    {Rgb(0xC62828), Rgb(0xC68A63), Rgb(0x2B2B2B), Rgb(0xFFC107), Hair::Spiky, Extra::Glasses},
    {Rgb(0x7E57C2), Rgb(0xF3D1B5), Rgb(0xA0522D), Rgb(0x2ECC71), Hair::Bun, Extra::Freckles},
    {Rgb(0x3049D1), Rgb(0x6B4330), Rgb(0x111111), Rgb(0xFFB400), Hair::Bald, Extra::Beard},
    {Rgb(0xFF7EB3), Rgb(0xFFE0C8), Rgb(0x2B1A12), Rgb(0x283593), Hair::Bob, Extra::Headphones},
    {Rgb(0x26A69A), Rgb(0xD9A47E), Rgb(0x6D4C41), Rgb(0xE8EAF6), Hair::Crop, Extra::Cap},
    {Rgb(0xFFD54F), Rgb(0xA86B4A), Rgb(0x3E2723), Rgb(0x7E57C2), Hair::Wavy, Extra::None},
    {Rgb(0x5C6BC0), Rgb(0xF5CBA7), Rgb(0xC0C0C0), Rgb(0x26A69A), Hair::Crop, Extra::Glasses},
    {Rgb(0xEF6C00), Rgb(0xFBD9C0), Rgb(0xD84315), Rgb(0x1F2340), Hair::Curly, Extra::Freckles},
    {Rgb(0x8BC34A), Rgb(0x7B4A33), Rgb(0x1A1A1A), Rgb(0xC62828), Hair::Long, Extra::Earrings},
};

void Avatar(Canvas& c, float w, float h, const Look& look) {
  // Drawn in a 96-unit box, scaled to the canvas.
  const float s = std::min(w, h) / 96.0f, ox = (w - 96 * s) / 2, oy = (h - 96 * s) / 2;
  // X and Y shift and scale a position, while S scales a length without the shift. In a 120 x 96
  // node s is 1 and ox is 12, so X(48) is 60 but S(48) stays 48.
  auto X = [&](float x) { return ox + x * s; };
  auto Y = [&](float y) { return oy + y * s; };
  auto S = [&](float v) { return v * s; };
  const float cx = 48;

  c.Circle(X(cx), Y(48), S(47), look.bg);
  c.Ellipse(X(cx), Y(22), S(36), S(18), Rgb(0xFFFFFF, 36));

  // Hair that falls behind the head.
  if (look.style == Hair::Long) c.Ellipse(X(cx), Y(56), S(29), S(34), look.hair);
  if (look.style == Hair::Bob) c.Ellipse(X(cx), Y(46), S(28), S(26), look.hair);
  if (look.style == Hair::Wavy) {
    // Five circles at x = 24, 36, 48, 60 and 72, alternating between y = 60 and 64, make the wavy
    // ends below the main ellipse.
    for (int i = 0; i < 5; ++i) c.Circle(X(cx - 24 + i * 12.0f), Y(60 + (i % 2) * 4.0f), S(9), look.hair);
    c.Ellipse(X(cx), Y(44), S(27), S(26), look.hair);
  }

  // Shoulders and neck.
  c.Ellipse(X(cx), Y(100), S(36), S(30), look.shirt);
  c.Rect(X(cx - 7), Y(62), S(14), S(12), Shade(look.skin, -0.12f));
  c.Ellipse(X(cx), Y(74), S(10), S(5), Shade(look.shirt, -0.15f));

  // Ears and face.
  c.Circle(X(cx - 22), Y(47), S(5), Shade(look.skin, -0.06f));
  c.Circle(X(cx + 22), Y(47), S(5), Shade(look.skin, -0.06f));
  c.Ellipse(X(cx), Y(45), S(21), S(24), look.skin);

  // Hair on top.
  switch (look.style) {
    // A cap of hair plus two sideburns at x = 26..31 and 65..70, which overlap the edges of the
    // face at 27 and 69.
    case Hair::Crop:
      c.Ellipse(X(cx), Y(29), S(22), S(12), look.hair);
      c.Rect(X(cx - 22), Y(29), S(5), S(12), look.hair);
      c.Rect(X(cx + 17), Y(29), S(5), S(12), look.hair);
      break;
    case Hair::Long:
    case Hair::Bob:
      // Long and Bob share this fringe and differ in the ellipse painted behind the head.
      c.Ellipse(X(cx), Y(28), S(23), S(12), look.hair);
      c.Polygon({{X(cx - 23), Y(28)}, {X(cx + 4), Y(26)}, {X(cx - 8), Y(38)}, {X(cx - 22), Y(44)}}, look.hair);
      break;
    case Hair::Bun:
      c.Circle(X(cx), Y(14), S(10), look.hair);
      c.Ellipse(X(cx), Y(29), S(22), S(11), look.hair);
      break;
    case Hair::Curly:
      // Seven curls 7 units apart run from x = 27 to 69, the width of the face. With a radius of
      // 7.5 they overlap; even ones sit at y = 28 and odd ones at 24.
      for (int i = 0; i < 7; ++i) c.Circle(X(cx - 21 + i * 7.0f), Y(27 + ((i % 2) ? -3.0f : 1.0f)), S(7.5f), look.hair);
      break;
    case Hair::Spiky:
      c.Polygon({{X(cx - 22), Y(36)},
                 {X(cx - 18), Y(14)},
                 {X(cx - 9), Y(24)},
                 {X(cx - 2), Y(8)},
                 {X(cx + 6), Y(22)},
                 {X(cx + 16), Y(10)},
                 {X(cx + 17), Y(26)},
                 {X(cx + 22), Y(36)},
                 {X(cx + 14), Y(30)},
                 {X(cx - 14), Y(30)}},
                look.hair);
      break;
    // No hair here, just a shine on the scalp. look.hair still matters for a bald look, since the
    // beard uses it.
    case Hair::Bald: c.Ellipse(X(cx - 7), Y(28), S(6), S(3), Rgb(0xFFFFFF, 60)); break;
    case Hair::Wavy: c.Ellipse(X(cx + 4), Y(28), S(21), S(11), look.hair); break;
  }

  // Eyes, cheeks and a smile (a dark crescent).
  for (float ex : {cx - 8.5f, cx + 8.5f}) {
    c.Circle(X(ex), Y(46), S(2.8f), kInk);
    // The glint is moved right and up in both eyes instead of being mirrored, so the light seems
    // to come from one side.
    c.Circle(X(ex + 0.9f), Y(45), S(0.9f), Rgb(0xFFFFFF));
  }
  c.Circle(X(cx - 14), Y(54), S(3.5f), Rgb(0xFF5A7A, 60));
  c.Circle(X(cx + 14), Y(54), S(3.5f), Rgb(0xFF5A7A, 60));
  c.Ellipse(X(cx), Y(56), S(7.5f), S(5), Shade(kDanger, -0.3f));
  // The skin-coloured ellipse covers the upper part of the red one: it ends at y = 57.4 and the
  // red one at 61, so 3.6 units of smile remain in the middle. It must match the face colour.
  c.Ellipse(X(cx), Y(53.2f), S(8.5f), S(4.2f), look.skin);

  switch (look.extra) {
    case Extra::None: break;
    case Extra::Glasses:
      for (float ex : {cx - 9.0f, cx + 9.0f}) c.Ring(X(ex), Y(46), S(6.5f), S(1.8f), kInk);
      c.Line({X(cx - 2.5f), Y(45)}, {X(cx + 2.5f), Y(45)}, S(1.6f), kInk);
      break;
    case Extra::Beard:
      c.Polygon({{X(cx - 21), Y(46)},
                 {X(cx - 18), Y(60)},
                 {X(cx - 8), Y(69)},
                 {X(cx), Y(70)},
                 {X(cx + 8), Y(69)},
                 {X(cx + 18), Y(60)},
                 {X(cx + 21), Y(46)},
                 {X(cx + 15), Y(52)},
                 {X(cx + 8), Y(60)},
                 {X(cx - 8), Y(60)},
                 {X(cx - 15), Y(52)}},
                look.hair);
      // The beard starts at y = 60 and overlaps the smile, which reaches 61, so a mouth is painted
      // again on top.
      c.Ellipse(X(cx), Y(58), S(6), S(2.5f), Shade(kDanger, -0.3f));
      break;
    case Extra::Cap:
      // Slightly larger than the Crop hair, so the cap hides its crown and leaves the ends of the
      // sideburns showing.
      c.Ellipse(X(cx), Y(28), S(23), S(13), kDanger);
      c.Rect(X(cx - 23), Y(28), S(46), S(5), kDanger);
      c.RoundedRect(X(cx - 4), Y(29), S(32), S(6), S(3), Shade(kDanger, -0.25f));
      c.Circle(X(cx), Y(16), S(2.5f), Shade(kDanger, -0.25f));
      break;
    case Extra::Bow:
      c.Polygon({{X(cx + 8), Y(20)}, {X(cx + 22), Y(12)}, {X(cx + 22), Y(28)}}, kBadge);
      c.Polygon({{X(cx + 8), Y(20)}, {X(cx - 6), Y(12)}, {X(cx - 6), Y(28)}}, kBadge);
      // The knot covers the point (56, 20) where the two triangles meet.
      c.Circle(X(cx + 8), Y(20), S(3.5f), Shade(kBadge, -0.25f));
      break;
    case Extra::Headphones:
      c.Ring(X(cx), Y(44), S(26), S(4), kInk);
      c.RoundedRect(X(cx - 31), Y(38), S(9), S(18), S(4), kSecondary);
      c.RoundedRect(X(cx + 22), Y(38), S(9), S(18), S(4), kSecondary);
      break;
    case Extra::Freckles:
      // Three dots per cheek, the middle one 2.5 units lower. The == tests are exact because fx
      // comes from the same literals and 13.5 has an exact float value.
      for (float fx : {-15.0f, -12.0f, -13.5f, 12.0f, 15.0f, 13.5f})
        c.Circle(X(cx + fx), Y(fx < 0 ? 51 + (fx == -13.5f ? 2.5f : 0) : 51 + (fx == 13.5f ? 2.5f : 0)), S(0.9f),
                 Shade(look.skin, -0.45f));
      break;
    case Extra::Earrings:
      c.Circle(X(cx - 22), Y(55), S(2.6f), kBadge);
      c.Circle(X(cx + 22), Y(55), S(2.6f), kBadge);
      break;
  }

  // Cuts off what leaves the disc, such as the shoulders, whose ellipse reaches y = 130. The ring
  // has to come afterwards: it runs along the cut and hides the edge, and trimming later would
  // shave it.
  c.KeepInsideCircle(X(cx), Y(48), S(46));
  c.Ring(X(cx), Y(48), S(46.5f), S(3), Rgb(0xFFFFFF));
}

}  // namespace

void AddAvatarSprites(SpriteRegistry& r) {
  // Stops the build when a player avatar is added or removed without changing the table, so the
  // loop below cannot run past its end.
  static_assert(std::size(kLooks) == kPlayerAvatarCount, "one look per player avatar");
  for (int i = 0; i < kPlayerAvatarCount; ++i) {
    // The lambda keeps its own copy of the row, independent of the loop.
    const Look look = kLooks[i];
    r.Add(PlayerAvatarSprite(i), {96, 96}, [look](Canvas& c, float w, float h) { Avatar(c, w, h, look); });
  }
}

}  // namespace wp::app

// Rewards and markers: coin, gem, star, strike cross, gift box and lid, trophies, round badges.
#include "app/Canvas.h"
#include "app/Palette.h"
#include "app/Sprites.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wp::app {
namespace {

using namespace palette;

// Paints the reward and marker pictures as stacks of flat shapes, back to front, and registers
// them by name. A draw function gets the node's width and height and sizes its shapes mainly as
// fractions of them, so the picture follows the node. AddArtSprites is the entry point: it stores
// plain functions, or lambdas that bind a place, a round or a pair of colours, and the drawing
// happens later, when a sprite is rendered. No sprite here declares a margin, so room for a shadow
// is taken from the node's rect itself.
constexpr Color kBlack = Rgb(0x000000);
constexpr Color kWhite = Rgb(0xFFFFFF);

// Trophy uses rim for the handles, outline and stem, body for the filled faces, and light for the
// highlight and the plate behind the digit.
struct Metal {
  Color body, rim, light;
};

// Indexed by place - 1, so place 1 reads entry 0. The loop in AddArtSprites runs to 5 and has to
// stay in step with the length.
constexpr Metal kTrophyMetals[5] = {
    {Rgb(0xFFD54F), Rgb(0xC98A00), Rgb(0xFFF3B8)},  // 1: gold
    {Rgb(0xDDE3E8), Rgb(0x8797A4), Rgb(0xFFFFFF)},  // 2: silver
    {Rgb(0xE39B62), Rgb(0x98572B), Rgb(0xF8CFA8)},  // 3: bronze
    {Rgb(0x9FA8DA), Rgb(0x4F5BA8), Rgb(0xDCE0F5)},  // 4: steel blue
    {Rgb(0xB9A3E0), Rgb(0x6F4DB5), Rgb(0xE8DEF8)},  // 5: lavender
};

void Coin(Canvas& c, float w, float h) {
  // A radius of 0.47 instead of 0.5 leaves room for the dark copy moved down below: on 64 x 64, r
  // is 30.08 and that copy ends at 32 + 1.80 + 30.08 = 63.88, still inside the rect.
  const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.47f;
  c.Circle(cx, cy + r * 0.06f, r, Shade(kCoinRim, -0.25f));
  c.Circle(cx, cy, r, kCoinRim);
  c.Circle(cx, cy - r * 0.02f, r * 0.86f, kCoin);
  c.Ring(cx, cy - r * 0.02f, r * 0.70f, r * 0.06f, Shade(kCoinRim, 0.25f));
  // The darker star goes first and 0.04 r lower than the bright one, which makes the bright one
  // look raised.
  c.Star(cx, cy + r * 0.02f, r * 0.42f, r * 0.18f, 5, Shade(kCoinRim, 0.1f));
  c.Star(cx, cy - r * 0.02f, r * 0.42f, r * 0.18f, 5, Shade(kCoin, 0.35f));
  c.Ellipse(cx - r * 0.34f, cy - r * 0.42f, r * 0.24f, r * 0.12f, Rgb(0xFFFFFF, 120));
}

void Gem(Canvas& c, float w, float h) {
  // Centres a square of side s in the rect, and P maps 0..1 coordinates into it. For 100 x 64, s
  // is 64 and ox is 18, so the tip P(0.5, 0.92) lands on (50, 58.88).
  const float s = std::min(w, h), ox = (w - s) / 2, oy = (h - s) / 2;
  auto P = [&](float x, float y) { return Vec2{ox + x * s, oy + y * s}; };
  const Vec2 tl = P(0.30f, 0.20f), tr = P(0.70f, 0.20f), gl = P(0.06f, 0.40f), gr = P(0.94f, 0.40f),
             tip = P(0.5f, 0.92f);
  // The crown and the pavilion share these corner points, so neighbouring facets meet without gaps
  // when a point is moved.
  const Vec2 tm = P(0.5f, 0.20f), gml = P(0.33f, 0.40f), gmr = P(0.67f, 0.40f);
  // Rim: the whole outline, a little larger.
  c.Polygon({P(0.29f, 0.16f), P(0.71f, 0.16f), P(0.99f, 0.40f), P(0.5f, 0.98f), P(0.01f, 0.40f)}, kGemRim);
  // Crown.
  c.Polygon({tl, tr, gr, gl}, Shade(kGem, 0.25f));
  // These three triangles cover the middle of the crown; its base colour stays visible as the two
  // outer facets.
  c.Polygon({tl, tm, gml}, Shade(kGem, 0.55f));
  c.Polygon({tm, tr, gmr}, Shade(kGem, 0.35f));
  c.Polygon({gml, tm, gmr}, Shade(kGem, 0.70f));
  // Pavilion.
  c.Polygon({gl, gml, tip}, Shade(kGem, -0.10f));
  c.Polygon({gml, gmr, tip}, kGem);
  c.Polygon({gmr, gr, tip}, Shade(kGem, -0.28f));
  c.Star(ox + s * 0.30f, oy + s * 0.30f, s * 0.10f, s * 0.025f, 4, Rgb(0xFFFFFF, 230));
}

void GoldStar(Canvas& c, float w, float h) {
  const float cx = w / 2, cy = h * 0.53f, r = std::min(w, h) * 0.49f;
  // The layers are a dark edge, the body, the face and a small highlight. The face keeps the
  // body's ratio of inner to outer radius (0.36 / 0.80 = 0.45), so the rim follows the same
  // outline.
  c.Star(cx, cy + r * 0.05f, r, r * 0.45f, 5, Shade(kCoinRim, -0.2f));
  c.Star(cx, cy, r, r * 0.45f, 5, Rgb(0xE8A800));
  c.Star(cx, cy - r * 0.02f, r * 0.80f, r * 0.36f, 5, kGoldText);
  c.Star(cx - r * 0.12f, cy - r * 0.16f, r * 0.30f, r * 0.12f, 5, Rgb(0xFFF1B0));
}

void Cross(Canvas& c, float w, float h, Color ink, Color edge) {
  const float s = std::min(w, h), d = s * 0.30f, cx = w / 2, cy = h / 2;
  // Both edge strokes have to come before the ink, or the second one would cut across the first
  // ink stroke. At s = 64 the widths are 19.2 and 12.16, which leaves a rim of 3.52 on either
  // side. An edge with alpha 0 skips this step.
  if (edge.a) {
    c.Line({cx - d, cy - d}, {cx + d, cy + d}, s * 0.30f, edge);
    c.Line({cx + d, cy - d}, {cx - d, cy + d}, s * 0.30f, edge);
  }
  c.Line({cx - d, cy - d}, {cx + d, cy + d}, s * 0.19f, ink);
  c.Line({cx + d, cy - d}, {cx - d, cy + d}, s * 0.19f, ink);
}

void GiftBox(Canvas& c, float w, float h) {
  const Color body = kSecondary, ribbon = kBadge;
  // The callback repeats the rectangle of the face below, so a change to one belongs in both. The
  // face ends at 0.94 h, and the strip beneath it takes the shadow.
  c.Shadow([&](Canvas& m) { m.RoundedRect(w * 0.04f, 0, w * 0.92f, h * 0.94f, 10, kBlack); }, 0, h * 0.04f, 8, 0.3f);
  c.RoundedRectGradient(w * 0.04f, 0, w * 0.92f, h * 0.94f, 10, Shade(body, 0.15f), Shade(body, -0.15f));
  c.Rect(w * 0.04f, 0, w * 0.92f, h * 0.08f, Rgb(0x000000, 50));  // the lid's shade
  // 0.41 + 0.18 / 2 = 0.5, so the ribbon is centred; GiftLid uses the same fractions and the two
  // ribbons share an axis when box and lid are centred on each other.
  c.Rect(w * 0.41f, 0, w * 0.18f, h * 0.94f, Shade(ribbon, -0.05f));
  c.Rect(w * 0.44f, 0, w * 0.04f, h * 0.94f, Shade(ribbon, 0.4f));
  c.RoundedRect(w * 0.10f, h * 0.16f, w * 0.05f, h * 0.64f, 3, Rgb(0xFFFFFF, 45));
}

void GiftLid(Canvas& c, float w, float h) {
  const Color body = Shade(kSecondary, 0.12f), ribbon = kBadge;
  // The lid fills the lower 46% of the rect: at h = 96 the band is 44.16 high and starts at 51.84.
  // The bow is placed relative to top and reaches up into the free part.
  const float band = h * 0.46f, top = h - band;
  // The bow: two loops and a knot above the lid.
  c.Ellipse(w * 0.36f, top - h * 0.12f, w * 0.14f, h * 0.22f, Shade(ribbon, -0.25f));
  c.Ellipse(w * 0.64f, top - h * 0.12f, w * 0.14f, h * 0.22f, Shade(ribbon, -0.25f));
  c.Ellipse(w * 0.36f, top - h * 0.13f, w * 0.10f, h * 0.15f, ribbon);
  c.Ellipse(w * 0.64f, top - h * 0.13f, w * 0.10f, h * 0.15f, ribbon);
  c.Ellipse(w * 0.36f, top - h * 0.11f, w * 0.04f, h * 0.07f, Shade(ribbon, -0.35f));
  c.Ellipse(w * 0.64f, top - h * 0.11f, w * 0.04f, h * 0.07f, Shade(ribbon, -0.35f));
  // Painted after the loops, so the lid hides their lower ends, which reach 0.10 h below top.
  c.Shadow([&](Canvas& m) { m.RoundedRect(0, top, w, band, 10, kBlack); }, 0, 4, 6, 0.3f);
  c.RoundedRectGradient(0, top, w, band, 10, Shade(body, 0.2f), Shade(body, -0.1f));
  c.Rect(w * 0.41f, top, w * 0.18f, band, Shade(ribbon, -0.05f));
  c.Rect(w * 0.44f, top, w * 0.04f, band, Shade(ribbon, 0.4f));
  // The knot straddles the lid's upper edge, so it has to follow the lid or its lower part would
  // be covered.
  c.Circle(w * 0.5f, top - h * 0.02f, h * 0.12f, Shade(ribbon, -0.1f));
  c.Circle(w * 0.5f, top - h * 0.04f, h * 0.08f, Shade(ribbon, 0.2f));
}

void Trophy(Canvas& c, float w, float h, int place) {
  // place must be 1 to 5, as the loop in AddArtSprites ensures, because it indexes the table
  // directly.
  const Metal& m = kTrophyMetals[place - 1];
  const float cx = w / 2;
  // Handles.
  c.Ring(cx - w * 0.30f, h * 0.26f, w * 0.13f, w * 0.045f, m.rim);
  c.Ring(cx + w * 0.30f, h * 0.26f, w * 0.13f, w * 0.045f, m.rim);
  // Bowl: a rim on top, rounded below.
  c.Ellipse(cx, h * 0.20f, w * 0.34f, h * 0.36f, m.rim);
  // The rectangle ends at 0.20 h, the ellipse's centre line, which gives the bowl straight sides
  // above and a round bottom below. The body repeats the pair slightly smaller.
  c.Rect(cx - w * 0.34f, h * 0.04f, w * 0.68f, h * 0.16f, m.rim);
  c.Ellipse(cx, h * 0.20f, w * 0.30f, h * 0.32f, m.body);
  c.Rect(cx - w * 0.30f, h * 0.06f, w * 0.60f, h * 0.14f, m.body);
  c.Rect(cx - w * 0.36f, h * 0.03f, w * 0.72f, h * 0.05f, Shade(m.rim, -0.1f));
  c.Ellipse(cx - w * 0.14f, h * 0.24f, w * 0.06f, h * 0.14f, Alpha(m.light, 180));
  // Stem and base.
  c.Polygon({{cx - w * 0.06f, h * 0.52f},
             {cx + w * 0.06f, h * 0.52f},
             {cx + w * 0.10f, h * 0.70f},
             {cx - w * 0.10f, h * 0.70f}},
            m.rim);
  c.RoundedRect(cx - w * 0.22f, h * 0.68f, w * 0.44f, h * 0.07f, 3, m.body);
  c.RoundedRect(cx - w * 0.32f, h * 0.75f, w * 0.64f, h * 0.22f, 6, kTileCovered);
  c.RoundedRect(cx - w * 0.32f, h * 0.75f, w * 0.64f, h * 0.03f, 2, Shade(kTileCovered, 0.3f));
  c.RoundedRect(cx - w * 0.14f, h * 0.79f, w * 0.28f, h * 0.14f, 4, m.light);
  // The digit is centred on the plate: 0.79 + 0.14 / 2 = 0.86.
  c.Text(std::to_string(place), cx, h * 0.86f, h * 0.12f, true, kPanelText);
}

void RoundBadge(Canvas& c, float w, float h, const std::string& label) {
  const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.44f;
  c.Shadow([&](Canvas& s) { s.Circle(cx, cy, r, kBlack); }, 0, r * 0.08f, r * 0.18f, 0.35f);
  c.Circle(cx, cy, r, kWhite);
  c.Circle(cx, cy, r * 0.86f, Shade(kBadge, -0.2f));
  c.Circle(cx, cy - r * 0.03f, r * 0.82f, kBadge);
  c.Ellipse(cx, cy - r * 0.45f, r * 0.5f, r * 0.22f, Rgb(0xFFFFFF, 70));
  c.Text(label, cx, cy, r * 1.0f, true, kPanelText, r * 1.4f);
}

void DoubleBadge(Canvas& c, float w, float h) {
  const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.47f;
  // Fourteen points with an inner radius of 0.80 r give a shallow, seal-like edge; the shadow
  // repeats the outline of the white star.
  c.Shadow([&](Canvas& s) { s.Star(cx, cy, r, r * 0.80f, 14, kBlack); }, 0, r * 0.06f, r * 0.12f, 0.35f);
  c.Star(cx, cy, r, r * 0.80f, 14, kWhite);
  c.Star(cx, cy, r * 0.92f, r * 0.74f, 14, kDanger);
  c.Circle(cx, cy, r * 0.66f, Shade(kDanger, 0.08f));
  c.Text("2x", cx, cy, r * 0.78f, true, kWhite, r * 1.2f, r * 0.05f, Shade(kDanger, -0.4f));
}

// Light behind an opening gift: soft gold rays and a halo that fades outwards.
void Glow(Canvas& c, float w, float h) {
  const float cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.5f;
  constexpr int kRays = 12;
  constexpr float kPi = 3.14159265f;
  for (int i = 0; i < kRays; ++i) {
    // Rays are 30 degrees apart, and half is 15 * 0.45 = 6.75 degrees, so a ray is 13.5 degrees
    // wide with a gap of 16.5 before the next.
    const float a = 2 * kPi * static_cast<float>(i) / kRays, half = kPi / kRays * 0.45f;
    c.Polygon({{cx, cy},
               {cx + r * std::cos(a - half), cy + r * std::sin(a - half)},
               {cx + r * std::cos(a + half), cy + r * std::sin(a + half)}},
              Rgb(0xFFD54F, 120));
  }
  // Eight faint discs shrink from 0.62 r to about 0.14 r. They pile up at the centre, while the
  // outer band gets a single layer, and this produces the fade without a gradient.
  for (int k = 0; k < 8; ++k) c.Circle(cx, cy, r * 0.62f * (1 - static_cast<float>(k) / 9), Rgb(0xFFF3C4, 34));
}

}  // namespace

void AddArtSprites(SpriteRegistry& r) {
  r.Add("coin", {64, 64}, Coin);
  r.Add("gem", {64, 64}, Gem);
  r.Add("star", {64, 64}, GoldStar);
  r.Add("strike", {64, 64}, [](Canvas& c, float w, float h) { Cross(c, w, h, kDanger, kWhite); });
  r.Add("strike_slot", {64, 64}, [](Canvas& c, float w, float h) {
    // The cross is drawn solid and faded as a whole afterwards. Translucent ink would show a
    // brighter patch where the strokes overlap.
    Cross(c, w, h, Rgb(0xFFFFFF), Rgb(0x000000, 0));
    c.Fade(0.22f);
  });
  r.Add("gift_box", {160, 120}, GiftBox);
  r.Add("gift_lid", {176, 96}, GiftLid);
  r.Add("glow", {256, 256}, Glow);
  for (int place = 1; place <= 5; ++place) {
    // place is captured by value because the stored lambda outlives the loop.
    r.Add("trophy_" + std::to_string(place), {96, 112},
          [place](Canvas& c, float w, float h) { Trophy(c, w, h, place); });
  }
  for (int round = 1; round <= 3; ++round) {
    r.Add("badge_round_" + std::to_string(round), {80, 80},
          [round](Canvas& c, float w, float h) { RoundBadge(c, w, h, std::to_string(round)); });
  }
  r.Add("badge_2x", {96, 96}, DoubleBadge);
}

}  // namespace wp::app

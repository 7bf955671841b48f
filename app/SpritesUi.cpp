// Stage, panels, buttons, keys, answer tiles, fields, slider parts and icons.
#include "app/Canvas.h"
#include "app/Palette.h"
#include "app/Sprites.h"

#include <algorithm>
#include <cmath>

namespace wp::app {
namespace {

using namespace palette;

// Registers the interface kit, from the stage and panels to buttons, keys, answer rows, sliders
// and icons. Shadowed, RaisedFace and Gear are shared painters, while AddButton and AddKey
// register families of sprites that differ in name and colour. A sprite with a shadow keeps its
// margin in a local that serves twice, as the offset of its shapes and as the margin passed to
// Add; if the two differed, the body would no longer sit on the node's rect. Corner radii of
// stretchable bodies are often capped by the node's size, so small nodes stay well formed.
constexpr Color kBlack = Rgb(0x000000);
constexpr Color kWhite = Rgb(0xFFFFFF);

// A body with a soft drop shadow (offset 0,6; 25% black) under it.
void Shadowed(Canvas& c, float x, float y, float w, float h, float r, float blur = 12, float dy = 6,
              float opacity = 0.25f) {
  // The shape is painted in black for the shadow alone. Callers draw the body afterwards at the
  // same place, since the shadow has to lie under it.
  c.Shadow([&](Canvas& m) { m.RoundedRect(x, y, w, h, r, kBlack); }, 0, dy, blur, opacity);
}

// A raised button face: a darker base below, a 2 px lighter top edge, a gentle gradient.
void RaisedFace(Canvas& c, float x, float y, float w, float h, float r, Color body, float depth) {
  c.RoundedRect(x, y, w, h, r, Shade(body, -0.22f));
  // depth is the strip of dark base left visible at the bottom. With h = 96 and depth = 6 the
  // light layer is 90 high; the gradient starts 2 lower and is 88 high, so both end on the same
  // line.
  const float fh = h - depth;
  c.RoundedRect(x, y, w, fh, r, Shade(body, 0.35f));
  c.RoundedRectGradient(x, y + 2, w, fh - 2, r, Shade(body, 0.10f), body);
}

void AddButton(SpriteRegistry& r, const char* name, Color body) {
  // The shadow is moved 6 down with a blur of 10, so it needs more room below (18) than above (6).
  const Margin m{10, 6, 10, 18};
  r.Add(
      name, {320, 96},
      [=](Canvas& c, float w, float h) {
        // Half the height is the limit for the corner: a 96-high button gets 16, a 24-high one
        // gets 12.
        const float rad = std::min(16.0f, h / 2);
        Shadowed(c, m.left, m.top, w, h, rad, 10, 6, 0.25f);
        RaisedFace(c, m.left, m.top, w, h, rad, body, 6);
      },
      m);
}

// base is a parameter of its own because the plain key has a palette colour for it, while the
// special key derives one from its body.
void AddKey(SpriteRegistry& r, const char* name, Color body, Color base) {
  const Margin m{3, 2, 3, 8};
  r.Add(
      name, {64, 84},
      [=](Canvas& c, float w, float h) {
        // At the native 64 x 84 this gives 64 * 0.22 = 14.08; the cap of 16 applies once the
        // shorter side exceeds about 72.
        const float rad = std::min(16.0f, std::min(w, h) * 0.22f);
        Shadowed(c, m.left, m.top, w, h, rad, 6, 4, 0.20f);
        c.RoundedRect(m.left, m.top, w, h, rad, base);
        // The face is 5 units shorter than the base, which shows below it as the key's front edge.
        c.RoundedRectGradient(m.left, m.top, w, h - 5, rad, Shade(body, 0.0f), Shade(body, -0.04f));
      },
      m);
}

// A gear: a toothed disc with a hole.
void Gear(Canvas& c, float cx, float cy, float r, Color col) {
  constexpr int kTeeth = 8;
  for (int i = 0; i < kTeeth; ++i) {
    // Eight teeth, 45 degrees apart, starting on the right.
    const float a = static_cast<float>(i) * 6.2831853f / kTeeth;
    const float ca = std::cos(a), sa = std::sin(a);
    const float tw = r * 0.22f;
    // A tooth runs from 0.6 r to r along its angle, and n is the sideways offset. For i = 0 it
    // spans x from cx + 0.6 r to cx + r and y from cy - 0.22 r to cy + 0.22 r.
    const Vec2 o{cx + ca * r, cy + sa * r}, in{cx + ca * r * 0.6f, cy + sa * r * 0.6f};
    const Vec2 n{-sa * tw, ca * tw};
    c.Polygon({{in.x + n.x, in.y + n.y}, {o.x + n.x, o.y + n.y}, {o.x - n.x, o.y - n.y}, {in.x - n.x, in.y - n.y}},
              col);
  }
  // Painted last, the ring covers the roots of the teeth and leaves the middle open, so the hole
  // needs no erasing.
  c.Ring(cx, cy, r * 0.78f, r * 0.42f, col);
}

}  // namespace

// Names() returns the sprites in the order of these calls, so moving a call also moves the sprite
// in the gallery.
void AddUiSprites(SpriteRegistry& r) {
  // The stage: an indigo gradient with two soft spotlights and a few sparkles.
  r.Add(
      "stage", {720, 1280},
      [](Canvas& c, float w, float h) {
        c.RoundedRectGradient(0, 0, w, h, 0, kStageTop, kStageBottom);
        // The two beams mirror each other (0.10 matches 0.90, 0.62 matches 0.38) and cross in the
        // middle. Alpha 9 of 255 is about 3.5%, so they barely lighten the gradient.
        c.Polygon({{w * 0.10f, 0}, {w * 0.26f, 0}, {w * 0.62f, h * 0.72f}, {w * 0.18f, h * 0.78f}}, Rgb(0xFFFFFF, 9));
        c.Polygon({{w * 0.74f, 0}, {w * 0.90f, 0}, {w * 0.82f, h * 0.78f}, {w * 0.38f, h * 0.72f}}, Rgb(0xFFFFFF, 9));
        c.Ellipse(w * 0.5f, h * 0.02f, w * 0.55f, h * 0.09f, Rgb(0x6A5ACD, 40));
        struct Spark {
          // x and y are fractions of the stage, but s is a size in logical units, so sparkles move
          // with the stage and do not grow with it.
          float x, y, s;
        };
        constexpr Spark kSparks[] = {{0.08f, 0.12f, 5}, {0.92f, 0.08f, 4}, {0.84f, 0.30f, 3},    {0.12f, 0.42f, 3},
                                     {0.94f, 0.55f, 4}, {0.05f, 0.66f, 3}, {0.70f, 0.18f, 2.5f}, {0.30f, 0.06f, 3}};
        for (const Spark& s : kSparks) {
          // A faint halo and a small bright core: s = 5 gives radii of 8 and 2.25.
          c.Circle(w * s.x, h * s.y, s.s * 1.6f, Rgb(0xFFFFFF, 14));
          c.Circle(w * s.x, h * s.y, s.s * 0.45f, Rgb(0xFFFFFF, 110));
        }
      },
      {}, 1);

  // Popup and card body: white, radius 28, soft shadow.
  {
    // Fits a blur of 16 moved 6 down: 16 + 6 = 22 below and 16 - 6 = 10 above stay within 26 and
    // 12.
    const Margin m{18, 12, 18, 26};
    r.Add(
        "panel", {600, 400},
        [=](Canvas& c, float w, float h) {
          const float rad = std::min(28.0f, std::min(w, h) / 2);
          Shadowed(c, m.left, m.top, w, h, rad, 16);
          c.RoundedRect(m.left, m.top, w, h, rad, kPanel);
        },
        m);
  }
  // White radius-16 card with a soft shadow; tint it with the image colour.
  {
    const Margin m{12, 8, 12, 20};
    r.Add(
        "rounded_rect", {200, 100},
        [=](Canvas& c, float w, float h) {
          const float rad = std::min(16.0f, std::min(w, h) / 2);
          Shadowed(c, m.left, m.top, w, h, rad, 10);
          // Pure white times the tint gives exactly the tint, while the black shadow stays black.
          c.RoundedRect(m.left, m.top, w, h, rad, kWhite);
        },
        m);
  }
  // Has neither shadow nor margin, so it fills the node's rect from edge to edge.
  r.Add("rounded_rect_flat", {200, 100},
        [](Canvas& c, float w, float h) { c.RoundedRect(0, 0, w, h, std::min(16.0f, std::min(w, h) / 2), kWhite); });
  // Half the shorter side as radius turns the ends into half circles at whatever size.
  r.Add("pill", {200, 48}, [](Canvas& c, float w, float h) { c.RoundedRect(0, 0, w, h, std::min(w, h) / 2, kWhite); });

  AddButton(r, "button_primary", kPrimary);
  AddButton(r, "button_secondary", kSecondary);
  AddButton(r, "button_success", kSuccess);
  AddButton(r, "button_danger", kDanger);

  AddKey(r, "key", kKey, kKeyShadow);
  AddKey(r, "key_special", kKeySpecial, Shade(kKeySpecial, -0.25f));

  // Answer rows: the covered tile carries the gold number badge on its left, the uncovered face
  // a points chip on its right; texts go on top.
  {
    // The cover and the face share this margin, so one replaces the other on the same rect.
    const Margin m{6, 4, 6, 12};
    r.Add(
        "answer_cover", {640, 72},
        [=](Canvas& c, float w, float h) {
          const float rad = std::min(16.0f, h / 2);
          Shadowed(c, m.left, m.top, w, h, rad, 8, 4, 0.30f);
          c.RoundedRect(m.left, m.top, w, h, rad, Shade(kTileCovered, -0.30f));
          c.RoundedRect(m.left, m.top, w, h - 4, rad, Shade(kTileCovered, 0.22f));
          // The same layering as RaisedFace with a depth of 4: this layer and the light one both
          // end 4 above the bottom, and 2 units of light show at the top.
          c.RoundedRectGradient(m.left, m.top + 2, w, h - 6, rad, Shade(kTileCovered, 0.08f), kTileCovered);
          // The badge depends on the height alone, so it keeps its place at the left as the row
          // gets wider. It is centred on the raised part: for h = 72, bx = 42, by = 38 and br =
          // 21.76.
          const float bx = m.left + h * 0.5f, by = m.top + (h - 4) * 0.5f, br = (h - 4) * 0.32f;
          c.Circle(bx, by + 1.5f, br, Shade(kBadge, -0.35f));
          c.Circle(bx, by, br, kBadge);
          c.Ellipse(bx - br * 0.25f, by - br * 0.45f, br * 0.5f, br * 0.25f, Rgb(0xFFFFFF, 90));
        },
        m);
    r.Add(
        "answer_face", {640, 72},
        [=](Canvas& c, float w, float h) {
          const float rad = std::min(16.0f, h / 2);
          Shadowed(c, m.left, m.top, w, h, rad, 8, 4, 0.25f);
          c.RoundedRect(m.left, m.top, w, h, rad, kKeySpecial);
          // Inset by 2 with the radius reduced by 2, which leaves an even border around the
          // corners.
          c.RoundedRect(m.left + 2, m.top + 2, w - 4, h - 4, rad - 2, kTileUncovered);
          // The chip is limited by both sides: at 640 x 72 it is min(140.8, 108) = 108 wide, at
          // 300 x 72 it is 66. It ends 8 units before the right edge.
          const float cw = std::min(w * 0.22f, h * 1.5f);
          c.RoundedRect(m.left + w - cw - 8, m.top + 8, cw, h - 16, std::min(12.0f, (h - 16) / 2), kKeySpecial);
        },
        m);
    r.Add("answer_badge", {48, 48}, [](Canvas& c, float w, float h) {
      const float rr = std::min(w, h) / 2;
      // The dark disc ends exactly on the node's edge, as 0.06 + 0.94 = 1, so no margin is needed.
      c.Circle(w / 2, h / 2 + rr * 0.06f, rr * 0.94f, Shade(kBadge, -0.35f));
      c.Circle(w / 2, h / 2, rr * 0.92f, kBadge);
    });
  }

  // Text field: white with a soft lavender border.
  r.Add("field", {400, 80}, [](Canvas& c, float w, float h) {
    const float rad = std::min(16.0f, h / 2);
    c.RoundedRect(0, 0, w, h, rad, kKeyShadow);
    c.RoundedRect(2, 2, w - 4, h - 4, rad - 2, kWhite);
    // A faint dark line just inside the top edge makes the field look sunken.
    c.RoundedRect(4, 4, w - 8, 4, 2, Rgb(0x1F2340, 14));
  });

  // Slider: a dark groove, a gold fill and a white knob.
  r.Add("slider_track", {400, 20}, [](Canvas& c, float w, float h) {
    c.RoundedRect(0, 0, w, h, h / 2, Rgb(0x12153A));
    // Darkens the upper part of the groove so that it looks hollow.
    c.RoundedRect(1, 1, w - 2, h * 0.45f, h / 2, Rgb(0x000000, 50));
  });
  r.Add("slider_fill", {400, 20},
        [](Canvas& c, float w, float h) { c.RoundedRectGradient(0, 0, w, h, h / 2, Shade(kPrimary, 0.3f), kPrimary); });
  {
    const Margin m{6, 4, 6, 10};
    r.Add(
        "slider_handle", {44, 44},
        [=](Canvas& c, float w, float h) {
          const float rr = std::min(w, h) / 2;
          // The knob is centred on the node's rect, not on the canvas, whose bottom margin is
          // larger than its top one.
          const float cx = m.left + w / 2, cy = m.top + h / 2;
          c.Shadow([&](Canvas& s) { s.Circle(cx, cy, rr, kBlack); }, 0, 3, 6, 0.35f);
          c.Circle(cx, cy, rr, kWhite);
          c.Circle(cx, cy, rr * 0.36f, kPrimary);
        },
        m);
  }
  r.Add("scroll_thumb", {8, 80},
        [](Canvas& c, float w, float h) { c.RoundedRect(0, 0, w, h, w / 2, Rgb(0xFFFFFF, 110)); });

  // Popup title ribbon with folded ends.
  {
    // The top and left margins are zero, so the shapes below start at 0. The tails hang down to h
    // + 12, within the 14 units at the bottom.
    const Margin m{0, 0, 0, 14};
    r.Add(
        "ribbon", {520, 84},
        [=](Canvas& c, float w, float h) {
          // At 520 wide the tail is 48; at 300 it shrinks to 36, which keeps room for the title.
          const float tail = std::min(48.0f, w * 0.12f);
          const Color fold = Shade(kSecondary, -0.40f), end = Shade(kSecondary, -0.15f);
          // The tails reach in to 1.4 * tail while the band starts at tail, so the band painted
          // later hides the joint.
          c.Polygon({{0, h * 0.25f},
                     {tail * 1.4f, h * 0.25f},
                     {tail * 1.4f, h + 12},
                     {0, h + 12},
                     {tail * 0.45f, h * 0.62f + 6}},
                    end);
          c.Polygon({{w, h * 0.25f},
                     {w - tail * 1.4f, h * 0.25f},
                     {w - tail * 1.4f, h + 12},
                     {w, h + 12},
                     {w - tail * 0.45f, h * 0.62f + 6}},
                    end);
          // The dark triangles lie between the band's lower edge and the lowered tails and look
          // like the folded back of the ribbon.
          c.Polygon({{tail, h}, {tail * 1.4f, h}, {tail * 1.4f, h + 12}}, fold);
          c.Polygon({{w - tail, h}, {w - tail * 1.4f, h}, {w - tail * 1.4f, h + 12}}, fold);
          c.RoundedRectGradient(tail, 0, w - 2 * tail, h, 10, Shade(kSecondary, 0.12f), kSecondary);
          c.RoundedRect(tail, 0, w - 2 * tail, 3, 2, Shade(kSecondary, 0.4f));
        },
        m);
  }

  // --- icons (white or coloured glyphs, 64 x 64)
  r.Add("icon_close", {64, 64}, [](Canvas& c, float w, float h) {
    const float rr = std::min(w, h) / 2;
    c.Circle(w / 2, h / 2, rr, kWhite);
    c.Circle(w / 2, h / 2, rr * 0.86f, kDanger);
    // The cross is built from the centre with half length d, so it stays square in an uneven node.
    const float d = rr * 0.36f;
    c.Line({w / 2 - d, h / 2 - d}, {w / 2 + d, h / 2 + d}, rr * 0.2f, kWhite);
    c.Line({w / 2 + d, h / 2 - d}, {w / 2 - d, h / 2 + d}, rr * 0.2f, kWhite);
  });
  r.Add("icon_settings", {64, 64},
        [](Canvas& c, float w, float h) { Gear(c, w / 2, h / 2, std::min(w, h) * 0.44f, kWhite); });
  r.Add("icon_back", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h);
    // The three strokes start at the same point, which forms the arrow's tip.
    c.Line({w * 0.30f, h / 2}, {w * 0.74f, h / 2}, s * 0.12f, kWhite);
    c.Line({w * 0.30f, h / 2}, {w * 0.50f, h * 0.28f}, s * 0.12f, kWhite);
    c.Line({w * 0.30f, h / 2}, {w * 0.50f, h * 0.72f}, s * 0.12f, kWhite);
  });
  r.Add("icon_check", {64, 64}, [](Canvas& c, float w, float h) {
    const float rr = std::min(w, h) / 2;
    c.Circle(w / 2, h / 2, rr, kSuccess);
    // Both strokes share the point (0.44, 0.68), so the elbow has no gap.
    c.Line({w * 0.28f, h * 0.52f}, {w * 0.44f, h * 0.68f}, rr * 0.2f, kWhite);
    c.Line({w * 0.44f, h * 0.68f}, {w * 0.73f, h * 0.36f}, rr * 0.2f, kWhite);
  });
  r.Add("icon_video", {64, 64}, [](Canvas& c, float w, float h) {
    c.RoundedRect(w * 0.06f, h * 0.18f, w * 0.88f, h * 0.64f, std::min(w, h) * 0.14f, kWhite);
    c.Polygon({{w * 0.40f, h * 0.33f}, {w * 0.68f, h * 0.50f}, {w * 0.40f, h * 0.67f}}, kSuccess);
  });
  r.Add("icon_hint", {64, 64}, [](Canvas& c, float w, float h) {
    const float s = std::min(w, h);
    c.Circle(w / 2, h * 0.40f, s * 0.26f, kGoldText);
    // The neck begins at 0.55 h, inside the bulb, which in a square node ends at 0.66 h, so the
    // two merge into one shape.
    c.Polygon({{w * 0.38f, h * 0.55f}, {w * 0.62f, h * 0.55f}, {w * 0.60f, h * 0.72f}, {w * 0.40f, h * 0.72f}},
              kGoldText);
    c.RoundedRect(w * 0.38f, h * 0.74f, w * 0.24f, h * 0.07f, 2, kKeyShadow);
    c.RoundedRect(w * 0.40f, h * 0.83f, w * 0.20f, h * 0.07f, 2, kKeyShadow);
    c.Ellipse(w * 0.43f, h * 0.32f, s * 0.07f, s * 0.10f, Rgb(0xFFFFFF, 150));
  });
  r.Add("icon_delete", {64, 64}, [](Canvas& c, float w, float h) {
    const Color ink = kPanelText;
    c.Polygon({{w * 0.06f, h * 0.5f},
               {w * 0.32f, h * 0.22f},
               {w * 0.94f, h * 0.22f},
               {w * 0.94f, h * 0.78f},
               {w * 0.32f, h * 0.78f}},
              ink);
    // The cross sits right of the middle because the left third of the shape is its point.
    const float d = std::min(w, h) * 0.13f, cx = w * 0.60f;
    // Uses the body colour of the "key_special" sprite, so on that key the cross looks cut out.
    c.Line({cx - d, h / 2 - d}, {cx + d, h / 2 + d}, std::min(w, h) * 0.08f, kKeySpecial);
    c.Line({cx + d, h / 2 - d}, {cx - d, h / 2 + d}, std::min(w, h) * 0.08f, kKeySpecial);
  });
}

}  // namespace wp::app

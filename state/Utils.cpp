/*
 * Helpers for widgets: a counting number animation, filling a parent with copies of a layout, and
 * finding the position of a character within a text. The last one counts visible glyphs in the raw
 * text and looks up the same glyph in the laid-out lines, so both sides must use HasGlyph.
 */
#include "state/Utils.h"

#include "engine/Components.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TextMeasure.h"
#include "engine/Utf8.h"

#include <cmath>
#include <optional>
#include <string>

namespace wp::Utils {

// --- IncreaseAnim

TweenPtr Main::IncreaseAnim(Text* text, long long startValue, long long targetValue, int type) {
  if (!text) return nullptr;
  Node& node = text->GetNode();
  const std::string sign = type == 1 ? "+" : "";
  // Captures the sign by copy because the tween calls this after the function has returned.
  auto show = [text, sign](long long value) { text->text = sign + std::to_string(value); };
  show(startValue);
  // Progress 0..1 rather than the values themselves: a float cannot hold every large count.
  return Tween::Value(node.Ref(), 0.0f, 1.0f, 0.5, [show, startValue, targetValue](float t) {
    // The last step shows the exact target, free of rounding. Before it, 100 to 105 at t 0.25
    // gives 101.25 and shows 101.
    if (t >= 1.0f) return show(targetValue);
    const double value = static_cast<double>(startValue) + static_cast<double>(targetValue - startValue) * t;
    show(static_cast<long long>(std::floor(value)));
  });
}

// --- BatchCreate

std::vector<Node*> Main::BatchCreate(Node* parent, const Layout* layout, int count, bool keepChildren) {
  std::vector<Node*> created;
  // Returns before the children are destroyed, so a count of 0 leaves the existing ones in place.
  if (!parent || !layout || count <= 0) return created;
  if (!keepChildren) parent->DestroyChildren();
  created.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) created.push_back(&layout->Instantiate(*parent));
  return created;
}

// --- GetPosAtText

namespace {

// Spaces and line breaks are not counted, so the numbering holds whether or not the layout keeps
// them.
bool HasGlyph(std::string_view ch) { return ch != " " && ch != "\n"; }

// Centre of glyph `glyph` (counting glyphs only) of the laid-out text, if there is one.
std::optional<Vec2> GlyphCentre(const Text& text, std::size_t glyph) {
  const TextMeasurer& measurer = CurrentTextMeasurer();
  const TextLayout layout = LayOutText(text, text.GetNode().Size(), measurer);
  const float height = measurer.LineHeight(layout.fontSize, text.bold);
  std::size_t seen = 0;
  for (const TextLine& line : layout.lines) {
    const std::vector<std::string_view> chars = utf8::Chars(line.text);
    const std::vector<float> lefts = measurer.GlyphPositions(line.text, layout.fontSize, text.bold);
    // A glyph's centre needs its left edge and the next one, hence the bound on i + 1. Edges 10
    // and 18 give 14 from the line's start.
    for (std::size_t i = 0; i < chars.size() && i + 1 < lefts.size(); ++i) {
      if (!HasGlyph(chars[i])) continue;
      if (seen++ == glyph) {
        return Vec2{line.position.x + (lefts[i] + lefts[i + 1]) / 2, line.position.y + height / 2};
      }
    }
  }
  return std::nullopt;  // cut off by the layout
}

}  // namespace

Vec2 Main::GetPosAtText(float canvasScale, const Text* text, int index, float fontSize) {
  if (!text) {
    log::Error("Utils", "GetPosAtText needs a text widget; got none.");
    return {};
  }
  // Guards the divisions below against zero.
  if (canvasScale <= 0) canvasScale = 1;
  Vec2 local;
  const std::size_t length = utf8::Length(text->text);
  // `index` counts characters from 1, spaces included. In "a b", index 3 covers two glyphs and
  // finds the b, while index 2, the space, falls back to the a. The sign is tested before the
  // cast, which would make a negative index huge.
  if (index > 0 && static_cast<std::size_t>(index) <= length) {
    std::size_t glyphs = 0;  // glyphs among the first `index` characters
    for (std::string_view ch : utf8::Chars(utf8::Prefix(text->text, static_cast<std::size_t>(index)))) {
      glyphs += HasGlyph(ch);
    }
    if (glyphs > 0) {
      if (std::optional<Vec2> centre = GlyphCentre(*text, glyphs - 1)) local = *centre;
    }
  }
  // Only the glyph position is divided by the scale, not the offsets: (40, 20) with scale 2 and
  // fontSize 30 becomes (50, 44). Without a glyph found, the offsets apply to the initial `local`.
  const Vec2 point{local.x / canvasScale + fontSize, local.y / canvasScale + fontSize + 4};
  return text->GetNode().ToWorld(point);
}

}  // namespace wp::Utils

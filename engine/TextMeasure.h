#pragma once
// Text measurement and line layout. The front end implements TextMeasurer with its real fonts;
// FixedAdvanceMeasurer is a deterministic stand-in (every character the same width) for tests
// and headless runs without fonts.
#include "engine/Components.h"
#include "engine/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace wp {

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Size of one line of text (no line breaks) at a font size.
  virtual Vec2 Measure(std::string_view text, float size, bool bold) const = 0;
  // Left edge of each character, then the end of the line: one more entry than characters.
  virtual std::vector<float> GlyphPositions(std::string_view text, float size, bool bold) const = 0;
  // Distance between the tops of two lines.
  virtual float LineHeight(float size, bool bold) const { return size * 1.2f; }
};

class FixedAdvanceMeasurer : public TextMeasurer {
 public:
  // Advance per character as a share of the font size.
  explicit FixedAdvanceMeasurer(float advance = 0.55f, float boldAdvance = 0.6f)
      : advance_(advance), boldAdvance_(boldAdvance) {}
  Vec2 Measure(std::string_view text, float size, bool bold) const override;
  std::vector<float> GlyphPositions(std::string_view text, float size, bool bold) const override;

 private:
  float advance_, boldAdvance_;
};

// Engine().text if set, otherwise a FixedAdvanceMeasurer.
const TextMeasurer& CurrentTextMeasurer();

struct TextLine {
  std::string text;
  Vec2 position;  // top-left of the line inside the box
  float width = 0;
};

struct TextLayout {
  float fontSize = 0;  // after shrinking
  std::vector<TextLine> lines;
  Vec2 size;         // of all lines together
  bool fits = true;  // false if the text overflows the box even at the smallest size
};

// Breaks and aligns a Text's lines inside a box of the given size: '\n' always breaks; with wrap,
// lines also break at spaces (a word longer than the box breaks between characters); with
// shrinkToFit the font shrinks one point at a time down to minFontSize until the text fits.
TextLayout LayOutText(const Text& text, Vec2 box, const TextMeasurer& measurer = CurrentTextMeasurer());

}  // namespace wp

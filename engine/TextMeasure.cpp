/*
 * Breaks a text into lines, measures them and places them in a box. LayOutText runs LayOutAt at
 * the full font size and, if allowed, again at smaller sizes until the result fits; each run
 * breaks the lines anew through BreakLines, because widths change with the size. Widths come from
 * the measurer passed in, so drawing matches the layout only if it uses the same one.
 */
#include "engine/TextMeasure.h"

#include "engine/Engine.h"
#include "engine/Utf8.h"

#include <algorithm>

namespace wp {

// With the default advances, "abcd" at size 20 is 4 * 0.55 * 20 = 44 wide and 20 * 1.2 = 24 high.
Vec2 FixedAdvanceMeasurer::Measure(std::string_view text, float size, bool bold) const {
  const float w = static_cast<float>(utf8::Length(text)) * (bold ? boldAdvance_ : advance_) * size;
  return {w, LineHeight(size, bold)};
}

std::vector<float> FixedAdvanceMeasurer::GlyphPositions(std::string_view text, float size, bool bold) const {
  const std::size_t n = utf8::Length(text);
  std::vector<float> xs(n + 1);
  // Multiplied out for each index, not summed, so the last entry is computed just as Measure
  // computes the width. "ab" at size 20 gives 0, 11, 22.
  for (std::size_t i = 0; i <= n; ++i) xs[i] = static_cast<float>(i) * (bold ? boldAdvance_ : advance_) * size;
  return xs;
}

const TextMeasurer& CurrentTextMeasurer() {
  // Static, so the returned reference stays valid after the call.
  static const FixedAdvanceMeasurer fallback;
  if (Engine().text) return *Engine().text;
  return fallback;
}

namespace {

constexpr float kSlack = 0.01f;  // float noise when a line is exactly as wide as the box

// Fills lines greedily and returns at least one: an empty text gives one empty line, and "a\n"
// gives "a" and "". With wrap, runs of spaces shrink to one and spaces at line ends vanish;
// without it each paragraph is kept as it is.
std::vector<std::string> BreakLines(const Text& t, float size, float maxWidth, const TextMeasurer& m) {
  auto width = [&](std::string_view s) { return m.Measure(s, size, t.bold).x; };
  std::vector<std::string> lines;
  std::string_view rest = t.text;
  while (true) {
    const std::size_t nl = rest.find('\n');
    std::string_view para = rest.substr(0, nl);
    if (!t.wrap) {
      lines.emplace_back(para);
    } else {
      std::string current;
      std::string_view words = para;
      while (!words.empty()) {
        const std::size_t sp = words.find(' ');
        std::string_view word = words.substr(0, sp);
        words = sp == std::string_view::npos ? std::string_view() : words.substr(sp + 1);
        if (word.empty()) continue;
        std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
        // The whole candidate is measured, spaces included. At 11 per character in a box 60 wide,
        // "one" (33) fits but "one two" (77) does not, so "one" becomes a line.
        if (width(candidate) <= maxWidth + kSlack) {
          current = std::move(candidate);
          continue;
        }
        if (!current.empty()) lines.push_back(std::move(current));
        // A moved-from string may hold anything, and the code below relies on current being empty.
        current.clear();
        if (width(word) <= maxWidth + kSlack) {
          current = std::string(word);
          continue;
        }
        for (std::string_view ch : utf8::Chars(word)) {  // a word wider than the box
          std::string next = current + std::string(ch);
          // The emptiness test gives each line at least one character, even in a box narrower than
          // that. In a box 60 wide at 11 per character, "abcdefgh" breaks into "abcde" and "fgh";
          // "fgh" stays open for the next word.
          if (!current.empty() && width(next) > maxWidth + kSlack) {
            lines.push_back(std::move(current));
            current = std::string(ch);
          } else {
            current = std::move(next);
          }
        }
      }
      lines.push_back(std::move(current));
    }
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return lines;
}

TextLayout LayOutAt(const Text& t, float size, Vec2 box, const TextMeasurer& m) {
  TextLayout out;
  out.fontSize = size;
  const float lineHeight = m.LineHeight(size, t.bold);
  float widest = 0;
  for (std::string& s : BreakLines(t, size, box.x, m)) {
    TextLine line;
    // Measured before the string is moved away on the next line.
    line.width = m.Measure(s, size, t.bold).x;
    line.text = std::move(s);
    widest = std::max(widest, line.width);
    out.lines.push_back(std::move(line));
  }
  out.size = {widest, lineHeight * static_cast<float>(out.lines.size())};
  // Goes negative when the text is too tall: 120 in a box of 100 starts at -10 for Middle and at
  // -20 for Bottom.
  const float top = t.valign == VAlign::Top      ? 0
                    : t.valign == VAlign::Middle ? (box.y - out.size.y) / 2
                                                 : box.y - out.size.y;
  for (std::size_t i = 0; i < out.lines.size(); ++i) {
    TextLine& line = out.lines[i];
    // Each line is aligned by its own width, not by the widest one.
    const float x = t.align == HAlign::Left     ? 0
                    : t.align == HAlign::Center ? (box.x - line.width) / 2
                                                : box.x - line.width;
    line.position = {x, top + lineHeight * static_cast<float>(i)};
  }
  // Lines beyond maxLines are kept and only make fits false; a maxLines of 0 or less means no
  // limit.
  out.fits = out.size.y <= box.y + kSlack && widest <= box.x + kSlack &&
             (t.maxLines <= 0 || out.lines.size() <= static_cast<std::size_t>(t.maxLines));
  return out;
}

}  // namespace

TextLayout LayOutText(const Text& text, Vec2 box, const TextMeasurer& measurer) {
  TextLayout layout = LayOutAt(text, text.fontSize, box, measurer);
  if (!text.shrinkToFit) return layout;
  // From size 20 with a minimum of 18 this tries 19, then 18. If none fits, the last layout tried
  // is returned with fits false.
  for (float size = text.fontSize - 1; !layout.fits && size >= text.minFontSize; size -= 1) {
    layout = LayOutAt(text, size, box, measurer);
  }
  return layout;
}

}  // namespace wp

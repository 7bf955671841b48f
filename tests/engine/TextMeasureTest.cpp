#include "engine/TextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

// 10 px per character at size 20 (advance 0.5), lines 24 px apart.
const FixedAdvanceMeasurer kMeasure(0.5f, 0.5f);

Text Label(std::string s) {
  Text t;
  t.text = std::move(s);
  t.fontSize = 20;
  return t;
}

std::vector<std::string> Lines(const TextLayout& l) {
  std::vector<std::string> out;
  for (auto& line : l.lines) out.push_back(line.text);
  return out;
}

TEST(TextMeasureTest, FixedAdvanceCountsCharacters) {
  FixedAdvanceMeasurer m;
  // Characters are counted, not bytes: "ção" is three characters but five bytes in UTF-8.
  EXPECT_FLOAT_EQ(m.Measure("ção", 20, false).x, 3 * 0.55f * 20);
  EXPECT_FLOAT_EQ(m.Measure("abc", 20, true).x, 3 * 0.6f * 20);
  // There is one more position than characters; the last is the end of the text, 2 * 0.55 * 20 =
  // 22.
  EXPECT_EQ(m.GlyphPositions("pé", 20, false), (std::vector<float>{0, 11, 22}));
  EXPECT_FLOAT_EQ(m.LineHeight(20, false), 24);
}

TEST(TextMeasureTest, WrapBreaksAtSpacesAndSplitsOverlongWords) {
  // "three four" is exactly 10 characters and still fits. A 16-letter word is cut after 10, and
  // its remaining 6 letters share a line with the next word. Empty lines are kept, and wrapping
  // collapses runs of spaces. Without wrapping the box width is ignored.
  struct Case {
    std::string text;
    bool wrap;
    std::vector<std::string> lines;
  };
  // The box is 100 px wide: 10 characters.
  for (const Case& c : std::vector<Case>{
           {"one two three four", true, {"one two", "three four"}},
           {"abcdefghijklmnop xy", true, {"abcdefghij", "klmnop xy"}},
           {"first\n\nthird", true, {"first", "", "third"}},
           {"one two three four", false, {"one two three four"}},
           {"  spaced   out  ", true, {"spaced out"}},
       }) {
    Text t = Label(c.text);
    t.wrap = c.wrap;
    EXPECT_EQ(Lines(LayOutText(t, {100, 500}, kMeasure)), c.lines) << c.text;
  }
}

TEST(TextMeasureTest, AlignmentPlacesLinesInTheBox) {
  struct Case {
    HAlign h;
    VAlign v;
    Vec2 first;
  };
  // Two lines, "ab" (20 px) and "abcd" (40 px), total 48 px high, in a 100x100 box.
  for (Case c : {Case{HAlign::Left, VAlign::Top, {0, 0}}, Case{HAlign::Center, VAlign::Middle, {40, 26}},
                 Case{HAlign::Right, VAlign::Bottom, {80, 52}}}) {
    // Each line is aligned by its own width. Centred, "ab" starts at (100 - 20) / 2 = 40 and the
    // block at (100 - 48) / 2 = 26; right and bottom give 80 and 52.
    Text t = Label("ab\nabcd");
    t.align = c.h;
    t.valign = c.v;
    TextLayout l = LayOutText(t, {100, 100}, kMeasure);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].position, c.first);
    EXPECT_FLOAT_EQ(l.lines[1].position.y - l.lines[0].position.y, 24);
    EXPECT_EQ(l.size, (Vec2{40, 48}));
  }
}

TEST(TextMeasureTest, ShrinkToFitLowersTheSizeUntilTheTextFits) {
  Text t = Label("abcdefghijklmnopqrst");  // 200 px at size 20
  EXPECT_FALSE(LayOutText(t, {100, 30}, kMeasure).fits);
  t.shrinkToFit = true;
  TextLayout l = LayOutText(t, {100, 30}, kMeasure);
  EXPECT_TRUE(l.fits);
  EXPECT_FLOAT_EQ(l.fontSize, 10);  // 20 characters * 0.5 * 10 = 100
  // At the minimum size the text is still 20 * 0.5 * 12 = 120 px wide, so shrinking stops there
  // and the layout reports that it does not fit.
  t.minFontSize = 12;
  l = LayOutText(t, {100, 30}, kMeasure);
  EXPECT_FALSE(l.fits);
  EXPECT_FLOAT_EQ(l.fontSize, 12);

  // Wrapped text shrinks until its lines fit the height.
  Text w = Label("aaaa bbbb cccc dddd");
  w.wrap = true;
  w.shrinkToFit = true;
  // At size 20 the two lines are 48 px high, too tall for 40. At 16 a line holds 12 characters, so
  // the breaks stay the same and the height is 38.4 px.
  l = LayOutText(w, {100, 40}, kMeasure);
  EXPECT_TRUE(l.fits);
  EXPECT_EQ(l.lines.size(), 2u);
  EXPECT_FLOAT_EQ(l.fontSize, 16);  // two lines of 19.2 px; at 17 they are 40.8 px together
}

}  // namespace
}  // namespace wp

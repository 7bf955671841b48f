// Text measurement with the real fonts.
#include "AppTestUtil.h"

namespace wp::apptest {
namespace {

// Measures and lays out text with real font files, which each fixture test loads afresh through
// RealFonts. The checks compare widths with each other or with a box, not with fixed pixel values.
class FontsTest : public ::testing::Test, public RealFonts {};

TEST_F(FontsTest, GlyphPositionsCountCharactersNotBytes) {
  const std::string word = "coração";  // 7 characters, 9 bytes
  const std::vector<float> xs = measurer->GlyphPositions(word, 32, false);
  // Seven characters give eight positions: one before each and one after the last, which equals
  // the full width.
  ASSERT_EQ(xs.size(), 8u);
  EXPECT_EQ(xs.front(), 0);
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]) << i;
  EXPECT_FLOAT_EQ(xs.back(), measurer->Measure(word, 32, false).x);
}

TEST_F(FontsTest, WidthsFollowSizeAndWeight) {
  const float regular = measurer->Measure("SUNSCREEN", 32, false).x;
  EXPECT_GT(measurer->Measure("SUNSCREEN", 32, true).x, regular);
  // For a regular width of 200, anything from 388 to 412 passes, as glyph widths need not double
  // exactly.
  EXPECT_NEAR(measurer->Measure("SUNSCREEN", 64, false).x, 2 * regular, 0.06 * regular);
  EXPECT_NEAR(measurer->Measure("SUNSCREEN", 32.4f, false).x, regular * 32.4f / 32, 0.5f) << "fractional sizes scale";
  EXPECT_GT(measurer->LineHeight(32, false), 32);
  EXPECT_EQ(measurer->Measure("", 32, false).x, 0);
}

TEST_F(FontsTest, LayoutWrapsAndShrinksWithRealWidths) {
  Text t;
  t.text = "NAME SOMETHING PEOPLE PACK FOR A DAY AT THE BEACH";
  t.fontSize = 34;
  t.bold = true;
  t.wrap = true;
  TextLayout two = LayOutText(t, {616, 84}, *measurer);
  EXPECT_EQ(two.lines.size(), 2u);
  EXPECT_TRUE(two.fits);
  t.shrinkToFit = true;
  t.minFontSize = 20;
  // Less than half the earlier width, so the text must shrink, though not below 20.
  TextLayout small = LayOutText(t, {300, 84}, *measurer);
  EXPECT_LT(small.fontSize, 34);
  EXPECT_TRUE(small.fits);
  for (const TextLine& line : small.lines) EXPECT_LE(line.width, 300.5f);
}

TEST(FontsLoad, AMissingFontIsNamed) {
  app::Fonts fonts;
  TempDir empty;
  EXPECT_FALSE(fonts.Load({empty.path.string()}));
  EXPECT_NE(fonts.Error().find("DejaVuSans.ttf"), std::string::npos) << fonts.Error();
  EXPECT_EQ(fonts.Get(32, false), nullptr);
}

}  // namespace
}  // namespace wp::apptest

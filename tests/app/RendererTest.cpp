// The renderer against known frames: pixels of simple trees drawn headless.
#include "AppTestUtil.h"

#include "app/Palette.h"
#include "engine/Components.h"

namespace wp::apptest {
namespace {

// The value is packed as 0xRRGGBB with no alpha, the form in which pixels are compared here. It is
// expected both in the bars outside the stage and on bare stage where no node paints.
constexpr std::uint32_t kLetterbox = 0x0B0D26;

// Adds a child holding a plain coloured Image. The position counts from the parent, so a rect at
// (0, 0) inside a node at (100, 100) shows at (100, 100). The returned reference lets a test
// deactivate, turn or nest under the node, and the order of calls under one parent is the drawing
// order.
Node& Rect(Node& parent, const char* name, float x, float y, float w, float h, Color c) {
  Node& n = parent.AddChild(name);
  n.SetRect(x, y, w, h);
  n.Add<Image>().color = c;
  return n;
}

constexpr Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

class RendererTest : public ::testing::Test, public HeadlessStage {};

TEST_F(RendererTest, LaterSiblingsDrawOnTopAndInactiveNodesNot) {
  Rect(root, "Red", 100, 100, 200, 200, kRed);
  Rect(root, "Blue", 200, 200, 200, 200, kBlue);
  Rect(root, "Hidden", 0, 600, 100, 100, kGreen).SetActive(false);
  Draw();
  // Red spans 100 to 300 and Blue 200 to 400 on both axes, so (250, 250) lies in the overlap and
  // must be blue. (50, 650) lies inside the inactive green rect and must look like bare stage.
  struct Case {
    int x, y;
    std::uint32_t want;
  } cases[] = {
      {150, 150, 0xFF0000}, {250, 250, 0x0000FF}, {350, 350, 0x0000FF}, {50, 50, kLetterbox}, {50, 650, kLetterbox}};
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(RendererTest, OpacityGroupsMultiplyDownTheTree) {
  // A black backing lets the opacity be read straight from the grey level of the white rects above
  // it.
  Rect(root, "Black", 0, 0, 400, 400, kBlack);
  Node& group = root.AddChild("Group");
  group.SetOpacity(0.5f);
  Node& inner = group.AddChild("Inner");
  inner.SetOpacity(0.5f);
  Rect(group, "Half", 0, 0, 100, 100, kWhite);
  Rect(inner, "Quarter", 200, 0, 100, 100, kWhite);
  Draw();
  // White at 0.5 over black is about 128, 0x80; under both groups 0.5 x 0.5 leaves a quarter,
  // about 64, 0x40. The distance of 2 leaves room for rounding.
  EXPECT_LE(ColourDistance(Pixel(50, 50), 0x808080), 2);
  EXPECT_LE(ColourDistance(Pixel(250, 50), 0x404040), 2);
}

TEST_F(RendererTest, ScrollViewsClipAndMoveTheirContent) {
  Node& view = Rect(root, "View", 100, 100, 200, 200, kBlack);
  Node& content = view.AddChild("Content");
  content.SetRect(0, 0, 200, 600);
  Rect(content, "Red", 0, 0, 200, 600, kRed);
  // The band starts at y 250 of the content and the view at stage y 100, so unscrolled it would
  // cover 350 to 400, wholly below the view's end at 300. A missing clip would therefore show as
  // green at (150, 350).
  Rect(content, "Band", 0, 250, 200, 50, kGreen);
  view.Add<ScrollView>().SetContent(&content);
  Draw();
  EXPECT_EQ(Pixel(150, 150), 0xFF0000u);
  EXPECT_EQ(Pixel(150, 350), kLetterbox) << "content below the view is clipped";
  // The offset is subtracted: the band moves to 250 to 300 and enters the view, while the
  // content's top moves to stage y 0. The red above y 100 must then be cut off, which the probe at
  // y 90 checks.
  view.Get<ScrollView>()->SetOffset(100);
  Draw();
  EXPECT_EQ(Pixel(150, 260), 0x00FF00u) << "the band moved up by the offset";
  EXPECT_EQ(Pixel(150, 90), kLetterbox) << "content above the view is clipped";
}

TEST_F(RendererTest, RotationAndScaleTurnAroundThePivot) {
  Node& bar = Rect(root, "Bar", 300, 300, 200, 40, kRed);
  bar.SetPivot({0.5f, 0.5f});
  bar.SetRect(300, 300, 200, 40);  // the centre stays at (400, 320)
  // A quarter turn about (400, 320) makes the 200 x 40 bar cover x 380 to 420 and y 220 to 420,
  // whichever way it turns. So (400, 230) gains the colour and (310, 320), inside the unturned
  // bar, loses it.
  bar.SetRotation(90);
  Node& big = Rect(root, "Big", 100, 900, 50, 50, kBlue);
  big.SetPivot({0.5f, 0.5f});
  big.SetRect(100, 900, 50, 50);
  // Doubling about the centre (125, 925) gives 75 to 175 by 875 to 975, which takes in (80, 880).
  // Growth from the top left corner would start at (100, 900) and miss that point.
  big.SetScale(2);
  Draw();
  EXPECT_EQ(Pixel(400, 230), 0xFF0000u) << "a turned bar reaches up";
  EXPECT_EQ(Pixel(310, 320), kLetterbox) << "and no longer sideways";
  EXPECT_EQ(Pixel(80, 880), 0x0000FFu) << "scaled twice about its centre";
}

TEST(RendererView, LetterBoxesTheStageIntoAnyOutput) {
  HeadlessStage stage(360, 1280);  // half as wide: the stage is 360 x 640, centred
  Rect(stage.root, "White", 0, 0, 720, 1280, kWhite);
  stage.Draw();
  const app::View& v = stage.frontend->GetView();
  // The width limits the scale: 360 / 720 is 0.5, while the height alone would allow 1. The stage
  // is then 640 high and leaves (1280 - 640) / 2 = 320 above it.
  EXPECT_FLOAT_EQ(v.scale, 0.5f);
  EXPECT_FLOAT_EQ(v.offsetY, 320);
  SDL_Renderer* r = stage.frontend->GetRenderer().Sdl();
  // Reads one pixel in output coordinates, so the bars can be reached too. The pitch of 4 is one
  // ARGB8888 pixel, and the mask drops alpha to match the 0xRRGGBB constants.
  auto out = [&](int x, int y) {
    SDL_Rect px{x, y, 1, 1};
    std::uint32_t c = 0;
    SDL_RenderReadPixels(r, &px, SDL_PIXELFORMAT_ARGB8888, &c, 4);
    return c & 0xFFFFFF;
  };
  EXPECT_EQ(out(10, 10), kLetterbox);
  EXPECT_EQ(out(10, 330), 0xFFFFFFu);
  // The stage ends at 320 + 640 = 960, so row 1000 is in the lower bar.
  EXPECT_EQ(out(10, 1000), kLetterbox);
}

TEST_F(RendererTest, AStaticFrameMakesNoTextures) {
  Node& panel = root.AddChild("Panel");
  panel.SetRect(20, 20, 600, 300);
  panel.Add<Image>().sprite = "panel";
  Node& label = panel.AddChild("Label");
  label.SetRect(20, 20, 560, 60);
  Text& text = label.Add<Text>();
  text.text = "Hello";
  text.color = app::palette::kPanelText;
  Node& coin = root.AddChild("Coin");
  coin.SetRect(40, 400, 64, 64);
  coin.Add<Image>().sprite = "coin";
  Draw();
  // The panel, the coin and the line of text need at least one texture each. The count is a
  // running total, so an unchanged value after the second frame means that everything was reused.
  const auto made = frontend->GetRenderer().TexturesCreated();
  EXPECT_GE(made, 3u);
  Draw();
  EXPECT_EQ(frontend->GetRenderer().TexturesCreated(), made);
  text.text = "Hello again";
  Draw();
  EXPECT_EQ(frontend->GetRenderer().TexturesCreated(), made + 1) << "only the changed line is rendered";
}

TEST_F(RendererTest, SpritesCoverTheirRectWholeAndShadeAroundIt) {
  Rect(root, "Red", 0, 0, 720, 600, kRed);
  Node& panel = root.AddChild("Panel");
  panel.SetRect(100, 100, 400, 300);
  panel.Add<Image>().sprite = "panel";
  Draw();
  // Opaque white over the whole rect, the corners aside: no seam where the opaque middle meets
  // the blended frame around it.
  for (int y = 130; y < 370; y += 3) {
    // The samples stay inside the panel's 100 to 500 by 100 to 400 and skip 30 rows at the top and
    // bottom to miss the corners. ASSERT stops at the first bad pixel instead of reporting
    // thousands.
    for (int x = 104; x < 496; x += 7) ASSERT_EQ(Pixel(x, y), 0xFFFFFFu) << x << "," << y;
  }
  // Five rows below the panel's edge at 400. Black blended over pure red can only lower the red
  // byte, so green and blue must stay 0.
  const std::uint32_t below = Pixel(300, 405);
  EXPECT_LT((below >> 16) & 0xFF, 250u) << "the shadow darkens what is below the panel";
  EXPECT_EQ(below & 0xFFFF, 0u) << "and is black over red";
  EXPECT_EQ(Pixel(300, 460), 0xFF0000u) << "the shadow ends";
  panel.SetOpacity(0.5f);  // blended as a whole when faded
  Draw();
  // White at half strength over red keeps red at 255 and brings green and blue to about 128, hence
  // 0xFF8080.
  EXPECT_LE(ColourDistance(Pixel(300, 250), 0xFF8080), 2);
}

TEST_F(RendererTest, AMissingSpriteDrawsACheckerAndLogsOnce) {
  Logs logs;
  Node& n = root.AddChild("Odd");
  n.SetRect(0, 0, 96, 96);
  n.Add<Image>().sprite = "no_such_sprite";
  Draw();
  // The second frame meets the same missing name again; the count of 1 shows that the miss is not
  // logged per frame.
  Draw();
  EXPECT_EQ(logs.Count("no_such_sprite"), 1);
  EXPECT_EQ(Pixel(4, 4), 0xFF00FFu);
  EXPECT_EQ(Pixel(20, 4), 0x000000u);
  EXPECT_EQ(Pixel(20, 20), 0xFF00FFu);
}

TEST_F(RendererTest, TextIsDrawnWhereItsAlignmentPutsIt) {
  Rect(root, "Paper", 0, 0, 720, 300, kWhite);
  struct Case {
    HAlign align;
    int inkFrom, inkTo;  // columns that must hold all the ink
  } cases[] = {{HAlign::Left, 0, 360}, {HAlign::Center, 180, 540}, {HAlign::Right, 360, 720}};
  for (const Case& c : cases) {
    Node& line = root.AddChild("Line");
    line.SetRect(0, 100, 720, 80);
    Text& t = line.Add<Text>();
    t.text = "WORD";
    t.fontSize = 48;
    t.bold = true;
    t.color = {0, 0, 0, 255};
    t.align = c.align;
    t.valign = VAlign::Middle;
    Draw();
    int inside = 0, outside = 0;
    for (int x = 0; x < 720; x += 2) {
      for (int y = 100; y < 180; y += 2) {
        // Ink is black on white, so its pixels are greys with three equal bytes, and the packed
        // comparison is the same as asking whether the grey is below 0x80. Faint edge pixels count
        // as paper.
        if (Pixel(x, y) < 0x808080) (x >= c.inkFrom && x < c.inkTo ? inside : outside)++;
      }
    }
    EXPECT_GT(inside, 40) << static_cast<int>(c.align);
    EXPECT_EQ(outside, 0) << static_cast<int>(c.align);
    // The word has to go before the next case, or its ink would be counted as outside the next
    // alignment's columns.
    line.Destroy();
  }
}

TEST_F(RendererTest, AFocusedFieldShowsItsTextAndABlinkingCaret) {
  Rect(root, "Paper", 0, 0, 720, 200, kWhite);
  Node& field = root.AddChild("Field");
  field.SetRect(20, 20, 400, 80);
  field.Add<InputField>().placeholder = "Name";
  Text& style = field.Add<Text>();
  style.color = {0, 0, 0, 255};
  style.valign = VAlign::Middle;
  // Counts dark pixels between two columns. It steps through every column, because a caret may be
  // only a pixel or two wide, but takes every other row.
  auto ink = [&](int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = 30; y < 90; y += 2) n += Pixel(x, y) < 0x808080;
    return n;
  };
  frontend->PointerDown({100, 60});
  frontend->PointerUp({100, 60});
  ASSERT_TRUE(frontend->FocusedField());
  frontend->TypeText("Zoë");
  EXPECT_EQ(field.Get<InputField>()->GetText(), "Zoë");
  frontend->Draw(0.1);  // caret on
  // The field's left edge is at 20, so the measured width of the text added to it gives the column
  // where the caret should stand.
  const float end = 20 + measurer->Measure("Zoë", style.fontSize, false).x;
  const int caretOn = ink(static_cast<int>(end), static_cast<int>(end) + 6);
  frontend->Draw(0.8);  // caret off
  const int caretOff = ink(static_cast<int>(end), static_cast<int>(end) + 6);
  // The two counts are compared with each other and not with zero, because the last letter's edge
  // may reach into the six columns.
  EXPECT_GT(caretOn, caretOff);
  EXPECT_GT(ink(20, static_cast<int>(end)), 20) << "the typed text is drawn";
}

}  // namespace
}  // namespace wp::apptest

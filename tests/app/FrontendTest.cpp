// Input routing and pictures of the frame, on a headless front end (and a window on the dummy
// video driver).
#include "AppTestUtil.h"

#include "app/UtilityCaptureScreenshot.h"
#include "engine/KeyInput.h"

#include <SDL_image.h>

namespace wp::apptest {
namespace {

struct Clicks {
  int count = 0;
};

Node& ButtonAt(Node& parent, const char* name, float x, float y, float w, float h, Clicks& clicks) {
  Node& n = parent.AddChild(name);
  n.SetRect(x, y, w, h);
  n.Add<Button>().onClick = {&n, [&clicks] { ++clicks.count; }};
  return n;
}

class FrontendTest : public ::testing::Test, public HeadlessStage {
 protected:
  void Tap(Vec2 p) {
    frontend->PointerDown(p);
    frontend->PointerUp(p);
  }
};

TEST_F(FrontendTest, TapsReachTheTopMostButtonUnlessAMaskCoversIt) {
  Clicks under, over, masked;
  ButtonAt(root, "Under", 0, 0, 300, 300, under);
  ButtonAt(root, "Over", 100, 100, 100, 100, over);
  ButtonAt(root, "Masked", 400, 0, 200, 200, masked);
  Node& mask = root.AddChild("Mask");
  mask.SetRect(400, 0, 200, 200);
  mask.SetInputMask(true);
  Tap({150, 150});
  Tap({50, 50});
  Tap({500, 100});
  EXPECT_EQ(over.count, 1);
  EXPECT_EQ(under.count, 1);
  EXPECT_EQ(masked.count, 0);
}

TEST_F(FrontendTest, KeysGoToTheFocusedFieldElseToTheGamesHandlers) {
  Owned owner;
  std::vector<std::string> keys;
  KeyInput::Register(owner.Ref(), [&](std::string_view k) {
    keys.emplace_back(k);
    return true;
  });
  Node& field = root.AddChild("Field");
  field.SetRect(0, 0, 400, 80);
  InputField& input = field.Add<InputField>();
  input.SetCharacterLimit(5);

  frontend->TypeText("Añ");  // letters become lower-case key names
  EXPECT_TRUE(frontend->Key("Del"));
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "ñ", "Del"}));

  Tap({100, 40});
  ASSERT_EQ(frontend->FocusedField(), &input);
  frontend->TypeText("Zoë");
  frontend->Key("Space");
  frontend->TypeText("Ann");  // the limit cuts it
  EXPECT_EQ(input.GetText(), "Zoë A");
  frontend->Key("Del");
  EXPECT_EQ(input.GetText(), "Zoë ");
  frontend->Key("Enter");
  EXPECT_EQ(frontend->FocusedField(), nullptr);
  frontend->TypeText("b");
  EXPECT_EQ(keys.back(), "b") << "after Enter the keys go to the game again";
  EXPECT_EQ(input.GetText(), "Zoë ");
}

TEST_F(FrontendTest, ScreenshotsAreRgbPngsOfTheRectangle) {
  Node& red = root.AddChild("Red");
  red.SetRect(0, 0, 720, 640);
  red.Add<Image>().color = {255, 0, 0, 255};
  Node& blue = root.AddChild("Blue");
  blue.SetRect(0, 640, 720, 640);
  blue.Add<Image>().color = {0, 0, 255, 255};
  Draw();
  struct Case {
    SDL_Rect rect;
    int w, h;
  } cases[] = {{{10, 10, 50, 40}, 50, 40}, {{700, 1260, 100, 100}, 20, 20}, {{0, 0, 720, 1280}, 720, 1280}};
  for (const Case& c : cases) {
    const std::vector<unsigned char> png = frontend->CapturePng(c.rect);
    const PngInfo info = ReadPngHeader(std::string(png.begin(), png.end()));
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.width, c.w);
    EXPECT_EQ(info.height, c.h);
    EXPECT_EQ(info.bitDepth, 8);
    EXPECT_EQ(info.colourType, 2) << "RGB, 24 bits per pixel";
  }
  // Decoded, the picture holds what was drawn there.
  const std::vector<unsigned char> png = Utility::CaptureScreenshot({0, 600, 10, 80});
  SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
  ASSERT_TRUE(s);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  auto px = [&](int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch)[0] & 0xFFFFFF;
  };
  EXPECT_EQ(px(0), 0xFF0000u);
  EXPECT_EQ(px(79), 0x0000FFu);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(s);

  Logs logs;
  EXPECT_TRUE(frontend->CapturePng({800, 0, 10, 10}).empty());
  EXPECT_TRUE(frontend->CapturePng({0, 0, 0, 10}).empty());
  EXPECT_EQ(logs.Count("outside the frame"), 2);
}

TEST_F(FrontendTest, OnlyFramesThatDifferAreDrawn) {
  Node& label = root.AddChild("Label");
  label.SetRect(0, 0, 400, 60);
  label.Add<Text>().text = "Same";
  Clicks clicks;
  ButtonAt(root, "Button", 0, 100, 200, 100, clicks).Add<Image>();
  EXPECT_TRUE(frontend->DrawIfChanged(0));
  EXPECT_FALSE(frontend->DrawIfChanged(0.1));
  label.Get<Text>()->text = "Changed";
  EXPECT_TRUE(frontend->DrawIfChanged(0.2));
  EXPECT_FALSE(frontend->DrawIfChanged(0.3));
  frontend->PointerDown({100, 150});  // a held button is drawn pressed
  EXPECT_TRUE(frontend->DrawIfChanged(0.4));
  frontend->PointerUp({100, 150});
  EXPECT_TRUE(frontend->DrawIfChanged(0.5));
  label.SetPosition(1, 0);
  EXPECT_TRUE(frontend->DrawIfChanged(0.6));
  EXPECT_EQ(frontend->FramesDrawn(), 5u);
}

// A window on the dummy video driver (the test environment's) keeps its last frame, in a texture
// (the GPU path falls back to SDL's software renderer there) or in the window's own pixels; a
// frame that redraws only what changed must look exactly as a whole one.
class FrontendWindow : public ::testing::TestWithParam<app::RendererChoice> {
 protected:
  void SetUp() override {
    root.SetSize(720, 1280);
    back.SetRect(0, 0, 720, 1280);
    back.Add<Image>().sprite = "stage";
    label.SetRect(40, 40, 400, 60);
    label.Add<Text>().text = "Word";
    caret.SetRect(300, 600, 4, 50);
    caret.Add<Image>().color = {20, 20, 20, 255};
    far.SetRect(600, 1100, 40, 40);
    far.Add<Image>().sprite = "coin";
    // A badge that reaches well outside its small parent, as a button's glow does.
    pulse.SetRect(100, 900, 20, 20);
    pulse.SetPivot({0.5f, 0.5f});
    Node& badge = pulse.AddChild("Badge");
    badge.SetRect(-60, -60, 140, 140);
    badge.Add<Image>().sprite = "gem";

    app::FrontendOptions o;
    o.width = 360;
    o.height = 640;
    o.renderer = GetParam();
    std::string error;
    window = app::Frontend::Open(o, f.fonts, *f.measurer, &error);
    ASSERT_TRUE(window) << error;
    ASSERT_FALSE(window->Headless());
    ASSERT_EQ(window->SoftwareWindow(), GetParam() == app::RendererChoice::Software);
    window->SetRoot(&root);
    Engine().text = f.measurer.get();
  }
  void TearDown() override {
    window.reset();
    Engine().text = nullptr;
  }
  std::vector<std::uint32_t> Shown() {
    const int w = window->GetView().width, h = window->GetView().height;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    SDL_RenderReadPixels(window->GetRenderer().Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    return px;
  }
  // Draws the change partly and checks it against the same frame drawn whole.
  void ExpectPartialLooksWhole(double time, const char* what) {
    const std::uint64_t partial = window->PartialFrames();
    EXPECT_TRUE(window->DrawIfChanged(time)) << what;
    EXPECT_EQ(window->PartialFrames(), partial + 1) << what << " was drawn whole";
    const std::vector<std::uint32_t> shown = Shown();
    window->Draw(time);
    EXPECT_TRUE(Shown() == shown) << what << ": the partly redrawn frame differs from a whole one";
    EXPECT_FALSE(window->DrawIfChanged(time)) << "nothing changed since";
  }

  RealFonts f;
  Node root{"Stage"};
  Node& back = root.AddChild("Back");
  Node& label = root.AddChild("Label");
  Node& caret = root.AddChild("Caret");
  Node& far = root.AddChild("Far");
  Node& pulse = root.AddChild("Pulse");
  std::unique_ptr<app::Frontend> window;
};

TEST_P(FrontendWindow, SmallChangesRedrawOnlyTheirAreasAndLookAsAWholeFrame) {
  EXPECT_TRUE(window->DrawIfChanged(0));
  EXPECT_EQ(window->PartialFrames(), 0u);
  window->DrawIfChanged(0.1);  // the next change compares with this frame's marks

  caret.Get<Image>()->color = {20, 20, 20, 0};  // the caret blinks off
  ExpectPartialLooksWhole(0.5, "a blink");
  caret.SetPosition(310, 600);
  ExpectPartialLooksWhole(1.0, "a moved node");
  caret.SetPosition(300, 600);
  far.SetPosition(560, 1120);  // two areas far apart
  ExpectPartialLooksWhole(1.5, "two changes");
  label.Get<Text>()->text = "Other words";  // one line: its band across the frame
  ExpectPartialLooksWhole(2.0, "a new text");
  pulse.SetScale({1.3f, 1.3f});  // only the child's rectangle shows how far this reaches
  ExpectPartialLooksWhole(2.5, "a scaled parent");
  pulse.SetOpacity(0.5f);
  ExpectPartialLooksWhole(3.0, "a fading parent");

  label.Get<Text>()->wrap = true;  // wrapped text may reach anywhere: drawn whole
  const std::uint64_t partial = window->PartialFrames();
  EXPECT_TRUE(window->DrawIfChanged(3.5));
  EXPECT_EQ(window->PartialFrames(), partial);
}

// A resized window has new pixels (and, in software, a new renderer and textures to go with them).
TEST_P(FrontendWindow, AResizedWindowDrawsAtItsNewSize) {
  EXPECT_TRUE(window->DrawIfChanged(0));
  const int before = window->GetView().width;
  window->ToggleFullscreen();  // the dummy display is larger than the window
  window->PumpEvents(0);
  EXPECT_NE(window->GetView().width, before);
  EXPECT_TRUE(window->DrawIfChanged(0.1)) << "a resized window draws again, whole";
  far.SetPosition(560, 1120);
  ExpectPartialLooksWhole(0.2, "a change after the resize");
}

INSTANTIATE_TEST_SUITE_P(Renderers, FrontendWindow,
                         ::testing::Values(app::RendererChoice::Gpu, app::RendererChoice::Software),
                         [](const ::testing::TestParamInfo<app::RendererChoice>& info) {
                           return info.param == app::RendererChoice::Gpu ? std::string("Gpu") : std::string("Software");
                         });

TEST(FrontendCapture, WithNoFrontEndThereIsNothingToRead) {
  Logs logs;
  EXPECT_TRUE(Utility::CaptureScreenshot({0, 0, 10, 10}).empty());
  EXPECT_EQ(logs.Count("no front end"), 1);
}

}  // namespace
}  // namespace wp::apptest

// The sprite set: every name the game draws exists, renders with ink, and the canvas draws
// smooth edges and soft shadows.
#include "AppTestUtil.h"

#include "app/Canvas.h"
#include "app/Sprites.h"
#include "locale/LocalizationController.h"
#include "state/PlayerAvatars.h"

#include <set>

namespace wp::apptest {
namespace {

// Rows are found by pitch in bytes, since a surface may pad its rows, and only then is the address
// indexed in 32-bit pixels. There is no bounds check: x and y must lie inside the surface, whose
// pixels must be 4 bytes wide.
std::uint32_t At(const SDL_Surface* s, int x, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                static_cast<std::size_t>(y) * s->pitch)[x];
}

// Alpha is the top byte of the packed pixel, so shifting the unsigned value by 24 leaves 0 to 255.
int Alpha(const SDL_Surface* s, int x, int y) { return static_cast<int>(At(s, x, y) >> 24); }

class SpritesTest : public ::testing::Test, public RealFonts {};

TEST_F(SpritesTest, EveryNameTheGameDrawsExists) {
  std::vector<std::string> required = {
      "stage",       "panel",         "button_primary", "button_secondary", "rounded_rect", "coin",
      "gem",         "star",          "strike",         "answer_cover",     "answer_face",  "gift_box",
      "gift_lid",    "badge_round_1", "badge_round_2",  "badge_round_3",    "badge_2x",     "key",
      "key_special", "pill",          "icon_back",      "slider_track",     "slider_fill",  "slider_handle"};
  // Trophies are numbered from 1 and avatars from 0, so the two loops have different bounds.
  for (int i = 1; i <= 5; ++i) required.push_back("trophy_" + std::to_string(i));
  for (int i = 0; i < 12; ++i) required.push_back("avatar_" + std::to_string(i));
  const std::vector<std::string> avatars = PlayerAvatarSprites();  // what AssetController::PlayerSprites lists
  // The set drops duplicates, so a size of 12 proves twelve different names, not just twelve
  // entries.
  EXPECT_EQ(std::set<std::string>(avatars.begin(), avatars.end()).size(), 12u);
  required.insert(required.end(), avatars.begin(), avatars.end());
  const app::SpriteRegistry& sprites = app::GameSprites();
  for (const std::string& name : required) EXPECT_TRUE(sprites.Has(name)) << name;
}

TEST_F(SpritesTest, EachShippedLanguageHasItsLogoAndWordPictures) {
  const app::SpriteRegistry& sprites = app::GameSprites();
  for (const Language& language : ShippedLanguageConfig().LanguageList) {
    for (LanguageImageType slot : {LanguageImageType::GameLogo, LanguageImageType::RoundLogo, LanguageImageType::Points,
                                   LanguageImageType::LevelComplete, LanguageImageType::OK}) {
      // The name is derived from the slot and the language, so a language added to the shipped
      // configuration fails here until all five of its pictures are registered.
      const std::string name = LocalizedSpriteName(slot, language.PlainType);
      EXPECT_TRUE(sprites.Has(name)) << name;
    }
  }
}

TEST_F(SpritesTest, EverySpriteRendersWithInkInsideItsCanvas) {
  const app::SpriteRegistry& sprites = app::GameSprites();
  for (const std::string& name : sprites.Names()) {
    const app::SpriteDef* def = sprites.Find(name);
    // Each sprite is rendered at its own defined size, at scale 0.5 to keep the walk over the
    // whole registry cheap in pixels.
    app::SurfacePtr s = app::SpriteCache::Render(*def, def->size.x, def->size.y, 0.5f, &fonts);
    ASSERT_TRUE(s) << name;
    int ink = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) ink += Alpha(s.get(), x, y) > 0;
    // More than a fiftieth of the pixels must have some alpha: a 100 x 100 surface needs over 200.
    // This catches a sprite that renders without error but is as good as blank.
    EXPECT_GT(ink, s->w * s->h / 50) << name << " draws almost nothing";
  }
}

TEST_F(SpritesTest, TwelveAvatarsAllDiffer) {
  const app::SpriteRegistry& sprites = app::GameSprites();
  std::set<std::string> seen;
  for (int i = 0; i < 12; ++i) {
    const app::SpriteDef* def = sprites.Find("avatar_" + std::to_string(i));
    app::SurfacePtr s = app::SpriteCache::Render(*def, 96, 96, 1, &fonts);
    ASSERT_TRUE(s);
    // Only the w * 4 bytes of real pixels are taken from each row. Padding at the row's end could
    // differ between equal pictures and make them look distinct.
    std::string bytes;
    for (int y = 0; y < s->h; ++y)
      bytes.append(static_cast<const char*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch, s->w * 4);
    seen.insert(bytes);
  }
  // Equal pictures collapse into one entry, so any pair that looks the same brings the size below
  // 12.
  EXPECT_EQ(seen.size(), 12u);
}

TEST_F(SpritesTest, EdgesAreSmoothAndShadowsSoft) {
  // A 100 x 100 canvas: a rounded body from y 20 to 60 with a shadow dropped by 10.
  app::Canvas c(100, 100, 100, 100, &fonts);
  const Color white{255, 255, 255, 255};
  // The callback draws the shape that casts the shadow. It has the body's own rect, so the shadow
  // covers y 30 to 70 before blurring, and it is drawn first so that the body lies over it.
  c.Shadow([](app::Canvas& m) { m.RoundedRect(10, 20, 80, 40, 16, {0, 0, 0, 255}); }, 0, 10, 8, 0.5f);
  c.RoundedRect(10, 20, 80, 40, 16, white);
  app::SurfacePtr s = c.Finish();
  ASSERT_TRUE(s);
  EXPECT_EQ(Alpha(s.get(), 50, 40), 255) << "inside";
  EXPECT_EQ(At(s.get(), 50, 40) & 0xFFFFFF, 0xFFFFFFu) << "straight colour, no dark fringe inside";
  // Along the corner's curve some pixels are partly covered.
  int partial = 0;
  for (int i = 0; i < 16; ++i) {
    // Walks the diagonal from (10, 35) to (25, 20), close to both ends of the corner's arc of
    // radius 16. With hard edges every alpha on it would be 0 or 255.
    const int a = Alpha(s.get(), 10 + i, 20 + (15 - i));
    partial += a > 0 && a < 255;
  }
  EXPECT_GT(partial, 0);
  EXPECT_GT(Alpha(s.get(), 50, 64), 0) << "the shadow shows below the body";
  EXPECT_EQ(At(s.get(), 50, 64) & 0xFFFFFF, 0u) << "and is black";
  EXPECT_LT(Alpha(s.get(), 50, 64), 128) << "half-strength, blurred";
  // Rows 16 and 64 lie equally far outside the body, which spans 20 to 60, so any difference comes
  // from the downward drop of 10.
  EXPECT_LT(Alpha(s.get(), 50, 16), Alpha(s.get(), 50, 64)) << "dropped down, not up";
}

TEST_F(SpritesTest, TintIsBakedAndMarginsReachOutside) {
  app::SurfacePtr target = app::MakeSurface(64, 64);
  // A software renderer draws into the surface, so no window is needed. The surface must outlive
  // the renderer.
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
  {
    // The inner scope ends the cache before the renderer is destroyed, because SDL textures belong
    // to their renderer and go with it.
    app::SpriteCache cache(r, app::GameSprites(), &fonts);
    auto plain = cache.Get("rounded_rect", 100, 50, 1);
    auto tinted = cache.Get("rounded_rect", 100, 50, 1, {255, 0, 0, 255});
    auto again = cache.Get("rounded_rect", 100, 50, 1, {255, 0, 0, 128});
    EXPECT_NE(plain.texture, tinted.texture);
    EXPECT_EQ(tinted.texture, again.texture) << "alpha is applied when drawing, not baked";
    EXPECT_GT(plain.margin.bottom, 0) << "the shadow lies outside the rect";
    // Three requests made two textures: the tint's colour tells entries apart, its alpha does not.
    EXPECT_EQ(cache.Created(), 2u);
  }
  SDL_DestroyRenderer(r);
}

}  // namespace
}  // namespace wp::apptest

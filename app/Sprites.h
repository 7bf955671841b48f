#pragma once
// Named sprites drawn in code. A sprite is a draw function over a logical size; it is rendered
// once per pixel size into a texture and kept. A sprite may paint outside its node's rect (a
// shadow) by declaring a margin. An unknown name draws a magenta/black checker and logs once.
#include "app/Sdl.h"
#include "engine/Geometry.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace wp::app {

class Canvas;
class Fonts;

struct Margin {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteDef {
  Vec2 size;      // native size (Image.nativeSize), logical pixels
  Margin margin;  // paint beyond the node's rect, logical pixels
  // Draws the sprite; the canvas spans the node's rect plus the margin, and the node's rect
  // starts at (margin.left, margin.top).
  std::function<void(Canvas&, float w, float h)> draw;
  int maxSupersampling = 4;  // 1 for soft art (gradients) that gains nothing from it
};

class SpriteRegistry {
 public:
  void Add(std::string name, Vec2 size, std::function<void(Canvas&, float w, float h)> draw, Margin margin = {},
           int maxSupersampling = 4);
  const SpriteDef* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // In the order they were added (the gallery shows them so).
  const std::vector<std::string>& Names() const { return order_; }

 private:
  std::map<std::string, SpriteDef, std::less<>> defs_;
  std::vector<std::string> order_;
};

// Every sprite of the game.
const SpriteRegistry& GameSprites();

// The game's sprite set, split by theme, each in its own file.
void AddUiSprites(SpriteRegistry& r);        // stage, panels, buttons, keys, tiles, fields, icons
void AddArtSprites(SpriteRegistry& r);       // coin, gem, star, strike, gift, trophies, badges
void AddAvatarSprites(SpriteRegistry& r);    // avatar_0 .. avatar_11
void AddLogoSprites(SpriteRegistry& r);      // logo_<language>, localized word pictures
void AddSettingsSprites(SpriteRegistry& r);  // round switches and glyphs, avatar frames, star_dark

// Textures of sprites for one renderer, keyed by name and pixel size.
class SpriteCache {
 public:
  struct Drawn {
    SDL_Texture* texture = nullptr;
    // Where the texture goes relative to the node's rect, in the rect's logical units.
    Margin margin;
    bool placeholder = false;
    SDL_Rect core{0, 0, 0, 0};  // a fully opaque region of the texture (pixels), or empty
  };

  SpriteCache(SDL_Renderer* renderer, const SpriteRegistry& registry, Fonts* fonts);
  ~SpriteCache();

  // The texture of `name` for a node rect of w x h logical units drawn at k pixels per unit,
  // with a tint multiplied in (its alpha is ignored: opacity is applied when drawing, and
  // baking the colour keeps the software renderer on its fast copy).
  Drawn Get(std::string_view name, float w, float h, float k, Color tint = {});
  // Native size of a known sprite.
  const SpriteDef* Find(std::string_view name) const { return registry_.Find(name); }

  // The largest opaque rectangle around the middle of a surface, found row by row from the middle
  // row; empty when it would be too small to matter. Copying it without blending is much faster.
  static SDL_Rect OpaqueCore(const SDL_Surface* s);
  // Renders a sprite to a surface without a renderer (tests, previews).
  static SurfacePtr Render(const SpriteDef& def, float w, float h, float k, Fonts* fonts);

  // --- upkeep
  // Marks the start of a frame; textures unused for a while are dropped.
  void BeginFrame(std::uint64_t frame);
  void Clear();
  std::size_t Count() const { return textures_.size(); }
  std::uint64_t Created() const { return created_; }
  const std::set<std::string, std::less<>>& MissingLogged() const { return missing_; }

 private:
  struct Entry {
    TexturePtr texture;
    Margin margin;
    bool placeholder = false;
    SDL_Rect core{0, 0, 0, 0};
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
  };
  Entry Make(const SpriteDef* def, float w, float h, float k, int pw, int ph, Color tint);

  SDL_Renderer* renderer_;
  const SpriteRegistry& registry_;
  Fonts* fonts_;
  std::map<std::tuple<std::string, int, int, std::uint32_t>, Entry, std::less<>> textures_;
  std::set<std::string, std::less<>> missing_;
  std::uint64_t frame_ = 0;
  std::uint64_t created_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace wp::app

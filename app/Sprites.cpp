/*
 * Draws named sprites into textures at the pixel size and tint they are asked for, and keeps them
 * for later frames. Get is the way in: on a miss it looks up the definition, and Make renders,
 * tints and uploads the picture, using a checkerboard when there is no definition or no picture.
 * BeginFrame sets the frame number that Get stamps on entries, so it belongs ahead of a frame's
 * Get calls; it also drops long unused textures while memory is over budget.
 */
#include "app/Sprites.h"

#include "app/Canvas.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace wp::app {
namespace {

constexpr std::string_view kTag = "Sprites";
constexpr std::size_t kBudgetBytes = 48u << 20;  // textures beyond this go once unused
constexpr std::uint64_t kIdleFrames = 600;       // unused this long: dropped when over budget

// Rounds to the nearest pixel but never below 1, so a size of 0.2 still gives a surface that can
// be created.
int Px(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

SurfacePtr Checker(int pw, int ph) {
  SurfacePtr s = MakeSurface(pw, ph);
  if (!s) return nullptr;
  const int cell = std::max(4, std::min(pw, ph) / 6);
  for (int y = 0; y < ph; ++y) {
    // Rows are found through pitch, in bytes, because SDL may pad a row beyond its width.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::size_t>(y) * s->pitch);
    for (int x = 0; x < pw; ++x) row[x] = ((x / cell + y / cell) % 2) ? 0xFF000000u : 0xFFFF00FFu;
  }
  return s;
}

bool Opaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xFF) return false;
  }
  return true;
}

}  // namespace

// --- registry

void SpriteRegistry::Add(std::string name, Vec2 size, std::function<void(Canvas&, float, float)> draw, Margin margin,
                         int maxSupersampling) {
  // Adding a name again replaces its definition but keeps its first place in the order. The test
  // must precede the move of name below.
  if (!defs_.count(name)) order_.push_back(name);
  defs_[std::move(name)] = SpriteDef{size, margin, std::move(draw), maxSupersampling};
}

const SpriteDef* SpriteRegistry::Find(std::string_view name) const {
  auto it = defs_.find(name);
  return it == defs_.end() ? nullptr : &it->second;
}

const SpriteRegistry& GameSprites() {
  static const SpriteRegistry registry = [] {
    SpriteRegistry r;
    AddArtSprites(r);
    AddAvatarSprites(r);
    AddUiSprites(r);
    AddLogoSprites(r);
    AddSettingsSprites(r);
    return r;
  }();
  return registry;
}

// --- cache

SpriteCache::SpriteCache(SDL_Renderer* renderer, const SpriteRegistry& registry, Fonts* fonts)
    : renderer_(renderer), registry_(registry), fonts_(fonts) {}

// Textures belong to their SDL renderer, so the cache has to go before that renderer is destroyed.
SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
  textures_.clear();
  bytes_ = 0;
}

SurfacePtr SpriteCache::Render(const SpriteDef& def, float w, float h, float k, Fonts* fonts) {
  const Margin& m = def.margin;
  // The canvas includes the margins, while draw is given the bare size: a width of 100 with
  // margins of 10 on both sides at k = 2 makes a canvas 240 pixels wide.
  const float cw = w + m.left + m.right, ch = h + m.top + m.bottom;
  Canvas canvas(Px(cw * k), Px(ch * k), cw, ch, fonts, def.maxSupersampling);
  if (!canvas.Ok()) return nullptr;
  if (def.draw) def.draw(canvas, w, h);
  return canvas.Finish();
}

void Tint(SDL_Surface* s, Color c) {
  if (c.r == 255 && c.g == 255 && c.b == 255) return;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const std::uint32_t p = row[x];
      // Adding 127 before the division rounds to nearest: 200 tinted by 128 gives 25727 / 255 =
      // 100. A tint of 255 leaves a channel unchanged, and alpha is kept.
      const std::uint32_t r = (((p >> 16) & 0xFF) * c.r + 127) / 255, g = (((p >> 8) & 0xFF) * c.g + 127) / 255,
                          b = ((p & 0xFF) * c.b + 127) / 255;
      row[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
  }
}

SpriteCache::Entry SpriteCache::Make(const SpriteDef* def, float w, float h, float k, int pw, int ph, Color tint) {
  Entry e;
  SurfacePtr surface;
  if (def) {
    surface = Render(*def, w, h, k, fonts_);
    e.margin = def->margin;
  }
  if (surface) {
    Tint(surface.get(), tint);
  } else {
    surface = Checker(pw, ph);
    // The checkerboard fills exactly the node's rect, so a margin taken from the definition would
    // misplace it.
    e.margin = {};
    e.placeholder = true;
  }
  if (!surface) return e;
  const bool opaque = Opaque(surface.get());
  if (!opaque && !e.placeholder) e.core = OpaqueCore(surface.get());
  e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (e.texture) {
    // A fully opaque picture is copied without blending. Others keep blending, and OpaqueCore
    // tells which inner part could do without it.
    SDL_SetTextureBlendMode(e.texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    e.bytes = static_cast<std::size_t>(surface->w) * surface->h * 4;
  } else {
    log::Error(kTag, "cannot make a texture of {}x{}: {}", surface->w, surface->h, SDL_GetError());
  }
  ++created_;
  return e;
}

// Grows from the centre pixel: first sideways along the middle row, then up and down while whole
// rows stay opaque over that span. The result is an opaque rectangle, not necessarily the largest;
// an empty one means none worth using.
SDL_Rect SpriteCache::OpaqueCore(const SDL_Surface* s) {
  auto row = [&](int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  static_cast<std::size_t>(y) * s->pitch);
  };
  auto solid = [](std::uint32_t p) { return (p >> 24) == 0xFF; };
  const int yc = s->h / 2, xc = s->w / 2;
  const std::uint32_t* mid = row(yc);
  if (!solid(mid[xc])) return {0, 0, 0, 0};
  int x0 = xc, x1 = xc + 1;
  while (x0 > 0 && solid(mid[x0 - 1])) --x0;
  while (x1 < s->w && solid(mid[x1])) ++x1;
  auto covers = [&](int y) {
    const std::uint32_t* r = row(y);
    for (int x = x0; x < x1; ++x)
      if (!solid(r[x])) return false;
    return true;
  };
  int y0 = yc, y1 = yc + 1;
  while (y0 > 0 && covers(y0 - 1)) --y0;
  while (y1 < s->h && covers(y1)) ++y1;
  const SDL_Rect core{x0, y0, x1 - x0, y1 - y0};
  const long area = static_cast<long>(core.w) * core.h;
  // Small cores are refused. In a 200x100 picture a core of 100x60 passes (24000 against 20000),
  // while 80x60 fails with 19200.
  if (area < 4096 || area * 4 < static_cast<long>(s->w) * s->h) return {0, 0, 0, 0};
  return core;
}

SpriteCache::Drawn SpriteCache::Get(std::string_view name, float w, float h, float k, Color tint) {
  if (w <= 0 || h <= 0) return {};
  // Keyed by whole pixels, so widths of 50.1 and 50.2 at k = 2 both become 100 and share one
  // texture. The tint's alpha is not part of the key.
  const int pw = Px(w * k), ph = Px(h * k);
  const std::uint32_t rgb = (std::uint32_t{tint.r} << 16) | (std::uint32_t{tint.g} << 8) | tint.b;
  auto key = std::make_tuple(std::string(name), pw, ph, rgb);
  auto it = textures_.find(key);
  if (it == textures_.end()) {
    const SpriteDef* def = registry_.Find(name);
    // The insert succeeds once per name, so a missing sprite is logged once, not at each new size.
    if (!def && missing_.insert(std::string(name)).second) {
      log::Error(kTag, "no sprite named \"{}\"; drawing a placeholder", name);
    }
    // Pixel size from the rect, so the node's rect maps onto whole pixels.
    const float kk = static_cast<float>(pw) / w;
    Entry e = Make(def, w, h, kk, pw, ph, tint);
    bytes_ += e.bytes;
    it = textures_.emplace(std::move(key), std::move(e)).first;
  }
  it->second.lastUsed = frame_;
  // The texture pointer is borrowed: it lasts until Clear or a later BeginFrame drops the entry.
  return {it->second.texture.get(), it->second.margin, it->second.placeholder, it->second.core};
}

void SpriteCache::BeginFrame(std::uint64_t frame) {
  frame_ = frame;
  // Looks only at frames divisible by 60. An entry last used at frame 100 survives frame 660 (560
  // idle) and goes at 720 (620 idle). Recently used textures stay even when they exceed the
  // budget.
  if (bytes_ <= kBudgetBytes || frame % 60 != 0) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kIdleFrames) {
      bytes_ -= it->second.bytes;
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace wp::app

/*
 * Renders a line of text into a texture once and hands the same texture back while its key stays
 * the same. Get stamps the entry it returns with the frame number last set by BeginFrame, which
 * uses those stamps to drop idle entries. The cache owns the textures, so a returned Line is good
 * only until its entry is dropped or Clear runs.
 */
#include "app/TextCache.h"

#include "app/Fonts.h"
#include "engine/Log.h"

namespace wp::app {
namespace {

constexpr std::string_view kTag = "Text";
constexpr std::size_t kKeep = 512;          // lines kept even when unused
constexpr std::uint64_t kIdleFrames = 120;  // beyond kKeep, lines unused this long are dropped

std::uint32_t Pack(Color c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

}  // namespace

TextCache::Line TextCache::Get(const std::string& text, int px, bool bold, Color color, int outlinePx,
                               Color outlineColor) {
  if (text.empty() || px <= 0) return {};
  // Texts that differ only in alpha share one entry.
  color.a = 255;
  if (outlinePx <= 0) outlineColor = {};
  Key key{text, px, bold, Pack(color), outlinePx, Pack(outlineColor)};
  auto it = lines_.find(key);
  if (it != lines_.end()) {
    it->second.lastUsed = frame_;
    return it->second.line;
  }
  Entry e;
  e.lastUsed = frame_;
  TTF_Font* font = fonts_.Get(px, bold);
  SurfacePtr fill(font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{color.r, color.g, color.b, 255})
                       : nullptr);
  if (!fill) {
    log::Error(kTag, "cannot render \"{}\" at {} px: {}", text, px, TTF_GetError());
  } else {
    SurfacePtr out;
    if (outlinePx > 0) {
      if (TTF_Font* edge = fonts_.Get(px, bold, outlinePx)) {
        out.reset(TTF_RenderUTF8_Blended(edge, text.c_str(),
                                         SDL_Color{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a}));
      }
      if (out) {
        SDL_Rect at{outlinePx, outlinePx, fill->w, fill->h};
        SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(fill.get(), nullptr, out.get(), &at);
      }
    }
    // Without an outline, or when it failed, the plain text is used.
    if (!out) {
      out = std::move(fill);
      outlinePx = 0;
    }
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, out.get()));
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
      e.line = {e.texture.get(), out->w, out->h, outlinePx};
    }
    ++created_;
  }
  Line line = e.line;
  // A failure is stored too, with a null texture, so the same text is not tried and logged again
  // every frame.
  lines_.emplace(std::move(key), std::move(e));
  return line;
}

void TextCache::BeginFrame(std::uint64_t frame) {
  frame_ = frame;
  if (lines_.size() <= kKeep || frame % 30 != 0) return;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // With over 512 lines, one last used in frame 100 stays at frame 210 (110 idle) and goes at
    // 240 (140 idle).
    it = frame_ - it->second.lastUsed > kIdleFrames ? lines_.erase(it) : std::next(it);
  }
}

void TextCache::Clear() { lines_.clear(); }

}  // namespace wp::app

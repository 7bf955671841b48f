#pragma once
// Rendered lines of text as textures, keyed by text and style, so a frame that shows the same
// texts as the last one renders no text at all. Colours are drawn opaque; alpha and opacity are
// applied when the texture is drawn.
#include "app/Sdl.h"
#include "engine/Geometry.h"

#include <map>
#include <string>
#include <tuple>

namespace wp::app {

class Fonts;

class TextCache {
 public:
  struct Line {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;  // pixels, outline included
    int outline = 0;   // pixels on each side
  };

  TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {}

  // One line at a pixel size; null texture for empty text or a failure (logged once per text).
  Line Get(const std::string& text, int px, bool bold, Color color, int outlinePx, Color outlineColor);

  void BeginFrame(std::uint64_t frame);
  void Clear();
  std::size_t Count() const { return lines_.size(); }
  std::uint64_t Created() const { return created_; }

 private:
  using Key = std::tuple<std::string, int, bool, std::uint32_t, int, std::uint32_t>;
  struct Entry {
    TexturePtr texture;
    Line line;
    std::uint64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  Fonts& fonts_;
  std::map<Key, Entry> lines_;
  std::uint64_t frame_ = 0;
  std::uint64_t created_ = 0;
};

}  // namespace wp::app

#pragma once
// Draws the node tree: sibling order (later siblings on top), position, scale, rotation, opacity
// groups, scroll-view clipping; images from named sprites, texts with the real fonts, and the
// look of sliders, scroll bars and input fields. Sprite and text textures are cached, so a frame
// like the last one creates no textures.
#include "app/Sdl.h"
#include "app/Sprites.h"
#include "app/TextCache.h"
#include "engine/Node.h"
#include "engine/TextMeasure.h"

#include <vector>

namespace wp::app {

class Fonts;

// Where the logical stage lands on the output: scale and letter-box offset, in pixels.
struct View {
  Vec2 logical{720, 1280};
  int width = 720, height = 1280;  // the whole output, pixels
  float scale = 1;                 // pixels per logical unit
  float offsetX = 0, offsetY = 0;  // top-left of the stage, pixels

  // The largest whole stage that fits the output, centred.
  static View Fit(int width, int height, Vec2 logical = {720, 1280});
  // Output pixel -> logical point.
  Vec2 ToLogical(float px, float py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }
  SDL_Rect StageRect() const;
};

// What the renderer shows besides the tree itself.
struct FrameInfo {
  const Node* pressed = nullptr;        // drawn tinted as held down
  const InputField* focused = nullptr;  // shows a caret
  double time = 0;                      // seconds, for the caret's blink
};

class Renderer {
 public:
  Renderer(SDL_Renderer* renderer, Fonts& fonts, const TextMeasurer& measurer,
           const SpriteRegistry& sprites = GameSprites());

  void SetView(const View& view);
  const View& GetView() const { return view_; }
  SDL_Renderer* Sdl() const { return renderer_; }

  // Clears the output (the letter-box colour) and draws the tree from `root`; with `area`
  // (output pixels), only inside it, over the frame already in the target.
  void Draw(Node& root, const FrameInfo& info = {}, const SDL_Rect* area = nullptr);

  // Each active node's own signature (its fields and the opacity it inherits, not its
  // children's) with the rectangle on the output it may draw into, in drawing order. Two frames
  // whose lists pair up differ only where the entries do.
  struct Mark {
    const Node* node = nullptr;
    std::uint64_t hash = 0;
    SDL_Rect rect{0, 0, 0, 0};
    bool anywhere = false;  // text that may draw outside any rectangle known here
  };
  void Marks(const Node& root, std::vector<Mark>& out) const;

  // A hash of everything a frame of the tree shows (active nodes' transforms, opacity, texts,
  // sprites, control values). Equal signatures draw equal frames.
  static std::uint64_t Signature(const Node& root);

  // Sizes the nodes whose Image asks for the sprite's native size.
  static void ApplyNativeSize(Node& node, const SpriteRegistry& sprites);

  SpriteCache& Sprites() { return sprites_; }
  TextCache& Texts() { return texts_; }
  // Textures made so far (sprites and texts together).
  std::uint64_t TexturesCreated() const { return sprites_.Created() + texts_.Created(); }

  struct Stats {
    int drawn = 0;   // quads drawn in the last frame
    int culled = 0;  // quads skipped as off screen or clipped
  };
  const Stats& LastStats() const { return stats_; }

 private:
  struct LocalRect {
    float x, y, w, h;
  };
  struct Uv {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };

  void DrawNode(Node& node, const Affine& parentWorld, float parentOpacity);
  void DrawImage(Node& node, const Image& image, const Affine& screen, float opacity, bool dimmed, bool pressed);
  void DrawSlider(Node& node, const Slider& slider, const Affine& screen, float opacity);
  void DrawScrollBar(Node& node, const ScrollView& view, const Affine& screen, float opacity);
  void DrawText(Node& node, const Text& text, const Affine& screen, float opacity, const InputField* field);
  void DrawSprite(std::string_view name, LocalRect rect, const Affine& screen, Color tint, float opacity);
  // A textured (or, with no texture, solid) quad over a local rect.
  // `core` is an opaque region of the texture that may be copied without blending.
  void Quad(SDL_Texture* texture, LocalRect rect, Uv uv, const Affine& screen, Color color,
            SDL_Rect core = {0, 0, 0, 0});
  void RadialQuad(SDL_Texture* texture, LocalRect rect, float amount, const Affine& screen, Color color);
  bool Visible(const Vec2 (&corners)[4]);
  // Whether a local rect (grown by `pad` on every side) reaches the current clip; counts nothing.
  bool Reaches(LocalRect rect, const Affine& screen, float pad = 0) const;
  Affine ToScreen(const Affine& world) const;
  void PushClip(SDL_Rect rect);
  void PopClip();

  SDL_Renderer* renderer_;
  Fonts& fonts_;
  const TextMeasurer& measurer_;
  const SpriteRegistry& registry_;
  SpriteCache sprites_;
  TextCache texts_;
  View view_;
  FrameInfo info_;
  std::vector<SDL_Rect> clips_;
  std::uint64_t frame_ = 0;
  Stats stats_;
};

}  // namespace wp::app

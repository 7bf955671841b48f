#pragma once
// A surface that sprite art is drawn on once, then kept as a texture. Shapes are SDL2_gfx
// primitives drawn supersampled and box-filtered down, so edges are smooth at any size; soft
// shadows are blurred masks. Coordinates are logical units of the sprite's size (0..Width,
// 0..Height); the canvas maps them onto its pixels.
#include "app/Sdl.h"
#include "engine/Geometry.h"

#include <functional>
#include <string_view>
#include <vector>

namespace wp::app {

class Fonts;

class Canvas {
 public:
  // A canvas of pw x ph pixels for a sprite of logical size w x h, supersampled at most
  // maxSupersampling times each way (1 for art without edges worth smoothing).
  Canvas(int pw, int ph, float w, float h, Fonts* fonts = nullptr, int maxSupersampling = 4);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool Ok() const { return surface_ && renderer_; }
  float Width() const { return w_; }
  float Height() const { return h_; }
  int Supersampling() const { return ss_; }

  // --- shapes (colours are straight alpha)
  void Rect(float x, float y, float w, float h, Color c);
  void RoundedRect(float x, float y, float w, float h, float radius, Color c);
  // A rounded rect whose colour runs from `top` to `bottom`.
  void RoundedRectGradient(float x, float y, float w, float h, float radius, Color top, Color bottom);
  void Circle(float cx, float cy, float r, Color c);
  void Ellipse(float cx, float cy, float rx, float ry, Color c);
  void Ring(float cx, float cy, float r, float width, Color c);
  void Polygon(const std::vector<Vec2>& points, Color c);
  // A thick line with round ends.
  void Line(Vec2 a, Vec2 b, float width, Color c);
  // A star with `points` tips; rotation in degrees (0: a tip points up).
  void Star(float cx, float cy, float outer, float inner, int points, Color c, float rotation = 0);
  // One line of text centred on (cx, cy), shrunk to fit maxWidth when given. Texts lie over
  // every shape, in the order they are added.
  void Text(std::string_view text, float cx, float cy, float size, bool bold, Color c, float maxWidth = 0,
            float outline = 0, Color outlineColor = {0, 0, 0, 255});

  // Makes everything drawn so far more transparent (a layer's opacity: overlaps stay even).
  void Fade(float opacity);
  // Clears everything drawn so far outside the circle (avatars).
  void KeepInsideCircle(float cx, float cy, float r);

  // A soft shadow of whatever `shape` draws (its colours are ignored): offset, blur radius and
  // opacity. Shadows lie under everything on the canvas, whenever they are added.
  void Shadow(const std::function<void(Canvas&)>& shape, float dx, float dy, float blur, float opacity);

  // The finished pw x ph surface (straight alpha); the canvas is spent afterwards.
  SurfacePtr Finish();

  // Star outline points, for callers that build their own shapes.
  static std::vector<Vec2> StarPoints(float cx, float cy, float outer, float inner, int points, float rotation);

 private:
  // Logical -> supersampled pixel.
  float SX(float x) const { return x * kx_ * static_cast<float>(ss_); }
  float SY(float y) const { return y * ky_ * static_cast<float>(ss_); }
  float SR(float r) const { return r * 0.5f * (kx_ + ky_) * static_cast<float>(ss_); }
  void Flush();
  // Averages ss x ss blocks of the supersampled surface (premultiplied) into pw x ph values.
  std::vector<std::uint32_t> Downsample() const;

  int pw_, ph_;
  float w_, h_;
  float kx_, ky_;
  int ss_ = 1;
  Fonts* fonts_;
  void* scratch_ = nullptr;    // the pooled pixel buffer under surface_
  SurfacePtr surface_;         // supersampled, premultiplied alpha
  std::vector<float> shadow_;  // final-size coverage of the shadow layer (0..1), empty if none
  struct Glyphs {
    SurfacePtr surface;  // straight alpha, final size
    SDL_Rect at;         // final pixels
  };
  std::vector<Glyphs> texts_;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace wp::app

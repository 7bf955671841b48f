/*
 * Draws shapes, text and soft shadows into a 32-bit image that Finish hands out with straight
 * alpha. Shapes are drawn by SDL2_gfx into a buffer up to four times the final size each way;
 * since it starts transparent, blending leaves premultiplied colour there. Text and shadows are
 * kept apart at the final size. Finish averages the buffer down, lays the text over it, puts the
 * shadow beneath and divides the alpha back out. It also releases the buffer, so it must be the
 * last call on a canvas.
 */
#include "app/Canvas.h"

#include "app/Fonts.h"
#include "engine/Log.h"

#include <SDL2_gfxPrimitives.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace wp::app {
namespace {

constexpr float kPi = 3.14159265358979f;

// Small art gets the finest edges; in large art the edges are a sliver of the work.
int ChooseSupersampling(int pw, int ph) {
  // Counted in final pixels. A 100x100 sprite (10,000) gets 4 and is drawn at 400x400; a 1000x1000
  // one gets 2 and is drawn at 2000x2000.
  const long area = static_cast<long>(pw) * ph;
  if (area <= 16'000) return 4;
  if (area <= 40'000) return 3;
  if (area <= 1'500'000) return 2;
  return 1;
}

// Pixel buffers kept between canvases: sprites are drawn one after another, and fresh large
// allocations would cost more in page faults than the drawing itself.
struct Scratch {
  // May be longer than its canvas needs, since buffers grow but do not shrink. While `busy` is set
  // an SDL surface points into it, so it must not be resized.
  std::vector<std::uint32_t> px;
  bool busy = false;
};

// Hands out a cleared buffer of at least n pixels. The pool grows to the number of canvases alive
// at once: a canvas drawing a shadow holds one buffer and its mask a second. Nothing locks the
// pool, so canvases belong on one thread. The unique_ptrs keep each Scratch in place when the
// vector grows.
Scratch* AcquireScratch(std::size_t n) {
  static std::vector<std::unique_ptr<Scratch>> pool;
  Scratch* s = nullptr;
  for (auto& p : pool) {
    if (!p->busy) {
      s = p.get();
      break;
    }
  }
  if (!s) {
    pool.push_back(std::make_unique<Scratch>());
    s = pool.back().get();
  }
  if (s->px.size() < n) s->px.resize(n);
  // Only the n pixels in use are cleared; the rest may hold an older drawing.
  std::fill_n(s->px.begin(), n, 0u);
  s->busy = true;
  return s;
}

// SDL2_gfx takes 16-bit coordinates. Clamping keeps far-off points on their own side: 40000
// becomes 32000, where a plain cast would wrap to -25536.
Sint16 S16(float v) { return static_cast<Sint16>(std::clamp(std::lround(v), -32000L, 32000L)); }

// Box blur of a single channel, radius r, in place (one pass each way).
void BoxBlur(std::vector<float>& a, int w, int h, int r) {
  // Keeps a running sum, so the cost does not depend on the radius. Rows go from `a` to `tmp`,
  // then columns from `tmp` back to `a`.
  if (r <= 0) return;
  std::vector<float> tmp(a.size());
  // The divisor is the full window even at the borders, so the blur fades out there. With r = 1
  // the row 0, 3, 0 becomes 1, 1, 1.
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    const float* row = &a[static_cast<std::size_t>(y) * w];
    float* out = &tmp[static_cast<std::size_t>(y) * w];
    float sum = 0;  // the window around x = 0; outside the image counts as 0
    for (int i = 0; i <= r && i < w; ++i) sum += row[i];
    for (int x = 0; x < w; ++x) {
      out[x] = sum * inv;
      // Slides the window on by one pixel: x + r + 1 enters and x - r leaves, each only if it lies
      // inside the image.
      const int add = x + r + 1, sub = x - r;
      if (add < w) sum += row[add];
      if (sub >= 0) sum -= row[sub];
    }
  }
  for (int x = 0; x < w; ++x) {
    float sum = 0;
    for (int i = 0; i <= r && i < h; ++i) sum += tmp[static_cast<std::size_t>(i) * w + x];
    for (int y = 0; y < h; ++y) {
      a[static_cast<std::size_t>(y) * w + x] = sum * inv;
      const int add = y + r + 1, sub = y - r;
      if (add < h) sum += tmp[static_cast<std::size_t>(add) * w + x];
      if (sub >= 0) sum -= tmp[static_cast<std::size_t>(sub) * w + x];
    }
  }
}

}  // namespace

// Takes the final size in pixels and the size in drawing units. Sizes that are zero or negative
// become 1, so the scales below never divide by zero. maxSupersampling can only lower the chosen
// factor.
Canvas::Canvas(int pw, int ph, float w, float h, Fonts* fonts, int maxSupersampling)
    : pw_(std::max(1, pw)), ph_(std::max(1, ph)), w_(w > 0 ? w : 1), h_(h > 0 ? h : 1), fonts_(fonts) {
  // Final pixels per drawing unit, without the supersampling factor: 200 pixels for 100 units give
  // 2. Text and shadows use these scales directly.
  kx_ = static_cast<float>(pw_) / w_;
  ky_ = static_cast<float>(ph_) / h_;
  ss_ = std::clamp(std::min(ChooseSupersampling(pw_, ph_), maxSupersampling), 1, 4);
  const int sw = pw_ * ss_, sh = ph_ * ss_;
  scratch_ = AcquireScratch(static_cast<std::size_t>(sw) * sh);  // starts transparent
  // The surface borrows the scratch pixels and does not free them. ARGB8888 puts alpha in the top
  // byte of each 32-bit word, which the shifts in the pixel loops rely on.
  surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Scratch*>(scratch_)->px.data(), sw, sh, 32, sw * 4,
                                                    SDL_PIXELFORMAT_ARGB8888));
  if (!surface_) return;
  renderer_ = SDL_CreateSoftwareRenderer(surface_.get());
}

// Taken down in the order of use: the renderer draws to the surface, and the surface points into
// the buffer, which goes back to the pool last. After Finish there is nothing left to do here.
Canvas::~Canvas() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  surface_.reset();
  if (scratch_) static_cast<Scratch*>(scratch_)->busy = false;
}

// SDL may queue drawing commands, so this has to run before any code reads or changes the pixels
// directly.
void Canvas::Flush() {
  if (renderer_) SDL_RenderFlush(renderer_);
}

// --- shapes

void Canvas::Rect(float x, float y, float w, float h, Color c) {
  if (!Ok() || w <= 0 || h <= 0) return;
  // boxRGBA fills both corner pixels, hence the -1: a box from 0 that is 10 pixels wide covers 0
  // to 9, and boxes that share an edge do not overlap.
  boxRGBA(renderer_, S16(SX(x)), S16(SY(y)), S16(SX(x + w) - 1), S16(SY(y + h) - 1), c.r, c.g, c.b, c.a);
}

void Canvas::RoundedRect(float x, float y, float w, float h, float radius, Color c) {
  if (!Ok() || w <= 0 || h <= 0) return;
  // Half the shorter side is the largest radius that fits; asking for more gives a pill or a disc.
  radius = std::min({radius, w / 2, h / 2});
  if (radius <= 0) return Rect(x, y, w, h, c);
  const Sint16 x1 = S16(SX(x)), y1 = S16(SY(y)), x2 = S16(SX(x + w) - 1), y2 = S16(SY(y + h) - 1);
  // SDL2_gfx draws only the corners when the radius exceeds half the box.
  const Sint16 rad = std::min<Sint16>(S16(SR(radius)), static_cast<Sint16>(std::min(x2 - x1, y2 - y1) / 2));
  if (rad <= 0) return Rect(x, y, w, h, c);
  roundedBoxRGBA(renderer_, x1, y1, x2, y2, rad, c.r, c.g, c.b, c.a);
}

// Draws one horizontal line per buffer row, with its own colour and its own inset at the rounded
// corners.
void Canvas::RoundedRectGradient(float x, float y, float w, float h, float radius, Color top, Color bottom) {
  if (!Ok() || w <= 0 || h <= 0) return;
  radius = std::min({radius, w / 2, h / 2});
  const float x1 = SX(x), x2 = SX(x + w), y1 = SY(y), y2 = SY(y + h), r = SR(radius);
  const int rows0 = static_cast<int>(std::lround(y1)), rows1 = static_cast<int>(std::lround(y2));
  for (int row = rows0; row < rows1; ++row) {
    const float cy = static_cast<float>(row) + 0.5f;
    float inset = 0;
    if (r > 0) {
      // d is how far the row's centre lies above or below the centre of the corner arc, 0 on the
      // straight part. With r = 10 and d = 6 the arc is 8 wide there, so the row is inset by 2.
      const float d = cy < y1 + r ? (y1 + r - cy) : (cy > y2 - r ? cy - (y2 - r) : 0);
      if (d > 0) inset = r - std::sqrt(std::max(0.0f, r * r - d * d));
    }
    // Measured at the row's centre, so t stays within 0..1 and the mixed channels fit a byte. The
    // max keeps very flat boxes from dividing by almost zero.
    const float t = (cy - y1) / std::max(1.0f, y2 - y1);
    const Color col{
        static_cast<std::uint8_t>(Lerp(top.r, bottom.r, t)), static_cast<std::uint8_t>(Lerp(top.g, bottom.g, t)),
        static_cast<std::uint8_t>(Lerp(top.b, bottom.b, t)), static_cast<std::uint8_t>(Lerp(top.a, bottom.a, t))};
    const Sint16 a = S16(x1 + inset), b = S16(x2 - inset - 1);
    // Rows that the corners leave with no width are skipped.
    if (b >= a) hlineRGBA(renderer_, a, b, static_cast<Sint16>(row), col.r, col.g, col.b, col.a);
  }
}

void Canvas::Circle(float cx, float cy, float r, Color c) {
  if (!Ok() || r <= 0) return;
  filledCircleRGBA(renderer_, S16(SX(cx)), S16(SY(cy)), S16(SR(r)), c.r, c.g, c.b, c.a);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, Color c) {
  if (!Ok() || rx <= 0 || ry <= 0) return;
  filledEllipseRGBA(renderer_, S16(SX(cx)), S16(SY(cy)), S16(SX(rx)), S16(SY(ry)), c.r, c.g, c.b, c.a);
}

void Canvas::Ring(float cx, float cy, float r, float width, Color c) {
  if (!Ok() || r <= 0 || width <= 0) return;
  // A width of r or more brings the inner radius to 0, which makes a full disc.
  const float ri = std::max(0.0f, r - width);
  // Larger rings get more segments so they stay round: a radius of 100 buffer pixels gives 80.
  const int n = std::clamp(static_cast<int>(SR(r) * 0.8f), 24, 720);
  std::vector<Vec2> pts;
  pts.reserve(2 * n + 4);
  for (int i = 0; i <= n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  // The inner circle runs backwards, so the path goes out and returns along the same seam at angle
  // 0 and the seam does not show.
  for (int i = n; i >= 0; --i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({cx + ri * std::cos(a), cy + ri * std::sin(a)});
  }
  Polygon(pts, c);  // even-odd fill leaves the hole
}

void Canvas::Polygon(const std::vector<Vec2>& points, Color c) {
  // Fewer than three points enclose no area, so nothing is drawn.
  if (!Ok() || points.size() < 3) return;
  std::vector<Sint16> xs, ys;
  xs.reserve(points.size());
  ys.reserve(points.size());
  for (Vec2 p : points) {
    xs.push_back(S16(SX(p.x)));
    ys.push_back(S16(SY(p.y)));
  }
  filledPolygonRGBA(renderer_, xs.data(), ys.data(), static_cast<int>(xs.size()), c.r, c.g, c.b, c.a);
}

void Canvas::Line(Vec2 a, Vec2 b, float width, Color c) {
  if (!Ok() || width <= 0) return;
  // A quad plus round caps, so the line has no gaps or overlaps of its own.
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len > 0) {
    // Half the width, at right angles to the line. From (0,0) to (10,0) with width 4 this is
    // (0,2), so the quad spans y from -2 to 2. A line of no length skips this and leaves just its
    // caps.
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Polygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
  }
  // A translucent cap would blend a second time where it covers the quad and show as a darker
  // patch, so such lines end flat.
  if (c.a == 255) {
    Circle(a.x, a.y, width / 2, c);
    Circle(b.x, b.y, width / 2, c);
  }
}

// Returns 2 * points corners, outer and inner in turn, pi / points apart: 36 degrees for a
// five-pointed star. The -90 puts the first tip at the top, as y grows downwards. Fewer than three
// points are treated as three.
std::vector<Vec2> Canvas::StarPoints(float cx, float cy, float outer, float inner, int points, float rotation) {
  std::vector<Vec2> pts;
  points = std::max(3, points);
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    const float a = (rotation - 90.0f) * kPi / 180.0f + kPi * static_cast<float>(i) / static_cast<float>(points);
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

void Canvas::Star(float cx, float cy, float outer, float inner, int points, Color c, float rotation) {
  Polygon(StarPoints(cx, cy, outer, inner, points, rotation), c);
}

void Canvas::Text(std::string_view text, float cx, float cy, float size, bool bold, Color c, float maxWidth,
                  float outline, Color outlineColor) {
  if (!Ok() || !fonts_ || text.empty()) return;
  // Glyphs are already smooth: they are rendered at the final size and laid over the shapes in
  // Finish, which is also much cheaper than rendering them supersampled.
  const std::string s(text);
  // A font has one size, so the two axis scales are averaged.
  const float k = 0.5f * (kx_ + ky_);
  int px = std::max(1, static_cast<int>(std::lround(size * k)));
  FontPtr font = fonts_->Open(px, bold);
  if (!font) return;
  const int outlinePx = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline * k))) : 0;
  // Shrinks text that is too wide, outline included, in proportion and rounded down: 40 px text
  // measuring 300 against a limit of 200 is reopened at 26 px. The outline keeps its thickness.
  if (maxWidth > 0) {
    const float limit = maxWidth * kx_;
    int w = 0, h = 0;
    TTF_SizeUTF8(font.get(), s.c_str(), &w, &h);
    if (static_cast<float>(w + 2 * outlinePx) > limit && w > 0) {
      px = std::max(1, static_cast<int>(static_cast<float>(px) * limit / static_cast<float>(w + 2 * outlinePx)));
      font = fonts_->Open(px, bold);
      if (!font) return;
    }
  }
  SurfacePtr fill(TTF_RenderUTF8_Blended(font.get(), s.c_str(), SDL_Color{c.r, c.g, c.b, c.a}));
  if (!fill) return;
  SurfacePtr glyphs;
  // The outlined text is larger by outlinePx on every side, so the fill is laid into it at that
  // offset. If the outline cannot be rendered, the plain fill is used.
  if (outlinePx > 0) {
    FontPtr edge = fonts_->Open(px, bold);
    if (edge) {
      TTF_SetFontOutline(edge.get(), outlinePx);
      glyphs.reset(TTF_RenderUTF8_Blended(edge.get(), s.c_str(),
                                          SDL_Color{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a}));
    }
    if (glyphs) {
      SDL_Rect at{outlinePx, outlinePx, fill->w, fill->h};
      SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(fill.get(), nullptr, glyphs.get(), &at);
    }
  }
  if (!glyphs) glyphs = std::move(fill);
  // Centre the capitals, not the whole line box, on cy.
  const float ascent = static_cast<float>(TTF_FontAscent(font.get()));
  // Puts the baseline 0.365 of the font size below cy, so capitals about 0.73 of the size tall are
  // centred on it. The outline's extra rows at the top are taken off as well.
  const float top = cy * ky_ - ascent + 0.365f * static_cast<float>(px) - static_cast<float>(outlinePx);
  const SDL_Rect at{static_cast<int>(std::lround(cx * kx_ - static_cast<float>(glyphs->w) / 2)),
                    static_cast<int>(std::lround(top)), glyphs->w, glyphs->h};
  // Queued until Finish, so text lies above all shapes, whatever the order of the calls.
  texts_.push_back({std::move(glyphs), at});
}

void Canvas::Shadow(const std::function<void(Canvas&)>& shape, float dx, float dy, float blur, float opacity) {
  if (!Ok() || opacity <= 0) return;
  // A blurred shadow needs no supersampling: its mask is drawn at the final size.
  Canvas mask(pw_, ph_, w_, h_, fonts_, 1);
  if (!mask.Ok()) return;
  // The callback draws in the same units as on this canvas. Only the mask's alpha is read, so its
  // colours do not matter, and text it draws casts no shadow because the mask is never finished.
  shape(mask);
  mask.Flush();
  const int offX = static_cast<int>(std::lround(dx * kx_)), offY = static_cast<int>(std::lround(dy * ky_));
  std::vector<float> a(static_cast<std::size_t>(pw_) * ph_, 0.0f);
  const SDL_Surface* ms = mask.surface_.get();
  for (int y = 0; y < ph_; ++y) {
    // Each pixel looks back by the offset to find its source; those whose source is outside the
    // mask stay at 0.
    const int from = y - offY;
    if (from < 0 || from >= ph_) continue;
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(ms->pixels) +
                                                             static_cast<std::size_t>(from) * ms->pitch);
    for (int x = 0; x < pw_; ++x) {
      const int fx = x - offX;
      if (fx >= 0 && fx < pw_) a[static_cast<std::size_t>(y) * pw_ + x] = static_cast<float>(row[fx] >> 24) / 255.0f;
    }
  }
  // Three box passes approach a Gaussian; together they reach about `blur`.
  const int r = static_cast<int>(std::lround(blur * 0.5f * (kx_ + ky_) / 3));
  // Each pass spreads by r, a third of the blur: a blur of 12 pixels gives r = 4, and three passes
  // reach 12.
  for (int pass = 0; pass < 3; ++pass) BoxBlur(a, pw_, ph_, r);
  if (shadow_.empty()) shadow_.assign(a.size(), 0.0f);
  for (std::size_t i = 0; i < a.size(); ++i) {
    const float k = std::clamp(a[i] * opacity, 0.0f, 1.0f);
    // Overlapping shadows build up without passing 1, in any order: 0.5 over 0.5 gives 0.75.
    shadow_[i] = 1 - (1 - shadow_[i]) * (1 - k);
  }
}

// Fades the shapes drawn so far. Queued text and shadows are stored elsewhere and keep their
// strength, as do shapes drawn later.
void Canvas::Fade(float opacity) {
  if (!Ok()) return;
  Flush();
  // On a scale of 256, so full opacity leaves values exactly as they were (v * 256 >> 8), and 0.5
  // turns 200 into 100.
  const std::uint32_t k = static_cast<std::uint32_t>(std::clamp(opacity, 0.0f, 1.0f) * 256.0f);
  SDL_Surface* s = surface_.get();
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::size_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const std::uint32_t p = row[x];
      // All four channels are scaled, because premultiplied colour has to shrink along with its
      // alpha.
      row[x] = ((((p >> 24) * k) >> 8) << 24) | (((((p >> 16) & 0xFF) * k) >> 8) << 16) |
               (((((p >> 8) & 0xFF) * k) >> 8) << 8) | (((p & 0xFF) * k) >> 8);
    }
  }
}

// Clears drawn pixels whose centre is outside the circle. The cut is hard in the buffer; averaging
// in Finish smooths it when the canvas is supersampled. Queued text and shadows are not cut.
void Canvas::KeepInsideCircle(float cx, float cy, float r) {
  if (!Ok()) return;
  Flush();
  const float x0 = SX(cx), y0 = SY(cy), rr = SR(r);
  SDL_Surface* s = surface_.get();
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                 static_cast<std::size_t>(y) * s->pitch);
    const float dy = static_cast<float>(y) + 0.5f - y0;
    for (int x = 0; x < s->w; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - x0;
      if (dx * dx + dy * dy > rr * rr) row[x] = 0;
    }
  }
}

// --- finishing

namespace {

// Averages each SS x SS block into one pixel. The factor is a template argument, so the inner
// loops have fixed lengths. Because the colours are premultiplied, transparent pixels in a block
// do not tint its edge.
template <int SS>
void DownsampleRows(const SDL_Surface* s, int pw, int ph, std::uint32_t* out) {
  constexpr std::uint32_t n = SS * SS;
  std::vector<std::uint32_t> sum(static_cast<std::size_t>(pw) * 4);
  for (int y = 0; y < ph; ++y) {
    std::fill(sum.begin(), sum.end(), 0u);
    // The block's rows one after another, so memory is read in order.
    for (int j = 0; j < SS; ++j) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                               static_cast<std::size_t>(y * SS + j) * s->pitch);
      for (int x = 0; x < pw; ++x) {
        std::uint32_t a = 0, r = 0, g = 0, b = 0;
        for (int i = 0; i < SS; ++i) {
          const std::uint32_t p = row[x * SS + i];
          a += p >> 24;
          r += (p >> 16) & 0xFF;
          g += (p >> 8) & 0xFF;
          b += p & 0xFF;
        }
        std::uint32_t* acc = &sum[static_cast<std::size_t>(x) * 4];
        acc[0] += a, acc[1] += r, acc[2] += g, acc[3] += b;
      }
    }
    std::uint32_t* o = out + static_cast<std::size_t>(y) * pw;
    for (int x = 0; x < pw; ++x) {
      const std::uint32_t* acc = &sum[static_cast<std::size_t>(x) * 4];
      // Adding n / 2 rounds to nearest: with SS = 2, alphas 255, 255, 0 and 0 sum to 510 and give
      // 128.
      o[x] = (((acc[0] + n / 2) / n) << 24) | (((acc[1] + n / 2) / n) << 16) | (((acc[2] + n / 2) / n) << 8) |
             ((acc[3] + n / 2) / n);
    }
  }
}

}  // namespace

std::vector<std::uint32_t> Canvas::Downsample() const {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pw_) * ph_);
  // Turns the run-time factor into a template argument; the constructor keeps it within 1..4, so
  // default means 4.
  switch (ss_) {
    case 1: DownsampleRows<1>(surface_.get(), pw_, ph_, out.data()); break;
    case 2: DownsampleRows<2>(surface_.get(), pw_, ph_, out.data()); break;
    case 3: DownsampleRows<3>(surface_.get(), pw_, ph_, out.data()); break;
    default: DownsampleRows<4>(surface_.get(), pw_, ph_, out.data()); break;
  }
  return out;
}

// Returns null when the canvas is unusable or the result cannot be allocated; the destructor then
// does the clean-up.
SurfacePtr Canvas::Finish() {
  if (!Ok()) return nullptr;
  Flush();
  SurfacePtr out = MakeSurface(pw_, ph_);
  if (!out) return nullptr;
  // Without supersampling the canvas already holds the final pixels.
  std::vector<std::uint32_t> small;
  if (ss_ > 1) small = Downsample();
  if (!texts_.empty()) {
    // Straight-alpha glyphs over premultiplied pixels: exactly what SDL's blending blit does.
    SurfacePtr base(
        ss_ > 1 ? SDL_CreateRGBSurfaceWithFormatFrom(small.data(), pw_, ph_, 32, pw_ * 4, SDL_PIXELFORMAT_ARGB8888)
                : nullptr);
    // Text goes onto the averaged pixels through a surface that borrows `small`, or straight onto
    // the canvas when nothing was averaged.
    SDL_Surface* target = ss_ > 1 ? base.get() : surface_.get();
    for (auto& [glyphs, at] : texts_) {
      // A copy, because SDL_BlitSurface writes the clipped rectangle back into it.
      SDL_Rect dst = at;
      SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
      if (target) SDL_BlitSurface(glyphs.get(), nullptr, target, &dst);
    }
    texts_.clear();
  }
  // 255 / a in 16.16 fixed point, to turn premultiplied colour back into straight colour.
  static const auto kUnpremultiply = [] {
    std::array<std::uint32_t, 256> t{};
    // Entry 0 stays 0, as there is nothing to divide by. For alpha 128 the entry is 130560, which
    // turns a premultiplied 64 into 128.
    for (std::uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
  }();
  const bool shadowed = !shadow_.empty();
  for (int y = 0; y < ph_; ++y) {
    const std::uint32_t* src =
        ss_ > 1 ? &small[static_cast<std::size_t>(y) * pw_]
                : reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                         static_cast<std::size_t>(y) * surface_->pitch);
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                 static_cast<std::size_t>(y) * out->pitch);
    const float* shade = shadowed ? &shadow_[static_cast<std::size_t>(y) * pw_] : nullptr;
    for (int x = 0; x < pw_; ++x) {
      std::uint32_t p = src[x];
      if (shade && shade[x] > 0) {
        // The shadow layer lies under everything: black, so only the alpha grows.
        const std::uint32_t a0 = p >> 24;
        // The shadow fills only what the drawing leaves uncovered: a shade of 0.5 under alpha 55
        // adds 100, giving 155, and under an opaque pixel it adds nothing.
        const auto sa = static_cast<std::uint32_t>(shade[x] * static_cast<float>(255 - a0) + 0.5f);
        p = (std::min<std::uint32_t>(255, a0 + sa) << 24) | (p & 0x00FFFFFFu);
      }
      const std::uint32_t a = p >> 24;
      // Opaque pixels are the same in both forms. Fully transparent ones are written as 0, so no
      // stray colour remains.
      if (a == 255 || a == 0) {
        row[x] = a ? p : 0;
        continue;
      }
      const std::uint32_t m = kUnpremultiply[a];
      // Rounding can leave a channel slightly above its alpha, which would come out over 255 and
      // spill into the next channel without the cap.
      const std::uint32_t r = std::min<std::uint32_t>(255, (((p >> 16) & 0xFF) * m + 32768) >> 16);
      const std::uint32_t g = std::min<std::uint32_t>(255, (((p >> 8) & 0xFF) * m + 32768) >> 16);
      const std::uint32_t b = std::min<std::uint32_t>(255, ((p & 0xFF) * m + 32768) >> 16);
      row[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Frees the buffer for the next canvas now rather than at destruction. The pointers are cleared
  // so the destructor does not release them again.
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  surface_.reset();
  static_cast<Scratch*>(scratch_)->busy = false;
  scratch_ = nullptr;
  return out;
}

}  // namespace wp::app

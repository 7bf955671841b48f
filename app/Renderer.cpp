/*
 * Draws a node tree through SDL, and hashes the same tree so that two states of it can be
 * compared. Draw walks down from a root, handing on the world transform and the opacity product;
 * images, text and controls end up as quads whose textures come from a sprite cache and a text
 * cache. Node geometry stays in logical units until the view's scale and offset turn it into
 * pixels. A stack of clip rectangles, shared by the culling tests and SDL, must hold at least the
 * stage before a node is drawn. Signature and Marks draw nothing.
 */
#include "app/Renderer.h"

#include "app/Fonts.h"
#include "app/Palette.h"

#include <algorithm>
#include <cmath>

namespace wp::app {
namespace {

constexpr Color kLetterbox = palette::Rgb(0x0B0D26);
// Logical units, like node sizes; the view's scale is applied later.
constexpr float kCaretWidth = 3;
constexpr float kScrollBarWidth = 6;

// Darkens the colour channels and keeps alpha. The cast truncates, so 255 at 0.85 gives 216.
Color Mul(Color c, float k) {
  auto f = [&](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * k, 0.0f, 255.0f));
  };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

std::uint8_t Alpha8(float a) { return static_cast<std::uint8_t>(std::clamp(a * 255.0f + 0.5f, 0.0f, 255.0f)); }

// Gives a zero-sized rectangle when the two do not overlap, which the width and height tests on
// the clip stack rely on.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &b, &out)) return {0, 0, 0, 0};
  return out;
}

}  // namespace

// --- view

View View::Fit(int width, int height, Vec2 logical) {
  View v;
  v.logical = logical;
  v.width = std::max(1, width);
  v.height = std::max(1, height);
  // The smaller ratio lets the whole logical area fit. A 1920x1080 window with a 1080x1920 logical
  // size gives min(1.78, 0.5625) = 0.5625; the stage is 607.5 wide and offsetX is floor(656.25) =
  // 656.
  v.scale = std::min(static_cast<float>(v.width) / logical.x, static_cast<float>(v.height) / logical.y);
  // Written as a negation so that NaN falls back to 1 along with zero and negative scales.
  if (!(v.scale > 0)) v.scale = 1;
  v.offsetX = std::floor((static_cast<float>(v.width) - logical.x * v.scale) / 2);
  v.offsetY = std::floor((static_cast<float>(v.height) - logical.y * v.scale) / 2);
  return v;
}

// The offsets were floored in Fit, so their casts lose nothing; the sizes are rounded.
SDL_Rect View::StageRect() const {
  return SDL_Rect{static_cast<int>(offsetX), static_cast<int>(offsetY),
                  static_cast<int>(std::lround(logical.x * scale)), static_cast<int>(std::lround(logical.y * scale))};
}

// --- renderer

Renderer::Renderer(SDL_Renderer* renderer, Fonts& fonts, const TextMeasurer& measurer, const SpriteRegistry& sprites)
    : renderer_(renderer),
      fonts_(fonts),
      measurer_(measurer),
      registry_(sprites),
      sprites_(renderer, sprites, &fonts),
      texts_(renderer, fonts) {}

// A change of offsets alone keeps both caches, since textures depend on the scale and not on where
// they land.
void Renderer::SetView(const View& view) {
  if (view.scale != view_.scale) {
    // Everything is rasterised at the scale; a new scale needs new textures.
    sprites_.Clear();
    texts_.Clear();
  }
  view_ = view;
}

// The rightmost transform applies first: world, then scale, then offset. With scale 0.5625 and
// offsetX 656, a world x of 100 lands at 712.25.
Affine Renderer::ToScreen(const Affine& world) const {
  return Affine::Translate({view_.offsetX, view_.offsetY}) * Affine::Scale({view_.scale, view_.scale}) * world;
}

namespace {

// Xors in one byte at a time and multiplies, wrapping at 64 bits, so the order of the added fields
// matters.
struct Hasher {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of the value, padding included, so structs are added field by field.
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  // Overload resolution prefers this to the template for strings, whose raw bytes would hold a
  // pointer rather than the text. The length goes first so that "ab" then "c" differs from "a"
  // then "bc".
  void Add(const std::string& s) {
    Add(s.size());
    Bytes(s.data(), s.size());
  }
};

// The node's own fields, children left out.
void HashOwn(const Node& n, Hasher& h) {
  // The address makes a replaced node count as a change even when its fields are equal, so hashes
  // mean nothing outside the running process.
  h.Add(&n);
  h.Add(n.Active());
  // A hidden node contributes just its address and this flag; edits to it do not show until it
  // becomes active.
  if (!n.Active()) return;
  h.Add(n.Position().x), h.Add(n.Position().y), h.Add(n.Size().x), h.Add(n.Size().y);
  h.Add(n.Pivot().x), h.Add(n.Pivot().y), h.Add(n.Scale().x), h.Add(n.Scale().y);
  h.Add(n.Rotation()), h.Add(n.Opacity());
  if (const Image* i = n.Get<Image>()) {
    h.Add(i->sprite), h.Add(i->color.r), h.Add(i->color.g), h.Add(i->color.b), h.Add(i->color.a);
    h.Add(i->fill), h.Add(i->fillAmount), h.Add(i->nativeSize);
  }
  if (const Text* t = n.Get<Text>()) {
    h.Add(t->text), h.Add(t->fontSize), h.Add(t->bold), h.Add(t->color.r), h.Add(t->color.g), h.Add(t->color.b);
    h.Add(t->color.a), h.Add(t->align), h.Add(t->valign), h.Add(t->wrap), h.Add(t->outlineWidth),
        h.Add(t->outlineColor.r);
    h.Add(t->outlineColor.g), h.Add(t->outlineColor.b), h.Add(t->outlineColor.a), h.Add(t->shrinkToFit),
        h.Add(t->minFontSize);
    h.Add(t->maxLines);
  }
  // The pressed button and the blinking caret come from FrameInfo rather than the node, so a
  // change in those leaves the hash as it was.
  if (const Button* b = n.Get<Button>()) h.Add(b->interactable);
  if (const InputField* f = n.Get<InputField>()) h.Add(f->GetText()), h.Add(f->placeholder), h.Add(f->Focused());
  if (const Slider* sl = n.Get<Slider>()) h.Add(sl->Value()), h.Add(sl->interactable);
  if (const ScrollView* sv = n.Get<ScrollView>()) h.Add(sv->Offset());
  h.Add(n.ChildCount());
}

void HashNode(const Node& n, Hasher& h) {
  HashOwn(n, h);
  if (!n.Active()) return;
  for (std::size_t i = 0; i < n.ChildCount(); ++i) HashNode(*n.Child(i), h);
}

}  // namespace

// Covers root and its active descendants. The transform and opacity of nodes above root do not
// enter the result.
std::uint64_t Renderer::Signature(const Node& root) {
  Hasher h;
  HashNode(root, h);
  return h.h;
}

// Replaces the node's size with the sprite's defined size; an unknown sprite leaves it alone. The
// comparison avoids setting a size that is already right.
void Renderer::ApplyNativeSize(Node& node, const SpriteRegistry& sprites) {
  const Image* image = node.Get<Image>();
  if (!image || !image->nativeSize) return;
  if (const SpriteDef* def = sprites.Find(image->sprite); def && node.Size() != def->size) node.SetSize(def->size);
}

// Appends marks parent first, in child order. An inactive node still gets a mark, with no
// rectangle computed, but its children are left out.
void Renderer::Marks(const Node& root, std::vector<Mark>& out) const {
  // What a node inherits shows in its mark too: a moved parent moves its rectangle, a fading
  // parent changes its opacity.
  auto visit = [&](auto& self, const Node& n, float parentOpacity) -> void {
    Hasher h;
    HashOwn(n, h);
    const float opacity = parentOpacity * n.Opacity();
    h.Add(opacity);
    Mark m;
    m.node = &n;
    m.hash = h.h;
    if (n.Active()) {
      const Affine screen = ToScreen(n.LocalToWorld());
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      // Transforms all four corners and takes their bounds, so rotated and mirrored nodes are
      // covered too.
      for (const Vec2 c : {Vec2{0, 0}, Vec2{n.Size().x, 0}, Vec2{0, n.Size().y}, n.Size()}) {
        const Vec2 p = screen.Apply(c);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      // The extra pixel makes up for flooring the origin: from 10.6 to 20.2 gives x = 10 and width
      // 11, reaching 21, where width 10 would stop at 20.
      m.rect = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                static_cast<int>(std::ceil(x1 - x0)) + 1, static_cast<int>(std::ceil(y1 - y0)) + 1};
      const Text* text = n.Get<Text>();
      if (text || n.Get<InputField>()) {
        // One upright line may run past its box sideways and its glyphs a little above and below
        // it: the whole band across the output. Other text may draw anywhere.
        const bool oneLine = !text || (!text->wrap && text->text.find('\n') == std::string::npos);
        const bool upright = std::abs(screen.b) < 1e-6f && std::abs(screen.c) < 1e-6f;
        if (oneLine && upright) {
          // Font 32 with outline 2 at scale 0.5 reaches 18 pixels above and below. The fallback 32
          // matches the font size of kFieldStyle in DrawNode, so change them together.
          const float reach = ((text ? text->fontSize + 2 * text->outlineWidth : 32.0f) * std::abs(screen.d));
          m.rect = {0, static_cast<int>(std::floor(y0 - reach)), view_.width,
                    static_cast<int>(std::ceil(y1 - y0 + 2 * reach)) + 1};
        } else {
          m.anywhere = true;
        }
      }
    }
    out.push_back(m);
    if (!n.Active()) return;
    for (std::size_t i = 0; i < n.ChildCount(); ++i) self(self, *n.Child(i), opacity);
  };
  // Starts from the same inherited opacity as Draw, so marking a subtree takes its ancestors'
  // fading into account.
  const float start = root.Parent() ? root.Parent()->EffectiveOpacity() : 1.0f;
  visit(visit, root, start);
}

// Draws root and its subtree, limited to area when one is given. The view must be set beforehand,
// since transforms, texture sizes and the stage clip are derived from it.
void Renderer::Draw(Node& root, const FrameInfo& info, const SDL_Rect* area) {
  ++frame_;
  info_ = info;
  stats_ = {};
  sprites_.BeginFrame(frame_);
  texts_.BeginFrame(frame_);
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, 255);
  clips_.clear();
  if (area) {
    // Clearing ignores the clip rectangle; fill just the area instead.
    SDL_RenderSetClipRect(renderer_, area);
    SDL_RenderFillRect(renderer_, area);
    // Pushed before the stage, so the stage clip becomes the overlap of the two.
    PushClip(*area);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
  }
  // Keeps nodes out of the letterbox bars, and gives the culling tests the clip they read from
  // clips_.back().
  PushClip(view_.StageRect());
  Affine parent;
  if (Node* p = root.Parent()) parent = p->LocalToWorld();
  float opacity = root.Parent() ? root.Parent()->EffectiveOpacity() : 1.0f;
  // DrawNode checks a node's own flag and not its ancestors', so a hidden parent has to be caught
  // here.
  if (root.ActiveInHierarchy()) DrawNode(root, parent, opacity);
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// SDL holds a single clip rectangle rather than a nested set, so each entry is already cut down to
// the one below it and the top is the full answer.
void Renderer::PushClip(SDL_Rect rect) {
  if (!clips_.empty()) rect = Intersect(rect, clips_.back());
  clips_.push_back(rect);
  SDL_RenderSetClipRect(renderer_, &clips_.back());
}

// Must match an earlier PushClip, as popping an empty vector is undefined. The enclosing clip is
// handed back to SDL.
void Renderer::PopClip() {
  clips_.pop_back();
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }
}

// Compares the quad's bounding box with the current clip, so a rotated quad may pass though just
// its empty corner overlaps. Touching edges count as outside. A miss is added to the culled count.
bool Renderer::Visible(const Vec2 (&p)[4]) {
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  const SDL_Rect& c = clips_.back();
  const bool in = c.w > 0 && c.h > 0 && x1 > static_cast<float>(c.x) && y1 > static_cast<float>(c.y) &&
                  x0 < static_cast<float>(c.x + c.w) && y0 < static_cast<float>(c.y + c.h);
  if (!in) ++stats_.culled;
  return in;
}

// The same test as Visible, but uncounted and made before a texture is requested. The pad is in
// local units and grows the rectangle before the transform, so 32 at scale 0.5 reaches 16 pixels.
bool Renderer::Reaches(LocalRect r, const Affine& s, float pad) const {
  r = {r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
  const Vec2 p[4] = {s.Apply({r.x, r.y}), s.Apply({r.x + r.w, r.y}), s.Apply({r.x + r.w, r.y + r.h}),
                     s.Apply({r.x, r.y + r.h})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p)
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  const SDL_Rect& c = clips_.back();
  return c.w > 0 && c.h > 0 && x1 > static_cast<float>(c.x) && y1 > static_cast<float>(c.y) &&
         x0 < static_cast<float>(c.x + c.w) && y0 < static_cast<float>(c.y + c.h);
}

void Renderer::DrawNode(Node& node, const Affine& parentWorld, float parentOpacity) {
  if (!node.Active()) return;
  const float opacity = parentOpacity * node.Opacity();
  // Children inherit the product, so the whole subtree is dropped. At 0.002 the alpha is about 0.5
  // of 255, roughly half a step.
  if (opacity <= 0.002f) return;
  // Comes before the steps below that read the node's size, so a native-size image is drawn and
  // clipped at its sprite's size in this same frame.
  ApplyNativeSize(node, registry_);
  const Affine world = parentWorld * node.LocalToParent();
  const Affine screen = ToScreen(world);

  const Button* button = node.Get<Button>();
  const bool dimmed = button && !button->interactable;
  const bool pressed = button && info_.pressed == &node;
  if (const Image* image = node.Get<Image>()) DrawImage(node, *image, screen, opacity, dimmed, pressed);
  if (const Slider* slider = node.Get<Slider>()) DrawSlider(node, *slider, screen, opacity);
  const InputField* field = node.Get<InputField>();
  if (const Text* text = node.Get<Text>()) {
    DrawText(node, *text, screen, opacity, field);
  } else if (field) {
    // Built once, on first use, for fields that have no Text to take a style from. Its own text
    // stays empty, since DrawText puts in the field's content.
    static const Text kFieldStyle = [] {
      Text t;
      t.fontSize = 32;
      t.color = palette::kPanelText;
      t.valign = VAlign::Middle;
      return t;
    }();
    DrawText(node, kFieldStyle, screen, opacity, field);
  }

  const ScrollView* scroll = node.Get<ScrollView>();
  if (scroll) {
    // Children are clipped to the view's box (its screen bounds).
    const Vec2 p[4] = {screen.Apply({0, 0}), screen.Apply({node.Size().x, 0}), screen.Apply(node.Size()),
                       screen.Apply({0, node.Size().y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p)
      x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    // Rounds the edges and subtracts, so both land on the nearest pixel: 10.4 to 20.6 gives x = 10
    // and width 11, where rounding the width of 10.2 would give 10.
    const SDL_Rect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                     static_cast<int>(std::lround(x1) - std::lround(x0)),
                     static_cast<int>(std::lround(y1) - std::lround(y0))};
    PushClip(r);
    // Nothing inside can show, so the children and the scroll bar are skipped. The clip still has
    // to be popped before returning.
    if (clips_.back().w <= 0 || clips_.back().h <= 0) {
      PopClip();
      return;
    }
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) DrawNode(*node.Child(i), world, opacity);
  // Drawn after the children so that the bar lies on top of them, and before the pop so that it
  // stays inside the view.
  if (scroll) {
    DrawScrollBar(node, *scroll, screen, opacity);
    PopClip();
  }
}

// --- images

void Renderer::DrawSprite(std::string_view name, LocalRect rect, const Affine& screen, Color tint, float opacity) {
  if (rect.w <= 0 || rect.h <= 0) return;
  if (!Reaches(rect, screen, 32)) {
    ++stats_.culled;
    return;
  }
  SpriteCache::Drawn d = sprites_.Get(name, rect.w, rect.h, view_.scale, tint);
  if (!d.texture) return;
  const Margin& m = d.margin;
  // The tint's colour was passed to the cache, so the quad adds just alpha; multiplying by the
  // colour again would apply it twice.
  const Color mod{255, 255, 255, Alpha8(static_cast<float>(tint.a) / 255.0f * opacity)};
  // The texture extends past the sprite's box by its margins. A 200x20 box at (0, 10) with margins
  // of 4 is drawn at (-4, 6) as 208x28.
  Quad(d.texture, {rect.x - m.left, rect.y - m.top, rect.w + m.left + m.right, rect.h + m.top + m.bottom}, {}, screen,
       mod, d.core);
}

void Renderer::DrawImage(Node& node, const Image& image, const Affine& screen, float opacity, bool dimmed,
                         bool pressed) {
  const Vec2 size = node.Size();
  if (size.x <= 0 || size.y <= 0 || image.color.a == 0) return;
  Color tint = image.color;
  if (dimmed) tint = Mul(tint, 0.6f);
  if (pressed) tint = Mul(tint, 0.85f);
  // Folds the inherited opacity into alpha before the cache call and the quad, so from here on
  // opacity is not applied again.
  tint.a = Alpha8(static_cast<float>(tint.a) / 255.0f * opacity);
  const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
  const bool filled = image.fill != Image::Fill::None;
  if (filled && amount <= 0) return;
  // Off-screen images make no texture (a margin reaches at most about a shadow's blur).
  if (!Reaches({0, 0, size.x, size.y}, screen, 32)) {
    ++stats_.culled;
    return;
  }

  SDL_Texture* texture = nullptr;
  Margin m;
  SDL_Rect core{0, 0, 0, 0};
  // An image with no sprite name keeps a null texture and is filled with the plain tint; a name
  // that yields no texture draws nothing.
  if (!image.sprite.empty()) {
    SpriteCache::Drawn d = sprites_.Get(image.sprite, size.x, size.y, view_.scale, tint);
    if (!d.texture) return;
    texture = d.texture;
    m = d.margin;
    core = d.core;
    tint = {255, 255, 255, tint.a};  // the colour is in the texture
  }
  LocalRect rect{-m.left, -m.top, size.x + m.left + m.right, size.y + m.top + m.bottom};
  Uv uv;
  if (filled && amount < 1) {
    switch (image.fill) {
      case Image::Fill::Horizontal: {
        // The cut is measured on the box and then moved by the margin. With width 100, margins of
        // 10 and amount 0.5, cut is 60 of 120, so u1 is 0.5. It has to be computed before rect.w
        // is overwritten.
        const float cut = m.left + size.x * amount;
        uv.u1 = cut / rect.w;
        rect.w = cut;
        break;
      }
      case Image::Fill::Vertical: {
        // The same cut along the height, keeping the top part.
        const float cut = m.top + size.y * amount;
        uv.v1 = cut / rect.h;
        rect.h = cut;
        break;
      }
      case Image::Fill::Radial: RadialQuad(texture, rect, amount, screen, tint); return;
      case Image::Fill::None: break;
    }
  }
  Quad(texture, rect, uv, screen, tint, filled ? SDL_Rect{0, 0, 0, 0} : core);
}

// Corners run clockwise from the top left in local space, so p[0] and p[2] are opposite corners. A
// null texture means a plain coloured quad.
void Renderer::Quad(SDL_Texture* texture, LocalRect r, Uv uv, const Affine& s, Color color, SDL_Rect core) {
  const Vec2 p[4] = {s.Apply({r.x, r.y}), s.Apply({r.x + r.w, r.y}), s.Apply({r.x + r.w, r.y + r.h}),
                     s.Apply({r.x, r.y + r.h})};
  if (!Visible(p)) return;
  ++stats_.drawn;
  // Mirroring makes a or d negative and would give a negative width or height, so those quads go
  // to the triangle path.
  const bool axisAligned = std::fabs(s.b) < 1e-5f && std::fabs(s.c) < 1e-5f && s.a > 0 && s.d > 0;
  if (axisAligned) {
    SDL_FRect dst{p[0].x, p[0].y, p[2].x - p[0].x, p[2].y - p[0].y};
    if (!texture) {
      SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
      SDL_RenderFillRectF(renderer_, &dst);
      return;
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const bool whole = uv.u0 == 0 && uv.v0 == 0 && uv.u1 == 1 && uv.v1 == 1;
    // Source area in texels, at least one each way so that a very thin cut still has something to
    // copy.
    const SDL_Rect src{static_cast<int>(uv.u0 * static_cast<float>(tw)),
                       static_cast<int>(uv.v0 * static_cast<float>(th)),
                       std::max(1, static_cast<int>(std::lround((uv.u1 - uv.u0) * static_cast<float>(tw)))),
                       std::max(1, static_cast<int>(std::lround((uv.v1 - uv.v0) * static_cast<float>(th))))};
    // Whole pixels, and the texture's own size when it is drawn unscaled: crisp, and the fast
    // unscaled copy instead of a stretch.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
    // A texture 101 wide meant for 100.6 pixels is drawn at 101.
    if (std::fabs(dst.w - static_cast<float>(src.w)) < 1.0f) dst.w = static_cast<float>(src.w);
    if (std::fabs(dst.h - static_cast<float>(src.h)) < 1.0f) dst.h = static_cast<float>(src.h);
    const bool exact = whole && dst.w == static_cast<float>(tw) && dst.h == static_cast<float>(th);
    // Copying the middle without blending is right just when texels match pixels one to one and
    // neither tint nor alpha applies.
    if (exact && core.w > 0 && color.a == 255 && color.r == 255 && color.g == 255 && color.b == 255) {
      // The opaque middle goes without blending; only the frame around it is blended.
      const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
      // Top and bottom strips span the full width, the side strips only the core's height, so
      // nothing overlaps. A 100x60 texture with core {10, 8, 80, 44} gives 100x8 at y 0 and 52,
      // and 10x44 at x 0 and 90.
      const SDL_Rect parts[4] = {{0, 0, tw, core.y},
                                 {0, core.y + core.h, tw, th - core.y - core.h},
                                 {0, core.y, core.x, core.h},
                                 {core.x + core.w, core.y, tw - core.x - core.w, core.h}};
      for (const SDL_Rect& p : parts) {
        if (p.w <= 0 || p.h <= 0) continue;
        const SDL_Rect to{x + p.x, y + p.y, p.w, p.h};
        SDL_RenderCopy(renderer_, texture, &p, &to);
      }
      const SDL_Rect to{x + core.x, y + core.y, core.w, core.h};
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer_, texture, &core, &to);
      // The texture belongs to the cache and may be drawn again, so blending is restored for later
      // copies.
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      return;
    }
    SDL_RenderCopyF(renderer_, texture, whole ? nullptr : &src, &dst);
    return;
  }
  // Rotated or mirrored: two textured triangles.
  if (texture) {
    // Tint and alpha travel in the vertex colours here, so modulation left by an earlier copy is
    // reset to neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  const SDL_Color c{color.r, color.g, color.b, color.a};
  const SDL_Vertex v[4] = {{{p[0].x, p[0].y}, c, {uv.u0, uv.v0}},
                           {{p[1].x, p[1].y}, c, {uv.u1, uv.v0}},
                           {{p[2].x, p[2].y}, c, {uv.u1, uv.v1}},
                           {{p[3].x, p[3].y}, c, {uv.u0, uv.v1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v, 4, idx, 6);
}

void Renderer::RadialQuad(SDL_Texture* texture, LocalRect r, float amount, const Affine& s, Color color) {
  // A fan from the centre, clockwise from twelve o'clock, cut where the rays leave the rect.
  const Vec2 p[4] = {s.Apply({r.x, r.y}), s.Apply({r.x + r.w, r.y}), s.Apply({r.x + r.w, r.y + r.h}),
                     s.Apply({r.x, r.y + r.h})};
  if (!Visible(p)) return;
  ++stats_.drawn;
  if (texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  const SDL_Color c{color.r, color.g, color.b, color.a};
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  auto vertex = [&](float lx, float ly) {
    const Vec2 q = s.Apply({lx, ly});
    // Texture coordinates follow the position in the rectangle, so the fan uncovers the picture
    // without bending it.
    return SDL_Vertex{{q.x, q.y}, c, {(lx - r.x) / r.w, (ly - r.y) / r.h}};
  };
  auto edge = [&](float turn) {  // turn in 0..1 from twelve o'clock, clockwise
    const float a = turn * 6.2831853f;
    const float dx = std::sin(a), dy = -std::cos(a);
    // Distances along the ray to the side edges and to the top or bottom; the nearer one is where
    // it leaves. For a 100x60 rectangle at turn 0.125 these are 70.7 and 42.4, giving a point on
    // the top edge, 30 right of centre. A ray parallel to an edge gets a huge distance.
    const float tx = std::fabs(dx) > 1e-6f ? (r.w / 2) / std::fabs(dx) : 1e9f;
    const float ty = std::fabs(dy) > 1e-6f ? (r.h / 2) / std::fabs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return vertex(cx + dx * t, cy + dy * t);
  };
  std::vector<SDL_Vertex> verts{vertex(cx, cy)};
  std::vector<int> idx;
  constexpr int kSteps = 32;
  const int n = std::max(1, static_cast<int>(std::ceil(amount * kSteps)));
  // The last ray is held at amount itself: 0.3 needs ceil(9.6) = 10 steps, and 10/32 is brought
  // back to 0.3.
  for (int i = 0; i <= n; ++i) verts.push_back(edge(std::min(amount, static_cast<float>(i) / kSteps)));
  for (int i = 1; i < static_cast<int>(verts.size()) - 1; ++i) {
    idx.insert(idx.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

// --- controls

void Renderer::DrawSlider(Node& node, const Slider& slider, const Affine& screen, float opacity) {
  const Vec2 size = node.Size();
  if (size.x <= 0 || size.y <= 0) return;
  // Height 60 gives a track of 20 and a knob of 44, both centred vertically.
  const float track = std::min(size.y * 0.45f, 20.0f);
  const float knob = std::min(size.y, 44.0f);
  const float y = (size.y - track) / 2;
  const Color white{255, 255, 255, 255};
  const float tint = slider.interactable ? 1.0f : 0.6f;
  DrawSprite("slider_track", {0, y, size.x, track}, screen, Mul(white, tint), opacity);
  const float fill = slider.Value() * size.x;
  // The fill is at least as long as the track is thick. A value of 0.01 on width 300 is 3 long but
  // drawn as 20, within the handle's span of -19 to 25.
  if (fill > 0.5f) DrawSprite("slider_fill", {0, y, std::max(fill, track), track}, screen, Mul(white, tint), opacity);
  // The clamp applies to the knob's centre, so at either end half of the knob hangs outside the
  // node's box.
  const float kx = std::clamp(fill, 0.0f, size.x) - knob / 2;
  DrawSprite("slider_handle", {kx, (size.y - knob) / 2, knob, knob}, screen, Mul(white, tint), opacity);
}

void Renderer::DrawScrollBar(Node& node, const ScrollView& view, const Affine& screen, float opacity) {
  const Node* content = view.Content();
  const float max = view.MaxOffset();
  // Nothing to scroll means no bar, and it keeps the division by max below from meeting zero.
  if (!content || max <= 0) return;
  const Vec2 size = node.Size();
  const float contentH = size.y + max;
  // The thumb takes the share of the height that the view takes of the content. A view of 400 with
  // max 1200 has content of 1600 and a thumb of 100; offset 600 then puts it at 150, halfway along
  // the free 300.
  const float thumb = std::max(40.0f, size.y * size.y / contentH);
  const float y = (size.y - thumb) * (view.Offset() / max);
  DrawSprite("scroll_thumb", {size.x - kScrollBarWidth - 4, y, kScrollBarWidth, thumb}, screen, {255, 255, 255, 255},
             opacity);
}

// --- text

void Renderer::DrawText(Node& node, const Text& style, const Affine& screen, float opacity, const InputField* field) {
  const Vec2 box = node.Size();
  const Text* text = &style;
  Text shown;
  bool placeholder = false;
  if (field) {
    // Works on a copy, so the node's style stays untouched. Wrapping and shrinking are off to keep
    // the entry on one line at a fixed size.
    shown = style;
    shown.wrap = false;
    shown.shrinkToFit = false;
    if (field->GetText().empty()) {
      shown.text = field->placeholder;
      placeholder = true;
    } else {
      shown.text = field->GetText();
    }
    text = &shown;
  }
  // Shown for the first 0.6 of each unit of info_.time. An empty field without a placeholder still
  // goes on, to draw its caret.
  const bool caret = field && info_.focused == field && std::fmod(info_.time, 1.0) < 0.6;
  if (text->text.empty() && !caret) return;
  // Text may overflow its box; a generous pad keeps overflowing lines from being skipped.
  if (!Reaches({0, 0, box.x, box.y}, screen, std::max(box.x, box.y) * 0.5f + text->fontSize * 2)) {
    ++stats_.culled;
    return;
  }

  const TextLayout layout = LayOutText(*text, box, measurer_);
  const float k = view_.scale;
  // Uses the layout's font size, which may differ from the style's after shrinking. Size 32 at
  // scale 0.5625 becomes 18 pixels; a requested outline gets at least one.
  const int px = std::max(1, static_cast<int>(std::lround(layout.fontSize * k)));
  const int outlinePx = text->outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(text->outlineWidth * k))) : 0;
  const float lineHeight = measurer_.LineHeight(layout.fontSize, text->bold);
  Color color = text->color;
  float alpha = static_cast<float>(color.a) / 255.0f * opacity;
  if (placeholder) alpha *= 0.5f;
  const float align = text->align == HAlign::Left ? 0.0f : text->align == HAlign::Center ? 0.5f : 1.0f;

  // A field whose text is wider than its box shows the end, where typing happens.
  float shift = 0;
  bool clipped = false;
  if (field && !layout.lines.empty() && layout.lines[0].width > box.x) {
    shift = box.x - layout.lines[0].width - kCaretWidth * 2 - layout.lines[0].position.x;
    const Vec2 a = screen.Apply({0, 0}), b = screen.Apply(box);
    PushClip(SDL_Rect{static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                      static_cast<int>(std::fabs(b.x - a.x)), static_cast<int>(std::fabs(b.y - a.y))});
    clipped = true;
  }

  for (const TextLine& line : layout.lines) {
    if (line.text.empty()) continue;
    const TextCache::Line tex = texts_.Get(line.text, px, text->bold, color, outlinePx, text->outlineColor);
    if (!tex.texture) continue;
    // Texture pixels go back to logical units, because the screen transform scales them up again.
    const float w = static_cast<float>(tex.w) / k, h = static_cast<float>(tex.h) / k,
                o = static_cast<float>(tex.outline) / k;
    const float inner = w - 2 * o;
    // Spreads the difference between measured and rasterised width according to the alignment,
    // then steps back by the outline so that it falls outside the glyphs. Width 100 and inner 98,
    // centred with outline 2, start at 1 - 2 = -1.
    const float x = line.position.x + (line.width - inner) * align - o + shift;
    const float y = line.position.y + (lineHeight - (h - 2 * o)) / 2 - o;
    Color c = color;
    c.a = Alpha8(alpha);
    Color mod{255, 255, 255, c.a};
    Quad(tex.texture, {x, y, w, h}, {}, screen, mod);
  }
  if (caret) {
    // Without typed text the caret is centred vertically and placed by the alignment; otherwise it
    // follows the last line, including its shift.
    float cx = 0, cy = (box.y - layout.fontSize * 1.15f) / 2;
    if (!placeholder && !layout.lines.empty()) {
      const TextLine& last = layout.lines.back();
      cx = last.position.x + last.width + 1 + shift;
      cy = last.position.y + (lineHeight - layout.fontSize * 1.15f) / 2;
    } else if (text->align == HAlign::Center) {
      cx = box.x / 2;
    } else if (text->align == HAlign::Right) {
      cx = box.x - kCaretWidth;
    }
    Color c = style.color;
    // Computed afresh from the style, so the placeholder's halved alpha does not fade the caret.
    c.a = Alpha8(static_cast<float>(style.color.a) / 255.0f * opacity);
    Quad(nullptr, {cx, cy, kCaretWidth, layout.fontSize * 1.15f}, {}, screen, c);
  }
  if (clipped) PopClip();
}

}  // namespace wp::app

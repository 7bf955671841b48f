/*
 * Shows a node tree in a window or on an offscreen surface and feeds it input. SDL events become
 * pointer, wheel and key calls in logical units. Run handles the events, runs one loop frame and
 * then lets DrawIfChanged compare a hash of the tree, the held button and the caret with that of
 * the last frame; where the old pixels are kept, just the areas that differ may be redrawn. Resize
 * has to follow a change of the output size, since the view and the canvas are derived from it.
 */
#include "app/Frontend.h"

#include "app/Fonts.h"
#include "engine/KeyInput.h"
#include "engine/Log.h"

#include <SDL_image.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "engine/Engine.h"
#include "engine/Loop.h"
#include "engine/Prefs.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace wp::app {
namespace {

constexpr std::string_view kTag = "Frontend";
constexpr float kWheelStep = 60;  // logical pixels per wheel notch
constexpr double kCaretOn = 0.6;  // seconds of each second the caret shows
// Set by the latest successful Open.
Frontend* g_current = nullptr;

// An SDL_RWops that appends what is written to a byte vector.
SDL_RWops* VectorWriter(std::vector<unsigned char>* out) {
  // The vector stays the caller's and must outlive the stream; closing frees the SDL_RWops alone.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->hidden.unknown.data1 = out;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1)->size());
  };
  // Seeking does nothing and reports the end of the data, so this suits writers that go straight
  // from front to back.
  rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    auto* v = static_cast<std::vector<unsigned char>*>(c->hidden.unknown.data1);
    const auto* b = static_cast<const unsigned char*>(p);
    v->insert(v->end(), b, b + size * n);
    // SDL counts objects here, not bytes: 3 objects of 4 bytes append 12 bytes and return 3.
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

// A graphics device the GPU renderers could use. Without one, OpenGL would run on the CPU.
bool HasGraphicsDevice() {
#ifdef __linux__
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code ec;
  for (const char* path : {"/dev/dri", "/dev/nvidia0"}) {
    if (std::filesystem::exists(path, ec)) return true;
  }
  return false;
#else
  return true;
#endif
}

// The renderer is OpenGL emulated on the CPU (Mesa's llvmpipe, softpipe or swrast).
bool EmulatedGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // The GL query below makes sense only with an OpenGL back end, so others are ruled out by name;
  // the prefix also lets "opengles2" through.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string_view gl(reinterpret_cast<const char*>(name));
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (gl.find(soft) != std::string_view::npos) {
      log::Info(kTag, "OpenGL runs on the CPU here ({}); the window is drawn in software", gl);
      return true;
    }
  }
  return false;
}

// Each character of text that is a letter, lower-cased ("A" -> "a", "Ñ" -> "ñ"); others as "".
std::vector<std::string> Letters(std::string_view text, std::vector<std::string>* others) {
  std::vector<std::string> out;
  int32_t i = 0;
  const int32_t n = static_cast<int32_t>(text.size());
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  while (i < n) {
    const int32_t start = i;
    UChar32 c;
    // Moves i past the whole character. Malformed bytes give a negative c and so count as no
    // letter.
    U8_NEXT(s, i, n, c);
    if (c >= 0 && u_isalpha(c)) {
      const UChar32 lower = u_tolower(c);
      char buf[4];
      int32_t len = 0;
      UBool bad = false;
      U8_APPEND(reinterpret_cast<uint8_t*>(buf), len, 4, lower, bad);
      if (bad) len = 0;
      out.emplace_back(buf, static_cast<std::size_t>(len));
    } else {
      // The empty entry keeps one element per character: "a1B" gives "a", "", "b", and "1" goes to
      // others when the caller wants them.
      out.emplace_back();
      if (others)
        others->emplace_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
  }
  return out;
}

}  // namespace

Frontend* Frontend::Current() { return g_current; }

// Hands the object over only once all its parts exist. On a failure the half-built one is
// destroyed on return and null comes back, with the reason in error if given. fonts and measurer
// are kept by address, so they must outlive the frontend.
std::unique_ptr<Frontend> Frontend::Open(const FrontendOptions& options, Fonts& fonts, const TextMeasurer& measurer,
                                         std::string* error) {
  auto fail = [&](std::string what) -> std::unique_ptr<Frontend> {
    if (error) *error = std::move(what);
    return nullptr;
  };
  std::unique_ptr<Frontend> f(new Frontend());
  f->options_ = options;
  if (options.headless) {
    const int w = options.width > 0 ? options.width : static_cast<int>(options.logical.x);
    const int h = options.height > 0 ? options.height : static_cast<int>(options.logical.y);
    f->surface_ = MakeSurface(w, h);
    if (!f->surface_) return fail(std::string("cannot make the offscreen frame: ") + SDL_GetError());
    f->sdl_.reset(SDL_CreateSoftwareRenderer(f->surface_.get()));
    if (!f->sdl_) return fail(std::string("cannot make the software renderer: ") + SDL_GetError());
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot open a window: ") + SDL_GetError());
    // From here on the destructor owes SDL a matching quit, on the failure paths below too.
    f->videoInit_ = true;
    int w = options.width, h = options.height;
    if (w <= 0 || h <= 0) {
      // As large as fits the screen, keeping the portrait shape.
      SDL_Rect usable{0, 0, 720, 1280};
      if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
      // The 1 keeps the window from exceeding the logical size. For a logical 720 x 1280 on a
      // usable 1920 x 1040, k is 980 / 1280 = 0.766 and the window becomes 551 x 980.
      const float k = std::min({1.0f, (static_cast<float>(usable.h) - 60) / options.logical.y,
                                (static_cast<float>(usable.w) - 40) / options.logical.x});
      w = std::max(240, static_cast<int>(options.logical.x * k));
      h = std::max(427, static_cast<int>(options.logical.y * k));
    }
    f->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!f->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(f->window_.get(), 240, 427);
    // Textures take their filtering from this hint when they are created, so it is set before
    // there are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    bool software = options.renderer == RendererChoice::Software ||
                    (options.renderer == RendererChoice::Auto && !HasGraphicsDevice());
    if (!software) {
      f->sdl_.reset(SDL_CreateRenderer(f->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
      // The driver can be asked only once a renderer exists, so an emulated one is made and
      // dropped again. An explicit choice of renderer is kept even if it is emulated.
      if (f->sdl_ && options.renderer == RendererChoice::Auto && EmulatedGl(f->sdl_.get())) {
        f->sdl_.reset();
        software = true;
      }
    }
    std::string why;
    if (software && !f->OpenSoftwareWindow(&why)) log::Warn(kTag, "cannot draw into the window: {}", why);
    // Reached when drawing into the window surface failed, and also when no accelerated renderer
    // could be made.
    if (!f->sdl_) f->sdl_.reset(SDL_CreateRenderer(f->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!f->sdl_) return fail(std::string("cannot make a renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(f->sdl_.get(), &info);
    // Updating a window surface is not counted as waiting for the display, whatever the renderer
    // reports, so Pace must hold the rate itself.
    f->vsync_ = !f->SoftwareWindow() && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(f->window_.get()));
    // The frame length Pace holds to: 1/144 s on a 144 Hz display with vsync, 1/60 s without vsync
    // or when the refresh rate is unknown.
    f->frameSeconds_ = (f->vsync_ && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
                           ? 1.0 / mode.refresh_rate
                           : 1.0 / 60;
    log::Info(kTag, "window {}x{}, renderer {}{}", w, h, f->SoftwareWindow() ? "software, into the window" : info.name,
              f->vsync_ ? " with vsync" : "");
    SDL_StartTextInput();
  }
  f->fonts_ = &fonts;
  f->measurer_ = &measurer;
  f->renderer_ = std::make_unique<Renderer>(f->sdl_.get(), fonts, measurer);
  // Gives the new renderer its view and asks for a first full draw, so renderer_ has to exist by
  // now.
  f->Resize();
  f->lastPresent_ = SDL_GetPerformanceCounter();
  g_current = f.get();
  return f;
}

Frontend::~Frontend() {
  // A frontend opened later may have taken the place and must keep it.
  if (g_current == this) g_current = nullptr;
  pointer_.reset();
  renderer_.reset();
  sdl_.reset();
  window_.reset();
  surface_.reset();
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The pointer input is made anew, so a press or focus held under the old root is forgotten. With a
// null root, pointer input is ignored and frames are cleared to black.
void Frontend::SetRoot(Node* root) {
  root_ = root;
  pointer_ = root ? std::make_unique<PointerInput>(*root) : nullptr;
}

bool Frontend::OpenSoftwareWindow(std::string* error) {
  // The system's own window pixels (X11 shared memory), not a texture of a GPU renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL owns this surface and can replace it when the window changes, so it is held as a plain
  // pointer and never freed here.
  windowSurface_ = SDL_GetWindowSurface(window_.get());
  if (windowSurface_) sdl_.reset(SDL_CreateSoftwareRenderer(windowSurface_));
  if (!windowSurface_ || !sdl_) {
    if (error) *error = SDL_GetError();
    // Both are cleared together, so no renderer is left without its pixels, and Open sees an empty
    // sdl_ and goes on to its fallback.
    windowSurface_ = nullptr;
    sdl_.reset();
    return false;
  }
  return true;
}

void Frontend::Resize() {
  if (SoftwareWindow()) {
    // A resized window has new pixels; the old renderer and its textures drew into the old ones.
    const int oldW = windowSurface_->w, oldH = windowSurface_->h;
    // This call may free the surface windowSurface_ points to, which is why the old size was read
    // first. Size is compared as well as address, since a new surface can land where the old one
    // was.
    SDL_Surface* now = SDL_GetWindowSurface(window_.get());
    if (!now || now != windowSurface_ || now->w != oldW || now->h != oldH) {
      renderer_.reset();
      sdl_.reset();
      std::string why;
      if (!OpenSoftwareWindow(&why)) {
        log::Warn(kTag, "cannot draw into the resized window: {}", why);
        sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
      }
      renderer_ = std::make_unique<Renderer>(sdl_.get(), *fonts_, *measurer_);
    }
  }
  int w = 0, h = 0;
  if (SoftwareWindow()) {
    w = windowSurface_->w;
    h = windowSurface_->h;
  } else if (window_) {
    SDL_GetRendererOutputSize(sdl_.get(), &w, &h);
  } else {
    w = surface_->w;
    h = surface_->h;
  }
  renderer_->SetView(View::Fit(w, h, options_.logical));
  // It has the size of the old view; Canvas() makes a new one at the next draw.
  canvas_.reset();
  redraw_ = true;
}

// --- events

Vec2 Frontend::WindowToLogical(float x, float y) const {
  // Mouse positions are in window units, while the view counts pixels. If a window 500 units wide
  // has 1000 pixels, kx is 2 and x = 100 becomes pixel 200 before the view maps it to logical
  // units. Without a window the factors stay 1.
  float kx = 1, ky = 1;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    const View& v = GetView();
    if (ww > 0 && wh > 0) kx = static_cast<float>(v.width) / ww, ky = static_cast<float>(v.height) / wh;
  }
  return GetView().ToLogical(x * kx, y * ky);
}

bool Frontend::PumpEvents(int waitMs) {
  if (!window_) return false;
  SDL_Event e;
  bool any = false;
  if (waitMs > 0) {
    // Only the first event is waited for. Whatever else is queued is then taken without waiting,
    // so a burst of events leads to one frame.
    if (SDL_WaitEventTimeout(&e, waitMs)) {
      HandleEvent(e);
      any = true;
    }
  }
  while (SDL_PollEvent(&e)) {
    HandleEvent(e);
    any = true;
  }
  return any;
}

void Frontend::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
          e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        Resize();
      }
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED) {
        redraw_ = true;
      }
      if ((e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) &&
          onFocusChanged) {
        onFocusChanged(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      redraw_ = true;  // the kept frame is gone
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) {
        // Holds until the left button is released: moves are passed on only in between, and Busy()
        // keeps Run from sleeping meanwhile. A release with no press before it is ignored.
        mouseDown_ = true;
        PointerDown(WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) PointerMove(WindowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        PointerUp(WindowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      float dy = e.wheel.preciseY;
      // A flipped wheel reports the opposite sign. With that undone, one notch up (1) scrolls by
      // -60 and one notch down (-1) by 60.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      Wheel(WindowToLogical(static_cast<float>(mx), static_cast<float>(my)), -dy * kWheelStep);
      break;
    }
    // Backspace and Space act again while held; F11, Enter and Escape act once per press. Letters
    // are not taken here but from SDL_TEXTINPUT, which already accounts for the keyboard layout.
    case SDL_KEYDOWN: {
      const SDL_Keycode key = e.key.keysym.sym;
      if (key == SDLK_F11 && !e.key.repeat) {
        ToggleFullscreen();
      } else if (key == SDLK_BACKSPACE) {
        Key("Del");
      } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !e.key.repeat) {
        Key("Enter");
      } else if (key == SDLK_ESCAPE && !e.key.repeat) {
        Key("Escape");
      } else if (key == SDLK_SPACE && !FocusedField()) {
        Key("Space");  // a focused field gets its space as typed text
      }
      break;
    }
    case SDL_TEXTINPUT: TypeText(e.text.text); break;
    default: break;
  }
}

bool Frontend::Busy() const { return mouseDown_; }

void Frontend::ToggleFullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // Done at once, so the next frame has the new size without waiting for the window's own event.
  Resize();
}

// --- input

// Each input's store writes go to the file as one transaction.
void Frontend::PointerDown(Vec2 p) {
  Prefs::Batch batch(Engine().prefs);
  if (pointer_) pointer_->Down(p);
}
void Frontend::PointerMove(Vec2 p) {
  if (pointer_) pointer_->Move(p);
}
void Frontend::PointerUp(Vec2 p) {
  Prefs::Batch batch(Engine().prefs);
  if (pointer_) pointer_->Up(p);
}
void Frontend::Wheel(Vec2 p, float dy) {
  if (pointer_) pointer_->Wheel(p, dy);
}

// The field that takes typing now, or null. The pointer input may still name a field that was
// since disabled, hidden or ended, so its state is checked on every call. Typing, the drawn caret
// and the blink timer all ask here and therefore agree.
InputField* Frontend::FocusedField() const {
  InputField* f = pointer_ ? pointer_->Focused() : nullptr;
  if (!f || !f->Focused() || !f->interactable || !f->GetNode().ActiveInHierarchy()) return nullptr;
  return f;
}

// A focused field takes every key, and KeyInput is merely notified; without one, KeyInput
// dispatches the key and its result is returned. Names other than the four handled here are typed
// as they stand, so "a" types an a.
bool Frontend::Key(std::string_view name) {
  Prefs::Batch batch(Engine().prefs);
  if (InputField* f = FocusedField()) {
    KeyInput::Notify(name);
    if (name == "Del") return f->Backspace(), true;
    if (name == "Enter") return f->EndEdit(), true;
    if (name == "Escape") return f->EndEdit(), true;
    if (name == "Space") return f->Type(" "), true;
    return f->Type(name), true;
  }
  return KeyInput::Dispatch(name);
}

// A focused field gets the text unchanged. Otherwise its letters become lower-case key presses:
// "Hi!" presses "h", then "i". Key looks for the focused field each time, so if one letter brings
// up a field, the next goes into it.
void Frontend::TypeText(std::string_view text) {
  Prefs::Batch batch(Engine().prefs);
  if (InputField* f = FocusedField()) {
    f->Type(text);
    return;
  }
  for (const std::string& letter : Letters(text, nullptr)) {
    if (!letter.empty()) Key(letter);
  }
  // Spaces arrive as key presses of their own; other marks have no key.
}

// --- frames

SDL_Texture* Frontend::Canvas() {
  // Null means drawing goes straight to the target. Headless frames and window surfaces hold their
  // own pixels and need no texture to keep them.
  if (!window_ || SoftwareWindow() || noCanvas_) return nullptr;
  if (!canvas_) {
    const View& v = GetView();
    if (SDL_RenderTargetSupported(sdl_.get()))
      canvas_.reset(
          SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, v.width, v.height));
    if (!canvas_) {
      // Remembered for good, so creation is not tried again on each frame or after a resize.
      noCanvas_ = true;  // draw straight to the window, always whole
      return nullptr;
    }
    // Copied 1:1 onto the window: no blending, no filtering.
    SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_.get(), SDL_ScaleModeNearest);
  }
  return canvas_.get();
}

// Empty areas ask for the whole frame. Areas count only if the previous pixels are still there, in
// the canvas or the window surface; otherwise everything is drawn, as the rest of the picture
// would be missing.
void Frontend::DrawFrame(double time, const std::vector<SDL_Rect>& areas) {
  Node* root = root_.Get();
  const std::uint64_t t0 = SDL_GetPerformanceCounter();
  time_ = time;
  FrameInfo info{pointer_ ? pointer_->Pressed() : nullptr, FocusedField(), time};
  SDL_Texture* canvas = Canvas();
  const bool partial = !areas.empty() && (canvas || SoftwareWindow());
  if (canvas) SDL_SetRenderTarget(sdl_.get(), canvas);
  if (root && partial) {
    for (const SDL_Rect& area : areas) renderer_->Draw(*root, info, &area);
  } else if (root) {
    renderer_->Draw(*root, info);
  } else {
    SDL_SetRenderDrawColor(sdl_.get(), 0, 0, 0, 255);
    SDL_RenderClear(sdl_.get());
  }
  if (canvas) {
    // The clip is cleared because the copy has to fill the window: a back buffer does not keep its
    // content after a present.
    SDL_SetRenderTarget(sdl_.get(), nullptr);
    SDL_RenderSetClipRect(sdl_.get(), nullptr);
    SDL_RenderCopy(sdl_.get(), canvas, nullptr, nullptr);
  }
  // SDL may still hold batched draw commands. They must reach the window surface before it is
  // copied to the screen, and the time taken below should include them but not the wait for the
  // display.
  SDL_RenderFlush(sdl_.get());
  lastDraw_ =
      static_cast<double>(SDL_GetPerformanceCounter() - t0) / static_cast<double>(SDL_GetPerformanceFrequency());
  if (SoftwareWindow()) {
    // Only the changed rectangles go to the screen.
    if (partial)
      SDL_UpdateWindowSurfaceRects(window_.get(), areas.data(), static_cast<int>(areas.size()));
    else
      SDL_UpdateWindowSurface(window_.get());
  } else if (window_) {
    SDL_RenderPresent(sdl_.get());
  }
  ++frames_;
  if (partial) ++partialFrames_;
}

// Draws the whole frame even if nothing changed. If the frame is kept, its hashes and marks are
// stored for DrawIfChanged to compare with.
void Frontend::Draw(double time) {
  DrawFrame(time, {});
  marks_.clear();
  if (!KeepsFrame()) return;
  // The next change compares with what is on screen now.
  Node* root = root_.Get();
  shownExtra_ = ExtraSignature(time);
  shown_ = (root ? Renderer::Signature(*root) : 0) ^ shownExtra_;
  if (root) renderer_->Marks(*root, marks_);
}

std::optional<std::vector<SDL_Rect>> Frontend::ChangedAreas(const std::vector<Renderer::Mark>& before,
                                                            const std::vector<Renderer::Mark>& after) const {
  // Marks are compared position by position, so a different count, or a different node at the same
  // index, means the tree changed shape. No value returned stands for drawing the whole frame.
  if (before.empty() || before.size() != after.size()) return std::nullopt;
  const View& v = GetView();
  const SDL_Rect whole{0, 0, v.width, v.height};
  // Sprites may draw a shadow or glow past their rectangle.
  const int pad = std::max(4, static_cast<int>(std::ceil(24 * v.scale)));
  std::vector<SDL_Rect> areas;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const Renderer::Mark& a = before[i];
    const Renderer::Mark& b = after[i];
    if (a.node != b.node) return std::nullopt;
    if (a.hash == b.hash && SDL_RectEquals(&a.rect, &b.rect)) continue;
    // Such a mark is not bound to its rectangle, so no area would be sure to cover the change.
    if (a.anywhere || b.anywhere) return std::nullopt;
    // The old place is redrawn as well as the new one, or a node that moved would leave its image
    // behind.
    for (const SDL_Rect& r : {a.rect, b.rect}) {
      if (r.w <= 0 || r.h <= 0) continue;
      // At a view scale of 0.5 the pad is 12: a 100 x 40 rectangle at (50, 50) grows to 124 x 64
      // at (38, 38), and is then cut to the frame.
      SDL_Rect padded{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
      if (SDL_IntersectRect(&padded, &whole, &padded)) areas.push_back(padded);
    }
  }
  // The caller found a difference, so if no visible area accounts for it, the whole frame is drawn
  // rather than nothing.
  if (areas.empty()) return std::nullopt;
  // Overlapping rectangles become one, so nothing is drawn twice.
  for (bool merged = true; merged;) {
    // The search starts over after each merge, because the larger rectangle may now touch one
    // already passed. It ends since every merge removes one.
    merged = false;
    for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < areas.size(); ++j) {
        if (!SDL_HasIntersection(&areas[i], &areas[j])) continue;
        SDL_UnionRect(&areas[i], &areas[j], &areas[i]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
        break;
      }
    }
  }
  // A large change is cheaper drawn whole than clipped, and so are many small ones.
  constexpr std::size_t kMostAreas = 8;
  // In a 720 x 1280 frame of 921,600 pixels, areas of more than 230,400 in total are given up for
  // a whole draw.
  long covered = 0;
  for (const SDL_Rect& r : areas) covered += static_cast<long>(r.w) * r.h;
  if (areas.size() > kMostAreas || covered * 4 > static_cast<long>(whole.w) * whole.h) return std::nullopt;
  return areas;
}

// What the renderer shows besides the tree: the held button and the caret's blink phase.
std::uint64_t Frontend::ExtraSignature(double time) const {
  const InputField* focused = FocusedField();
  const Node* pressed = pointer_ ? pointer_->Pressed() : nullptr;
  // The two pointers get different multipliers, so one held node and one focused field do not
  // simply cancel out in the XOR. A null pointer adds nothing.
  std::uint64_t extra = reinterpret_cast<std::uintptr_t>(pressed) * 0x9E3779B97F4A7C15ull;
  extra ^= reinterpret_cast<std::uintptr_t>(focused) * 0xC2B2AE3D27D4EB4Full;
  // The caret shows at 12.3 s and not at 12.7 s. Each flip changes the hash, which is what makes
  // DrawIfChanged draw the blink.
  if (focused && std::fmod(time, 1.0) < kCaretOn) extra ^= 0x165667B19E3779F9ull;
  return extra;
}

bool Frontend::DrawIfChanged(double time) {
  Node* root = root_.Get();
  const std::uint64_t tree = root ? Renderer::Signature(*root) : 0;
  const std::uint64_t extra = ExtraSignature(time);
  const std::uint64_t sig = tree ^ extra;
  // The first frame is drawn whatever the hash, since shown_ describes no picture yet.
  if (!redraw_ && frames_ > 0 && sig == shown_) return false;
  std::optional<std::vector<SDL_Rect>> areas;
  nextMarks_.clear();
  if (root && KeepsFrame()) {
    renderer_->Marks(*root, nextMarks_);
    // Marks come from the tree alone and do not show a change of held button, focus or caret, so
    // any of these redraws the whole frame. So does redraw_, set when the old pixels may be lost.
    if (!redraw_ && extra == shownExtra_) areas = ChangedAreas(marks_, nextMarks_);
  }
  redraw_ = false;
  shown_ = sig;
  shownExtra_ = extra;
  DrawFrame(time, areas ? *areas : std::vector<SDL_Rect>{});
  // Swapped even when empty: after a frame without a root or kept pixels there is nothing to
  // compare, and the next change is drawn whole.
  marks_.swap(nextMarks_);
  return true;
}

// At phase 0.25 the caret hides in 0.35 s; at 0.8 it returns in 0.2 s. Without a field the answer
// is infinity, which never shortens the wait in Run.
double Frontend::SecondsUntilBlink(double time) const {
  if (!FocusedField()) return std::numeric_limits<double>::infinity();
  const double phase = std::fmod(time, 1.0);
  return phase < kCaretOn ? kCaretOn - phase : 1.0 - phase;
}

void Frontend::Run(Loop& loop, const RunHooks& hooks, double seconds) {
  // A wakeup for threads that post work while the loop waits on the window's events.
  static const Uint32 kWakeEvent = SDL_RegisterEvents(1);
  // SDL_PushEvent may be called from other threads. HandleEvent ignores the event; its arrival is
  // enough to end the wait in PumpEvents.
  if (window_ && kWakeEvent != static_cast<Uint32>(-1)) {
    loop.SetWakeHook([] {
      SDL_Event e{};
      e.type = kWakeEvent;
      SDL_PushEvent(&e);
    });
  }
  // The cap gives even an infinite run time a finite end.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::min(seconds, 1e9));
  // The longest wait, so a stop asked for by a signal is noticed.
  constexpr double kMaxWait = 1.0;
  constexpr std::chrono::milliseconds kStopCheck{50};
  bool drew = true;
  while (!closed_ && !(hooks.stop && hooks.stop())) {
    const double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    double wait = 0;
    // After a frame that drew, the next runs at once, unless all that moves is ambient motion,
    // which waits for its own slower frame rate.
    if ((!drew || loop.OnlyAmbientWork()) && !Busy() && !(hooks.busy && hooks.busy())) {
      // Sleeps until whichever comes first: the loop's next work, the caret's flip, the longest
      // wait or the end of the run. The 0 above means polling without sleep.
      wait = std::min({loop.SecondsUntilWork(), SecondsUntilBlink(loop.Now()), kMaxWait, left});
    }
    const bool idle = wait > 0;
    if (window_) {
      // Rounded up: a wait of 0.2 ms becomes 1 ms, where rounding down to 0 would spin until the
      // work is due.
      PumpEvents(idle ? static_cast<int>(std::ceil(wait * 1000)) : 0);
    } else if (idle) {
      // In short slices, so a stop asked for by a signal is noticed soon.
      using Steady = std::chrono::steady_clock;
      const Steady::time_point until = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                           std::chrono::duration<double>(wait));
      while (!(hooks.stop && hooks.stop())) {
        const Steady::time_point now = Steady::now();
        if (now >= until) break;
        std::this_thread::sleep_for(std::min<Steady::duration>(until - now, kStopCheck));
      }
    }
    {
      Prefs::Batch batch(Engine().prefs);  // a frame's store writes: one commit
      loop.RunFrame(idle);
      if (hooks.afterFrame) hooks.afterFrame();
    }
    // Comes after afterFrame, so what the hook changes is in this picture. The result decides
    // whether the next pass may wait.
    drew = DrawIfChanged(loop.Now());
    // A pass that slept and drew nothing has no time to make up. One that did not sleep is held to
    // the frame rate even without a draw, or a held mouse button would make the loop spin.
    if (drew || !idle) Pace();
  }
  loop.SetWakeHook(nullptr);
}

// Sleeps for what is left of the frame: at 1/60 s with 10 ms gone, 6.67 ms remain and are cut to
// 6. Within half a millisecond of the end it does not sleep. Offscreen runs are not paced.
void Frontend::Pace() {
  if (!window_) return;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastPresent_) / freq;
  // With a display that paces presents this is already past; otherwise hold to the frame rate.
  if (elapsed < frameSeconds_ - 0.0005) SDL_Delay(static_cast<Uint32>((frameSeconds_ - elapsed) * 1000));
  // Taken after the delay, so the next frame is measured from here.
  lastPresent_ = SDL_GetPerformanceCounter();
}

// --- pictures

SurfacePtr Frontend::ReadStage(SDL_Rect rect) {
  // rect counts from the stage's top left corner and is cut to the stage, so the picture can be
  // smaller than asked for. With a stage 700 wide at x = 100, a rect at 600 of width 200 yields
  // 100 columns. One wholly outside yields null.
  const SDL_Rect stage = StageRect();
  SDL_Rect want{stage.x + rect.x, stage.y + rect.y, rect.w, rect.h};
  SDL_Rect got{0, 0, 0, 0};
  if (rect.w <= 0 || rect.h <= 0 || !SDL_IntersectRect(&want, &stage, &got)) {
    log::Error(kTag, "screenshot rect {},{} {}x{} is outside the frame", rect.x, rect.y, rect.w, rect.h);
    return nullptr;
  }
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, got.w, got.h, 24, SDL_PIXELFORMAT_RGB24));
  if (!out) return nullptr;
  // A picture may be asked for before the first frame, in which case one is drawn now.
  if (Headless() || SoftwareWindow()) {
    // The frame is in the target's own pixels.
    if (frames_ == 0) Draw(time_);
    if (SDL_RenderReadPixels(sdl_.get(), &got, SDL_PIXELFORMAT_RGB24, out->pixels, out->pitch) != 0) return nullptr;
    return out;
  }
  // A window's back buffer is gone after it is shown: draw the frame again into a texture.
  if (!SDL_RenderTargetSupported(sdl_.get()) || !root_) return nullptr;
  const View& v = GetView();
  TexturePtr target(
      SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, v.width, v.height));
  if (!target || SDL_SetRenderTarget(sdl_.get(), target.get()) != 0) return nullptr;
  // time_ is that of the last drawn frame, so the caret is in the same phase as on screen.
  FrameInfo info{pointer_ ? pointer_->Pressed() : nullptr, FocusedField(), time_};
  renderer_->Draw(*root_.Get(), info);
  const int rc = SDL_RenderReadPixels(sdl_.get(), &got, SDL_PIXELFORMAT_RGB24, out->pixels, out->pitch);
  // The window becomes the target again before the texture is destroyed, whether or not the read
  // worked.
  SDL_SetRenderTarget(sdl_.get(), nullptr);
  return rc == 0 ? std::move(out) : nullptr;
}

std::vector<unsigned char> Frontend::CapturePng(SDL_Rect rect) {
  std::vector<unsigned char> png;
  SurfacePtr pixels = ReadStage(rect);
  if (!pixels) return png;
  SDL_RWops* rw = VectorWriter(&png);
  // The 1 lets SDL_image close the stream, which leaves png intact. An empty result means failure,
  // so bytes already written are thrown away on an error.
  if (!rw || IMG_SavePNG_RW(pixels.get(), rw, 1) != 0) {
    log::Error(kTag, "cannot encode the screenshot: {}", IMG_GetError());
    png.clear();
  }
  return png;
}

bool Frontend::SaveShot(const std::string& path, std::string* error) {
  const SDL_Rect stage = StageRect();
  // The origin is 0, 0 because ReadStage adds the stage's own offset.
  SurfacePtr pixels = ReadStage({0, 0, stage.w, stage.h});
  if (!pixels) {
    if (error) *error = "cannot read the frame";
    return false;
  }
  if (IMG_SavePNG(pixels.get(), path.c_str()) != 0) {
    if (error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace wp::app

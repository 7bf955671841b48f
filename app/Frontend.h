#pragma once
// The window (or, headless, an offscreen surface with the software renderer), its events, the
// drawing of frames and pictures of them. Mouse, touch and keyboard become pointer and key
// input on the node tree; automation calls the same input functions.
#include "app/Renderer.h"
#include "app/RendererChoice.h"
#include "app/Sdl.h"
#include "engine/Input.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wp {
class Loop;
}

namespace wp::app {

class Fonts;

// What the interactive loop asks of the program around it.
struct RunHooks {
  std::function<void()> afterFrame;  // after each frame's work (network replies)
  std::function<bool()> busy;        // work outside the loop is under way (a request, a scene change)
  std::function<bool()> stop;        // leave the loop
};

struct FrontendOptions {
  bool headless = false;
  RendererChoice renderer = RendererChoice::Auto;
  Vec2 logical{720, 1280};
  // Window size in screen points (0: fit the display); headless: output pixels (0: logical).
  int width = 0, height = 0;
  std::string title = "Word Poll";
};

class Frontend {
 public:
  // Opens the window or the offscreen surface; null with the reason when it cannot.
  static std::unique_ptr<Frontend> Open(const FrontendOptions& options, Fonts& fonts, const TextMeasurer& measurer,
                                        std::string* error);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // The front end most recently opened and still alive (for screenshots from game code).
  static Frontend* Current();

  bool Headless() const { return window_ == nullptr; }
  // The window is drawn by the CPU into its own pixels (not through a GPU renderer).
  bool SoftwareWindow() const { return windowSurface_ != nullptr; }
  // The tree that is drawn and takes input (normally the scene manager's stage).
  void SetRoot(Node* root);
  Node* Root() const { return root_.Get(); }
  Renderer& GetRenderer() { return *renderer_; }
  const View& GetView() const { return renderer_->GetView(); }
  PointerInput* Pointer() { return pointer_.get(); }

  // --- events (window only; headless has none)
  // Handles waiting events, first waiting up to waitMs for one. Returns whether any arrived.
  bool PumpEvents(int waitMs);
  // The player closed the window.
  bool Closed() const { return closed_; }
  // A pointer is held down (a press or a drag is going on).
  bool Busy() const;
  // Runs when the window gains (true) or loses (false) the keyboard focus.
  std::function<void(bool hasFocus)> onFocusChanged;

  // --- frames
  // Draws the tree and shows it; `time` (seconds) drives the caret's blink.
  void Draw(double time);
  // Draws only when the frame would differ from the one shown (or the window needs it again);
  // returns whether it drew.
  bool DrawIfChanged(double time);
  // Waits out the rest of the frame when showing it did not already wait for the display.
  void Pace();
  // The interactive loop, until hooks.stop(), the window closes or `seconds` pass: frames while
  // anything moves; while nothing does, nothing is drawn or run and the loop waits for input or
  // the next due work (a timer, the caret's blink).
  void Run(Loop& loop, const RunHooks& hooks, double seconds = std::numeric_limits<double>::infinity());
  // Seconds until the caret of the focused field blinks (infinity with no focused field).
  double SecondsUntilBlink(double time) const;
  std::uint64_t FramesDrawn() const { return frames_; }
  // Of those, the frames that redrew only the areas that changed (the window keeps its last frame,
  // in a texture or in its own pixels, so a blinking caret redraws the caret and not the screen).
  std::uint64_t PartialFrames() const { return partialFrames_; }
  double LastDrawSeconds() const { return lastDraw_; }

  // --- input in logical coordinates
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  void Wheel(Vec2 p, float dy);
  // A named key ("a", "ñ", "Del", "Space", "Enter"): to the focused input field, else to the
  // game's key handlers (KeyInput). True when something took it.
  bool Key(std::string_view name);
  // Typed text: into the focused input field, else letter by letter as keys.
  void TypeText(std::string_view text);
  InputField* FocusedField() const;
  void ToggleFullscreen();

  // --- pictures
  // The stage's rectangle in output pixels.
  SDL_Rect StageRect() const { return GetView().StageRect(); }
  // The pixels of a rectangle of the stage (stage pixels, origin at its top-left; clipped to
  // it) from the current frame, as a PNG of 24-bit RGB. Empty when nothing can be read.
  std::vector<unsigned char> CapturePng(SDL_Rect rect);
  // The whole stage as a PNG file.
  bool SaveShot(const std::string& path, std::string* error);

 private:
  Frontend() = default;
  void Resize();
  // Draws a window with the CPU: takes the window's pixels and makes a renderer over them.
  bool OpenSoftwareWindow(std::string* error);
  void HandleEvent(const SDL_Event& e);
  // Draws the frame (only inside `areas` when there are any, over the kept one) and shows it.
  void DrawFrame(double time, const std::vector<SDL_Rect>& areas);
  // The window's kept frame in a texture, made when first needed; null when targets are
  // unsupported or the window keeps its own pixels.
  SDL_Texture* Canvas();
  // The last frame stays on the target, so a frame may redraw only part of it.
  bool KeepsFrame() { return SoftwareWindow() || Canvas() != nullptr; }
  // The rectangles where the marks of two frames differ, or nothing when the whole frame should
  // be drawn.
  std::optional<std::vector<SDL_Rect>> ChangedAreas(const std::vector<Renderer::Mark>& before,
                                                    const std::vector<Renderer::Mark>& after) const;
  std::uint64_t ExtraSignature(double time) const;
  Vec2 WindowToLogical(float x, float y) const;
  // The stage rectangle's pixels as 24-bit RGB, or null.
  SurfacePtr ReadStage(SDL_Rect rect);

  FrontendOptions options_;
  WindowPtr window_;
  SurfacePtr surface_;                  // headless target
  SDL_Surface* windowSurface_ = nullptr;  // a software window's pixels (owned by the window)
  Fonts* fonts_ = nullptr;
  const TextMeasurer* measurer_ = nullptr;
  RendererPtr sdl_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<PointerInput> pointer_;
  Observer<Node> root_;
  bool videoInit_ = false;
  bool closed_ = false;
  bool vsync_ = false;
  bool mouseDown_ = false;
  double frameSeconds_ = 1.0 / 60;
  std::uint64_t frames_ = 0;
  double lastDraw_ = 0;
  std::uint64_t lastPresent_ = 0;  // performance counter
  double time_ = 0;
  bool redraw_ = true;            // the window lost its picture (shown, resized, exposed)
  std::uint64_t shown_ = 0;       // signature of the frame on screen
  std::uint64_t shownExtra_ = 0;  // its held button, focused field and caret phase
  TexturePtr canvas_;
  bool noCanvas_ = false;
  std::vector<Renderer::Mark> marks_, nextMarks_;  // of the frame on screen, of the next one
  std::uint64_t partialFrames_ = 0;
};

}  // namespace wp::app

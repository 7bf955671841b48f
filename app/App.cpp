#include "app/App.h"

#include "app/Audio.h"
#include "app/Fonts.h"
#include "app/Frontend.h"
#include "app/Gallery.h"
#include "app/Script.h"
#include "app/Startup.h"
#include "engine/Background.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "state/AssetController.h"
#include "ui/AdsTestScene.h"
#include "ui/UiLayouts.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

namespace wp::app {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "App";
std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

bool Int(std::string_view s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "wordpoll: %s\n", message.c_str());
  return code;
}

bool HasDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
  return false;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

// --- command line

std::string Usage() {
  return "Usage: wordpoll [options]\n"
         "\n"
         "  --headless          run with no window (offscreen frames, software renderer, no sound)\n"
         "  --script FILE       run the automation commands in FILE, then exit (0 when all pass)\n"
         "  --data-dir DIR      keep player data (key-value store, logs) in DIR\n"
         "                      (default $XDG_DATA_HOME/wordpoll or ~/.local/share/wordpoll)\n"
         "  --content DIR       read the shipped data (layouts/, Resources/) from DIR\n"
         "  --scene NAME        start in this scene (default BootScene: loading, then the game;\n"
         "                      GalleryScene shows every sprite and widget)\n"
         "  --window WxH        open the window at this size in screen points\n"
         "  --renderer NAME     how the window draws: auto (the GPU when there is a graphics\n"
         "                      device, else software), gpu or software\n"
         "  --mute              play no sound\n"
         "  --bench-frames N    draw N frames headless and report the frame times\n"
         "  --help              show this text\n"
         "  --version           show the version\n"
         "\n"
         "Script commands, one a line: tap PATH, down PATH, up PATH, drag PATH DX DY, key NAME,\n"
         "type WORD, wait SECONDS, idle SECONDS, mark TEXT, shot FILE.png, dump [FILE], prefs [FILE],\n"
         "expect PATH text [VALUE] | active | inactive.\n";
}

bool ParseArgs(const std::vector<std::string>& args, Options& o, std::string* error) {
  auto fail = [&](std::string what) {
    if (error) *error = std::move(what);
    return false;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::string value;
    bool inlineValue = false;
    if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
      inlineValue = true;
    }
    auto needValue = [&](const char* what) {
      if (inlineValue) return !value.empty() || fail(flag + " needs " + what);
      if (i + 1 >= args.size() || args[i + 1].empty()) return fail(flag + " needs " + what);
      value = args[++i];
      return true;
    };
    auto noValue = [&] { return !inlineValue || fail(flag + " takes no value"); };
    if (flag == "--headless") {
      if (!noValue()) return false;
      o.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      if (!noValue()) return false;
      o.help = true;
    } else if (flag == "--version") {
      if (!noValue()) return false;
      o.version = true;
    } else if (flag == "--mute") {
      if (!noValue()) return false;
      o.mute = true;
    } else if (flag == "--script") {
      if (!needValue("a file")) return false;
      o.script = value;
    } else if (flag == "--data-dir") {
      if (!needValue("a folder")) return false;
      o.dataDir = value;
    } else if (flag == "--content") {
      if (!needValue("a folder")) return false;
      o.content = value;
    } else if (flag == "--scene") {
      if (!needValue("a scene name")) return false;
      o.scene = value;
    } else if (flag == "--bench-frames") {
      if (!needValue("a number of frames")) return false;
      if (!Int(value, o.benchFrames) || o.benchFrames < 1 || o.benchFrames > 1'000'000)
        return fail("--bench-frames needs a number from 1 to 1000000, not '" + value + "'");
    } else if (flag == "--window") {
      if (!needValue("a size such as 720x1280")) return false;
      const auto x = value.find('x');
      if (x == std::string::npos || !Int(value.substr(0, x), o.width) || !Int(value.substr(x + 1), o.height) ||
          o.width < 100 || o.height < 100 || o.width > 16384 || o.height > 16384)
        return fail("--window needs a size such as 720x1280, not '" + value + "'");
    } else if (flag == "--renderer") {
      if (!needValue("auto, gpu or software")) return false;
      if (value == "auto")
        o.renderer = RendererChoice::Auto;
      else if (value == "gpu")
        o.renderer = RendererChoice::Gpu;
      else if (value == "software")
        o.renderer = RendererChoice::Software;
      else
        return fail("--renderer needs auto, gpu or software, not '" + value + "'");
    } else {
      return fail("unknown option '" + args[i] + "' (see --help)");
    }
  }
  return true;
}

std::string FindShippedFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = exe.parent_path();
  auto usable = [&](const fs::path& p) { return fs::is_directory(p / "layouts", ec); };
  if (usable(dir / "data")) return (dir / "data").string();
  if (usable(dir.parent_path() / "share" / "wordpoll")) return (dir.parent_path() / "share" / "wordpoll").string();
  // Run from a build folder inside the source tree.
  for (fs::path p = dir; !p.empty() && p != p.root_path(); p = p.parent_path()) {
    if (usable(p / "data")) return (p / "data").string();
  }
  return {};
}

// --- running

namespace {

// Runs `fn` when the scope ends, however it ends.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F fn) : fn_(std::move(fn)) {}
  ~ScopeExit() { fn_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F fn_;
};

// The running program's frame step and its ways to run, once everything is set up.
class Runner {
 public:
  Runner(Loop& loop, Http& http, Frontend& frontend) : loop_(loop), http_(http), frontend_(frontend) {}

  // One frame: the loop (a measured frame, or `dt` of virtual time), the HTTP completions and
  // the drawing. With onlyIfChanged a frame that looks like the one on screen is not drawn;
  // returns whether it was.
  bool Step(Ticks dt = 0, bool onlyIfChanged = false) {
    if (dt > 0) {
      loop_.Step(dt);
    } else {
      loop_.RunFrame();
    }
    http_.Poll(0);
    if (onlyIfChanged) return frontend_.DrawIfChanged(loop_.Now());
    frontend_.Draw(loop_.Now());
    return true;
  }

  // A frame as the player sees it: window events, Step, then pacing.
  void Frame() {
    if (!frontend_.Headless()) frontend_.PumpEvents(0);
    Step();
    frontend_.Pace();
  }

  // Frames for `seconds` of game time: of 1/60 s on the virtual clock, else real frames.
  void RunFor(double seconds) {
    if (loop_.IsVirtual()) {
      const Ticks step = Loop::ToTicks(loop_.FrameLength());
      for (Ticks left = Loop::ToTicks(seconds); left > 0;) {
        const Ticks dt = std::min(left, step);
        Step(dt);
        left -= dt;
      }
    } else {
      const double end = loop_.Now() + seconds;
      while (loop_.Now() < end && !frontend_.Closed()) Frame();
    }
  }

  // --bench-frames: draws `frames` frames back to back and prints the timings.
  int Bench(int frames, double firstFrameMs) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    const std::uint64_t texturesBefore = frontend_.GetRenderer().TexturesCreated();
    for (int i = 0; i < frames; ++i) {
      Step();
      times.push_back(frontend_.LastDrawSeconds() * 1000);
    }
    std::printf("start to first frame: %.1f ms\n", firstFrameMs);
    std::printf("%d frames at %dx%d: median %.2f ms, p95 %.2f ms, max %.2f ms\n", frames, frontend_.GetView().width,
                frontend_.GetView().height, Median(times), Percentile(times, 0.95),
                *std::max_element(times.begin(), times.end()));
    std::printf("textures made after the first frame: %llu\n",
                static_cast<unsigned long long>(frontend_.GetRenderer().TexturesCreated() - texturesBefore));
    return 0;
  }

  // What the interactive loop needs of the rest of the program.
  RunHooks Hooks(const Platform& platform, const SceneManager& scenes) {
    RunHooks hooks;
    hooks.afterFrame = [this] { http_.Poll(0); };
    hooks.busy = [this, &scenes] { return http_.PendingCount() > 0 || !scenes.PendingScene().empty(); };
    hooks.stop = [&platform] { return g_stop || platform.QuitRequested(); };
    return hooks;
  }

  // --script: runs the automation; 1 when a line fails.
  int RunScript(const Script& script, Node& stage, Prefs& prefs, const RunHooks& hooks) {
    ScriptHost host;
    host.frontend = &frontend_;
    host.stage = &stage;
    host.prefs = &prefs;
    host.frame = [this] { Frame(); };
    host.run = [this](double seconds) { RunFor(seconds); };
    if (!loop_.IsVirtual()) host.idle = [this, &hooks](double seconds) { frontend_.Run(loop_, hooks, seconds); };
    std::string error;
    if (script.Run(host, &error)) return 0;
    std::fprintf(stderr, "wordpoll: %s\n", error.c_str());
    return 1;
  }

  // A window or headless run until the window closes, the game quits or a signal stops it.
  int RunUntilStopped(const Platform& platform, const SceneManager& scenes) {
    std::signal(SIGTERM, OnSignal);
    if (frontend_.Headless()) std::signal(SIGINT, OnSignal);
    frontend_.Run(loop_, Hooks(platform, scenes));
    return 0;
  }

 private:
  Loop& loop_;
  Http& http_;
  Frontend& frontend_;
};

// The checks made before anything starts, so a bad command line is the only line printed.
// Returns the exit code to stop with, or nullopt to go on.
std::optional<int> CheckUsage(const Options& o, bool headless, Script& script) {
  std::error_code ec;
  std::string error;
  if (!o.script.empty()) {
    if (!fs::is_regular_file(o.script, ec)) return Fail(2, "cannot read script '" + o.script + "': no such file");
    if (!script.Load(o.script, &error)) return Fail(2, error);
  }
  if (!o.content.empty() && !fs::is_directory(o.content, ec))
    return Fail(2, "--content: no such folder '" + o.content + "'");
  if (!headless && !HasDisplay())
    return Fail(2, "no display found; run with --headless, or under a virtual display (xvfb-run wordpoll)");
  return std::nullopt;
}

}  // namespace

int Main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  Options o;
  std::string error;
  if (!ParseArgs(std::vector<std::string>(argv + 1, argv + argc), o, &error)) return Fail(2, error);
  if (o.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("wordpoll %s\n", WP_VERSION);
    return 0;
  }
  const bool bench = o.benchFrames > 0;
  const bool headless = o.headless || bench;
  Script script;
  if (std::optional<int> stop = CheckUsage(o, headless, script)) return *stop;

  // --- services
  std::error_code ec;
  Platform platform;
  platform.SetVersion(WP_VERSION);
  const std::string shipped = o.content.empty() ? FindShippedFolder() : fs::absolute(o.content, ec).string();
  if (shipped.empty()) return Fail(2, "cannot find the game's data folder; point --content at it");
  platform.SetShippedDataPath(shipped);
  // Every shipped layout is checked, so a broken file stops the program with its name. That is
  // reading and parsing only, done while the window opens; the verdict is taken after it has.
  struct LayoutCheck {
    bool ok = false;
    std::string error;
  };
  const std::string layouts = (fs::path(shipped) / "layouts").string();
  Background<LayoutCheck> layoutCheck([layouts] {
    LayoutCheck check;
    check.ok = CheckUiLayouts(layouts, &check.error);
    return check;
  });
  if (!o.dataDir.empty()) platform.SetPersistentDataPath(fs::absolute(o.dataDir, ec).string());
  const std::string dataDir = platform.PersistentDataPath();
  fs::create_directories(dataDir, ec);
  if (!fs::is_directory(dataDir, ec)) return Fail(2, "cannot use the data folder '" + dataDir + "'");
  log::SetFile((fs::path(dataDir) / "wordpoll.log").string());
  ScopeExit closeLog([] { log::SetFile(""); });
  log::SetMinLevel(log::kInfo);  // debug lines only when the configuration asks for debug mode

  Prefs prefs((fs::path(dataDir) / "prefs.sqlite").string());
  Resources resources(platform);
  const bool virtualTime = headless && (bench || !o.script.empty());
  Loop loop(virtualTime ? Loop::Time::Virtual : Loop::Time::Real);
  Random random;
  Http http;
  Fonts fonts;
  if (!fonts.Load(Fonts::DefaultFolders(shipped))) return Fail(1, fonts.Error());
  TtfTextMeasurer measurer(fonts);
  // Nothing plays before the first frame is shown, so the sound device opens on the frame after
  // it; until then a silent sink keeps what was asked of it and the device's sink takes that over.
  SilentAudioSink earlySound;
  std::unique_ptr<AudioSink> audio;

  EngineServices& services = Engine();
  services = EngineServices{&prefs, &loop, &resources, &platform, &random, &http, &measurer, nullptr, &earlySound};
  if (!prefs.MovedAsidePath().empty()) AssetController::NoteStoreDamaged();  // the home screen tells the player
  ScopeExit clearServices([&services] { services = {}; });

  FrontendOptions fo;
  fo.headless = headless;
  fo.width = o.width;
  fo.height = o.height;
  fo.renderer = o.renderer;
  std::unique_ptr<Frontend> frontend = Frontend::Open(fo, fonts, measurer, &error);
  if (!frontend) {
    if (!headless) return Fail(2, error + "; run with --headless, or under a virtual display (xvfb-run wordpoll)");
    return Fail(1, error);
  }

  SceneManager scenes(loop);
  services.scenes = &scenes;
  ScopeExit clearScenes([&services] { services.scenes = nullptr; });
  if (const LayoutCheck check = layoutCheck.Get(); !check.ok) return Fail(2, check.error);
  if (!RegisterGallery(scenes, layouts, &error)) return Fail(2, error);
  RegisterAdsTestScene(scenes);  // every ad path by hand: --scene AdsTestScene
  // The game's flow: the persistent controllers now, then the boot scene unless another is asked for.
  Startup startup(scenes, {&scenes.PersistentRoot()});
  // Checked before anything starts, so a wrong name is the only line printed.
  const std::string first = o.scene.empty() ? kBootScene : o.scene;
  if (!scenes.HasScene(first)) return Fail(2, "no scene named '" + first + "'");
  startup.Launch();
  frontend->onFocusChanged = [&startup](bool hasFocus) { startup.OnFocusChanged(hasFocus); };
  scenes.LoadScene(first);
  frontend->SetRoot(&scenes.Stage());
  ScopeExit detach([&frontend, &services] {  // before the controllers and scenes go
    frontend->onFocusChanged = nullptr;
    frontend->SetRoot(nullptr);
    services.scenes = nullptr;
  });

  Runner runner(loop, http, *frontend);
  runner.Frame();  // the first frame builds the scene
  if (scenes.CurrentScene() != first) return Fail(1, "the scene '" + first + "' could not be built (see the log)");
  const double firstFrameMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  if (!headless && !o.mute) {
    loop.Post([&audio, &earlySound, &services, folder = (fs::path(shipped) / "sounds").string()] {
      audio = MakeAudioSink(true, folder, &earlySound);
      services.audio = audio.get();
    });
  }

  const int code = bench               ? runner.Bench(o.benchFrames, firstFrameMs)
                   : !o.script.empty() ? runner.RunScript(script, scenes.Stage(), prefs, runner.Hooks(platform, scenes))
                                       : runner.RunUntilStopped(platform, scenes);
  startup.Shutdown();
  return code;
}

}  // namespace wp::app

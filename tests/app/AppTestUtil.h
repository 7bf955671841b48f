#pragma once
// Helpers for the front-end tests: temporary folders, the program run in process with its
// output captured, log capture, PNG headers, and a headless front end over a small tree.
#include "app/App.h"
#include "app/Fonts.h"
#include "app/Frontend.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace wp::apptest {

inline std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "wp-app-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// The shipped data folder of the source tree (layouts/ and friends).
inline std::string SourceData() { return std::string(WP_SOURCE_DIR) + "/data"; }

struct RunResult {
  int code = -1;
  std::string out, err;
};

// Runs the wordpoll program in this process with stdout and stderr captured.
inline RunResult RunMain(std::vector<std::string> args) {
  TempDir io;
  const std::string outPath = io / "out.txt", errPath = io / "err.txt";
  std::fflush(stdout);
  std::fflush(stderr);
  const int savedOut = dup(1), savedErr = dup(2);
  std::FILE* o = std::freopen(outPath.c_str(), "w", stdout);
  std::FILE* e = std::freopen(errPath.c_str(), "w", stderr);
  args.insert(args.begin(), "wordpoll");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  RunResult r;
  r.code = app::Main(static_cast<int>(args.size()), argv.data());
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(savedOut);
  close(savedErr);
  (void)o;
  (void)e;
  r.out = ReadAll(outPath);
  r.err = ReadAll(errPath);
  return r;
}

// Log lines written while alive.
struct Logs {
  struct Line {
    int level;
    std::string tag, message;
  };
  std::vector<Line> lines;
  Logs() {
    log::SetObserver(
        [](int level, std::string_view tag, std::string_view message, void* user) {
          static_cast<Logs*>(user)->lines.push_back({level, std::string(tag), std::string(message)});
        },
        this);
  }
  ~Logs() { log::SetObserver(nullptr, nullptr); }
  int Count(std::string_view part) const {
    int n = 0;
    for (const Line& l : lines) n += l.message.find(part) != std::string::npos;
    return n;
  }
};

struct PngInfo {
  bool valid = false;
  int width = 0, height = 0, bitDepth = 0, colourType = -1;
};

// Reads the IHDR chunk of PNG bytes.
inline PngInfo ReadPngHeader(const std::string& bytes) {
  PngInfo info;
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 33 || std::memcmp(bytes.data(), kSig, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return info;
  auto be32 = [&](std::size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return static_cast<int>((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
  };
  info.valid = true;
  info.width = be32(16);
  info.height = be32(20);
  info.bitDepth = static_cast<unsigned char>(bytes[24]);
  info.colourType = static_cast<unsigned char>(bytes[25]);
  return info;
}

// The real fonts, loaded once per test.
struct RealFonts {
  app::Fonts fonts;
  std::unique_ptr<app::TtfTextMeasurer> measurer;
  RealFonts() {
    EXPECT_TRUE(fonts.Load(app::Fonts::DefaultFolders(SourceData()))) << fonts.Error();
    measurer = std::make_unique<app::TtfTextMeasurer>(fonts);
  }
};

// A headless front end of a given size over a tree the test builds, with a virtual loop.
struct HeadlessStage : RealFonts {
  Loop loop{Loop::Time::Virtual};
  Node root{"Stage"};
  std::unique_ptr<app::Frontend> frontend;

  explicit HeadlessStage(int width = 720, int height = 1280) {
    root.SetSize(720, 1280);
    app::FrontendOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    std::string error;
    frontend = app::Frontend::Open(o, fonts, *measurer, &error);
    EXPECT_TRUE(frontend) << error;
    if (frontend) frontend->SetRoot(&root);
    Engine().text = measurer.get();
  }
  ~HeadlessStage() {
    frontend.reset();
    Engine().text = nullptr;
  }
  // Draws one frame.
  void Draw() { frontend->Draw(loop.Now()); }
  // The output pixel (0xRRGGBB) at a stage pixel, read back through a screenshot-free path.
  std::uint32_t Pixel(int x, int y) {
    SDL_Renderer* r = frontend->GetRenderer().Sdl();
    const SDL_Rect stage = frontend->StageRect();
    SDL_Rect px{stage.x + x, stage.y + y, 1, 1};
    std::uint32_t v = 0;
    SDL_RenderReadPixels(r, &px, SDL_PIXELFORMAT_ARGB8888, &v, 4);
    return v & 0xFFFFFF;
  }
};

// Channel distance between two 0xRRGGBB colours (the largest of the three).
inline int ColourDistance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {16, 8, 0})
    d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return d;
}

}  // namespace wp::apptest

#pragma once
// The two typefaces of the game (DejaVu Sans and Sans Bold) and the text measurer built on them.
// Font files are mapped into memory once (as FreeType does with the files it opens itself: only
// the pages the glyphs in use need are ever read); fonts are opened per pixel size on first use.
#include "app/Sdl.h"
#include "engine/TextMeasure.h"

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace wp::app {

// A whole file mapped read-only.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  // Maps the file; false (and empty) when it cannot be opened or holds nothing.
  bool Map(const std::string& path);
  void Unmap();
  const char* Data() const { return static_cast<const char*>(data_); }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Looks for DejaVuSans.ttf and DejaVuSans-Bold.ttf in each folder, first match wins.
  // False (with the reason in Error()) when either is missing.
  bool Load(const std::vector<std::string>& folders);
  bool Loaded() const { return !files_[0].Empty() && !files_[1].Empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Path(bool bold) const { return paths_[bold ? 1 : 0]; }

  // The folders searched by default: "<shipped>/fonts" (when given), then the system's.
  static std::vector<std::string> DefaultFolders(const std::string& shipped);

  // A font at a pixel size with an optional outline (pixels), kept open; null if not loaded.
  TTF_Font* Get(int px, bool bold, int outline = 0);
  // A font the caller owns, for one-off sizes (sprite art).
  FontPtr Open(int px, bool bold) const;
  std::size_t OpenCount() const { return open_.size(); }

 private:
  MappedFile files_[2];
  std::string paths_[2];
  std::string error_;
  std::map<std::tuple<int, bool, int>, FontPtr> open_;
  bool ttfInit_ = false;
};

// Measures with the real fonts, in logical pixels. A fractional size is measured at the nearest
// whole size and scaled.
class TtfTextMeasurer : public TextMeasurer {
 public:
  explicit TtfTextMeasurer(Fonts& fonts) : fonts_(fonts) {}
  Vec2 Measure(std::string_view text, float size, bool bold) const override;
  std::vector<float> GlyphPositions(std::string_view text, float size, bool bold) const override;
  float LineHeight(float size, bool bold) const override;

 private:
  int Width(TTF_Font* font, std::string_view text) const;

  Fonts& fonts_;
  mutable std::unordered_map<std::string, int> widths_;  // "<px>|<bold>|text" -> width
};

}  // namespace wp::app

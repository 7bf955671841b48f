/*
 * Finds the two font files, maps them into memory and opens SDL_ttf fonts over the mapped bytes,
 * then measures text with those fonts. Load comes first, since Get and Open return null for a face
 * without a mapped file. An open font keeps reading from the mapping, so it has to be closed
 * before the mapping goes away; callers of Open must see to that for their own fonts.
 */
#include "app/Fonts.h"

#include "engine/Log.h"
#include "engine/Utf8.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace wp::app {
namespace {

constexpr std::string_view kTag = "Fonts";
constexpr const char* kFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr std::size_t kWidthCacheLimit = 8192;

int ClampPx(int px) { return std::clamp(px, 1, 1024); }

}  // namespace

// --- files

MappedFile::~MappedFile() { Unmap(); }

// An earlier mapping is dropped first, so a failed call leaves the object empty. The descriptor
// can be closed at the end because a mapping outlives it.
bool MappedFile::Map(const std::string& path) {
  Unmap();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    void* data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (data != MAP_FAILED) {
      data_ = data;
      size_ = static_cast<std::size_t>(info.st_size);
    }
  }
  ::close(fd);
  return !Empty();
}

void MappedFile::Unmap() {
  if (data_) ::munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

// --- fonts

Fonts::Fonts() { ttfInit_ = TTF_Init() == 0; }

Fonts::~Fonts() {
  // Cached fonts are closed while SDL_ttf is still running and the files are still mapped; the
  // mappings go afterwards, with the members.
  open_.clear();
  if (ttfInit_) TTF_Quit();
}

std::vector<std::string> Fonts::DefaultFolders(const std::string& shipped) {
  std::vector<std::string> folders;
  if (!shipped.empty()) folders.push_back((std::filesystem::path(shipped) / "fonts").string());
  folders.push_back("/usr/share/fonts/truetype/dejavu");
  return folders;
}

bool Fonts::Load(const std::vector<std::string>& folders) {
  if (!ttfInit_) {
    error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
    return false;
  }
  // The cached fonts read from the files that are unmapped below.
  open_.clear();
  for (int i = 0; i < 2; ++i) {
    files_[i].Unmap();
    paths_[i].clear();
    for (const std::string& folder : folders) {
      const auto path = std::filesystem::path(folder) / kFiles[i];
      if (files_[i].Map(path.string())) {
        paths_[i] = path.string();
        break;
      }
    }
    if (files_[i].Empty()) {
      std::string where;
      for (const std::string& f : folders) where += (where.empty() ? "" : ", ") + f;
      error_ = std::string(kFiles[i]) + " not found in " + where +
               " (install fonts-dejavu-core or put the font in the data folder's fonts/)";
      return false;
    }
  }
  error_.clear();
  return true;
}

FontPtr Fonts::Open(int px, bool bold) const {
  const MappedFile& file = files_[bold ? 1 : 0];
  if (file.Empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(file.Data(), static_cast<int>(file.Size()));
  // The 1 hands the stream to SDL_ttf, which frees it with the font; the bytes stay with the
  // mapped file.
  FontPtr font(TTF_OpenFontRW(rw, 1, ClampPx(px)));
  if (!font) log::Error(kTag, "cannot open {} at {} px: {}", Path(bold), px, TTF_GetError());
  return font;
}

// The cache owns the font, so the pointer holds until the next Load. Keys use the clamped values:
// 0 px and 1 px share one entry.
TTF_Font* Fonts::Get(int px, bool bold, int outline) {
  px = ClampPx(px);
  outline = std::clamp(outline, 0, 64);
  const auto key = std::make_tuple(px, bold, outline);
  if (auto it = open_.find(key); it != open_.end()) return it->second.get();
  FontPtr font = Open(px, bold);
  if (!font) return nullptr;
  if (outline > 0) TTF_SetFontOutline(font.get(), outline);
  TTF_Font* raw = font.get();
  open_.emplace(key, std::move(font));
  return raw;
}

// --- measurer

int TtfTextMeasurer::Width(TTF_Font* font, std::string_view text) const {
  if (text.empty() || !font) return 0;
  int w = 0, h = 0;
  const std::string s(text);
  if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

Vec2 TtfTextMeasurer::Measure(std::string_view text, float size, bool bold) const {
  // A size of 20.4 is measured at 20 px and scaled by 1.02, so a width of 100 becomes 102.
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  const float k = size / static_cast<float>(px);
  std::string key = std::to_string(px);
  key += bold ? "|b|" : "|r|";
  key += text;
  int w;
  if (auto it = widths_.find(key); it != widths_.end()) {
    w = it->second;
  } else {
    w = Width(fonts_.Get(px, bold), text);
    // The cache is emptied as a whole when full, which bounds its memory without tracking the age
    // of entries.
    if (widths_.size() >= kWidthCacheLimit) widths_.clear();
    widths_.emplace(std::move(key), w);
  }
  return {static_cast<float>(w) * k, LineHeight(size, bold)};
}

// Measures each prefix whole, so kerning counts. The result has one entry more than there are
// characters: "ab" gives 0, the width of "a" and the width of "ab".
std::vector<float> TtfTextMeasurer::GlyphPositions(std::string_view text, float size, bool bold) const {
  std::vector<float> xs;
  xs.push_back(0);
  std::size_t at = 0;
  while (at < text.size()) {
    at += utf8::CharSize(text, at);
    xs.push_back(Measure(text.substr(0, at), size, bold).x);
  }
  return xs;
}

float TtfTextMeasurer::LineHeight(float size, bool bold) const {
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  TTF_Font* font = fonts_.Get(px, bold);
  if (!font) return size * 1.2f;
  return static_cast<float>(TTF_FontLineSkip(font)) * size / static_cast<float>(px);
}

}  // namespace wp::app

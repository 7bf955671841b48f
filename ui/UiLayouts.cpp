/*
 * Finds layout files by name, parses them and shares the results through a cache. LoadUiLayout
 * tries the cache, then the set folder, then the shipped data, and stores only what parsed.
 * CheckUiLayouts works apart from this path: it reads a given folder straight from disk and
 * neither uses nor fills the cache.
 */
#include "ui/UiLayouts.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace wp {
namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

// Entries are shared, so clearing the map drops only the cache's own reference; a layout still
// held by a caller stays valid.
std::map<std::string, std::shared_ptr<const Layout>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Layout>> cache;
  return cache;
}

// The error_code overloads make an unreadable path count as not found instead of throwing, so the
// search moves on to the next place.
std::optional<std::filesystem::path> Locate(const std::string& name) {
  std::error_code ec;
  if (!Folder().empty()) {
    std::filesystem::path p = std::filesystem::path(Folder()) / (name + ".json");
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  if (Engine().platform && !Engine().platform->ShippedDataPath().empty()) {
    std::filesystem::path p =
        std::filesystem::path(Engine().platform->ShippedDataPath()) / "layouts" / (name + ".json");
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

}  // namespace

void SetUiLayoutFolder(std::string folder) {
  Folder() = std::move(folder);
  // The cache is keyed by name alone. Without this, a layout parsed from the old folder would
  // still be returned after the switch.
  Cache().clear();
}

const std::string& UiLayoutFolder() { return Folder(); }

void ClearUiLayoutCache() { Cache().clear(); }

std::shared_ptr<const Layout> LoadUiLayout(const std::string& name) {
  if (auto it = Cache().find(name); it != Cache().end()) return it->second;
  // The name becomes part of a file path, so one with a slash is refused and cannot select a
  // subfolder. Checking after the cache lookup is enough, since only names that passed here are
  // ever stored.
  if (!Resources::IsSafeName(name) || name.find('/') != std::string::npos) {
    log::Error("UiLayouts", "Layout name '{}' is not a plain file name.", name);
    return nullptr;
  }
  std::optional<std::filesystem::path> path = Locate(name);
  if (!path) {
    log::Error("UiLayouts", "Layout '{}' was not found (folder '{}', then layouts/ of the shipped data).", name,
               Folder());
    return nullptr;
  }
  std::shared_ptr<const Layout> layout = Layout::Load(path->string());
  if (layout) Cache()[name] = layout;  // a broken file is reported again on the next request
  return layout;
}

const std::vector<std::string>& RequiredUiLayouts() {
  static const std::vector<std::string> names = {"HomeScene",   "GameScene",        "GameHead",
                                                 "StrikeCross", "GameFinishedPop",  "GameTipsPopup",
                                                 "HelpPop",     "NetworkTipsPopup", "QuitGamePopup"};
  return names;
}

bool CheckUiLayouts(const std::string& folder, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> files;
  // Required files are checked for existence first, so a missing one is reported before any file
  // is parsed.
  for (const std::string& name : RequiredUiLayouts()) {
    fs::path p = fs::path(folder) / (name + ".json");
    if (!fs::is_regular_file(p, ec)) {
      if (error) *error = p.string() + ": missing (the game needs this layout)";
      return false;
    }
    files.push_back(p);
  }
  // Adds the folder's other .json files, so optional layouts are validated too. Both sides of the
  // comparison are built from the same folder path, which lets a required file match its entry and
  // be parsed only once.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".json" && std::find(files.begin(), files.end(), entry.path()) == files.end()) {
      files.push_back(entry.path());
    }
  }
  for (const fs::path& p : files) {
    std::string why;
    std::shared_ptr<const Layout> layout = Layout::Load(p.string(), &why);
    if (!layout) {
      // The loader's own message is preferred; the path with a general text stands in when it gave
      // none. The check stops at the first bad file, so error describes just one.
      if (error) *error = why.empty() ? p.string() + ": cannot be read" : why;
      return false;
    }
  }
  return true;
}

}  // namespace wp

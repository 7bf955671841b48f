#include "ui/UiLayouts.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace wp {
namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

std::map<std::string, std::shared_ptr<const Layout>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Layout>> cache;
  return cache;
}

std::optional<std::filesystem::path> Locate(const std::string& name) {
  std::error_code ec;
  if (!Folder().empty()) {
    std::filesystem::path p = std::filesystem::path(Folder()) / (name + ".json");
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  if (Engine().platform && !Engine().platform->ShippedDataPath().empty()) {
    std::filesystem::path p = std::filesystem::path(Engine().platform->ShippedDataPath()) / "layouts" / (name + ".json");
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

}  // namespace

void SetUiLayoutFolder(std::string folder) {
  Folder() = std::move(folder);
  Cache().clear();
}

const std::string& UiLayoutFolder() { return Folder(); }

void ClearUiLayoutCache() { Cache().clear(); }

std::shared_ptr<const Layout> LoadUiLayout(const std::string& name) {
  if (auto it = Cache().find(name); it != Cache().end()) return it->second;
  if (!Resources::IsSafeName(name) || name.find('/') != std::string::npos) {
    log::Error("UiLayouts", "Layout name '{}' is not a plain file name.", name);
    return nullptr;
  }
  std::optional<std::filesystem::path> path = Locate(name);
  if (!path) {
    log::Error("UiLayouts", "Layout '{}' was not found (folder '{}', then layouts/ of the shipped data).", name, Folder());
    return nullptr;
  }
  std::shared_ptr<const Layout> layout = Layout::Load(path->string());
  if (layout) Cache()[name] = layout;  // a broken file is reported again on the next request
  return layout;
}

}  // namespace wp

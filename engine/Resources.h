#pragma once
// Data assets by name from the shipped data folder: "<shipped>/Resources/<name>", trying the
// extensions "", ".json" and ".txt" in that order. Folder paths come from the Platform.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

class Platform;

class Resources {
 public:
  // The platform must outlive this object; its folder settings are read at each call.
  explicit Resources(const Platform& platform) : platform_(platform) {}

  // --- assets
  // The asset's text, or nullopt when it is missing, unreadable or the name is refused.
  std::optional<std::string> LoadText(std::string_view name) const;
  // The file an asset name resolves to, or nullopt.
  std::optional<std::filesystem::path> Find(std::string_view name) const;
  // Relative names of '/'-separated parts; refuses empty names and parts, ".", "..",
  // absolute paths, backslashes and control characters.
  static bool IsSafeName(std::string_view name);

  // --- folders
  const std::string& ShippedDataPath() const;
  const std::string& PersistentDataPath() const;
  // "<shipped>/Resources".
  std::filesystem::path ResourcesFolder() const;

 private:
  const Platform& platform_;
};

}  // namespace wp

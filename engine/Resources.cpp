/*
 * Turns an asset name into a file under the platform's shipped data folder and reads that file
 * whole. LoadText asks Find for the path, and Find tries no candidate file until IsSafeName has
 * passed the name. Failures come back as nullopt: a refused name, an unset folder and a failed
 * read are logged, while an asset that simply isn't there is not.
 */
#include "engine/Resources.h"

#include "engine/Log.h"
#include "engine/Platform.h"

#include <fstream>
#include <system_error>

namespace wp {
namespace {
constexpr std::string_view kTag = "Resources";
}

bool Resources::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || byte < 0x20 || byte == 0x7f) return false;
  }
  size_t start = 0;
  // The test is <= so that a trailing slash shows up as an empty last part: "a/" gives "a", then
  // start is 2, equal to the size, and the empty part refuses the name.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

const std::string& Resources::ShippedDataPath() const { return platform_.ShippedDataPath(); }
const std::string& Resources::PersistentDataPath() const { return platform_.PersistentDataPath(); }

std::filesystem::path Resources::ResourcesFolder() const {
  return std::filesystem::path(platform_.ShippedDataPath()) / "Resources";
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name) const {
  if (!IsSafeName(name)) {
    log::Error(kTag, "Refused asset name \"{}\": names are relative paths without \"..\" or backslashes", name);
    return std::nullopt;
  }
  if (platform_.ShippedDataPath().empty()) {
    log::Error(kTag, "Asset \"{}\" asked for before the shipped data folder was set", name);
    return std::nullopt;
  }
  const std::filesystem::path base = ResourcesFolder() / std::string(name);
  for (const char* extension : {"", ".json", ".txt"}) {
    std::filesystem::path candidate = base;
    // += lengthens the file name without a separator and replaces nothing, so "cards.v2" is tried
    // as "cards.v2", "cards.v2.json" and "cards.v2.txt".
    candidate += extension;
    std::error_code ec;
    // A folder with the asset's name is passed over, and the error_code overload turns a file
    // system error into "not this one" instead of a throw.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
  const auto path = Find(name);
  if (!path) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*path, ec);
  // Binary mode keeps line ends untranslated, so the bytes read can be compared with the file size
  // below.
  std::ifstream in(*path, std::ios::binary);
  if (ec || !in) {
    log::Error(kTag, "Could not open asset file {}", path->string());
    return std::nullopt;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // An empty file passes this check (0 of 0 bytes) and yields an empty string, which callers can
  // tell apart from nullopt.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) {
    log::Error(kTag, "Could not read asset file {}", path->string());
    return std::nullopt;
  }
  return text;
}

}  // namespace wp

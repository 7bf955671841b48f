// The server's abver.json: its records, its version (against 128-bit arithmetic) and every path
// in it against the cache-path check.
#include "FuzzSupport.h"

#include "content/ResourceConfig.h"
#include "content/ResourceController.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

#include <nlohmann/json.hpp>

using namespace wp;

namespace {

// The value the version stands for, or -1 when it is not three parts of plain digits.
__int128 Reference(std::string_view version) {
  __int128 parts[3] = {};
  int part = 0;
  bool digit = false;
  for (char c : version) {
    if (c == '.') {
      // A dot needs a digit before it, which refuses "1..2", and a third dot is refused as well.
      if (!digit || ++part > 2) return -1;
      digit = false;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      // The cap also keeps the arithmetic within 128 bits: 2^64 * 10 + 9 still fits, and so does
      // 2^64 * 10000000 in the result.
      if (parts[part] > (__int128{1} << 64)) parts[part] = __int128{1} << 64;  // large enough to be out of range
      digit = true;
    } else {
      return -1;
    }
  }
  if (part != 2 || !digit) return -1;
  // "1.2.3" gives 10000000 + 20000 + 3 = 10020003.
  return parts[0] * 10000000 + parts[1] * 10000 + parts[2];
}

void CheckVersion(std::string_view version) {
  const std::optional<std::int32_t> number = ResourceController::VersionToNumber(version);
  std::size_t dots = 0;
  for (char c : version) dots += c == '.';
  // These inputs must convert to 0, not nullopt, so they are settled before Reference, which would
  // give -1 for them.
  if (version.empty() || dots != 2) {
    if (number != 0) fuzz::Finding("a version without three parts is not 0");
    return;
  }
  const __int128 reference = Reference(version);
  // "214.748.3647" is exactly INT32_MAX and must be accepted; "214.748.3648" must be refused.
  const bool usable = reference >= 0 && reference <= INT32_MAX;
  if (number.has_value() != usable) fuzz::Finding("a version is accepted or refused wrongly");
  if (number && *number != reference) fuzz::Finding("a version converts to the wrong number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static Platform platform;
  // Runs once per process. The platform is static because Engine() keeps a pointer to it for the
  // later inputs, and it is set before Initialize is called.
  static const bool ready = [] {
    platform.SetPersistentDataPath((fuzz::Scratch() / "persistent").string());
    Engine().platform = &platform;
    return ResourceController::Instance().Initialize();
  }();
  (void)ready;
  const std::string text(fuzz::Text(data, size));
  // The raw input is tried as a version too, so this check is reached even when the text is not
  // JSON.
  CheckVersion(text.substr(0, 64));
  std::optional<ResourceConfig> config = ParseResourceConfig(text, "fuzz");
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_discarded()) ParseAssetBundleManifest(j, "fuzz");
  if (!config) return 0;
  CheckVersion(config->Version);
  ResourceController& resources = ResourceController::Instance();
  for (const ResourceItem& item : config->ResourceItemList)
    for (const std::string& file : item.FileList) resources.IsSafeCachePath(file);
  return 0;
}

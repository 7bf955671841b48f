/*
 * Opens content packages from bytes and writes them back in the same form. Reading goes from the
 * XOR container to plain text, then through a strict JSON parse and a check of the two top-level
 * keys, before any bundle exists. Writing goes the other way, from document to text to container.
 * An open bundle owns its JSON tree, and lookups point into it.
 */
#include "content/AssetBundle.h"

#include "engine/JsonStrict.h"
#include "engine/Log.h"

namespace wp {

using nlohmann::json;

std::optional<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::uint8_t> payload, const char* logTag) {
  json doc = ParseJsonStrict(std::string_view(reinterpret_cast<const char*>(payload.data()), payload.size()));
  if (doc.is_discarded() || !doc.is_object()) {
    log::Error(logTag,
               "Package data is not a JSON object without repeated keys ({} bytes); it is damaged or not a package",
               payload.size());
    return std::nullopt;
  }
  auto name = doc.find("AssetBundle");
  auto assets = doc.find("Assets");
  if (name == doc.end() || !name->is_string() || assets == doc.end() || !assets->is_object()) {
    log::Error(logTag, "Package data lacks its name or its objects; it is not a package");
    return std::nullopt;
  }
  AssetBundle bundle;
  bundle.name_ = name->get<std::string>();
  bundle.assets_ = std::move(*assets);
  return bundle;
}

std::optional<AssetBundle> AssetBundle::LoadFromContainer(std::span<const std::uint8_t> container, const char* logTag) {
  // Checked before decoding, so a truncated file gets its own log line instead of a JSON error.
  if (container.size() < 2) {
    log::Error(logTag, "Package file of {} bytes holds nothing", container.size());
    return std::nullopt;
  }
  const Utility::Encryption::Bytes payload = Utility::Encryption::XORDecryptToByteArray(container);
  return LoadFromMemory(payload, logTag);
}

// The pointer leads into this bundle's own tree: it is good only until Unload or the end of the
// bundle.
const json* AssetBundle::LoadAsset(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : &*it;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (auto it = assets_.begin(); it != assets_.end(); ++it) names.push_back(it.key());
  return names;
}

std::string AssetBundle::BuildPayload(std::string_view name, const json& assets) {
  // json objects keep their keys sorted, which makes the text independent of insertion order.
  return json{{"AssetBundle", std::string(name)}, {"Assets", assets}}.dump();
}

Utility::Encryption::Bytes AssetBundle::Encode(std::string_view name, const json& assets) {
  const std::string payload = BuildPayload(name, assets);
  const std::string digest = Utility::Encryption::MD5EncryptString(payload);
  std::uint8_t offset = 0;  // when no digest could be made
  if (digest.size() == 32 && digest != payload) {
    // The first two hex digits become a number from 0 to 254: "a3" gives 163, and "ff" gives 255 %
    // 255 = 0. The length check above keeps stoul from meeting an empty string.
    offset = static_cast<std::uint8_t>(std::stoul(digest.substr(0, 2), nullptr, 16) % 255);
  }
  return Utility::Encryption::XOREncryptToByteArray(
      std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size()), offset);
}

}  // namespace wp

/*
 * Turns the content version records into JSON and back. Text is parsed first, then each reader
 * walks the tree inside a try block, where wrong types, whether found by nlohmann's conversions or
 * thrown by hand, end in one handler. A caller therefore gets a whole record or none. The config
 * reader accepts absent fields, while the manifest reader demands them. The ToJson functions write
 * the field names that the readers look up.
 */
#include "content/ResourceConfig.h"

#include "engine/Log.h"

namespace wp {
namespace {

using nlohmann::json;

// The string at `key`, the default when absent; throws json::type_error when it is not text.
std::string Text(const json& j, const char* key, std::string def = {}) {
  auto it = j.find(key);
  // A null counts as absent, so it keeps the default and does not fail the record.
  if (it == j.end() || it->is_null()) return def;
  return it->get<std::string>();
}

}  // namespace

std::optional<ResourceConfig> ParseResourceConfig(const json& j, const char* logTag) {
  if (!j.is_object()) {
    log::Error(logTag, "ResourceConfig is not a JSON object");
    return std::nullopt;
  }
  try {
    ResourceConfig config;
    config.Version = Text(j, "Version", config.Version);
    if (auto list = j.find("ResourceItemList"); list != j.end() && !list->is_null()) {
      // Thrown by hand so that the handler below reports it like a failed conversion. Without the
      // check, a JSON object here would be iterated too, its values taken for entries.
      if (!list->is_array()) throw json::type_error::create(302, "ResourceItemList is not an array", &*list);
      for (const json& entry : *list) {
        if (!entry.is_object()) throw json::type_error::create(302, "a ResourceItem is not an object", &entry);
        ResourceItem item;
        item.BundleName = Text(entry, "BundleName");
        item.BundleCode = Text(entry, "BundleCode");
        if (auto files = entry.find("FileList"); files != entry.end() && !files->is_null())
          item.FileList = files->get<std::vector<std::string>>();
        config.ResourceItemList.push_back(std::move(item));
      }
    }
    return config;
  } catch (const json::exception& e) {
    log::Error(logTag, "ResourceConfig has a field of the wrong type: {}", e.what());
    return std::nullopt;
  }
}

std::optional<ResourceConfig> ParseResourceConfig(const std::string& text, const char* logTag) {
  // The false argument turns parse exceptions off; bad text comes back as a discarded value.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    log::Error(logTag, "ResourceConfig is not valid JSON");
    return std::nullopt;
  }
  return ParseResourceConfig(j, logTag);
}

json ToJson(const ResourceConfig& config) {
  json items = json::array();
  for (const ResourceItem& item : config.ResourceItemList)
    items.push_back(
        json{{"BundleName", item.BundleName}, {"BundleCode", item.BundleCode}, {"FileList", item.FileList}});
  return json{{"Version", config.Version}, {"ResourceItemList", items}};
}

std::optional<std::string> AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
  // The scan goes in list order, so of two entries with the same name the first gives the hash.
  for (const Entry& entry : AssetBundles)
    if (entry.BundleName == bundleName) return entry.BundleCode;
  return std::nullopt;
}

std::optional<AssetBundleManifest> ParseAssetBundleManifest(const json& j, const char* logTag) {
  if (!j.is_object()) {
    log::Error(logTag, "assetbundlemanifest is not a JSON object");
    return std::nullopt;
  }
  try {
    AssetBundleManifest manifest;
    // at() throws for a missing key, here and in the entries, so one incomplete entry refuses the
    // whole manifest.
    const json& bundles = j.at("AssetBundles");
    if (!bundles.is_array()) throw json::type_error::create(302, "AssetBundles is not an array", &bundles);
    for (const json& entry : bundles) {
      manifest.AssetBundles.push_back(
          {entry.at("BundleName").get<std::string>(), entry.at("BundleCode").get<std::string>()});
    }
    return manifest;
  } catch (const json::exception& e) {
    log::Error(logTag, "assetbundlemanifest is malformed: {}", e.what());
    return std::nullopt;
  }
}

json ToJson(const AssetBundleManifest& manifest) {
  json bundles = json::array();
  for (const auto& entry : manifest.AssetBundles)
    bundles.push_back(json{{"BundleName", entry.BundleName}, {"BundleCode", entry.BundleCode}});
  return json{{"AssetBundles", bundles}};
}

}  // namespace wp

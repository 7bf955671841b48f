#pragma once
// Content version records: "ResourceConfig" (shipped), "abver.json" (content server) and the
// package manifest "assetbundlemanifest". A package's content hash ("BundleCode") is the MD5 of
// its package file's bytes, as 32 lower-case hex digits, in all three.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// One content package and the files it is made of, relative to the content root.
struct ResourceItem {
  std::string BundleName;
  std::string BundleCode;
  std::vector<std::string> FileList;
};

// The shipped content version with every package; the server's "abver.json" has the same shape,
// with the manifest package as the last item.
struct ResourceConfig {
  std::string Version = "1.0.0";
  std::vector<ResourceItem> ResourceItemList;
};

// Missing fields keep their defaults. nullopt (with an error line under logTag) for text that is
// not a JSON object or fields of the wrong type.
std::optional<ResourceConfig> ParseResourceConfig(const std::string& text, const char* logTag);
std::optional<ResourceConfig> ParseResourceConfig(const nlohmann::json& j, const char* logTag);
nlohmann::json ToJson(const ResourceConfig& config);

// The manifest: every package name with its content hash.
struct AssetBundleManifest {
  struct Entry {
    std::string BundleName;
    std::string BundleCode;
  };
  std::vector<Entry> AssetBundles;

  // The hash recorded for a package, or nullopt when the manifest does not list it.
  std::optional<std::string> GetAssetBundleHash(std::string_view bundleName) const;
};

std::optional<AssetBundleManifest> ParseAssetBundleManifest(const nlohmann::json& j, const char* logTag);
nlohmann::json ToJson(const AssetBundleManifest& manifest);

}  // namespace wp

#pragma once
// A content package: a JSON document naming the package and holding its objects by name,
//   {"AssetBundle": "englishgamestage", "Assets": {"EnglishGameStage": {...}}},
// stored (shipped or cached) in the XOR container form of Utility::Encryption.
#include "frame/UtilityEncryption.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class AssetBundle {
 public:
  // --- opening (never throws; a failure is an error line under logTag and nullopt)
  // Opens decoded package bytes.
  static std::optional<AssetBundle> LoadFromMemory(std::span<const std::uint8_t> payload, const char* logTag);
  // Decodes a container, then opens it.
  static std::optional<AssetBundle> LoadFromContainer(std::span<const std::uint8_t> container, const char* logTag);

  // --- contents
  const std::string& Name() const { return name_; }
  // The named object, or null when the package has none of that name.
  const nlohmann::json* LoadAsset(std::string_view name) const;
  std::vector<std::string> GetAllAssetNames() const;
  // Drops the package's data; objects already converted by the caller stay theirs.
  void Unload() { assets_ = nlohmann::json::object(); }

  // --- writing (the content tool)
  // The package document as compact text; equal input gives equal text.
  static std::string BuildPayload(std::string_view name, const nlohmann::json& assets);
  // The package file: the payload in the XOR container, with the key offset taken from the
  // payload's digest so that equal content always gives equal bytes (and an equal hash).
  static Utility::Encryption::Bytes Encode(std::string_view name, const nlohmann::json& assets);

 private:
  std::string name_;
  nlohmann::json assets_;
};

}  // namespace wp

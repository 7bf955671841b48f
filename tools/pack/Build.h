#pragma once
// wordpoll-pack: making the packages and writing the data folder or a content-server tree.
#include "tools/pack/Source.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wp::pack {

// One package file, ready to write.
struct PackageFile {
  std::string bundleName;  // "englishgamestage"; the file is abres/<bundleName>
  std::vector<std::uint8_t> bytes;
  std::string hash;  // MD5 of bytes, the BundleCode
};

// Every package, the manifest package "abres" last, and the item list naming them.
struct Packages {
  std::vector<PackageFile> files;
  ResourceConfig config;  // Version and ResourceItemList in the same order as files
};

Packages MakePackages(const SourceContent& content, const std::string& version);

// Writes OUT/Resources/... and OUT/StreamingAssets/abres/...; files already holding the same bytes
// are left untouched, and files of ours the content no longer has are removed. cdnUrl, when not
// empty, replaces CdnUrl in the written GlobalConfig. False (with a message) on a write failure.
bool WriteDataFolder(const SourceContent& content, const std::filesystem::path& out, const std::string& cdnUrl,
                     std::vector<std::string>& messages);

// Writes OUT/pro/<appID>/abver.json and OUT/pro/<appID>/abres/...
bool WriteServerTree(const SourceContent& content, const std::filesystem::path& out, const std::string& version,
                     const std::string& appID, std::vector<std::string>& messages);

}  // namespace wp::pack

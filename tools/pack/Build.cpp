/*
 * Turns loaded source content into asset packages with MD5 hashes and writes them as a local data
 * folder or as a content-server tree. Both writers call MakePackages, which encodes everything in
 * memory, and then pass each file to WriteFile. One set of written paths serves a whole run:
 * WriteFile adds to it and RemoveStale deletes what is not in it, so removal has to come last. A
 * write failure adds a message, turns the result false and stops the removal.
 */
#include "tools/pack/Build.h"

#include "content/AssetBundle.h"
#include "frame/UtilityEncryption.h"
#include "quiz/LevelAssetJson.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <system_error>

namespace wp::pack {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Changes ASCII letters only and ignores the locale; other bytes, such as those of a UTF-8
// character, pass through unchanged.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// This name is the key inside the package and the file name under Stage, and in lower case the
// bundle name: English gives EnglishGameStage and englishgamestage.
std::string StageName(const LanguageContent& lang) { return lang.name + "GameStage"; }

std::string Digest(const std::vector<std::uint8_t>& bytes) {
  return Utility::Encryption::MD5EncryptString(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

PackageFile MakeFile(std::string bundleName, const json& assets) {
  PackageFile file;
  file.bytes = AssetBundle::Encode(bundleName, assets);
  file.hash = Digest(file.bytes);
  file.bundleName = std::move(bundleName);
  return file;
}

// Writes bytes to path unless it already holds them: through a temporary file and a rename,
// so a reader never sees half a file. Records the path in `written`.
bool WriteFile(const fs::path& path, std::string_view bytes, std::set<fs::path>& written,
               std::vector<std::string>& messages) {
  // Recorded before anything can return, so a file left untouched because it already matches also
  // survives RemoveStale.
  written.insert(path);
  std::error_code ec;
  if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == bytes.size()) {
    std::ifstream in(path, std::ios::binary);
    std::string old(bytes.size(), '\0');
    if (in.read(old.data(), static_cast<std::streamsize>(old.size())) && old == bytes) return true;
  }
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    messages.push_back(fmt::format("{}: cannot create the folder: {}", path.parent_path().string(), ec.message()));
    return false;
  }
  // The temporary file lies in the target's own folder, so the rename stays within one file
  // system.
  const fs::path temporary = path.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes; a test of the stream before this could miss an
    // error such as a full disk.
    out.close();
    if (!out) {
      messages.push_back(fmt::format("{}: cannot be written", temporary.string()));
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    messages.push_back(fmt::format("{}: cannot be written: {}", path.string(), ec.message()));
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::set<fs::path>& written,
                std::vector<std::string>& messages) {
  return WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), written,
                   messages);
}

// Removes the files under dir that this run did not write (content that was taken out).
void RemoveStale(const fs::path& dir, const std::set<fs::path>& written) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  // Paths are collected first and removed after the walk, so the iterator never runs over a folder
  // that is changing under it.
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (it->is_regular_file() && !written.count(it->path())) stale.push_back(it->path());
  }
  for (const fs::path& path : stale) fs::remove(path, ec);
}

}  // namespace

Packages MakePackages(const SourceContent& content, const std::string& version) {
  Packages packages;
  packages.files.push_back(
      MakeFile("gamedefaultasset", json{{"gamedefaultasset", json::parse(content.gameDefaultText, nullptr, false)}}));
  for (const LanguageContent& lang : content.languages)
    packages.files.push_back(MakeFile(Lower(StageName(lang)), json{{StageName(lang), ToJson(lang.levels)}}));

  // The manifest needs the hashes of the content packages, so it is built after them, and it
  // cannot list itself because its own hash depends on this list.
  AssetBundleManifest manifest;
  for (const PackageFile& file : packages.files) manifest.AssetBundles.push_back({file.bundleName, file.hash});
  packages.files.push_back(MakeFile("abres", json{{"assetbundlemanifest", ToJson(manifest)}}));

  packages.config.Version = version;
  // Unlike the loop above, this one runs after abres has joined the files, so the item list covers
  // the manifest package as well.
  for (const PackageFile& file : packages.files)
    packages.config.ResourceItemList.push_back(ResourceItem{file.bundleName, file.hash, {"abres/" + file.bundleName}});
  return packages;
}

bool WriteDataFolder(const SourceContent& content, const fs::path& out, const std::string& cdnUrl,
                     std::vector<std::string>& messages) {
  const Packages packages = MakePackages(content, content.version);
  const fs::path resources = out / "Resources";
  const fs::path abres = out / "StreamingAssets" / "abres";
  std::set<fs::path> written;
  bool ok = true;

  // Without a cdnUrl the source text is written byte for byte; with one it is parsed and dumped
  // again, which also changes its layout to an indent of two.
  std::string globalConfig = content.globalConfigText;
  if (!cdnUrl.empty()) {
    json doc = json::parse(globalConfig, nullptr, false);
    doc["CdnUrl"] = cdnUrl;
    globalConfig = doc.dump(2) + "\n";
  }
  // The &= still calls WriteFile after an earlier failure, where && would skip it, so one run
  // reports every file that cannot be written.
  ok &= WriteFile(resources / "GlobalConfig.json", globalConfig, written, messages);
  ok &= WriteFile(resources / "GameDefaultAsset.json", content.gameDefaultText, written, messages);
  ok &= WriteFile(resources / "LocalizationConfig.json", content.localizationText, written, messages);
  ok &= WriteFile(resources / "ResourceConfig.json", ToJson(packages.config).dump(2) + "\n", written, messages);
  for (const LanguageContent& lang : content.languages) {
    ok &= WriteFile(resources / "Stage" / (StageName(lang) + ".json"), ToJson(lang.levels).dump(), written, messages);
    for (const auto& [n, text] : lang.wordLists)
      ok &= WriteFile(resources / "Words" / lang.name / (std::to_string(n) + ".txt"), text, written, messages);
  }
  for (const PackageFile& file : packages.files)
    ok &= WriteBytes(abres / file.bundleName, file.bytes, written, messages);

  // After a failed write the older files stay, since the new set is not complete.
  if (ok) {
    RemoveStale(resources / "Stage", written);
    RemoveStale(resources / "Words", written);
    RemoveStale(abres, written);
  }
  return ok;
}

bool WriteServerTree(const SourceContent& content, const fs::path& out, const std::string& version,
                     const std::string& appID, std::vector<std::string>& messages) {
  const Packages packages = MakePackages(content, version);
  const fs::path root = out / "pro" / appID;
  std::set<fs::path> written;
  bool ok = true;
  for (const PackageFile& file : packages.files)
    ok &= WriteBytes(root / "abres" / file.bundleName, file.bytes, written, messages);
  // abver.json last: a server being filled never announces files it does not have yet.
  if (ok) ok &= WriteFile(root / "abver.json", ToJson(packages.config).dump(2) + "\n", written, messages);
  // Old packages go only after the new abver.json has replaced the one that could still name them.
  if (ok) RemoveStale(root / "abres", written);
  return ok;
}

}  // namespace wp::pack

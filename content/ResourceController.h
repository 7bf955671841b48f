#pragma once
// Where content lives and which version is where: the content server, the on-device cache
// ("<persistent>/astp") and the packages shipped with the game ("<shipped>/StreamingAssets").
// Also keeps the objects taken out of packages until UnloadUnusedAssets releases the unused ones.
#include "engine/Owner.h"
#include "frame/Singleton.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

class ResourceController : public Singleton<ResourceController>, public Owned {
 public:
  // The content server used when the configuration names none.
  static constexpr std::string_view kDefaultCdnUrl = "https://content.wordpoll.org";
  static constexpr std::string_view kDefaultAppID = "org.wordpoll.game";

  // --- set-up
  // Creates the cache directory if it does not exist; false (with an error line) when it cannot.
  bool Initialize();
  // The server base and application id for GetCdnPath, as the start-up derives them from the
  // configuration; an empty value selects the default. Until called, the defaults are used.
  void SetContentServer(std::string_view cdnUrl, std::string_view appID);
  const std::string& CdnUrl() const { return m_cdnUrl; }
  const std::string& AppID() const { return m_appID; }

  // --- paths
  // "<persistent>/astp".
  std::string GetCachedPath() const;
  // "<CdnUrl>/<test|pro>/<AppID>/<uri>".
  std::string GetCdnPath(std::string_view uri, bool bDebug) const;
  // A package in the cache: "<persistent>/astp/<abPath>/<abName>", both lower-cased.
  std::string GetAssetsBundlePath(std::string_view abName, std::string_view abPath) const;
  // A package shipped with the game: "<shipped>/StreamingAssets/<abPath>/<abName>", lower-cased.
  std::string GetStreamAssetsBundlePath(std::string_view abName, std::string_view abPath) const;
  // "<shipped>/StreamingAssets".
  std::string GetStreamingAssetsPath() const;

  // True when `relative` (a path from the content server) names a file inside the cache folder:
  // relative, '/'-separated parts of letters, digits, '.', '_' and '-', no empty part, no "..",
  // and not reaching outside the folder through a link. Logs the reason when refused.
  bool IsSafeCachePath(std::string_view relative) const;

  // --- cache
  // Deletes the cache directory with everything in it and creates it again empty; does nothing
  // when there is none. False when it could not be emptied.
  bool ClearAllCachedFiles();

  // --- versions
  // a.b.c as a × 10000000 + b × 10000 + c. 0 for an empty text or one without exactly three
  // parts; nullopt (the version is unusable) for a part that is not a decimal number or a value
  // that does not fit a 32-bit signed integer.
  static std::optional<std::int32_t> VersionToNumber(std::string_view version);
  // The version present in the cache ("gp_gbl_astp_cachedVer", default "1.0.0").
  std::string CachedVersion() const;
  // Stores and flushes it; false when the store refused.
  bool SetCachedVersion(std::string_view version);
  // The shipped content version: Version of "ResourceConfig", "1.0.0" when that is missing.
  std::string GetNativeVersion() const;
  // True when the shipped version is lower than targetVersion and the cached version is lower
  // than or equal to it. False when any of the three is unusable.
  bool VersionCompareTo(std::string_view targetVersion) const;

  // --- loaded package objects
  // An object taken out of the package file at `path` earlier, if that file has not changed
  // since and the object has not been released.
  std::shared_ptr<const void> FindLoadedAsset(const std::filesystem::path& path, std::string_view objectName) const;
  // Keeps an object taken out of the package file at `path` for reuse.
  void AddLoadedAsset(const std::filesystem::path& path, std::string_view objectName,
                      std::shared_ptr<const void> object);
  // Releases the kept objects nothing else uses: at once, or on the next frame of the current
  // loop (so that objects dropped later in this frame go too). Returns how many went at once.
  int UnloadUnusedAssets(bool bImmediately);
  int LoadedAssetCount() const { return static_cast<int>(m_loaded.size()); }
  // What identifies a file's version (device, inode, size, modification time); nullopt when it
  // cannot be read.
  static std::optional<std::string> FileStamp(const std::filesystem::path& path);

 private:
  friend class Singleton<ResourceController>;
  ResourceController() = default;

  struct Loaded {
    std::string stamp;  // identifies the file's version: device, inode, size, modification time
    std::shared_ptr<const void> object;
  };
  int ReleaseUnused();

  std::string m_cachedDir = "astp";
  std::string m_cdnUrl{kDefaultCdnUrl};
  std::string m_appID{kDefaultAppID};
  std::map<std::string, Loaded, std::less<>> m_loaded;  // by "path|object"
};

}  // namespace wp

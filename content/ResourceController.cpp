/*
 * Builds the paths and addresses of content packages, checks paths that come from the server,
 * compares content versions and keeps objects already taken out of packages. The folders, the
 * version store and the shipped resources are fetched from Engine() on each call, so a missing
 * service gives an empty path, a default or a failure at that moment. The object map ties each
 * entry to a stamp of its file, which is compared again on every lookup. Entries leave the map
 * when nothing else holds the object, either at once or one frame later.
 */
#include "content/ResourceController.h"

#include "content/ResourceConfig.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "frame/StoreKeys.h"

#include <sys/stat.h>

#include <charconv>
#include <limits>
#include <system_error>
#include <vector>

namespace wp {
namespace {

constexpr std::string_view kTag = "ResourceController";
constexpr std::string_view kDefaultVersion = "1.0.0";

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A slash goes between all parts, even empty ones: "a", "" and "b" give "a//b".
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string out;
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) out += '/';
    out += part;
    first = false;
  }
  return out;
}

const std::string& PersistentPath() {
  static const std::string none;
  const Platform* platform = Engine().platform;
  return platform ? platform->PersistentDataPath() : none;
}

const std::string& ShippedPath() {
  static const std::string none;
  const Platform* platform = Engine().platform;
  return platform ? platform->ShippedDataPath() : none;
}

bool IsPathChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-' || c == '/';
}

}  // namespace

// --- set-up

bool ResourceController::Initialize() {
  const std::string dir = GetCachedPath();
  if (dir.empty()) {
    log::Error(kTag, "No persistent data folder is known; the content cache is not available.");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories also returns false when the folder already exists, so only the error code
  // tells a failure.
  if (ec) {
    log::Error(kTag, "Could not create the content cache {}: {}", dir, ec.message());
    return false;
  }
  return true;
}

void ResourceController::SetContentServer(std::string_view cdnUrl, std::string_view appID) {
  // Trailing slashes are cut below because Join adds its own: "host//" is kept as "host".
  m_cdnUrl = cdnUrl.empty() ? std::string(kDefaultCdnUrl) : std::string(cdnUrl);
  while (m_cdnUrl.size() > 1 && m_cdnUrl.back() == '/') m_cdnUrl.pop_back();
  m_appID = appID.empty() ? std::string(kDefaultAppID) : std::string(appID);
}

// --- paths

std::string ResourceController::GetCachedPath() const {
  const std::string& base = PersistentPath();
  if (base.empty()) return {};
  return Join({base, m_cachedDir});
}

std::string ResourceController::GetCdnPath(std::string_view uri, bool bDebug) const {
  return Join({m_cdnUrl, bDebug ? "test" : "pro", m_appID, uri});
}

std::string ResourceController::GetAssetsBundlePath(std::string_view abName, std::string_view abPath) const {
  const std::string& base = PersistentPath();
  if (base.empty()) return {};
  return Join({base, m_cachedDir, Lower(abPath), Lower(abName)});
}

std::string ResourceController::GetStreamingAssetsPath() const {
  const std::string& base = ShippedPath();
  if (base.empty()) return {};
  return Join({base, "StreamingAssets"});
}

std::string ResourceController::GetStreamAssetsBundlePath(std::string_view abName, std::string_view abPath) const {
  const std::string root = GetStreamingAssetsPath();
  if (root.empty()) return {};
  return Join({root, Lower(abPath), Lower(abName)});
}

bool ResourceController::IsSafeCachePath(std::string_view relative) const {
  auto refuse = [&](std::string_view why) {
    log::Error(kTag, "Refused content path \"{}\": {}", relative, why);
    return false;
  };
  // The checks on the text come first and need no disk access; the resolved paths are compared
  // only for a spelling that passed them.
  if (relative.empty()) return refuse("it is empty");
  if (relative.front() == '/') return refuse("it is absolute");
  if (relative.find('\\') != std::string_view::npos) return refuse("it holds a backslash");
  // Refuses two dots anywhere, also inside a name such as "a..b".
  if (relative.find("..") != std::string_view::npos) return refuse("it holds \"..\"");
  for (char c : relative)
    if (!IsPathChar(c)) return refuse("it holds a character other than letters, digits, '.', '_', '-' and '/'");
  std::size_t start = 0;
  // The <= lets a trailing slash show up as an empty part: for "a/" the second round starts at 2,
  // the size, and finds "". For "a" the start moves to 2, past the size of 1, and the loop ends.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view part = relative.substr(start, end - start);
    if (part.empty()) return refuse("it has an empty part");
    if (part == ".") return refuse("it has a \".\" part");
    start = end + 1;
  }
  const std::string cache = GetCachedPath();
  if (cache.empty()) return refuse("no persistent data folder is known");
  // Links inside the cache could still lead out of it: compare the resolved paths.
  std::error_code ec;
  // weakly_canonical resolves the part of a path that exists and keeps the rest, so a file that is
  // not there yet can be checked too.
  const std::filesystem::path root = std::filesystem::weakly_canonical(cache, ec);
  if (ec) return refuse("the cache folder cannot be resolved");
  const std::filesystem::path target = std::filesystem::weakly_canonical(root / std::string(relative), ec);
  if (ec) return refuse("it cannot be resolved");
  // Compares whole path components, not characters; as text, a sibling folder "astp2" would pass
  // for something inside "astp".
  auto r = root.begin();
  auto t = target.begin();
  for (; r != root.end(); ++r, ++t) {
    if (t == target.end() || *r != *t) return refuse("it resolves outside the cache folder");
  }
  if (t == target.end()) return refuse("it names the cache folder itself");
  return true;
}

// --- cache

bool ResourceController::ClearAllCachedFiles() {
  // Objects kept in m_loaded stay there, but FindLoadedAsset stops returning those whose file is
  // gone, as its stamp can no longer be read. The stored cached version is not changed either.
  const std::string dir = GetCachedPath();
  if (dir.empty()) return false;
  std::error_code ec;
  if (!std::filesystem::exists(dir, ec)) return true;
  std::filesystem::remove_all(dir, ec);
  if (ec) {
    log::Error(kTag, "Could not delete the content cache {}: {}", dir, ec.message());
    return false;
  }
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    log::Error(kTag, "Could not create the content cache {}: {}", dir, ec.message());
    return false;
  }
  return true;
}

// --- versions

std::optional<std::int32_t> ResourceController::VersionToNumber(std::string_view version) {
  if (version.empty()) return 0;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = version.find('.', start);
    parts.push_back(version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // "1.2" gives 0 without an error line and so compares as lower than "1.0.0", whereas "1.x.3"
  // gives nullopt.
  if (parts.size() != 3) return 0;
  std::int64_t value[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string_view part = parts[i];
    std::int64_t number = 0;
    // from_chars stops at the first character it cannot use, so the end must be the end of the
    // part: "3b" is refused. It accepts a minus sign, hence the test for negative numbers.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
    if (part.empty() || error != std::errc() || end != part.data() + part.size() || number < 0) {
      log::Error(kTag, "Version \"{}\" has a part that is not a number", version);
      return std::nullopt;
    }
    value[i] = number;
  }
  // "1.2.3" gives 10000000 + 20000 + 3 = 10020003. The numbers sort like the versions only while b
  // stays below 1000 and c below 10000: "1.0.10000" equals "1.1.0".
  const std::int64_t total = value[0] * 10000000 + value[1] * 10000 + value[2];
  if (value[0] > std::numeric_limits<std::int32_t>::max() || total > std::numeric_limits<std::int32_t>::max()) {
    log::Error(kTag, "Version \"{}\" is too large to compare", version);
    return std::nullopt;
  }
  return static_cast<std::int32_t>(total);
}

std::string ResourceController::CachedVersion() const {
  const Prefs* prefs = Engine().prefs;
  return prefs ? prefs->GetString(StoreKeys::CachedVersion.literal, kDefaultVersion) : std::string(kDefaultVersion);
}

bool ResourceController::SetCachedVersion(std::string_view version) {
  Prefs* prefs = Engine().prefs;
  if (!prefs) {
    log::Error(kTag, "No store is open; the cached version {} was not stored.", version);
    return false;
  }
  // A refused SetString skips the flush; success needs both steps.
  return prefs->SetString(StoreKeys::CachedVersion.literal, version) && prefs->Save();
}

std::string ResourceController::GetNativeVersion() const {
  const Resources* resources = Engine().resources;
  std::optional<std::string> text = resources ? resources->LoadText("ResourceConfig") : std::nullopt;
  if (!text) {
    log::Error(kTag, "ResourceConfig is null or load failed; the shipped content version is taken as {}.",
               kDefaultVersion);
    return std::string(kDefaultVersion);
  }
  // data() can serve as a C string here because kTag views a whole literal, which ends in a zero.
  std::optional<ResourceConfig> config = ParseResourceConfig(*text, kTag.data());
  return config ? config->Version : std::string(kDefaultVersion);
}

bool ResourceController::VersionCompareTo(std::string_view targetVersion) const {
  const std::string nativeVer = GetNativeVersion();
  const std::string cachedVer = CachedVersion();
  log::Info(kTag, "VersionCompareTo nativeVer={} targetVersion={} CachedVersion={}", nativeVer, targetVersion,
            cachedVer);
  const auto n = VersionToNumber(nativeVer);
  const auto t = VersionToNumber(targetVersion);
  const auto c = VersionToNumber(cachedVer);
  // All three are converted before this test, so each unusable version gets its own error line.
  if (!n || !t || !c) return false;
  // With 1.0.0 shipped and target 1.0.2, a cached 1.0.1 or 1.0.2 gives true and a cached 1.0.3
  // gives false.
  return *n < *t && *c <= *t;
}

// --- loaded objects

std::optional<std::string> ResourceController::FileStamp(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // The inode tells a file replaced by another of the same size from the old one, and the
  // nanoseconds tell apart writes within one second.
  return fmt::format("{}:{}:{}:{}.{}", info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec,
                     info.st_mtim.tv_nsec);
}

std::shared_ptr<const void> ResourceController::FindLoadedAsset(const std::filesystem::path& path,
                                                                std::string_view objectName) const {
  // The key uses the path as spelled, so two spellings of one file are separate entries.
  auto it = m_loaded.find(path.string() + "|" + std::string(objectName));
  if (it == m_loaded.end()) return nullptr;
  const std::optional<std::string> stamp = FileStamp(path);
  // An outdated entry is only passed over here; it stays in the map until it is replaced, erased
  // or released.
  return stamp && *stamp == it->second.stamp ? it->second.object : nullptr;
}

void ResourceController::AddLoadedAsset(const std::filesystem::path& path, std::string_view objectName,
                                        std::shared_ptr<const void> object) {
  const std::optional<std::string> stamp = FileStamp(path);
  const std::string key = path.string() + "|" + std::string(objectName);
  // Also drops an earlier entry under this key, so a failed reload does not leave the old object
  // behind.
  if (!stamp || !object) {
    m_loaded.erase(key);
    return;
  }
  m_loaded[key] = Loaded{*stamp, std::move(object)};
}

int ResourceController::ReleaseUnused() {
  int released = 0;
  for (auto it = m_loaded.begin(); it != m_loaded.end();) {
    // A count of 1 means only this map holds the object. One that is held by another kept object
    // goes in the same pass only if its holder comes earlier in key order.
    if (it->second.object.use_count() == 1) {
      it = m_loaded.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  log::Debug(kTag, "UnloadUnusedAssets released {} objects, {} still in use", released, m_loaded.size());
  return released;
}

int ResourceController::UnloadUnusedAssets(bool bImmediately) {
  Loop* loop = Loop::Current();
  if (bImmediately || !loop) return ReleaseUnused();
  // The controller is passed as a parameter, not captured: a coroutine keeps its parameters in its
  // frame, but captures would die with the temporary lambda before the next frame.
  loop->Start(Ref(), [](ResourceController& self) -> Routine {
    co_await NextFrame();
    self.ReleaseUnused();
  }(*this));
  return 0;
}

}  // namespace wp

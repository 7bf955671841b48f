// AssetController's content loading: the choice of source, loading steps A to E, the manifest
// load, the version check and the downloads into the cache.
#include "state/AssetLoading.h"

#include "content/AssetBundle.h"
#include "content/CacheFile.h"
#include "content/LevelPackageJson.h"
#include "content/ResourceController.h"
#include "engine/Background.h"
#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "frame/UtilityEncryption.h"
#include "state/AssetController.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace wp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Utility::Encryption::Bytes;

constexpr const char* kTag = "AssetController";
constexpr std::string_view kAbPath = "abres";
constexpr std::string_view kManifestBundle = "abres";
constexpr std::string_view kManifestObject = "assetbundlemanifest";
constexpr std::string_view kDefaultBundle = "gamedefaultasset";
constexpr std::string_view kDefaultObject = "gamedefaultasset";
constexpr double kStepWait = 0.1;

// The pipeline's state for the live AssetController.
struct Pipeline {
  Observer<AssetController> owner;
  std::shared_ptr<const AssetBundleManifest> m_abManifest;
  Handle load;      // the running load (steps A to E)
  Handle manifest;  // the running manifest load and version check
  bool updating = false;
  // One version check and its downloads; callbacks of an older one are ignored.
  std::uint64_t run = 0;
  std::map<std::string, std::string> expectedHash;             // file path -> BundleCode of its package
  std::set<std::string> manifestFiles;                         // the manifest package's files: installed last
  std::map<std::string, std::unique_ptr<CacheFile>> heldBack;  // verified manifest files waiting for the rest
  std::deque<std::string> queued;                              // downloads not started yet
  int running = 0;
  bool starting = false;          // inside StartQueuedDownloads
  std::size_t receivedBytes = 0;  // by every download of this run
  int failed = 0;
};

Pipeline& State() {
  static Pipeline pipeline;
  return pipeline;
}

// The state, reset when it belonged to another (earlier) controller.
Pipeline& StateFor(AssetController& controller) {
  Pipeline& s = State();
  if (s.owner.Get() != &controller) {
    s = Pipeline{};
    s.owner = &controller;
  }
  return s;
}

using AssetLoading::Limits;

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec);
}

// --- taking objects out of package files

std::shared_ptr<const GameDefaultAsset> ToDefaults(const json& object) {
  std::optional<GameDefaultAsset> asset = ParseGameDefaultAsset(object.dump(), kTag);
  return asset ? std::make_shared<const GameDefaultAsset>(std::move(*asset)) : nullptr;
}

std::shared_ptr<const AssetBundleManifest> ToManifest(const json& object) {
  std::optional<AssetBundleManifest> asset = ParseAssetBundleManifest(object, kTag);
  return asset ? std::make_shared<const AssetBundleManifest>(std::move(*asset)) : nullptr;
}

// Opens the package file at `path`, takes the named object out and closes the package. Null
// (with an error line) when the file is missing, damaged or lacks the object.
template <class T, class Convert>
std::shared_ptr<const T> ReadObject(const std::string& path, std::string_view objectName, Convert convert) {
  std::optional<Bytes> container = Utility::Encryption::ReadFileBytes(path);
  if (!container) {
    log::Error(kTag, "Package {} is missing or unreadable", path);
    return nullptr;
  }
  std::optional<AssetBundle> bundle = AssetBundle::LoadFromContainer(*container, kTag);
  if (!bundle) {
    log::Error(kTag, "Package {} is damaged", path);
    return nullptr;
  }
  const json* object = bundle->LoadAsset(objectName);
  if (!object) {
    log::Error(kTag, "Package {} holds no object named {}", path, objectName);
    return nullptr;
  }
  std::shared_ptr<const T> result = convert(*object);
  bundle->Unload();
  if (!result) log::Error(kTag, "Object {} of package {} cannot be read", objectName, path);
  return result;
}

// The level package through the fast reader: the container is decoded in place and the levels
// are read straight from the text.
std::shared_ptr<const GameLevelAsset> ReadLevels(const std::string& path, std::string_view objectName) {
  std::optional<Bytes> container = Utility::Encryption::ReadFileBytes(path);
  if (!container) {
    log::Error(kTag, "Package {} is missing or unreadable", path);
    return nullptr;
  }
  if (container->size() < 2) {
    log::Error(kTag, "Package {} holds nothing", path);
    return nullptr;
  }
  std::uint8_t* payload = container->data() + 1;
  const std::size_t size = container->size() - 1;
  Utility::Encryption::XORApply(payload, payload, size, (*container)[0]);
  std::optional<GameLevelAsset> levels =
      ReadLevelPackagePayload(std::string_view(reinterpret_cast<const char*>(payload), size), objectName, kTag);
  if (!levels) {
    log::Error(kTag, "Package {} is damaged", path);
    return nullptr;
  }
  return std::make_shared<const GameLevelAsset>(std::move(*levels));
}

std::shared_ptr<const GameDefaultAsset> ReadDefaults(const std::string& path, std::string_view objectName) {
  return ReadObject<GameDefaultAsset>(path, objectName, ToDefaults);
}

std::shared_ptr<const AssetBundleManifest> ReadManifest(const std::string& path, std::string_view objectName) {
  return ReadObject<AssetBundleManifest>(path, objectName, ToManifest);
}

// read(path, objectName), reusing an object taken from the same unchanged file before and not
// released yet.
template <class T>
std::shared_ptr<const T> TakeObject(const std::string& path, std::string_view objectName,
                                    std::shared_ptr<const T> (*read)(const std::string&, std::string_view)) {
  ResourceController& resources = ResourceController::Instance();
  if (auto kept = resources.FindLoadedAsset(path, objectName)) return std::static_pointer_cast<const T>(kept);
  std::shared_ptr<const T> result = read(path, objectName);
  if (result) resources.AddLoadedAsset(path, objectName, result);
  return result;
}

// The level package read on a thread of its own while the load waits for its steps, so that the
// step taking it does not hold up a frame. Its result (and its log lines) count only if the step
// takes the same file, unchanged since the read began.
struct LevelsReadAhead {
  std::string path;
  std::optional<std::string> stamp;
  Background<std::shared_ptr<const GameLevelAsset>> read;

  void Start(const std::string& file, const std::string& objectName) {
    if (ResourceController::Instance().FindLoadedAsset(file, objectName)) return;  // nothing to read
    path = file;
    stamp = ResourceController::FileStamp(file);
    read = Background<std::shared_ptr<const GameLevelAsset>>([file, objectName] { return ReadLevels(file, objectName); });
  }
  // TakeObject(file, objectName, ReadLevels), with the read done ahead when it still holds.
  std::shared_ptr<const GameLevelAsset> Take(const std::string& file, const std::string& objectName) {
    ResourceController& resources = ResourceController::Instance();
    if (auto kept = resources.FindLoadedAsset(file, objectName)) return std::static_pointer_cast<const GameLevelAsset>(kept);
    const bool usable = read.Pending() && file == path && stamp && ResourceController::FileStamp(file) == stamp;
    std::shared_ptr<const GameLevelAsset> result = usable ? read.Get() : ReadLevels(file, objectName);
    if (result) resources.AddLoadedAsset(file, objectName, result);
    return result;
  }
};

// --- steps A to E

Routine LoadContent(AssetController& controller, bool fromCache) {
  ResourceController& resources = ResourceController::Instance();
  const std::string stage = std::string(LanguageTypeName(controller.CurrentLanguageType())) + "GameStage";
  std::shared_ptr<const GameDefaultAsset> defaults;
  std::shared_ptr<const GameLevelAsset> levels;
  LevelsReadAhead ahead;
  {
    const std::string cached = fromCache ? resources.GetAssetsBundlePath(stage, kAbPath) : std::string();
    ahead.Start(IsFile(cached) ? cached : resources.GetStreamAssetsBundlePath(stage, kAbPath), stage);
  }

  if (fromCache) {  // A
    const std::string path = resources.GetAssetsBundlePath(kDefaultBundle, kAbPath);
    if (IsFile(path)) {
      log::Info(kTag, "LazyLoadGameAsset GetAssetsBundlePath abPath is {}", path);
      co_await Wait(kStepWait);
      defaults = TakeObject(path, kDefaultObject, ReadDefaults);
    }
  }
  if (!defaults) {  // B
    const std::string path = resources.GetStreamAssetsBundlePath(kDefaultBundle, kAbPath);
    co_await Wait(kStepWait);
    defaults = TakeObject(path, kDefaultObject, ReadDefaults);
  }
  // The level package has its own fallback: a cache holding only a newer level package (the
  // usual update) must still be used when it holds no economy package.
  if (fromCache) {  // C
    const std::string path = resources.GetAssetsBundlePath(stage, kAbPath);
    if (IsFile(path)) {
      log::Info(kTag, "LazyLoadStageAsset GetAssetsBundlePath abPath is {}", path);
      co_await Wait(kStepWait);
      levels = ahead.Take(path, stage);
    }
  }
  if (!levels) {  // D
    const std::string path = resources.GetStreamAssetsBundlePath(stage, kAbPath);
    co_await Wait(kStepWait);
    levels = ahead.Take(path, stage);
  }
  controller.CurrentGameDefaultAsset = std::move(defaults);
  controller.CurrentGameLevelAsset = std::move(levels);
  State().load = Handle{};
  controller.LoadStageAssetDone();  // E
}

// Starts a load, replacing one still running (it may be for another language).
void StartLoad(AssetController& controller, bool fromCache) {
  Pipeline& s = StateFor(controller);
  Loop* loop = Loop::Current();
  if (s.load && loop) loop->Cancel(s.load);
  s.load = Handle{};
  controller.AssetIsLoaded = false;
  if (!loop) {
    log::Error(kTag, "No main loop is running; the content falls back to the shipped resources.");
    controller.CurrentGameDefaultAsset = nullptr;
    controller.CurrentGameLevelAsset = nullptr;
    controller.LoadStageAssetDone();
    return;
  }
  Handle handle = loop->Start(controller.Ref(), LoadContent(controller, fromCache));
  if (loop->IsScheduled(handle)) s.load = handle;
}

bool CacheIsNewer() {
  ResourceController& resources = ResourceController::Instance();
  const auto native = ResourceController::VersionToNumber(resources.GetNativeVersion());
  const auto cached = ResourceController::VersionToNumber(resources.CachedVersion());
  return native && cached && *native < *cached;
}

// --- web requests inside routines

struct PendingGet {
  bool done = false;
  HttpResponse response;
};

std::shared_ptr<PendingGet> StartGet(const std::string& url, std::size_t maxBytes) {
  auto pending = std::make_shared<PendingGet>();
  pending->response.url = url;
  Http* http = Engine().http;
  const Platform* platform = Engine().platform;
  if (!http) {
    pending->response.error = "no HTTP client is running";
    pending->done = true;
  } else if (platform && !platform->IsNetworkReachable()) {
    pending->response.error = "the network is not reachable";
    pending->done = true;
  } else {
    http->Download(url, {maxBytes, nullptr}, [pending](HttpResponse response) {
      pending->response = std::move(response);
      pending->done = true;
    });
  }
  return pending;
}

// --- downloads

bool SameHash(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void FinishDownload(AssetController& controller, const std::string& path);
void StartQueuedDownloads(AssetController& controller);

// One download streaming into its temporary cache file.
struct Receiver {
  std::unique_ptr<CacheFile> file;
};

void OnDownloaded(AssetController& controller, const std::string& path, const HttpResponse& response,
                  std::unique_ptr<CacheFile> file) {
  Pipeline& s = State();
  bool ok = false;
  if (!response.ok || !file) {
    log::Error(kTag, "Download of {} failed: {}", path,
               response.ok ? "the cache file could not be written" : response.error);
  } else {
    const std::string actual = file->Md5Hex();
    const auto expected = s.expectedHash.find(path);
    if (expected == s.expectedHash.end() || !SameHash(actual, expected->second)) {
      log::Error(kTag, "Download of {} does not match its content hash {} (got {}); nothing is written", path,
                 expected == s.expectedHash.end() ? std::string("(none)") : expected->second, actual);
    } else if (s.manifestFiles.count(path)) {
      s.heldBack[path] = std::move(file);
      ok = true;
    } else {
      ok = file->Commit();
    }
  }
  if (!ok) ++s.failed;
  FinishDownload(controller, path);
}

void FinishDownload(AssetController& controller, const std::string& path) {
  Pipeline& s = State();
  auto& list = controller.m_remoteResourceItemList;
  auto it = std::find(list.begin(), list.end(), path);
  if (it == list.end()) return;
  list.erase(it);
  if (!list.empty()) {
    StartQueuedDownloads(controller);
    return;
  }

  if (!controller.m_remoteVersion.empty()) ResourceController::Instance().SetCachedVersion(controller.m_remoteVersion);
  // The manifest goes in only when every package it describes did, or it would vouch for
  // packages the cache does not hold and hide them from the next update.
  if (s.failed == 0) {
    for (auto& [file, pending] : s.heldBack) pending->Commit();
  } else if (!s.heldBack.empty()) {
    log::Warn(kTag, "{} downloads failed; the cached manifest is kept as it was.", s.failed);
  }
  s.heldBack.clear();
  s.updating = false;
  StartLoad(controller, true);  // A
}

// A download that cannot start still counts as done.
void SkipDownload(AssetController& controller, const std::string& path) {
  ++State().failed;
  FinishDownload(controller, path);
}

void StartDownload(AssetController& controller, const std::string& path) {
  Pipeline& s = State();
  ResourceController& resources = ResourceController::Instance();
  if (!resources.IsSafeCachePath(path)) return SkipDownload(controller, path);
  if (s.receivedBytes >= Limits().updateBytes) {
    log::Error(kTag, "Download of {} skipped: this update already received {} bytes, the most allowed", path,
               s.receivedBytes);
    return SkipDownload(controller, path);
  }
  const std::string url = resources.GetCdnPath(path, false);
  log::Info(kTag, "LoadRemoteResourceItem remoteItemUrl={}", url);
  Http* http = Engine().http;
  const Platform* platform = Engine().platform;
  if (!http || (platform && !platform->IsNetworkReachable())) {
    log::Error(kTag, "Download of {} failed: {}", path, http ? "the network is not reachable" : "no HTTP client");
    return SkipDownload(controller, path);
  }
  auto receiver = std::make_shared<Receiver>();
  receiver->file = CacheFile::Create(resources.GetCachedPath(), path, kTag);
  if (!receiver->file) return SkipDownload(controller, path);

  Http::DownloadOptions options;
  options.max_bytes = std::min(Limits().fileBytes, Limits().updateBytes - s.receivedBytes);
  options.sink = [receiver, run = s.run](std::string_view piece) {
    if (State().run == run) State().receivedBytes += piece.size();
    return receiver->file->Write(piece);
  };
  ++s.running;
  http->Download(url, std::move(options),
                 [ref = controller.Ref(), target = &controller, run = s.run, path, receiver](HttpResponse response) {
                   if (!ref.Alive() || State().owner.Get() != target || State().run != run) return;
                   --State().running;
                   OnDownloaded(*target, path, response, std::move(receiver->file));
                 });
}

// Keeps at most Limits().runningDownloads transfers going; the rest wait their turn.
// A download that is skipped at once finishes inside this loop, which then carries on: no
// recursion, however many are skipped.
void StartQueuedDownloads(AssetController& controller) {
  Pipeline& s = State();
  if (s.starting) return;
  s.starting = true;
  while (s.running < Limits().runningDownloads && !s.queued.empty()) {
    const std::string path = std::move(s.queued.front());
    s.queued.pop_front();
    StartDownload(controller, path);
  }
  s.starting = false;
}

// --- version check

// Fills m_remoteResourceItemList (and the expected hashes) from the server's list.
void BuildDownloadList(AssetController& controller, const ResourceConfig& remote) {
  Pipeline& s = State();
  auto& list = controller.m_remoteResourceItemList;
  auto add = [&](const ResourceItem& item) {
    for (const std::string& file : item.FileList) {
      if (std::find(list.begin(), list.end(), file) != list.end()) continue;
      list.push_back(file);
      s.expectedHash.emplace(file, item.BundleCode);
    }
  };
  const auto& items = remote.ResourceItemList;
  if (items.empty()) return;
  if (s.m_abManifest) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
      const std::optional<std::string> hash = s.m_abManifest->GetAssetBundleHash(items[i].BundleName);
      if (hash && *hash == items[i].BundleCode) continue;
      add(items[i]);
      ++count;
    }
    if (count >= 1) add(items.back());
  } else {
    for (const ResourceItem& item : items) add(item);
  }
  for (const std::string& file : items.back().FileList)
    if (s.expectedHash.count(file)) s.manifestFiles.insert(file);
}

Routine CheckVersion(AssetController& controller) {
  Pipeline& s = State();
  ResourceController& resources = ResourceController::Instance();
  const std::string abverPath = resources.GetCdnPath("abver.json", false);
  std::shared_ptr<PendingGet> pending = StartGet(abverPath, Limits().abverBytes);
  log::Info(kTag, "LazyCheckVersion abverPath={}", abverPath);
  // A plain pointer: g++ 12 may destroy a lambda temporary in a co_await expression twice, which a
  // captured shared_ptr would not survive. `pending` keeps the request state alive meanwhile.
  const PendingGet* request = pending.get();
  co_await Until([request] { return request->done; });

  const auto native = ResourceController::VersionToNumber(resources.GetNativeVersion());
  const auto cached = ResourceController::VersionToNumber(resources.CachedVersion());
  const HttpResponse& response = pending->response;
  s.updating = false;
  if (!response.ok) {
    log::Warn(kTag, "Version check failed: {}", response.error);
    co_return;
  }
  const json abver = json::parse(response.body, nullptr, false);
  if (abver.is_discarded() || !abver.is_object()) {
    log::Error(kTag, "abver.json is not a JSON object; nothing is downloaded");
    co_return;
  }
  auto version = abver.find("Version");
  if (version == abver.end() || !version->is_string()) {
    log::Error(kTag, "abver.json has no Version; nothing is downloaded");
    co_return;
  }
  const std::string remoteVersion = version->get<std::string>();
  const auto remote = ResourceController::VersionToNumber(remoteVersion);
  if (!native || !cached || !remote) {
    log::Error(kTag, "A content version is unusable; nothing is downloaded");
    co_return;
  }
  if (!(*native < *remote && *cached < *remote)) co_return;
  std::optional<ResourceConfig> items = ParseResourceConfig(abver, kTag);
  if (!items) {
    log::Error(kTag, "abver.json has a malformed ResourceItemList; nothing is downloaded");
    co_return;
  }
  std::size_t files = 0;
  for (const ResourceItem& item : items->ResourceItemList) files += item.FileList.size();
  if (items->ResourceItemList.size() > Limits().manifestItems || files > Limits().manifestFiles) {
    log::Error(kTag,
               "abver.json lists {} packages with {} files, more than the {} packages and {} files allowed; "
               "nothing is downloaded",
               items->ResourceItemList.size(), files, Limits().manifestItems, Limits().manifestFiles);
    co_return;
  }

  controller.m_remoteVersion = remoteVersion;
  controller.m_remoteResourceItemList.clear();
  ++s.run;
  s.expectedHash.clear();
  s.manifestFiles.clear();
  s.heldBack.clear();
  s.queued.clear();
  s.running = 0;
  s.receivedBytes = 0;
  s.failed = 0;
  BuildDownloadList(controller, *items);
  if (controller.m_remoteResourceItemList.empty()) co_return;

  log::Info(kTag, "Content {} is on the server; downloading {} files", remoteVersion,
            controller.m_remoteResourceItemList.size());
  s.updating = true;
  s.queued.assign(controller.m_remoteResourceItemList.begin(), controller.m_remoteResourceItemList.end());
  StartQueuedDownloads(controller);
}

Routine LoadManifest(AssetController& controller) {
  Pipeline& s = State();
  ResourceController& resources = ResourceController::Instance();
  const std::string cached = resources.GetAssetsBundlePath(kManifestBundle, kAbPath);
  if (IsFile(cached)) {
    log::Info(kTag, "LazyLoadAssetBundleMainfest GetAssetsBundlePath abPath is {}", cached);
    s.m_abManifest = TakeObject(cached, kManifestObject, ReadManifest);
  } else {
    const std::string shipped = resources.GetStreamAssetsBundlePath(kManifestBundle, kAbPath);
    co_await NextFrame();  // a local request: the answer comes on a later frame
    log::Info(kTag, "LazyLoadAssetBundleMainfest GetStreamAssetsBundlePath abPath is {}", shipped);
    s.m_abManifest = TakeObject(shipped, kManifestObject, ReadManifest);
  }
  co_await CheckVersion(controller);
  s.manifest = Handle{};
}

}  // namespace

// --- AssetController

void AssetController::NativeCheckVersion() {
  if (IsDuplicate()) return;  // only the live instance loads content
  StartLoad(*this, CacheIsNewer());
}

void AssetController::StartLoadAssetBundleMainfest() {
  if (IsDuplicate()) return;
  Pipeline& s = StateFor(*this);
  AssetIsLoaded = false;
  // A load that ended before the scene started would leave AssetIsLoaded false for good.
  if (!s.load) StartLoad(*this, CacheIsNewer());
  if (s.manifest || s.updating) {
    log::Warn(kTag, "A version check is already running; no second one is started.");
    return;
  }
  Loop* loop = Loop::Current();
  if (!loop) {
    log::Error(kTag, "No main loop is running; the content server is not asked for updates.");
    return;
  }
  s.updating = true;
  Handle handle = loop->Start(Ref(), LoadManifest(*this));
  if (loop->IsScheduled(handle)) s.manifest = handle;
}

void AssetController::LoadStageAssetDone() {
  if (!CurrentGameDefaultAsset) GetGameDefaultAsset();  // the shipped "GameDefaultAsset"
  if (!CurrentGameLevelAsset) {
    const std::string name = "Stage/" + std::string(LanguageTypeName(CurrentLanguageType())) + "GameStage";
    const Resources* resources = Engine().resources;
    std::optional<std::string> text = resources ? resources->LoadText(name) : std::nullopt;
    std::optional<GameLevelAsset> levels = text ? ReadGameLevelAssetJson(*text, kTag) : std::nullopt;
    if (levels) {
      CurrentGameLevelAsset = std::make_shared<const GameLevelAsset>(std::move(*levels));
    } else {
      log::Error(kTag, "{} is null or load failed; there are no levels to play.", name);
    }
  }
  AssetIsLoaded = true;
}

// --- state for tests

namespace AssetLoading {

DownloadLimits& Limits() {
  static DownloadLimits limits;
  return limits;
}

std::shared_ptr<const GameLevelAsset> ReadLevelPackage(const std::string& path, std::string_view objectName) {
  return ReadLevels(path, objectName);
}

std::shared_ptr<const AssetBundleManifest> Manifest() {
  Pipeline& s = State();
  return s.owner ? s.m_abManifest : nullptr;
}

bool IsLoading() {
  Pipeline& s = State();
  Loop* loop = Loop::Current();
  return s.owner && s.load && loop && loop->IsScheduled(s.load);
}

bool IsUpdating() {
  Pipeline& s = State();
  return s.owner && s.updating;
}

}  // namespace AssetLoading
}  // namespace wp

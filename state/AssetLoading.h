#pragma once
// The content loading pipeline behind AssetController::NativeCheckVersion,
// StartLoadAssetBundleMainfest and LoadStageAssetDone (AssetLoading.cpp): loading the economy
// constants and the current language's levels from the cache or the shipped packages, the
// manifest load, the version check against the content server and the downloads into the cache.
// Everything runs as routines and HTTP callbacks on the main loop (Engine().http must be polled
// each frame by its owner), except the reading of the level package: it starts on a thread of its
// own when a load starts and is taken, as the file stood then, at its step.
#include "content/ResourceConfig.h"

#include "quiz/LevelAsset.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace wp {

class AssetController;

namespace AssetLoading {

// What a content server may ask of the game. abver.json is a short list and a package of 1,000
// levels is about 2 MB; longer lists and larger files are refused, with an error line, rather
// than allowed to fill the memory, the disk or the network.
struct DownloadLimits {
  std::size_t abverBytes = std::size_t{1} << 20;     // abver.json itself
  std::size_t manifestItems = 64;                    // packages listed in abver.json
  std::size_t manifestFiles = 256;                   // files listed in abver.json, all packages
  std::size_t fileBytes = std::size_t{32} << 20;     // one downloaded file
  std::size_t updateBytes = std::size_t{128} << 20;  // every file of one update together
  int runningDownloads = 4;                          // transfers at the same time
};
// The limits in force (tests lower them).
DownloadLimits& Limits();

// The manifest in use (the controller's m_abManifest): from the cache, else the shipped one;
// null when neither could be read.
std::shared_ptr<const AssetBundleManifest> Manifest();
// Reads the level package file at `path` (decode, open, take `objectName`, close) without
// keeping the object for reuse. Null, with an error line, when it is missing or damaged.
std::shared_ptr<const GameLevelAsset> ReadLevelPackage(const std::string& path, std::string_view objectName);

// True while a load of the two content objects (steps A to E) is running.
bool IsLoading();
// True while the version check or its downloads are running.
bool IsUpdating();

}  // namespace AssetLoading
}  // namespace wp

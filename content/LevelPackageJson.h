#pragma once
// A fast reader of the level package: the JSON text straight into the level records, with no
// document tree in between (a package of 1,000 levels is about 2 MB; a tree costs several times
// the time). Reads what ParseGameLevelAsset reads: missing fields keep their defaults, unknown
// fields are skipped, a spelling holding a comma is dropped with an error line, and text that is
// not JSON or has a field of the wrong type gives nullopt with an error line under logTag.
#include "quiz/LevelAsset.h"

#include <optional>
#include <string_view>

namespace wp {

// A GameLevelAsset document: {"CommonLevels": [...], "LevelWords": [...]}.
std::optional<GameLevelAsset> ReadGameLevelAssetJson(std::string_view text, const char* logTag);

// The object `objectName` of a package document {"AssetBundle": name, "Assets": {...}}, read as a
// GameLevelAsset; the package's other objects are skipped. nullopt when it has none of that name.
std::optional<GameLevelAsset> ReadLevelPackagePayload(std::string_view payload, std::string_view objectName,
                                                      const char* logTag);

}  // namespace wp

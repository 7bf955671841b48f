#pragma once
// The level package reader used by the game: simdjson's on-demand parser straight into the level
// records, with no document tree in between (a package of 1,000 levels is about 2 MB). Reads and
// refuses exactly what ParseGameLevelAsset does: missing fields keep their defaults, unknown
// fields are checked but not kept, a spelling holding a comma is dropped with an error line, and
// text that is not JSON, repeats a key in an object, nests too deeply, holds a number that is not
// a whole number in range (where an integer is read) or out of double range (anywhere), or has a
// field of the wrong type gives nullopt with an error line under logTag.
#include "quiz/LevelAsset.h"

#include <optional>
#include <string_view>

namespace wp {

// A GameLevelAsset document: {"CommonLevels": [...], "LevelWords": [...]}.
std::optional<GameLevelAsset> ReadGameLevelAssetJson(std::string_view text, const char* logTag);

// The object `objectName` of a package document {"AssetBundle": name, "Assets": {...}}, read as a
// GameLevelAsset; the package's other objects are checked but not kept. nullopt when it has none
// of that name.
std::optional<GameLevelAsset> ReadLevelPackagePayload(std::string_view payload, std::string_view objectName,
                                                      const char* logTag);

}  // namespace wp

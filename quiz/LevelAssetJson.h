#pragma once
// JSON form of the level records: the field names of the records, lists in order.
#include "quiz/LevelAsset.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace wp {

// Parses a level package. A spelling holding a comma is dropped with an error line (the remembered
// answer lists are comma-separated). Missing fields keep their defaults; a list may be null
// (empty) except the Words of a LevelWord. Returns nullopt, with an error line under logTag, for
// text that is not JSON, repeats a key within an object, nests deeper than kMaxJsonDepth, or has
// a field of the wrong type (a number that is not an integer within 32 bits included).
std::optional<GameLevelAsset> ParseGameLevelAsset(const std::string& text, const char* logTag);
std::optional<GameLevelAsset> ParseGameLevelAsset(const nlohmann::json& j, const char* logTag);
nlohmann::json ToJson(const GameLevelAsset& asset);

}  // namespace wp

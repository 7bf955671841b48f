#pragma once
// The economy constants asset "GameDefaultAsset". Defaults are the values used when the asset
// holds nothing.
#include "state/AssetType.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace wp {

struct SignInAwardItem {
  int ID = 0;
  std::vector<AwardItem> AwardItems;
};

struct GameDefaultAsset {
  int LevelCostCoin = 200;
  int HintTipGem = 0;
  int VideoGetCoin = 0;
  int VideoGetGem = 0;
  int FacebookLoginCoin = 300;  // the one-time reward of the first social login
  std::optional<AwardItem> EveryTenLevelAward;
  std::vector<SignInAwardItem> SignInAwardItems;
  std::vector<std::string> RobotNames;
  std::vector<int> RobotTimeLengths;
};

// JSON form: the field names above; missing fields keep their defaults. Returns nullopt (and
// logs under the tag given) when the text is not JSON or a field has the wrong type.
std::optional<GameDefaultAsset> ParseGameDefaultAsset(const std::string& text, const char* logTag);
nlohmann::json ToJson(const GameDefaultAsset& asset);

}  // namespace wp

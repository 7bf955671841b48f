#include "state/GameDefaultAsset.h"

#include "engine/Log.h"

namespace wp {
namespace {

using nlohmann::json;

AwardItem ReadAward(const json& j) {
  AwardItem a;
  a.ID = j.value("ID", 0);
  a.Amount = j.value("Amount", 0);
  return a;
}

json WriteAward(const AwardItem& a) { return json{{"ID", a.ID}, {"Amount", a.Amount}}; }

}  // namespace

std::optional<GameDefaultAsset> ParseGameDefaultAsset(const std::string& text, const char* logTag) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::Error(logTag, "GameDefaultAsset is not a JSON object");
    return std::nullopt;
  }
  try {
    GameDefaultAsset a;
    a.LevelCostCoin = j.value("LevelCostCoin", a.LevelCostCoin);
    a.HintTipGem = j.value("HintTipGem", a.HintTipGem);
    a.VideoGetCoin = j.value("VideoGetCoin", a.VideoGetCoin);
    a.VideoGetGem = j.value("VideoGetGem", a.VideoGetGem);
    a.FacebookLoginCoin = j.value("FacebookLoginCoin", a.FacebookLoginCoin);
    if (auto it = j.find("EveryTenLevelAward"); it != j.end() && it->is_object()) {
      a.EveryTenLevelAward = ReadAward(*it);
    }
    for (const json& item : j.value("SignInAwardItems", json::array())) {
      SignInAwardItem s;
      s.ID = item.value("ID", 0);
      for (const json& award : item.value("AwardItems", json::array())) s.AwardItems.push_back(ReadAward(award));
      a.SignInAwardItems.push_back(std::move(s));
    }
    a.RobotNames = j.value("RobotNames", std::vector<std::string>{});
    a.RobotTimeLengths = j.value("RobotTimeLengths", std::vector<int>{});
    return a;
  } catch (const json::exception& e) {
    log::Error(logTag, "GameDefaultAsset has a field of the wrong type: {}", e.what());
    return std::nullopt;
  }
}

json ToJson(const GameDefaultAsset& a) {
  json j{{"LevelCostCoin", a.LevelCostCoin}, {"HintTipGem", a.HintTipGem},
         {"VideoGetCoin", a.VideoGetCoin},   {"VideoGetGem", a.VideoGetGem},
         {"FacebookLoginCoin", a.FacebookLoginCoin},
         {"RobotNames", a.RobotNames},       {"RobotTimeLengths", a.RobotTimeLengths}};
  if (a.EveryTenLevelAward) j["EveryTenLevelAward"] = WriteAward(*a.EveryTenLevelAward);
  json items = json::array();
  for (const SignInAwardItem& s : a.SignInAwardItems) {
    json awards = json::array();
    for (const AwardItem& award : s.AwardItems) awards.push_back(WriteAward(award));
    items.push_back(json{{"ID", s.ID}, {"AwardItems", awards}});
  }
  j["SignInAwardItems"] = items;
  return j;
}

}  // namespace wp

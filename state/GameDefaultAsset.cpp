/*
 * Turns the economy constants from JSON text into a GameDefaultAsset and back. Parsing starts from
 * the struct's own defaults and overwrites what the text supplies. A bad integer costs only that
 * value and an error line, while a type error thrown by the JSON library rejects the whole asset.
 * Writer and reader spell the keys separately, so a key changed in one must change in the other.
 */
#include "state/GameDefaultAsset.h"

#include "engine/JsonStrict.h"
#include "engine/Log.h"

namespace wp {
namespace {

using nlohmann::json;

// The integer at `key`, or `def` when it is absent. A value that is not an integer within the int
// range (1.5, 1e61, "200") keeps `def`, with an error line.
int Int(const json& j, const char* key, int def, const char* logTag) {
  auto it = j.find(key);
  // An explicit null counts as absent and, like a missing key, is not logged.
  if (it == j.end() || it->is_null()) return def;
  if (std::optional<int> value = JsonInteger(*it)) return *value;
  log::Error(logTag, "GameDefaultAsset field {} is {}, not an integer in range; {} is kept", key, it->dump(), def);
  return def;
}

AwardItem ReadAward(const json& j, const char* logTag) {
  AwardItem a;
  a.ID = Int(j, "ID", 0, logTag);
  a.Amount = Int(j, "Amount", 0, logTag);
  return a;
}

json WriteAward(const AwardItem& a) { return json{{"ID", a.ID}, {"Amount", a.Amount}}; }

}  // namespace

std::optional<GameDefaultAsset> ParseGameDefaultAsset(const std::string& text, const char* logTag) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // check catches.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::Error(logTag, "GameDefaultAsset is not a JSON object");
    return std::nullopt;
  }
  try {
    GameDefaultAsset a;
    // The field's current value is the fallback, so a text without LevelCostCoin leaves it at 200.
    a.LevelCostCoin = Int(j, "LevelCostCoin", a.LevelCostCoin, logTag);
    a.HintTipGem = Int(j, "HintTipGem", a.HintTipGem, logTag);
    a.VideoGetCoin = Int(j, "VideoGetCoin", a.VideoGetCoin, logTag);
    a.VideoGetGem = Int(j, "VideoGetGem", a.VideoGetGem, logTag);
    a.FacebookLoginCoin = Int(j, "FacebookLoginCoin", a.FacebookLoginCoin, logTag);
    // Anything but an object, null included, leaves the award unset.
    if (auto it = j.find("EveryTenLevelAward"); it != j.end() && it->is_object()) {
      a.EveryTenLevelAward = ReadAward(*it, logTag);
    }
    for (const json& item : j.value("SignInAwardItems", json::array())) {
      SignInAwardItem s;
      s.ID = Int(item, "ID", 0, logTag);
      for (const json& award : item.value("AwardItems", json::array()))
        s.AwardItems.push_back(ReadAward(award, logTag));
      a.SignInAwardItems.push_back(std::move(s));
    }
    // A name that is not a string throws here and the entire asset is refused, unlike a bad time
    // length below.
    a.RobotNames = j.value("RobotNames", std::vector<std::string>{});
    for (const json& length : j.value("RobotTimeLengths", json::array())) {
      // [30, 1.5, 45] gives 30 and 45 plus one error line.
      if (std::optional<int> value = JsonInteger(length)) {
        a.RobotTimeLengths.push_back(*value);
      } else {
        log::Error(logTag, "GameDefaultAsset RobotTimeLengths holds {}, not an integer in range; it is dropped",
                   length.dump());
      }
    }
    return a;
  } catch (const json::exception& e) {
    log::Error(logTag, "GameDefaultAsset has a field of the wrong type: {}", e.what());
    return std::nullopt;
  }
}

json ToJson(const GameDefaultAsset& a) {
  json j{{"LevelCostCoin", a.LevelCostCoin},         {"HintTipGem", a.HintTipGem},
         {"VideoGetCoin", a.VideoGetCoin},           {"VideoGetGem", a.VideoGetGem},
         {"FacebookLoginCoin", a.FacebookLoginCoin}, {"RobotNames", a.RobotNames},
         {"RobotTimeLengths", a.RobotTimeLengths}};
  // An unset award is left out rather than written as zeros, so it is still unset when read back.
  if (a.EveryTenLevelAward) j["EveryTenLevelAward"] = WriteAward(*a.EveryTenLevelAward);
  // Starting from an explicit array makes an empty list come out as [] and not null.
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

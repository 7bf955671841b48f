// Analytics of the game state: the currency events and the dynamic properties.
#include "state/AssetController.h"

#include "services/BridgeController.h"

namespace wp {

// Amount, before and after are sent as the caller gives them; nothing here checks that they add
// up. The scene is read during the call, so a change reported after a scene switch carries the new
// scene.
void AssetController::ReportChange(std::string_view event, std::string_view reason, int amount, int before,
                                   int after) const {
  nlohmann::json props{{"change_reason", reason},
                       {"change_scene", SceneName()},
                       {"change_amount", amount},
                       {"change_before", before},
                       {"change_after", after}};
  BridgeController::Instance().TrackEvent(event, props);
}

void AssetController::Initialize() {
  // A function is registered, not a snapshot, so each run of it reads the coins and level of that
  // moment. It captures a bare `this` and is valid only while this controller lives; Ref() is
  // handed over with it.
  BridgeController::Instance().SetDynamicSuperProperties(Ref(), [this] { return GetDynamicSuperProperties(); });
}

void AssetController::OnDisable() {
  // A duplicate controller, or one whose default asset is not set, sends no user values.
  if (IsDuplicate() || !CurrentGameDefaultAsset) return;
  BridgeController::Instance().UserSet(nlohmann::json{{"coin_left", MoneyCoin()},
                                                      {"life_left", 0},
                                                      {"stamp_left", 0},
                                                      {"eraser_left", 0},
                                                      {"bomb_left", 0},
                                                      {"bulb_left", 0},
                                                      {"game_level", GameGradeNumber()}});
}

nlohmann::json AssetController::GetDynamicSuperProperties() const {
  const BridgeController& bridge = BridgeController::Instance();
  nlohmann::json props{{"coin_current", MoneyCoin()},
                       {"life_current", 0},
                       {"stamp_current", 0},
                       {"eraser_current", 0},
                       {"bomb_current", 0},
                       {"bulb_current", 0},
                       {"sum_reward_ad_view", bridge.RewardADSDisplayCount()},
                       {"sum_inter_ad_view", bridge.InterstitialADSDisplayCount()},
                       {"level_current", GameGradeNumber()}};
  const LanguageType language = CurrentLanguageType();
  // English is expressed by leaving lang_select out, so a missing key has to be read as English;
  // another language adds its name.
  if (language != LanguageType::English) props["lang_select"] = LanguageTypeName(language);
  return props;
}

}  // namespace wp

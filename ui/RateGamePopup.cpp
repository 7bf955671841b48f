/*
 * Runs a star popup that reports its clicks: a star press lights stars, and the rate button acts
 * on how many are lit. ShowRateGamePopup has to reset the click gate and the panel first, since
 * ClickValue stays true after a high rating and would block the next showing.
 */
#include "ui/RateGamePopup.h"

#include "services/BridgeController.h"
#include "state/AssetController.h"
#include "ui/GlobalController.h"

#include <nlohmann/json.hpp>

namespace wp {
namespace {

constexpr const char* kPopType = "RateGamePopup";

}  // namespace

void RateGamePopup::ShowRateGamePopup() {
  ResetClick();
  ResetPanel();
  ShowPopupEvent(nullptr);
}

void RateGamePopup::OnStarButton(int index) {
  if (ClickValue) return;
  PlayTap();
  // Buttons count from 0 and stars from 1: index 3 reports and lights 4 stars.
  const int number = index + 1;
  AssetController* assets = AssetController::Instance();
  BridgeController::Instance().TrackEvent("pop_click",
                                          nlohmann::json{{"pop_type", kPopType},
                                                         {"pop_level", assets ? assets->GameGradeNumber() : 0},
                                                         {"pop_button_content", "StarButton"},
                                                         {"rate_startnum", number}});
  LightStars(number);
}

void RateGamePopup::OnRateButton() {
  if (ClickValue) return;
  PlayTap();
  TrackPopClick(kPopType, "RateButton");
  const GlobalController* global = GlobalController::Instance();
  const bool toStore = StarCount() >= kStoreStars;
  if (toStore) {
    if (AssetController* assets = AssetController::Instance()) assets->SetGameCurrentIsRated(1);
  }
  RateWith(global ? global->GetGlobalConfig().ReviewSupportEmail : "");
  // Only a rating that reaches kStoreStars ends the showing here; a lower one neither sets
  // ClickValue nor hides the popup.
  if (toStore) {
    ClickValue = true;
    HidePopupEvent(nullptr);
  }
}

void RateGamePopup::OnCloseButton() {
  if (!TakeClick()) return;
  TrackPopClick(kPopType, "CloseButton");
  HidePopupEvent(nullptr);
}

}  // namespace wp

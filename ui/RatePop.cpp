/*
 * Runs a star popup whose rate button records a high rating in GuideRateGame, hands the support
 * address to RateWith and then closes, while a low rating leaves ClickValue unset.
 */
#include "ui/RatePop.h"

#include "state/AssetController.h"
#include "ui/GlobalController.h"

namespace wp {

void RatePop::ShowRatePop() {
  ResetClick();
  ResetPanel();
  ShowPopupEvent(nullptr);
}

void RatePop::OnStarButton(int index) {
  PlayTap();
  LightStars(index + 1);
}

void RatePop::OnRateButton() {
  if (ClickValue) return;
  PlayTap();
  const GlobalController* global = GlobalController::Instance();
  const bool toStore = StarCount() >= kStoreStars;
  if (toStore) {
    if (AssetController* assets = AssetController::Instance()) assets->SetGuideRateGame(1);
  }
  RateWith(global ? global->GetGlobalConfig().SupportEmail : "");
  if (toStore) {
    ClickValue = true;
    HidePopupEvent(nullptr);
  }
}

void RatePop::OnCloseButton() {
  if (!TakeClick()) return;
  // The stars are reset in the callback of the hide, not ahead of it.
  HidePopupEvent([this] { ResetPanel(); });
}

}  // namespace wp

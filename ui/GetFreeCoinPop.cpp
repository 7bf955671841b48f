/*
 * Offers coins for a video and remembers a refusal made at a level start, so that the next such
 * start skips the offer and the one after it may show it again.
 */
#include "ui/GetFreeCoinPop.h"

#include "state/AssetController.h"
#include "ui/PopupController.h"

namespace wp {

bool GetFreeCoinPop::OfferWhenShort() {
  const AssetController* assets = AssetController::Instance();
  if (!assets || assets->VideoGetCoin() <= 0) return false;
  if (s_declinedWhenShort) {
    s_declinedWhenShort = false;
    return false;
  }
  PopupController::ShowGamePopupEvent(PopupKind::VideoCoinPop, kShortReason);
  return true;
}

VideoOfferPop::Offer GetFreeCoinPop::Describe() const {
  return {RewardVideoType::FreeCoin, 1, "VideoCoinPop", "FreeCoinTitle", "FreeCoinText", "coin", "GetFreeCoinPop"};
}

int GetFreeCoinPop::Amount() const {
  const AssetController* assets = AssetController::Instance();
  return assets ? assets->VideoGetCoin() : 0;
}

// An offer opened from the header clears the flag however it ends.
void GetFreeCoinPop::OnOfferEnded(bool watched) { s_declinedWhenShort = !watched && Reason() == kShortReason; }

}  // namespace wp

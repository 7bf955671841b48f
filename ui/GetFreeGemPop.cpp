/*
 * Offers gems for a video, or goes straight on to the caller's continuation when there is nothing
 * to pay, so the steps waiting behind it still run.
 */
#include "ui/GetFreeGemPop.h"

#include "engine/Log.h"
#include "state/AssetController.h"

namespace wp {

void GetFreeGemPop::Open(std::function<void()> continuation) {
  if (Amount() <= 0) {
    log::Info("GetFreeGemPop", "No gems to offer (no constants loaded); the offer is skipped.");
    if (continuation) continuation();
    return;
  }
  ShowOffer("EnterHomeShowFreeGemPop", std::move(continuation));
}

VideoOfferPop::Offer GetFreeGemPop::Describe() const {
  return {RewardVideoType::GemVideo, 2, "VideoGemPop", "FreeGemTitle", "FreeGemText", "gem", "GetFreeGemPop"};
}

// Without an asset controller this gives 0, which Open takes as nothing to offer.
int GetFreeGemPop::Amount() const {
  const AssetController* assets = AssetController::Instance();
  return assets ? assets->VideoGetGem() : 0;
}

}  // namespace wp

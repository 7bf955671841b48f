#pragma once
// The free-gem offer (kind VideoGemPop), the home screen's step after the daily gift: a rewarded
// video (placement GemVideo) for VideoGetGem gems, paid by the thank-you popup. Without a gem
// amount to pay (no constants) it does not show and its continuation runs at once.
#include "frame/SingleInstance.h"
#include "ui/VideoOfferPop.h"

namespace wp {

class GetFreeGemPop : public VideoOfferPop, public SingleInstance<GetFreeGemPop> {
 public:
  // The factory's open: shows the offer, or runs the continuation when it would pay nothing.
  void Open(std::function<void()> continuation);

 protected:
  Offer Describe() const override;
  int Amount() const override;
};

}  // namespace wp

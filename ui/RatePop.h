#pragma once
// The star popup the rating prompts lead to (kind RateGamePopup). Four or more stars set
// GuideRateGame, which silences the prompts, and open the store page; fewer open the feedback
// e-mail to SupportEmail. Close hides it and resets the stars.
#include "frame/SingleInstance.h"
#include "ui/StarRatePopup.h"

namespace wp {

class RatePop : public StarRatePopup, public SingleInstance<RatePop> {
 public:
  void ShowRatePop();

 protected:
  void OnStarButton(int index) override;
  void OnRateButton() override;
  void OnCloseButton() override;
};

}  // namespace wp

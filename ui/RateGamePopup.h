#pragma once
// The star popup of "Rate us" in the settings (kind RateUsPopup). Like RatePop, but it reports
// each click, four or more stars set GameCurrentIsRated, and feedback goes to ReviewSupportEmail.
#include "frame/SingleInstance.h"
#include "ui/StarRatePopup.h"

namespace wp {

class RateGamePopup : public StarRatePopup, public SingleInstance<RateGamePopup> {
 public:
  void ShowRateGamePopup();

 protected:
  void OnStarButton(int index) override;
  void OnRateButton() override;
  void OnCloseButton() override;
};

}  // namespace wp

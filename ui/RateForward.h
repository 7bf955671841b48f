#pragma once
// The lead-in after levels (kind PrepositionPop): "Having fun? Rate us 5 stars!" The rate button
// opens the star popup (RatePop) and closes this one; "Not really" closes it. English shows the
// disk, other languages their logo.
//
// Keys: Enter rates, Escape is "Not really".
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

namespace wp {

class RateForward : public BasePopup, public SingleInstance<RateForward> {
 public:
  void ShowRateForward();
  void ButtonRateClickEvent();
  void ButtonCloseClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonCloseClickEvent(); }
  void OnEnterKey() override { ButtonRateClickEvent(); }

  Observer<Node> Logo, _Disk, TitleText, TipsText, CloseButtonText, RateButtonText;
};

}  // namespace wp

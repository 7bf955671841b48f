#pragma once
// The lead-in at levels 11, 21, 31 ... (kind RateTipsPopup): "Are you enjoying the game?" "Love
// it!" hides it and opens the star popup; "Not really" closes it. Only the first press of a
// showing counts.
//
// Keys: Enter is "Love it!", Escape is "Not really".
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

namespace wp {

class RateTipsPopup : public BasePopup, public SingleInstance<RateTipsPopup> {
 public:
  void ShowRateTipsPopup();
  void ButtonContinueClickEvent();
  void ButtonCloseClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonCloseClickEvent(); }
  void OnEnterKey() override { ButtonContinueClickEvent(); }

  Observer<Node> Logo, TitleText, TipsText, ContinueText, CloseText;
};

}  // namespace wp

#pragma once
// The quit confirmation (kind GameQuitPopup): "Yes" leaves the game (the store is saved as when
// the window closes), "No" closes the popup. Escape is "No", Enter is "Yes".
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

namespace wp {

class QuitGamePopup : public BasePopup, public SingleInstance<QuitGamePopup> {
 public:
  void ShowQuitGamePopupEvent();
  void ButtonYESClickEvent();
  void ButtonNOClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonNOClickEvent(); }
  void OnEnterKey() override { ButtonYESClickEvent(); }

  Observer<Node> PopupTitleText, TipsInfoText, YesButtonText, NoButtonText;
};

}  // namespace wp

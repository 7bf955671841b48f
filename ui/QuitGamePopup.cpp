/*
 * Asks the player to confirm leaving the game. Build binds the labels and buttons once,
 * ShowQuitGamePopupEvent refreshes the texts and opens the popup, and the two click handlers serve
 * both the buttons and the keys.
 */
#include "ui/QuitGamePopup.h"

#include "engine/Engine.h"
#include "engine/Platform.h"

namespace wp {
namespace {

constexpr const char* kPopType = "QuitGamePopup";

}  // namespace

bool QuitGamePopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  PopupTitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  TipsInfoText = BindLabel(bind, "BackImage/TipsInfoText");
  YesButtonText = BindLabel(bind, "BackImage/YesButton/Text");
  NoButtonText = BindLabel(bind, "BackImage/NoButton/Text");
  if (Button* b = bind.Get<Button>("BackImage/YesButton")) b->onClick = {this, [this] { ButtonYESClickEvent(); }};
  if (Button* b = bind.Get<Button>("BackImage/NoButton")) b->onClick = {this, [this] { ButtonNOClickEvent(); }};
  // The close button shares the "No" handler, so closing is also tracked as "NoButton".
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { ButtonNOClickEvent(); }};
  return bind.Ok();
}

void QuitGamePopup::ShowQuitGamePopupEvent() {
  ResetClick();
  SetLabel(PopupTitleText, GetLocaleTextForKey("QuitTitle"));
  SetLabel(TipsInfoText, GetLocaleTextForKey("QuitWant"));
  SetLabel(YesButtonText, GetLocaleTextForKey("ButtonYes"));
  SetLabel(NoButtonText, GetLocaleTextForKey("ButtonNo"));
  ShowPopupEvent(nullptr);
}

void QuitGamePopup::ButtonYESClickEvent() {
  // Only reads the click guard, whereas "No" takes it through TakeClick. Tracking comes before
  // Quit so that the click is reported while the game still runs.
  if (ClickValue) return;
  PlayTap();
  TrackPopClick(kPopType, "QuitButton");
  if (Platform* platform = Engine().platform) platform->Quit();
}

void QuitGamePopup::ButtonNOClickEvent() {
  if (!TakeClick()) return;
  TrackPopClick(kPopType, "NoButton");
  HidePopupEvent(nullptr);
}

}  // namespace wp

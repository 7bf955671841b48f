/*
 * Fills a one-button notice with localized texts each time it is shown and closes it on the first
 * accepted click.
 */
#include "ui/VideoFailedPop.h"

namespace wp {

bool VideoFailedPop::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  TipText = BindLabel(bind, "BackImage/TipText");
  OkText = BindLabel(bind, "BackImage/OkButton/Text");
  if (Button* b = bind.Get<Button>("BackImage/OkButton")) b->onClick = {this, [this] { ButtonOkClickEvent(); }};
  return bind.Ok();
}

void VideoFailedPop::ShowPopupEvent(std::function<void()> ShowOverEvent) {
  // Clears the click taken by the previous showing; otherwise the OK button of a reopened notice
  // could stay refused.
  ResetClick();
  SetLabel(TitleText, GetLocaleTextForKey("VideoFailedTitle"));
  SetLabel(TipText, GetLocaleTextForKey("VideoFailedText"));
  SetLabel(OkText, GetLocaleTextForKey("OK"));
  BasePopup::ShowPopupEvent(std::move(ShowOverEvent));
}

void VideoFailedPop::ButtonOkClickEvent() {
  // Button, Enter and Escape all arrive here, so one guard covers them.
  if (!TakeClick()) return;
  HidePopupEvent(nullptr);
}

}  // namespace wp

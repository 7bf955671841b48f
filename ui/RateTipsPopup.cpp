/*
 * Asks whether the player enjoys the game and passes a yes on to the star popup. Build binds the
 * nodes and buttons, ShowRateTipsPopup re-arms the click gate and refills the labels, and the two
 * handlers end the showing. Both report the click only after TakeClick lets it through, so a
 * repeated press is not reported twice.
 */
#include "ui/RateTipsPopup.h"

#include "ui/PopupController.h"

namespace wp {
namespace {

constexpr const char* kPopType = "RateGameTipsPopup";

}  // namespace

bool RateTipsPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  Logo = bind.Find("BackImage/Logo");
  bind.Get<Image>("BackImage/Logo");
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  TipsText = BindLabel(bind, "BackImage/TipsText");
  ContinueText = BindLabel(bind, "BackImage/ContinueButton/Text");
  CloseText = BindLabel(bind, "BackImage/CloseButton/Text");
  if (Button* b = bind.Get<Button>("BackImage/ContinueButton"))
    b->onClick = {this, [this] { ButtonContinueClickEvent(); }};
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { ButtonCloseClickEvent(); }};
  return bind.Ok();
}

void RateTipsPopup::ShowRateTipsPopup() {
  ResetClick();
  if (auto sprite = GetLoacalImageForType(LanguageImageType::GameLogo)) Logo->Get<Image>()->sprite = *sprite;
  SetLabel(TitleText, GetLocaleTextForKey("HavingFun"));
  SetLabel(TipsText, GetLocaleTextForKey("AreYouEnjoyingTheGame"));
  SetLabel(ContinueText, GetLocaleTextForKey("LoveIt"));
  SetLabel(CloseText, GetLocaleTextForKey("NotReally"));
  ShowPopupEvent(nullptr);
}

void RateTipsPopup::ButtonContinueClickEvent() {
  if (!TakeClick()) return;
  TrackPopClick(kPopType, "ContinueButton");
  // Switched off directly instead of through HidePopupEvent, so this panel is already inactive
  // when the star popup is requested.
  GetNode().SetActive(false);
  PopupController::ShowGamePopupEvent(PopupKind::RateGamePopup);
}

void RateTipsPopup::ButtonCloseClickEvent() {
  if (!TakeClick()) return;
  TrackPopClick(kPopType, "CloseButton");
  HidePopupEvent(nullptr);
}

}  // namespace wp

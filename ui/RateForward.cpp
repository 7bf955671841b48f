/*
 * Builds and runs a two-button question popup that leads on to the star popup. Build binds the
 * nodes and wires both buttons; each showing then re-arms the click gate, picks the artwork and
 * texts for the current language and opens. Both handlers, which the Enter and Escape keys also
 * reach, go through TakeClick, so one press settles a showing.
 */
#include "ui/RateForward.h"

#include "locale/LocalizationController.h"
#include "quiz/TextCase.h"
#include "ui/PopupController.h"

namespace wp {

bool RateForward::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  Logo = bind.Find("BackImage/Logo");
  bind.Get<Image>("BackImage/Logo");
  _Disk = bind.Find("BackImage/_Disk");
  TitleText = BindLabel(bind, "BackImage/TitleText");
  TipsText = BindLabel(bind, "BackImage/TipsText");
  CloseButtonText = BindLabel(bind, "BackImage/CloseButton/Text");
  RateButtonText = BindLabel(bind, "BackImage/RateButton/Text");
  if (Button* b = bind.Get<Button>("BackImage/RateButton")) b->onClick = {this, [this] { ButtonRateClickEvent(); }};
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { ButtonCloseClickEvent(); }};
  return bind.Ok();
}

void RateForward::ShowRateForward() {
  ResetClick();
  LocalizationController* localization = LocalizationController::Instance();
  // Without a LocalizationController the language counts as English, so the disk is shown and the
  // logo hidden.
  const LanguageType language = localization ? localization->GetLanguageType() : LanguageType::English;
  const bool english = language == LanguageType::English;
  Logo->SetActive(!english);
  _Disk->SetActive(english);
  // The logo keeps its earlier sprite when no image comes back for the language.
  if (auto sprite = GetLoacalImageForType(LanguageImageType::GameLogo)) Logo->Get<Image>()->sprite = *sprite;
  SetLabel(TitleText, ToUpper(GetLocaleTextForKey("HavingFun"), language));
  SetLabel(TipsText, GetLocaleTextForKey("FiveStarReat"));
  SetLabel(CloseButtonText, ToUpper(GetLocaleTextForKey("NotReally"), language));
  SetLabel(RateButtonText, GetLocaleTextForKey("FiveStarReatButton"));
  ShowPopupEvent(nullptr);
}

void RateForward::ButtonRateClickEvent() {
  if (!TakeClick()) return;
  PopupController::ShowGamePopupEvent(PopupKind::RateGamePopup);
  HidePopupEvent(nullptr);
}

void RateForward::ButtonCloseClickEvent() {
  if (!TakeClick()) return;
  HidePopupEvent(nullptr);
}

}  // namespace wp

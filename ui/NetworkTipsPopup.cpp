/*
 * Shows the notice and puts each retry through a fresh network test. ShowNetworkTipsPopupEvent
 * stores the action and resets the count, the button and the texts, so it has to be the way in for
 * a new notice. ButtonRetryClickEvent then either uses up the stored action or lowers the count.
 */
#include "ui/NetworkTipsPopup.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "ui/GlobalController.h"

namespace wp {
namespace {

constexpr const char* kPopType = "NetworkTipsPopup";

bool NetworkIsBack() {
  if (GlobalController* global = GlobalController::Instance()) return global->IsNetworkAvailable();
  const Platform* platform = Engine().platform;
  return platform && platform->IsNetworkReachable();
}

}  // namespace

bool NetworkTipsPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  PopupTitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  TipsInfoText = BindLabel(bind, "BackImage/TipsInfoText");
  QuitButtonText = BindLabel(bind, "BackImage/QuitButton/Text");
  RetryButtonObject = bind.Find("BackImage/RetryButton");
  RetryButtonText = BindLabel(bind, "BackImage/RetryButton/Text");
  if (Button* b = bind.Get<Button>("BackImage/QuitButton")) b->onClick = {this, [this] { ButtonQuitClickEvent(); }};
  if (Button* b = bind.Get<Button>("BackImage/RetryButton")) b->onClick = {this, [this] { ButtonRetryClickEvent(); }};
  return bind.Ok();
}

void NetworkTipsPopup::ShowNetworkTipsPopupEvent(std::function<void()> retryEvent) {
  RetryEvent = std::move(retryEvent);
  ResetClick();
  ClickRetryCount = kRetries;
  if (Node* retry = RetryButtonObject.Get()) retry->SetActive(true);
  SetLabel(PopupTitleText, GetLocaleTextForKey("ErrorTitle"));
  SetLabel(TipsInfoText, GetLocaleTextForKey("ErrorText"));
  SetLabel(QuitButtonText, GetLocaleTextForKey("QuitTitle"));
  SetLabel(RetryButtonText, GetLocaleTextForKey("ButtonError"));
  ShowPopupEvent(nullptr);
}

void NetworkTipsPopup::ButtonQuitClickEvent() {
  PlayTap();
  TrackPopClick(kPopType, "QuitButton", true);
  if (Platform* platform = Engine().platform) platform->Quit();
}

void NetworkTipsPopup::ButtonRetryClickEvent() {
  if (ClickValue) return;
  TrackPopClick(kPopType, "RetryButton", true);
  if (NetworkIsBack()) {
    TakeClick();
    // Moved out and cleared before the call, so the action cannot run twice, even if it leads back
    // to this popup.
    auto retry = std::move(RetryEvent);
    RetryEvent = nullptr;
    if (retry) retry();
    HidePopupEvent(nullptr);
    return;
  }
  PlayTap();
  --ClickRetryCount;
  // The count goes 3, 2, 1, 0; at 0 the button is hidden and Enter, which tests it, stops working
  // too, leaving only quit.
  if (ClickRetryCount <= 0) {
    if (Node* retry = RetryButtonObject.Get()) retry->SetActive(false);
  }
  // The plain show is used here because ShowNetworkTipsPopupEvent would set the count back to
  // kRetries.
  ShowPopupEvent(nullptr);
}

void NetworkTipsPopup::OnEnterKey() {
  if (Node* retry = RetryButtonObject.Get(); retry && retry->Active()) ButtonRetryClickEvent();
}

}  // namespace wp

#pragma once
// The no-connection notice (kind NetworkTipsPopup): up to three retries; a retry that finds the
// network runs the retry action once and closes, a failed one counts down (the third hides the
// retry button) and replays the open animation. Quit leaves the game. Escape is quit (the
// popup has no close), Enter is retry while the retry button shows.
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <functional>

namespace wp {

class NetworkTipsPopup : public BasePopup, public SingleInstance<NetworkTipsPopup> {
 public:
  static constexpr int kRetries = 3;

  void ShowNetworkTipsPopupEvent(std::function<void()> retryEvent);
  void ButtonQuitClickEvent();
  void ButtonRetryClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonQuitClickEvent(); }
  void OnEnterKey() override;

  int ClickRetryCount = kRetries;
  Observer<Node> PopupTitleText, TipsInfoText, QuitButtonText, RetryButtonObject, RetryButtonText;

 private:
  std::function<void()> RetryEvent;
};

}  // namespace wp

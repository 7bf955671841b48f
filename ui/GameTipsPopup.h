#pragma once
// A notice with a retry (kind GameTipsPopup): the tip text, a retry button that closes the popup
// and then runs the retry action, and a close button that only closes it.
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <functional>
#include <string>

namespace wp {

class GameTipsPopup : public BasePopup, public SingleInstance<GameTipsPopup> {
 public:
  // Opens with the tip text; `retry` runs after a tap on the retry button has closed the popup.
  void ShowGameTips(const std::string& showReason, const std::string& tipText, std::function<void()> retry);
  bool Build(Binder& bind) override;

  void ButtonRetryClickEvent();
  void ButtonCloseClickEvent();
  void OnEscapeKey() override { ButtonCloseClickEvent(); }
  void OnEnterKey() override { ButtonRetryClickEvent(); }

 private:
  std::function<void()> m_retry;
  Observer<Node> m_text, m_retryText;
};

}  // namespace wp

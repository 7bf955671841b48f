/*
 * Shows a tip with a retry and a close button, and hands the caller's retry action to the hide
 * call so that it follows the closing. Each opening resets the click guard that both button
 * handlers must pass.
 */
#include "ui/GameTipsPopup.h"

namespace wp {

bool GameTipsPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  Text* text = bind.Get<Text>("BackImage/Text");
  Text* retryText = bind.Get<Text>("BackImage/RetryButton/Text");
  Button* retry = bind.Get<Button>("BackImage/RetryButton");
  Button* close = bind.Get<Button>("BackImage/CloseButton");
  if (!text || !retryText || !retry || !close) return false;
  m_text = &text->GetNode();
  m_retryText = &retryText->GetNode();
  retry->onClick = {this, [this] { ButtonRetryClickEvent(); }};
  close->onClick = {this, [this] { ButtonCloseClickEvent(); }};
  return true;
}

void GameTipsPopup::ShowGameTips(const std::string& showReason, const std::string& tipText,
                                 std::function<void()> retry) {
  ResetClick();
  m_retry = std::move(retry);
  m_text->Get<Text>()->text = tipText;
  m_retryText->Get<Text>()->text = GetLocaleTextForKey("ButtonError");
  ShowPopupEvent(nullptr);
}

void GameTipsPopup::ButtonRetryClickEvent() {
  if (!TakeClick()) return;
  HidePopupEvent(std::move(m_retry));
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  m_retry = nullptr;
}

void GameTipsPopup::ButtonCloseClickEvent() {
  if (!TakeClick()) return;
  // Dropped before hiding, so closing can't run the retry later.
  m_retry = nullptr;
  HidePopupEvent(nullptr);
}

}  // namespace wp

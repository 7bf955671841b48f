#pragma once
// The thank-you popup after a watched free-coin or free-gem video (kind GetRewardPop). What it
// pays comes from the asset controller's EnterShopType marker, set by the offer: 1 pays
// VideoGetCoin coins, 2 pays VideoGetGem gems. Collect credits the amount ("EnterShopType1" /
// "EnterShopType2"), flies it into the counter, clears the marker and closes when the flight
// ends, so a second tap credits nothing.
//
// Keys: Enter and Escape both collect (the only button).
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <array>
#include <functional>
#include <string>

namespace wp {

class CurrencyFly;

class GetRewardPop : public BasePopup, public SingleInstance<GetRewardPop> {
 public:
  // Opens the popup (the base open animation) for the marker's reward.
  void ShowPopupEvent(std::function<void()> ShowOverEvent) override;
  void OnClickClose();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { OnClickClose(); }
  void OnEnterKey() override { OnClickClose(); }

  // Runs once the popup has closed after its collect (the offer that opened it passes its own
  // continuation on here); cleared by each open.
  void SetCloseEvent(std::function<void()> closeEvent) { m_closeEvent = std::move(closeEvent); }
  bool Paying() const { return m_paying; }

  // --- fields
  Observer<Node> _Icon, _Num, TitleText, TipText, ButtonCollect, ButtonCollectText;
  std::array<std::string, 2> _Sprite = {"coin", "gem"};
  Observer<CurrencyFly> _Goldfly;
  Observer<Node> _Gold, _GoldText, _CoinNode, _Gem, _GemText, _GemNode;

 private:
  void Close();

  std::function<void()> m_closeEvent;
  bool m_paying = false;
};

}  // namespace wp

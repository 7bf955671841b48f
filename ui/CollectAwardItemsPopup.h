#pragma once
// The collected-rewards popup (kind CollectItemsPopup): a list of rewards shown in two lines of
// slots (two in the first, the second line only for more than two) and credited at once when it
// opens; its counters keep the old totals until the collect button flies the coins and the gems
// into them together. Props are credited too, shown with the coin picture and not flown. The
// popup closes with the last flight (gems when there are any), or at once without a currency.
//
// Keys: Enter and Escape both collect (the only button).
#include "frame/SingleInstance.h"
#include "state/AssetType.h"
#include "ui/BasePopup.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace wp {

class CurrencyFly;

class CollectAwardItemsPopup : public BasePopup, public SingleInstance<CollectAwardItemsPopup> {
 public:
  static constexpr int kSlots = 4;  // two lines of two

  void ShowCollectAwardItemsPopupEvent(std::string showReason, const std::vector<AwardItem>& items,
                                       std::function<void()> collectEvent);
  void ButtonCollectItemClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonCollectItemClickEvent(); }
  void OnEnterKey() override { ButtonCollectItemClickEvent(); }

  // --- state
  bool IsAddCoin = false, IsAddGem = false;
  int AddCoinIndex = -1, AddGemIndex = -1;
  std::string ShowReason;

  // --- fields
  Observer<Node> PopupTitleText, CollectItemsText, ItemsLine2;
  std::array<Observer<Node>, kSlots> ItemObjects, ItemImages, ItemCountTexts;
  std::array<std::string, 2> ItemSprites = {"coin", "gem"};
  Observer<Node> _Gold, _GoldImage, _GoldText, _Gem, _GemImage, _GemText;
  Observer<CurrencyFly> _GoldFly, _GemFly;

 private:
  void RefreshCounters();
  void Close();
  // Spreads the shown slots of one line evenly across it.
  void ArrangeLine(int first, int count);

  std::function<void()> CollectEvent;
  Observer<Node> m_collectButton;
  float m_fullHeight = 0, m_buttonY = 0;
};

}  // namespace wp

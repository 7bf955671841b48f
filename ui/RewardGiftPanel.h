#pragma once
// The gift box (kind RewardGiftPopup): the player taps the box open and it reveals one reward,
// with an offer to double it through a rewarded video (the daily gift) or a plain collect button
// (the chapter gift of every tenth level).
//
// Opening timeline after the tap, on the panel's clock:
//   0 s          effects shown, the box plays its "Open" clip
//   0.6666667 s  the reward flies out of the box into its slot (slot i waits 0.15 i s, 0.4 s)
//   2.6666667 s  the box's clip is switched off; the double and collect buttons appear
//   about 5.39 s the "no, thanks" link (collect the single amount) appears
// Paying out credits the reward (twice its amount after a watched video), flies it into the
// panel's counter, then closes: the box plays again for a moment, the panel hides, the rating
// pre-prompt is checked, the continuation runs, and the panel is destroyed (the next request
// builds a new one).
//
// Keys: Enter opens the box, then presses the main button (double, or collect for a chapter
// gift); Escape takes the single amount once that choice is shown.
#include "engine/Animation.h"
#include "engine/Sequence.h"
#include "frame/SingleInstance.h"
#include "state/AssetType.h"
#include "ui/BasePopup.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace wp {

class CurrencyFly;

class RewardGiftPanel : public BasePopup, public SingleInstance<RewardGiftPanel> {
 public:
  static constexpr int kSlots = 3;
  static constexpr double kSlotSeconds = 0.6666667;
  static constexpr double kSlotStagger = 0.15;
  static constexpr double kSlotFlight = 0.4;
  static constexpr double kButtonsSeconds = 2.6666667;
  // The claim link follows the buttons by 2 + 0.17333329 s plus the slots' own flight.
  static double ClaimLinkSeconds(int rewards) {
    return kButtonsSeconds + 2 + 0.17333329 + (kSlotStagger * rewards + kSlotFlight);
  }
  static constexpr double kCollectCloseSeconds = 1.0;
  static constexpr double kCloseSeconds = 0.01;

  void ShowRewardGiftPanel(std::string showReason, AwardItem item, bool ischaptergift, std::function<void()> overEvent);

  // --- handlers
  void OnClickOpenButton();
  void OnClickDoubleCoinButton();
  void OnClickCollectButton();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override;
  void OnEnterKey() override;

  // --- state
  bool isOpen = false;
  bool isChapterGift = false;
  AwardItem CurrentAwardItem;
  std::vector<AwardItem> goodsInfos;
  std::vector<int> index;
  std::string ShowReason;
  // True once a payout has started (the panel then only waits for its close).
  bool PayingOut() const { return m_payingOut; }
  bool VideoPending() const { return m_videoPending; }

  // --- fields
  Observer<Node> ClickTips, ClickTipsText, GiftObject, GiftTopObject, GiftGoodsImage, GiftGoodsCount;
  std::vector<Observer<Node>> GiftEffects;
  std::array<Observer<Node>, kSlots> GoodsImages, GoodsCounts, GoodsSlots;
  std::array<std::string, 2> GoodsSprites = {"coin", "gem"};
  Observer<Node> DoublePart, DoubleCoinImage, DoubleButton, DoubleText, ClaimButton, ClaimText, NormalPart,
      CollectButton, CollectText, Title;
  Observer<CurrencyFly> _GoldFly;
  Observer<Node> _Gold, _GoldText, _GoldEndPos, _Gem, _GemText, _GemEndPos;

 private:
  Animator* BoxAnimator() const;
  void PayOut(int amount);
  void ClosePanel();
  static void CheckRatingPrompt();

  std::function<void()> OverEvent;
  bool m_payingOut = false;
  bool m_videoPending = false;
  bool m_closing = false;
  Sequence::Ptr m_timeline;
  Sequence::Ptr m_payout;
};

}  // namespace wp

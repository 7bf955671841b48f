/*
 * Runs a gift box from the tap that opens it to the payout and the removal of the panel. Build
 * binds the nodes, ShowRewardGiftPanel resets the state and hides the buttons, and the open
 * handler starts a timeline that reveals them. Both ways of taking the reward meet in PayOut,
 * which credits it and leads to ClosePanel. The flags isOpen, m_videoPending, m_payingOut and
 * m_closing keep these steps in order, and the key handlers call the button handlers, so they obey
 * the same checks.
 */
#include "ui/RewardGiftPanel.h"

#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Tween.h"
#include "state/AssetController.h"
#include "ui/CurrencyFly.h"
#include "ui/PopupController.h"
#include "ui/RatingPrompts.h"
#include "ui/RewardFlow.h"
#include "ui/UiSound.h"

namespace wp {
namespace {

constexpr const char* kTag = "RewardGiftPanel";
constexpr const char* kOpenClip = "Open";

using rewards::Show;
// Asks for the whole hierarchy, so an active button inside a hidden DoublePart or NormalPart does
// not count as shown.
bool Shown(const Observer<Node>& node) { return node && node->ActiveInHierarchy(); }

}  // namespace

// --- set-up

bool RewardGiftPanel::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  Title = BindLabel(bind, "BackImage/Title");
  _Gold = bind.Find("BackImage/_Gold");
  _GoldEndPos = bind.Find("BackImage/_Gold/_GoldEndPos");
  _GoldText = BindLabel(bind, "BackImage/_Gold/_GoldText");
  _Gem = bind.Find("BackImage/_Gem");
  _GemEndPos = bind.Find("BackImage/_Gem/_GemEndPos");
  _GemText = BindLabel(bind, "BackImage/_Gem/_GemText");
  if (Node* effects = bind.Find("BackImage/Effects")) {
    for (std::size_t i = 0; i < effects->ChildCount(); ++i) GiftEffects.emplace_back(effects->Child(i));
  }
  GiftObject = bind.Find("BackImage/GiftObject");
  GiftTopObject = bind.Find("BackImage/GiftObject/Lid");
  GiftGoodsImage = bind.Find("BackImage/GiftObject/GiftGoodsImage");
  GiftGoodsCount = BindLabel(bind, "BackImage/GiftObject/GiftGoodsCount");
  ClickTips = bind.Find("BackImage/ClickTips");
  ClickTipsText = BindLabel(bind, "BackImage/ClickTips/Text");
  for (int i = 0; i < kSlots; ++i) {
    const std::string slot = "BackImage/Goods/Slot" + std::to_string(i);
    GoodsSlots[i] = bind.Find(slot);
    GoodsImages[i] = bind.Find(slot + "/Image");
    // The count is a child of the picture, so hiding, moving or scaling the picture takes the
    // count along.
    GoodsCounts[i] = BindLabel(bind, slot + "/Image/Count");
  }
  DoublePart = bind.Find("BackImage/DoublePart");
  DoubleButton = bind.Find("BackImage/DoublePart/DoubleButton");
  DoubleText = BindLabel(bind, "BackImage/DoublePart/DoubleButton/Text");
  DoubleCoinImage = bind.Find("BackImage/DoublePart/DoubleButton/DoubleCoinImage");
  ClaimButton = bind.Find("BackImage/DoublePart/ClaimButton");
  ClaimText = BindLabel(bind, "BackImage/DoublePart/ClaimButton/Text");
  NormalPart = bind.Find("BackImage/NormalPart");
  CollectButton = bind.Find("BackImage/NormalPart/CollectButton");
  CollectText = BindLabel(bind, "BackImage/NormalPart/CollectButton/Text");
  if (Button* b = bind.Get<Button>("BackImage/GiftObject")) b->onClick = {this, [this] { OnClickOpenButton(); }};
  if (Button* b = bind.Get<Button>("BackImage/DoublePart/DoubleButton"))
    b->onClick = {this, [this] { OnClickDoubleCoinButton(); }};
  if (Button* b = bind.Get<Button>("BackImage/DoublePart/ClaimButton"))
    b->onClick = {this, [this] { OnClickCollectButton(); }};
  if (Button* b = bind.Get<Button>("BackImage/NormalPart/CollectButton"))
    b->onClick = {this, [this] { OnClickCollectButton(); }};
  if (!bind.Ok()) return false;
  if (!BoxAnimator()) {
    log::Error(kTag, "The gift box has no animation; the panel is not built.");
    return false;
  }
  // Made last, after the checks that can still fail the build. The one flight object serves both
  // coins and gems.
  _GoldFly = &CurrencyFly::Create(*BackImageObject, "_GoldFly");
  return true;
}

Animator* RewardGiftPanel::BoxAnimator() const {
  Node* box = GiftObject.Get();
  return box ? box->GetBehaviour<Animator>() : nullptr;
}

// --- opening

void RewardGiftPanel::ShowRewardGiftPanel(std::string showReason, AwardItem item, bool ischaptergift,
                                          std::function<void()> overEvent) {
  isOpen = false;
  m_payingOut = false;
  m_videoPending = false;
  m_closing = false;
  // Stops the timeline of an earlier showing, whose callbacks would otherwise bring up the buttons
  // before this box is opened.
  if (m_timeline) m_timeline->Kill();
  if (AssetController* assets = AssetController::Instance()) {
    rewards::SetCount(_GemText, assets->GemCoin());
    rewards::SetCount(_GoldText, assets->MoneyCoin());
  }
  ShowReason = std::move(showReason);
  isChapterGift = ischaptergift;
  OverEvent = std::move(overEvent);
  CurrentAwardItem = item;
  goodsInfos = {item};
  // One reward, placed in slot 0. The size of index sets how many pictures fly, and the size of
  // goodsInfos sets when the claim link appears.
  index = {0};

  SetLabel(ClickTipsText, GetLocaleTextForKey("RewardGiftPopup"));
  SetLabel(ClaimText, GetLocaleTextForKey("ButtonThank"));
  SetLabel(CollectText, GetLocaleTextForKey("ButtonCollect"));
  SetLabel(DoubleText, GetLocaleTextForKey("ButtonDouble"));
  SetLabel(Title, isChapterGift ? GetLocaleTextForKey("TenLevelGift") : std::string());
  Show(Title, isChapterGift);
  Show(ClickTips, true);
  Show(NormalPart, isChapterGift);
  Show(DoublePart, !isChapterGift);
  // The buttons are hidden apart from their parts: the part is chosen now, the button inside it
  // waits for the timeline.
  Show(CollectButton, false);
  Show(DoubleButton, false);
  Show(ClaimButton, false);
  for (auto& effect : GiftEffects) Show(effect, false);

  // Slot 0 holds the reward, centred; its picture waits in the box.
  const bool gem = item.ID == static_cast<int>(AssetType::MoneyGem);
  const bool coin = item.ID == static_cast<int>(AssetType::MoneyCoin);
  for (int i = 0; i < kSlots; ++i) Show(GoodsSlots[i], i == 0);
  if (Node* picture = GoodsImages[0].Get()) {
    // GoodsSprites holds the coin at 0 and the gem at 1; for another ID the picture keeps the
    // sprite it had.
    if (gem || coin) picture->Get<Image>()->sprite = GoodsSprites[gem ? 1 : 0];
    picture->SetActive(false);
    if (Node* doubled = DoubleCoinImage.Get()) doubled->Get<Image>()->sprite = picture->Get<Image>()->sprite;
  }
  SetLabel(GoodsCounts[0], rewards::TimesText(item.Amount));
  if (Node* slot = GoodsSlots[0].Get()) slot->SetPosition(0, slot->Position().y);
  Show(GiftGoodsImage, false);
  Show(GiftGoodsCount, false);
  if (CurrencyFly* fly = _GoldFly.Get()) fly->GetNode().SetActive(false);

  // At once, without the open animation; the lid follows one frame later.
  if (Node* panel = BackImageObject.Get()) {
    panel->SetScale(1);
    panel->SetActive(true);
  }
  GetNode().SetOpacity(1);
  GetNode().SetActive(true);
  if (Animator* box = BoxAnimator()) box->SetPlaying(false);
  Show(GiftTopObject, false);
  if (Loop* loop = Loop::Current()) {
    loop->Delay(Ref(), 0, [this] {
      // If the box was opened before this callback ran, OnClickOpenButton has already shown the
      // lid.
      if (!isOpen) Show(GiftTopObject, true);
    });
  }
}

void RewardGiftPanel::OnClickOpenButton() {
  // A second tap must not start a second timeline, and a closing panel must not open again.
  if (isOpen || m_closing) return;
  isOpen = true;
  PlayUiSound(CustomAudioType::GiftBoxOpen);
  Show(ClickTips, false);
  if (Animator* box = BoxAnimator()) {
    box->SetPlaying(true);
    box->SetAnimation(kOpenClip, false);
  }
  Show(GiftTopObject, true);
  Show(GiftGoodsImage, false);

  m_timeline = Sequence::Create(Ref());
  m_timeline->InsertCallback(0, [this] {
    for (auto& effect : GiftEffects) Show(effect, true);
  });
  m_timeline->InsertCallback(kSlotSeconds, [this] {
    const Vec2 from = rewards::CentreOf(GiftObject.Get());
    auto flights = Sequence::Create(Ref());
    for (std::size_t i = 0; i < index.size(); ++i) {
      Node* picture = GoodsImages[static_cast<std::size_t>(index[i])].Get();
      if (!picture) continue;
      picture->SetActive(true);
      picture->SetScale(0);
      // The picture starts at the box's centre in world space, then moves to (0, 0) in its slot's
      // space while growing from 0 to full size. With i = 1 both tweens would start 0.15 s after
      // those of the first picture.
      picture->SetWorldPosition(from);
      flights->Insert(kSlotStagger * static_cast<double>(i), Tween::LocalMove(*picture, {0, 0}, kSlotFlight));
      flights->Insert(kSlotStagger * static_cast<double>(i), Tween::Scale(*picture, 1, kSlotFlight));
    }
  });
  m_timeline->InsertCallback(kButtonsSeconds, [this] {
    if (Animator* box = BoxAnimator()) box->SetPlaying(false);
    // Both buttons are switched on, but only the one whose part is active becomes visible.
    Show(DoubleButton, true);
    Show(CollectButton, true);
  });
  // For one reward this is 2.6666667 + 2 + 0.17333329 + (0.15 * 1 + 0.4), about 5.39 s.
  m_timeline->InsertCallback(ClaimLinkSeconds(static_cast<int>(goodsInfos.size())),
                             [this] { Show(ClaimButton, true); });
}

// --- paying out

void RewardGiftPanel::OnClickDoubleCoinButton() {
  if (!isOpen || m_payingOut || m_videoPending || !Shown(DoubleButton)) return;
  PlayTap();
  // Set before the request, so a callback that runs during the call finds the flag set and its
  // reset is not overwritten afterwards.
  m_videoPending = true;
  // The callbacks may outlive the panel, so they reach it through an observer and do nothing once
  // it is gone.
  Observer<RewardGiftPanel> self(this);
  const bool shown = rewards::RequestRewardVideo(
      isChapterGift ? RewardVideoType::AreaGoldGift : RewardVideoType::GiftBoxDouble,
      [self] {
        if (!self) return;
        self->m_videoPending = false;
        self->PayOut(self->CurrentAwardItem.Amount * 2);
      },
      [self] {
        // Clearing the flag lets the player try the video again or take the single amount.
        if (self) self->m_videoPending = false;
      });
  // A refused request does not run the failure callback, so the flag is cleared here; left set, it
  // would block both ways of taking the reward.
  if (!shown) m_videoPending = false;
}

void RewardGiftPanel::OnClickCollectButton() {
  if (!isOpen || m_payingOut || m_videoPending) return;
  // Tests the button that belongs to this kind of gift, so Escape does nothing before that choice
  // has appeared.
  if (!Shown(isChapterGift ? CollectButton : ClaimButton)) return;
  PlayTap();
  PayOut(CurrentAwardItem.Amount);
}

void RewardGiftPanel::PayOut(int amount) {
  AssetController* assets = AssetController::Instance();
  // Without an AssetController nothing is credited and m_payingOut stays false, so a later press
  // can try again.
  if (!assets || m_payingOut) return;
  m_payingOut = true;
  // Derived by comparison: for a reward of 50, an amount of 100 is doubled and 50 is not.
  const bool doubled = amount != CurrentAwardItem.Amount;
  const bool coin = CurrentAwardItem.ID == static_cast<int>(AssetType::MoneyCoin);
  // The credit comes before any animation, so the balance does not depend on the flight finishing.
  // The counters read the new total from AssetController later.
  assets->AddPropCountEvent(CurrentAwardItem.ID, amount, "");
  if (doubled) SetLabel(GoodsCounts[0], rewards::TimesText(amount));
  PlayUiSound(CustomAudioType::CoinAdd);

  Observer<RewardGiftPanel> self(this);
  auto showTotal = [self, coin] {
    AssetController* a = AssetController::Instance();
    if (!self || !a) return;
    if (coin)
      rewards::SetCount(self->_GoldText, a->MoneyCoin());
    else
      rewards::SetCount(self->_GemText, a->GemCoin());
  };
  CurrencyFly* fly = _GoldFly.Get();
  const Vec2 from = rewards::CentreOf(GoodsImages[0].Get());
  const Vec2 to = rewards::CentreOf(coin ? _GoldEndPos.Get() : _GemEndPos.Get());
  if (fly) fly->GetNode().SetActive(true);
  // A doubled reward updates the counter and closes the panel from the flight's callback, or at
  // once without a flight object. A single one updates the counter now and closes after
  // kCollectCloseSeconds.
  if (doubled) {
    auto arrived = [self, showTotal] {
      showTotal();
      if (self) self->ClosePanel();
    };
    if (fly)
      fly->InitFlyGoldShow(from, to, !coin, arrived);
    else
      arrived();
    return;
  }
  if (fly) fly->InitFlyGoldShow(from, to, !coin, nullptr);
  showTotal();
  m_payout = Sequence::Create(Ref(), {Sequence::Interval{kCollectCloseSeconds}, [this] { ClosePanel(); }});
}

// --- closing

void RewardGiftPanel::ClosePanel() {
  // A second call would run the close again with an OverEvent that has already been handed over.
  if (m_closing) return;
  m_closing = true;
  for (auto& effect : GiftEffects) Show(effect, false);
  if (Animator* box = BoxAnimator()) {
    box->SetPlaying(true);
    box->SetAnimation(kOpenClip, false);
  }
  // The panel goes away on its layer's clock, so the continuation may ask for a new panel.
  Observer<Node> root(&GetNode());
  Node* layer = GetNode().Parent();
  Loop* loop = Loop::Current();
  // Captures no panel pointer, only an observer of the root and the continuation. The continuation
  // runs after Destroy, even if the root was already gone, so it must not rely on this panel.
  auto finish = [root, over = std::move(OverEvent)] {
    if (Node* n = root.Get()) {
      if (Node* box = n->Find("BackImage/GiftObject")) {
        if (Animator* animator = box->GetBehaviour<Animator>()) animator->SetPlaying(false);
      }
      n->SetActive(false);
      n->Destroy();
    }
    if (over) over();
  };
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  OverEvent = nullptr;
  if (loop && layer)
    loop->Delay(layer->Ref(), kCloseSeconds, std::move(finish));
  else
    finish();
  // With a loop this runs before the delayed finish, so the prompt is requested ahead of the
  // continuation. Without one, finish has already called Destroy, and the check, being static,
  // needs nothing from the panel.
  CheckRatingPrompt();
}

void RewardGiftPanel::CheckRatingPrompt() {
  if (rating::OpenFromRewardPanel())
    log::Info(kTag, "Rating pre-prompt requested after a multiple of 5 passed levels.");
}

// --- keys

void RewardGiftPanel::OnEnterKey() {
  // The first press opens the box; later ones go to the main button, whose handler ignores them
  // until that button is shown.
  if (!isOpen) {
    OnClickOpenButton();
    return;
  }
  if (isChapterGift)
    OnClickCollectButton();
  else
    OnClickDoubleCoinButton();
}

void RewardGiftPanel::OnEscapeKey() {
  if (isOpen) OnClickCollectButton();
}

}  // namespace wp

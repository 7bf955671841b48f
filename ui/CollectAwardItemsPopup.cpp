/*
 * Shows a list of rewards, credits them on opening and flies coins and gems into the counters when
 * the player collects. Opening writes the counters, fills the slots and adds the amounts, in that
 * order; the button then starts the flights, and the last of them calls Close, which writes the
 * new totals and runs the caller's continuation. IsAddCoin and IsAddGem, set while the slots are
 * filled, decide which flights run and which one closes the popup.
 */
#include "ui/CollectAwardItemsPopup.h"

#include "engine/Log.h"
#include "state/AssetController.h"
#include "ui/CurrencyFly.h"
#include "ui/RewardFlow.h"
#include "ui/UiSound.h"

#include <algorithm>

namespace wp {
namespace {

constexpr const char* kTag = "CollectAwardItemsPopup";
constexpr const char* kPopType = "CollectItemsPopup";
constexpr float kLineWidth = 440;   // the slots' line, centred in the panel
constexpr float kLineHeight = 200;  // the panel is this much shorter without the second line

using rewards::Show;

}  // namespace

bool CollectAwardItemsPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  PopupTitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  CollectItemsText = BindLabel(bind, "BackImage/CollectButton/Text");
  ItemsLine2 = bind.Find("BackImage/ItemsLine2");
  for (int i = 0; i < kSlots; ++i) {
    // The numbering runs on across the lines: Item0 and Item1 are in ItemsLine1, Item2 and Item3
    // in ItemsLine2.
    const std::string slot = (i < 2 ? "BackImage/ItemsLine1/Item" : "BackImage/ItemsLine2/Item") + std::to_string(i);
    ItemObjects[i] = bind.Find(slot);
    ItemImages[i] = bind.Find(slot + "/Image");
    ItemCountTexts[i] = BindLabel(bind, slot + "/Count");
  }
  _Gold = bind.Find("_Gold");
  _GoldImage = bind.Find("_Gold/_GoldImage");
  _GoldText = BindLabel(bind, "_Gold/_GoldText");
  _Gem = bind.Find("_Gem");
  _GemImage = bind.Find("_Gem/_GemImage");
  _GemText = BindLabel(bind, "_Gem/_GemText");
  if (Button* b = bind.Get<Button>("BackImage/CollectButton"))
    b->onClick = {this, [this] { ButtonCollectItemClickEvent(); }};
  m_collectButton = bind.Find("BackImage/CollectButton");
  // Checked before the panel and the button are dereferenced below, and before the flight nodes
  // are created.
  if (!bind.Ok()) return false;
  // The layout's own height and button position, read once. Each opening computes from these, so
  // the 200 taken off for a single line does not add up when the popup is reused.
  m_fullHeight = BackImageObject->Size().y;
  m_buttonY = m_collectButton->Position().y;
  _GoldFly = &CurrencyFly::Create(GetNode(), "_GoldFly");
  _GemFly = &CurrencyFly::Create(GetNode(), "_GemFly");
  return true;
}

void CollectAwardItemsPopup::RefreshCounters() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  rewards::SetCount(_GoldText, assets->MoneyCoin());
  rewards::SetCount(_GemText, assets->GemCoin());
}

// Puts each slot's centre in the middle of its equal share of the line, then takes off half the
// slot's width to get its x. Two slots get shares of 220 and centres at 110 and 330; a single slot
// is centred at 220. The count must be at least 1 to give a usable step.
void CollectAwardItemsPopup::ArrangeLine(int first, int count) {
  const float step = kLineWidth / static_cast<float>(count);
  for (int k = 0; k < count; ++k) {
    if (Node* slot = ItemObjects[static_cast<std::size_t>(first + k)].Get()) {
      slot->SetPosition(step * (static_cast<float>(k) + 0.5f) - slot->Size().x / 2, slot->Position().y);
    }
  }
}

void CollectAwardItemsPopup::ShowCollectAwardItemsPopupEvent(std::string showReason,
                                                             const std::vector<AwardItem>& items,
                                                             std::function<void()> collectEvent) {
  ResetClick();
  IsAddCoin = IsAddGem = false;
  AddCoinIndex = AddGemIndex = -1;
  ShowReason = std::move(showReason);
  CollectEvent = std::move(collectEvent);
  RefreshCounters();
  Show(_Gold, true);
  Show(_Gem, true);
  // The flight nodes stay hidden until the collect button needs them.
  for (CurrencyFly* fly : {_GoldFly.Get(), _GemFly.Get()}) {
    if (fly) fly->GetNode().SetActive(false);
  }
  const bool twoLines = items.size() > 2;
  Show(ItemsLine2, twoLines);
  BackImageObject->SetSize(BackImageObject->Size().x, m_fullHeight - (twoLines ? 0 : kLineHeight));
  // The button's y drops by as much as the panel's height, so the two keep their relation.
  m_collectButton->SetPosition(m_collectButton->Position().x, m_buttonY - (twoLines ? 0 : kLineHeight));
  for (auto& slot : ItemObjects) Show(slot, false);
  SetLabel(PopupTitleText, GetLocaleTextForKey("PopRewTitle"));
  SetLabel(CollectItemsText, GetLocaleTextForKey("ButtonCollect"));
  if (items.size() > kSlots)
    log::Error(kTag, "{} rewards for {} slots; the rest are credited unseen.", items.size(), kSlots);

  AssetController* assets = AssetController::Instance();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AwardItem& item = items[i];
    if (i < kSlots) {
      Show(ItemObjects[i], true);
      SetLabel(ItemCountTexts[i], rewards::TimesText(item.Amount));
      std::string picture = ItemSprites[0];
      if (item.ID == static_cast<int>(AssetType::MoneyGem)) {
        picture = ItemSprites[1];
        IsAddGem = true;
        // If several shown rewards are gems, the last one's slot is where the flight starts. Gems
        // beyond the fourth slot set neither flag nor index, so they are credited without a
        // flight.
        AddGemIndex = static_cast<int>(i);
        if (assets) rewards::SetCount(_GemText, assets->GemCoin());
      } else if (item.ID == static_cast<int>(AssetType::MoneyCoin)) {
        IsAddCoin = true;
        AddCoinIndex = static_cast<int>(i);
        if (assets) rewards::SetCount(_GoldText, assets->MoneyCoin());
      }
      if (Node* image = ItemImages[i].Get()) image->Get<Image>()->sprite = picture;
    }
    // The counters were written before the credit: they show the old totals until the flights.
    if (assets) assets->AddPropCountEvent(item.ID, item.Amount, ShowReason);
  }
  const int shown = static_cast<int>(std::min<std::size_t>(items.size(), kSlots));
  // Three rewards give a first line of two and a second line of one, centred. An empty list skips
  // both calls.
  if (shown > 0) ArrangeLine(0, std::min(shown, 2));
  if (shown > 2) ArrangeLine(2, shown - 2);
  ShowPopupEvent(nullptr);
}

void CollectAwardItemsPopup::ButtonCollectItemClickEvent() {
  if (!TakeClick()) return;
  rewards::TrackPopClick(kPopType, "CollectButton", ShowReason, true);
  // Props alone set no flag, so there is no flight to wait for.
  if (!IsAddCoin && !IsAddGem) {
    Close();
    return;
  }
  // The flight calls back a second later, when the popup may be gone; the observer is tested
  // before use.
  Observer<CollectAwardItemsPopup> self(this);
  auto close = [self] {
    if (self) self->Close();
  };
  if (IsAddCoin) {
    PlayUiSound(CustomAudioType::GoldLevelFlyCoin);
    Show(_Gold, true);
    if (CurrencyFly* fly = _GoldFly.Get()) {
      fly->GetNode().SetActive(true);
      // The index is valid here because it is set together with IsAddCoin. When gems fly too, this
      // flight gets an empty continuation: both last equally long, and the gem flight alone closes
      // the popup, so Close does not run twice.
      fly->InitFlyGoldShow(rewards::CentreOf(ItemImages[static_cast<std::size_t>(AddCoinIndex)].Get()),
                           rewards::CentreOf(_GoldImage.Get()), false, IsAddGem ? std::function<void()>() : close);
    }
  }
  if (IsAddGem) {
    // The coin branch has already played the sound when both currencies fly.
    if (!IsAddCoin) PlayUiSound(CustomAudioType::GoldLevelFlyCoin);
    Show(_Gem, true);
    if (CurrencyFly* fly = _GemFly.Get()) {
      fly->GetNode().SetActive(true);
      fly->InitFlyGoldShow(rewards::CentreOf(ItemImages[static_cast<std::size_t>(AddGemIndex)].Get()),
                           rewards::CentreOf(_GemImage.Get()), true, close);
    }
  }
}

void CollectAwardItemsPopup::Close() {
  // The credit was made on opening, so this read brings the new totals into view.
  RefreshCounters();
  // Moved out and cleared before the call, so it runs once per opening. It runs while the popup is
  // still shown, ahead of the closing animation.
  auto collected = std::move(CollectEvent);
  CollectEvent = nullptr;
  if (collected) collected();
  HidePopupEvent(nullptr);
}

}  // namespace wp

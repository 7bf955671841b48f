/*
 * Pays the coins or gems earned by a video and shows them flying into a counter. The marker in the
 * asset controller picks the currency when the popup opens and again when the player collects.
 * Collecting credits the balance first, then starts the flight; its arrival updates the counter
 * and closes the popup, and the close event runs after that.
 */
#include "ui/GetRewardPop.h"

#include "frame/UtilityText.h"
#include "state/AssetController.h"
#include "ui/CurrencyFly.h"
#include "ui/RewardFlow.h"
#include "ui/UiSound.h"

namespace wp {
namespace {

constexpr int kCoinMarker = 1;
constexpr int kGemMarker = 2;

using rewards::Show;
std::string Caption(std::string_view key) { return Utility::Text::Format(BasePopup::GetLocaleTextForKey(key)); }

}  // namespace

bool GetRewardPop::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  TipText = BindLabel(bind, "BackImage/TipText");
  _Icon = bind.Find("BackImage/_Icon");
  bind.Get<Image>("BackImage/_Icon");
  _Num = BindLabel(bind, "BackImage/_Num");
  ButtonCollect = bind.Find("BackImage/ButtonCollect");
  ButtonCollectText = BindLabel(bind, "BackImage/ButtonCollect/Text");
  _Gold = bind.Find("_Gold");
  _CoinNode = bind.Find("_Gold/_CoinNode");
  _GoldText = BindLabel(bind, "_Gold/_GoldText");
  _Gem = bind.Find("_Gem");
  _GemNode = bind.Find("_Gem/_GemNode");
  _GemText = BindLabel(bind, "_Gem/_GemText");
  if (Button* b = bind.Get<Button>("BackImage/ButtonCollect")) b->onClick = {this, [this] { OnClickClose(); }};
  if (!bind.Ok()) return false;
  // Created only after the bindings have succeeded, so a failed build adds no flight node.
  _Goldfly = &CurrencyFly::Create(GetNode(), "_Goldfly");
  return true;
}

void GetRewardPop::ShowPopupEvent(std::function<void()> ShowOverEvent) {
  // Opening drops the previous close event, so a caller must set its own after this call.
  m_closeEvent = nullptr;
  m_paying = false;
  SetLabel(TipText, Caption("ThankForWatching"));
  SetLabel(TitleText, Caption("ThankYou"));
  SetLabel(ButtonCollectText, Caption("ButtonCollect"));
  BasePopup::ShowPopupEvent(std::move(ShowOverEvent));
  if (CurrencyFly* fly = _Goldfly.Get()) fly->GetNode().SetActive(false);
  Show(_Gold, false);
  Show(_Gem, false);
  AssetController* assets = AssetController::Instance();
  const bool coins = assets && assets->EnterShopType == kCoinMarker;
  // Any marker other than 1 gets the gem picture and the gem amount.
  if (Node* icon = _Icon.Get()) icon->Get<Image>()->sprite = _Sprite[coins ? 0 : 1];
  SetLabel(_Num, rewards::TimesText(assets ? (coins ? assets->VideoGetCoin() : assets->VideoGetGem()) : 0));
}

void GetRewardPop::OnClickClose() {
  PlayTap();
  AssetController* assets = AssetController::Instance();
  if (!assets || m_paying) return;
  const int marker = assets->EnterShopType;
  const std::string reason = Utility::Text::Format("EnterShopType{0}", marker);
  if (CurrencyFly* fly = _Goldfly.Get()) fly->GetNode().SetActive(true);
  // The counters take the balance before the credit and keep it during the flight: with 100 coins
  // and a reward of 50, the label reads 100 until arrival, then 150.
  rewards::SetCount(_GoldText, assets->MoneyCoin());
  rewards::SetCount(_GemText, assets->GemCoin());
  PlayUiSound(CustomAudioType::GoldLevelFlyCoin);
  const bool coins = marker == kCoinMarker;
  if (!coins && marker != kGemMarker) {
    assets->EnterShopType = 0;
    // Nothing (left) to pay: a popup without a reward still closes.
    m_paying = true;
    Close();
    return;
  }
  // Set before the credit, so a tap during the flight stops at the check above.
  m_paying = true;
  Show(coins ? _Gold : _Gem, true);
  if (coins)
    assets->AddPropCountEvent(AssetType::MoneyCoin, assets->VideoGetCoin(), reason);
  else
    assets->AddPropCountEvent(AssetType::MoneyGem, assets->VideoGetGem(), reason);
  assets->EnterShopType = 0;
  // The popup may be destroyed before the flight ends, so the callback holds an observer and tests
  // it.
  Observer<GetRewardPop> self(this);
  auto arrived = [self, coins] {
    AssetController* a = AssetController::Instance();
    if (!self || !a) return;
    if (coins)
      rewards::SetCount(self->_GoldText, a->MoneyCoin());
    else
      rewards::SetCount(self->_GemText, a->GemCoin());
    self->Close();
  };
  if (CurrencyFly* fly = _Goldfly.Get()) {
    fly->InitFlyGoldShow(rewards::CentreOf(_Num.Get()), rewards::CentreOf((coins ? _CoinNode : _GemNode).Get()), !coins,
                         arrived);
  } else {
    // With no flight to wait for, the counter is updated and the popup closed at once.
    arrived();
  }
}

void GetRewardPop::Close() {
  if (!IsShowing()) return;
  Observer<GetRewardPop> self(this);
  HidePopupEvent([self] {
    if (!self) return;
    self->m_paying = false;
    // The event is moved out and the member emptied before it runs, so an event that reopens this
    // popup and sets a new one doesn't have that one wiped afterwards.
    if (auto done = std::move(self->m_closeEvent)) {
      self->m_closeEvent = nullptr;
      done();
    }
  });
}

}  // namespace wp

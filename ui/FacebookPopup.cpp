/*
 * Offers the login and settles its outcome. Build wires the controls, the show method fills the
 * texts and reopens the click latch, and either button takes that latch, reports the click and
 * hides the popup. The login result comes back separately through static handlers, which work
 * without a popup instance: they pay the reward or show a tip, guided by the received flag in
 * AssetController.
 */
#include "ui/FacebookPopup.h"

#include "engine/Log.h"
#include "locale/NumberText.h"
#include "services/BridgeController.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"

#include <nlohmann/json.hpp>

namespace wp {
namespace {

constexpr const char* kTag = "FacebookPopup";
constexpr const char* kPopType = "FacebookLoginPopup";

int RewardCoins() {
  AssetController* assets = AssetController::Instance();
  return assets ? assets->GetGameDefaultAsset()->FacebookLoginCoin : 0;
}

}  // namespace

bool FacebookPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  PopupTitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  LoginRewardObject = bind.Find("BackImage/LoginRewardObject");
  RewardCountText = BindLabel(bind, "BackImage/LoginRewardObject/RewardCountText");
  LoginTipsText1 = BindLabel(bind, "BackImage/LoginTipsText1");
  LoginTipsText2 = BindLabel(bind, "BackImage/LoginTipsText2");
  LoginButtonText = BindLabel(bind, "BackImage/LoginButton/Text");
  if (Button* b = bind.Get<Button>("BackImage/LoginButton")) b->onClick = {this, [this] { ButtonLoginClickEvent(); }};
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { ButtonCloseClickEvent(); }};
  return bind.Ok();
}

void FacebookPopup::ShowFacebookLoginPopup(const std::string& showReason, bool firstLogin) {
  ResetClick();
  ShowReason = showReason;
  // Relies on Build having succeeded; the reward row is shown just for a first login, though its
  // amount is filled in either way.
  LoginRewardObject->SetActive(firstLogin);
  SetLabel(RewardCountText, "+" + FormatNumber(RewardCoins()));
  SetLabel(PopupTitleText, GetLocaleTextForKey("FbTitle"));
  SetLabel(LoginTipsText1, GetLocaleTextForKey("FbTextPlay"));
  SetLabel(LoginTipsText2, GetLocaleTextForKey("FbTextWall"));
  SetLabel(LoginButtonText, GetLocaleTextForKey("ButtonIn"));
  ShowPopupEvent(nullptr);
}

void FacebookPopup::TrackClick(std::string_view button) const {
  AssetController* assets = AssetController::Instance();
  BridgeController::Instance().TrackEvent("pop_click",
                                          nlohmann::json{{"pop_type", kPopType},
                                                         {"pop_level", assets ? assets->GameGradeNumber() : 0},
                                                         {"pop_reason", ShowReason},
                                                         {"pop_button_content", button},
                                                         {"pop_scene", SceneName()}});
}

void FacebookPopup::ButtonCloseClickEvent() {
  // Close and login share one latch, so whichever comes first wins and a double tap is reported
  // once.
  if (!TakeClick()) return;
  TrackClick("CloseButton");
  HidePopupEvent(nullptr);
}

void FacebookPopup::ButtonLoginClickEvent() {
  if (!TakeClick()) return;
  TrackClick("LoginButton");
  // The callbacks capture nothing: the popup is hidden right after, and the result can arrive when
  // it is no longer there.
  BridgeController::Instance().LoginFB([](int number) { FacebookLoginEvent(number); }, [] { FacebookLoginFailed(); });
  HidePopupEvent(nullptr);
}

void FacebookPopup::FacebookLoginEvent(int number) {
  AssetController* assets = AssetController::Instance();
  if (number == 2) {
    // Switches the node off directly, without HidePopupEvent, and does nothing when no popup
    // exists.
    if (FacebookPopup* popup = Instance()) popup->GetNode().SetActive(false);
  } else if (number == 1 && assets && !assets->IsReceiveFacebookRewardCoin()) {
    const int coins = RewardCoins();
    PopupController* popups = PopupController::Instance();
    if (popups && popups->HasPopup(PopupKind::CollectItemsPopup)) {
      PopupController::ShowGamePopupEvent(
          PopupKind::CollectItemsPopup, kRewardReason, nullptr,
          MakeArgs(std::vector<AwardItem>{{static_cast<int>(AssetType::MoneyCoin), coins}}));
    } else {
      // Without the collect popup the reward is paid straight away, never lost.
      log::Warn(kTag, "No collect popup in this build; the login reward is paid directly.");
      assets->AddPropCountEvent(AssetType::MoneyCoin, coins, kRewardReason);
    }
  } else if (number == 0 || number == 1) {
    // Reached by code 1 when the reward was already received or no AssetController exists, and by
    // code 0.
    PopupController::ShowGameTipsEvent(GetLocaleTextForKey("RewardReceived"), false);
  }
  // Stays last: the payment branch above reads this flag, and setting it earlier would turn a
  // first login into an already received one.
  if (assets) assets->SetIsReceiveFacebookRewardCoin(true);
}

// Leaves the received flag alone, so a later login can still pay.
void FacebookPopup::FacebookLoginFailed() {
  PopupController::ShowGameTipsEvent(GetLocaleTextForKey("FbLoginFailed"), false);
}

}  // namespace wp

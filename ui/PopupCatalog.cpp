// The popups this build has, by kind: one line per popup class, its layout named after it
// (data/layouts/<Class>.json). A new popup adds its include and its line here; see "Adding a
// popup" in docs/architecture.md.
#include "ui/CollectAwardItemsPopup.h"
#include "ui/DailyLoginPopup.h"
#include "ui/FacebookPopup.h"
#include "ui/GameFinishedPop.h"
#include "ui/GameRacePopup.h"
#include "ui/GameSetPopup.h"
#include "ui/GameTipsPopup.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/GetFreeGemPop.h"
#include "ui/GetRewardPop.h"
#include "ui/HelpPop.h"
#include "ui/NetworkTipsPopup.h"
#include "ui/OpenRacePopup.h"
#include "ui/PlayerInfoPopup.h"
#include "ui/PlayerNamePopup.h"
#include "ui/PopupController.h"
#include "ui/QuitGamePopup.h"
#include "ui/RaceGiftPopup.h"
#include "ui/RateForward.h"
#include "ui/RateGamePopup.h"
#include "ui/RatePop.h"
#include "ui/RateTipsPopup.h"
#include "ui/RewardGiftPanel.h"
#include "ui/VideoFailedPop.h"

namespace wp {

// Runs from the PopupController constructor. Each entry joins a kind to a popup class, a layout
// name and, where the request carries something the popup needs, a function that unpacks it. That
// function returns false when an argument is missing, and Open then logs that the arguments do not
// fit the kind.
void PopupController::RegisterBuiltInPopups() {
  RegisterPopup(PopupKind::GameQuitPopup,
                EntryFor<QuitGamePopup>("QuitGamePopup", [](QuitGamePopup& popup, const PopupRequest&) {
                  // The request is not read at all: a reason or continuation sent with this kind
                  // does not reach the popup.
                  popup.ShowQuitGamePopupEvent();
                  return true;
                }));
  RegisterPopup(PopupKind::GameTipsPopup,
                EntryFor<GameTipsPopup>("GameTipsPopup", [](GameTipsPopup& popup, const PopupRequest& request) {
                  // The tip is required at position 0. Without it the popup's show method is not
                  // called.
                  const std::string* tip = request.Info<std::string>(0);
                  if (!tip) return false;
                  popup.ShowGameTips(request.showReason, *tip, request.nextEvent);
                  return true;
                }));
  RegisterPopup(
      PopupKind::NetworkTipsPopup,
      EntryFor<NetworkTipsPopup>("NetworkTipsPopup", [](NetworkTipsPopup& popup, const PopupRequest& request) {
        popup.ShowNetworkTipsPopupEvent(request.nextEvent);
        return true;
      }));
  // Registered without an opening function, like SettlementPop, GetRewardPop and VedioFailedPop,
  // so nothing of the request is unpacked here.
  RegisterPopup(PopupKind::TipPop, EntryFor<HelpPop>("HelpPop"));
  RegisterPopup(PopupKind::SettlementPop, EntryFor<GameFinishedPop>("GameFinishedPop"));
  RegisterPopup(PopupKind::OpenRacePopup,
                EntryFor<OpenRacePopup>("OpenRacePopup", [](OpenRacePopup& popup, const PopupRequest& request) {
                  // The request is const, so the popup receives its own copy of the continuation
                  // and can keep it after the request is gone.
                  popup.ShowOpenRacePopupEvent(request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::GameRacePopup,
                EntryFor<GameRacePopup>("GameRacePopup", [](GameRacePopup& popup, const PopupRequest& request) {
                  popup.ShowGameRacePopupEvent(request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::RaceGiftPopup,
                EntryFor<RaceGiftPopup>("RaceGiftPopup", [](RaceGiftPopup& popup, const PopupRequest& request) {
                  popup.ShowRaceGiftPopupEvent(request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::GameSetPopup,
                EntryFor<GameSetPopup>("GameSetPopup", [](GameSetPopup& popup, const PopupRequest&) {
                  popup.ShowGameSetPupopEvent();
                  return true;
                }));
  RegisterPopup(PopupKind::PlayerNamePopup,
                EntryFor<PlayerNamePopup>("PlayerNamePopup", [](PlayerNamePopup& popup, const PopupRequest& request) {
                  popup.ShowPlayerNamePopupEvent(request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::PlayerInfoPopup,
                EntryFor<PlayerInfoPopup>("PlayerInfoPopup", [](PlayerInfoPopup& popup, const PopupRequest& request) {
                  // When Customize in the name prompt asks for this kind, nextEvent is the
                  // prompt's own continuation, which from here on waits for the profile to close.
                  popup.ShowPlayerInfoPopupEvent(request.nextEvent);
                  return true;
                }));
  // Kind and class have different names here; the layout goes by the class, RateForward.
  RegisterPopup(PopupKind::PrepositionPop,
                EntryFor<RateForward>("RateForward", [](RateForward& popup, const PopupRequest&) {
                  popup.ShowRateForward();
                  return true;
                }));
  RegisterPopup(PopupKind::RateTipsPopup,
                EntryFor<RateTipsPopup>("RateTipsPopup", [](RateTipsPopup& popup, const PopupRequest&) {
                  popup.ShowRateTipsPopup();
                  return true;
                }));
  // Easy to mix up: the kind RateGamePopup opens the class RatePop, while the class RateGamePopup
  // serves the kind RateUsPopup below.
  RegisterPopup(PopupKind::RateGamePopup, EntryFor<RatePop>("RatePop", [](RatePop& popup, const PopupRequest&) {
                  popup.ShowRatePop();
                  return true;
                }));
  // The settings' star popup shares the star layout.
  RegisterPopup(PopupKind::RateUsPopup,
                EntryFor<RateGamePopup>("RatePop", [](RateGamePopup& popup, const PopupRequest&) {
                  // Because two classes are built from the RatePop layout, a node renamed or
                  // removed there has to suit both.
                  popup.ShowRateGamePopup();
                  return true;
                }));
  RegisterPopup(PopupKind::FacebookLoginPopup,
                EntryFor<FacebookPopup>("FacebookPopup", [](FacebookPopup& popup, const PopupRequest& request) {
                  const bool* firstLogin = request.Info<bool>(0);
                  // Tests the pointer, not the value: a firstLogin of false is a valid argument
                  // and opens the popup, while a missing one is refused.
                  if (!firstLogin) return false;
                  popup.ShowFacebookLoginPopup(request.showReason, *firstLogin);
                  return true;
                }));
  // Rewards and video offers.
  RegisterPopup(PopupKind::DailyLoginPopup,
                EntryFor<DailyLoginPopup>("DailyLoginPopup", [](DailyLoginPopup& popup, const PopupRequest& request) {
                  // Position 0 is another, position 1 is first. Both are bool, so a caller that
                  // swaps them passes the check below and opens the popup with the wrong meaning.
                  const bool* another = request.Info<bool>(0);
                  const bool* first = request.Info<bool>(1);
                  if (!another || !first) return false;
                  // The argument order differs from the request's: first comes last, after the
                  // continuation.
                  popup.ShowDailyLoginPopupEvent(request.showReason, *another, request.nextEvent, *first);
                  return true;
                }));
  RegisterPopup(PopupKind::CollectItemsPopup,
                EntryFor<CollectAwardItemsPopup>(
                    "CollectAwardItemsPopup", [](CollectAwardItemsPopup& popup, const PopupRequest& request) {
                      const auto* items = request.Info<std::vector<AwardItem>>(0);
                      // Refuses only a missing list. An empty vector is still a vector, so it goes
                      // on to the popup.
                      if (!items) return false;
                      popup.ShowCollectAwardItemsPopupEvent(request.showReason, *items, request.nextEvent);
                      return true;
                    }));
  RegisterPopup(PopupKind::RewardGiftPopup,
                EntryFor<RewardGiftPanel>("RewardGiftPanel", [](RewardGiftPanel& panel, const PopupRequest& request) {
                  const AwardItem* item = request.Info<AwardItem>(0);
                  const bool* chapter = request.Info<bool>(1);
                  // Both positions are needed: a request with the item alone is refused, and so is
                  // one whose second argument is not a bool.
                  if (!item || !chapter) return false;
                  panel.ShowRewardGiftPanel(request.showReason, *item, *chapter, request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::GetRewardPop, EntryFor<GetRewardPop>("GetRewardPop"));
  RegisterPopup(PopupKind::VedioFailedPop, EntryFor<VideoFailedPop>("VideoFailedPop"));
  // The gem and coin offers are separate classes built from one layout, VideoOfferPop::kLayout, so
  // a change to it shows in both.
  RegisterPopup(PopupKind::VideoGemPop,
                EntryFor<GetFreeGemPop>(VideoOfferPop::kLayout, [](GetFreeGemPop& popup, const PopupRequest& request) {
                  // This Open takes the continuation and the reason is not passed on; the coin
                  // offer below does the reverse.
                  popup.Open(request.nextEvent);
                  return true;
                }));
  RegisterPopup(
      PopupKind::VideoCoinPop,
      EntryFor<GetFreeCoinPop>(VideoOfferPop::kLayout, [](GetFreeCoinPop& popup, const PopupRequest& request) {
        // An empty reason becomes kHeaderReason, so a caller that gives none counts as the header;
        // other reasons pass unchanged. The continuation is not handed to this popup.
        popup.Open(request.showReason.empty() ? GetFreeCoinPop::kHeaderReason : request.showReason);
        return true;
      }));
}

}  // namespace wp

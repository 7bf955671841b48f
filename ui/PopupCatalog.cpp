// The popups this build has, by kind: one line per popup class, its layout named after it
// (data/layouts/<Class>.json). A new popup adds its include and its line here; see "Adding a
// popup" in docs/architecture.md.
#include "ui/FacebookPopup.h"
#include "ui/GameFinishedPop.h"
#include "ui/GameRacePopup.h"
#include "ui/GameSetPopup.h"
#include "ui/GameTipsPopup.h"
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

namespace wp {

void PopupController::RegisterBuiltInPopups() {
  RegisterPopup(PopupKind::GameQuitPopup, EntryFor<QuitGamePopup>("QuitGamePopup", [](QuitGamePopup& popup, const PopupRequest&) {
                  popup.ShowQuitGamePopupEvent();
                  return true;
                }));
  RegisterPopup(PopupKind::GameTipsPopup,
                EntryFor<GameTipsPopup>("GameTipsPopup", [](GameTipsPopup& popup, const PopupRequest& request) {
                  const std::string* tip = request.Info<std::string>(0);
                  if (!tip) return false;
                  popup.ShowGameTips(request.showReason, *tip, request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::NetworkTipsPopup,
                EntryFor<NetworkTipsPopup>("NetworkTipsPopup", [](NetworkTipsPopup& popup, const PopupRequest& request) {
                  popup.ShowNetworkTipsPopupEvent(request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::TipPop, EntryFor<HelpPop>("HelpPop"));
  RegisterPopup(PopupKind::SettlementPop, EntryFor<GameFinishedPop>("GameFinishedPop"));
  RegisterPopup(PopupKind::OpenRacePopup,
                EntryFor<OpenRacePopup>("OpenRacePopup", [](OpenRacePopup& popup, const PopupRequest& request) {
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
  RegisterPopup(PopupKind::GameSetPopup, EntryFor<GameSetPopup>("GameSetPopup", [](GameSetPopup& popup, const PopupRequest&) {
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
                  popup.ShowPlayerInfoPopupEvent(request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::PrepositionPop, EntryFor<RateForward>("RateForward", [](RateForward& popup, const PopupRequest&) {
                  popup.ShowRateForward();
                  return true;
                }));
  RegisterPopup(PopupKind::RateTipsPopup, EntryFor<RateTipsPopup>("RateTipsPopup", [](RateTipsPopup& popup, const PopupRequest&) {
                  popup.ShowRateTipsPopup();
                  return true;
                }));
  RegisterPopup(PopupKind::RateGamePopup, EntryFor<RatePop>("RatePop", [](RatePop& popup, const PopupRequest&) {
                  popup.ShowRatePop();
                  return true;
                }));
  // The settings' star popup shares the star layout.
  RegisterPopup(PopupKind::RateUsPopup, EntryFor<RateGamePopup>("RatePop", [](RateGamePopup& popup, const PopupRequest&) {
                  popup.ShowRateGamePopup();
                  return true;
                }));
  RegisterPopup(PopupKind::FacebookLoginPopup,
                EntryFor<FacebookPopup>("FacebookPopup", [](FacebookPopup& popup, const PopupRequest& request) {
                  const bool* firstLogin = request.Info<bool>(0);
                  if (!firstLogin) return false;
                  popup.ShowFacebookLoginPopup(request.showReason, *firstLogin);
                  return true;
                }));
}

}  // namespace wp

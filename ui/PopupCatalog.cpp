// The popups this build has, by kind. A new popup class adds its line here.
#include "ui/GameFinishedPop.h"
#include "ui/GameTipsPopup.h"
#include "ui/PopupController.h"

namespace wp {

void PopupController::RegisterBuiltInPopups() {
  RegisterPopup(PopupKind::GameTipsPopup,
                EntryFor<GameTipsPopup>("GameTipsPopup", [](GameTipsPopup& popup, const PopupRequest& request) {
                  const std::string* tip = request.Info<std::string>(0);
                  if (!tip) return false;
                  popup.ShowGameTips(request.showReason, *tip, request.nextEvent);
                  return true;
                }));
  RegisterPopup(PopupKind::SettlementPop, EntryFor<GameFinishedPop>("GameFinishedPop"));
}

}  // namespace wp

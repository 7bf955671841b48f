/*
 * Decides which race popup is due and opens it through the popup factory, keeping the decision
 * apart from the opening.
 */
#include "ui/RaceEntry.h"

#include "state/AssetController.h"
#include "ui/PopupController.h"

namespace wp {

RaceStep DueRaceStep(bool afterLevel) {
  AssetController* assets = AssetController::Instance();
  if (!assets) return RaceStep::None;
  if (assets->IsShowOpenRacePopup()) return RaceStep::Invite;
  int remaining = 0;
  if (assets->GetIsPlayingRace(remaining)) {
    // Either condition ends the race: with a target of 50, 50 stars give Result even with time
    // left, and 0 remaining gives it at 20 stars.
    if (assets->TotalStar() >= assets->GetRaceTargetStarCount() || remaining == 0) return RaceStep::Result;
    return RaceStep::None;
  }
  if (afterLevel && !assets->GetIsShowRaceIcon() && assets->OpenGameRaceEvent()) return RaceStep::Invite;
  return RaceStep::None;
}

bool OpenRaceStepPopup(RaceStep step, std::function<void()> next) {
  if (step == RaceStep::None) return false;
  const PopupKind kind = step == RaceStep::Invite ? PopupKind::OpenRacePopup : PopupKind::RaceGiftPopup;
  PopupController* popups = PopupController::Instance();
  // Checked before `next` is moved, so false means the follow-up was not consumed.
  if (!popups || !popups->HasPopup(kind)) return false;
  PopupController::ShowGamePopupEvent(kind, "", std::move(next), {});
  return true;
}

}  // namespace wp

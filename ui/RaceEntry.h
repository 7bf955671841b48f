#pragma once
// Where the race of stars enters the screens. The home screen (its opening chain) and the level
// settlement both ask which race popup is due and open it:
//   Invite  the invitation (OpenRacePopup): offered once per language by the home screen; after
//           a level also whenever no race runs or is on offer and a new one can be offered
//   Result  the result (RaceGiftPopup): a running race whose target the player reached, or
//           whose day has just ended
//   None    nothing is due; the home screen only lays out its race widgets
#include <functional>

namespace wp {

enum class RaceStep { None, Invite, Result };

// The step due now. afterLevel: asked by the settlement, which may also put a new race on offer.
RaceStep DueRaceStep(bool afterLevel);
// Opens the popup of the step with `next` as its follow-up; false (nothing opened, `next` not
// run) for None or when this build cannot open it.
bool OpenRaceStepPopup(RaceStep step, std::function<void()> next);

}  // namespace wp

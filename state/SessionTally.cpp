/*
 * Takes a destroyed session off the controller unless another has since replaced it.
 */
#include "state/SessionTally.h"

#include "state/AssetController.h"

namespace wp {

SessionTally::~SessionTally() {
  if (AssetController* assets = AssetController::Instance(); assets && assets->PlaySession() == this) {
    assets->SetPlaySession(nullptr);
  }
}

}  // namespace wp

#pragma once
// What the level settlement popup needs from the screen it is shown on. The game screen's
// controller implements it; so does the home screen, which reopens a settlement left pending by a
// restart (there ReplayBanner starts the game screen). The popup finds it through
// SceneController::GameScene(), else HomeScene(), and does nothing of this kind while there is none.
#include "engine/Geometry.h"

namespace wp {

class SettlementHost {
 public:
  // Shows the round banner and plays it with isClear (a new level follows a settled one).
  // With no current level left the screen shows its "all levels played" card instead.
  virtual void ReplayBanner(bool isClear) = 0;
  // World position of the header's coin counter, where the coin flight starts.
  virtual Vec2 HeaderCoinPosition() const = 0;
  // True when a rewarded video was watched during the level just settled.
  virtual bool VideoWatchedInLevel() const = 0;

 protected:
  ~SettlementHost() = default;
};

}  // namespace wp

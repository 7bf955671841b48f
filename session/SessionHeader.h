#pragma once
// The game screen's header bar: level number, coin and gem balances kept current through the
// Prop event, and the button back to the home screen (shown only when there is a home screen to
// go back to).
#include "engine/Node.h"
#include "frame/EventArgs.h"

namespace wp {

class SessionHeader : public Behaviour {
 public:
  // Rewrites both balances.
  void Refresh();
  // Shows the number of the level in play (set when a level starts); nothing for 0.
  void ShowLevel(int grade);
  // Bus handler of Prop.
  void OnRefeshPage(int key, const EventArgs* args);
  // Back to the home screen, through the "FinishGame" interstitial when one is shown.
  void ButtonQuitClickEvent();

  // World position of the coin counter's icon.
  Vec2 CoinPosition() const;

  Observer<Node> CoinCountText, GemCountText, LevelText, QuitButton, _CoinNode, _GemNode;

  bool Bind();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace wp

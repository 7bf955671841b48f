#pragma once
// One face-down card of the settlement pick. Tapping it asks for the pick (CardItemSelect with
// its index); the popup then turns it with the multiplier it drew. A turned card claims its
// own multiplier (CardItemClaim).
//
// Nodes under the card: "Back" (face down), "Face" with "Multiplier" (the turned side); the
// card's own Button takes the tap.
#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/Sequence.h"

namespace wp {

class CardItem : public Behaviour {
 public:
  // Binds the card's nodes; false when one is missing.
  bool Build(Binder& bind, int index);

  int Index() const { return m_index; }
  int Multiplier() const { return m_multiplier; }
  bool IsTurned() const { return m_turned; }

  // Face down, untouched, tappable.
  void ResetCard();
  // Shows the face with "x<multiplier>" by flipping the card (0.3 s, after `delay`); `picked`
  // marks the player's card, the others are shown dimmed.
  void Turn(int multiplier, bool picked, double delay = 0);
  // The face's label after the pick, when the reward was paid at another multiplier (a video).
  void ShowMultiplier(int multiplier);
  // The card's tap: emits CardItemSelect with the index while face down and tappable.
  void OnClickCard();
  // Emits CardItemClaim with this card's multiplier; false when it is not turned.
  bool Claim() const;
  void SetTappable(bool tappable);

  static constexpr double kTurnSeconds = 0.3;

 private:
  int m_index = 0;
  int m_multiplier = 1;
  bool m_turned = false;
  Observer<Node> m_back;
  Observer<Node> m_face;
  Observer<Node> m_multiplierText;
  Sequence::Ptr m_flip;
};

}  // namespace wp

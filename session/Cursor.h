#pragma once
// The typing caret: blinks between transparent and black every half second and follows the end
// of the typed word, resting at its home node while the word is empty.
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Owner.h"

namespace wp {

class Cursor : public Behaviour {
 public:
  double Statime = 0.02;   // seconds between repositionings
  double cycleTime = 0.5;  // blink half-period
  Color oriColor{255, 255, 255, 0};
  Color newColor{0, 0, 0, 255};

  Observer<Node> _SelfText;  // the label holding the typed word
  Observer<Node> CursorImage;
  Observer<Node> _Node;  // resting place while the word is empty

  // Places the caret after the last character now.
  void Follow();
  bool ShowingColour() const { return m_on; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Blink();

  bool m_on = true;
  Handle m_blink;
  Handle m_follow;
};

}  // namespace wp

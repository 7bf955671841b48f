#pragma once
// What the game screen tells the player beside the rules: a wrong word shakes the word field and
// says it is not on the board, a repeat says it was already found, a cleared round gets a short
// burst, and the keyboard dims while input is blocked. Pure presentation: nothing here changes a
// count, a score or a timeline. Nodes missing from the layout are simply not animated.
#include "engine/Node.h"
#include "engine/Sequence.h"

#include <string>

namespace wp {

class PlayFeedback : public Behaviour {
 public:
  // Seconds the feedback line stays before it fades.
  static constexpr double kLineSeconds = 1.2;
  // A block shorter than this does not dim the keyboard, so quick verdicts do not flicker.
  static constexpr double kShadeDelay = 0.35;

  void WrongWord();
  void AlreadyFound();
  // Shows the round-clear burst; it hides itself after `seconds`.
  void RoundCleared(double seconds);
  // The input mask went up (true) or down.
  void InputBlocked(bool blocked);

  bool Bind();

 protected:
  void Awake() override { Bind(); }

 private:
  void Say(const std::string& text, bool warning);

  Observer<Node> m_line, m_field, m_celebration, m_shade;
  Vec2 m_fieldHome;
  Sequence::Ptr m_lineSeq, m_shake, m_burst;
  TweenPtr m_shadeFade;
};

}  // namespace wp

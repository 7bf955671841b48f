#pragma once
// The round banner: the animated title shown before each round. When it has finished it empties
// the per-question lists and asks the game screen to build the round. RoundItem is a plain
// label that shows a number.
#include "engine/Node.h"
#include "engine/Sequence.h"

#include <string>
#include <vector>

namespace wp {

class RoundPanel : public Behaviour {
 public:
  // Plays the banner for the round in Round (round 0 when isClear: a new level follows a
  // settled one).
  void PlayAnimator(bool isClear);
  bool IsPlaying() const;

  Observer<Node> _Round, _LogoRound, _Double;
  std::vector<std::string> _RoundSprite{"badge_round_1", "badge_round_2", "badge_round_3"};

  bool Bind();

 protected:
  void Awake() override { Bind(); }

 private:
  Sequence::Ptr m_seq;
};

class RoundItem : public Behaviour {
 public:
  // Shows num as text.
  void RefeshGrade(int num);
};

}  // namespace wp

#pragma once
// The score panel: the authority on what a verdict does to the round. It counts found answers,
// adds their points to the stored round scores (doubled in round 2), counts strikes with their
// crosses, shows the strike marks, and declares the round lost at the third strike. It handles
// every verdict before the game screen's controller does.
#include "engine/Layout.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "frame/ButtonInfo.h"
#include "frame/EventArgs.h"

#include <memory>
#include <string>
#include <vector>

namespace wp {

class ButtosModule : public Behaviour {
 public:
  static constexpr int kStrikesPerRound = 3;

  // --- round
  // Prepares the panel for a round: "Round" label, badge shrunk to 0 with the round's picture,
  // "2x" only in round 2, and all strike marks free when isInit.
  void OnInit(int round, bool isInit);
  // Score 0, shown as "0".
  void ClearGrade();
  // Grows the round badge to full size over 0.6 s.
  void SetRoundScale();

  // --- verdicts (Answer and AnswerByHintComplete)
  void OnHandleEvent(int key, const EventArgs* args);
  // Subscribes again at the end of the list; the game screen calls it before subscribing itself
  // so that the panel always handles a verdict first.
  void Resubscribe();
  bool Subscribed() const { return m_subscribed; }

  int Score = 0;

  Observer<Node> _Grade, _Round, _RoundNode, _Rate, RoundText, _ErrroNode;
  // The round's own points toward its target ("42 / 100", doubled in the doubled round) and its bar.
  Observer<Node> _RoundProgress, _ProgressFill;
  std::shared_ptr<const Layout> _BigError;  // the big strike cross, a layout of its own
  std::vector<std::string> _RoundSprite{"badge_round_1", "badge_round_2", "badge_round_3"};
  std::vector<Observer<Node>> _WrongNode;
  std::string _Correct = "strike_slot";
  std::string _Error = "strike";
  Vec2 _StartPos;
  // World positions of the three strike marks' centres.
  std::vector<Vec2> ThreeNodePos() const;

  bool Bind();

 protected:
  void Awake() override { Bind(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SubscribeVerdicts();
  void ApplyVerdict(const ButtonInfo& info);
  void Strike();
  // "word_rejected" for a wrong word, unless the configuration turns it off.
  void ReportRejectedWord(const ButtonInfo& info);
  void ShowMarks(int used);
  int ShownScore() const;
  void ShowRoundProgress(int round);

  bool m_subscribed = false;
  Sequence::Ptr m_strikeSeq;
  TweenPtr m_count;
  TweenPtr m_progress;
  TweenPtr m_badge;
};

}  // namespace wp

#pragma once
// One answer row of the board: the covered tile (with its growing inner part and the video
// offer), the uncovered face (answer and points), the row number, the highlight and the flip.
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "quiz/LevelAsset.h"

#include <functional>
#include <string>
#include <vector>

namespace wp {

class AnswerNodeItem : public Behaviour {
 public:
  // --- round life
  // Shows the row number and covers (isShowMask) or uncovers the row.
  void OnInit(int index, bool isShowMask);
  // Takes the answer and the action run when the video offer is tapped; shows its Score,
  // clears IsRight, covers the row and grows the cover's inner part from 0 to 1 over `time`.
  void OnRefesh(const AnswerItem& answer, double time, std::function<void(const AnswerItem&)> action);
  // Shows the text upper-cased as the answer, uncovers the row, sets IsRight, plays RightFlip.
  void OnAnswer(const std::string& text);
  // The points label: what the row adds to the round (doubled in the doubled round).
  void ShowPoints(int points);
  // An answer uncovered after a lost round: a muted face and no points; false restores the face.
  void ShowMissed(bool missed = true);
  bool IsMissed() const { return m_missed; }

  // --- video offer
  // Counts the row in the game screen's VideoAnsNumber, shows the offer, hides the inner cover.
  void ShowAds();
  bool IsOfferingVideo() const;
  // The offer's button: withdraws the offer (VideoAnsNumber - 1) and runs the action.
  void OnClickToWathcVideo();

  // --- effects
  // Highlight: fades in over 1.5 s and out over 1.5 s, then runs the action and hides.
  void ShowEffect(std::function<void()> action);
  // The flip of the uncovered face.
  void PlayAnimation();
  // How many pieces of the row the flip animates; the round completion routine paces itself by it.
  int AnimationCount() const { return static_cast<int>(_Ani.size()); }

  // --- state
  bool IsRight() const { return _IsRight; }
  const AnswerItem& Item() const { return item; }
  bool HasItem() const { return hasItem_; }

  // Bound from the row's nodes; false when the layout lacks one.
  bool Bind();

  Observer<Node> _Index, _Answer, _Grade, _Ads, _AnswerNode, _Mask, _MaskNode, _Effect;
  std::vector<Observer<Node>> _Ani;

 protected:
  void Awake() override { Bind(); }

 private:
  void Cover(bool covered);
  // Takes the row's offer back without running anything.
  void WithdrawOffer();

  // Muted, yet 6.6:1 for the text.
  static constexpr Color kMissedFace{0x9F, 0xA8, 0xDA, 0xFF};
  static constexpr Color kMissedInk{0x1F, 0x23, 0x40, 0xFF};

  Observer<Node> m_offerText;
  Color m_faceColor, m_inkColor;
  bool m_missed = false;
  AnswerItem item;
  bool hasItem_ = false;
  bool _IsRight = false;
  std::function<void(const AnswerItem&)> _Call;
  TweenPtr maskGrow_;
  Sequence::Ptr effect_;
  Sequence::Ptr flip_;
};

}  // namespace wp

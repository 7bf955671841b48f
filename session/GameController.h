#pragma once
// The game screen's controller: plays a level as three rounds. It builds each round's board,
// collects typed letters into the word, reacts to every verdict with its animation, decides when
// a round is over and when the level is settled, keeps the level's resource tallies and reports
// level start and end. Its companions are the keyboard (InputModule), the word bar (HitModule),
// the score panel (ButtosModule) and the round banner (RoundPanel).
//
// One live instance while the game screen exists (Instance); it is the screen's SceneController
// and the host the settlement popup talks to.
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Sequence.h"
#include "frame/ButtonInfo.h"
#include "frame/EventArgs.h"
#include "quiz/LevelAsset.h"
#include "state/AssetType.h"
#include "state/GameDefaultAsset.h"
#include "state/SessionTally.h"
#include "ui/SceneController.h"
#include "ui/SettlementHost.h"

#include <memory>
#include <string>
#include <vector>

namespace wp {

class AnswerNodeItem;
class AssetController;
class ButtosModule;
class HitModule;
class InputModule;
class PlayFeedback;
class RoundPanel;
class GameHeadController;

class GameController : public SceneController, public SettlementHost, public SessionTally {
 public:
  static inline Observer<GameController> Instance;

  // Longest word the player can type, in characters.
  static constexpr int kMaxInputLength = 25;
  // Delete presses of a round after which a row offers its answer for a video.
  static constexpr int kDeletesBeforeVideoOffer = 3;
  // The hint's price label from level 5 on.
  static constexpr int TipDiamond = 40;
  // From a found answer's star landing to the end of its verdict (a clearing one emits RoundOver).
  static constexpr double kClearedPause = 1.5;

  GameController();
  ~GameController() override;

  // --- screen start: binds the screen (false when the layout lacks a node), then starts
  bool Bind();
  void Start();

  // --- level and round flow
  // Level reset: round counters and round scores to 0, shown score cleared, level record emptied.
  void ClearInfo();
  // Round start, called by the round banner when it has finished.
  void InitGameInfoAndShow(bool isClear);
  // Builds the round's board with its timed sequence.
  void RefreshGameInfo();
  // Next round, or the settlement after round 2.
  void OnRoundNext();
  // Stars and level counter, the settlement popup, "level_end".
  void Settlement();
  // Opens the settlement popup.
  void GameFinishEvent();

  // --- typing and verdicts (bus handlers)
  void OnInputValueChange(int key, const EventArgs* args);
  void Refesh(int key, const EventArgs* args);
  void OnRoundOver(int key, const EventArgs* args);
  void RefeshAdsState(int key, const EventArgs* args);
  // Empties the word and the word bar, hides the word bar.
  void ClearInput();
  const std::string& InputText() const { return m_input; }

  // --- hints and videos
  // The one-answer hint: free to level 4, gems from level 5, a video when short of gems.
  void OnClickHintToGetReward();
  // The skip/complete button: a video, then the next round (or completion with points at two
  // strikes).
  void OnClickHintToNext();
  // Reveals one row's answer for a video.
  void OnClickVideoBtn(const AnswerItem& answer);
  // Offers a video on the cheapest hidden row; false when none is hidden.
  bool ShowVideoOnCheapestRow();
  // Round completion: uncovers the remaining answers (with points when bHintCompleted), then
  // goes to the next round. Runs on the screen's loop as a routine.
  Routine InvincibleJMJCor(bool bHintCompleted);
  void StartInvincibleJMJCor(bool bHintCompleted);

  // --- for the companions
  void SetMaskMNoVisible();
  void SetMaskVisible();
  // Moves the verdict handler behind the score panel's (the panel subscribed again).
  void ResubscribeVerdicts();
  bool MaskVisible() const;
  // Relabels the skip button "Complete" (the round has two strikes).
  void RefreshSkipText();
  int _RoundInde() const;

  // --- analytics
  // "level_start" (once per level start) and the "level_end" timer.
  void TrackEventWhenLevelStart();
  void TrackEventWhenLevelEnd(int grade);

  // --- resource tallies (SessionTally)
  void AddAddPropEvent(int propType, int count) override;
  void AddMinusPropEvent(int propType, int count) override;

  // --- settlement popup (SettlementHost)
  void ReplayBanner(bool isClear) override;
  Vec2 HeaderCoinPosition() const override;
  bool VideoWatchedInLevel() const override { return m_levelVideoWatched; }

  // --- the "all levels played" card, shown when the language has no level left
  void ShowAllLevelsCard();
  bool AllLevelsCardShown() const;

  // --- fields
  int VideoAnsNumber = 0;
  int DelBtnNumber = 0;
  bool hasVideoPlayed = false;
  int PlayVideoNum = 0;  // rewarded videos completed in the round
  std::shared_ptr<const GameDefaultAsset> defaultInfo;
  std::vector<Observer<AnswerNodeItem>> _QueList;
  std::vector<Observer<AnswerNodeItem>> _list;
  AwardItemList AddPropItems;
  AwardItemList MinusPropItems;

  Observer<Node> _Input, _Question, _Mask, _NextRoundPanel, _HintNode, _VideoNode, _NextRound, _HintLabel, _RoundLabel,
      _TipDiaMondText, _Star, _StarEnd, _AllLevelsCard;
  Observer<Node> _Board, _QuestionCard, _WordBack, _ScorePanelNode, _KeyboardNode, _CursorNode;
  Observer<HitModule> _HitModule;
  Observer<RoundPanel> _RoundPanel;
  Observer<ButtosModule> _ButtosModule;
  Observer<InputModule> _InputModule;
  Observer<GameHeadController> _Head;
  Observer<PlayFeedback> _Feedback;  // presentation only; may be missing

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void ApplyHintVariant();
  void SetLabel(Observer<Node>& node, const std::string& text);
  // The current round's question, or null.
  const QuestionItem* CurrentQuestion() const;
  void RevealOneAnswer();
  void EmitAnswer(const ButtonInfo& info);
  void ContinueToNextRound(int token);
  // A rewarded video was watched to its end: it counts for the round and for the level.
  void NoteVideoWatched() {
    hasVideoPlayed = true;
    ++PlayVideoNum;
    m_levelVideoWatched = true;
  }
  void HideAllLevelsCard();
  // The hint pill: "Free" where the hint is free, else the gem price.
  void ShowHintPrice(int grade);
  // Empties the board, the question and the round strip under the banner of a new level.
  void ClearBoardView();

  std::string m_input;
  bool m_started = false;
  bool m_subscribed = false;
  bool m_levelStartReported = false;
  bool m_levelVideoWatched = false;
  int m_nextRoundToken = 0;
  Vec2 m_pricePos, m_priceSize;  // the hint price label as laid out (size 0 until kept)
  Handle m_completion;
  Sequence::Ptr m_boardSeq;
  Sequence::Ptr m_verdictSeq;
};

}  // namespace wp

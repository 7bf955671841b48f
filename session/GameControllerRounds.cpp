// Round completion: the round over or cleared, the next round, the completion routine and the
// settlement.
#include "session/GameController.h"

#include "engine/Loop.h"
#include "frame/EventListener.h"
#include "quiz/TextCase.h"
#include "session/AnswerNodeItem.h"
#include "session/GameControllerParts.h"
#include "session/RoundPanel.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"

namespace wp {

using namespace gamecontroller;  // kTag, Assets(), Language()

// A cleared round moves straight on, while any other first shows the missing answers through the
// completion routine, which then moves on by itself.
void GameController::OnRoundOver(int key, const EventArgs* args) {
  if (key != static_cast<int>(EnumEvent::RoundOver)) return;
  const bool cleared = ArgBool(args, 0, false);
  SetMaskVisible();
  if (cleared) {
    OnRoundNext();
  } else {
    StartInvincibleJMJCor(false);
  }
}

void GameController::OnRoundNext() {
  AssetController* assets = Assets();
  if (!assets) return;
  assets->SetRound(assets->Round() + 1);
  // Rounds run from 0 to 2. Leaving round 2 stores 3, which ends the level, and no interstitial is
  // asked for on that path.
  if (assets->Round() > 2) {
    Settlement();
    return;
  }
  // Numbers this step forward. Both ad callbacks carry the number, and ContinueToNextRound accepts
  // it once.
  const int token = ++m_nextRoundToken;
  if (!hasVideoPlayed) {
    assets->SetGameIsPlayVideo(0);
    Observer<GameController> self(this);
    // One callback serves both the close and the failure of the ad. The play-video flag is reset
    // even if the controller has gone in the meantime; only the step to the next round needs it
    // alive.
    auto next = [self, token] {
      if (AssetController* a = AssetController::Instance()) a->SetGameIsPlayVideo(0);
      if (GameController* game = self.Get()) game->ContinueToNextRound(token);
    };
    // When no ad is shown the call returns false, and the round continues at once below.
    if (assets->ShowInterstitialAds(next, next, "NextRound")) return;  // continues when the ad ends
    assets->SetGameIsPlayVideo(0);
  }
  ContinueToNextRound(token);
}

void GameController::ContinueToNextRound(int token) {
  // Close and failure of one interstitial, or a stale one, never start a round twice.
  if (token != m_nextRoundToken) return;
  // Uses the token up. If 5 was accepted, the counter is now 6, and a second callback carrying 5
  // is turned away above.
  ++m_nextRoundToken;
  AssetController* assets = Assets();
  if (!assets || !assets->GetCurrentLevelInfo()) return;
  RoundPanel* banner = _RoundPanel.Get();
  if (!banner) return;
  banner->GetNode().SetActive(true);
  banner->PlayAnimator(false);
  SetMaskMNoVisible();
  // Both counts belong to a single round. The hint code compares CorrectNum with the number of
  // rows, so a count carried over would make a new board look solved.
  assets->SetErrorNum(0);
  assets->SetCorrectNum(0);
}

void GameController::Settlement() {
  AssetController* assets = Assets();
  if (!assets) return;
  // The grade is read before it is raised because the tracking call at the end reports the level
  // just finished: at grade 7, 8 is stored and 7 is tracked.
  const int grade = assets->GameGradeNumber();
  assets->SetGameGradeNumber(grade + 1);
  assets->SetTotalPassNum(assets->TotalPassNum() + 1);
  assets->SetTotalStar(assets->TotalStar() + assets->RoundFirst() + assets->RoundSecond() + assets->RoundThird());
  // The popup comes after the grade, pass count and stars are stored, so it opens on the new
  // totals.
  GameFinishEvent();
  SetMaskMNoVisible();
  TrackEventWhenLevelEnd(grade);
}

void GameController::GameFinishEvent() {
  PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
}

// Plays the panel again without touching the round, the counts or the mask, unlike
// ContinueToNextRound.
void GameController::ReplayBanner(bool isClear) {
  RoundPanel* banner = _RoundPanel.Get();
  if (!banner) return;
  banner->GetNode().SetActive(true);
  banner->PlayAnimator(isClear);
}

// --- round completion

void GameController::StartInvincibleJMJCor(bool bHintCompleted) {
  Loop* loop = Loop::Current();
  if (!loop) return;
  if (m_completion && loop->IsScheduled(m_completion)) return;  // one completion per round
  m_completion = loop->Start(Ref(), InvincibleJMJCor(bHintCompleted));
}

// Pairs each closed row with an answer not yet found, opens the pairs one after another with a
// pause between them, and then moves to the next round. It raises the mask at the start and leaves
// it to the next step to lower it.
Routine GameController::InvincibleJMJCor(bool bHintCompleted) {
  SetMaskVisible();
  AssetController* assets = Assets();
  const auto level = assets ? assets->GetCurrentLevelInfo() : nullptr;
  const int round = assets ? assets->Round() : -1;
  if (!level || round < 0 || static_cast<std::size_t>(round) >= level->QuestionItems.size()) co_return;
  // The reference points into the level, which the routine holds as a local across its waits.
  const QuestionItem& question = level->QuestionItems[static_cast<std::size_t>(round)];
  const LanguageType language = Language();

  struct Pair {
    Observer<AnswerNodeItem> row;
    std::size_t answer;
  };
  std::vector<Pair> pairs;
  // Marks answers already paired, so rows with equal scores get different ones. If two closed rows
  // score 2 and answers 1 and 3 both score 2, the first row takes answer 1 and the second takes 3.
  std::vector<bool> used(question.AnswerItems.size(), false);
  for (const Observer<AnswerNodeItem>& slot : _list) {
    AnswerNodeItem* row = slot.Get();
    if (!row || row->IsRight()) continue;
    for (std::size_t j = 0; j < question.AnswerItems.size(); ++j) {
      const AnswerItem& answer = question.AnswerItems[j];
      if (used[j] || answer.Score != row->Item().Score || answer.Words.empty()) continue;
      if (assets->CheckCurrentScore(static_cast<int>(j))) continue;
      if (assets->CheckIsAnswer(ToUpper(answer.Words.front(), language))) continue;
      used[j] = true;
      pairs.push_back({slot, j});
      break;
    }
  }

  // With nothing left to open, the player still gets a pause before the round changes.
  if (pairs.empty()) {
    co_await Wait(3);
    OnRoundNext();
    co_return;
  }
  // The result is cut to a whole number: an animation count of 5 gives 2, hence waits of 2.5
  // between rows and 5 after the last.
  const int interval = pairs.front().row ? pairs.front().row->AnimationCount() / 2 : 0;
  for (const Pair& pair : pairs) {
    AnswerNodeItem* row = pair.row.Get();
    // A row can disappear during one of the waits, so it is looked up again on each pass.
    if (!row) continue;
    const AnswerItem& answer = question.AnswerItems[pair.answer];
    const std::string& spelling = answer.Words.front();
    row->OnAnswer(spelling);
    // Goes out as an event of its own rather than Answer, so Refesh, which accepts only Answer,
    // does not score these rows or end the round a second time.
    if (bHintCompleted) {
      ButtonInfo info;
      info.IsCorrcet = true;
      info.Grade = answer.Score;
      info.Msg = spelling;
      info.AnswerIdx = answer.AnswerIdx;
      info.IsRepeat = false;
      info.RepeatIndex = 0;
      info.QuestionId = question.ID;
      EventListener::Instance().Emit(EnumEvent::AnswerByHintComplete, MakeArgs(info));
    }
    row->PlayAnimation();
    co_await Wait(interval + 0.5);
  }
  co_await Wait(interval + 3);
  OnRoundNext();
}

}  // namespace wp

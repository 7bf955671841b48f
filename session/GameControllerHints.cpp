// Hints and videos: the hint button, a revealed answer and a row opened by a video.
#include "session/GameController.h"

#include "frame/EventListener.h"
#include "quiz/LevelRules.h"
#include "quiz/Submission.h"
#include "quiz/TextCase.h"
#include "services/RewardVideoType.h"
#include "session/AnswerNodeItem.h"
#include "session/GameControllerParts.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"
#include "ui/UiSound.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace wp {

using namespace gamecontroller;  // kTag, Assets(), Language()

namespace {

void ShowNoVideoNotice() { PopupController::ShowGameTipsEvent("", true); }

// A rewarded video whose end runs `reward`; the "no video" notice when none can play or it fails.
void ShowVideoOrNotice(AssetController& assets, RewardVideoType type, std::function<void()> reward) {
  // There are two ways to the notice: a false return, when no video starts, and the failure
  // callback handed over with the reward. The reward is moved into the call, so nothing after this
  // line may use it.
  if (!assets.ShowRewardVideoAds(type, std::move(reward), [] { ShowNoVideoNotice(); })) ShowNoVideoNotice();
}

// The verdict for an answer the player is given (by a hint or a video), as the typed `spelling`
// would get it.
ButtonInfo GivenAnswer(const QuestionItem& question, const AnswerItem& answer, const std::string& spelling) {
  // ScoreAgainst fills the verdict as if the word had been typed. The next two lines then overrule
  // it, so the verdict is correct and names the answer that was chosen, whatever the scoring made
  // of the spelling.
  ButtonInfo info = ScoreAgainst(question, spelling);
  info.IsCorrcet = true;
  info.AnswerIdx = answer.AnswerIdx;
  return info;
}

}  // namespace

// --- hints and videos

const QuestionItem* GameController::CurrentQuestion() const {
  // Null stands for no asset controller, no level, or a round outside the level's questions; with
  // 3 questions, round 3 gives null. Callers test for null before they show a video or reveal
  // anything.
  AssetController* assets = Assets();
  if (!assets) return nullptr;
  const auto level = assets->GetCurrentLevelInfo();
  const int round = assets->Round();
  if (!level || round < 0 || static_cast<std::size_t>(round) >= level->QuestionItems.size()) return nullptr;
  // The package outlives this call: the asset controller holds it.
  return &level->QuestionItems[static_cast<std::size_t>(round)];
}

// Given answers leave through the Answer event that Refesh handles, so the row, the star and the
// end of the round follow the same path as for a typed word.
void GameController::EmitAnswer(const ButtonInfo& info) {
  EventListener::Instance().Emit(EnumEvent::Answer, MakeArgs(info));
}

// Chooses how the hint is paid for: free by grade, by a video when the gems fall short, otherwise
// by gems. All three ways end in RevealOneAnswer.
void GameController::OnClickHintToGetReward() {
  PlayUiSound(CustomAudioType::Tap);
  AssetController* assets = Assets();
  if (!assets || !CurrentQuestion()) return;
  // Nothing left to reveal: nothing is charged either.
  if (static_cast<std::size_t>(assets->CorrectNum()) >= _list.size()) return;
  if (HintIsFree(assets->GameGradeNumber())) {
    RevealOneAnswer();
    return;
  }
  // The price is picked exactly as in ApplyHintVariant, so the button on show and the branch taken
  // here agree. Change both together.
  const int price = defaultInfo ? defaultInfo->HintTipGem : assets->GetGameDefaultAsset()->HintTipGem;
  if (assets->GemCoin() < price) {
    // The video ends long after this click has returned, and the controller may be gone by then.
    // The observer then yields null and the reward does nothing.
    Observer<GameController> self(this);
    ShowVideoOrNotice(*assets, RewardVideoType::AnswerVideo, [self] {
      if (GameController* game = self.Get()) {
        game->NoteVideoWatched();
        game->RevealOneAnswer();
      }
    });
    return;
  }
  // The gems go first, and the answer is revealed only if the deduction reports success.
  if (assets->MinusPropCountEvent(AssetType::MoneyGem, price, "PlayLevel")) RevealOneAnswer();
}

// Finds the lowest score among the rows still closed, then gives the first answer with that score
// that has not been found. With closed rows scoring 3, 1 and 2, an answer worth 1 is given.
void GameController::RevealOneAnswer() {
  AssetController* assets = Assets();
  const QuestionItem* question = CurrentQuestion();
  if (!assets || !question) return;
  if (static_cast<std::size_t>(assets->CorrectNum()) >= _list.size()) return;

  int lowest = INT_MAX;
  for (const Observer<AnswerNodeItem>& slot : _list) {
    if (AnswerNodeItem* row = slot.Get(); row && !row->IsRight()) lowest = std::min(lowest, row->Item().Score);
  }
  // INT_MAX is still there only when no live row is left to open.
  if (lowest == INT_MAX) return;
  const LanguageType language = Language();
  for (std::size_t i = 0; i < question->AnswerItems.size(); ++i) {
    const AnswerItem& answer = question->AnswerItems[i];
    if (answer.Score != lowest || answer.Words.empty()) continue;
    const std::string spelling = ToUpper(answer.Words.front(), language);
    // Several answers may share the lowest score, so those already found are passed over and the
    // search goes on.
    if (assets->CheckIsAnswer(spelling)) continue;
    // The row is looked up at the answer's own position in the question. If it is missing or gone,
    // the verdict below is still sent.
    if (i < _list.size()) {
      if (AnswerNodeItem* row = _list[i].Get()) {
        row->OnAnswer(spelling);
        row->PlayAnimation();
      }
    }
    const ButtonInfo info = GivenAnswer(*question, answer, spelling);
    assets->SetCurrentAnswer(spelling);
    EmitAnswer(info);
    return;
  }
}

void GameController::OnClickHintToNext() {
  PlayUiSound(CustomAudioType::Tap);
  AssetController* assets = Assets();
  if (!assets || !CurrentQuestion()) return;
  Observer<GameController> self(this);
  ShowVideoOrNotice(*assets, RewardVideoType::HintRound, [self] {
    GameController* game = self.Get();
    // The asset controller is fetched again because the video has run since the click.
    AssetController* a = AssetController::Instance();
    if (!game || !a) return;
    game->NoteVideoWatched();
    // At this error count the completion routine first shows the answers still missing and then
    // calls OnRoundNext itself, so it must not be called here as well. In the other case the mask
    // goes up now, and ContinueToNextRound or Settlement takes it down.
    if (a->ErrorNum() == 2) {
      game->StartInvincibleJMJCor(true);
    } else {
      game->SetMaskVisible();
      game->OnRoundNext();
    }
  });
}

void GameController::OnClickVideoBtn(const AnswerItem& answer) {
  AssetController* assets = Assets();
  if (!assets) return;
  Observer<GameController> self(this);
  // The callback keeps its own copy, since the caller's reference need not last until the video
  // ends.
  const AnswerItem item = answer;
  ShowVideoOrNotice(*assets, RewardVideoType::FreeCoin, [self, item] {
    GameController* game = self.Get();
    AssetController* a = AssetController::Instance();
    if (!game || !a || item.Words.empty()) return;
    game->NoteVideoWatched();
    const QuestionItem* question = game->CurrentQuestion();
    if (!question) return;
    const std::string spelling = item.Words.front();
    // Found meanwhile (typed, or by a hint): the video has nothing left to reveal.
    const int position = item.AnswerIdx - 1;
    // AnswerIdx counts from 1 and the check from 0, so answer 3 is tested at position 2. An index
    // below 1 skips the test.
    if (position >= 0 && a->CheckCurrentScore(position)) return;
    const ButtonInfo info = GivenAnswer(*question, item, spelling);
    // Unlike RevealOneAnswer, this leaves the row alone; Refesh opens it when the verdict arrives,
    // and compares upper-cased words, so the case of the spelling does not matter there.
    a->SetCurrentAnswer(ToUpper(spelling, a->CurrentLanguageType()));
    game->EmitAnswer(info);
  });
}

}  // namespace wp

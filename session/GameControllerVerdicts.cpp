// Typing and verdicts: the typed word, the answers found, repeated or wrong, and the video offer
// on a row.
#include "session/GameController.h"

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/Utf8.h"
#include "frame/EventListener.h"
#include "quiz/LevelRules.h"
#include "quiz/Submission.h"
#include "quiz/TextCase.h"
#include "session/AnswerNodeItem.h"
#include "session/GameControllerParts.h"
#include "session/HitModule.h"
#include "session/PlayFeedback.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "ui/UiSound.h"

#include <algorithm>

namespace wp {

using namespace gamecontroller;  // kTag, Assets(), Language()

// --- typing

void GameController::OnInputValueChange(int key, const EventArgs* args) {
  if (key != static_cast<int>(EnumEvent::Input)) return;
  const std::size_t count = ArgCount(args);
  if (count == 0) return;
  // The last argument is the typed piece, or "Del" for the delete key.
  const std::string typed = ArgString(args, count - 1);

  if (typed == "Del") {
    if (m_input.empty()) return;
    utf8::PopBack(m_input);
    // Counts only deletes that removed something, since an empty input has already returned. Once
    // the threshold is reached, each further delete offers the video again while VideoAnsNumber is
    // 0.
    ++DelBtnNumber;
    if (DelBtnNumber >= kDeletesBeforeVideoOffer && VideoAnsNumber == 0) ShowVideoOnCheapestRow();
  } else {
    if (typed == " " && m_input.empty()) return;
    // The limit counts characters, not bytes, and a piece that does not fit is refused whole. With
    // a limit of 20 and 19 characters typed, a two-character piece adds nothing.
    if (utf8::Length(m_input) + utf8::Length(typed) > static_cast<std::size_t>(kMaxInputLength)) return;
    m_input += typed;
  }
  // The bar is shown only while there is text, and it gets the whole input each time, not just the
  // new piece.
  if (HitModule* bar = _HitModule.Get()) {
    bar->GetNode().SetActive(!m_input.empty());
    bar->OnInputStr(m_input);
  }
  SetText(_Input, m_input);
}

// Empties the controller's text, the bar and the input field together. HitModule::Submit and
// Refesh both rely on this to keep the three in step.
void GameController::ClearInput() {
  m_input.clear();
  if (HitModule* bar = _HitModule.Get()) {
    bar->OnInputStr(m_input);
    bar->GetNode().SetActive(false);
  }
  SetText(_Input, m_input);
}

bool GameController::ShowVideoOnCheapestRow() {
  AnswerNodeItem* cheapest = nullptr;
  for (const Observer<AnswerNodeItem>& slot : _list) {
    AnswerNodeItem* row = slot.Get();
    if (!row || row->IsRight()) continue;
    // The strict comparison keeps the first of equal rows: for closed rows scoring 2, 1, 1 the
    // second one gets the offer. False is returned when no closed row is left.
    if (!cheapest || row->Item().Score < cheapest->Item().Score) cheapest = row;
  }
  if (!cheapest) return false;
  cheapest->ShowAds();
  return true;
}

// --- verdicts

void GameController::Refesh(int key, const EventArgs* args) {
  if (key != static_cast<int>(EnumEvent::Answer)) return;
  const ButtonInfo* found = ArgAs<ButtonInfo>(args, 0);
  if (!found) {
    log::Error(kTag, "Answer arrived without its ButtonInfo; ignored.");
    return;
  }
  // Copied because the sequence callbacks below run later, when the event's arguments need no
  // longer exist.
  const ButtonInfo info = *found;
  AssetController* assets = Assets();
  if (!assets) return;
  // Input is blocked while the verdict plays. The correct branch unlocks at the end of its
  // sequence, the repeat branch when the row's effect is done.
  SetMaskVisible();

  if (info.IsCorrcet) {
    const int round = assets->Round();
    // Picks the running score of the current round, which ClearsRound then judges. Any round other
    // than 0 or 1 reads the third score.
    const int score = round == 0 ? assets->RoundFirst() : round == 1 ? assets->RoundSecond() : assets->RoundThird();
    const bool clears = ClearsRound(score, round);
    const LanguageType language = Language();
    const std::string msg = ToUpper(info.Msg, language);

    // The order of play: rows open and the star flies for 0.4, the star hides and a clear is
    // celebrated, kClearedPause passes, RoundOver goes out if the round is cleared, and the mask
    // is lifted.
    Sequence::Ptr seq = Sequence::Create(Ref());
    seq->AppendCallback([this, info, msg, language] {
      AnswerNodeItem* last = nullptr;
      for (const Observer<AnswerNodeItem>& slot : _list) {
        AnswerNodeItem* row = slot.Get();
        // The score narrows the choice and the word decides it, so rows of equal score are told
        // apart. The comparison is upper-cased on both sides and accepts any of the row's
        // spellings.
        if (!row || row->Item().Score != info.Grade) continue;
        const auto& words = row->Item().Words;
        const bool named =
            std::any_of(words.begin(), words.end(), [&](const std::string& w) { return ToUpper(w, language) == msg; });
        if (!named) continue;
        row->OnAnswer(DisplayForm(row->Item(), info.Msg, language));
        row->PlayAnimation();
        last = row;
      }
      Node* star = _Star.Get();
      // The star starts at the centre of the last matching row's grade and flies to the centre of
      // _StarEnd. Its 0.4 flight equals the interval appended next; change the two together, or
      // the star hides too early or lingers.
      if (star && last && last->_Grade) {
        Node& grade = *last->_Grade;
        star->SetWorldPosition(grade.ToWorld({grade.Size().x / 2, grade.Size().y / 2}));
        star->SetScale(1);
        star->SetActive(true);
        if (Node* end = _StarEnd.Get()) Tween::Move(*star, end->ToWorld({end->Size().x / 2, end->Size().y / 2}), 0.4);
      }
    });
    seq->AppendInterval(0.4);
    seq->AppendCallback([this, clears] {
      SetActive(_Star, false);
      if (PlayFeedback* feedback = _Feedback.Get(); feedback && clears) feedback->RoundCleared(kClearedPause);
    });
    // The pause is added whether or not the round is cleared, so the mask stays up for it after
    // every correct answer.
    seq->AppendInterval(kClearedPause);
    seq->AppendCallback([clears] {
      if (clears) EventListener::Instance().Emit(EnumEvent::RoundOver, MakeArgs(true));
    });
    seq->AppendCallback([this] { SetMaskMNoVisible(); });
  } else if (info.IsRepeat) {
    AnswerNodeItem* row = nullptr;
    // RepeatIndex counts from 1, so 1 means the first row. Zero, or a number beyond the list,
    // leaves the row null and takes the branch that unlocks the board at once.
    if (info.RepeatIndex >= 1 && static_cast<std::size_t>(info.RepeatIndex) <= _list.size()) {
      row = _list[static_cast<std::size_t>(info.RepeatIndex - 1)].Get();
    }
    if (PlayFeedback* feedback = _Feedback.Get()) feedback->AlreadyFound();
    if (row) {
      PlayUiSound(CustomAudioType::Check);
      row->ShowEffect([this] { SetMaskMNoVisible(); });
    } else {
      // Content whose row numbers do not follow the rows; the board must not stay locked.
      log::Error(kTag, "A repeat names row {}, which the board does not have.", info.RepeatIndex);
      SetMaskMNoVisible();
    }
  } else {
    if (PlayFeedback* feedback = _Feedback.Get()) feedback->WrongWord();
    if (static_cast<std::size_t>(assets->CorrectNum()) == _list.size()) return;
    if (VideoAnsNumber == 0) ShowVideoOnCheapestRow();
  }
  // Runs at once, while the sequence for a correct answer is still to play; its callbacks work on
  // copies and do not need the input.
  ClearInput();
}

void GameController::RefeshAdsState(int key, const EventArgs*) {
  // A Prop event may mean a different gem count, so the choice between the two buttons is made
  // again.
  if (key == static_cast<int>(EnumEvent::Prop)) ApplyHintVariant();
}

void GameController::ApplyHintVariant() {
  AssetController* assets = Assets();
  if (!assets) return;
  const int price = defaultInfo ? defaultInfo->HintTipGem : assets->GetGameDefaultAsset()->HintTipGem;
  // With a price of 30, 29 gems show the video button and 30 show the paid hint, the same
  // comparison OnClickHintToGetReward makes on a click.
  const bool video = assets->GemCoin() < price;
  SetActive(_VideoNode, video);
  SetActive(_HintNode, !video);
}

}  // namespace wp

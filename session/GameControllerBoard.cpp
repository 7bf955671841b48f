// The board of a round: level reset, the question and its answer rows, and the card shown once
// every level is played.
#include "session/GameController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "frame/UtilityText.h"
#include "locale/NumberText.h"
#include "quiz/LevelRules.h"
#include "quiz/TextCase.h"
#include "session/AnswerNodeItem.h"
#include "session/ButtosModule.h"
#include "session/GameControllerParts.h"
#include "session/HitModule.h"
#include "session/RoundPanel.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "state/PendingSettlement.h"
#include "ui/ErrorCard.h"
#include "ui/GameHeadController.h"
#include "ui/HomeScene.h"

namespace wp {

using namespace gamecontroller;  // kTag, Assets(), Language()

// --- level start

void GameController::ClearInfo() {
  AssetController* assets = Assets();
  if (!assets) return;
  // RefreshGameInfo picks the question by this counter, so the reset has to come before the board
  // is built.
  assets->SetRound(0);
  assets->SetErrorNum(0);
  assets->SetCorrectNum(0);
  assets->SetRoundFirst(0);
  assets->SetRoundSecond(0);
  assets->SetRoundThird(0);
  if (ButtosModule* panel = _ButtosModule.Get()) panel->ClearGrade();
  assets->SetGameRecordCurrentAnswer("");
}

void GameController::InitGameInfoAndShow(bool isClear) {
  ClearInput();
  // Lifted here and raised again by RefreshGameInfo while it builds. When there is no level to
  // show, the screen is left unmasked.
  SetMaskMNoVisible();
  SetActive(_NextRoundPanel, true);
  // Has to precede RefreshGameInfo, which would otherwise build the board for the round where the
  // previous level stopped.
  if (isClear) ClearInfo();
  AssetController* assets = Assets();
  if (assets && assets->GetCurrentLevelInfo()) {
    HideAllLevelsCard();
    RefreshGameInfo();
  }
}

void GameController::SetLabel(Observer<Node>& node, const std::string& text) { SetText(node, text); }

void GameController::RefreshGameInfo() {
  AssetController* assets = Assets();
  if (!assets) return;
  const auto level = assets->GetCurrentLevelInfo();
  if (!level) return;
  const int round = assets->Round();
  if (round == 0) {
    // The next level's first board: the settlement that paid for it is over.
    auto pending = PendingSettlement::Load();
    // Only a record at the Charged stage is dropped; one at another stage is left in place.
    if (pending && pending->stage == PendingSettlement::Stage::Charged) PendingSettlement::Clear();
  }

  SetLabel(_HintLabel, SessionText("Hint", "???"));
  // Also undoes the "Complete" label that RefreshSkipText may have set in the round before.
  SetLabel(_NextRound, SessionText("Skip", "???"));
  SetLabel(_RoundLabel, SessionText("NextRound2", "???"));
  SetActive(_Star, false);

  // These four belong to a single round. m_levelVideoWatched is not among them, because it covers
  // the whole level and is reset in TrackEventWhenLevelStart.
  PlayVideoNum = 0;
  hasVideoPlayed = false;
  VideoAnsNumber = 0;
  DelBtnNumber = 0;

  ShowHintPrice(assets->GameGradeNumber());

  if (ButtosModule* panel = _ButtosModule.Get()) panel->OnInit(round, true);
  // Blocks input while the board builds; the last callback of the sequence lifts the mask.
  SetMaskVisible();
  SetActive(_NextRoundPanel, true);

  assets->ResetCurrentScores();
  assets->ResetCurrentAnswer();
  if (assets->TotalPassNum() == 10) assets->SetTotalPassNum(0);
  // Stays empty until the sequence reaches its second callback, about a second and a half later,
  // so code that reads _list before then finds no rows.
  _list.clear();

  // Checks both ends before indexing: with three questions, rounds 0 to 2 pass, while 3 is logged
  // and no board is built.
  if (round < 0 || static_cast<std::size_t>(round) >= level->QuestionItems.size()) {
    log::Error(kTag, "Level {} has no question for round {}.", level->GradeNumber, round);
    return;
  }
  const QuestionItem& question = level->QuestionItems[static_cast<std::size_t>(round)];
  Node* questionNode = _Question.Get();
  if (questionNode) {
    questionNode->SetScale(0);
    SetText(_Question, ToUpper(question.Desc, Language()));
  }

  std::size_t n = question.AnswerItems.size();
  // Capping n keeps the later loops inside _QueList: 10 answers on a board of 8 rows give n = 8,
  // and the last two answers are dropped.
  if (n > _QueList.size()) {
    log::Error(kTag, "Question {} has {} answers but the board has {} rows; the rest are not shown.", question.ID, n,
               _QueList.size());
    n = _QueList.size();
  }
  // The board keeps the level package alive for as long as its sequence may run.
  std::shared_ptr<const CommonLevelInfo> keep = level;
  // A raw pointer into the level package. It is still valid when the later callback runs only
  // because that callback captures keep along with it.
  const QuestionItem* q = &question;

  // The previous board's sequence must stop first, or its remaining callbacks could write the old
  // round's answers into the rows and _list.
  if (m_boardSeq) m_boardSeq->Kill();
  m_boardSeq = Sequence::Create(Ref());
  // Resets all the rows, not just the first n, so nothing of a longer previous board remains: with
  // 5 answers on 8 rows, rows 1 to 5 are shown and 6 to 8 hidden. Row numbers start at 1, list
  // indices at 0.
  m_boardSeq->AppendCallback([this, n] {
    for (std::size_t i = 0; i < _QueList.size(); ++i) {
      if (AnswerNodeItem* row = _QueList[i].Get()) {
        row->OnInit(static_cast<int>(i + 1), i < n);
        row->GetNode().SetActive(i < n);  // a slot without an answer is not a locked answer
      }
    }
  });
  // Sets the timeline: the question grows for 1 s, the rows are filled at 1.5 s, and the badge and
  // the unmasking follow at 2 s. Without a question node the first second falls away and the rest
  // moves forward.
  if (questionNode) m_boardSeq->Append(Tween::Scale(*questionNode, 1, 1.0));
  m_boardSeq->AppendInterval(0.5);
  m_boardSeq->AppendCallback([this, n, q, keep, round] {
    for (std::size_t i = 0; i < n; ++i) {
      AnswerNodeItem* row = _QueList[i].Get();
      if (!row) continue;
      // The second argument rises by 0.2 per row to stagger them: 0.1 for the first row, 0.3 for
      // the second, 0.7 for the fourth.
      row->OnRefesh(q->AnswerItems[i], 0.1 + 0.2 * static_cast<double>(i),
                    [this](const AnswerItem& answer) { OnClickVideoBtn(answer); });
      // What the row adds to the round: doubled in the doubled round.
      row->ShowPoints(RoundPoints(q->AnswerItems[i].Score, round));
      _list.emplace_back(row);
    }
  });
  m_boardSeq->AppendInterval(0.5);
  m_boardSeq->AppendCallback([this] {
    if (ButtosModule* panel = _ButtosModule.Get()) panel->SetRoundScale();
  });
  // Separate from the badge callback and its null check, so the mask is lifted even when the score
  // panel is gone.
  m_boardSeq->AppendCallback([this] { SetMaskMNoVisible(); });
}

void GameController::ShowHintPrice(int grade) {
  Node* pill = _HintNode.Get();
  Node* price = _TipDiaMondText.Get();
  if (!pill || !price) return;
  const bool free = HintIsFree(grade);
  if (Node* gem = pill->FindChild("Gem")) gem->SetActive(!free);
  // The layout's own values are kept on the first call, before the lines below change them. Read
  // later, they could be those of the widened "Free" label, and the price could not return to its
  // place.
  if (m_priceSize.x == 0) m_pricePos = price->Position(), m_priceSize = price->Size();
  price->SetPosition(free ? Vec2{4, m_pricePos.y} : m_pricePos);
  // Without the gem the label may use nearly the whole pill: one 120 wide gives a label 112 wide.
  // Height and vertical position stay as laid out.
  price->SetSize(free ? Vec2{pill->Size().x - 8, m_priceSize.y} : m_priceSize);
  if (Text* t = price->Get<Text>()) {
    t->shrinkToFit = true;
    t->minFontSize = 22;
  }
  SetText(_TipDiaMondText, free ? SessionText("HintFree", "Free") : FormatNumber(TipDiamond));
}

void GameController::ClearBoardView() {
  // Stopped before the rows are emptied, so that a pending callback cannot fill them again.
  if (m_boardSeq) m_boardSeq->Kill();
  for (std::size_t i = 0; i < _QueList.size(); ++i) {
    if (AnswerNodeItem* row = _QueList[i].Get()) {
      row->OnInit(static_cast<int>(i + 1), true);
      // Hides each row whatever its state; the first callback in RefreshGameInfo shows those the
      // next question needs.
      row->GetNode().SetActive(false);
    }
  }
  _list.clear();
  SetText(_Question, "");
  ClearInput();
  if (ButtosModule* panel = _ButtosModule.Get()) {
    panel->OnInit(0, true);
    panel->ClearGrade();
  }
  SetLabel(_NextRound, SessionText("Skip", "???"));
}

// --- the "all levels played" card

void GameController::ShowAllLevelsCard() {
  AssetController* assets = Assets();
  if (!assets) return;
  // The counter must be past the last level of a package that has levels: level 51 of 50 is the
  // end of the game, while a missing level 12 of 50, or a package with none, is a content fault.
  const bool done = assets->GameMaxGradeNumber() > 0 && assets->GameGradeNumber() > assets->GameMaxGradeNumber();
  // HideAllLevelsCard turns the same nodes back on from its own copy of this list, so the two
  // lists must be changed together.
  for (Observer<Node>* part :
       {&_Board, &_QuestionCard, &_WordBack, &_CursorNode, &_NextRoundPanel, &_KeyboardNode, &_ScorePanelNode}) {
    SetActive(*part, false);
  }
  // Not in the list above, so HideAllLevelsCard does not bring it back; the word bar stays hidden
  // when play resumes, as ClearInput leaves it.
  if (HitModule* bar = _HitModule.Get()) bar->GetNode().SetActive(false);
  SetMaskMNoVisible();
  if (!done) {
    // A content fault, not the end of the game: say so, with the way home.
    log::Error(kTag, "There is no level {} to play (the package holds {} levels).", assets->GameGradeNumber(),
               assets->GameMaxGradeNumber());
    // A package without levels gets the general text; otherwise the message names the level that
    // could not be found.
    const std::string message =
        assets->GameMaxGradeNumber() == 0
            ? SessionText("ContentMissingText", "????")
            : Utility::Text::Format(SessionText("LevelMissingText", "????"), assets->GameGradeNumber());
    ErrorCard::Show(GetNode(), SessionText("ContentMissingTitle", "????"), message, SessionText("ButtonHome", "????"),
                    [] {
                      if (SceneManager* scenes = Engine().scenes) scenes->LoadScene(kHomeSceneName);
                    });
    return;
  }
  Node* card = _AllLevelsCard.Get();
  if (!card) return;
  if (Node* home = card->FindChild("HomeButton")) {
    SetText(Observer<Node>(home->FindChild("Text")), SessionText("ButtonHome", "Home"));
    if (Button* b = home->Get<Button>()) {
      // Assigned anew each time the card is shown, replacing the former handler, so one press
      // leads to one quit request.
      b->onClick = {this, [this] {
                      if (GameHeadController* head = _Head.Get()) head->ButtonQuitClickEvent();
                    }};
    }
  }
  if (Node* title = card->FindChild("Title")) SetText(title, SessionText("AllLevelsTitle", "????"));
  if (Node* text = card->FindChild("Text")) SetText(text, SessionText("AllLevelsText", "????"));
  if (Node* stars = card->Find("StarBox/Stars")) {
    // The star count goes through RoundItem where the node carries one, and is otherwise written
    // as plain formatted text.
    if (RoundItem* item = stars->GetBehaviour<RoundItem>()) {
      item->RefeshGrade(assets->TotalStar());
    } else {
      SetText(stars, FormatNumber(assets->TotalStar()));
    }
  }
  card->SetActive(true);
  // Passes 0 because the level counter already points past the last level here.
  if (GameHeadController* head = _Head.Get()) head->ShowLevel(0);
}

bool GameController::AllLevelsCardShown() const { return IsActive(_AllLevelsCard); }

void GameController::HideAllLevelsCard() {
  // InitGameInfoAndShow calls this for each round it shows, so without the card up it must leave
  // the nodes' active states alone.
  if (!AllLevelsCardShown()) return;
  SetActive(_AllLevelsCard, false);
  for (Observer<Node>* part :
       {&_Board, &_QuestionCard, &_WordBack, &_CursorNode, &_NextRoundPanel, &_KeyboardNode, &_ScorePanelNode}) {
    SetActive(*part, true);
  }
}

}  // namespace wp

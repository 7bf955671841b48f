/*
 * Runs the score panel: it turns verdict events into points or strikes, updates the labels and
 * reports the answers. OnHandleEvent unpacks an event and ApplyVerdict either adds points or calls
 * Strike, whose third cross emits RoundOver. Round points and the error count live in the
 * AssetController, while the level's Score and the running animations live here. The panel has to
 * hear verdicts before the GameController, so subscription order matters.
 */
#include "session/ButtosModule.h"

#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "frame/EventListener.h"
#include "frame/UtilityText.h"
#include "locale/NumberText.h"
#include "quiz/Submission.h"
#include "quiz/TextCase.h"
#include "services/BridgeController.h"
#include "session/GameController.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "state/Utils.h"
#include "ui/GlobalController.h"
#include "ui/UiLayouts.h"
#include "ui/UiSound.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>

namespace wp {
namespace {
constexpr const char* kTag = "ButtosModule";
constexpr std::size_t kMaxRejectedWordChars = 25;  // the longest word the word bar takes
}  // namespace

bool ButtosModule::Bind() {
  Binder bind(GetNode(), "GameScene");
  _RoundNode = bind.Find("RoundNode");
  _Round = bind.Find("RoundNode/Round");
  _Rate = bind.Find("Rate");
  RoundText = bind.Find("RoundText");
  _Grade = bind.Find("ScoreBox/Grade");
  _RoundProgress = GetNode().Find("ScoreBox/RoundProgress");  // presentation only: may be missing
  _ProgressFill = GetNode().Find("ProgressBar/Fill");
  bind.Get<Image>("RoundNode/Round");
  bind.Get<Text>("ScoreBox/Grade");
  _WrongNode.clear();
  for (int i = 1; i <= kStrikesPerRound; ++i) _WrongNode.push_back(bind.Find("WrongNode/Mark" + std::to_string(i)));
  // The crosses fly over the board, so they live in a layer drawn above it.
  Node* root = GetNode().Parent();
  if (root) {
    Binder screen(*root, "GameScene");
    _ErrroNode = screen.Find("StrikeLayer/ErrorNode");
    if (!screen.Ok()) return false;
  } else {
    log::Error(kTag, "The score panel needs to sit on the game screen; it has no parent.");
    return false;
  }
  // Remembered because a strike ends with this node moved onto a mark; ApplyVerdict uses the value
  // to put it back.
  if (_ErrroNode) _StartPos = _ErrroNode->Position();
  _BigError = LoadUiLayout("StrikeCross");
  return bind.Ok() && _BigError != nullptr;
}

void ButtosModule::OnEnable() {
  SubscribeVerdicts();
  // Back after the controller: it must hear verdicts after this panel again.
  if (GameController* game = GameController::Instance.Get()) game->ResubscribeVerdicts();
}

void ButtosModule::SubscribeVerdicts() {
  EventListener& bus = EventListener::Instance();
  bus.On(EnumEvent::Answer, {this, &ButtosModule::OnHandleEvent});
  bus.On(EnumEvent::AnswerByHintComplete, {this, &ButtosModule::OnHandleEvent});
  m_subscribed = true;
}

void ButtosModule::OnDisable() {
  EventListener& bus = EventListener::Instance();
  bus.Off(EnumEvent::Answer, {this, &ButtosModule::OnHandleEvent});
  bus.Off(EnumEvent::AnswerByHintComplete, {this, &ButtosModule::OnHandleEvent});
  m_subscribed = false;
}

void ButtosModule::Resubscribe() {
  // A disabled panel has nothing to renew, since OnEnable subscribes it later. The steps below
  // avoid OnEnable, which would also make the controller subscribe again.
  if (!Enabled()) return;
  OnDisable();
  SubscribeVerdicts();
}

// --- round

void ButtosModule::OnInit(int round, bool isInit) {
  SetText(RoundText, Utility::Text::Format("{0}", SessionText("Round", "????")));
  if (_RoundNode) {
    if (m_badge) m_badge->Kill();
    // The badge stays invisible at scale 0 until SetRoundScale grows it.
    _RoundNode->SetScale(0);
  }
  // A round without a sprite keeps the badge image it had.
  if (round >= 0 && round < static_cast<int>(_RoundSprite.size())) {
    if (Node* badge = _Round.Get()) {
      if (Image* image = badge->Get<Image>()) {
        image->sprite = _RoundSprite[static_cast<std::size_t>(round)];
        image->nativeSize = true;
      }
    }
  }
  SetActive(_Rate, IsDoubledRound(round));
  // Without isInit the marks stay as they are. The stored error count is not changed here in
  // either case.
  if (isInit) ShowMarks(0);
  ShowRoundProgress(round);
}

void ButtosModule::ShowRoundProgress(int round) {
  AssetController* assets = AssetController::Instance();
  if (!assets || round < 0) return;
  const int points = round == 0 ? assets->RoundFirst() : round == 1 ? assets->RoundSecond() : assets->RoundThird();
  // The target goes through the same RoundPoints rule as the answers, so the bar and the points
  // gained use one scale.
  const int target = RoundPoints(kQuestionPoints, round);
  SetText(_RoundProgress, FormatNumber(points) + " / " + FormatNumber(target));
  Node* fill = _ProgressFill.Get();
  Image* bar = fill ? fill->Get<Image>() : nullptr;
  if (!bar) return;
  // The bar stops at full while the label shows the true points: with a target of 200, 50 points
  // fill 0.25 and 240 fill 1. A target of 0 gives an empty bar and avoids the division.
  const float to = target > 0 ? std::clamp(static_cast<float>(points) / static_cast<float>(target), 0.0f, 1.0f) : 0;
  if (m_progress) m_progress->Kill();
  // Starts from what the bar shows now, so stopping a running animation causes no jump. Growth
  // takes 0.5 s; a lower or equal value gets no animation time.
  const float from = bar->fillAmount;
  Observer<Node> node(fill);
  m_progress = Tween::Value(Ref(), from, to, to > from ? 0.5 : 0.0, [node](float v) {
    if (Node* n = node.Get()) {
      if (Image* i = n->Get<Image>()) i->fillAmount = v;
    }
  });
}

void ButtosModule::ClearGrade() {
  // A count still running would go on writing the old score over the zero.
  if (m_count) m_count->Kill();
  Score = 0;
  SetText(_Grade, FormatNumber(0));
  // The round's progress starts over with the score (the stored round points may still be the
  // last level's until the new level's first round is built).
  if (m_progress) m_progress->Kill();
  SetText(_RoundProgress, FormatNumber(0) + " / " + FormatNumber(kQuestionPoints));
  if (Node* fill = _ProgressFill.Get()) {
    if (Image* bar = fill->Get<Image>()) bar->fillAmount = 0;
  }
}

void ButtosModule::SetRoundScale() {
  if (Node* node = _RoundNode.Get()) {
    if (m_badge) m_badge->Kill();
    m_badge = Tween::Scale(*node, 1, 0.6);
  }
}

// Gives the centre of each mark in world coordinates, as the target for the flying crosses. Marks
// whose node is gone are left out, so the list can be shorter than _WrongNode or empty.
std::vector<Vec2> ButtosModule::ThreeNodePos() const {
  std::vector<Vec2> out;
  for (const Observer<Node>& mark : _WrongNode) {
    if (Node* m = mark.Get()) out.push_back(m->ToWorld({m->Size().x / 2, m->Size().y / 2}));
  }
  return out;
}

void ButtosModule::ShowMarks(int used) {
  // With 2 used, the first two marks get the _Error sprite and the rest get _Correct.
  for (std::size_t i = 0; i < _WrongNode.size(); ++i) {
    SetSprite(_WrongNode[i], static_cast<int>(i) < used ? _Error : _Correct);
  }
}

// Reads the label and not Score because a count may still be under way; the next one then
// continues from the number on screen.
int ButtosModule::ShownScore() const {
  // The label is grouped as the language writes numbers ("1.500"): read its digits only.
  std::string digits;
  for (char c : TextOf(_Grade)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // A label without digits, such as an empty one, counts as 0.
  return digits.empty() ? 0 : std::atoi(digits.c_str());
}

// --- verdicts

void ButtosModule::OnHandleEvent(int key, const EventArgs* args) {
  if (key != static_cast<int>(EnumEvent::Answer) && key != static_cast<int>(EnumEvent::AnswerByHintComplete)) return;
  const ButtonInfo* info = ArgAs<ButtonInfo>(args, 0);
  if (!info) {
    log::Error(kTag, "A verdict arrived without its ButtonInfo; ignored.");
    return;
  }
  ApplyVerdict(*info);
}

void ButtosModule::ApplyVerdict(const ButtonInfo& info) {
  AssetController* assets = AssetController::Instance();
  if (!assets) {
    log::Error(kTag, "A verdict arrived before the AssetController exists; ignored.");
    return;
  }
  if (Node* strike = _ErrroNode.Get()) strike->SetPosition(_StartPos);

  if (info.IsCorrcet) {
    assets->SetCorrectNum(assets->CorrectNum() + 1);
    const int round = assets->Round();
    const int g = RoundPoints(info, round);
    switch (round) {
      case 0: assets->SetRoundFirst(assets->RoundFirst() + g); break;
      case 1: assets->SetRoundSecond(assets->RoundSecond() + g); break;
      case 2: assets->SetRoundThird(assets->RoundThird() + g); break;
      // Other rounds have no stored total; their points still go into Score.
      default: break;
    }
    // Read while the old count may still be running. If the label shows 130 on its way to 150 and
    // the answer adds 40, the new count runs from 130 to 190.
    const int from = ShownScore();
    Score += g;
    if (Node* label = _Grade.Get()) {
      if (m_count) m_count->Kill();
      m_count = Utils::Main::IncreaseAnim(label->Get<Text>(), from, Score, 0);
    }
    // Has to follow the setters above, since it reads the round's points back from the
    // AssetController.
    ShowRoundProgress(round);
  } else if (!info.IsRepeat) {
    // A wrong word given again costs no strike and is not reported as rejected, though
    // question_submit is still sent for it.
    Strike();
  }

  nlohmann::json props = {{"level", assets->GameGradeNumber()},
                          {"question_id", info.QuestionId},
                          {"answer_id", info.AnswerIdx},
                          {"is_answer_right", info.IsCorrcet}};
  BridgeController::Instance().TrackEvent("question_submit", props);
  if (!info.IsCorrcet && !info.IsRepeat) ReportRejectedWord(info);
}

void ButtosModule::ReportRejectedWord(const ButtonInfo& info) {
  const GlobalController* global = GlobalController::Instance();
  // Reporting is off only when the configuration says so; without a GlobalController it goes
  // ahead.
  if (global && !global->GetGlobalConfig().TrackRejectedWords) return;
  AssetController* assets = AssetController::Instance();
  // Used without a null check because ApplyVerdict returns early when there is no AssetController;
  // another caller would have to make the same check.
  const LanguageType language = assets->CurrentLanguageType();
  // Cut after upper-casing, which can lengthen a word, so the limit holds for the text that is
  // sent.
  const std::string word(CharPrefix(ToUpper(info.Msg, language), kMaxRejectedWordChars));
  BridgeController::Instance().TrackEvent("word_rejected", nlohmann::json{{"level", assets->GameGradeNumber()},
                                                                          {"question_id", info.QuestionId},
                                                                          {"language", LanguageTypeName(language)},
                                                                          {"word", word}});
}

void ButtosModule::Strike() {
  AssetController* assets = AssetController::Instance();
  PlayUiSound(CustomAudioType::AnswerWrong);
  // k is the number of strikes before this one. The new count is stored at once, so a wrong
  // verdict during the flight sees it, while the marks and the end of the round wait for finish.
  const int k = assets->ErrorNum();
  assets->SetErrorNum(k + 1);

  Node* strike = _ErrroNode.Get();
  const Layout* templ = _BigError.get();
  const std::vector<Vec2> marks = ThreeNodePos();
  // Captures k by value, so the marks match this strike even if the stored count has moved on. For
  // k = 0 or 1 play goes on, with the skip text refreshed at the second strike; k = 2 is the third
  // strike and ends the round as lost.
  auto finish = [this, k] {
    ShowMarks(k + 1);
    SetActive(_ErrroNode, false);
    if (k + 1 > 2) {
      EventListener::Instance().Emit(EnumEvent::RoundOver, MakeArgs(false));
    } else if (GameController* game = GameController::Instance.Get()) {
      game->SetMaskMNoVisible();
      if (k + 1 == 2) game->RefreshSkipText();
    }
  };
  // With nothing to animate, the outcome is applied at once, so a missing node or layout cannot
  // hold up the round.
  if (!strike || !templ || marks.empty()) {
    finish();
    return;
  }
  if (m_strikeSeq) m_strikeSeq->Kill();
  strike->SetActive(true);
  strike->SetScale(1);
  // Makes one cross for each strike so far: one at the first, three at the third.
  const std::vector<Node*> crosses = Utils::Main::BatchCreate(strike, templ, k + 1, false);
  // The crosses sit side by side in the middle of the strike node.
  const float gap = 12;
  const Vec2 size = crosses.empty() ? Vec2{} : crosses.front()->Size();
  // In a node 300 wide, three crosses of 80 take 3 * 80 + 2 * 12 = 264, so the first starts at 18
  // and the others at 110 and 202.
  const float total = static_cast<float>(crosses.size()) * size.x + static_cast<float>(crosses.size() - 1) * gap;
  float x = (strike->Size().x - total) / 2;
  for (Node* cross : crosses) {
    cross->SetRect(x, (strike->Size().y - size.y) / 2, size.x, size.y);
    x += size.x + gap;
  }
  // Strike k flies to mark k, counted from 0. If fewer marks were found, the last one is used,
  // which keeps the index in range; the list is not empty here.
  const Vec2 target = marks[std::min<std::size_t>(static_cast<std::size_t>(k), marks.size() - 1)];
  // The steps add up to 1.5 s: the crosses are shown, shrink to half size, pause and fly to the
  // mark. Only then does finish change the marks and hide the crosses.
  m_strikeSeq = Sequence::Create(Ref(), {
                                            Sequence::Interval{0.5},
                                            Tween::Scale(*strike, 0.5f, 0.5),
                                            Sequence::Interval{0.2},
                                            Tween::Move(*strike, target, 0.3),
                                        });
  m_strikeSeq->OnComplete(finish);
}

}  // namespace wp

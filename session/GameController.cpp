#include "session/GameController.h"

#include "audio/AudioController.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Tween.h"
#include "engine/Utf8.h"
#include "frame/EventListener.h"
#include "quiz/LevelRules.h"
#include "quiz/Submission.h"
#include "quiz/TextCase.h"
#include "services/BridgeController.h"
#include "ui/ClickController.h"
#include "services/RewardVideoType.h"
#include "session/AnswerNodeItem.h"
#include "session/ButtosModule.h"
#include "session/HitModule.h"
#include "session/InputModule.h"
#include "session/RoundPanel.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "ui/GameHeadController.h"
#include "ui/PopupController.h"
#include "ui/UiSound.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <functional>

namespace wp {
namespace {

constexpr const char* kTag = "GameController";

AssetController* Assets() { return AssetController::Instance(); }

LanguageType Language() {
  AssetController* assets = Assets();
  return assets ? assets->CurrentLanguageType() : LanguageType::English;
}

// "MoneyCoin", "MoneyGem", or the id in decimal.
std::string ResourceName(int id) {
  switch (static_cast<AssetType>(id)) {
    case AssetType::MoneyCoin: return "MoneyCoin";
    case AssetType::MoneyGem: return "MoneyGem";
  }
  return std::to_string(id);
}

void AddToTally(AwardItemList& list, int id, int count) {
  for (AwardItem& item : list) {
    if (item.ID == id) {
      item.Amount += count;
      return;
    }
  }
  list.push_back({id, count});
}

nlohmann::json TallyJson(const AwardItemList& list) {
  nlohmann::json out = nlohmann::json::object();
  for (const AwardItem& item : list) out[ResourceName(item.ID)] = item.Amount;
  return out;
}

void ShowNoVideoNotice() { PopupController::ShowGameTipsEvent("", true); }

// A rewarded video whose end runs `reward`; the "no video" notice when none can play or it fails.
void ShowVideoOrNotice(AssetController& assets, RewardVideoType type, std::function<void()> reward) {
  if (!assets.ShowRewardVideoAds(type, std::move(reward), [] { ShowNoVideoNotice(); })) ShowNoVideoNotice();
}

// The verdict for an answer the player is given (by a hint or a video), as the typed `spelling`
// would get it.
ButtonInfo GivenAnswer(const QuestionItem& question, const AnswerItem& answer, const std::string& spelling) {
  ButtonInfo info = ScoreAgainst(question, spelling);
  info.IsCorrcet = true;
  info.AnswerIdx = answer.AnswerIdx;
  return info;
}

}  // namespace

GameController::GameController() : SceneController(Screen::Game) { Instance = this; }

GameController::~GameController() = default;

// === binding and screen start ==================================================================

bool GameController::Bind() {
  Binder bind(GetNode(), "GameScene");
  _Input = bind.Find("WordBar/SelfAnswer/SelfAnswerText");
  _Question = bind.Find("QuestionCard/Question");
  _QuestionCard = bind.Find("QuestionCard");
  _Mask = bind.Find("Mask");
  _NextRoundPanel = bind.Find("NextRoundPanel");
  _HintNode = bind.Find("NextRoundPanel/HintButton/HintNode");
  _VideoNode = bind.Find("NextRoundPanel/HintButton/VideoNode");
  _TipDiaMondText = bind.Find("NextRoundPanel/HintButton/HintNode/TipDiaMondText");
  _HintLabel = bind.Find("NextRoundPanel/HintButton/HintLabel");
  _NextRound = bind.Find("NextRoundPanel/SkipButton/NextRound");
  _RoundLabel = bind.Find("NextRoundPanel/SkipButton/RoundLabel");
  _Star = bind.Find("Star");
  _StarEnd = bind.Find("ScorePanel/ScoreBox/StarIcon");
  _AllLevelsCard = bind.Find("AllLevelsCard");
  _Board = bind.Find("Board");
  _WordBack = bind.Find("InputBack");
  _ScorePanelNode = bind.Find("ScorePanel");
  _KeyboardNode = bind.Find("InputModule");
  _CursorNode = bind.Find("Cursor");
  bind.Get<Text>("QuestionCard/Question");
  if (Button* b = bind.Get<Button>("NextRoundPanel/HintButton")) b->onClick = {this, [this] { OnClickHintToGetReward(); }};
  if (Button* b = bind.Get<Button>("NextRoundPanel/SkipButton")) b->onClick = {this, [this] { OnClickHintToNext(); }};

  auto companion = [&]<class T>(Observer<T>& slot, const char* path) {
    Node* node = bind.Find(path);
    T* behaviour = node ? node->GetBehaviour<T>() : nullptr;
    if (node && !behaviour) log::Error(kTag, "Node '{}' of the game screen has no {} attached.", path, typeid(T).name());
    slot = behaviour;
    return behaviour != nullptr;
  };
  bool ok = companion(_HitModule, "WordBar");
  ok &= companion(_RoundPanel, "RoundPanel");
  ok &= companion(_ButtosModule, "ScorePanel");
  ok &= companion(_InputModule, "InputModule");
  ok &= companion(_Head, "Header");

  _QueList.clear();
  if (Node* board = _Board.Get()) {
    for (std::size_t i = 0; i < board->ChildCount(); ++i) {
      if (auto* row = board->Child(i)->GetBehaviour<AnswerNodeItem>()) _QueList.emplace_back(row);
    }
  }
  if (_QueList.empty()) {
    log::Error(kTag, "The game screen's board has no answer rows.");
    ok = false;
  }
  return ok && bind.Ok();
}

void GameController::Awake() {
  if (AssetController* assets = Assets()) assets->SetPlaySession(this);
}

void GameController::OnEnable() { Subscribe(); }
void GameController::OnDisable() { Unsubscribe(); }
void GameController::OnDestroy() { Unsubscribe(); }

void GameController::Subscribe() {
  if (m_subscribed) return;
  // The score panel must apply a verdict before this controller reads the round scores.
  if (ButtosModule* panel = _ButtosModule.Get()) panel->Resubscribe();
  EventListener& bus = EventListener::Instance();
  bus.On(EnumEvent::Input, {this, &GameController::OnInputValueChange});
  bus.On(EnumEvent::Answer, {this, &GameController::Refesh});
  bus.On(EnumEvent::RoundOver, {this, &GameController::OnRoundOver});
  bus.On(EnumEvent::Prop, {this, &GameController::RefeshAdsState});
  m_subscribed = true;
}

void GameController::ResubscribeVerdicts() {
  if (!m_subscribed) return;
  EventListener& bus = EventListener::Instance();
  bus.Off(EnumEvent::Answer, {this, &GameController::Refesh});
  bus.On(EnumEvent::Answer, {this, &GameController::Refesh});
}

void GameController::Unsubscribe() {
  if (!m_subscribed) return;
  EventListener& bus = EventListener::Instance();
  bus.Off(EnumEvent::Input, {this, &GameController::OnInputValueChange});
  bus.Off(EnumEvent::Answer, {this, &GameController::Refesh});
  bus.Off(EnumEvent::RoundOver, {this, &GameController::OnRoundOver});
  bus.Off(EnumEvent::Prop, {this, &GameController::RefeshAdsState});
  m_subscribed = false;
}

void GameController::Start() {
  if (m_started) return;
  m_started = true;
  AssetController* assets = Assets();
  if (!assets) {
    log::Error(kTag, "The game screen started without an AssetController; nothing to play.");
    return;
  }
  // Subscribed again now that every companion is in place, so the score panel comes first.
  Unsubscribe();
  Subscribe();

  SetMaskMNoVisible();
  if (assets->TotalPassNum() == 10) assets->SetTotalPassNum(0);
  defaultInfo = assets->GetGameDefaultAsset();
  ApplyHintVariant();
  SetActive(_NextRoundPanel, false);
  ClearInfo();
  if (HitModule* bar = _HitModule.Get()) bar->GetNode().SetActive(false);
  if (GameHeadController* head = _Head.Get()) head->OnShopOrGameChangeSetting(false);
  if (AudioController* audio = AudioController::Instance()) audio->PlayMusic();

  if (RoundPanel* banner = _RoundPanel.Get()) {
    banner->GetNode().SetActive(true);
    banner->PlayAnimator(false);
  }
  if (assets->GetCurrentLevelInfo()) TrackEventWhenLevelStart();
}

// === level and round flow ======================================================================

void GameController::ClearInfo() {
  AssetController* assets = Assets();
  if (!assets) return;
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
  SetMaskMNoVisible();
  SetActive(_NextRoundPanel, true);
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

  SetLabel(_HintLabel, SessionText("Hint", "???"));
  SetLabel(_NextRound, SessionText("Skip", "???"));
  SetLabel(_RoundLabel, SessionText("NextRound2", "???"));
  SetActive(_Star, false);

  PlayVideoNum = 0;
  hasVideoPlayed = false;
  VideoAnsNumber = 0;
  DelBtnNumber = 0;

  SetText(_TipDiaMondText, std::to_string(HintIsFree(assets->GameGradeNumber()) ? 0 : TipDiamond));

  if (ButtosModule* panel = _ButtosModule.Get()) panel->OnInit(round, true);
  SetMaskVisible();
  SetActive(_NextRoundPanel, true);

  assets->ResetCurrentScores();
  assets->ResetCurrentAnswer();
  if (assets->TotalPassNum() == 10) assets->SetTotalPassNum(0);
  _list.clear();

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
  if (n > _QueList.size()) {
    log::Error(kTag, "Question {} has {} answers but the board has {} rows; the rest are not shown.", question.ID,
               n, _QueList.size());
    n = _QueList.size();
  }
  // The board keeps the level package alive for as long as its sequence may run.
  std::shared_ptr<const CommonLevelInfo> keep = level;
  const QuestionItem* q = &question;

  if (m_boardSeq) m_boardSeq->Kill();
  m_boardSeq = Sequence::Create(Ref());
  m_boardSeq->AppendCallback([this, n] {
    for (std::size_t i = 0; i < _QueList.size(); ++i) {
      if (AnswerNodeItem* row = _QueList[i].Get()) {
        row->OnInit(static_cast<int>(i + 1), i < n);
        row->GetNode().SetOpacity(i < n ? 1.0f : 0.35f);  // slots without an answer stay in the back
      }
    }
  });
  if (questionNode) m_boardSeq->Append(Tween::Scale(*questionNode, 1, 1.0));
  m_boardSeq->AppendInterval(0.5);
  m_boardSeq->AppendCallback([this, n, q, keep] {
    for (std::size_t i = 0; i < n; ++i) {
      AnswerNodeItem* row = _QueList[i].Get();
      if (!row) continue;
      row->OnRefesh(q->AnswerItems[i], 0.1 + 0.2 * static_cast<double>(i),
                    [this](const AnswerItem& answer) { OnClickVideoBtn(answer); });
      _list.emplace_back(row);
    }
  });
  m_boardSeq->AppendInterval(0.5);
  m_boardSeq->AppendCallback([this] {
    if (ButtosModule* panel = _ButtosModule.Get()) panel->SetRoundScale();
  });
  m_boardSeq->AppendCallback([this] { SetMaskMNoVisible(); });
}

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
  if (assets->Round() > 2) {
    Settlement();
    return;
  }
  const int token = ++m_nextRoundToken;
  if (!hasVideoPlayed) {
    assets->SetGameIsPlayVideo(0);
    Observer<GameController> self(this);
    auto next = [self, token] {
      if (AssetController* a = AssetController::Instance()) a->SetGameIsPlayVideo(0);
      if (GameController* game = self.Get()) game->ContinueToNextRound(token);
    };
    if (assets->ShowInterstitialAds(next, next, "NextRound")) return;  // continues when the ad ends
    assets->SetGameIsPlayVideo(0);
  }
  ContinueToNextRound(token);
}

void GameController::ContinueToNextRound(int token) {
  // Close and failure of one interstitial, or a stale one, never start a round twice.
  if (token != m_nextRoundToken) return;
  ++m_nextRoundToken;
  AssetController* assets = Assets();
  if (!assets || !assets->GetCurrentLevelInfo()) return;
  RoundPanel* banner = _RoundPanel.Get();
  if (!banner) return;
  banner->GetNode().SetActive(true);
  banner->PlayAnimator(false);
  SetMaskMNoVisible();
  assets->SetErrorNum(0);
  assets->SetCorrectNum(0);
}

void GameController::Settlement() {
  AssetController* assets = Assets();
  if (!assets) return;
  const int grade = assets->GameGradeNumber();
  assets->SetGameGradeNumber(grade + 1);
  assets->SetTotalPassNum(assets->TotalPassNum() + 1);
  assets->SetTotalStar(assets->TotalStar() + assets->RoundFirst() + assets->RoundSecond() + assets->RoundThird());
  GameFinishEvent();
  SetMaskMNoVisible();
  TrackEventWhenLevelEnd(grade);
}

void GameController::GameFinishEvent() {
  if (GameHeadController* head = _Head.Get()) head->OnShopOrGameChangeSetting(false);
  PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
}

void GameController::ReplayBanner(bool isClear) {
  RoundPanel* banner = _RoundPanel.Get();
  if (!banner) return;
  banner->GetNode().SetActive(true);
  banner->PlayAnimator(isClear);
}

Vec2 GameController::HeaderCoinPosition() const {
  if (GameHeadController* head = _Head.Get()) return head->CoinPosition();
  return {};
}

// === typing ====================================================================================

void GameController::OnInputValueChange(int key, const EventArgs* args) {
  if (key != static_cast<int>(EnumEvent::Input)) return;
  const std::size_t count = ArgCount(args);
  if (count == 0) return;
  const std::string typed = ArgString(args, count - 1);

  if (typed == "Del") {
    if (m_input.empty()) return;
    utf8::PopBack(m_input);
    ++DelBtnNumber;
    if (DelBtnNumber >= kDeletesBeforeVideoOffer && VideoAnsNumber == 0) ShowVideoOnCheapestRow();
  } else {
    if (typed == " " && m_input.empty()) return;
    if (utf8::Length(m_input) + utf8::Length(typed) > static_cast<std::size_t>(kMaxInputLength)) return;
    m_input += typed;
  }
  if (HitModule* bar = _HitModule.Get()) {
    bar->GetNode().SetActive(!m_input.empty());
    bar->OnInputStr(m_input);
  }
  SetText(_Input, m_input);
}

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
    if (!cheapest || row->Item().Score < cheapest->Item().Score) cheapest = row;
  }
  if (!cheapest) return false;
  cheapest->ShowAds();
  return true;
}

// === verdicts ==================================================================================

void GameController::Refesh(int key, const EventArgs* args) {
  if (key != static_cast<int>(EnumEvent::Answer)) return;
  const ButtonInfo* found = ArgAs<ButtonInfo>(args, 0);
  if (!found) {
    log::Error(kTag, "Answer arrived without its ButtonInfo; ignored.");
    return;
  }
  const ButtonInfo info = *found;
  AssetController* assets = Assets();
  if (!assets) return;
  SetMaskVisible();

  if (info.IsCorrcet) {
    const int round = assets->Round();
    const int score = round == 0 ? assets->RoundFirst() : round == 1 ? assets->RoundSecond() : assets->RoundThird();
    const bool clears = ClearsRound(score, round);
    const LanguageType language = Language();
    const std::string msg = ToUpper(info.Msg, language);

    Sequence::Ptr seq = Sequence::Create(Ref());
    seq->AppendCallback([this, info, msg, language] {
      AnswerNodeItem* last = nullptr;
      for (const Observer<AnswerNodeItem>& slot : _list) {
        AnswerNodeItem* row = slot.Get();
        if (!row || row->Item().Score != info.Grade) continue;
        const auto& words = row->Item().Words;
        const bool named = std::any_of(words.begin(), words.end(),
                                       [&](const std::string& w) { return ToUpper(w, language) == msg; });
        if (!named) continue;
        row->OnAnswer(info.Msg);
        row->PlayAnimation();
        last = row;
      }
      Node* star = _Star.Get();
      if (star && last && last->_Grade) {
        Node& grade = *last->_Grade;
        star->SetWorldPosition(grade.ToWorld({grade.Size().x / 2, grade.Size().y / 2}));
        star->SetScale(1);
        star->SetActive(true);
        if (Node* end = _StarEnd.Get()) Tween::Move(*star, end->ToWorld({end->Size().x / 2, end->Size().y / 2}), 0.4);
      }
    });
    seq->AppendInterval(0.4);
    seq->AppendCallback([this] { SetActive(_Star, false); });
    seq->AppendInterval(1.5);
    seq->AppendCallback([clears] {
      if (clears) EventListener::Instance().Emit(EnumEvent::RoundOver, MakeArgs(true));
    });
    seq->AppendCallback([this] { SetMaskMNoVisible(); });
  } else if (info.IsRepeat) {
    AnswerNodeItem* row = nullptr;
    if (info.RepeatIndex >= 1 && static_cast<std::size_t>(info.RepeatIndex) <= _list.size()) {
      row = _list[static_cast<std::size_t>(info.RepeatIndex - 1)].Get();
    }
    if (row) {
      PlayUiSound(CustomAudioType::Check);
      row->ShowEffect([this] { SetMaskMNoVisible(); });
    } else {
      // Content whose row numbers do not follow the rows; the board must not stay locked.
      log::Error(kTag, "A repeat names row {}, which the board does not have.", info.RepeatIndex);
      SetMaskMNoVisible();
    }
  } else {
    if (static_cast<std::size_t>(assets->CorrectNum()) == _list.size()) return;
    if (VideoAnsNumber == 0) ShowVideoOnCheapestRow();
  }
  ClearInput();
}

void GameController::RefeshAdsState(int key, const EventArgs*) {
  if (key == static_cast<int>(EnumEvent::Prop)) ApplyHintVariant();
}

void GameController::ApplyHintVariant() {
  AssetController* assets = Assets();
  if (!assets) return;
  const int price = defaultInfo ? defaultInfo->HintTipGem : assets->GetGameDefaultAsset()->HintTipGem;
  const bool video = assets->GemCoin() < price;
  SetActive(_VideoNode, video);
  SetActive(_HintNode, !video);
}

// === hints and videos ==========================================================================

const QuestionItem* GameController::CurrentQuestion() const {
  AssetController* assets = Assets();
  if (!assets) return nullptr;
  const auto level = assets->GetCurrentLevelInfo();
  const int round = assets->Round();
  if (!level || round < 0 || static_cast<std::size_t>(round) >= level->QuestionItems.size()) return nullptr;
  // The package outlives this call: the asset controller holds it.
  return &level->QuestionItems[static_cast<std::size_t>(round)];
}

void GameController::EmitAnswer(const ButtonInfo& info) { EventListener::Instance().Emit(EnumEvent::Answer, MakeArgs(info)); }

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
  const int price = defaultInfo ? defaultInfo->HintTipGem : assets->GetGameDefaultAsset()->HintTipGem;
  if (assets->GemCoin() < price) {
    Observer<GameController> self(this);
    ShowVideoOrNotice(*assets, RewardVideoType::AnswerVideo, [self] {
      if (GameController* game = self.Get()) {
        game->NoteVideoWatched();
        game->RevealOneAnswer();
      }
    });
    return;
  }
  if (assets->MinusPropCountEvent(AssetType::MoneyGem, price, "PlayLevel")) RevealOneAnswer();
}

void GameController::RevealOneAnswer() {
  AssetController* assets = Assets();
  const QuestionItem* question = CurrentQuestion();
  if (!assets || !question) return;
  if (static_cast<std::size_t>(assets->CorrectNum()) >= _list.size()) return;

  int lowest = INT_MAX;
  for (const Observer<AnswerNodeItem>& slot : _list) {
    if (AnswerNodeItem* row = slot.Get(); row && !row->IsRight()) lowest = std::min(lowest, row->Item().Score);
  }
  if (lowest == INT_MAX) return;
  const LanguageType language = Language();
  for (std::size_t i = 0; i < question->AnswerItems.size(); ++i) {
    const AnswerItem& answer = question->AnswerItems[i];
    if (answer.Score != lowest || answer.Words.empty()) continue;
    const std::string spelling = ToUpper(answer.Words.front(), language);
    if (assets->CheckIsAnswer(spelling)) continue;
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
    AssetController* a = AssetController::Instance();
    if (!game || !a) return;
    game->NoteVideoWatched();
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
    if (position >= 0 && a->CheckCurrentScore(position)) return;
    const ButtonInfo info = GivenAnswer(*question, item, spelling);
    a->SetCurrentAnswer(ToUpper(spelling, a->CurrentLanguageType()));
    game->EmitAnswer(info);
  });
}

// === round completion ==========================================================================

void GameController::StartInvincibleJMJCor(bool bHintCompleted) {
  Loop* loop = Loop::Current();
  if (!loop) return;
  if (m_completion && loop->IsScheduled(m_completion)) return;  // one completion per round
  m_completion = loop->Start(Ref(), InvincibleJMJCor(bHintCompleted));
}

Routine GameController::InvincibleJMJCor(bool bHintCompleted) {
  SetMaskVisible();
  AssetController* assets = Assets();
  const auto level = assets ? assets->GetCurrentLevelInfo() : nullptr;
  const int round = assets ? assets->Round() : -1;
  if (!level || round < 0 || static_cast<std::size_t>(round) >= level->QuestionItems.size()) co_return;
  const QuestionItem& question = level->QuestionItems[static_cast<std::size_t>(round)];
  const LanguageType language = Language();

  struct Pair {
    Observer<AnswerNodeItem> row;
    std::size_t answer;
  };
  std::vector<Pair> pairs;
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

  if (pairs.empty()) {
    co_await Wait(3);
    OnRoundNext();
    co_return;
  }
  const int interval = pairs.front().row ? pairs.front().row->AnimationCount() / 2 : 0;
  for (const Pair& pair : pairs) {
    AnswerNodeItem* row = pair.row.Get();
    if (!row) continue;
    const AnswerItem& answer = question.AnswerItems[pair.answer];
    const std::string& spelling = answer.Words.front();
    row->OnAnswer(spelling);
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

// === for the companions ========================================================================

void GameController::SetMaskMNoVisible() { SetActive(_Mask, false); }
void GameController::SetMaskVisible() { SetActive(_Mask, true); }
bool GameController::MaskVisible() const { return IsActive(_Mask); }

void GameController::RefreshSkipText() { SetText(_NextRound, SessionText("Complete", "???")); }

int GameController::_RoundInde() const {
  AssetController* assets = Assets();
  return assets ? assets->Round() : 0;
}

// === analytics and tallies =====================================================================

void GameController::TrackEventWhenLevelStart() {
  if (m_levelStartReported) return;
  AssetController* assets = Assets();
  if (!assets) return;
  m_levelStartReported = true;
  m_levelVideoWatched = false;
  if (GameHeadController* head = _Head.Get()) head->ShowLevel(assets->GameGradeNumber());
  if (ClickController* idle = ClickController::Instance()) idle->GameClearTotalTime();  // two idle ads a level
  BridgeController& bridge = BridgeController::Instance();
  bridge.TrackEvent("level_start", nlohmann::json{{"level", assets->GameGradeNumber()}});
  bridge.TimeEvent("level_end");
}

void GameController::TrackEventWhenLevelEnd(int grade) {
  nlohmann::json props = {{"level", grade}, {"game_success", true}};
  if (!AddPropItems.empty()) props["resource_obtain"] = TallyJson(AddPropItems);
  if (!MinusPropItems.empty()) props["resource_cost"] = TallyJson(MinusPropItems);
  BridgeController::Instance().TrackEvent("level_end", props);
  // Each gain and spend is reported with exactly one level: the next report starts from here.
  AddPropItems.clear();
  MinusPropItems.clear();
  m_levelStartReported = false;
}

void GameController::AddAddPropEvent(int propType, int count) { AddToTally(AddPropItems, propType, count); }
void GameController::AddMinusPropEvent(int propType, int count) { AddToTally(MinusPropItems, propType, count); }

// === the "all levels played" card ==============================================================

void GameController::ShowAllLevelsCard() {
  AssetController* assets = Assets();
  if (!assets) return;
  const bool done = assets->GameMaxGradeNumber() > 0 && assets->GameGradeNumber() > assets->GameMaxGradeNumber();
  if (!done) {
    log::Error(kTag, "There is no level {} to play (the package holds {} levels).", assets->GameGradeNumber(),
               assets->GameMaxGradeNumber());
    return;
  }
  for (Observer<Node>* part : {&_Board, &_QuestionCard, &_WordBack, &_CursorNode, &_NextRoundPanel, &_KeyboardNode,
                               &_ScorePanelNode}) {
    SetActive(*part, false);
  }
  if (HitModule* bar = _HitModule.Get()) bar->GetNode().SetActive(false);
  SetMaskMNoVisible();
  Node* card = _AllLevelsCard.Get();
  if (!card) return;
  if (Node* title = card->FindChild("Title")) SetText(title, SessionText("AllLevelsTitle", "????"));
  if (Node* text = card->FindChild("Text")) SetText(text, SessionText("AllLevelsText", "????"));
  if (Node* stars = card->Find("StarBox/Stars")) {
    if (RoundItem* item = stars->GetBehaviour<RoundItem>()) {
      item->RefeshGrade(assets->TotalStar());
    } else {
      SetText(stars, std::to_string(assets->TotalStar()));
    }
  }
  card->SetActive(true);
  if (GameHeadController* head = _Head.Get()) head->ShowLevel(0);
}

bool GameController::AllLevelsCardShown() const { return IsActive(_AllLevelsCard); }

void GameController::HideAllLevelsCard() {
  if (!AllLevelsCardShown()) return;
  SetActive(_AllLevelsCard, false);
  for (Observer<Node>* part : {&_Board, &_QuestionCard, &_WordBack, &_CursorNode, &_NextRoundPanel, &_KeyboardNode,
                               &_ScorePanelNode}) {
    SetActive(*part, true);
  }
}

}  // namespace wp

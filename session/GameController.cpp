/*
 * Binds the game screen's nodes and companions, holds its four bus subscriptions, runs the
 * one-time start and gathers what a level gained and cost for its closing report. Bind fills the
 * observers that the other methods read; Start then renews the subscriptions, resets the level and
 * hands control to the round banner. Order on the bus matters: the score panel has to handle a
 * verdict ahead of this controller, so the panel subscribes first. The two tallies and
 * m_levelStartReported carry state from one level report to the next.
 */
#include "session/GameController.h"

#include "audio/AudioController.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "frame/EventListener.h"
#include "services/BridgeController.h"
#include "session/AnswerNodeItem.h"
#include "session/ButtosModule.h"
#include "session/GameControllerParts.h"
#include "session/HitModule.h"
#include "session/InputModule.h"
#include "session/PlayFeedback.h"
#include "session/RoundPanel.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "ui/ClickController.h"
#include "ui/GameHeadController.h"

#include <nlohmann/json.hpp>

namespace wp {

using namespace gamecontroller;  // kTag, Assets(), Language()

namespace {

// "MoneyCoin", "MoneyGem", or the id in decimal.
std::string ResourceName(int id) {
  // An id that matches neither case leaves the switch and becomes decimal text, so an unlisted
  // resource still gets a key of its own in the report.
  switch (static_cast<AssetType>(id)) {
    case AssetType::MoneyCoin: return "MoneyCoin";
    case AssetType::MoneyGem: return "MoneyGem";
  }
  return std::to_string(id);
}

// Keeps one entry per id: adding 5 and then 3 of the same id leaves a single entry of 8. TallyJson
// relies on this, because a second entry with the same id would overwrite the first under its key.
void AddToTally(AwardItemList& list, int id, int count) {
  for (AwardItem& item : list) {
    if (item.ID == id) {
      item.Amount += count;
      return;
    }
  }
  list.push_back({id, count});
}

// Starts from an explicit object because a default nlohmann value is null, which is what an empty
// list would otherwise yield.
nlohmann::json TallyJson(const AwardItemList& list) {
  nlohmann::json out = nlohmann::json::object();
  for (const AwardItem& item : list) out[ResourceName(item.ID)] = item.Amount;
  return out;
}

}  // namespace

GameController::GameController() : SceneController(Screen::Game) { Instance = this; }

GameController::~GameController() = default;

// --- binding and screen start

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
  if (Button* b = bind.Get<Button>("NextRoundPanel/HintButton"))
    b->onClick = {this, [this] { OnClickHintToGetReward(); }};
  if (Button* b = bind.Get<Button>("NextRoundPanel/SkipButton")) b->onClick = {this, [this] { OnClickHintToNext(); }};

  // Fills the slot even when the lookup fails, so a slot from an earlier Bind never keeps its old
  // target. A missing node and a node without the behaviour both give false, but only the second
  // is logged here.
  auto companion = [&]<class T>(Observer<T>& slot, const char* path) {
    Node* node = bind.Find(path);
    T* behaviour = node ? node->GetBehaviour<T>() : nullptr;
    if (node && !behaviour)
      log::Error(kTag, "Node '{}' of the game screen has no {} attached.", path, typeid(T).name());
    slot = behaviour;
    return behaviour != nullptr;
  };
  // Combined with &= rather than &&, so each lookup runs even after a failure: the remaining slots
  // are still filled and their faults logged in the same pass.
  bool ok = companion(_HitModule, "WordBar");
  ok &= companion(_RoundPanel, "RoundPanel");
  ok &= companion(_ButtosModule, "ScorePanel");
  ok &= companion(_InputModule, "InputModule");
  ok &= companion(_Head, "Header");
  // Left out of ok: the screen binds without it, and its users check for null.
  _Feedback = GetNode().GetBehaviour<PlayFeedback>();

  // Emptied first so that binding twice does not list the rows twice. Child order on the board
  // becomes answer order, since RefreshGameInfo gives answer i to _QueList[i]; children without an
  // AnswerNodeItem are skipped.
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
// Destruction may follow a disable that has already unsubscribed; m_subscribed turns the second
// call into a no-op.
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

// Off followed by On moves just the verdict handler to the back of the list; the other three keep
// their places. While unsubscribed there is nothing to move, and the next Subscribe sets the order
// itself.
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
  // Set before the asset check, so a start that fails for want of an AssetController is not tried
  // again by a later call.
  m_started = true;
  AssetController* assets = Assets();
  if (!assets) {
    log::Error(kTag, "The game screen started without an AssetController; nothing to play.");
    return;
  }
  // Subscribed again now that every companion is in place, so the score panel comes first.
  Unsubscribe();
  // Needs the Unsubscribe before it: with m_subscribed still set, this call would return at once
  // and leave the order as it was.
  Subscribe();

  SetMaskMNoVisible();
  // The counter starts over once it reaches 10. RefreshGameInfo repeats the check for each board,
  // since Start runs only once per screen.
  if (assets->TotalPassNum() == 10) assets->SetTotalPassNum(0);
  defaultInfo = assets->GetGameDefaultAsset();
  ApplyHintVariant();
  SetActive(_NextRoundPanel, false);
  ClearInfo();
  if (HitModule* bar = _HitModule.Get()) bar->GetNode().SetActive(false);
  if (GameHeadController* head = _Head.Get()) head->OnShopOrGameChangeSetting(false);
  if (AudioController* audio = AudioController::Instance()) audio->PlayMusic();

  // No board is built here. The banner calls InitGameInfoAndShow when it has finished, and that
  // shows the panel hidden above.
  if (RoundPanel* banner = _RoundPanel.Get()) {
    banner->GetNode().SetActive(true);
    banner->PlayAnimator(false);
  }
  // With no level to play, nothing is reported and m_levelStartReported stays false, so a later
  // call can still report a start.
  if (assets->GetCurrentLevelInfo()) TrackEventWhenLevelStart();
}

Vec2 GameController::HeaderCoinPosition() const {
  if (GameHeadController* head = _Head.Get()) return head->CoinPosition();
  return {};
}

// --- for the companions

void GameController::SetMaskMNoVisible() {
  SetActive(_Mask, false);
  if (PlayFeedback* feedback = _Feedback.Get()) feedback->InputBlocked(false);
}
void GameController::SetMaskVisible() {
  // Read before the mask goes up, so InputBlocked(true) is sent only on the change from hidden to
  // shown. Hiding has no such check and sends false on each call.
  const bool was = IsActive(_Mask);
  SetActive(_Mask, true);
  if (PlayFeedback* feedback = _Feedback.Get(); feedback && !was) feedback->InputBlocked(true);
}
bool GameController::MaskVisible() const { return IsActive(_Mask); }

void GameController::RefreshSkipText() { SetText(_NextRound, SessionText("Complete", "???")); }

// Gives 0 without an AssetController, which a caller cannot tell from the first round.
int GameController::_RoundInde() const {
  AssetController* assets = Assets();
  return assets ? assets->Round() : 0;
}

// --- analytics and tallies

void GameController::TrackEventWhenLevelStart() {
  if (m_levelStartReported) return;
  AssetController* assets = Assets();
  if (!assets) return;
  // Set only once the assets are known to exist, so a call made too early does not use up the
  // level's single report. TrackEventWhenLevelEnd clears it for the next level.
  m_levelStartReported = true;
  m_levelVideoWatched = false;
  if (GameHeadController* head = _Head.Get()) head->ShowLevel(assets->GameGradeNumber());
  if (ClickController* idle = ClickController::Instance()) idle->GameClearTotalTime();  // two idle ads a level
  BridgeController& bridge = BridgeController::Instance();
  bridge.TrackEvent("level_start", nlohmann::json{{"level", assets->GameGradeNumber()}});
  // Uses the same event name that TrackEventWhenLevelEnd sends; the two have to stay equal for the
  // timing to belong to that event.
  bridge.TimeEvent("level_end");
}

void GameController::TrackEventWhenLevelEnd(int grade) {
  nlohmann::json props = {{"level", grade}, {"game_success", true}};
  // An empty tally leaves its property out instead of sending an empty object. A single gain of 30
  // coins gives resource_obtain as an object with MoneyCoin set to 30.
  if (!AddPropItems.empty()) props["resource_obtain"] = TallyJson(AddPropItems);
  if (!MinusPropItems.empty()) props["resource_cost"] = TallyJson(MinusPropItems);
  BridgeController::Instance().TrackEvent("level_end", props);
  // Each gain and spend is reported with exactly one level: the next report starts from here.
  AddPropItems.clear();
  MinusPropItems.clear();
  m_levelStartReported = false;
}

// Gains and spends are kept apart and never netted: 50 gained and 20 spent of one id are reported
// as 50 obtained and 20 cost.
void GameController::AddAddPropEvent(int propType, int count) { AddToTally(AddPropItems, propType, count); }
void GameController::AddMinusPropEvent(int propType, int count) { AddToTally(MinusPropItems, propType, count); }

}  // namespace wp

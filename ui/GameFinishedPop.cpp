#include "ui/GameFinishedPop.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "frame/EventListener.h"
#include "frame/UtilityText.h"
#include "services/RewardVideoType.h"
#include "state/AssetController.h"
#include "state/Utils.h"
#include "ui/PopupController.h"
#include "ui/SceneController.h"
#include "ui/SettlementHost.h"
#include "ui/UiSound.h"

#include <algorithm>

namespace wp {
namespace {

constexpr const char* kTag = "GameFinishedPop";
constexpr const char* kRewardReason = "LevelReward";
constexpr const char* kFreeCoinReason = "WatchGetFreeCoinVideo";
constexpr double kFlightSeconds = 0.5;
constexpr double kFlightStagger = 0.08;
constexpr double kOthersTurnDelay = 0.35;  // the missed values show after the player's card

Random& Dice() { return Engine().random ? *Engine().random : Random::Default(); }

}  // namespace

// --- economy

int SettlementEconomy::BaseReward(int levelPoints) { return std::max(kMinReward, levelPoints); }

int SettlementEconomy::DrawMultiplier(Random& random) {
  int roll = random.Range(0, kWeights[0] + kWeights[1] + kWeights[2]);
  for (int i = 0; i < 3; ++i) {
    if (roll < kWeights[i]) return i + 1;
    roll -= kWeights[i];
  }
  return 1;
}

// --- set-up

bool GameFinishedPop::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  auto text = [&bind](std::string_view path) -> Node* {
    Text* t = bind.Get<Text>(path);
    return t ? &t->GetNode() : nullptr;
  };
  auto button = [this, &bind](std::string_view path, std::function<void()> onClick) -> Node* {
    Button* b = bind.Get<Button>(path);
    if (!b) return nullptr;
    b->onClick = {this, std::move(onClick)};
    return &b->GetNode();
  };

  m_title = text("BackImage/Ribbon/Title");
  for (int i = 0; i < 3; ++i) {
    const std::string row = "BackImage/Rounds/Round" + std::to_string(i + 1);
    m_roundLabel[i] = text(row + "/Label");
    m_roundScore[i] = text(row + "/Score");
  }
  m_totalLabel = text("BackImage/Total/Label");
  m_totalScore = text("BackImage/Total/Score");
  m_stars = text("BackImage/Stars/Text");
  m_rewardLabel = text("BackImage/Reward/Label");
  m_rewardAmount = text("BackImage/Reward/Amount");
  m_pickText = text("BackImage/PickText");
  m_claimButton = button("BackImage/ClaimButton", [this] { OnClickClaim(); });
  m_claimText = text("BackImage/ClaimButton/Text");
  m_videoButton = button("BackImage/VideoButton", [this] { OnClickVideoClaim(); });
  m_videoText = text("BackImage/VideoButton/Text");
  m_notice = text("BackImage/Notice");
  m_freeCoinButton = button("BackImage/FreeCoinButton", [this] { OnClickFreeCoin(); });
  m_freeCoinText = text("BackImage/FreeCoinButton/Text");
  m_nextButton = button("BackImage/NextButton", [this] { OnClickNext(); });
  m_nextText = text("BackImage/NextButton/Text");
  m_nextCost = text("BackImage/NextButton/Cost");
  m_flyCoins = bind.Find("FlyCoins");

  for (int i = 0; i < 3; ++i) {
    const std::string path = "BackImage/Cards/Card" + std::to_string(i);
    Node* node = bind.Find(path);
    if (!node) return false;
    CardItem& card = node->AddBehaviour<CardItem>();
    Binder cardBind(*node, "GameFinishedPop card " + std::to_string(i));
    if (!card.Build(cardBind, i)) return false;
    m_cards[i] = &card;
  }
  return bind.Ok();
}

void GameFinishedPop::OnEnable() {
  EventListener::Instance().On(EnumEvent::CardItemSelect, {this, &GameFinishedPop::OnCardItemSelect});
  EventListener::Instance().On(EnumEvent::CardItemClaim, {this, &GameFinishedPop::OnCardItemClaim});
}

void GameFinishedPop::OnDisable() {
  EventListener::Instance().Off(EnumEvent::CardItemSelect, {this, &GameFinishedPop::OnCardItemSelect});
  EventListener::Instance().Off(EnumEvent::CardItemClaim, {this, &GameFinishedPop::OnCardItemClaim});
}

void GameFinishedPop::SetText(Node* node, const std::string& text) {
  if (node) node->Get<Text>()->text = text;
}

SettlementHost* GameFinishedPop::Host() { return dynamic_cast<SettlementHost*>(SceneController::GameScene()); }

bool GameFinishedPop::VideoWatched() const {
  if (m_videoWatched) return true;
  SettlementHost* host = Host();
  return host && host->VideoWatchedInLevel();
}

// --- opening

void GameFinishedPop::ShowPopupEvent(std::function<void()> ShowOverEvent) {
  ResetClick();
  AssetController* assets = AssetController::Instance();
  const int rounds[3] = {assets ? assets->RoundFirst() : 0, assets ? assets->RoundSecond() : 0,
                         assets ? assets->RoundThird() : 0};
  if (!assets) log::Error(kTag, "Opened without an AssetController: no scores to show.");
  m_points = rounds[0] + rounds[1] + rounds[2];
  m_baseReward = SettlementEconomy::BaseReward(m_points);
  m_paid = 0;
  m_picked = -1;
  m_videoWatched = false;
  m_videoPending = false;

  using Utility::Text::Format;
  SetText(m_title.Get(), GetLocaleTextForKey("SettlementTitle"));
  for (int i = 0; i < 3; ++i) {
    SetText(m_roundLabel[i].Get(), Format(GetLocaleTextForKey("SettlementRound"), i + 1));
    SetText(m_roundScore[i].Get(), std::to_string(rounds[i]));
  }
  SetText(m_totalLabel.Get(), GetLocaleTextForKey("SettlementTotal"));
  SetText(m_totalScore.Get(), std::to_string(m_points));
  SetText(m_stars.Get(), Format(GetLocaleTextForKey("StarsEarned"), m_points));
  SetText(m_rewardLabel.Get(), GetLocaleTextForKey("SettlementReward"));
  SetText(m_rewardAmount.Get(), std::to_string(m_baseReward));
  SetText(m_pickText.Get(), GetLocaleTextForKey("PickCard"));
  SetText(m_videoText.Get(), Format(GetLocaleTextForKey("ClaimVideo"), SettlementEconomy::kVideoMultiplier));
  SetText(m_claimText.Get(), GetLocaleTextForKey("ButtonClaim"));
  for (auto& card : m_cards) card->ResetCard();
  ShowStage(Stage::Picking);

  PlayUiSound(CustomAudioType::PopupGameFinish);
  BasePopup::ShowPopupEvent(std::move(ShowOverEvent));
}

void GameFinishedPop::ShowStage(Stage stage) {
  m_stage = stage;
  const bool turned = stage == Stage::Turned;
  const bool claimed = stage == Stage::Claimed || stage == Stage::Leaving;
  m_pickText->SetActive(stage == Stage::Picking);
  // Before the pick the claim buttons are shown dimmed: the pick text says why.
  m_claimButton->SetActive(turned || stage == Stage::Picking);
  m_videoButton->SetActive(turned || stage == Stage::Picking);
  for (Node* button : {m_claimButton.Get(), m_videoButton.Get()}) {
    button->Get<Button>()->interactable = turned;
    button->SetOpacity(turned ? 1.0f : 0.5f);
  }
  m_nextButton->SetActive(claimed);
  m_notice->SetActive(false);
  m_freeCoinButton->SetActive(false);
  if (claimed) {
    AssetController* assets = AssetController::Instance();
    const bool hasLevel = assets && assets->GetCurrentLevelInfo();
    const int cost = assets ? assets->GetGameDefaultAsset()->LevelCostCoin : 0;
    SetText(m_nextText.Get(), GetLocaleTextForKey(hasLevel ? "NextLevel" : "Continue"));
    SetText(m_nextCost.Get(), std::to_string(cost));
    m_nextCost->SetActive(hasLevel);
    if (Node* coin = m_nextCost->Parent()->FindChild("CostCoin")) coin->SetActive(hasLevel);
  }
}

// --- the card pick

void GameFinishedPop::OnCardItemSelect(int key, const EventArgs* args) {
  if (m_stage != Stage::Picking || !IsShowing()) return;
  const int index = ArgInt(args, 0, -1);
  if (index < 0 || index > 2) {
    log::Error(kTag, "CardItemSelect with card index {}; there are three cards.", index);
    return;
  }
  m_picked = index;
  const int multiplier = SettlementEconomy::DrawMultiplier(Dice());
  // The other cards show the two values the player did not get.
  std::vector<int> others;
  for (int m = 1; m <= 3; ++m) {
    if (m != multiplier) others.push_back(m);
  }
  if (Dice().Range(0, 2) == 1) std::swap(others[0], others[1]);
  m_cards[index]->Turn(multiplier, true);
  for (int i = 0, k = 0; i < 3; ++i) {
    if (i != index) m_cards[i]->Turn(others[k++], false, kOthersTurnDelay);
  }
  SetText(m_claimText.Get(),
          Utility::Text::Format(GetLocaleTextForKey("ButtonClaim") + " x{0}", multiplier));
  ShowStage(Stage::Turned);
}

void GameFinishedPop::OnClickClaim() {
  PlayUiSound(CustomAudioType::Tap);
  if (m_stage != Stage::Turned || m_videoPending) return;
  m_cards[m_picked]->Claim();
}

void GameFinishedPop::OnClickVideoClaim() {
  PlayUiSound(CustomAudioType::Tap);
  if (m_stage != Stage::Turned || m_videoPending) return;
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  Observer<GameFinishedPop> self(this);
  auto over = [self] {
    if (!self) return;
    self->m_videoPending = false;
    self->m_videoWatched = true;
    EventListener::Instance().Emit(EnumEvent::CardItemClaim, SettlementEconomy::kVideoMultiplier);
  };
  auto fail = [self] {
    if (!self) return;
    self->m_videoPending = false;
    PopupController::ShowGameTipsEvent(GetLocaleTextForKey("VideoFailedText"), false);
  };
  m_videoPending = true;
  if (!assets->ShowRewardVideoAds(RewardVideoType::GetCoinInCard, over, fail)) {
    m_videoPending = false;
    PopupController::ShowGameTipsEvent("", true);
  }
}

void GameFinishedPop::OnCardItemClaim(int key, const EventArgs* args) {
  if (m_stage != Stage::Turned || !IsShowing()) return;
  const int multiplier = ArgInt(args, 0, 1);
  if (multiplier < 1) {
    log::Error(kTag, "CardItemClaim with multiplier {}; nothing paid.", multiplier);
    return;
  }
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  m_paid = m_baseReward * multiplier;
  assets->AddPropCountEvent(AssetType::MoneyCoin, m_paid, kRewardReason);
  PlayUiSound(CustomAudioType::CoinAdd);
  if (m_rewardAmount) Utils::Main::IncreaseAnim(m_rewardAmount->Get<Text>(), m_baseReward, m_paid, 0);
  ShowStage(Stage::Claimed);
}

// --- next level

bool GameFinishedPop::NotEnoughCoinsShown() const { return m_notice && m_notice->Active(); }

void GameFinishedPop::ShowNotEnoughCoins() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  using Utility::Text::Format;
  SetText(m_notice.Get(), Format(GetLocaleTextForKey("NotEnoughCoins"), assets->GetGameDefaultAsset()->LevelCostCoin));
  m_notice->SetActive(true);
  // Without the constants the video would pay nothing: offer it only when it pays.
  const int videoCoins = assets->VideoGetCoin();
  SetText(m_freeCoinText.Get(), Format(GetLocaleTextForKey("VideoForCoins"), videoCoins));
  m_freeCoinButton->SetActive(videoCoins > 0);
}

void GameFinishedPop::OnClickFreeCoin() {
  PlayUiSound(CustomAudioType::Tap);
  AssetController* assets = AssetController::Instance();
  if (!assets || m_stage != Stage::Claimed || m_videoPending) return;
  Observer<GameFinishedPop> self(this);
  auto over = [self] {
    if (!self) return;
    self->m_videoPending = false;
    self->m_videoWatched = true;
    AssetController* a = AssetController::Instance();
    if (!a) return;
    a->AddPropCountEvent(AssetType::MoneyCoin, a->VideoGetCoin(), kFreeCoinReason);
    if (a->MoneyCoin() >= a->GetGameDefaultAsset()->LevelCostCoin) {
      self->m_notice->SetActive(false);
      self->m_freeCoinButton->SetActive(false);
    }
  };
  auto fail = [self] {
    if (!self) return;
    self->m_videoPending = false;
    PopupController::ShowGameTipsEvent(GetLocaleTextForKey("VideoFailedText"), false);
  };
  m_videoPending = true;
  if (!assets->ShowRewardVideoAds(RewardVideoType::FreeCoin, over, fail)) {
    m_videoPending = false;
    PopupController::ShowGameTipsEvent("", true);
  }
}

void GameFinishedPop::OnClickNext() {
  if (m_stage != Stage::Claimed || m_videoPending) return;
  if (!TakeClick()) return;
  AssetController* assets = AssetController::Instance();
  if (!assets) {
    ResetClick();
    return;
  }
  if (!assets->GetCurrentLevelInfo()) {
    // Every level is played: nothing to pay for.
    m_stage = Stage::Leaving;
    Leave();
    return;
  }
  if (assets->MoneyCoin() < assets->GetGameDefaultAsset()->LevelCostCoin) {
    ResetClick();
    ShowNotEnoughCoins();
    return;
  }
  m_stage = Stage::Leaving;  // the click latch and the stage keep further taps out

  if (VideoWatched()) {
    StartNextLevel();
    return;
  }
  Observer<GameFinishedPop> self(this);
  auto next = [self] {
    if (AssetController* a = AssetController::Instance()) a->SetGameIsPlayVideo(0);
    if (self) self->StartNextLevel();
  };
  assets->SetGameIsPlayVideo(0);
  if (!assets->ShowInterstitialAds(next, next, "NextLevel")) {
    assets->SetGameIsPlayVideo(0);
    StartNextLevel();
  }
}

void GameFinishedPop::StartNextLevel() {
  AssetController* assets = AssetController::Instance();
  const int cost = assets ? assets->GetGameDefaultAsset()->LevelCostCoin : 0;
  if (!assets || !assets->MinusPropCountEvent(AssetType::MoneyCoin, cost, "PlayLevel")) {
    // The balance changed while the interstitial ran: back to the claimed state.
    ShowStage(Stage::Claimed);
    ResetClick();
    ShowNotEnoughCoins();
    return;
  }
  FlyCoinsThenClose();
}

void GameFinishedPop::FlyCoinsThenClose() {
  PlayUiSound(CustomAudioType::GoldLevelFlyCoin);
  Node* layer = m_flyCoins.Get();
  SettlementHost* host = Host();
  const Vec2 from = host ? host->HeaderCoinPosition() : BackImageObject->ToWorld({BackImageObject->Size().x / 2, 0});
  const Vec2 to = m_nextButton->ToWorld({m_nextButton->Size().x / 2, m_nextButton->Size().y / 2});

  auto flight = Sequence::Create(Ref());
  for (int i = 0; i < SettlementEconomy::kFlyingCoins; ++i) {
    Node& coin = layer->AddChild("Coin" + std::to_string(i));
    coin.SetSize(56, 56);
    coin.SetPivot({0.5f, 0.5f});
    coin.Add<Image>().sprite = "coin";
    coin.SetWorldPosition(from);
    coin.SetScale(0.8f);
    flight->Insert(i * kFlightStagger, Tween::Move(coin, to, kFlightSeconds)->SetEase(Ease::InOutQuad));
  }
  Observer<Node> coins(layer);
  flight->AppendCallback([this, coins] {
    if (coins) coins->DestroyChildren();
    Leave();
  });
}

void GameFinishedPop::Leave() {
  HidePopupEvent([] {
    if (SettlementHost* host = Host()) host->ReplayBanner(true);
  });
}

}  // namespace wp

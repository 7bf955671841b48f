/*
 * Settles a finished level: shows the scores, lets the player turn a card for a multiplier, pays
 * the reward and charges for the next level. m_stage moves from Picking to Turned, Claimed and
 * Leaving, and ShowStage derives the visible controls from it. m_record mirrors the progress and
 * is saved around each change of the balance made here, so reopening after a restart resumes with
 * the same cards and payment. Claims by button and by video meet in OnCardItemClaim; next passes
 * the tenth level gift, the price check and an optional interstitial before StartNextLevel
 * charges.
 */
#include "ui/GameFinishedPop.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "frame/EventListener.h"
#include "frame/UtilityText.h"
#include "locale/NumberText.h"
#include "services/RewardVideoType.h"
#include "state/AssetController.h"
#include "state/Utils.h"
#include "ui/CurrencyFly.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/PopupController.h"
#include "ui/RaceEntry.h"
#include "ui/RatingPrompts.h"
#include "ui/SceneController.h"
#include "ui/SettlementHost.h"
#include "ui/UiSound.h"

#include <algorithm>

namespace wp {
namespace {

constexpr const char* kTag = "GameFinishedPop";
constexpr const char* kRewardReason = "LevelReward";
constexpr const char* kFreeCoinReason = "SettlementFreeCoinButton";
constexpr const char* kTenthGiftReason = "EveryTenLevelAward";
constexpr double kOthersTurnDelay = 0.35;  // the missed values show after the player's card

Random& Dice() { return Engine().random ? *Engine().random : Random::Default(); }

}  // namespace

// --- economy

int SettlementEconomy::BaseReward(int levelPoints) { return std::max(kMinReward, levelPoints); }

// Walks the weights, taking each off the roll until it fits. With weights 5, 3 and 2, for example,
// a roll of 6 fails against 5, becomes 1, fits under 3 and returns 2. The roll lies below the sum,
// so the return after the loop is a fallback.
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
  EventListener::Instance().On(EnumEvent::Prop, {this, &GameFinishedPop::OnBalance});
}

// Mirrors OnEnable pair by pair; a handler added there and left out here would stay registered on
// a disabled popup.
void GameFinishedPop::OnDisable() {
  EventListener::Instance().Off(EnumEvent::CardItemSelect, {this, &GameFinishedPop::OnCardItemSelect});
  EventListener::Instance().Off(EnumEvent::CardItemClaim, {this, &GameFinishedPop::OnCardItemClaim});
  EventListener::Instance().Off(EnumEvent::Prop, {this, &GameFinishedPop::OnBalance});
}

void GameFinishedPop::SetText(Node* node, const std::string& text) {
  if (node) node->Get<Text>()->text = text;
}

SettlementHost* GameFinishedPop::Host() {
  if (auto* game = dynamic_cast<SettlementHost*>(SceneController::GameScene())) return game;
  return dynamic_cast<SettlementHost*>(SceneController::HomeScene());  // reopened after a restart
}

// True by any of three signs: a claim video or saved flag, a change in the offer counter since
// opening (4 then, 5 now), or a video during the level itself. OnClickNext uses it to skip the
// interstitial.
bool GameFinishedPop::VideoWatched() const {
  if (m_videoWatched || VideoOfferPop::VideosWatched() != m_offerVideosAtOpen) return true;
  SettlementHost* host = Host();
  return host && host->VideoWatchedInLevel();
}

// --- opening

void GameFinishedPop::ShowPopupEvent(std::function<void()> ShowOverEvent) {
  ResetClick();
  AssetController* assets = AssetController::Instance();
  if (!assets) log::Error(kTag, "Opened without an AssetController: no scores to show.");
  // An unfinished settlement from storage wins over fresh scores. Without one, a record is built
  // from the three rounds, and its grade is one less because GameGradeNumber has already moved to
  // the next level.
  std::optional<PendingSettlement> pending = assets ? PendingSettlement::Resume(*assets) : std::nullopt;
  if (!pending) {
    pending.emplace();
    if (assets) {
      pending->grade = assets->GameGradeNumber() - 1;
      pending->rounds = {assets->RoundFirst(), assets->RoundSecond(), assets->RoundThird()};
    }
  }
  m_record = *pending;
  // Can only raise the flag: a video noted before a restart is kept even when the current host
  // reports none.
  if (SettlementHost* host = Host(); host && host->VideoWatchedInLevel()) m_record.videoWatched = true;
  // Saved before anything is shown, so a restart from here on finds the scores.
  m_record.Save();
  const std::array<int, 3>& rounds = m_record.rounds;
  m_points = m_record.Points();
  m_baseReward = SettlementEconomy::BaseReward(m_points);
  using RecordStage = PendingSettlement::Stage;
  const bool paid = m_record.stage == RecordStage::Paid || m_record.stage == RecordStage::Charged;
  m_paid = paid ? m_record.paid : 0;
  m_picked = m_record.stage == RecordStage::Picking ? -1 : m_record.picked;
  m_charged = m_record.stage == RecordStage::Charged;
  m_videoWatched = m_record.videoWatched;
  m_videoPending = false;
  m_tenthGiftGiven = false;
  // Taken on each opening as the zero point for VideoWatched; older videos count through the
  // record's flag.
  m_offerVideosAtOpen = VideoOfferPop::VideosWatched();

  using Utility::Text::Format;
  // A level without a point is not called complete.
  SetText(m_title.Get(), m_points > 0 ? GetLocaleTextForKey("SettlementTitle")
                                      : GetLocaleTextForKey("NoPointsTitle", "No points this time"));
  for (int i = 0; i < 3; ++i) {
    SetText(m_roundLabel[i].Get(), Format(GetLocaleTextForKey("SettlementRound"), i + 1));
    SetText(m_roundScore[i].Get(), FormatNumber(rounds[i]));
  }
  SetText(m_totalLabel.Get(), GetLocaleTextForKey("SettlementTotal"));
  SetText(m_totalScore.Get(), FormatNumber(m_points));
  SetText(m_stars.Get(), Format(GetLocaleTextForKey("StarsEarned"), FormatNumber(m_points)));
  SetText(m_rewardLabel.Get(), GetLocaleTextForKey("SettlementReward"));
  SetText(m_rewardAmount.Get(), FormatNumber(paid ? m_paid : m_baseReward));
  ShowPickLine(0);
  SetText(m_videoText.Get(), Format(GetLocaleTextForKey("ClaimVideo"), SettlementEconomy::kVideoMultiplier));
  SetText(m_claimText.Get(), GetLocaleTextForKey("ButtonClaim"));
  for (auto& card : m_cards) card->ResetCard();
  if (m_picked >= 0) RestoreCards();
  // No pick means Picking, a pick with payment Claimed, a pick without payment Turned, where the
  // claim buttons still wait.
  ShowStage(m_picked < 0 ? Stage::Picking : paid ? Stage::Claimed : Stage::Turned);

  PlayUiSound(CustomAudioType::PopupGameFinish);
  BasePopup::ShowPopupEvent([done = std::move(ShowOverEvent)] {
    if (done) done();
    // After a level: the race invitation, or the result of the race this level decided.
    OpenRaceStepPopup(DueRaceStep(true), nullptr);
  });
}

// The cards as they were turned before a restart.
void GameFinishedPop::RestoreCards() {
  // i walks the cards and k the two missed values. With card 1 picked and others 3, 1, card 0
  // shows 3 and card 2 shows 1, as before.
  for (int i = 0, k = 0; i < 3; ++i) {
    if (i == m_picked)
      m_cards[i]->Turn(m_record.multiplier, true);
    else
      m_cards[i]->Turn(m_record.others[static_cast<std::size_t>(k++)], false);
  }
  SetText(m_claimText.Get(), Utility::Text::Format(GetLocaleTextForKey("ButtonClaim") + " x{0}", m_record.multiplier));
}

void GameFinishedPop::ShowStage(Stage stage) {
  m_stage = stage;
  const bool turned = stage == Stage::Turned;
  const bool claimed = stage == Stage::Claimed || stage == Stage::Leaving;
  m_pickText->SetActive(stage != Stage::Leaving);  // its line changes with the stage: no gap after the pick
  // Before the pick the claim buttons are shown dimmed: the pick text says why.
  m_claimButton->SetActive(turned || stage == Stage::Picking);
  m_videoButton->SetActive(turned || stage == Stage::Picking);
  for (Node* button : {m_claimButton.Get(), m_videoButton.Get()}) {
    button->Get<Button>()->interactable = turned;
    button->SetOpacity(turned ? 1.0f : 0.5f);
  }
  m_nextButton->SetActive(claimed);
  // Each call hides the notice and its coin button, so ShowNotEnoughCoins has to be called after
  // ShowStage.
  m_notice->SetActive(false);
  m_freeCoinButton->SetActive(false);
  FitPanel(nullptr);
  if (claimed) {
    AssetController* assets = AssetController::Instance();
    const bool hasLevel = assets && assets->GetCurrentLevelInfo();
    const int cost = assets ? assets->GetGameDefaultAsset()->LevelCostCoin : 0;
    SetText(m_nextText.Get(), GetLocaleTextForKey(hasLevel ? "NextLevel" : "Continue"));
    SetText(m_nextCost.Get(), FormatNumber(cost));
    // Without the coins notice the card ends below the next button: no empty band.
    FitPanel(m_nextButton.Get());
    m_nextCost->SetActive(hasLevel);
    if (Node* coin = m_nextCost->Parent()->FindChild("CostCoin")) coin->SetActive(hasLevel);
  }
}

// --- the card pick

void GameFinishedPop::OnCardItemSelect(int key, const EventArgs* args) {
  // A second card tapped at the same moment finds the stage already Turned and is ignored.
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
  // Collects what the draw left over: 2 drawn gives 1, 3. The swap then decides by an even chance
  // which card shows which.
  for (int m = 1; m <= 3; ++m) {
    if (m != multiplier) others.push_back(m);
  }
  if (Dice().Range(0, 2) == 1) std::swap(others[0], others[1]);
  m_cards[index]->Turn(multiplier, true);
  for (int i = 0, k = 0; i < 3; ++i) {
    if (i != index) m_cards[i]->Turn(others[k++], false, kOthersTurnDelay);
  }
  SetText(m_claimText.Get(), Utility::Text::Format(GetLocaleTextForKey("ButtonClaim") + " x{0}", multiplier));
  // The whole draw is stored before the controls change, so a restart brings back these cards
  // instead of a new draw.
  m_record.stage = PendingSettlement::Stage::Turned;
  m_record.picked = index;
  m_record.multiplier = multiplier;
  m_record.others = {others[0], others[1]};
  m_record.Save();
  ShowStage(Stage::Turned);
  ShowPickLine(multiplier);
}

void GameFinishedPop::OnClickClaim() {
  PlayUiSound(CustomAudioType::Tap);
  if (m_stage != Stage::Turned || m_videoPending) return;
  // Pays nothing here; the payment sits in OnCardItemClaim, reached through the CardItemClaim
  // event.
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
    // Set before the event, because OnCardItemClaim stores VideoWatched in the record.
    self->m_videoWatched = true;
    EventListener::Instance().Emit(EnumEvent::CardItemClaim, SettlementEconomy::kVideoMultiplier);
  };
  auto fail = [self] {
    if (!self) return;
    self->m_videoPending = false;
    PopupController::ShowGameTipsEvent(GetLocaleTextForKey("VideoFailedText"), false);
  };
  m_videoPending = true;
  // A refusal leaves no callback to wait for, so the pending flag is lifted here.
  if (!assets->ShowRewardVideoAds(RewardVideoType::GetCoinInCard, over, fail)) {
    m_videoPending = false;
    PopupController::ShowGameTipsEvent("", true);
  }
}

void GameFinishedPop::OnCardItemClaim(int key, const EventArgs* args) {
  // Keeps the payment single: the first claim moves the stage to Claimed, and a repeated event
  // stops here.
  if (m_stage != Stage::Turned || !IsShowing()) return;
  const int multiplier = ArgInt(args, 0, 1);
  if (multiplier < 1) {
    log::Error(kTag, "CardItemClaim with multiplier {}; nothing paid.", multiplier);
    return;
  }
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  m_paid = m_baseReward * multiplier;
  // Recorded as in flight first: a restart pays it unless the balance shows it landed.
  m_record.stage = PendingSettlement::Stage::Paying;
  m_record.paid = m_paid;
  // Must be read before the payment: comparing it with the balance later tells a landed payment
  // from a lost one.
  m_record.coinsBefore = assets->MoneyCoin();
  m_record.videoWatched = VideoWatched();
  m_record.Save();
  const long long before = m_record.coinsBefore;
  assets->AddPropCountEvent(AssetType::MoneyCoin, m_paid, kRewardReason);
  m_record.stage = PendingSettlement::Stage::Paid;
  m_record.Save();
  PlayUiSound(CustomAudioType::CoinAdd);
  if (m_rewardAmount) Utils::Main::IncreaseAnim(m_rewardAmount->Get<Text>(), m_baseReward, m_paid, 0);
  if (m_picked >= 0 && m_picked < 3) m_cards[m_picked]->ShowMultiplier(multiplier);  // x5 after a video
  ShowStage(Stage::Claimed);
  ShowPickLine(multiplier);
  // The balance already holds the reward, so the old amount is passed along for the header to
  // count up from.
  FlyRewardToHeader(before);
  rating::OpenAfterSettlement();  // a rating prompt over the claimed reward, at its levels
}

// --- next level

bool GameFinishedPop::NotEnoughCoinsShown() const { return m_notice && m_notice->Active(); }

void GameFinishedPop::ShowNotEnoughCoins() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  using Utility::Text::Format;
  SetText(m_notice.Get(),
          Format(GetLocaleTextForKey("NotEnoughCoins"), FormatNumber(assets->GetGameDefaultAsset()->LevelCostCoin)));
  m_notice->SetActive(true);
  // Gives the panel its full height back, since the claimed stage had cut it below the next
  // button.
  FitPanel(nullptr);
  // Without the constants the video would pay nothing: offer it only when it pays.
  const int videoCoins = assets->VideoGetCoin();
  SetText(m_freeCoinText.Get(), Format(GetLocaleTextForKey("VideoForCoins"), FormatNumber(videoCoins)));
  m_freeCoinButton->SetActive(videoCoins > 0);
}

void GameFinishedPop::OnClickFreeCoin() {
  PlayUiSound(CustomAudioType::Tap);
  if (m_stage != Stage::Claimed || m_videoPending) return;
  PopupController::ShowGamePopupEvent(PopupKind::VideoCoinPop, kFreeCoinReason);
}

void GameFinishedPop::OnBalance(int, const EventArgs*) {
  AssetController* assets = AssetController::Instance();
  if (!assets || !NotEnoughCoinsShown()) return;
  // Equality is enough, in line with the test in OnClickNext, so the notice goes as soon as the
  // price can be paid.
  if (assets->MoneyCoin() >= assets->GetGameDefaultAsset()->LevelCostCoin) {
    m_notice->SetActive(false);
    m_freeCoinButton->SetActive(false);
  }
}

bool GameFinishedPop::TenthLevelGiftDue() {
  AssetController* assets = AssetController::Instance();
  if (!assets || m_tenthGiftGiven || m_record.tenthGift == 2) return false;
  // State 1 means the gift was handed to its popup, 2 that it is finished. With 500 coins noted
  // before the gift, a balance of 600 means it was paid and 500 means it is offered again.
  if (m_record.tenthGift == 1 && assets->MoneyCoin() != m_record.giftCoinsBefore) {
    // Paid before a restart cut the gift's close short.
    m_record.tenthGift = 2;
    m_record.Save();
    return false;
  }
  const int finished = assets->GameGradeNumber() - 1;
  const auto& award = assets->GetGameDefaultAsset()->EveryTenLevelAward;
  // Level 20 qualifies and 21 does not; 0 needs its own test because 0 % 10 is 0 as well.
  return finished > 0 && finished % 10 == 0 && award && award->Amount > 0;
}

// Call only after TenthLevelGiftDue returned true: the controller and the award are dereferenced
// unchecked. m_tenthGiftGiven is set at once, so the next press made from the callback goes on to
// the price instead of opening the gift again.
void GameFinishedPop::GiveTenthLevelGift() {
  m_tenthGiftGiven = true;
  AssetController* assets = AssetController::Instance();
  const AwardItem award = *assets->GetGameDefaultAsset()->EveryTenLevelAward;
  m_record.tenthGift = 1;
  m_record.giftCoinsBefore = assets->MoneyCoin();
  m_record.Save();
  Observer<GameFinishedPop> self(this);
  PopupController::ShowGamePopupEvent(
      PopupKind::RewardGiftPopup, kTenthGiftReason,
      [self] {
        if (!self) return;
        self->m_record.tenthGift = 2;
        self->m_record.Save();
        // The press that opened the gift still holds the latch; OnClickNext would stop at
        // TakeClick without this.
        self->ResetClick();
        self->OnClickNext();
      },
      MakeArgs(award, true));
}

void GameFinishedPop::OnClickNext() {
  // Checked before TakeClick, so an unsuitable press does not use up the latch.
  if (m_stage != Stage::Claimed || m_videoPending) return;
  if (m_counterCount) m_counterCount->Kill(true);  // the header shows the balance it is about to spend from
  if (!TakeClick()) return;
  AssetController* assets = AssetController::Instance();
  if (!assets) {
    ResetClick();
    return;
  }
  if (!m_charged && TenthLevelGiftDue()) {
    // Every tenth level hands its gift first; the gift's close presses next again.
    GiveTenthLevelGift();
    return;
  }
  if (m_charged || !assets->GetCurrentLevelInfo()) {
    // Paid for before a restart, or every level is played: nothing (more) to pay.
    if (!m_charged) PendingSettlement::Clear();
    m_stage = Stage::Leaving;
    Leave();
    return;
  }
  if (assets->MoneyCoin() < assets->GetGameDefaultAsset()->LevelCostCoin) {
    ResetClick();
    ShowNotEnoughCoins();
    GetFreeCoinPop::OfferWhenShort();
    return;
  }
  m_stage = Stage::Leaving;  // the click latch and the stage keep further taps out

  if (VideoWatched()) {
    StartNextLevel();
    return;
  }
  Observer<GameFinishedPop> self(this);
  // Serves as both callbacks, so an interstitial that fails starts the level just as a finished
  // one does.
  auto next = [self] {
    if (AssetController* a = AssetController::Instance()) a->SetGameIsPlayVideo(0);
    if (self) self->StartNextLevel();
  };
  assets->SetGameIsPlayVideo(0);
  // The ad was refused, so the level starts from here instead of from a callback.
  if (!assets->ShowInterstitialAds(next, next, "NextLevel")) {
    assets->SetGameIsPlayVideo(0);
    StartNextLevel();
  }
}

void GameFinishedPop::StartNextLevel() {
  AssetController* assets = AssetController::Instance();
  const int cost = assets ? assets->GetGameDefaultAsset()->LevelCostCoin : 0;
  if (assets) {
    // Notes price and balance before the charge, in the same way as the reward: a restart in
    // between can tell from the balance whether the coins were taken.
    m_record.stage = PendingSettlement::Stage::Charging;
    m_record.cost = cost;
    m_record.coinsBefore = assets->MoneyCoin();
    m_record.Save();
  }
  if (!assets || !assets->MinusPropCountEvent(AssetType::MoneyCoin, cost, "PlayLevel")) {
    // The balance changed while the interstitial ran: back to the claimed state.
    m_record.stage = PendingSettlement::Stage::Paid;
    m_record.Save();
    ShowStage(Stage::Claimed);
    ResetClick();
    ShowNotEnoughCoins();
    return;
  }
  m_record.stage = PendingSettlement::Stage::Charged;
  m_record.Save();
  m_charged = true;
  FlyCoinsThenClose();
}

// Ends the panel below the given node, or at full height for null. The first call measures the
// layout height and the gap under the video button. With a height of 900 and that button ending at
// 860 the margin is 40; a next button ending at 760 gives 800. The result is capped at the
// measured height.
void GameFinishedPop::FitPanel(Node* last) {
  Node* panel = BackImageObject.Get();
  if (!panel) return;
  if (m_panelHeight < 0) {
    m_panelHeight = panel->Size().y;
    const Node* lowest = m_videoButton.Get();
    m_panelMargin = lowest ? m_panelHeight - (lowest->Position().y + lowest->Size().y) : 0;
  }
  const float height = last ? last->Position().y + last->Size().y + m_panelMargin : m_panelHeight;
  // Keeping the top left corner makes the panel shrink from the bottom only.
  const Vec2 topLeft = panel->TopLeft();
  panel->SetRect(topLeft.x, topLeft.y, panel->Size().x, std::min(height, m_panelHeight));
}

void GameFinishedPop::ShowPickLine(int multiplier) {
  using Utility::Text::Format;
  // A multiplier of 0 or less also falls back to the pick prompt, as no result can be named.
  if (m_stage == Stage::Picking || multiplier <= 0) {
    SetText(m_pickText.Get(), GetLocaleTextForKey("PickCard"));
  } else if (m_stage == Stage::Turned) {
    SetText(m_pickText.Get(), Format(GetLocaleTextForKey("CardResult", "Your card: x{0}"), multiplier));
  } else {
    SetText(m_pickText.Get(), Format(GetLocaleTextForKey("RewardCollected", "Reward x{0} collected!"), multiplier));
  }
}

void GameFinishedPop::FlyRewardToHeader(long long before) {
  SceneController* scene = SceneController::GameScene();
  Node* counter = scene ? scene->GetNode().Find("Header/CoinNode/CoinCountText") : nullptr;
  SettlementHost* host = Host();
  Node* layer = m_flyCoins.Get();
  Node* amount = m_rewardAmount.Get();
  // These parts are checked before the header text is set back, so a missing one leaves the true
  // balance in view; the flight is decoration and the coins are already paid.
  if (!counter || !counter->Get<Text>() || !host || !layer || !amount) return;
  counter->Get<Text>()->text = FormatNumber(before);
  const Vec2 from = amount->ToWorld({amount->Size().x / 2, amount->Size().y / 2});
  Node* existing = layer->FindChild("RewardFly");
  CurrencyFly* fly = existing ? existing->GetBehaviour<CurrencyFly>() : &CurrencyFly::Create(*layer, "RewardFly");
  if (!fly) return;
  Observer<Node> label(counter);
  Observer<GameFinishedPop> self(this);
  fly->InitFlyGoldShow(from, host->HeaderCoinPosition(), false, [label, before, self] {
    // The end value is read on landing, so coins gained or spent during the flight are included.
    AssetController* a = AssetController::Instance();
    if (!label || !self || !a) return;
    self->m_counterCount = Utils::Main::IncreaseAnim(label->Get<Text>(), before, a->MoneyCoin(), 0);
  });
}

// Flies the price from the header to the next button, the reverse of the reward. Leaving waits for
// the flight's callback; without a host the coins start at the top middle of the panel.
void GameFinishedPop::FlyCoinsThenClose() {
  PlayUiSound(CustomAudioType::GoldLevelFlyCoin);
  Node* layer = m_flyCoins.Get();
  SettlementHost* host = Host();
  const Vec2 from = host ? host->HeaderCoinPosition() : BackImageObject->ToWorld({BackImageObject->Size().x / 2, 0});
  const Vec2 to = m_nextButton->ToWorld({m_nextButton->Size().x / 2, m_nextButton->Size().y / 2});
  Node* existing = layer->FindChild("CoinFly");
  CurrencyFly* fly = existing ? existing->GetBehaviour<CurrencyFly>() : &CurrencyFly::Create(*layer, "CoinFly");
  fly->InitFlyGoldShow(from, to, false, [this] { Leave(); });
}

// The callback captures nothing and looks the host up when it runs, so it does not depend on the
// popup still existing.
void GameFinishedPop::Leave() {
  HidePopupEvent([] {
    if (SettlementHost* host = Host()) host->ReplayBanner(true);
  });
}

}  // namespace wp

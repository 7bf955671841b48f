#pragma once
// The level settlement popup (kind SettlementPop), opened once the level has been settled.
//
//   Picking   the round scores, their total and the base reward; three face-down cards.
//   Turned    the picked card shows its multiplier (the others what they held); the player
//             claims it, or claims x5 through a rewarded video.
//   Claimed   the reward was paid ("LevelReward"); the next button shows the level's cost.
//             After every tenth level the next button first hands the EveryTenLevelAward gift
//             (the gift panel's chapter variant). Too few coins: the popup says so and opens
//             the free-coin offer (its button here opens it again).
//   Leaving   the "NextLevel" interstitial (skipped when a video was watched in the level),
//             the "PlayLevel" spend, coins flying from the header to the next button, then the
//             popup closes and the game screen replays the round banner for the new level.
//
// Without a level left to play nothing is spent: the popup closes and the game screen shows
// its "all levels played" card.
//
// Every stage is kept in the store (PendingSettlement) until the next level's first board, so
// after a restart the home screen opens the popup again where it was: the same scores and card,
// the reward paid once, the next level charged once.
#include "engine/Random.h"
#include "frame/EventArgs.h"
#include "frame/SingleInstance.h"
#include "state/PendingSettlement.h"
#include "ui/BasePopup.h"
#include "ui/CardItem.h"

#include <array>
#include <functional>
#include <string>

namespace wp {

class SettlementHost;

// The settlement's economy; docs/content.md explains the figures.
struct SettlementEconomy {
  static constexpr int kMinReward = 20;             // paid even for a level with no points
  static constexpr int kVideoMultiplier = 5;        // a claim through a completed video
  static constexpr int kWeights[3] = {60, 30, 10};  // odds of x1, x2, x3 in percent

  // One coin a point, at least kMinReward.
  static int BaseReward(int levelPoints);
  // A multiplier of 1 to 3 drawn with kWeights.
  static int DrawMultiplier(Random& random);
};

class GameFinishedPop : public BasePopup, public SingleInstance<GameFinishedPop> {
 public:
  enum class Stage { Picking, Turned, Claimed, Leaving };

  // Resets the popup for a fresh level, then plays the open animation.
  void ShowPopupEvent(std::function<void()> ShowOverEvent) override;
  bool Build(Binder& bind) override;

  // --- bus handlers
  void OnCardItemSelect(int key, const EventArgs* args);  // [0] int: the card's index
  void OnCardItemClaim(int key, const EventArgs* args);   // [0] int: the multiplier to pay
  void OnBalance(int key, const EventArgs* args);         // Prop: enough coins hides the notice

  // --- buttons
  void OnClickClaim();       // claims the picked card's multiplier
  void OnClickVideoClaim();  // claims x5 through a rewarded video
  void OnClickNext();        // pays and starts the next level
  void OnClickFreeCoin();    // the free-coin offer, shown when coins are short

  // --- state
  Stage GetStage() const { return m_stage; }
  int LevelPoints() const { return m_points; }
  int BaseReward() const { return m_baseReward; }
  int PaidReward() const { return m_paid; }
  int PickedIndex() const { return m_picked; }
  const CardItem* Card(int i) const { return m_cards[static_cast<std::size_t>(i)].Get(); }
  bool NotEnoughCoinsShown() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowStage(Stage stage);
  void RestoreCards();
  // The paid reward flies from its amount into the header's coin counter, which counts up from
  // `before` when the coins land.
  void FlyRewardToHeader(long long before);
  // The line above the cards: what to do, then what the card gave.
  void ShowPickLine(int multiplier);
  // The card ends a margin below `last` (null: its full laid-out height).
  void FitPanel(Node* last);
  void ShowNotEnoughCoins();
  bool TenthLevelGiftDue();
  void GiveTenthLevelGift();
  void StartNextLevel();
  void FlyCoinsThenClose();
  void Leave();
  void SetText(Node* node, const std::string& text);
  bool VideoWatched() const;
  static SettlementHost* Host();

  TweenPtr m_counterCount;                      // the header counter rising after the reward flight
  float m_panelHeight = -1, m_panelMargin = 0;  // the card as laid out
  Stage m_stage = Stage::Picking;
  int m_points = 0;
  int m_baseReward = 0;
  int m_paid = 0;
  int m_picked = -1;
  bool m_videoWatched = false;  // a video watched in this popup
  bool m_videoPending = false;  // a video of this popup is on screen
  bool m_tenthGiftGiven = false;
  int m_offerVideosAtOpen = 0;  // a free-coin video watched from here counts as one of the level's
  bool m_charged = false;       // the next level is paid for
  PendingSettlement m_record;

  std::array<Observer<CardItem>, 3> m_cards;
  std::array<Observer<Node>, 3> m_roundScore;
  std::array<Observer<Node>, 3> m_roundLabel;
  Observer<Node> m_title, m_totalLabel, m_totalScore, m_stars, m_rewardLabel, m_rewardAmount, m_pickText;
  Observer<Node> m_claimButton, m_claimText, m_videoButton, m_videoText;
  Observer<Node> m_notice, m_freeCoinButton, m_freeCoinText;
  Observer<Node> m_nextButton, m_nextText, m_nextCost, m_flyCoins;
};

}  // namespace wp

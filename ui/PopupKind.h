#pragma once
// The kinds of popup the factory serves, and what each request reports to analytics.
#include <span>
#include <string_view>

namespace wp {

enum class PopupKind : int {
  DailyLoginPopup = 0,
  VideoPropPopup = 1,
  GameFinishPopup = 2,
  GameSetPopup = 3,
  CollectItemsPopup = 5,
  VideoCoinPopup = 6,
  GameQuitPopup = 9,
  RateGamePopup = 10,
  RateTipsPopup = 11,
  GameTipsPopup = 12,
  FacebookLoginPopup = 13,
  NetworkTipsPopup = 14,
  NoPropPopup = 36,
  TipPop = 41,
  VedioFailedPop = 42,
  VideoCoinPop = 43,
  VideoGemPop = 44,
  GetRewardPop = 45,
  SettlementPop = 47,
  SkipRoundPop = 48,
  PrepositionPop = 50,
  RewardGiftPopup = 51,
  PlayerNamePopup = 53,
  PlayerInfoPopup = 54,
  OpenRacePopup = 55,
  GameRacePopup = 56,
  RaceGiftPopup = 57,
  // "Rate us" in the settings: the second star popup.
  RateUsPopup = 58,
};

// One row of the kind table.
struct PopupKindInfo {
  PopupKind kind;
  std::string_view name;        // the kind's name, "GameSetPopup"
  std::string_view popupClass;  // the class that opens, "GameFinishedPop"
  bool sendsEvent;              // "pop_show" is sent for each request
  std::string_view popType;     // its "pop_type" (may be empty)
  bool reason;                  // adds "pop_reason"
  bool scene;                   // adds "pop_scene"
  bool loginDay;                // adds "login_daynum"
  bool toFront;                 // brought to the front when already created
};

// Every row, in value order.
std::span<const PopupKindInfo> PopupKindTable();
// The row of a kind, or nullptr for a value that is not in the table.
const PopupKindInfo* FindPopupKind(PopupKind kind);
const PopupKindInfo* FindPopupKind(int value);

}  // namespace wp

/*
 * Maps each rewarded-video kind to the placement name it is shown with, using the enum's number as
 * the index into a fixed table.
 */
#pragma once
#include <string_view>

namespace wp {

// Rewarded-video placements.
enum class RewardVideoType : int {
  // Each number is also a position in the name table below, so the two must stay in step: a new
  // kind needs its name at the same position and a higher bound in the range check.
  FreeCoin = 0,
  GetProp = 1,
  GetPropVideo = 2,
  GameFinish = 3,
  GiftBoxDouble = 4,
  ShopReturn = 5,
  LoginRewardDouble = 6,
  AreaGoldGift = 7,
  GemVideo = 8,
  AnswerVideo = 9,
  GameRaceStart = 10,
  GetCoinInSettlement = 11,
  GetCoinInCard = 12,
  HintRound = 13,
};

// The placement name a rewarded video of this kind is shown with; "" for an unknown value.
constexpr std::string_view RewardVideoPlacement(RewardVideoType type) {
  constexpr std::string_view kNames[] = {"GetFreeCoin",
                                         "GetProp",
                                         "GetPropVideo",
                                         "GameFinishDefaultCoin",
                                         "GameFinishGiftDouble",
                                         "ShopPopupReturn",
                                         "SevenLoginRewardDouble",
                                         "AreaGoldGift",
                                         "GemVideo",
                                         "AnswerVideo",
                                         "GameRaceStart",
                                         "GetCoinInSettlement",
                                         "GetCoinInCard",
                                         "HintRound"};
  // An enum with a fixed underlying type can hold any int, so both ends are checked: 4 gives
  // "GameFinishGiftDouble", while -1 and 14 give the empty view.
  const int i = static_cast<int>(type);
  return (i >= 0 && i < 14) ? kNames[i] : std::string_view();
}

}  // namespace wp

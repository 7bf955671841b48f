#pragma once

namespace wp {

// Rewarded-video placements.
enum class RewardVideoType : int {
  FreeCoin = 0, GetProp = 1, GetPropVideo = 2, GameFinish = 3, GiftBoxDouble = 4, ShopReturn = 5,
  LoginRewardDouble = 6, AreaGoldGift = 7, GemVideo = 8, AnswerVideo = 9, GameRaceStart = 10,
  GetCoinInSettlement = 11, GetCoinInCard = 12, HintRound = 13,
};

}  // namespace wp

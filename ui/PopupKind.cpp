/*
 * Holds the fixed table that tells, for each popup kind, which class opens it, whether and how the
 * request is reported, and whether an existing popup is raised. The rows are compile-time
 * constants, and both lookups hand out pointers into that one array, so a result stays valid for
 * the whole run and needs no freeing. The enum overload goes through the integer one, which keeps
 * the search rule in a single place.
 */
#include "ui/PopupKind.h"

#include <array>

namespace wp {
namespace {

using K = PopupKind;
// One-letter flags keep the rows readable as columns; the last four of a row are, in order,
// reason, scene, loginDay and toFront. The initialisers are positional, so a new field in
// PopupKindInfo has to be added at the same position in the rows.
constexpr bool Y = true, N = false;

// kind, name, class, sends event, pop_type, R, S, L, F
constexpr std::array kRows = {
    PopupKindInfo{K::DailyLoginPopup, "DailyLoginPopup", "DailyLoginPopup", Y, "SevenDayLoginPopup", Y, N, Y, Y},
    PopupKindInfo{K::VideoPropPopup, "VideoPropPopup", "PropVideoPopup", Y, "GetPropPopup", Y, Y, N, Y},
    PopupKindInfo{K::GameFinishPopup, "GameFinishPopup", "GameFinishPopup", Y, "GameFinishPopup", N, N, N, Y},
    PopupKindInfo{K::GameSetPopup, "GameSetPopup", "GameSetPopup", Y, "GameSettingPopup", N, N, N, Y},
    PopupKindInfo{K::CollectItemsPopup, "CollectItemsPopup", "CollectAwardItemsPopup", Y, "CollectItemsPopup", Y, Y, N,
                  Y},
    PopupKindInfo{K::VideoCoinPopup, "VideoCoinPopup", "CoinVideoPopup", Y, "FreeCoinPopup", Y, Y, N, Y},
    PopupKindInfo{K::GameQuitPopup, "GameQuitPopup", "QuitGamePopup", Y, "QuitGamePopup", N, N, N, Y},
    PopupKindInfo{K::RateGamePopup, "RateGamePopup", "RatePop", Y, "LimitRewardPop", N, N, N, N},
    PopupKindInfo{K::RateTipsPopup, "RateTipsPopup", "RateTipsPopup", Y, "RateGameTipsPopup", N, N, N, Y},
    PopupKindInfo{K::GameTipsPopup, "GameTipsPopup", "GameTipsPopup", Y, "GameTipsPopup", Y, Y, N, Y},
    PopupKindInfo{K::FacebookLoginPopup, "FacebookLoginPopup", "FacebookPopup", Y, "FacebookLoginPopup", Y, Y, N, Y},
    PopupKindInfo{K::NetworkTipsPopup, "NetworkTipsPopup", "NetworkTipsPopup", Y, "NetworkTipsPopup", N, Y, N, Y},
    PopupKindInfo{K::NoPropPopup, "NoPropPopup", "NoPropPopup", Y, "NoPropPopup", Y, N, N, Y},
    PopupKindInfo{K::TipPop, "TipPop", "HelpPop", Y, "TipPop", N, N, N, Y},
    PopupKindInfo{K::VedioFailedPop, "VedioFailedPop", "VideoFailedPop", Y, "TipPop", N, N, N, Y},
    PopupKindInfo{K::VideoCoinPop, "VideoCoinPop", "GetFreeCoinPop", Y, "TipPop", N, N, N, Y},
    PopupKindInfo{K::VideoGemPop, "VideoGemPop", "GetFreeGemPop", Y, "TipPop", N, N, N, Y},
    PopupKindInfo{K::GetRewardPop, "GetRewardPop", "GetRewardPop", Y, "TipPop", N, N, N, Y},
    PopupKindInfo{K::SettlementPop, "SettlementPop", "GameFinishedPop", Y, "LimitRewardPop", N, N, N, N},
    PopupKindInfo{K::SkipRoundPop, "SkipRoundPop", "NextRoundTipsPopup", Y, "LimitRewardPop", N, N, N, N},
    PopupKindInfo{K::PrepositionPop, "PrepositionPop", "RateForward", Y, "LimitRewardPop", N, N, N, N},
    PopupKindInfo{K::RewardGiftPopup, "RewardGiftPopup", "RewardGiftPanel", Y, "", Y, Y, N, Y},
    PopupKindInfo{K::PlayerNamePopup, "PlayerNamePopup", "PlayerNamePopup", N, "", N, N, N, Y},
    PopupKindInfo{K::PlayerInfoPopup, "PlayerInfoPopup", "PlayerInfoPopup", N, "", N, N, N, Y},
    PopupKindInfo{K::OpenRacePopup, "OpenRacePopup", "OpenRacePopup", N, "", N, N, N, Y},
    PopupKindInfo{K::GameRacePopup, "GameRacePopup", "GameRacePopup", N, "", N, N, N, Y},
    PopupKindInfo{K::RaceGiftPopup, "RaceGiftPopup", "RaceGiftPopup", N, "", N, N, N, Y},
    PopupKindInfo{K::RateUsPopup, "RateUsPopup", "RateGamePopup", Y, "RateGamePopup", N, Y, N, Y},
};

}  // namespace

std::span<const PopupKindInfo> PopupKindTable() { return kRows; }

// Searches by value because the kind numbers have gaps and cannot serve as array indexes: 3 is
// followed by 5, so GameSetPopup sits at index 3 but CollectItemsPopup at index 4. Taking a plain
// int lets a caller test a number that may not be a kind: 4 matches no row and gives nullptr. Were
// a kind listed twice, the first row would win.
const PopupKindInfo* FindPopupKind(int value) {
  for (const PopupKindInfo& row : kRows) {
    if (static_cast<int>(row.kind) == value) return &row;
  }
  return nullptr;
}

const PopupKindInfo* FindPopupKind(PopupKind kind) { return FindPopupKind(static_cast<int>(kind)); }

}  // namespace wp

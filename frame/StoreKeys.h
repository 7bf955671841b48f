#pragma once
// Every key of the player store, in one place so every owner uses the same spelling.
//
// Forms:
//   Global    the literal itself, shared by all languages
//   Language  the literal for English, otherwise the language name + the literal
//   Named     the language name + the literal, English included ("EnglishCrt_GroundNum")
// The prefix is taken from the language current at each access, so switching language switches
// every Language and Named value to that language's own set.
#include "frame/LanguageType.h"

#include <string>
#include <string_view>

namespace wp {

enum class KeyForm { Global, Language, Named };

struct StoreKey {
  std::string_view literal;
  KeyForm form;
};

// The key actually used for `key` while `language` is current.
inline std::string ScopedKey(const StoreKey& key, LanguageType language) {
  std::string out;
  if (key.form == KeyForm::Named || (key.form == KeyForm::Language && language != LanguageType::English)) {
    out = LanguageTypeName(language);
  }
  out += key.literal;
  return out;
}

namespace StoreKeys {

// --- AssetController: progress and balances (Language form)
inline constexpr StoreKey GameGradeNumber{"gamegradenumber", KeyForm::Language};  // int, 1
inline constexpr StoreKey TotalPassNum{"TotalPassNum", KeyForm::Language};        // int, 0
inline constexpr StoreKey TotalStar{"TotalStar", KeyForm::Language};              // int, 0
inline constexpr StoreKey MoneyCoin{"gamemoneycoincount", KeyForm::Language};     // int, 1500
inline constexpr StoreKey GemCoin{"gamegemcoincount", KeyForm::Language};         // int, 500

// --- AssetController: round state (Named form)
inline constexpr StoreKey Round{"Crt_GroundNum", KeyForm::Named};                              // int, 0
inline constexpr StoreKey ErrorNum{"Crt_ErrorNum", KeyForm::Named};                            // int, 0
inline constexpr StoreKey CorrectNum{"CorrectNum", KeyForm::Named};                            // int, 0
inline constexpr StoreKey RoundFirst{"RoundFirst", KeyForm::Named};                            // int, 0
inline constexpr StoreKey RoundSecond{"RoundSecond", KeyForm::Named};                          // int, 0
inline constexpr StoreKey RoundThird{"RoundThird", KeyForm::Named};                            // int, 0
inline constexpr StoreKey CurrentAnswer{"cl_cur_answer", KeyForm::Named};                      // text, ""
inline constexpr StoreKey CurrentScore{"cl_cur_score", KeyForm::Named};                        // text, ""
inline constexpr StoreKey GameRecordCurrentAnswer{"GameRecordCurrentAnswer", KeyForm::Named};  // text, ""

// The settlement of the last finished level until the next level's first board (JSON text, "").
inline constexpr StoreKey PendingSettlement{"PendingSettlement", KeyForm::Language};

// --- AssetController: player (Named form)
inline constexpr StoreKey GameSettlementCount{"p_g_settlementCount", KeyForm::Named};  // int, 0, flushed
// "grade" + level number + "isshowedrate", Named form: see GradeShowedRateKey.
inline constexpr std::string_view GradeShowedRatePrefix = "grade";
inline constexpr std::string_view GradeShowedRateSuffix = "isshowedrate";
inline constexpr StoreKey PlayerName{"playername", KeyForm::Named};                        // text
inline constexpr StoreKey PlayerPhoto{"playerphoto", KeyForm::Named};                      // int, 0
inline constexpr StoreKey IsShowPlayerNamePopup{"isshowplayernamepopup", KeyForm::Named};  // flag, 0

// --- AssetController: race of stars (Named form)
inline constexpr StoreKey IsShowOpenRacePopup{"isshowopenracepopup", KeyForm::Named};         // flag, 0
inline constexpr StoreKey RaceIconShowValue{"raceiconshowvalue", KeyForm::Named};             // flag, 0
inline constexpr StoreKey GameRacePlayValue{"gameraceplayvalue", KeyForm::Named};             // flag, 0
inline constexpr StoreKey GameRacePlayTime{"gameraceplaytime", KeyForm::Named};               // date, ""
inline constexpr StoreKey GameRaceStartStarCount{"gameracestartstarcount", KeyForm::Named};   // int, TotalStar
inline constexpr StoreKey GameRaceTargetStarCount{"gameracetagetstarcount", KeyForm::Named};  // int, 5000
inline constexpr StoreKey RobotsInfosJson{"robotsinfosjson", KeyForm::Named};                 // text, ""

// --- AssetController: application-wide (Global form)
inline constexpr StoreKey GameIsPlayVideo{"gameisplayvideo", KeyForm::Global};                            // int, 0
inline constexpr StoreKey GameShowInterstitialAdsCount{"gameshowinterstitialadscount", KeyForm::Global};  // int, 0
inline constexpr StoreKey ShowDailyGiftPanel{"showdailygiftpanel", KeyForm::Global};                      // date, ""
inline constexpr StoreKey LoginRewardDayCount{"loginrewarddaycount", KeyForm::Global};                    // int, 0
inline constexpr StoreKey IsReceiveFacebookRewardCoin{"isrewardfacebookcoin", KeyForm::Global};  // flag, 0, flushed
inline constexpr StoreKey GuideRateGame{"currentisratedgame", KeyForm::Global};                  // int, 0, flushed
inline constexpr StoreKey GameCurrentIsRated{"currentgameisrated", KeyForm::Global};             // int, 0, flushed
// Set once the home screen has invited the player to the social login.
inline constexpr StoreKey FacebookLoginAsked{"facebookloginasked", KeyForm::Global};  // flag, 0, flushed
inline constexpr StoreKey FirstJoin{"firstjoin", KeyForm::Global};                    // int, 0
inline constexpr StoreKey FirstDay{"faith_firstDay", KeyForm::Global};                // date, "", flushed
// Set when the store was found damaged at start-up; cleared once the player has been told.
inline constexpr StoreKey StoreDamagedNotice{"gp_gbl_storeDamagedNotice", KeyForm::Global};  // flag, 0, flushed

// --- GlobalController (Global form, all flushed)
inline constexpr StoreKey FirstLoginDay{"gp_gbl_firstDay", KeyForm::Global};           // text, ""
inline constexpr StoreKey LastLoginDay{"gp_gbl_lastDay", KeyForm::Global};             // text, ""
inline constexpr StoreKey CumulativeOnlineTime{"gp_gbl_onlineTime", KeyForm::Global};  // int, 0

// --- BridgeController (Global form, all flushed)
inline constexpr StoreKey RewardADSDisplayCount{"gp_gbl_RdADSShowCount", KeyForm::Global};           // int, 0
inline constexpr StoreKey InterstitialADSDisplayCount{"gp_gbl_InterADSShowCount", KeyForm::Global};  // int, 0
inline constexpr StoreKey RewardADSReceivedCount{"gp_gbl_RewardADSRecvCount", KeyForm::Global};      // int, 0

// --- LocalizationController (Global form, flushed)
inline constexpr StoreKey Language{"gp_gbl_languageType", KeyForm::Global};  // int, device language

// --- ResourceController (Global form, flushed)
inline constexpr StoreKey CachedVersion{"gp_gbl_astp_cachedVer", KeyForm::Global};  // text, "1.0.0"

// --- AudioController (Global form, flushed)
inline constexpr StoreKey MusicEnabled{"AppMusicEnabled", KeyForm::Global};  // flag, 1
inline constexpr StoreKey SoundEnabled{"AppSoundEnabled", KeyForm::Global};  // flag, 1

// "grade7isshowedrate" for level 7, before the language prefix.
inline std::string GradeShowedRateLiteral(int grade) {
  std::string out(GradeShowedRatePrefix);
  out += std::to_string(grade);
  out += GradeShowedRateSuffix;
  return out;
}

}  // namespace StoreKeys
}  // namespace wp

#pragma once
// The build's configuration asset "GlobalConfig". Every field is text unless noted.
#include <nlohmann/json.hpp>

#include <string>

namespace wp {

struct GlobalConfig {
  bool DebugMode = false;
  std::string AppId;  // empty: the package identifier is used
  std::string AppName;
  std::string CdnUrl;  // empty: the built-in default content server
  std::string FlurryKey;
  std::string AdjustKey;
  std::string AdjustEvents;
  std::string MaxSdkKey;  // empty disables ads
  std::string MaxRewardedUnitId;
  std::string MaxInterstitialUnitId;
  std::string MaxBannerUnitId;
  std::string AppleID;
  std::string TaAppId;  // empty disables analytics
  std::string TaReportUrl;
  std::string ShareUrl;
  bool TrackRejectedWords = true;  // the "word_rejected" analytics event
  // Where players' feedback goes: from the star prompt after levels, and from "Rate us" in the
  // settings.
  std::string SupportEmail;
  std::string ReviewSupportEmail;
};

// Missing fields keep their defaults; unknown fields are ignored.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GlobalConfig, DebugMode, AppId, AppName, CdnUrl, FlurryKey, AdjustKey,
                                                AdjustEvents, MaxSdkKey, MaxRewardedUnitId, MaxInterstitialUnitId,
                                                MaxBannerUnitId, AppleID, TaAppId, TaReportUrl, ShareUrl,
                                                TrackRejectedWords, SupportEmail, ReviewSupportEmail)

}  // namespace wp

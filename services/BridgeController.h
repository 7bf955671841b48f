#pragma once
// The one gateway from the game to the platform services: analytics, crash-and-usage reporting,
// attribution milestones, the social network and ads. Everything is called from the main loop.
#include "engine/Owner.h"
#include "frame/GlobalConfig.h"
#include "frame/LanguageType.h"
#include "frame/Singleton.h"
#include "services/AnalyticsService.h"
#include "services/LocalAdNetwork.h"
#include "services/SocialService.h"
#include "services/UsageService.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

class BridgeController : public Singleton<BridgeController> {
 public:
  // --- start-up
  // Once per process: logs "Initialize DebugMode is {0}", turns debug console output on in debug
  // mode, then starts analytics, crash-and-usage reporting (only with a FlurryKey), the social
  // network and ads, in that order. Later calls do nothing.
  void Initialize(const GlobalConfig& config);
  bool IsInitialized() const { return m_inited; }
  const GlobalConfig& GetConfig() const { return m_config; }

  // --- Reporting: analytics, crash-and-usage, attribution
  // Unless noted, these do nothing while analytics is not started.

  // --- analytics start-up
  // Starts analytics when TaAppId is set and it is not running yet: identifies the user by the
  // device id, sets once "first_active_time" and sets "last_login_time".
  void InitTA();
  bool IsAnalyticsStarted() const { return m_taInited; }
  // No time server is reachable here: the analytics clock stays on the system clock.
  void CalibrateTimeWithNtp();

  // --- properties
  using DynamicSuperPropertiesProvider = std::function<nlohmann::json()>;
  // Registers the provider of properties read at each event (kept for a later InitTA as well),
  // then switches on the automatic events.
  void SetDynamicSuperProperties(DynamicSuperPropertiesProvider provider);
  // The same, for a provider that lives in `owner`: it is no longer called once the owner is gone.
  void SetDynamicSuperProperties(const OwnerRef& owner, DynamicSuperPropertiesProvider provider);
  void SetSuperProperties(const nlohmann::json& dict);
  // An empty object without analytics.
  nlohmann::json GetSuperProperties() const;

  // --- user properties
  void UserSet(std::string_view key, const nlohmann::json& value);
  void UserSet(const nlohmann::json& dict);
  void UserSetOnce(std::string_view key, const nlohmann::json& value);
  void UserSetOnce(const nlohmann::json& dict);
  void UserAdd(std::string_view key, const nlohmann::json& value);
  void UserAdd(const nlohmann::json& dict);

  // --- events
  // Starts the duration timer of the next `eventName` event.
  void TimeEvent(std::string_view eventName);
  // Always available. With analytics: to analytics only. Without: a social app event (when the
  // social network is initialised), then a crash-and-usage event with every value as text.
  void TrackEvent(std::string_view name);
  void TrackEvent(std::string_view name, std::string_view key, const nlohmann::json& val);
  void TrackEvent(std::string_view name, const nlohmann::json& dict);
  // Attribution milestone: only the debug line "TrackEventAdjust name is {0}".
  void TrackEventAdjust(std::string_view name);

  // --- delivery and identity
  void FlushTA();
  // At application exit: FlushTA, then a short bounded wait for the answers (AnalyticsService::
  // FlushBeforeExit), while the HTTP client still exists.
  void FlushTABeforeExit();
  void EnableTracking(bool bEnabled);
  void EnableAutoTrack();
  // "" without analytics.
  std::string GetDeviceId() const;
  std::string GetDistinctId() const;

  // --- Ads: rewarded videos, interstitials, banner
  // Served by the local ad network (services/LocalAdNetwork.h). With an empty MaxSdkKey nothing
  // starts and every show returns false. Loads that fail are retried after 2, 4, 8, 16, 32, then
  // 64 seconds; a load that succeeds resets the wait.

  // --- rewarded
  // With a ready video: stores both handlers, shows it at the placement and returns true. The
  // success handler runs when the reward is granted, the failure handler when the video closes
  // without it or fails to display; at most one of them, once. Without a ready video: asks for
  // a load, runs neither and returns false.
  bool ShowRewardVideo(const std::string& placeName, std::function<void()> overEvent, std::function<void()> failEvent);
  bool IsRewardedAvailable() const;

  // --- interstitial
  // With a ready ad: stores both handlers, shows it and returns true; the close handler runs when
  // it closes, the failure handler when it fails to display. Without one: asks for a load and
  // returns false, leaving the handlers of an ad still on screen in place.
  bool ShowInterstitial(std::function<void()> closeEvent, std::function<void()> failedEvent,
                        const std::string& placeName);
  bool IsInterstitialReady() const;

  // --- banner, bottom centre (a request made while the ads are starting applies once they are up)
  void ShowBanner();
  void HideBanner();

  // --- display counters (stored, flushed on every write)
  int RewardADSDisplayCount() const;
  void SetRewardADSDisplayCount(int value);
  int InterstitialADSDisplayCount() const;
  void SetInterstitialADSDisplayCount(int value);
  int RewardADSReceivedCount() const;
  void SetRewardADSReceivedCount(int value);

  // --- state
  bool IsAdsInitialized() const { return m_adsInited; }
  int RewardedRetryCount() const { return m_rewardedRetryCount; }
  int InterstitialRetryCount() const { return m_interstitialRetryCount; }
  // Seconds before the next load after the n-th failed load in a row.
  static double RetryDelaySeconds(int retryCount);
  // Whole days from the stored first login day to today; nullopt while none is stored.
  std::optional<int> DaysSinceFirstLogin() const;
  // The network behind the ads: tests configure it, a test scene drives it.
  LocalAdNetwork& AdNetwork() { return m_adNetwork; }

  // --- Social network

  // The code a successful login reports: the login popup's reward path, which itself checks
  // whether the reward was already handled.
  static constexpr int kLoginSucceededCode = 1;
  // Logs in with the game's read permissions: onSuccessed(kLoginSucceededCode) when logged in,
  // onFaild otherwise (also when no result arrives). Either may be empty.
  void LoginFB(std::function<void(int)> onSuccessed, std::function<void()> onFaild);
  void LogoutFB();
  bool IsLoggedInFB() const;
  void SetAdvertiserTrackingEnabled(bool bEnabled);
  // Shares the address; the handler gets -1 when the result has an error, 0 when the player
  // cancelled, 1 otherwise.
  void ShareLink2FB(const std::string& url, std::function<void(int)> OnShareCompletedAction);
  // "{0}/{1}/{2}" of shareUrl, the lower-cased LanguagePlainType name and uri; "" without shareUrl.
  static std::string ShareLinkAddress(std::string_view shareUrl, LanguageType language, std::string_view uri);
  // GlobalController.ShareLink: nothing at all (false) without a shareUrl; otherwise logs
  // "link={0}" under the tag "[GlobalController ShareLink]" and shares the address.
  bool ShareGameLink(std::string_view shareUrl, LanguageType language, std::string_view uri,
                     std::function<void(int)> OnShareCompletedAction);
  // The game time scale the social dialogs ask for: 0 while one covers the game, else 1.
  double GameTimeScale() const { return m_gameTimeScale; }
  // Receives each change of that scale; the application applies it to its clock.
  void SetGameTimeScaleHandler(std::function<void(double)> handler) { m_timeScaleHook = std::move(handler); }

  // --- the reporting layers (tests and tools read their files back through these)
  // Null while the layer is not started.
  AnalyticsService* Analytics() const { return m_ta.get(); }
  UsageService* Usage() const { return m_usage.get(); }
  SocialService& Social() { return m_social; }

  // --- tests
  // Stops every layer and forgets the configuration, as in a fresh process.
  void ResetForTesting();
  // Drops the ads state and the network's units, ads and settings, as before InitADS.
  void ResetAdsForTesting();

  // The store key of the generated device id.
  static constexpr const char* kDeviceIdKey = "gp_gbl_deviceId";

 private:
  friend class Singleton<BridgeController>;
  BridgeController() = default;

  // --- start-up steps
  void InitUsage();
  // Social network start-up and app activation (BridgeControllerSocial.cpp).
  void InitFB();
  // Ads start-up (BridgeControllerAds.cpp).
  void InitADS();
  std::string DeviceIdFromStore();

  GlobalConfig m_config;
  bool m_inited = false;

  // --- reporting state
  bool m_taInited = false;
  std::unique_ptr<AnalyticsService> m_ta;
  std::unique_ptr<UsageService> m_usage;
  DynamicSuperPropertiesProvider m_dynamicProvider;

  // --- social network
  SocialService m_social;

  // --- ads (BridgeControllerAds.cpp)
  // Puts the ads on "AdLayer" under the scene manager's persistent root, once there is one.
  void AttachAdLayer();
  void OnAdsSdkInitialized();
  void InitializeRewardedAds();
  void InitializeInterstitialAds();
  void InitializeBannerAds();
  void LoadRewardedAd();
  void LoadInterstitial();
  void ScheduleReload(Handle& pending, int retryCount, void (BridgeController::*load)());
  void OnRewardedAdLoaded();
  void OnRewardedAdLoadFailed(const LocalAdNetwork::ErrorInfo& error);
  void OnRewardedAdDisplayed();
  void OnRewardedAdReceivedReward();
  void OnRewardedAdHidden();
  void OnRewardedAdDisplayFailed(const LocalAdNetwork::ErrorInfo& error);
  void OnInterstitialLoaded();
  void OnInterstitialLoadFailed(const LocalAdNetwork::ErrorInfo& error);
  void OnInterstitialDisplayed();
  void OnInterstitialHidden();
  void OnInterstitialDisplayFailed(const LocalAdNetwork::ErrorInfo& error);

  bool m_adsStarted = false;  // InitADS ran with a key
  bool m_adsInited = false;   // the network reported it is up
  std::string m_rewardedUnitId;
  std::string m_interstitialUnitId;
  std::string m_bannerUnitId;
  int m_rewardedRetryCount = 0;
  int m_interstitialRetryCount = 0;
  std::function<void()> m_rewardedOverEvent;
  std::function<void()> m_rewardedFailEvent;
  std::function<void()> m_interstitialCloseEvent;
  std::function<void()> m_interstitialFailedEvent;
  bool m_rewardedOvered = false;  // the video on screen has paid its reward
  bool m_bannerWanted = false;
  Handle m_rewardedReload;
  Handle m_interstitialReload;
  LocalAdNetwork m_adNetwork;

  // --- social network (BridgeControllerSocial.cpp)
  void InitFBCallback();
  void OnHideUnity(bool isGameShown);
  double m_gameTimeScale = 1;
  std::function<void(double)> m_timeScaleHook;
};

}  // namespace wp

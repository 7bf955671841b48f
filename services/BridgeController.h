#pragma once
// The one gateway from the game to the platform services: analytics, crash-and-usage reporting,
// attribution milestones, the social network and ads. Everything is called from the main loop.
#include "engine/Owner.h"
#include "frame/GlobalConfig.h"
#include "frame/Singleton.h"
#include "services/AnalyticsService.h"
#include "services/SocialService.h"
#include "services/UsageService.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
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

  // ===================== Reporting: analytics, crash-and-usage, attribution ===================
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
  void EnableTracking(bool bEnabled);
  void EnableAutoTrack();
  // "" without analytics.
  std::string GetDeviceId() const;
  std::string GetDistinctId() const;

  // --- the reporting layers (tests and tools read their files back through these)
  // Null while the layer is not started.
  AnalyticsService* Analytics() const { return m_ta.get(); }
  UsageService* Usage() const { return m_usage.get(); }
  SocialService& Social() { return m_social; }

  // --- tests
  // Stops every layer and forgets the configuration, as in a fresh process.
  void ResetForTesting();

  // The store key of the generated device id.
  static constexpr const char* kDeviceIdKey = "gp_gbl_deviceId";

 private:
  friend class Singleton<BridgeController>;
  BridgeController() = default;

  // --- start-up steps
  void InitUsage();
  // Filled in with the social network: start-up and app activation.
  void InitFB();
  // Filled in with the ads gateway.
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
};

}  // namespace wp

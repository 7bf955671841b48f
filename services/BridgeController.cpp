/*
 * Starts the reporting services from one GlobalConfig and passes the game's events and user
 * properties on to them. Initialize stores the configuration first, because the start-up steps
 * after it read their keys from m_config. Most analytics calls check m_taInited and then use m_ta
 * without a null check, so the two must change together. TrackEvent also works without analytics,
 * falling back to the social network and the usage service.
 */
#include "services/BridgeController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "frame/Clock.h"
#include "services/JsonLines.h"

namespace wp {

namespace {

constexpr std::string_view kTag = "BridgeController";

nlohmann::json OneEntry(std::string_view key, const nlohmann::json& value) {
  nlohmann::json dict = nlohmann::json::object();
  dict[std::string(key)] = value;
  return dict;
}

}  // namespace

// --- start-up

void BridgeController::Initialize(const GlobalConfig& config) {
  // The flag is set before any step runs, so a step that fails is not repeated by a second
  // Initialize. InitTA is public and has its own guard, so analytics can still be started later.
  if (m_inited) return;
  m_inited = true;
  m_config = config;
  log::Info(kTag, "Initialize DebugMode is {0}", m_config.DebugMode);
  // Debug mode only turns logging up; with DebugMode off the log settings stay as they are.
  if (m_config.DebugMode) {
    log::SetConsole(true);
    log::SetMinLevel(log::kDebug);
  }
  InitTA();
  InitUsage();
  InitFB();
  InitADS();
}

void BridgeController::InitUsage() {
  if (m_config.FlurryKey.empty() || m_usage) return;
  UsageService::Config usage;
  usage.key = m_config.FlurryKey;
  usage.crashReporting = true;
  usage.logging = true;
  usage.logLevel = m_config.DebugMode ? log::kDebug : log::kError;
  auto service = std::make_unique<UsageService>();
  // The service is kept only once Start succeeds, so a non-null m_usage means it is running;
  // TrackEvent relies on this.
  if (service->Start(std::move(usage))) m_usage = std::move(service);
}

// Pointers obtained earlier from Analytics() or Usage() dangle after this, while the reference
// from Social() stays valid because that member is assigned over in place.
void BridgeController::ResetForTesting() {
  m_ta.reset();
  m_usage.reset();
  m_taInited = false;
  m_inited = false;
  m_config = GlobalConfig{};
  m_dynamicProvider = nullptr;
  m_social = SocialService{};
  m_gameTimeScale = 1;
  m_timeScaleHook = nullptr;
  ResetAdsForTesting();
}

// --- Reporting: analytics, crash-and-usage, attribution

// --- analytics start-up

std::string BridgeController::DeviceIdFromStore() {
  Prefs* prefs = Engine().prefs;
  if (prefs) {
    std::string stored = prefs->GetString(kDeviceIdKey, "");
    // An empty stored value counts as none, so a new id is generated and written over it.
    if (!stored.empty()) return stored;
  }
  std::string id = jsonlines::RandomUuid();
  // A failed write does not stop analytics: the id is still returned, but the next run generates
  // another and reports as a different device.
  if (!prefs) {
    log::Error(kTag, "No store: the device id {} lasts for this run only", id);
  } else if (!prefs->SetString(kDeviceIdKey, id)) {
    log::Error(kTag, "The device id could not be stored; {} lasts for this run only", id);
  }
  return id;
}

void BridgeController::InitTA() {
  if (m_config.TaAppId.empty() || m_taInited) return;
  AnalyticsService::Config analytics;
  analytics.appId = m_config.TaAppId;
  analytics.reportUrl = m_config.TaReportUrl;
  analytics.debug = m_config.DebugMode;
  analytics.timeZone = AnalyticsService::TimeZone::Utc;
  // The id is stored before Start is tried, so a retry after a failed Start finds the same one.
  analytics.deviceId = DeviceIdFromStore();
  auto service = std::make_unique<AnalyticsService>();
  if (!service->Start(std::move(analytics))) {
    // m_taInited stays false here, so a later InitTA may try again.
    log::Error(kTag, "Analytics could not start; events go to the other services");
    return;
  }
  m_ta = std::move(service);
  m_taInited = true;
  m_ta->Identify(m_ta->DeviceId());
  if (m_dynamicProvider) m_ta->SetDynamicSuperProperties(m_dynamicProvider);
  // One text serves both records, so on a player's first run the two times are equal.
  const std::string now = Clock::ToText(Clock::Now());
  m_ta->UserSetOnce(OneEntry("first_active_time", now));
  m_ta->UserSet(OneEntry("last_login_time", now));
}

void BridgeController::CalibrateTimeWithNtp() {
  if (!m_taInited) return;
  log::Info(kTag, "CalibrateTimeWithNtp: no time server is reachable; analytics keeps the system clock");
}

// --- properties

void BridgeController::SetDynamicSuperProperties(DynamicSuperPropertiesProvider provider) {
  m_dynamicProvider = std::move(provider);
  if (!m_taInited) return;
  // The provider goes in before the automatic events, so that "app_start" already carries its
  // properties.
  m_ta->SetDynamicSuperProperties(m_dynamicProvider);
  m_ta->EnableAutoTrack();
}

void BridgeController::SetDynamicSuperProperties(const OwnerRef& owner, DynamicSuperPropertiesProvider provider) {
  // An empty provider must be caught before wrapping: the lambda would make a non-empty function,
  // and calling the empty one inside it would throw.
  if (!provider) return SetDynamicSuperProperties(nullptr);
  SetDynamicSuperProperties([owner, provider = std::move(provider)]() -> nlohmann::json {
    return owner.Alive() ? provider() : nlohmann::json::object();
  });
}

void BridgeController::SetSuperProperties(const nlohmann::json& dict) {
  if (m_taInited) m_ta->SetSuperProperties(dict);
}

nlohmann::json BridgeController::GetSuperProperties() const {
  // The caller gets a copy; changing it does not alter the super properties.
  return m_taInited ? m_ta->SuperProperties() : nlohmann::json::object();
}

// --- user properties

void BridgeController::UserSet(std::string_view key, const nlohmann::json& value) { UserSet(OneEntry(key, value)); }

void BridgeController::UserSet(const nlohmann::json& dict) {
  if (m_taInited) m_ta->UserSet(dict);
}

void BridgeController::UserSetOnce(std::string_view key, const nlohmann::json& value) {
  UserSetOnce(OneEntry(key, value));
}

void BridgeController::UserSetOnce(const nlohmann::json& dict) {
  if (m_taInited) m_ta->UserSetOnce(dict);
}

void BridgeController::UserAdd(std::string_view key, const nlohmann::json& value) { UserAdd(OneEntry(key, value)); }

void BridgeController::UserAdd(const nlohmann::json& dict) {
  if (m_taInited) m_ta->UserAdd(dict);
}

// --- events

void BridgeController::TimeEvent(std::string_view eventName) {
  if (m_taInited) m_ta->TimeEvent(eventName);
}

void BridgeController::TrackEvent(std::string_view name) { TrackEvent(name, nlohmann::json::object()); }

// TrackEvent("level_start", "level", 3) records the properties {"level": 3}.
void BridgeController::TrackEvent(std::string_view name, std::string_view key, const nlohmann::json& val) {
  TrackEvent(name, OneEntry(key, val));
}

void BridgeController::TrackEvent(std::string_view name, const nlohmann::json& dict) {
  // The choice depends on whether analytics started, not on what Track returns: an event dropped
  // while tracking is off does not go to the other services.
  if (m_taInited) {
    m_ta->Track(name, dict);
  } else {
    if (m_social.IsInitialized()) m_social.LogAppEvent(name, dict);
    if (m_usage) m_usage->LogEvent(name, UsageService::ToTextParams(dict));
  }
  log::Debug(kTag, "TrackEvent name is {0}", name);
}

void BridgeController::TrackEventAdjust(std::string_view name) {
  log::Debug(kTag, "TrackEventAdjust name is {0}", name);
}

// --- delivery and identity

void BridgeController::FlushTA() {
  if (m_taInited) m_ta->Flush();
}

void BridgeController::FlushTABeforeExit() {
  if (m_taInited) m_ta->FlushBeforeExit();
}

void BridgeController::EnableTracking(bool bEnabled) {
  // The setting is not remembered before analytics starts, unlike the dynamic provider, so it has
  // to be given again after InitTA.
  if (m_taInited) m_ta->EnableTracking(bEnabled);
}

void BridgeController::EnableAutoTrack() {
  if (m_taInited) m_ta->EnableAutoTrack();
}

// Empty until analytics runs, even when the store already holds an id.
std::string BridgeController::GetDeviceId() const { return m_taInited ? m_ta->DeviceId() : std::string(); }

std::string BridgeController::GetDistinctId() const { return m_taInited ? m_ta->DistinctId() : std::string(); }

}  // namespace wp

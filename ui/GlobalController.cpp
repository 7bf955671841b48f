/*
 * Starts the game's services from a loaded configuration and keeps the stored login days and
 * online time. Awake must come first, since it fills the configuration that the services and the
 * share link use. A login event, heard between OnEnable and OnDisable, updates the day records and
 * starts a one-second tick that adds to the stored total and reports milestones. Login days and
 * online time live in the preferences, so they carry over between runs.
 */
#include "ui/GlobalController.h"

#include "content/ResourceController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Url.h"
#include "frame/Clock.h"
#include "frame/EventListener.h"
#include "frame/StoreKeys.h"
#include "locale/LocalizationController.h"
#include "services/BridgeController.h"

#include <nlohmann/json.hpp>

namespace wp {
namespace {

constexpr std::string_view kTag = "GlobalController";

std::string PackageIdentifier() {
  const Platform* platform = Engine().platform;
  return platform ? platform->Identifier() : std::string(ResourceController::kDefaultAppID);
}

// True only when the value was both set and saved. The value's type picks the setter: an int goes
// to SetInt, anything else to SetString.
bool WriteFlushed(const StoreKey& key, auto value) {
  Prefs* prefs = Engine().prefs;
  if (!prefs) {
    log::Error(kTag, "No store is open; \"{}\" was not written.", key.literal);
    return false;
  }
  bool ok;
  if constexpr (std::is_same_v<decltype(value), int>) {
    ok = prefs->SetInt(key.literal, value);
  } else {
    ok = prefs->SetString(key.literal, value);
  }
  return ok && prefs->Save();
}

std::string ReadText(const StoreKey& key) {
  const Prefs* prefs = Engine().prefs;
  return prefs ? prefs->GetString(key.literal, "") : std::string();
}

// A stored login day; nullopt (with an error line) when it cannot be read back.
std::optional<DateTime> ParseDay(const StoreKey& key, const std::string& text) {
  std::optional<DateTime> day = Clock::Parse(text);
  if (!day) log::Error(kTag, "The stored \"{}\" value \"{}\" is not a date.", key.literal, text);
  return day;
}

// Both times are cut to their dates first, so calendar days count rather than 24-hour spans: from
// 23:50 to 00:10 the next day is 1. The result is negative when the clock has been set back before
// the first date.
int WholeDaysBetween(DateTime from, DateTime to) {
  return static_cast<int>(std::chrono::floor<std::chrono::days>(Clock::DateOf(to) - Clock::DateOf(from)).count());
}

}  // namespace

// --- lifetime

GlobalController::GlobalController() { ClaimInstance(this, kTag); }

// Unsubscribes if OnDisable has not run, so the event listener keeps no handler pointing at a
// destroyed object.
GlobalController::~GlobalController() {
  if (m_subscribed) OnDisable();
}

// The order matters: the configuration is loaded before the bridge and the content server receive
// values from it, and the server is set before the resources initialize. A duplicate instance or a
// second call does nothing and returns false.
bool GlobalController::Awake() {
  if (IsDuplicate() || m_awoken) return false;
  m_awoken = true;
  LoadGlobalConfig();
  BridgeController::Instance().Initialize(m_config);
  LocalizationController::Instance()->Initialize();
  ResourceController& resources = ResourceController::Instance();
  resources.SetContentServer(m_cdnUrl, m_appID);
  resources.Initialize();
  BridgeController::Instance().CalibrateTimeWithNtp();
  return true;
}

void GlobalController::OnEnable() {
  if (IsDuplicate() || m_subscribed) return;
  EventListener::Instance().On(EventKey::PLAYER_LOGIN_START, {this, &GlobalController::OnLogin});
  m_subscribed = true;
}

void GlobalController::OnDisable() {
  if (!m_subscribed) return;
  EventListener::Instance().Off(EventKey::PLAYER_LOGIN_START, {this, &GlobalController::OnLogin});
  m_subscribed = false;
}

// --- configuration

void GlobalController::LoadGlobalConfig() {
  std::optional<GlobalConfig> loaded;
  const Resources* resources = Engine().resources;
  if (std::optional<std::string> text = resources ? resources->LoadText("GlobalConfig") : std::nullopt) {
    // With exceptions turned off here, malformed text gives a discarded value, which fails the
    // object test and ends in the defaults below. Only a field of the wrong type still throws, in
    // the conversion.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object()) {
      try {
        loaded = json.get<GlobalConfig>();
      } catch (const nlohmann::json::exception& e) {
        log::Error(kTag, "GlobalConfig has a field of the wrong type: {}", e.what());
      }
    }
  }
  if (loaded) {
    m_config = std::move(*loaded);
    m_debugMode = m_config.DebugMode;
  } else {
    log::Write(log::kError, kTag, "GlobalConfig is null or load failed.");
    m_config = GlobalConfig{};
    m_debugMode = false;
  }
  // An empty id or address in the configuration counts as not set and gets its fallback, so this
  // also covers a failed load.
  m_appID = m_config.AppId.empty() ? PackageIdentifier() : m_config.AppId;
  m_cdnUrl = m_config.CdnUrl.empty() ? std::string(ResourceController::kDefaultCdnUrl) : m_config.CdnUrl;
}

// --- login days

std::string GlobalController::FirstLoginDay() const { return ReadText(StoreKeys::FirstLoginDay); }

bool GlobalController::SetFirstLoginDay(const std::string& day) {
  return WriteFlushed(StoreKeys::FirstLoginDay, std::string_view(day));
}

std::string GlobalController::LastLoginDay() const { return ReadText(StoreKeys::LastLoginDay); }

// Each call adds one to total_login_days, so call it only for a new day, as OnLogin does.
bool GlobalController::SetLastLoginDay(const std::string& day) {
  const bool ok = WriteFlushed(StoreKeys::LastLoginDay, std::string_view(day));
  BridgeController::Instance().UserAdd("total_login_days", 1);
  return ok;
}

int GlobalController::CumulativeOnlineTime() const {
  const Prefs* prefs = Engine().prefs;
  return prefs ? prefs->GetInt(StoreKeys::CumulativeOnlineTime.literal, 0) : 0;
}

bool GlobalController::SetCumulativeOnlineTime(int seconds) {
  return WriteFlushed(StoreKeys::CumulativeOnlineTime, seconds);
}

void GlobalController::OnLogin(int, const EventArgs*) {
  const DateTime today = Clock::Today();
  const std::string todayText = Clock::ToText(today);

  const std::string first = FirstLoginDay();
  if (first.empty()) {
    SetFirstLoginDay(todayText);
  } else if (std::optional<DateTime> firstDay = ParseDay(StoreKeys::FirstLoginDay, first)) {
    // Only the day right after the first login counts: with a first login on the 10th, a login on
    // the 11th reports LOGIN_2 and one on the 12th does not.
    if (WholeDaysBetween(*firstDay, today) == 1) BridgeController::Instance().TrackEventAdjust("LOGIN_2");
  } else {
    // Damaged data: start counting again from today rather than never.
    SetFirstLoginDay(todayText);
  }

  const std::string last = LastLoginDay();
  std::optional<DateTime> lastDay = last.empty() ? std::nullopt : ParseDay(StoreKeys::LastLoginDay, last);
  // A second login on the same day, or one after the clock was set back, leaves the stored day and
  // the day count alone.
  if (!lastDay || today > Clock::DateOf(*lastDay)) SetLastLoginDay(todayText);

  StartCumulativeOnlineTimeLogic();
}

// --- online time

void GlobalController::StartCumulativeOnlineTimeLogic() {
  // Checked before each tick is booked, so counting ends for good once the stored total has passed
  // the cap.
  if (IsDuplicate() || CumulativeOnlineTime() > kOnlineTimeCap) return;
  Loop* loop = Loop::Current();
  if (!loop) {
    log::Error(kTag, "No main loop is running; online time is not counted.");
    return;
  }
  if (loop->IsScheduled(m_tick)) return;  // one chain of ticks per run
  m_tick = loop->Delay(Ref(), 1.0, [this] { OnlineTimeTick(); });
}

void GlobalController::OnlineTimeTick() {
  // This tick has fired, so its handle is dropped before the call at the end books the next one.
  m_tick = {};
  const int n = CumulativeOnlineTime() + 1;
  SetCumulativeOnlineTime(n);

  if (std::optional<int> k = DaysSinceFirstLoginDay()) {
    const char* event = nullptr;
    // The total grows by one per tick, so testing for equality reports a milestone at the moment
    // it is reached. Reaching 300 seconds on the first day sends ONLINE_TIME_5, while reaching it
    // a day later sends nothing. Reaching 900 counts on days 1 to 3 after the first login, and
    // 3600 on days 1 to 5.
    if (*k == 0) {
      if (n == 300)
        event = "ONLINE_TIME_5";
      else if (n == 420)
        event = "ONLINE_TIME_7";
      else if (n == 600)
        event = "ONLINE_TIME_10";
    } else if (*k > 0) {
      if (n == 900 && *k <= 3)
        event = "ONLINE_TIME_15";
      else if (n == 3600 && *k <= 5)
        event = "ONLINE_TIME_60";
    }
    if (event) BridgeController::Instance().TrackEventAdjust(event);
  }
  StartCumulativeOnlineTimeLogic();
}

// Parses directly instead of through ParseDay, because this runs every second and a damaged date
// would write an error line each time.
std::optional<int> GlobalController::DaysSinceFirstLoginDay() const {
  const std::string first = FirstLoginDay();
  if (first.empty()) return std::nullopt;
  std::optional<DateTime> day = Clock::Parse(first);
  if (!day) return std::nullopt;
  return WholeDaysBetween(*day, Clock::Today());
}

// --- platform

bool GlobalController::IsNetworkAvailable() const {
  const Platform* platform = Engine().platform;
  return platform && platform->IsNetworkReachable();
}

// The identifier is encoded because it becomes a query value. An empty one gives an empty address,
// which OpenStore turns into false without opening anything.
std::string GlobalController::StoreAddress(std::string_view identifier) {
  if (identifier.empty()) return {};
  std::string url(kStoreOrigin);
  url += "/store/apps/details?id=";
  url += url::Encode(identifier);
  return url;
}

bool GlobalController::OpenStore() {
  Platform* platform = Engine().platform;
  if (!platform) return false;
  const std::string url = StoreAddress(platform->Identifier());
  if (url.empty()) return false;
  return platform->OpenURL(url);
}

bool GlobalController::ShareLink(std::string_view path, std::function<void(int)> onCompleted) {
  return BridgeController::Instance().ShareGameLink(
      m_config.ShareUrl, LocalizationController::Instance()->GetLanguageType(), path, std::move(onCompleted));
}

void GlobalController::OnApplicationFocus(bool hasFocus) {
  EventListener::Instance().Emit(EventKey::ON_APP_FOCUS, MakeArgs(hasFocus));
}

}  // namespace wp

#pragma once
// The application-wide controller made first at start-up and kept for the whole run: the
// configuration asset, the start order of the services, login days, cumulative online time,
// the network check, the store page and shared links.
//
// One instance at a time, owned by the application and reached through Instance(). A second
// object made while one is live reports IsDuplicate(); its owner destroys it unused.
#include "engine/Owner.h"
#include "frame/EventArgs.h"
#include "frame/GlobalConfig.h"
#include "frame/SingleInstance.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

class GlobalController : public Owned, public SingleInstance<GlobalController> {
 public:
  GlobalController();
  ~GlobalController() override;
  GlobalController(const GlobalController&) = delete;
  GlobalController& operator=(const GlobalController&) = delete;

  // The live instance, or null.

  // --- life (called by the owner)
  // The start order: configuration, services bridge, localization, content folders, clock
  // calibration. False (nothing done) for a duplicate or when it already ran.
  bool Awake();
  // Subscribes OnLogin to PLAYER_LOGIN_START / unsubscribes it.
  void OnEnable();
  void OnDisable();

  // --- configuration
  // Loads "GlobalConfig"; when it is missing or unreadable, logs "GlobalConfig is null or load
  // failed." and keeps an empty one. Derives DebugMode, AppID and CdnUrl.
  void LoadGlobalConfig();
  const GlobalConfig& GetGlobalConfig() const { return m_config; }
  bool DebugMode() const { return m_debugMode; }
  // AppId of the configuration, else the package identifier.
  const std::string& AppID() const { return m_appID; }
  // CdnUrl of the configuration, else the default content server.
  const std::string& CdnUrl() const { return m_cdnUrl; }

  // --- login days and online time
  // Bus handler of PLAYER_LOGIN_START: first and last login day, "LOGIN_2", then the online
  // time ticks.
  void OnLogin(int key, const EventArgs* args);
  // Stored dates in the store's date text ("" when never set). Writes are flushed.
  std::string FirstLoginDay() const;
  bool SetFirstLoginDay(const std::string& day);
  std::string LastLoginDay() const;
  // Also adds 1 to the analytics user property "total_login_days".
  bool SetLastLoginDay(const std::string& day);
  // Seconds spent in the running application, summed over every run.
  int CumulativeOnlineTime() const;
  bool SetCumulativeOnlineTime(int seconds);
  // Schedules the next one-second tick unless one is pending or the count is at its cap.
  void StartCumulativeOnlineTimeLogic();
  // The count beyond which no tick is scheduled (keeps the stored int from overflowing).
  static constexpr int kOnlineTimeCap = 2147483636;

  // --- platform
  // True when the device reports any network reachability.
  bool IsNetworkAvailable() const;
  // Opens the game's page in the store (query "id" = package identifier); nothing without an
  // identifier. False when nothing was opened.
  bool OpenStore();
  // The store page address, "" without a package identifier.
  static std::string StoreAddress(std::string_view identifier);
  // Shares "<ShareUrl>/<language>/<path>"; nothing without a ShareUrl. The handler gets -1, 0
  // or 1 (error, cancelled, shared).
  bool ShareLink(std::string_view path, std::function<void(int)> onCompleted);
  // Called by the front end whenever the window gains or loses focus: emits ON_APP_FOCUS.
  void OnApplicationFocus(bool hasFocus);

  static constexpr std::string_view kStoreOrigin = "https://store.wordpoll.org";

 private:
  void OnlineTimeTick();
  // Whole days from the stored first login day to today; nullopt when none or unreadable.
  std::optional<int> DaysSinceFirstLoginDay() const;

  bool m_awoken = false;
  bool m_subscribed = false;
  GlobalConfig m_config;
  bool m_debugMode = false;
  std::string m_appID;
  std::string m_cdnUrl;
  Handle m_tick;
};

}  // namespace wp

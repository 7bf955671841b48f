#pragma once
// Our social-network layer, shaped like a social SDK: start-up with an initialised callback and a
// visibility callback, login with read permissions, logout, link sharing and app events. Login and
// share outcomes come from Settings (the environment can set them, see SettingsFromEnvironment);
// results are delivered on the main loop after a short delay, while the layer reports that it
// covers the game.
#include "services/EnvSettings.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class Owned;

class SocialService {
 public:
  struct AppEvent {
    std::string name;
    nlohmann::json parameters;  // always an object
  };

  // Only the most recent app events are kept in memory.
  static constexpr std::size_t kMaxKeptAppEvents = 1000;

  // --- behaviour
  enum class LoginOutcome {
    Success,   // logged in with every permission asked for
    Failure,   // the result carries an error
    Cancel,    // the player closed the dialog
    NoResult,  // no result object at all
  };
  enum class ShareOutcome { Posted, Cancelled, Error, ErrorAndCancelled };
  struct Settings {
    bool initFails = false;
    LoginOutcome login = LoginOutcome::Success;
    ShareOutcome share = ShareOutcome::Posted;
    double dialogSeconds = 0.3;  // how long the login and share dialogs cover the game
  };
  // `base` with WORDPOLL_SOCIAL_INIT (ok, fail), WORDPOLL_SOCIAL_LOGIN (success, fail, cancel,
  // none), WORDPOLL_SOCIAL_SHARE (ok, cancel, error) and WORDPOLL_SOCIAL_DELAY (seconds) applied.
  // A value that does not parse is logged as a warning and leaves the field as it was.
  static Settings SettingsFromEnvironment(Settings base);
  static Settings SettingsFromEnvironment();

  // --- results
  struct LoginResult {
    std::string Error;  // empty when there is none
    bool Cancelled = false;
    std::string AccessToken;  // set when logged in
    std::string UserId;
    std::vector<std::string> Permissions;
    std::string RawResult;  // the result as JSON text
  };
  struct ShareResult {
    std::string Error;
    bool Cancelled = false;
    std::string PostId;
    std::string RawResult;
  };
  using InitCallback = std::function<void()>;
  // Receives true when the game is shown again, false while a dialog covers it.
  using HideCallback = std::function<void(bool isGameShown)>;
  // Null when no result arrived.
  using LoginCallback = std::function<void(const LoginResult* result)>;
  using ShareCallback = std::function<void(const ShareResult& result)>;

  SocialService();
  ~SocialService();
  SocialService(SocialService&&) noexcept;
  // Replacing the layer drops the results still pending for the old one.
  SocialService& operator=(SocialService&&) noexcept;

  // Settings given here win over the environment (see ApplyEnvironment).
  void SetSettings(const Settings& settings) { m_settings.Set(settings); }
  const Settings& GetSettings() const { return m_settings.Get(); }
  // Takes the settings from the environment unless SetSettings was called.
  void ApplyEnvironment() { m_settings.ApplyEnvironment(); }

  // --- start-up
  bool IsInitialized() const { return m_initialized; }
  // Starts the layer; onInit runs on the loop whether or not it succeeded (check IsInitialized).
  // Later calls while starting or started do nothing.
  void Init(InitCallback onInit, HideCallback onHide);
  // Records an app activation; refused (false) while not initialised.
  bool ActivateApp();
  int Activations() const { return m_activations; }

  // --- login
  // Opens the login dialog; the callback gets the result on the loop. Refused (callback with a
  // result carrying an error) while not initialised or while another dialog is open.
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback);
  void LogOut();
  bool IsLoggedIn() const { return m_loggedIn; }
  void SetAdvertiserTrackingEnabled(bool enabled) { m_advertiserTracking = enabled; }
  bool AdvertiserTrackingEnabled() const { return m_advertiserTracking; }

  // --- sharing
  // Opens the share dialog for the link; the callback gets the result on the loop. Refused (an
  // error result) while not initialised, while another dialog is open, or for a link that is
  // not an http(s) address.
  void ShareLink(const std::string& url, ShareCallback callback);
  // Every link the player posted, oldest first.
  const std::vector<std::string>& SharedLinks() const { return m_sharedLinks; }

  // --- app events
  // Records an app event with its parameters and no value; refused (false, warning line) while
  // the layer is not initialised or when the parameters are not an object.
  bool LogAppEvent(std::string_view name, const nlohmann::json& parameters);
  // The recorded app events, oldest first.
  const std::deque<AppEvent>& AppEvents() const { return m_appEvents; }
  void ClearAppEvents() { m_appEvents.clear(); }

  // --- tests
  // Marks the layer initialised (or not) without going through its start-up.
  void SetInitializedForTesting(bool initialized) { m_initialized = initialized; }
  bool IsDialogOpen() const { return m_dialogOpen; }

 private:
  // Runs fn after `seconds` on the loop, unless the layer has been replaced or destroyed.
  void Later(double seconds, std::function<void()> fn);
  void OpenDialog();
  void CloseDialog();

  envsettings::Source<Settings> m_settings{&SettingsFromEnvironment};
  bool m_initializing = false;
  bool m_initialized = false;
  bool m_loggedIn = false;
  bool m_advertiserTracking = false;
  bool m_dialogOpen = false;
  int m_activations = 0;
  HideCallback m_onHide;
  std::vector<std::string> m_sharedLinks;
  std::deque<AppEvent> m_appEvents;
  std::unique_ptr<Owned> m_owner;  // owns the pending results
};

}  // namespace wp

/*
 * Plays the part of a social SDK whose outcomes come from settings. Requests are checked at once,
 * but answers, refusals included, go through Later, which queues them on the main loop under
 * m_owner. Login and sharing use one m_dialogOpen flag, so one dialog can be open at a time; it
 * opens with the request and closes just before the caller gets the result. Activation, login,
 * sharing and app events are refused until m_initialized is set, which normally happens in the
 * step that Init queues.
 */
#include "services/SocialService.h"

#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Owner.h"
#include "engine/Platform.h"
#include "services/EnvSettings.h"
#include "services/JsonLines.h"

namespace wp {

namespace {
constexpr std::string_view kTag = "SocialService";

std::string TestToken() { return "local-" + jsonlines::RandomUuid(); }
}  // namespace

// --- settings

SocialService::Settings SocialService::SettingsFromEnvironment() { return SettingsFromEnvironment(Settings()); }

SocialService::Settings SocialService::SettingsFromEnvironment(Settings base) {
  envsettings::Choice(kTag, "WORDPOLL_SOCIAL_INIT", {{"ok", false}, {"fail", true}}, "ok or fail", base.initFails);
  envsettings::Choice(kTag, "WORDPOLL_SOCIAL_LOGIN",
                      {{"success", LoginOutcome::Success},
                       {"fail", LoginOutcome::Failure},
                       {"cancel", LoginOutcome::Cancel},
                       {"none", LoginOutcome::NoResult}},
                      "success, fail, cancel or none", base.login);
  // ErrorAndCancelled has no word here, so it can be chosen from code but not from the
  // environment.
  envsettings::Choice(
      kTag, "WORDPOLL_SOCIAL_SHARE",
      {{"ok", ShareOutcome::Posted}, {"cancel", ShareOutcome::Cancelled}, {"error", ShareOutcome::Error}},
      "ok, cancel or error", base.share);
  envsettings::Seconds(kTag, "WORDPOLL_SOCIAL_DELAY", 600, base.dialogSeconds);
  return base;
}

// --- life

SocialService::SocialService() : m_owner(std::make_unique<Owned>()) {}
// Defined here because the header only forward-declares Owned, and deleting it needs the complete
// type. The queued lambdas hold this, so they must not outlive m_owner.
SocialService::~SocialService() = default;
// Delegates to the default constructor first, so the assignment works on an object that already
// has its own owner and default state.
SocialService::SocialService(SocialService&& other) noexcept : SocialService() { *this = std::move(other); }

// Pending results hold the address of the object that asked for them, so they never move: both
// sides get a fresh owner and the old results are dropped.
SocialService& SocialService::operator=(SocialService&& other) noexcept {
  // Without this check a self-move would replace the owner and lose the pending results.
  if (this == &other) return *this;
  m_settings = other.m_settings;
  // The queued start-up step goes away with the old owner, so the flag must fall too. Left true,
  // it would make Init return at once and the layer could never start.
  m_initializing = false;
  m_initialized = other.m_initialized;
  m_loggedIn = other.m_loggedIn;
  m_advertiserTracking = other.m_advertiserTracking;
  // The same holds for the dialog: the result that would close it is dropped, and a flag left true
  // would refuse later logins and shares.
  m_dialogOpen = false;
  m_activations = other.m_activations;
  m_onHide = std::move(other.m_onHide);
  m_sharedLinks = std::move(other.m_sharedLinks);
  m_appEvents = std::move(other.m_appEvents);
  m_owner = std::make_unique<Owned>();
  other.m_owner = std::make_unique<Owned>();
  other.m_initializing = false;
  other.m_dialogOpen = false;
  return *this;
}

// Callers may capture this in fn because the delay is tied to m_owner. With no current loop fn is
// dropped, so the caller's callback never runs.
void SocialService::Later(double seconds, std::function<void()> fn) {
  Loop* loop = Loop::Current();
  if (!loop) {
    log::Error(kTag, "No main loop is running; a social result cannot be delivered and is dropped.");
    return;
  }
  if (!m_owner) m_owner = std::make_unique<Owned>();
  loop->Delay(m_owner->Ref(), seconds, std::move(fn));
}

// The flag is set before the callback runs, so a login or share started from inside the callback
// is refused as a second dialog.
void SocialService::OpenDialog() {
  m_dialogOpen = true;
  if (m_onHide) {
    // Calls a copy, so the function being run stays alive even if it replaces m_onHide, for
    // example by assigning a new layer.
    HideCallback fn = m_onHide;
    fn(false);
  }
}

void SocialService::CloseDialog() {
  // Lowered before the callback, so code told that the game is back can already open the next
  // dialog.
  m_dialogOpen = false;
  if (m_onHide) {
    HideCallback fn = m_onHide;
    fn(true);
  }
}

// --- start-up

void SocialService::Init(InitCallback onInit, HideCallback onHide) {
  if (m_initialized || m_initializing) return;
  m_initializing = true;
  m_onHide = std::move(onHide);
  // Goes through the loop even with no delay, so callers should wait for onInit and not read the
  // state right after Init.
  Later(0, [this, onInit = std::move(onInit)] {
    // After a failure both flags are false, so a later Init can try again, with the callbacks
    // given then.
    m_initializing = false;
    // The setting is read when this step runs, so a change made after Init was called still
    // counts.
    m_initialized = !m_settings->initFails;
    if (m_initialized) {
      log::Info(kTag, "Social layer initialised");
    } else {
      log::Warn(kTag, "Social layer failed to initialise (test setting)");
    }
    // Runs last, when the flags are final, so onInit can check IsInitialized and start a login
    // straight away.
    if (onInit) onInit();
  });
}

bool SocialService::ActivateApp() {
  if (!m_initialized) {
    log::Warn(kTag, "ActivateApp refused: the social layer is not initialised");
    return false;
  }
  ++m_activations;
  log::Debug(kTag, "App activated ({} time(s) this run)", m_activations);
  return true;
}

// --- login

void SocialService::LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback) {
  auto refuse = [&](std::string error) {
    log::Warn(kTag, "Login refused: {}", error);
    // The callback takes a pointer, so the queued lambda shares ownership of the result to keep it
    // alive until delivery. The callback must copy whatever it needs later.
    auto result = std::make_shared<LoginResult>();
    result->Error = std::move(error);
    result->RawResult = jsonlines::DumpJson({{"error", result->Error}});
    Later(0, [result, callback] {
      if (callback) callback(result.get());
    });
  };
  if (!m_initialized) return refuse("the social layer is not initialised");
  if (m_dialogOpen) return refuse("another dialog is open");

  OpenDialog();
  Later(m_settings->dialogSeconds, [this, permissions, callback] {
    // Closed before any result is handed over, so the login callback may open the share dialog
    // itself.
    CloseDialog();
    // The delay was read when the dialog opened, but the outcome is read as it closes, so
    // SetSettings in between changes this login.
    const LoginOutcome outcome = m_settings->login;
    if (outcome == LoginOutcome::NoResult) {
      if (callback) callback(nullptr);
      return;
    }
    LoginResult result;
    switch (outcome) {
      case LoginOutcome::Success:
        // Success alone touches m_loggedIn: a failed or cancelled login leaves an earlier one in
        // place.
        m_loggedIn = true;
        result.AccessToken = TestToken();
        result.UserId = "local-player";
        result.Permissions = permissions;
        break;
      case LoginOutcome::Failure: result.Error = "Login failed (test setting)"; break;
      case LoginOutcome::Cancel:
      // NoResult has already returned above; it is listed so that the switch covers the whole
      // enum.
      case LoginOutcome::NoResult: result.Cancelled = true; break;
    }
    // A failure gives cancelled false, an empty granted_permissions list and an error; a success
    // adds user_id instead of the error.
    nlohmann::json raw{{"cancelled", result.Cancelled}, {"granted_permissions", result.Permissions}};
    if (!result.Error.empty()) raw["error"] = result.Error;
    if (!result.AccessToken.empty()) raw["user_id"] = result.UserId;  // the token stays out of text
    result.RawResult = jsonlines::DumpJson(raw);
    if (callback) callback(&result);
  });
}

// Does not cancel a login whose dialog is still open; if that login succeeds, it sets the flag
// again.
void SocialService::LogOut() { m_loggedIn = false; }

// --- sharing

void SocialService::ShareLink(const std::string& url, ShareCallback callback) {
  auto refuse = [&](std::string error) {
    log::Warn(kTag, "Share refused: {}", error);
    ShareResult result;
    result.Error = std::move(error);
    result.RawResult = jsonlines::DumpJson({{"error", result.Error}});
    // The result is captured by value here, since the share callback takes a reference and never
    // sees null.
    Later(0, [result, callback] {
      if (callback) callback(result);
    });
  };
  if (!m_initialized) return refuse("the social layer is not initialised");
  if (m_dialogOpen) return refuse("another dialog is open");
  // Checked before the dialog opens, so a bad link never reports the game as covered.
  if (!Platform::IsOpenableURL(url)) return refuse("not an http or https address");

  OpenDialog();
  Later(m_settings->dialogSeconds, [this, url, callback] {
    CloseDialog();
    ShareResult result;
    switch (m_settings->share) {
      case ShareOutcome::Posted:
        // Numbered from the links already posted, so it must be built before the push: the first
        // post is local-post-1, and with two links stored the next is local-post-3.
        result.PostId = "local-post-" + std::to_string(m_sharedLinks.size() + 1);
        m_sharedLinks.push_back(url);
        break;
      case ShareOutcome::Cancelled: result.Cancelled = true; break;
      case ShareOutcome::Error: result.Error = "Share failed (test setting)"; break;
      // Error and Cancelled are not exclusive: a caller that tests one first must expect the other
      // to be set as well.
      case ShareOutcome::ErrorAndCancelled:
        result.Error = "Share failed (test setting)";
        result.Cancelled = true;
        break;
    }
    nlohmann::json raw{{"cancelled", result.Cancelled}, {"url", url}};
    if (!result.Error.empty()) raw["error"] = result.Error;
    if (!result.PostId.empty()) raw["post_id"] = result.PostId;
    result.RawResult = jsonlines::DumpJson(raw);
    if (callback) callback(result);
  });
}

// --- app events

bool SocialService::LogAppEvent(std::string_view name, const nlohmann::json& parameters) {
  if (!m_initialized) {
    log::Warn(kTag, "LogAppEvent {} refused: the social layer is not initialised", name);
    return false;
  }
  if (name.empty()) {
    log::Error(kTag, "LogAppEvent refused: an app event needs a name");
    return false;
  }
  // Null stands for no parameters and is stored as an empty object below; arrays, numbers and text
  // are refused, which keeps the stored parameters always an object.
  if (!parameters.is_null() && !parameters.is_object()) {
    log::Error(kTag, "LogAppEvent {} refused: parameters must be an object, not {}", name, parameters.type_name());
    return false;
  }
  AppEvent event{std::string(name), parameters.is_null() ? nlohmann::json::object() : parameters};
  log::Debug(kTag, "LogAppEvent name is {} parameters {}", event.name, jsonlines::DumpJson(event.parameters));
  // The newest event goes to the back and the front is trimmed, so the 1001st event pushes out the
  // first.
  m_appEvents.push_back(std::move(event));
  while (m_appEvents.size() > kMaxKeptAppEvents) m_appEvents.pop_front();
  return true;
}

}  // namespace wp

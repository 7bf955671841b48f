// BridgeController: the social network. Start-up with app activation, login, logout, sharing, and
// the shared-link address.
#include "services/BridgeController.h"

#include "engine/Log.h"

#include <cctype>

namespace wp {
namespace {

constexpr std::string_view kTag = "BridgeController";

// Built once on first use and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<std::string>& ReadPermissions() {
  static const std::vector<std::string> kPermissions{"public_profile", "gaming_profile", "gaming_user_picture",
                                                     "email"};
  return kPermissions;
}

}  // namespace

// --- Social network

void BridgeController::InitFB() {
  // The app is activated on each call: directly when the network is already up, otherwise from
  // InitFBCallback once Init has reported back.
  if (m_social.IsInitialized()) {
    m_social.ActivateApp();
    return;
  }
  m_social.ApplyEnvironment();
  m_social.Init([this] { InitFBCallback(); }, [this](bool isGameShown) { OnHideUnity(isGameShown); });
}

void BridgeController::InitFBCallback() {
  // The callback carries no result of its own, so the state is asked for again before the app is
  // activated.
  if (m_social.IsInitialized()) {
    m_social.ActivateApp();
  } else {
    log::Debug(kTag, "InitFBCallback Failed to Initialize the Facebook SDK");
  }
}

void BridgeController::OnHideUnity(bool isGameShown) {
  // A hidden game gets scale 0 and a visible one 1. The value is kept in the member even when no
  // hook is set to pass it on.
  m_gameTimeScale = isGameShown ? 1.0 : 0.0;
  log::Debug(kTag, "social dialog {}; game time scale {}", isGameShown ? "closed" : "open", m_gameTimeScale);
  if (m_timeScaleHook) m_timeScaleHook(m_gameTimeScale);
}

// One of the two handlers runs for each result, and either may be empty. They are moved into the
// callback because the answer may come after this method has returned.
void BridgeController::LoginFB(std::function<void(int)> onSuccessed, std::function<void()> onFaild) {
  m_social.LogInWithReadPermissions(
      ReadPermissions(),
      [onSuccessed = std::move(onSuccessed), onFaild = std::move(onFaild)](const SocialService::LoginResult* result) {
        if (!result) {
          log::Debug(kTag, "LoginFB result is null");
          if (onFaild) onFaild();
          return;
        }
        // All three conditions are needed: a cancelled login may carry no error text, and without
        // a token there is no session to use. Cancelling therefore ends in onFaild as well.
        const bool loggedIn = result->Error.empty() && !result->Cancelled && !result->AccessToken.empty();
        if (loggedIn) {
          log::Debug(kTag, "LoginFB success! Result is {0}", result->RawResult);
          if (onSuccessed) onSuccessed(kLoginSucceededCode);
        } else {
          log::Debug(kTag, "LoginFB fail! Result is {0}", result->RawResult);
          if (onFaild) onFaild();
        }
      });
}

void BridgeController::LogoutFB() { m_social.LogOut(); }

bool BridgeController::IsLoggedInFB() const { return m_social.IsLoggedIn(); }

void BridgeController::SetAdvertiserTrackingEnabled(bool bEnabled) { m_social.SetAdvertiserTrackingEnabled(bEnabled); }

void BridgeController::ShareLink2FB(const std::string& url, std::function<void(int)> OnShareCompletedAction) {
  m_social.ShareLink(url, [done = std::move(OnShareCompletedAction)](const SocialService::ShareResult& result) {
    // The error is tested first, so a result that is both failed and cancelled gives -1; a plain
    // cancel gives 0 and a finished share 1.
    const int code = !result.Error.empty() ? -1 : result.Cancelled ? 0 : 1;
    if (done) done(code);
  });
}

// Both slashes are always added, so shareUrl should not end with one nor uri begin with one. With
// "base", a plain type name of "English" and "x" the result is "base/english/x".
std::string BridgeController::ShareLinkAddress(std::string_view shareUrl, LanguageType language, std::string_view uri) {
  if (shareUrl.empty()) return {};
  std::string plain(LanguagePlainTypeName(PlainTypeOf(language)));
  // tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
  for (char& c : plain) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string address(shareUrl);
  address += '/';
  address += plain;
  address += '/';
  address += uri;
  return address;
}

bool BridgeController::ShareGameLink(std::string_view shareUrl, LanguageType language, std::string_view uri,
                                     std::function<void(int)> OnShareCompletedAction) {
  // On false the handler is never called; true says only that the share was requested, and its
  // outcome arrives as the code from ShareLink2FB.
  if (shareUrl.empty()) return false;
  const std::string link = ShareLinkAddress(shareUrl, language, uri);
  log::Info("[GlobalController ShareLink]", "link={0}", link);
  ShareLink2FB(link, std::move(OnShareCompletedAction));
  return true;
}

}  // namespace wp

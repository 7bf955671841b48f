#pragma once
// Facts about the device and the process: identity, language, network, data folders, opening
// URLs, quitting. Defaults come from the environment; every fact has a setter, so tests use the
// same class as a double.
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// The device language, taken from a POSIX locale name such as "pt_PT.UTF-8".
struct DeviceLanguage {
  std::string code = "en";       // ISO 639-1 (lower case); "en" when the locale names none
  std::string region;            // ISO 3166 region (upper case) or empty
  std::string name = "English";  // English name of the language, "Unknown" when not known
  std::string locale;            // the locale text it came from ("" when none was set)
};

class Platform {
 public:
  // Reads the environment: locale (LC_ALL, LC_MESSAGES, LANG), WORDPOLL_OFFLINE,
  // XDG_DATA_HOME / HOME, and whether a display is present.
  Platform();

  // --- identity
  const std::string& Identifier() const { return identifier_; }
  void SetIdentifier(std::string id) { identifier_ = std::move(id); }
  const std::string& Version() const { return version_; }
  void SetVersion(std::string version) { version_ = std::move(version); }
  // "Linux" on this build.
  const std::string& PlatformName() const { return platform_name_; }
  void SetPlatformName(std::string name) { platform_name_ = std::move(name); }
  // The kind of device, "Linux x86_64" (system and machine, never the host name).
  const std::string& DeviceName() const { return device_name_; }
  void SetDeviceName(std::string name) { device_name_ = std::move(name); }
  static std::string DeviceNameFromSystem();

  // --- language
  const DeviceLanguage& Language() const { return language_; }
  void SetLanguage(DeviceLanguage language) { language_ = std::move(language); }
  // Parses "ll_RR.charset@modifier"; "C", "POSIX" and unparsable text give English.
  static DeviceLanguage ParseLocale(std::string_view locale);
  // The language named by the locale environment, first set of LC_ALL, LC_MESSAGES, LANG.
  static DeviceLanguage LanguageFromEnvironment();

  // --- network
  // Reachable unless set off or forced off (WORDPOLL_OFFLINE=1).
  bool IsNetworkReachable() const { return reachable_ && !forced_offline_; }
  void SetNetworkReachable(bool reachable) { reachable_ = reachable; }
  bool IsForcedOffline() const { return forced_offline_; }
  void SetForcedOffline(bool offline) { forced_offline_ = offline; }

  // --- folders
  // Where player data lives: $XDG_DATA_HOME/wordpoll, else ~/.local/share/wordpoll.
  const std::string& PersistentDataPath() const { return persistent_path_; }
  void SetPersistentDataPath(std::string path) { persistent_path_ = std::move(path); }
  // The folder of the data shipped with the program (holds Resources/); empty until set.
  const std::string& ShippedDataPath() const { return shipped_path_; }
  void SetShippedDataPath(std::string path) { shipped_path_ = std::move(path); }
  // The default persistent folder for the given environment values (either may be null).
  static std::string DefaultPersistentPath(const char* xdg_data_home, const char* home);

  // --- URLs
  // Accepts only http and https URLs with a host, and mailto URLs of the form url::MailTo
  // builds (one address, a subject and a body; see engine/Url.h). Records each accepted URL and, when launching is on,
  // runs the opener program with the URL as its single argument (no shell). Returns false
  // for a refused URL or a launch that failed.
  bool OpenURL(std::string_view url);
  // Every accepted URL, oldest first.
  const std::vector<std::string>& OpenedURLs() const { return opened_urls_; }
  // Launching is on by default when a display is present.
  bool LaunchesURLs() const { return launch_urls_; }
  void SetLaunchesURLs(bool on) { launch_urls_ = on; }
  // The opener program, "xdg-open" by default (looked up on PATH unless it contains a '/').
  void SetURLOpener(std::string program) { url_opener_ = std::move(program); }
  static bool IsOpenableURL(std::string_view url);

  // --- quit
  // Asks the main loop to end; the loop reads QuitRequested.
  void Quit() { quit_requested_ = true; }
  bool QuitRequested() const { return quit_requested_; }

 private:
  std::string identifier_ = "org.wordpoll.game";
  std::string version_;
  std::string platform_name_ = "Linux";
  std::string device_name_ = DeviceNameFromSystem();
  DeviceLanguage language_;
  bool reachable_ = true;
  bool forced_offline_ = false;
  std::string persistent_path_;
  std::string shipped_path_;
  std::vector<std::string> opened_urls_;
  bool launch_urls_ = false;
  std::string url_opener_ = "xdg-open";
  bool quit_requested_ = false;
};

}  // namespace wp

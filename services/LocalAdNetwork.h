#pragma once
// Our own ad network, shaped like a mediation SDK: a key and an initialise step, load / is-ready /
// show for rewarded and interstitial units, a banner, and per unit the callbacks the bridge
// registers. Every callback is delivered on the main loop, on a later frame than the call that
// caused it, in the order the events happened.
//
// Ads are test ads drawn as engine nodes under an overlay layer (see SetOverlayParent): a
// full-screen card with a countdown and a close button, and a strip at the bottom for the banner.
// Without an overlay layer the same ads run unseen, which is what headless runs use together with
// auto-close. Behaviour (fill, display failure, load delay, length, auto-close) comes from
// Settings, which the environment can set (SettingsFromEnvironment).
#include "engine/Geometry.h"
#include "engine/Owner.h"
#include "services/EnvSettings.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class Node;

class LocalAdNetwork : public Owned {
 public:
  // --- what callbacks receive
  struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;  // "REWARDED", "INTER", "BANNER"
    std::string NetworkName = "Word Poll test ads";
    std::string Placement;
    double Revenue = 0;  // in dollars, as a mediation SDK reports it
  };
  struct ErrorInfo {
    int Code = 0;
    std::string Message;
  };
  struct Reward {
    std::string Label = "test reward";
    int Amount = 1;
  };

  // Error codes reported by load and display failures.
  static constexpr int kNoFill = 204;
  static constexpr int kNotInitialized = -5601;
  static constexpr int kNotReady = -24;
  static constexpr int kAlreadyShowing = -23;
  static constexpr int kDisplayFailed = -4205;

  using UnitCallback = std::function<void(const std::string& unitId, const AdInfo& info)>;
  using ErrorCallback = std::function<void(const std::string& unitId, const ErrorInfo& error)>;
  using DisplayFailedCallback =
      std::function<void(const std::string& unitId, const ErrorInfo& error, const AdInfo& info)>;
  using RewardCallback = std::function<void(const std::string& unitId, const Reward& reward, const AdInfo& info)>;

  // The callbacks of one full-screen format. Any may stay empty.
  struct FullscreenCallbacks {
    UnitCallback OnAdLoadedEvent;
    ErrorCallback OnAdLoadFailedEvent;
    UnitCallback OnAdDisplayedEvent;
    DisplayFailedCallback OnAdDisplayFailedEvent;
    UnitCallback OnAdClickedEvent;
    UnitCallback OnAdHiddenEvent;
    UnitCallback OnAdRevenuePaidEvent;
    RewardCallback OnAdReceivedRewardEvent;  // rewarded units only
  };
  struct BannerCallbacks {
    UnitCallback OnAdLoadedEvent;
    ErrorCallback OnAdLoadFailedEvent;
    UnitCallback OnAdClickedEvent;
    UnitCallback OnAdRevenuePaidEvent;
  };

  // --- behaviour
  enum class AutoClose {
    Off,          // the ad stays until its close button is pressed (or CloseAd)
    AfterReward,  // closes by itself once its countdown has ended (a rewarded ad pays first)
    Early,        // closes by itself halfway through its countdown: no reward
  };
  struct Settings {
    double fillRate = 1.0;      // chance in 0..1 that a load fills
    bool displayFails = false;  // every show fails to display
    double loadDelay = 0.5;     // seconds from a load request to its result
    double adLength = 5.0;      // seconds of countdown before the reward / the end
    AutoClose autoClose = AutoClose::Off;
  };
  // `base` with the WORDPOLL_ADS_* variables applied: FILL (always, never or 0.0-1.0),
  // DISPLAY_FAIL (1/0), LOAD_DELAY and LENGTH (seconds), AUTOCLOSE (reward, early, off).
  // A value that does not parse is logged as a warning and leaves the field as it was.
  static Settings SettingsFromEnvironment(Settings base);
  static Settings SettingsFromEnvironment();

  enum class BannerPosition { BottomCenter, TopCenter };

  LocalAdNetwork();
  ~LocalAdNetwork() override;
  LocalAdNetwork(const LocalAdNetwork&) = delete;
  LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

  // Settings given here win over the environment (see ApplyEnvironment).
  void SetSettings(const Settings& settings) { m_settings.Set(settings); }
  const Settings& GetSettings() const { return m_settings.Get(); }
  // Takes the settings from the environment unless SetSettings was called.
  void ApplyEnvironment() { m_settings.ApplyEnvironment(); }
  // Back to the built-in settings, and the environment is read again.
  void ClearSettings() { m_settings.Clear(); }

  // Where ads are drawn: a persistent layer above every screen. Null: ads run unseen.
  void SetOverlayParent(Node* parent);
  Node* OverlayParent() const { return m_overlayParent.Get(); }

  // --- SDK start
  void SetSdkKey(std::string key) { m_sdkKey = std::move(key); }
  // Starts the SDK; OnSdkInitializedEvent follows on the loop. Refused (error line) without a key.
  void InitializeSdk();
  bool IsInitialized() const { return m_initialized; }
  std::function<void()> OnSdkInitializedEvent;
  // Writes the SDK state (settings, every unit and its state) to the log.
  void ShowMediationDebugger() const;

  // --- rewarded
  FullscreenCallbacks Rewarded;
  void LoadRewardedAd(const std::string& unitId);
  bool IsRewardedAdReady(const std::string& unitId) const;
  void ShowRewardedAd(const std::string& unitId, const std::string& placement);

  // --- interstitial
  FullscreenCallbacks Interstitial;
  void LoadInterstitial(const std::string& unitId);
  bool IsInterstitialReady(const std::string& unitId) const;
  void ShowInterstitial(const std::string& unitId, const std::string& placement);

  // --- banner
  BannerCallbacks Banner;
  // Creates the banner and starts loading it; it stays hidden until ShowBanner.
  void CreateBanner(const std::string& unitId, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& unitId, Color color);
  void ShowBanner(const std::string& unitId);
  void HideBanner(const std::string& unitId);
  // True while the banner is asked to show and has an ad.
  bool IsBannerVisible(const std::string& unitId) const;

  // --- the ad on screen (the overlay's buttons call these too)
  bool IsShowingAd() const { return m_showing.has_value(); }
  // Unit and placement of the ad on screen ("" when none).
  std::string ShowingUnit() const { return m_showing ? m_showing->unitId : std::string(); }
  std::string ShowingPlacement() const { return m_showing ? m_showing->placement : std::string(); }
  // Seconds left on the countdown of the ad on screen (0 when none or over).
  double SecondsLeft() const;
  // Closes the ad on screen, as its close button does; false when none is showing.
  bool CloseAd();
  // Counts a click on the ad on screen, as tapping its body does; false when none is showing.
  bool ClickAd();

  // Loads that started (unit and loop time), the most recent kKeptLoads; for the debugger and tests.
  struct LoadRecord {
    std::string unitId;
    double time = 0;
  };
  static constexpr std::size_t kKeptLoads = 200;
  const std::deque<LoadRecord>& LoadHistory() const { return m_loads; }

  // Drops every unit, the ad on screen, the banner and pending callbacks; keeps the settings.
  void Reset();

 private:
  enum class Format { Rewarded, Interstitial };
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct Unit {
    Format format = Format::Rewarded;
    UnitState state = UnitState::Idle;
    Handle loadTimer;
  };
  struct Showing {
    std::string unitId;
    Format format = Format::Rewarded;
    std::string placement;
    bool displayed = false;
    bool rewarded = false;
    double startedAt = 0;  // loop time of the display
    Handle update;
    Observer<Node> node;
  };
  struct BannerUnit {
    std::string unitId;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background{0, 0, 0, 0};
    bool loaded = false;
    bool loading = false;
    bool wanted = false;    // ShowBanner was called last
    bool paidOnce = false;  // revenue reported for the current ad
    Handle loadTimer;
    Observer<Node> node;
  };

  static const char* FormatName(Format format);
  FullscreenCallbacks& CallbacksOf(Format format);
  AdInfo InfoOf(const std::string& unitId, Format format, const std::string& placement) const;

  void Load(const std::string& unitId, Format format);
  bool IsReady(const std::string& unitId, Format format) const;
  void Show(const std::string& unitId, Format format, const std::string& placement);
  void FinishLoad(const std::string& unitId);
  void Display();
  void Tick();
  void Close();
  bool Fills();

  void LoadBanner();
  void UpdateBannerNode();

  // Queues a callback for the next frame; callbacks run in the order they were queued.
  void Deliver(std::function<void()> fn);
  void Pump();

  void BuildFullscreenNode();
  void UpdateFullscreenNode();
  void DestroyFullscreenNode();

  envsettings::Source<Settings> m_settings{&SettingsFromEnvironment};
  std::string m_sdkKey;
  bool m_initializing = false;
  bool m_initialized = false;
  std::map<std::string, Unit> m_units;
  std::optional<Showing> m_showing;
  std::optional<BannerUnit> m_banner;
  Observer<Node> m_overlayParent;

  std::deque<LoadRecord> m_loads;
  std::vector<std::function<void()>> m_queue;
  Handle m_pump;
};

}  // namespace wp

// BridgeController: the ads gateway over the local ad network. Start-up, the rewarded, interstitial
// and banner units, their callbacks with reloading, the display counters and the milestones.
#include "services/BridgeController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "frame/Clock.h"
#include "frame/EventListener.h"
#include "frame/StoreKeys.h"

#include <algorithm>
#include <chrono>

namespace wp {
namespace {

// Log tag shared by every message in this part of the class; the banner id and the retry delays
// are logged under it too.
constexpr std::string_view kTag = "BridgeController";
constexpr const char* kAdLayerName = "AdLayer";

// The milestone windows, by whole days k after the first login day.
struct MilestoneWindow {
  int minDay, maxDay;
  int rewardedViews;      // rewarded display counter
  int interstitialViews;  // interstitial display counter
  int allViews;           // both counters together
  const char* rewardedEvent;
  const char* interstitialEvent;
  const char* allEvent;
};
// The ranges touch without overlapping, so a day matches one row at most. Day 0 and days after 30
// have no row. The view counts are compared with running totals that are not restarted at a new
// window: on day 5 the second row applies, and its 25 rewarded views include those from days 0 to
// 4.
constexpr MilestoneWindow kWindows[] = {
    {1, 3, 12, 33, 45, "REWARD_VIEW_T1_3", "INTER_VIEW_T1_3", "AD_VIEW_T1_3"},
    {4, 7, 25, 70, 100, "REWARD_VIEW_T1_7", "INTER_VIEW_T1_7", "AD_VIEW_T1_7"},
    {8, 15, 50, 150, 220, "REWARD_VIEW_T1_15", "INTER_VIEW_T1_15", "AD_VIEW_T1_15"},
    {16, 30, 110, 300, 400, "REWARD_VIEW_T1_30", "INTER_VIEW_T1_30", "AD_VIEW_T1_30"},
};

// Gives null for an unknown day, for day 0, for a negative day and for any day past 30; callers
// then send no window milestone. The pointer refers to the constant table, so it stays valid.
const MilestoneWindow* WindowFor(std::optional<int> day) {
  if (!day) return nullptr;
  for (const MilestoneWindow& window : kWindows) {
    if (*day >= window.minDay && *day <= window.maxDay) return &window;
  }
  return nullptr;
}

// A counter that was never stored and a store that is not open both read as 0, so callers cannot
// tell the two apart.
int ReadCounter(const StoreKey& key) {
  const Prefs* prefs = Engine().prefs;
  return prefs ? prefs->GetInt(std::string(key.literal), 0) : 0;
}

void WriteCounter(const StoreKey& key, int value) {
  Prefs* prefs = Engine().prefs;
  if (!prefs) {
    log::Error(kTag, "No store is open; \"{}\" was not written.", key.literal);
    return;
  }
  // Save is called only when SetInt succeeded. A failure of either is logged and not reported
  // back, so callers carry on with the value they computed.
  if (!prefs->SetInt(std::string(key.literal), value) || !prefs->Save()) {
    log::Error(kTag, "\"{}\" could not be stored.", key.literal);
  }
}

void Emit(EventKey key) { EventListener::Instance().Emit(key); }

// Runs a stored handler once: it is taken out of its slot first, so it cannot run twice and may
// store a new one.
void RunOnce(std::function<void()>& slot) {
  // A moved-from std::function is left in an unspecified state, hence the explicit null on the
  // next line. The local copy keeps the handler alive while it runs, even if it puts a new one
  // into the slot.
  std::function<void()> handler = std::move(slot);
  slot = nullptr;
  if (handler) handler();
}

}  // namespace

// --- Ads: start-up

void BridgeController::InitADS() {
  // Repeated calls do nothing once start-up has begun. The flag is set after the key check, so a
  // call made without a key does not block a later one that has it.
  if (m_adsStarted) return;
  if (m_config.MaxSdkKey.empty()) {
    log::Info(kTag, "ads are off: no MaxSdkKey is configured");
    return;
  }
  m_adsStarted = true;
  m_adNetwork.ApplyEnvironment();
  AttachAdLayer();
  // Set before InitializeSdk so that the handler is in place however early the network reports
  // that it is ready.
  m_adNetwork.OnSdkInitializedEvent = [this] { OnAdsSdkInitialized(); };
  m_adNetwork.SetSdkKey(m_config.MaxSdkKey);
  m_adNetwork.InitializeSdk();
}

// Called at start-up and again before each show, so it has to be cheap to repeat: an overlay
// parent that is already set ends it at once. An existing layer is looked up by name before one is
// added, which keeps a second layer from appearing, and the size is copied from the root only when
// the layer is created.
void BridgeController::AttachAdLayer() {
  if (m_adNetwork.OverlayParent()) return;
  SceneManager* scenes = Engine().scenes;
  if (!scenes) return;  // no screen yet: tried again at the next show
  Node& persistent = scenes->PersistentRoot();
  Node* layer = persistent.FindChild(kAdLayerName);
  if (!layer) {
    layer = &persistent.AddChild(kAdLayerName);
    layer->SetSize(persistent.Size());
  }
  m_adNetwork.SetOverlayParent(layer);
}

// The unit ids are filled in only from here on. Until then they are empty, which makes the
// availability checks answer false and turns load requests into no-ops.
void BridgeController::OnAdsSdkInitialized() {
  m_adsInited = true;
  if (m_config.DebugMode) m_adNetwork.ShowMediationDebugger();
  InitializeRewardedAds();
  InitializeInterstitialAds();
  InitializeBannerAds();
}

void BridgeController::InitializeRewardedAds() {
  // An empty id in the configuration switches this unit off: the callbacks are still attached, but
  // LoadRewardedAd returns without a request.
  m_rewardedUnitId = m_config.MaxRewardedUnitId;
  LocalAdNetwork::FullscreenCallbacks& on = m_adNetwork.Rewarded;
  on.OnAdLoadedEvent = [this](const std::string&, const LocalAdNetwork::AdInfo&) { OnRewardedAdLoaded(); };
  on.OnAdLoadFailedEvent = [this](const std::string&, const LocalAdNetwork::ErrorInfo& error) {
    OnRewardedAdLoadFailed(error);
  };
  on.OnAdDisplayedEvent = [this](const std::string&, const LocalAdNetwork::AdInfo&) { OnRewardedAdDisplayed(); };
  on.OnAdDisplayFailedEvent = [this](const std::string&, const LocalAdNetwork::ErrorInfo& error,
                                     const LocalAdNetwork::AdInfo&) { OnRewardedAdDisplayFailed(error); };
  on.OnAdClickedEvent = [](const std::string&, const LocalAdNetwork::AdInfo&) { Emit(EventKey::ADS_REWARDED_CLICKED); };
  on.OnAdHiddenEvent = [this](const std::string&, const LocalAdNetwork::AdInfo&) { OnRewardedAdHidden(); };
  on.OnAdRevenuePaidEvent = [this](const std::string&, const LocalAdNetwork::AdInfo&) {
    // An empty optional never equals 0, so nothing is sent when the first login day is unknown. On
    // day 0 the event goes out for each paid impression, not just the first.
    if (DaysSinceFirstLogin() == 0) TrackEventAdjust("REWARD_REVENUE_1");
  };
  on.OnAdReceivedRewardEvent = [this](const std::string&, const LocalAdNetwork::Reward&,
                                      const LocalAdNetwork::AdInfo&) { OnRewardedAdReceivedReward(); };
  // The first load comes after all the callbacks are set, so its result cannot arrive unheard.
  // Later loads are started by a close, a failure or a refused show.
  LoadRewardedAd();
}

void BridgeController::InitializeInterstitialAds() {
  m_interstitialUnitId = m_config.MaxInterstitialUnitId;
  LocalAdNetwork::FullscreenCallbacks& on = m_adNetwork.Interstitial;
  on.OnAdLoadedEvent = [this](const std::string&, const LocalAdNetwork::AdInfo&) { OnInterstitialLoaded(); };
  on.OnAdLoadFailedEvent = [this](const std::string&, const LocalAdNetwork::ErrorInfo& error) {
    OnInterstitialLoadFailed(error);
  };
  on.OnAdDisplayedEvent = [this](const std::string&, const LocalAdNetwork::AdInfo&) { OnInterstitialDisplayed(); };
  on.OnAdDisplayFailedEvent = [this](const std::string&, const LocalAdNetwork::ErrorInfo& error,
                                     const LocalAdNetwork::AdInfo&) { OnInterstitialDisplayFailed(error); };
  on.OnAdClickedEvent = [](const std::string&, const LocalAdNetwork::AdInfo&) { Emit(EventKey::ADS_INTER_CLICKED); };
  on.OnAdHiddenEvent = [this](const std::string&, const LocalAdNetwork::AdInfo&) { OnInterstitialHidden(); };
  on.OnAdRevenuePaidEvent = [this](const std::string&, const LocalAdNetwork::AdInfo&) {
    if (DaysSinceFirstLogin() == 0) TrackEventAdjust("INTER_REVENUE_1");
  };
  // An interstitial grants no reward; its outcome is reported through the close and failed
  // handlers alone.
  on.OnAdReceivedRewardEvent = nullptr;
  LoadInterstitial();
}

void BridgeController::InitializeBannerAds() {
  m_bannerUnitId = m_config.MaxBannerUnitId;
  log::Info(kTag, "ads InitializeBanner bannerUnitId={0}", m_bannerUnitId);
  // Without a banner id nothing is created, and ShowBanner and HideBanner then only record the
  // wish.
  if (m_bannerUnitId.empty()) return;
  m_adNetwork.CreateBanner(m_bannerUnitId, LocalAdNetwork::BannerPosition::BottomCenter);
  m_adNetwork.SetBannerBackgroundColor(m_bannerUnitId, Color{0, 0, 0, 0});
  m_adNetwork.Banner.OnAdRevenuePaidEvent = [](const std::string&, const LocalAdNetwork::AdInfo&) {
    log::Debug(kTag, "ads OnBannerRevenuePaidEvent");
  };
  m_adNetwork.Banner.OnAdClickedEvent = [](const std::string&, const LocalAdNetwork::AdInfo&) {};
  // A request made while the SDK was still starting is honoured now.
  if (m_bannerWanted) m_adNetwork.ShowBanner(m_bannerUnitId);
}

// --- Ads: counters and milestones

int BridgeController::RewardADSDisplayCount() const { return ReadCounter(StoreKeys::RewardADSDisplayCount); }
void BridgeController::SetRewardADSDisplayCount(int value) { WriteCounter(StoreKeys::RewardADSDisplayCount, value); }
int BridgeController::InterstitialADSDisplayCount() const {
  return ReadCounter(StoreKeys::InterstitialADSDisplayCount);
}
void BridgeController::SetInterstitialADSDisplayCount(int value) {
  WriteCounter(StoreKeys::InterstitialADSDisplayCount, value);
}
int BridgeController::RewardADSReceivedCount() const { return ReadCounter(StoreKeys::RewardADSReceivedCount); }
void BridgeController::SetRewardADSReceivedCount(int value) { WriteCounter(StoreKeys::RewardADSReceivedCount, value); }

// Nullopt means the day is unknown (no store, no stored text, or text that does not parse) and
// must be kept apart from 0, which is the first login day itself and has milestones of its own.
std::optional<int> BridgeController::DaysSinceFirstLogin() const {
  const Prefs* prefs = Engine().prefs;
  if (!prefs) return std::nullopt;
  const std::string text = prefs->GetString(std::string(StoreKeys::FirstLoginDay.literal), "");
  if (text.empty()) return std::nullopt;
  const std::optional<DateTime> first = Clock::Parse(text);
  if (!first) {
    log::Error(kTag, "The first login day \"{}\" cannot be parsed; no ad milestones are sent.", text);
    return std::nullopt;
  }
  // floor rounds down and not toward zero, so a first login that lies ahead of today gives a
  // negative number and cannot pass for day 0.
  const auto days = std::chrono::floor<std::chrono::days>(Clock::Today() - Clock::DateOf(*first));
  return static_cast<int>(days.count());
}

// --- Ads: loading with back-off

double BridgeController::RetryDelaySeconds(int retryCount) {
  // Doubles with each failure in a row up to a ceiling: count 1 waits 2 s, count 3 waits 8 s,
  // count 6 and above wait 64 s. The clamp also keeps the shift within the range of int.
  return static_cast<double>(1 << std::clamp(retryCount, 0, 6));
}

void BridgeController::LoadRewardedAd() {
  if (m_rewardedUnitId.empty()) return;
  m_adNetwork.LoadRewardedAd(m_rewardedUnitId);
}

void BridgeController::LoadInterstitial() {
  if (m_interstitialUnitId.empty()) return;
  m_adNetwork.LoadInterstitial(m_interstitialUnitId);
}

// The member pointer lets both fullscreen units share this code, each with its own handle and
// count. Without a current loop no reload is planned, and the next attempt comes from a refused
// show.
void BridgeController::ScheduleReload(Handle& pending, int retryCount, void (BridgeController::*load)()) {
  Loop* loop = Loop::Current();
  if (!loop) return;
  loop->Cancel(pending);  // one waiting reload per unit
  pending = loop->Delay(m_adNetwork.Ref(), RetryDelaySeconds(retryCount), [this, load] { (this->*load)(); });
}

// --- Ads: rewarded

bool BridgeController::IsRewardedAvailable() const {
  return !m_rewardedUnitId.empty() && m_adNetwork.IsRewardedAdReady(m_rewardedUnitId);
}

// False means that neither handler was stored or will be called; a load is started so that a later
// try may succeed. True means only that the show was requested. After that, overEvent runs when
// the reward arrives, and failEvent runs when the video closes without one or cannot be displayed.
bool BridgeController::ShowRewardVideo(const std::string& placeName, std::function<void()> overEvent,
                                       std::function<void()> failEvent) {
  if (!IsRewardedAvailable()) {
    LoadRewardedAd();
    return false;
  }
  AttachAdLayer();
  // The flag and both handlers are set before the show call because the callbacks read them. A
  // flag left true by the previous video would make closing this one early look like a paid view.
  m_rewardedOvered = false;
  m_rewardedOverEvent = std::move(overEvent);
  m_rewardedFailEvent = std::move(failEvent);
  m_adNetwork.ShowRewardedAd(m_rewardedUnitId, placeName);
  return true;
}

void BridgeController::OnRewardedAdLoaded() {
  // The back-off starts over after a successful load, so the next failure waits 2 s again.
  m_rewardedRetryCount = 0;
  Emit(EventKey::ADS_REWARDED_LOADED);
}

void BridgeController::OnRewardedAdLoadFailed(const LocalAdNetwork::ErrorInfo& error) {
  // Counted before the delay is computed, so the first failure already uses count 1.
  ++m_rewardedRetryCount;
  log::Info(kTag, "rewarded ad failed to load ({} {}); retry {} in {} s", error.Code, error.Message,
            m_rewardedRetryCount, RetryDelaySeconds(m_rewardedRetryCount));
  ScheduleReload(m_rewardedReload, m_rewardedRetryCount, &BridgeController::LoadRewardedAd);
}

void BridgeController::OnRewardedAdDisplayed() {
  Emit(EventKey::ADS_REWARDED_DISPLAYED);
  Emit(EventKey::ADS_SHOW);
  // The new total is kept in a local, so the checks below use this view's number even if the write
  // to the store failed.
  const int d = RewardADSDisplayCount() + 1;
  SetRewardADSDisplayCount(d);
  // Not tied to a day: the third rewarded display ever counted sends it, whenever it happens.
  if (d == 3) TrackEventAdjust("REWARD_AD_3");
  // Equality sends an event at one exact count and not at every later view. On day 2, with d = 12
  // and 33 interstitials stored, t is 45, so both REWARD_VIEW_T1_3 and AD_VIEW_T1_3 go out from
  // this one display.
  if (const MilestoneWindow* window = WindowFor(DaysSinceFirstLogin())) {
    const int t = d + InterstitialADSDisplayCount();
    if (d == window->rewardedViews) TrackEventAdjust(window->rewardedEvent);
    if (t == window->allViews) TrackEventAdjust(window->allEvent);
  }
}

void BridgeController::OnRewardedAdReceivedReward() {
  // OnRewardedAdHidden reads this flag to choose between success and failure, so it is set before
  // the caller's handler runs.
  m_rewardedOvered = true;
  m_rewardedFailEvent = nullptr;  // this video has paid: closing it is not a failure
  RunOnce(m_rewardedOverEvent);
  const int r = RewardADSReceivedCount() + 1;
  SetRewardADSReceivedCount(r);
  const std::optional<int> k = DaysSinceFirstLogin();
  // Day 0 looks for the second reward and days 1 to 3 for the eighth. The total runs on across
  // days: 5 rewards on day 0 and 3 more on day 2 reach 8 and send the second event.
  if (k == 0 && r == 2) TrackEventAdjust("RECEIVED_REWARD_2");
  if (k && *k >= 1 && *k <= 3 && r == 8) TrackEventAdjust("RECEIVED_REWARD_8");
  UserAdd("total_reward_ad_num", 1);
}

// Handles closing with and without a reward. The next video is requested first, then listeners are
// told, and the caller's fail handler runs last.
void BridgeController::OnRewardedAdHidden() {
  LoadRewardedAd();
  Emit(EventKey::ADS_REWARDED_HIDDEN);
  Emit(EventKey::ADS_HIDE);
  // Dropped before the fail handler runs, because that handler may call ShowRewardVideo; clearing
  // the slot afterwards would wipe out the handler just stored for the new video.
  m_rewardedOverEvent = nullptr;
  if (!m_rewardedOvered) {
    RunOnce(m_rewardedFailEvent);
  } else {
    m_rewardedFailEvent = nullptr;
  }
}

// The video never appeared, so the fail handler runs without a look at the reward flag, and
// ADS_HIDE is not sent.
void BridgeController::OnRewardedAdDisplayFailed(const LocalAdNetwork::ErrorInfo& error) {
  log::Warn(kTag, "rewarded ad failed to display: {} {}", error.Code, error.Message);
  Emit(EventKey::ADS_REWARDED_DISPLAY_FAILED);
  LoadRewardedAd();
  m_rewardedOverEvent = nullptr;
  RunOnce(m_rewardedFailEvent);
}

// --- Ads: interstitial

bool BridgeController::IsInterstitialReady() const {
  return !m_interstitialUnitId.empty() && m_adNetwork.IsInterstitialReady(m_interstitialUnitId);
}

// Once this returns true, closeEvent runs when the ad is closed and failedEvent when it cannot be
// displayed; whichever callback comes first drops the other handler. On false neither is stored or
// called.
bool BridgeController::ShowInterstitial(std::function<void()> closeEvent, std::function<void()> failedEvent,
                                        const std::string& placeName) {
  // A refused request leaves the handlers of an ad still on screen in place.
  if (!IsInterstitialReady()) {
    LoadInterstitial();
    return false;
  }
  AttachAdLayer();
  m_interstitialCloseEvent = std::move(closeEvent);
  m_interstitialFailedEvent = std::move(failedEvent);
  m_adNetwork.ShowInterstitial(m_interstitialUnitId, placeName);
  return true;
}

void BridgeController::OnInterstitialLoaded() {
  m_interstitialRetryCount = 0;
  Emit(EventKey::ADS_INTER_LOADED);
}

// Works like the rewarded failure but with a separate count and handle, so trouble with one unit
// does not lengthen the wait of the other.
void BridgeController::OnInterstitialLoadFailed(const LocalAdNetwork::ErrorInfo& error) {
  ++m_interstitialRetryCount;
  log::Info(kTag, "interstitial failed to load ({} {}); retry {} in {} s", error.Code, error.Message,
            m_interstitialRetryCount, RetryDelaySeconds(m_interstitialRetryCount));
  ScheduleReload(m_interstitialReload, m_interstitialRetryCount, &BridgeController::LoadInterstitial);
}

void BridgeController::OnInterstitialDisplayed() {
  Emit(EventKey::ADS_INTER_DISPLAYED);
  Emit(EventKey::ADS_SHOW);
  const int d = InterstitialADSDisplayCount() + 1;
  SetInterstitialADSDisplayCount(d);
  // Read once for both checks below. They cannot both apply, since the windows begin at day 1.
  const std::optional<int> k = DaysSinceFirstLogin();
  if (k == 0 && d == 5) TrackEventAdjust("FINISH_INTER_5");
  if (const MilestoneWindow* window = WindowFor(k)) {
    // The joint event can come from either unit, whichever display brings the sum to the number.
    // On day 6, the 70th interstitial with 30 rewarded views stored gives t = 100 and sends both
    // INTER_VIEW_T1_7 and AD_VIEW_T1_7.
    const int t = d + RewardADSDisplayCount();
    if (d == window->interstitialViews) TrackEventAdjust(window->interstitialEvent);
    if (t == window->allViews) TrackEventAdjust(window->allEvent);
  }
  // Interstitials are added to the user total on display, whereas rewarded ads are added only once
  // the reward arrives.
  UserAdd("total_inter_ad_num", 1);
}

void BridgeController::OnInterstitialHidden() {
  LoadInterstitial();
  Emit(EventKey::ADS_INTER_HIDDEN);
  Emit(EventKey::ADS_HIDE);
  // Cleared before the close handler runs, since that handler may start another interstitial and
  // store a new pair.
  m_interstitialFailedEvent = nullptr;
  RunOnce(m_interstitialCloseEvent);
}

void BridgeController::OnInterstitialDisplayFailed(const LocalAdNetwork::ErrorInfo& error) {
  log::Warn(kTag, "interstitial failed to display: {} {}", error.Code, error.Message);
  LoadInterstitial();
  m_interstitialCloseEvent = nullptr;
  RunOnce(m_interstitialFailedEvent);
}

// --- Ads: banner

void BridgeController::ShowBanner() {
  // The wish is recorded even when no banner exists yet; InitializeBannerAds acts on it later. A
  // HideBanner call in between withdraws it.
  m_bannerWanted = true;
  if (m_bannerUnitId.empty()) return;
  AttachAdLayer();
  m_adNetwork.ShowBanner(m_bannerUnitId);
}

void BridgeController::HideBanner() {
  m_bannerWanted = false;
  if (m_bannerUnitId.empty()) return;
  m_adNetwork.HideBanner(m_bannerUnitId);
}

// --- Ads: tests

void BridgeController::ResetAdsForTesting() {
  // Clearing m_adsStarted lets InitADS run again from the beginning. The display and reward
  // counters live in the store and are not touched here.
  m_adNetwork.Reset();
  m_adNetwork.ClearSettings();
  m_adsStarted = false;
  m_adsInited = false;
  m_rewardedUnitId.clear();
  m_interstitialUnitId.clear();
  m_bannerUnitId.clear();
  m_rewardedRetryCount = 0;
  m_interstitialRetryCount = 0;
  m_rewardedOverEvent = nullptr;
  m_rewardedFailEvent = nullptr;
  m_interstitialCloseEvent = nullptr;
  m_interstitialFailedEvent = nullptr;
  m_rewardedOvered = false;
  m_bannerWanted = false;
  m_rewardedReload = {};
  m_interstitialReload = {};
}

}  // namespace wp

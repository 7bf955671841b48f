/*
 * Simulates ads entirely on the main loop: timers stand in for loading, engine nodes for the
 * picture, and a queue for the callbacks. A full-screen unit goes from Idle through Loading and
 * Ready to Showing, then back to Idle, so each show uses up one load. At most one full-screen ad
 * exists at a time, held in m_showing, which Show fills, Display starts, Tick advances and Close
 * empties. The banner has its own record and load timer, with UpdateBannerNode bringing the strip
 * in line with that record. State changes at once while Deliver postpones the news of it, so a
 * callback finds the state already settled. The SDK must be initialised before units load or a
 * banner is created.
 */
#include "services/LocalAdNetwork.h"

#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "frame/UtilityText.h"
#include "locale/LocalizationController.h"
#include "services/EnvSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace wp {
namespace {

constexpr std::string_view kTag = "LocalAdNetwork";

// The logical screen when the overlay layer has no size of its own.
constexpr float kScreenW = 720;
constexpr float kScreenH = 1280;
constexpr float kBannerH = 110;

// Revenue each impression reports, so revenue callbacks carry a plausible value.
constexpr double kRewardedRevenue = 0.012;
constexpr double kInterstitialRevenue = 0.006;
constexpr double kBannerRevenue = 0.0004;

const Color kDim{0x10, 0x13, 0x30, 0xF0};
const Color kCard{0xFF, 0xFF, 0xFF, 0xFF};
const Color kInk{0x1F, 0x23, 0x40, 0xFF};
const Color kGold{0xFF, 0xD5, 0x4F, 0xFF};
const Color kSecondary{0x30, 0x49, 0xD1, 0xFF};
const Color kWhite{0xFF, 0xFF, 0xFF, 0xFF};

// If either side is zero or negative, both are replaced: a layer of 0 by 900 is laid out as 720 by
// 1280, not 720 by 900.
Vec2 LayerSize(const Node& parent) {
  Vec2 size = parent.Size();
  if (size.x <= 0 || size.y <= 0) size = {kScreenW, kScreenH};
  return size;
}

Node& AddLabel(Node& parent, std::string name, float x, float y, float w, float h, std::string text, float fontSize,
               Color color, bool bold = false) {
  Node& node = parent.AddChild(std::move(name));
  node.SetRect(x, y, w, h);
  Text& label = node.Add<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.align = HAlign::Center;
  label.valign = VAlign::Middle;
  label.wrap = true;
  label.shrinkToFit = true;
  label.minFontSize = 22;
  return node;
}

// Rounds up, so 4.2 reads as 5 and the countdown shows 1 until it is really over. The tiny
// subtraction absorbs floating-point noise: 3.0000000001 still reads as 3 instead of jumping to 4.
std::string Seconds(double seconds) { return std::to_string(static_cast<int>(std::ceil(seconds - 1e-9))); }

// The card's words in the player's language (the English default when the table lacks one).
std::string Say(std::string_view key, std::string_view english) {
  return LocalizationController::GetLocaleTextForKey(key, english);
}

}  // namespace

// --- settings

LocalAdNetwork::Settings LocalAdNetwork::SettingsFromEnvironment(Settings base) {
  if (const char* fill = envsettings::Text("WORDPOLL_ADS_FILL")) {
    std::string_view text = fill;
    if (text == "always") {
      base.fillRate = 1;
    } else if (text == "never") {
      // The two words are compared before any number is parsed. A number outside 0 to 1, such as
      // 1.5, falls through to the warning and leaves the rate in base untouched.
      base.fillRate = 0;
    } else if (auto rate = envsettings::ParseNumber(text); rate && *rate >= 0 && *rate <= 1) {
      base.fillRate = *rate;
    } else {
      log::Warn(kTag, "WORDPOLL_ADS_FILL=\"{}\" is not always, never or a rate from 0.0 to 1.0; ignored", text);
    }
  }
  envsettings::Choice(kTag, "WORDPOLL_ADS_DISPLAY_FAIL", {{"1", true}, {"0", false}}, "1 or 0", base.displayFails);
  envsettings::Seconds(kTag, "WORDPOLL_ADS_LOAD_DELAY", 3600, base.loadDelay);
  envsettings::Seconds(kTag, "WORDPOLL_ADS_LENGTH", 3600, base.adLength);
  envsettings::Choice(kTag, "WORDPOLL_ADS_AUTOCLOSE",
                      {{"reward", AutoClose::AfterReward}, {"early", AutoClose::Early}, {"off", AutoClose::Off}},
                      "reward, early or off", base.autoClose);
  return base;
}

// Starts from the member defaults of Settings: every load fills after 0.5 s, ads last 5 s and stay
// open until closed.
LocalAdNetwork::Settings LocalAdNetwork::SettingsFromEnvironment() { return SettingsFromEnvironment(Settings()); }

// --- life

LocalAdNetwork::LocalAdNetwork() = default;

LocalAdNetwork::~LocalAdNetwork() {
  // The ad nodes are children of the overlay layer, not of this object, so they would stay on
  // screen after it is gone unless destroyed here.
  DestroyFullscreenNode();
  if (m_banner && m_banner->node) m_banner->node->Destroy();
}

void LocalAdNetwork::SetOverlayParent(Node* parent) {
  // The old nodes must go before the parent changes, because the rebuild below creates fresh ones
  // under the new layer. The start time in m_showing is kept, so a countdown continues where it
  // was. A show that is still queued is left alone here; Display builds it on the new layer.
  DestroyFullscreenNode();
  if (m_banner && m_banner->node) m_banner->node->Destroy();
  m_overlayParent = parent;
  // Whatever is on screen moves to the new layer.
  if (m_showing && m_showing->displayed) BuildFullscreenNode();
  UpdateBannerNode();
}

void LocalAdNetwork::Reset() {
  // Load timers, the pump and the per-frame update are all scheduled under this owner, so
  // cancelling them first keeps them from firing on the state dropped below.
  if (Loop* loop = Loop::Current()) loop->CancelAll(Ref());
  // Has to run before m_showing is reset, since the node is reached through it.
  DestroyFullscreenNode();
  if (m_banner && m_banner->node) m_banner->node->Destroy();
  m_sdkKey.clear();
  m_initializing = false;
  m_initialized = false;
  m_units.clear();
  m_loads.clear();
  m_showing.reset();
  m_banner.reset();
  m_queue.clear();
  m_pump = {};
  // Registered callbacks are dropped as well. After a Reset the caller must set the key, register
  // its callbacks and initialise again; the overlay layer stays as set.
  OnSdkInitializedEvent = nullptr;
  Rewarded = {};
  Interstitial = {};
  Banner = {};
}

// --- delivery

void LocalAdNetwork::Deliver(std::function<void()> fn) {
  m_queue.push_back(std::move(fn));
  Loop* loop = Loop::Current();
  if (!loop) {
    log::Error(kTag, "No main loop is running; an ad callback cannot be delivered and is dropped.");
    m_queue.clear();
    return;
  }
  // One Pump serves everything queued before it runs, so three callbacks queued in the same frame
  // schedule a single timer and run together in order.
  if (!loop->IsScheduled(m_pump)) m_pump = loop->Delay(Ref(), 0, [this] { Pump(); });
}

void LocalAdNetwork::Pump() {
  // Callbacks queued while these run wait for the next frame.
  std::vector<std::function<void()>> batch;
  // Swapping the queue out lets callbacks call Deliver freely: new entries go into the emptied
  // m_queue rather than growing the vector being looped over. Clearing the handle before the loop
  // lets such a Deliver schedule the next Pump.
  batch.swap(m_queue);
  m_pump = {};
  // The batch and this reference are locals, so both can still be used after a callback has
  // deleted the network, when no member may be touched.
  const OwnerRef self = Ref();
  for (std::function<void()>& fn : batch) {
    if (!self.Alive()) return;  // a callback destroyed the network
    if (fn) fn();
  }
}

// --- SDK start

void LocalAdNetwork::InitializeSdk() {
  if (m_sdkKey.empty()) {
    log::Error(kTag, "InitializeSdk refused: no SDK key is set. Call SetSdkKey first.");
    return;
  }
  // A repeated call is ignored while starting and after the start, so it raises no second event.
  if (m_initialized || m_initializing) return;
  m_initializing = true;
  // The initialised flag is set when the queue runs, not here. A load requested right after
  // InitializeSdk in the same frame therefore still fails with kNotInitialized; callers should
  // wait for the event.
  Deliver([this] {
    m_initializing = false;
    m_initialized = true;
    log::Info(kTag, "SDK initialised");
    if (OnSdkInitializedEvent) {
      // Runs a copy, so the handler may replace or clear OnSdkInitializedEvent, for example
      // through Reset, without destroying the function that is executing.
      std::function<void()> fn = OnSdkInitializedEvent;
      fn();
    }
  });
}

void LocalAdNetwork::ShowMediationDebugger() const {
  // Indexed by the numeric value of UnitState, so the order here must match that enum: Idle is 0,
  // Showing is 3.
  static constexpr const char* kStates[] = {"idle", "loading", "ready", "showing"};
  const char* close = m_settings->autoClose == AutoClose::Off           ? "off"
                      : m_settings->autoClose == AutoClose::AfterReward ? "reward"
                                                                        : "early";
  log::Info(
      kTag,
      "Mediation debugger: initialised {}, fill {}, display fails {}, load delay {} s, length {} s, auto-close {}",
      m_initialized, m_settings->fillRate, m_settings->displayFails, m_settings->loadDelay, m_settings->adLength,
      close);
  for (const auto& [id, unit] : m_units) {
    log::Info(kTag, "Mediation debugger: {} unit \"{}\" is {}", FormatName(unit.format), id,
              kStates[static_cast<int>(unit.state)]);
  }
  if (m_banner) {
    log::Info(kTag, "Mediation debugger: banner unit \"{}\" loaded {}, shown {}", m_banner->unitId, m_banner->loaded,
              m_banner->wanted);
  }
}

// --- full-screen units

const char* LocalAdNetwork::FormatName(Format format) { return format == Format::Rewarded ? "REWARDED" : "INTER"; }

// Returns the live member, not a copy. The queued lambdas call this when they run, so a handler
// registered after an event was queued but before it is delivered still receives it.
LocalAdNetwork::FullscreenCallbacks& LocalAdNetwork::CallbacksOf(Format format) {
  return format == Format::Rewarded ? Rewarded : Interstitial;
}

// Revenue is filled in for every full-screen event, not just the paid one, so only
// OnAdRevenuePaidEvent should be counted as income. NetworkName keeps its default.
LocalAdNetwork::AdInfo LocalAdNetwork::InfoOf(const std::string& unitId, Format format,
                                              const std::string& placement) const {
  AdInfo info;
  info.AdUnitIdentifier = unitId;
  info.AdFormat = FormatName(format);
  info.Placement = placement;
  info.Revenue = format == Format::Rewarded ? kRewardedRevenue : kInterstitialRevenue;
  return info;
}

bool LocalAdNetwork::Fills() {
  // Rates of 1 and 0 are decided without a random draw, which makes them exact. In between, a rate
  // of 0.25 fills on a draw of 0.1 and not on 0.4.
  if (m_settings->fillRate >= 1) return true;
  if (m_settings->fillRate <= 0) return false;
  return Random::Default().Range(0.0f, 1.0f) < m_settings->fillRate;
}

void LocalAdNetwork::LoadRewardedAd(const std::string& unitId) { Load(unitId, Format::Rewarded); }
void LocalAdNetwork::LoadInterstitial(const std::string& unitId) { Load(unitId, Format::Interstitial); }
bool LocalAdNetwork::IsRewardedAdReady(const std::string& unitId) const { return IsReady(unitId, Format::Rewarded); }
bool LocalAdNetwork::IsInterstitialReady(const std::string& unitId) const {
  return IsReady(unitId, Format::Interstitial);
}
void LocalAdNetwork::ShowRewardedAd(const std::string& unitId, const std::string& placement) {
  Show(unitId, Format::Rewarded, placement);
}
void LocalAdNetwork::ShowInterstitial(const std::string& unitId, const std::string& placement) {
  Show(unitId, Format::Interstitial, placement);
}

// The format has to match too: a loaded interstitial unit is not ready when asked for as a
// rewarded one. Looking up an unknown id does not create a unit.
bool LocalAdNetwork::IsReady(const std::string& unitId, Format format) const {
  auto it = m_units.find(unitId);
  return it != m_units.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

// Moves an idle unit to Loading and starts its timer; FinishLoad decides the result. An empty id,
// a format mismatch or a missing loop is only logged, whereas loading before initialisation also
// raises the load-failed callback.
void LocalAdNetwork::Load(const std::string& unitId, Format format) {
  if (unitId.empty()) {
    log::Error(kTag, "Load refused: the {} ad unit id is empty.", FormatName(format));
    return;
  }
  if (!m_initialized) {
    log::Warn(kTag, "Load of \"{}\" before the SDK is initialised", unitId);
    Deliver([this, unitId, format] {
      if (auto& fn = CallbacksOf(format).OnAdLoadFailedEvent) fn(unitId, {kNotInitialized, "SDK not initialised"});
    });
    return;
  }
  // The first load of an id creates the unit and fixes its format until Reset. If "a" was first
  // loaded as rewarded, LoadInterstitial("a") is refused below.
  auto [it, added] = m_units.try_emplace(unitId);
  Unit& unit = it->second;
  if (added) unit.format = format;
  if (unit.format != format) {
    log::Error(kTag, "Load refused: unit \"{}\" is a {} unit, not {}.", unitId, FormatName(unit.format),
               FormatName(format));
    return;
  }
  // One ad per unit: a unit that is loading, loaded or on screen ignores further loads.
  if (unit.state != UnitState::Idle) return;
  Loop* loop = Loop::Current();
  if (!loop) {
    log::Error(kTag, "No main loop is running; \"{}\" cannot load.", unitId);
    return;
  }
  unit.state = UnitState::Loading;
  // Recorded only after every check has passed, so refused and ignored requests do not appear in
  // the history. The 201st entry pushes out the oldest.
  m_loads.push_back({unitId, loop->Now()});
  while (m_loads.size() > kKeptLoads) m_loads.pop_front();
  // Captures the id rather than a reference to the unit, so FinishLoad looks it up again and can
  // tell when it no longer exists.
  unit.loadTimer = loop->Delay(Ref(), m_settings->loadDelay, [this, unitId] { FinishLoad(unitId); });
}

void LocalAdNetwork::FinishLoad(const std::string& unitId) {
  auto it = m_units.find(unitId);
  // Only a unit still waiting for its load may be completed; in any other state the timer has
  // nothing to do.
  if (it == m_units.end() || it->second.state != UnitState::Loading) return;
  Unit& unit = it->second;
  unit.loadTimer = {};
  const Format format = unit.format;
  if (Fills()) {
    // The state changes before the callback is queued, so a handler of OnAdLoadedEvent can show
    // the ad straight away.
    unit.state = UnitState::Ready;
    Deliver([this, unitId, format] {
      if (auto& fn = CallbacksOf(format).OnAdLoadedEvent) fn(unitId, InfoOf(unitId, format, ""));
    });
  } else {
    // Back to Idle, so the failure handler may call Load again. Full-screen units are not retried
    // here, unlike the banner.
    unit.state = UnitState::Idle;
    Deliver([this, unitId, format] {
      if (auto& fn = CallbacksOf(format).OnAdLoadFailedEvent) fn(unitId, {kNoFill, "No fill"});
    });
  }
}

void LocalAdNetwork::Show(const std::string& unitId, Format format, const std::string& placement) {
  // Reports a refusal through the queue. The inner lambda copies everything it uses because it
  // runs after Show has returned.
  auto fail = [&](int code, std::string message) {
    log::Warn(kTag, "Show of \"{}\" ({}) failed: {}", unitId, placement, message);
    Deliver([this, unitId, format, placement, code, message] {
      if (auto& fn = CallbacksOf(format).OnAdDisplayFailedEvent) {
        fn(unitId, {code, message}, InfoOf(unitId, format, placement));
      }
    });
  };
  auto it = m_units.find(unitId);
  // This check comes before the one for an ad on screen, so showing the same unit twice gives
  // kNotReady, as it is already Showing. A different unit that is ready gives kAlreadyShowing and
  // keeps its ad for later.
  if (it == m_units.end() || it->second.format != format || it->second.state != UnitState::Ready) {
    fail(kNotReady, "no ad is ready");
    return;
  }
  if (m_showing) {
    fail(kAlreadyShowing, "another ad is on screen");
    return;
  }
  if (m_settings->displayFails) {
    it->second.state = UnitState::Idle;  // the ad is used up by the failed attempt
    fail(kDisplayFailed, "display failure (test setting)");
    return;
  }
  it->second.state = UnitState::Showing;
  Showing showing;
  showing.unitId = unitId;
  showing.format = format;
  showing.placement = placement;
  // Claims the screen at once although the ad appears only when Display runs. A second Show in the
  // same frame is thus refused, and IsShowingAd is true before anything is drawn.
  m_showing = std::move(showing);
  Deliver([this] { Display(); });
}

void LocalAdNetwork::Display() {
  // The request may have been dropped while Display was queued, and an ad must not be started
  // twice.
  if (!m_showing || m_showing->displayed) return;
  Loop* loop = Loop::Current();
  m_showing->displayed = true;
  // The countdown runs from here, not from the call to Show.
  m_showing->startedAt = loop ? loop->Now() : 0;
  BuildFullscreenNode();
  // Copied out first because the displayed handler below may call CloseAd, which empties
  // m_showing.
  const std::string unitId = m_showing->unitId;
  const Format format = m_showing->format;
  const AdInfo info = InfoOf(unitId, format, m_showing->placement);
  log::Info(kTag, "Showing {} test ad \"{}\" at placement \"{}\"", FormatName(format), unitId, info.Placement);
  if (loop) m_showing->update = loop->AddUpdate(Ref(), [this](double) { Tick(); });
  // The impression is paid as the ad appears.
  FullscreenCallbacks& callbacks = CallbacksOf(format);
  // Called directly because Display itself already runs from the queue, a frame after Show.
  // Revenue goes through Deliver and so arrives in a later frame.
  if (callbacks.OnAdDisplayedEvent) {
    auto fn = callbacks.OnAdDisplayedEvent;
    fn(unitId, info);
  }
  Deliver([this, unitId, format, info] {
    if (auto& fn = CallbacksOf(format).OnAdRevenuePaidEvent) fn(unitId, info);
  });
}

double LocalAdNetwork::SecondsLeft() const {
  // An ad that is accepted but not yet displayed reports its full length; with no ad the answer is
  // 0. Once displayed with a length of 5 s at loop time 100, it has 1.8 s left at 103.2 and 0 from
  // 105 on.
  if (!m_showing || !m_showing->displayed) return m_showing ? m_settings->adLength : 0;
  Loop* loop = Loop::Current();
  const double elapsed = loop ? loop->Now() - m_showing->startedAt : 0;
  return std::max(0.0, m_settings->adLength - elapsed);
}

void LocalAdNetwork::Tick() {
  if (!m_showing || !m_showing->displayed) return;
  Loop* loop = Loop::Current();
  const double elapsed = loop ? loop->Now() - m_showing->startedAt : 0;
  const double length = m_settings->adLength;
  // Tested before the reward, so even a long frame that jumps from 2 s to 6 s of a 5 s ad closes
  // it without paying. Normally such an ad closes at the first tick from 2.5 s on.
  if (m_settings->autoClose == AutoClose::Early && elapsed >= length / 2 && !m_showing->rewarded) {
    Close();
    return;
  }
  if (elapsed >= length && !m_showing->rewarded) {
    // Setting the flag makes this branch run once per ad, so the reward is queued a single time
    // however long the ad stays open.
    m_showing->rewarded = true;  // also marks an interstitial as watched to the end
    if (m_showing->format == Format::Rewarded) {
      const std::string unitId = m_showing->unitId;
      const AdInfo info = InfoOf(unitId, Format::Rewarded, m_showing->placement);
      Deliver([this, unitId, info] {
        if (auto& fn = Rewarded.OnAdReceivedRewardEvent) fn(unitId, Reward{}, info);
      });
    }
    UpdateFullscreenNode();
    // Closing waits for the next frame so the reward is delivered first.
    if (m_settings->autoClose == AutoClose::AfterReward && loop) {
      // The player may press the close button before this fires, hence the second look at
      // m_showing.
      loop->Delay(Ref(), 0, [this] {
        if (m_showing && m_showing->displayed) Close();
      });
    }
    return;
  }
  UpdateFullscreenNode();
}

bool LocalAdNetwork::CloseAd() {
  // False also for an ad that was accepted but is not displayed yet; it cannot be closed or
  // clicked before Display has run.
  if (!m_showing || !m_showing->displayed) return false;
  Close();
  return true;
}

bool LocalAdNetwork::ClickAd() {
  if (!m_showing || !m_showing->displayed) return false;
  const std::string unitId = m_showing->unitId;
  const Format format = m_showing->format;
  const AdInfo info = InfoOf(unitId, format, m_showing->placement);
  log::Info(kTag, "Click on test ad \"{}\"", unitId);
  // Every tap is reported separately. A click neither closes the ad nor stops its countdown.
  Deliver([this, unitId, format, info] {
    if (auto& fn = CallbacksOf(format).OnAdClickedEvent) fn(unitId, info);
  });
  return true;
}

// Ends the ad for every route: close button, CloseAd and auto-close. Closing a rewarded ad early
// queues the hidden event with no reward event before it, which is how a caller recognises a
// forfeited reward.
void LocalAdNetwork::Close() {
  if (!m_showing) return;
  // Moved to a local and cleared first, so the screen counts as free for the rest of the function
  // while the details are still at hand for the report.
  Showing showing = std::move(*m_showing);
  m_showing.reset();
  if (Loop* loop = Loop::Current()) loop->Cancel(showing.update);
  if (showing.node) showing.node->Destroy();
  auto it = m_units.find(showing.unitId);
  // The ad is used up. The unit is idle before OnAdHiddenEvent arrives, so that handler can load
  // the next one immediately.
  if (it != m_units.end()) it->second.state = UnitState::Idle;
  const AdInfo info = InfoOf(showing.unitId, showing.format, showing.placement);
  log::Info(kTag, "Closed test ad \"{}\"{}", showing.unitId,
            showing.format == Format::Rewarded && !showing.rewarded ? " before its reward" : "");
  const Format format = showing.format;
  const std::string unitId = showing.unitId;
  Deliver([this, unitId, format, info] {
    if (auto& fn = CallbacksOf(format).OnAdHiddenEvent) fn(unitId, info);
  });
}

// --- full-screen overlay

void LocalAdNetwork::BuildFullscreenNode() {
  // Removes an earlier card so a rebuild cannot leave two. Without a layer the function stops
  // below and the ad runs on unseen, since Tick and SecondsLeft work from m_showing, not from the
  // node.
  DestroyFullscreenNode();
  Node* parent = m_overlayParent.Get();
  if (!parent || !m_showing) return;
  const Vec2 size = LayerSize(*parent);
  const bool rewarded = m_showing->format == Format::Rewarded;

  if (parent->Parent()) parent->SetAsLastSibling();  // the ad layer goes above every other layer
  Node& root = parent->AddChild("AdFullscreen");
  root.SetRect(0, 0, size.x, size.y);
  root.SetInputMask(true);
  root.Add<Image>().color = kDim;
  m_showing->node = &root;

  // Fits the card to small layers and centres it. On 720 by 1280 it is 620 by 820 at (50, 230); on
  // 400 by 800 it shrinks to 360 by 600 at (20, 100).
  const float cardW = std::min(620.0f, size.x - 40);
  const float cardH = std::min(820.0f, size.y - 200);
  const float cardX = (size.x - cardW) / 2;
  const float cardY = (size.y - cardH) / 2;

  AddLabel(root, "Label", 0, cardY - 90, size.x, 70, Say("TestAd", "Test ad"), 48, kGold, true);

  Node& card = root.AddChild("Card");
  card.SetRect(cardX, cardY, cardW, cardH);
  Image& cardImage = card.Add<Image>();
  cardImage.sprite = "panel";
  cardImage.color = kCard;
  AddLabel(card, "Title", 20, 30, cardW - 40, 70,
           rewarded ? Say("TestAdRewarded", "Rewarded video") : Say("TestAdInterstitial", "Interstitial"), 44, kInk,
           true);
  AddLabel(card, "Placement", 20, 110, cardW - 40, 50,
           Utility::Text::Format(Say("TestAdPlacement", "Placement: {0}"), m_showing->placement), 28, kInk);
  AddLabel(card, "Network", 20, 160, cardW - 40, 50, Say("TestAdNetwork", "Word Poll test ads · nothing is sold here"),
           24, kInk);

  Node& body = card.AddChild("Body");
  body.SetRect(40, 240, cardW - 80, 320);
  Image& bodyImage = body.Add<Image>();
  bodyImage.sprite = "rounded_rect_flat";
  bodyImage.color = kSecondary;
  body.Add<Button>().onClick = {this, [this] { ClickAd(); }};
  // The text is inset by 20 on each side of the body: a card 620 wide gives a body of 540 and a
  // text of 500.
  AddLabel(body, "Text", 20, 20, cardW - 120, 280, Say("TestAdMessage", "Advertiser's message\n(tap to count a click)"),
           34, kWhite, true);

  // UpdateFullscreenNode finds this label by the path "Card/Countdown" and gives up quietly if it
  // is missing, so both node names must stay in step with that path.
  AddLabel(card, "Countdown", 20, 590, cardW - 40, 90, "", 32, kInk, true);

  Node& close = root.AddChild("Close");
  close.SetRect(size.x - 200, 40, 170, 80);
  close.Add<Image>().sprite = "button_primary";
  close.Add<Button>().onClick = {this, [this] { CloseAd(); }};
  AddLabel(close, "Text", 0, 0, 170, 80, Say("Close", "Close"), 32, kInk, true);

  // Fills in the empty countdown now, so the card does not wait for the first Tick to show its
  // text.
  UpdateFullscreenNode();
}

void LocalAdNetwork::UpdateFullscreenNode() {
  if (!m_showing) return;
  Node* root = m_showing->node.Get();
  if (!root) return;
  // Repeated on every update, so the ad returns to the top even if something was added to the
  // layer after it.
  root->SetAsLastSibling();
  Node* countdown = root->Find("Card/Countdown");
  if (!countdown || !countdown->Get<Text>()) return;
  const bool rewarded = m_showing->format == Format::Rewarded;
  const double left = SecondsLeft();
  std::string text;
  // The rewarded flag means "countdown over" for both formats. With 4.2 s left, the English
  // default reads "Reward in 5 s" plus the forfeit line for a rewarded ad, and "Ad ends in 5 s"
  // for an interstitial.
  if (rewarded) {
    text = m_showing->rewarded ? Say("TestAdGranted", "Reward granted. Close the ad to collect it.")
                               : Utility::Text::Format(Say("RewardIn", "Reward in {0}"), Seconds(left) + " s") + "\n" +
                                     Say("TestAdForfeit", "Closing now forfeits the reward");
  } else {
    text = m_showing->rewarded ? Say("TestAdContinue", "Close the ad to continue.")
                               : Utility::Text::Format(Say("AdEndsIn", "Ad ends in {0}"), Seconds(left) + " s");
  }
  countdown->Get<Text>()->text = std::move(text);
}

// Removes only the picture; the ad itself goes on in m_showing until Close or Reset.
void LocalAdNetwork::DestroyFullscreenNode() {
  if (!m_showing) return;
  if (Node* node = m_showing->node.Get()) node->Destroy();
  m_showing->node.Reset();
}

// --- banner

void LocalAdNetwork::CreateBanner(const std::string& unitId, BannerPosition position) {
  if (unitId.empty()) {
    log::Error(kTag, "CreateBanner refused: the banner ad unit id is empty.");
    return;
  }
  // Refused with a log line only; unlike Load, no failure callback follows.
  if (!m_initialized) {
    log::Error(kTag, "CreateBanner of \"{}\" refused: the SDK is not initialised.", unitId);
    return;
  }
  if (m_banner && m_banner->node) m_banner->node->Destroy();
  if (m_banner) {
    // The timer's callback works on whatever m_banner holds at that moment, so one left over from
    // the old banner would finish or restart loading for the new one.
    if (Loop* loop = Loop::Current()) loop->Cancel(m_banner->loadTimer);
  }
  // A new record forgets the old colour and the request to show, so both have to be given again
  // after CreateBanner.
  m_banner.emplace(BannerUnit{});  // not emplace(): clang cannot default-construct a nested struct here
  m_banner->unitId = unitId;
  m_banner->position = position;
  LoadBanner();
}

void LocalAdNetwork::LoadBanner() {
  // A banner that is loading or already has an ad is left as it is, which keeps a single load
  // running at a time.
  if (!m_banner || m_banner->loading || m_banner->loaded) return;
  Loop* loop = Loop::Current();
  if (!loop) return;
  m_banner->loading = true;
  m_banner->loadTimer = loop->Delay(Ref(), m_settings->loadDelay, [this] {
    if (!m_banner) return;
    // Cleared before the result is known; otherwise the retry below would be turned away by the
    // check at the top of LoadBanner.
    m_banner->loading = false;
    const std::string unitId = m_banner->unitId;
    if (Fills()) {
      m_banner->loaded = true;
      m_banner->paidOnce = false;
      // Filled by position, so the values must follow the field order of AdInfo: unit, format,
      // network, placement, revenue.
      AdInfo info{unitId, "BANNER", "Word Poll test ads", "", kBannerRevenue};
      Deliver([this, unitId, info] {
        if (auto& fn = Banner.OnAdLoadedEvent) fn(unitId, info);
      });
      // Shows the strip now if ShowBanner was called during the load. It comes after the loaded
      // callback is queued, so revenue is reported after the load.
      UpdateBannerNode();
    } else {
      Deliver([this, unitId] {
        if (auto& fn = Banner.OnAdLoadFailedEvent) fn(unitId, {kNoFill, "No fill"});
      });
      // Banners refresh by themselves; try again a little later.
      if (Loop* l = Loop::Current()) {
        // Waits four load delays but at least one second: 0.5 s gives 2 s, 0.1 s gives 1 s.
        // LoadBanner then adds its normal delay, so with 0.5 s the next result comes about 2.5 s
        // after this one. Sharing loadTimer lets CreateBanner cancel the retry as well.
        m_banner->loadTimer = l->Delay(Ref(), std::max(1.0, m_settings->loadDelay * 4), [this] { LoadBanner(); });
      }
    }
  });
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& unitId, Color color) {
  if (!m_banner || m_banner->unitId != unitId) return;
  // Remembered in the record because the node may not exist yet; UpdateBannerNode applies it when
  // it builds the strip.
  m_banner->background = color;
  if (Node* node = m_banner->node.Get()) {
    if (Image* image = node->Get<Image>()) image->color = color;
  }
}

void LocalAdNetwork::ShowBanner(const std::string& unitId) {
  if (!m_banner || m_banner->unitId != unitId) {
    log::Warn(kTag, "ShowBanner of \"{}\": no such banner was created", unitId);
    return;
  }
  // May be called before the load has finished: the wish is stored and the strip appears once an
  // ad arrives.
  m_banner->wanted = true;
  UpdateBannerNode();
}

void LocalAdNetwork::HideBanner(const std::string& unitId) {
  if (!m_banner || m_banner->unitId != unitId) return;
  // The ad stays loaded, so a later ShowBanner brings it back without another load or revenue
  // report.
  m_banner->wanted = false;
  UpdateBannerNode();
}

bool LocalAdNetwork::IsBannerVisible(const std::string& unitId) const {
  // Depends on the record, not the node, so it is also true when there is no overlay layer.
  return m_banner && m_banner->unitId == unitId && m_banner->wanted && m_banner->loaded;
}

void LocalAdNetwork::UpdateBannerNode() {
  if (!m_banner) return;
  const bool visible = m_banner->wanted && m_banner->loaded;
  // Done before the layer is looked up, so a banner without a layer still reports its impression.
  // Hiding and showing the same ad again does not pay twice.
  if (visible && !m_banner->paidOnce) {
    m_banner->paidOnce = true;
    const std::string unitId = m_banner->unitId;
    AdInfo info{unitId, "BANNER", "Word Poll test ads", "", kBannerRevenue};
    Deliver([this, unitId, info] {
      if (auto& fn = Banner.OnAdRevenuePaidEvent) fn(unitId, info);
    });
  }
  Node* parent = m_overlayParent.Get();
  if (!parent) return;
  Node* node = m_banner->node.Get();
  if (!node) {
    // The strip is built only when it first has something to show; after that it is switched on
    // and off below.
    if (!visible) return;
    const Vec2 size = LayerSize(*parent);
    // On a layer 1280 high the bottom strip starts at 1170, and the top one at 0.
    const float y = m_banner->position == BannerPosition::BottomCenter ? size.y - kBannerH : 0;
    node = &parent->AddChild("AdBanner");
    node->SetRect(0, y, size.x, kBannerH);
    node->Add<Image>().color = m_banner->background;
    Node& ad = node->AddChild("Ad");
    // The ad is centred in the full-width strip: on 720 it is 640 wide at x 40, with a margin of 5
    // above and below.
    const float w = std::min(640.0f, size.x);
    ad.SetRect((size.x - w) / 2, 5, w, kBannerH - 10);
    Image& adImage = ad.Add<Image>();
    adImage.sprite = "rounded_rect_flat";
    adImage.color = kSecondary;
    const std::string unitId = m_banner->unitId;
    ad.Add<Button>().onClick = {this, [this, unitId] {
                                  AdInfo info{unitId, "BANNER", "Word Poll test ads", "", kBannerRevenue};
                                  Deliver([this, unitId, info] {
                                    if (auto& fn = Banner.OnAdClickedEvent) fn(unitId, info);
                                  });
                                }};
    AddLabel(ad, "Text", 10, 0, w - 20, kBannerH - 10, Say("TestAdBanner", "Test banner · Word Poll test ads"), 26,
             kWhite, true);
    m_banner->node = node;
    // A full-screen ad stays above the banner.
    if (m_showing && m_showing->node) m_showing->node->SetAsLastSibling();
  }
  node->SetActive(visible);
}

}  // namespace wp

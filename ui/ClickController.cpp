/*
 * Counts idle seconds with a chain of one-second delays and asks for an interstitial when the
 * count reaches kIdleSeconds. Touches and closing ads set TotalTime back to zero without touching
 * the chain, while TimeIsOver tells the two start methods whether a new chain is needed. After a
 * request, NoOperations decides whether the chain starts again.
 */
#include "ui/ClickController.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "state/AssetController.h"

namespace wp {
namespace {

constexpr std::string_view kTag = "ClickController";

}  // namespace

ClickController::ClickController() {
  // A duplicate leaves here without subscriptions, so neither events nor presses reach it.
  if (!ClaimInstance(this, kTag)) return;
  EventListener& bus = EventListener::Instance();
  m_onShow = bus.Subscribe(EventKey::ADS_SHOW, {this, &ClickController::OnHandleEvent});
  m_onHide = bus.Subscribe(EventKey::ADS_HIDE, {this, &ClickController::OnHandleEvent});
  m_presses = PointerPresses::Add(Ref(), [this](Vec2) { OnPointerDown(); });
}

ClickController::~ClickController() {
  PointerPresses::Remove(m_presses);
}

void ClickController::OnHandleEvent(int key, const EventArgs*) {
  if (key == static_cast<int>(EventKey::ADS_SHOW)) {
    bInADS = true;
  } else if (key == static_cast<int>(EventKey::ADS_HIDE)) {
    bInADS = false;
    TotalTime = 0;
  }
}

void ClickController::StartNoClickEvent() {
  if (IsDuplicate()) return;
  TotalTime = 0;
  // A running timer is left alone and just counts from zero again.
  if (TimeIsOver) StartTimer();
}

void ClickController::GameClearTotalTime() {
  if (IsDuplicate()) return;
  TotalTime = 0;
  GameShowInterstitialCount = 0;
  if (TimeIsOver) StartTimer();
}

void ClickController::StartTimer() {
  Loop* loop = Loop::Current();
  if (!loop) {
    log::Error(kTag, "No main loop is running; the idle timer cannot start.");
    // Left true so that a later start call tries again.
    TimeIsOver = true;
    return;
  }
  TimeIsOver = false;
  // Drops a tick still waiting; two chains would count twice as fast.
  loop->Cancel(m_tick);
  m_tick = loop->Delay(Ref(), 1, [this] { Tick(); });
}

void ClickController::Tick() {
  m_tick = {};
  // During an ad the chain keeps ticking but the count stands still. Otherwise the 29th tick
  // re-arms and the 30th goes on to the request.
  if (!bInADS) ++TotalTime;
  if (TotalTime < kIdleSeconds) {
    if (Loop* loop = Loop::Current()) m_tick = loop->Delay(Ref(), 1, [this] { Tick(); });
    return;
  }
  // Set before NoOperations, which may call StartTimer and make it false again. If it does not,
  // the timer rests until a start method is called.
  TimeIsOver = true;
  log::Write(log::kInfo, "-----------NoOperations-----");
  NoOperations();
}

void ClickController::NoOperations() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  if (assets->HomeScreenExists()) {
    RequestIdleInterstitial("HomeNoOperations");
    TotalTime = 0;
    StartTimer();
  } else if (assets->PlaySession()) {
    RequestIdleInterstitial("LevelNoOperations");
    // Counts requests, whether or not an ad was shown. The first makes it 1 and restarts the
    // timer; the second makes it 2 and leaves the timer stopped.
    ++GameShowInterstitialCount;
    if (GameShowInterstitialCount <= 1) {
      TotalTime = 0;
      StartTimer();
    } else {
      TimeIsOver = true;
    }
  }
}

void ClickController::RequestIdleInterstitial(const char* placement) {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  // Read before the request, which may itself set the flag; afterwards the two cases could not be
  // told apart.
  const bool flagWasClear = assets->GameIsPlayVideo() == 0;
  auto clear = [] {
    if (AssetController* a = AssetController::Instance()) a->SetGameIsPlayVideo(0);
  };
  const bool shown = assets->ShowInterstitialAds(clear, clear, placement);
  // Only undo our own mark: a flag that was already set belongs to another request.
  if (!shown && flagWasClear && assets->GameIsPlayVideo() == 1) assets->SetGameIsPlayVideo(0);
}

}  // namespace wp

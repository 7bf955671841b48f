#pragma once
// The idle interstitial: after 30 seconds without a touch an interstitial is asked for, on the
// home screen ("HomeNoOperations") or in a level ("LevelNoOperations", at most two per level).
// The count pauses while a full-screen ad is on screen.
//
// One instance at a time, owned by the application and kept across scenes, reached through
// Instance(). A second object created while one is live reports IsDuplicate() and stays inert.
#include "engine/Owner.h"
#include "frame/EventArgs.h"
#include "frame/EventListener.h"
#include "frame/SingleInstance.h"

namespace wp {

class ClickController : public Owned, public SingleInstance<ClickController> {
 public:
  static constexpr int kIdleSeconds = 30;

  ClickController();
  ~ClickController() override;
  ClickController(const ClickController&) = delete;
  ClickController& operator=(const ClickController&) = delete;

  // --- state
  int TotalTime = 0;                  // seconds without a touch
  int GameShowInterstitialCount = 0;  // idle interstitials asked for in the current level
  bool bInADS = false;                // a full-screen ad is on screen
  bool TimeIsOver = true;             // no idle timer runs

  // --- input
  // Any touch-down anywhere on the screen and any physical key press (every press of the front
  // end arrives here).
  void OnPointerDown() { TotalTime = 0; }
  // ADS_SHOW marks an ad on screen; ADS_HIDE clears the mark and restarts the count.
  void OnHandleEvent(int key, const EventArgs* args);

  // --- starting
  // Called when the home screen opens: restarts the count and starts the timer if none runs.
  void StartNoClickEvent();
  // Called when a level starts: as StartNoClickEvent, and the level's idle count starts over.
  void GameClearTotalTime();

 private:
  void StartTimer();
  void Tick();
  void NoOperations();
  // Asks for the idle interstitial; the flag it sets is cleared again when the ad closes or
  // fails, and at once when nothing is shown.
  void RequestIdleInterstitial(const char* placement);

  Handle m_tick;
  Handle m_presses;
  Handle m_keys;
  EventSubscription m_onShow;
  EventSubscription m_onHide;
};

}  // namespace wp

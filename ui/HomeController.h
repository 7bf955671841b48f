#pragma once
// The home screen ("HomeScene"): the logo moment, the home module with the play button, the
// shared header, and the opening chain of popups. Every launch lands here; the play button
// starts the next level (level 1 free, later levels for LevelCostCoin coins flying from the
// header to the button).
//
// The opening chain runs once per showing of the home screen, each step opening its popup with
// the next step as its continuation:
//   4 network notice (NetworkTipsPopup) -> 5 daily gift (DailyLoginPopup) -> 6 free-gem offer
//   (VideoGemPop) -> 7 player name (PlayerNamePopup) -> social login invitation (FacebookPopup,
//   once, from level 4) -> 8 race (OpenRacePopup / RaceGiftPopup, then the race widgets).
// A step whose popup this build does not have is skipped with one log line ("Home chain: ...
// skipped"), so the chain never stalls; registering the popup's kind with the factory is all a
// later popup needs to take its place.
//
// A settlement left pending by a restart (PendingSettlement) opens first, before the chain; it
// leaves for the game screen itself.
//
// Keys: Enter presses the play button, Escape opens the quit confirmation (popups above take
// both keys first).
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "frame/EventArgs.h"
#include "ui/PopupKind.h"
#include "ui/SceneController.h"
#include "ui/SettlementHost.h"

#include <functional>
#include <string>

namespace wp {

class CurrencyFly;
class GameHeadController;
class GameRaceObject;

class HomeController : public SceneController, public SettlementHost {
 public:
  static inline Observer<HomeController> Instance;
  static constexpr const char* kSceneName = "HomeScene";
  static constexpr double kLogoSeconds = 0.5;
  static constexpr double kPlayGrowSeconds = 0.5;
  // The social login is offered once the player has passed this level.
  static constexpr int kSocialInviteAfterLevel = 3;

  HomeController();

  // --- screen start: binds the layout (false when a node is missing), then the opening sequence
  bool Bind();
  void Start();

  // --- opening sequence
  void ShowLogo();
  void ShowHomeModule();
  // The opening chain, steps 4 to 8 (see above).
  void OpenNetworkStep();
  void OpenDailyGiftStep();
  void OpenFreeGemStep();
  void OpenPlayerNameStep();
  void OpenSocialStep();
  void OpenRaceStep();
  // Hides the race button and widget, then shows whichever the race state asks for.
  void RefreshRaceWidgets();

  // --- buttons
  void ButtonPlayGameClickEvent();
  void ButtonOpenRaceClickEvent();
  void ButtonTestLevelClickEvent();
  void ButtonTestStarClickEvent();
  // Start-up marks the first visit of a run.
  static void SetFistJoin();

  // --- SettlementHost, for a settlement reopened here
  void ReplayBanner(bool isClear) override;
  Vec2 HeaderCoinPosition() const override;
  bool VideoWatchedInLevel() const override { return false; }

  // --- state
  // The home module is shown (after the logo moment).
  bool HomeModuleShown() const { return m_moduleShown; }
  // A level is being started (the coin flight runs); further presses of play do nothing.
  bool StartingLevel() const { return m_startingLevel; }

  // --- fields (nodes of the screen)
  Observer<Node> GameHomeModule, PlayObject, HeadObject, OpenRaceButton, PlayRaceObject, LevelText, CoinText, Logo,
      _EnterGamePrice, _Disk, TestDebugModule, LevelDebugInputField, StarDebugInputField, StarText;
  Observer<CurrencyFly> _GodFly;
  Observer<GameHeadController> _Head;
  Observer<GameRaceObject> _RaceObject;  // the behaviour of PlayRaceObject

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Opens a chain popup with `next` as its continuation, or, when this build has no popup of
  // that kind, logs one line and runs `next` at once.
  void OpenChainPopup(const char* step, PopupKind kind, const std::string& reason, EventArgs infos,
                      std::function<void()> next);
  // Wraps a member step as a continuation that does nothing once the screen is gone.
  std::function<void()> Then(void (HomeController::*step)());
  bool HandleKey(std::string_view key);
  // Opens the settlement a restart left pending; false when there is none (or it cannot open).
  bool ReopenPendingSettlement();
  void LoadGameScene();

  bool m_started = false;
  bool m_moduleShown = false;
  bool m_startingLevel = false;
  Handle m_keys;
  Sequence::Ptr m_opening;
};

}  // namespace wp

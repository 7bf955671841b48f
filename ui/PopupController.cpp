/*
 * Turns a request for a popup kind into an open popup on the layer of the current screen. The
 * static ShowGamePopupEvent passes the request to the one instance, whose Open checks the kind
 * table, reports the show, reuses or builds the popup and gives it the arguments. The entries it
 * looks up have to be registered before the first request, which the constructor sees to for the
 * built-in ones. Floating tips take their own path, by direct call or by event, and go to a screen
 * instead of a popup. Screen lookups try home first, then game.
 */
#include "ui/PopupController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "locale/LocalizationController.h"
#include "services/BridgeController.h"
#include "state/AssetController.h"
#include "ui/ErrorCard.h"
#include "ui/HomeScene.h"
#include "ui/SceneController.h"

#include <nlohmann/json.hpp>

namespace wp {
namespace {

constexpr const char* kTag = "PopupController";

// A popup that cannot be built: the plain error card instead. On the game screen its button
// leads home; on the home screen it closes and the popup's continuation (the next step of the
// opening chain) runs, so nothing is left waiting.
void ShowBrokenPopupCard(Node& layer, std::function<void()> next) {
  const bool home = SceneController::HomeScene() != nullptr;
  std::function<void()> onButton = home ? std::move(next) : [] {
    if (SceneManager* scenes = Engine().scenes) scenes->LoadScene(kHomeSceneName);
  };
  // A request on the home screen may come without a continuation; the empty function is then
  // swapped for one that does nothing, so the card gets something it can call.
  ErrorCard::Show(
      layer, SceneController::GetLocaleTextForKey("BrokenTitle"),
      SceneController::GetLocaleTextForKey("BrokenPopupText"),
      SceneController::GetLocaleTextForKey(home ? "OK" : "ButtonHome"), onButton ? std::move(onButton) : [] {});
}

}  // namespace

void PopupRequest::ReportBadInfo(std::size_t i) const {
  const PopupKindInfo* row = FindPopupKind(kind);
  log::Error(kTag, "{} was requested without the argument it takes at position {} (got {}).",
             row ? row->name : "an unknown kind", i, DescribeArgs(&infos));
}

// --- lifetime

PopupController::PopupController() {
  // A controller that fails to claim the instance stops here, before it subscribes, so a tip event
  // is not answered twice.
  if (!ClaimInstance(this, kTag)) return;
  m_floatTip =
      EventListener::Instance().Subscribe(EventKey::POPUP_FLOATTXT_SHOW, {this, &PopupController::HandleEvent});
  RegisterBuiltInPopups();
}

PopupController::~PopupController() = default;

bool PopupController::RegisterPopup(PopupKind kind, Entry entry) {
  if (!FindPopupKind(kind)) {
    log::Error(kTag, "RegisterPopup: {} is not a popup kind of the table.", static_cast<int>(kind));
    return false;
  }
  // Registering a kind again replaces its earlier entry.
  m_entries[kind] = std::move(entry);
  return true;
}

// --- requests

void PopupController::ShowGamePopupEvent(PopupKind popupKind, std::string showReason, std::function<void()> nextEvent,
                                         EventArgs infos) {
  PopupController* self = Instance();
  if (!self) {
    log::Error(kTag, "ShowGamePopupEvent({}) called while no PopupController exists.", static_cast<int>(popupKind));
    return;
  }
  self->Open(popupKind, std::move(showReason), std::move(nextEvent), std::move(infos));
}

void PopupController::Open(PopupKind popupKind, std::string showReason, std::function<void()> nextEvent,
                           EventArgs infos) {
  const PopupKindInfo* row = FindPopupKind(popupKind);
  if (!row) return;  // not a kind we serve
  // Sent before the popup is looked up or built, so pop_show also goes out for requests that end
  // up opening nothing.
  if (row->sendsEvent) SendPopShow(*row, showReason);

  auto it = m_entries.find(popupKind);
  if (it == m_entries.end()) {
    log::Error(kTag, "{} ({}) opens {}, which this build does not have yet; nothing opened.", row->name,
               static_cast<int>(popupKind), row->popupClass);
    return;
  }
  const Entry& entry = it->second;
  // A popup that is still alive is used again; the layer lookup and the build below are only for
  // one that is not.
  BasePopup* popup = entry.live();
  if (!popup) {
    Node* layer = CurrentPopupModule();
    if (!layer) {
      log::Error(kTag, "{} requested while no screen is shown; nothing opened.", row->name);
      return;
    }
    popup = entry.create(*layer);
    if (!popup) {
      log::Error(kTag, "{} could not be built from its layout; nothing opened.", row->popupClass);
      // Of the failures in Open, this one alone passes the continuation on; the other returns drop
      // it.
      ShowBrokenPopupCard(*layer, std::move(nextEvent));
      return;
    }
  }
  // Matters for a reused popup, which may lie below siblings added since it was built.
  if (row->toFront) popup->GetNode().SetAsLastSibling();

  // The strings and the continuation are moved only now, since the tracking and the error card
  // above still needed them.
  PopupRequest request{popupKind, std::move(showReason), std::move(nextEvent), std::move(infos)};
  if (!entry.open(*popup, request)) {
    log::Error(kTag, "{} was not opened: its arguments do not fit the kind.", row->name);
  }
}

// The flags of the table row decide which optional properties are sent. Without an
// AssetController, level and login day are reported as 0.
void PopupController::SendPopShow(const PopupKindInfo& row, const std::string& reason) const {
  AssetController* assets = AssetController::Instance();
  nlohmann::json props;
  props["pop_type"] = std::string(row.popType);
  props["pop_level"] = assets ? assets->GameGradeNumber() : 0;
  if (row.reason) props["pop_reason"] = reason;
  if (row.scene) props["pop_scene"] = SceneName();
  if (row.loginDay) props["login_daynum"] = assets ? assets->LoginRewardDayCount() : 0;
  BridgeController::Instance().TrackEvent("pop_show", props);
}

void PopupController::ShowGameTipsEvent(const std::string& tipsInfo, bool isRewardVideo) {
  // For a reward video the caller's tipsInfo is ignored in favour of the locale text.
  const std::string text =
      isRewardVideo ? LocalizationController::Instance()->GetLocaleText("ScrollVisible", "???") : tipsInfo;
  if (text.empty()) return;
  SceneController* scene = SceneController::HomeScene();
  if (!scene) scene = SceneController::GameScene();
  if (!scene) {
    log::Warn(kTag, "Floating tip '{}' dropped: no screen is shown.", text);
    return;
  }
  scene->ShowGameTipsObject(text);
}

void PopupController::HandleEvent(int key, const EventArgs* args) {
  if (key != static_cast<int>(EventKey::POPUP_FLOATTXT_SHOW)) return;
  std::string text = ArgString(args, 0);
  if (!text.empty()) ShowGameTipsEvent(text, false);
}

// --- where popups go

std::string PopupController::SceneName() {
  if (SceneController::HomeScene()) return "Home";
  if (SceneController::GameScene()) return "Game";
  // With neither screen up the name is still "Quiz", while CurrentPopupModule gives null, so
  // tracking can name a scene in which no new popup can be built.
  return "Quiz";
}

// Looked up for each build and not stored, because the layer belongs to the screen and changes
// with it.
Node* PopupController::CurrentPopupModule() {
  if (SceneController* home = SceneController::HomeScene()) return &home->PopupLayer();
  if (SceneController* game = SceneController::GameScene()) return &game->PopupLayer();
  return nullptr;
}

}  // namespace wp

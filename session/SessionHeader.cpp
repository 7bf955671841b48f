/*
 * Shows level and balances in the header and leads the player out of the game. While enabled it
 * listens for Prop, which AssetController emits after a balance is written, and then rereads both
 * numbers from the store, so it keeps no copy of them. Quitting goes through an interstitial when
 * one can be shown and otherwise straight to the home scene.
 */
#include "session/SessionHeader.h"

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/SceneManager.h"
#include "frame/EventListener.h"
#include "services/BridgeController.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"
#include "ui/UiSound.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace wp {

bool SessionHeader::Bind() {
  Binder bind(GetNode(), "GameScene");
  _CoinNode = bind.Find("CoinNode");
  _GemNode = bind.Find("GemNode");
  CoinCountText = bind.Find("CoinNode/CoinCountText");
  GemCountText = bind.Find("GemNode/GemCountText");
  LevelText = bind.Find("LevelText");
  QuitButton = bind.Find("QuitButton");
  if (Button* b = bind.Get<Button>("QuitButton")) b->onClick = {this, [this] { ButtonQuitClickEvent(); }};
  return bind.Ok();
}

void SessionHeader::Awake() {
  Bind();
  SceneManager* scenes = Engine().scenes;
  SetActive(QuitButton, scenes && scenes->HasScene("HomeScene"));
}

void SessionHeader::OnEnable() {
  EventListener::Instance().On(EnumEvent::Prop, {this, &SessionHeader::OnRefeshPage});
  // Balances may have changed while the header was disabled and not listening, so it catches up
  // here.
  Refresh();
}

// Names the same owner and method as the subscription in OnEnable, which is how the two are
// paired.
void SessionHeader::OnDisable() { EventListener::Instance().Off(EnumEvent::Prop, {this, &SessionHeader::OnRefeshPage}); }

void SessionHeader::OnRefeshPage(int key, const EventArgs*) {
  if (key == static_cast<int>(EnumEvent::Prop)) Refresh();
}

void SessionHeader::Refresh() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  SetText(CoinCountText, std::to_string(assets->MoneyCoin()));
  SetText(GemCountText, std::to_string(assets->GemCoin()));
}

void SessionHeader::ShowLevel(int grade) {
  // Grade 7 gives "Level 7" in English; zero or less clears the label.
  SetText(LevelText, grade > 0 ? SessionText("LevelNum", "Level") + " " + std::to_string(grade) : std::string());
}

Vec2 SessionHeader::CoinPosition() const {
  Node* coin = _CoinNode.Get();
  if (!coin) return {};
  Node* icon = coin->FindChild("Icon");
  // Without an Icon child the centre of the whole coin node is used; without a coin node the
  // result is a default Vec2.
  Node& at = icon ? *icon : *coin;
  return at.ToWorld({at.Size().x / 2, at.Size().y / 2});
}

void SessionHeader::ButtonQuitClickEvent() {
  PlayUiSound(CustomAudioType::Tap);
  AssetController* assets = AssetController::Instance();
  BridgeController::Instance().TrackEvent(
      "pop_click", nlohmann::json{{"pop_type", "GameQuitMinusHeartPopup"},
                                  {"pop_level", assets ? assets->GameGradeNumber() : 0},
                                  {"pop_button_content", "QuitGameButton"}});
  // Shared by pointer because the callback is copied for both ad outcomes, and the copies must see
  // one flag.
  auto goHome = std::make_shared<bool>(false);
  // Captures nothing of the header, so it can still run after the header has been destroyed.
  auto leave = [goHome] {
    if (*goHome) return;  // close and failure never both lead home
    *goHome = true;
    if (AssetController* a = AssetController::Instance()) a->SetGameIsPlayVideo(0);
    if (SceneManager* scenes = Engine().scenes) scenes->LoadScene("HomeScene");
  };
  if (!assets) {
    leave();
    return;
  }
  assets->SetGameIsPlayVideo(0);
  // A false result means no ad was shown, so the player leaves at once.
  if (!assets->ShowInterstitialAds(leave, leave, "FinishGame")) leave();
}

}  // namespace wp

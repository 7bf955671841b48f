/*
 * Instantiates the header layout, wires its buttons and keeps its labels in step with the
 * balances. Create attaches the behaviour and lets Bind resolve the nodes, but the action button
 * gets its picture and click only from OnShopOrGameChangeSetting, so a header needs that call
 * after Create. The balances are not stored here: Refresh reads them from AssetController on
 * enabling, on a Prop event and when the settings are applied. Flights run on the current popup
 * layer and only borrow the counters' positions as targets.
 */
#include "ui/GameHeadController.h"

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "locale/LocalizationController.h"
#include "locale/NumberText.h"
#include "state/AssetController.h"
#include "ui/CurrencyFly.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/PopupController.h"
#include "ui/UiLayouts.h"
#include "ui/UiSound.h"

#include <memory>

namespace wp {
namespace {

constexpr const char* kTag = "GameHeadController";

// Does nothing when the node is gone or carries no Text, so a refresh may run before Bind or after
// a label was destroyed.
void SetLabel(const Observer<Node>& node, std::string text) {
  if (Node* n = node.Get()) {
    if (Text* t = n->Get<Text>()) t->text = std::move(text);
  }
}

// Takes the middle of the node's own rectangle and converts it to world space: an icon of 40 x 40
// gives the local point (20, 20). Without an "Icon" child the middle of the whole counter serves
// instead, and a counter that is gone gives a default Vec2.
Vec2 IconCentre(const Observer<Node>& counter) {
  Node* node = counter.Get();
  if (!node) return {};
  Node* icon = node->FindChild("Icon");
  Node& at = icon ? *icon : *node;
  return at.ToWorld({at.Size().x / 2, at.Size().y / 2});
}

}  // namespace

// Stores the type but does not apply it. When Bind fails, the instantiated root is destroyed
// again, so a null result leaves no half-wired header under the parent.
GameHeadController* GameHeadController::Create(Node& parent, int index, SettingVisibleType type) {
  std::shared_ptr<const Layout> layout = LoadUiLayout(kLayout);
  if (!layout) return nullptr;
  Node& root = layout->Instantiate(parent);
  root.SetSiblingIndex(index);
  auto& head = root.AddBehaviour<GameHeadController>();
  head.VisibleType = type;
  if (!head.Bind()) {
    root.Destroy();
    return nullptr;
  }
  head.Refresh();
  return &head;
}

bool GameHeadController::Bind() {
  Binder bind(GetNode(), kLayout);
  _CoinNode = bind.Find("CoinNode");
  _GemNode = bind.Find("GemNode");
  CoinCountText = bind.Find("CoinNode/CoinCountText");
  GemCountText = bind.Find("GemNode/GemCountText");
  SettingBtn = bind.Find("SettingBtn");
  TipBtn = bind.Find("TipBtn");
  LevelText = bind.Find("LevelText");
  // The result is dropped on purpose: the lookup lets bind.Ok() cover this Image, which
  // OnShopOrGameChangeSetting relies on when it sets the sprite.
  bind.Get<Image>("SettingBtn/Icon");
  if (Button* tip = bind.Get<Button>("TipBtn")) tip->onClick = {this, [this] { OnClickTip(); }};
  if (Button* add = bind.Get<Button>("CoinNode/AddCoinBtn")) add->onClick = {this, [this] { OnClickAddCoin(); }};
  // Looked up without an action, because what the click does depends on VisibleType and is
  // assigned in OnShopOrGameChangeSetting.
  bind.Get<Button>("SettingBtn");
  return bind.Ok();
}

void GameHeadController::OnEnable() {
  // The subscription lives in m_prop and is replaced by an empty one in OnDisable. The Refresh
  // that follows catches up on balances that changed while the header was disabled.
  m_prop = EventListener::Instance().Subscribe(EnumEvent::Prop, {this, &GameHeadController::OnRefeshPage});
  Refresh();
}

void GameHeadController::OnDisable() { m_prop = {}; }

// --- applying

void GameHeadController::OnShopOrGameChangeSetting(bool) {
  Refresh();
  const bool normal = VisibleType == SettingVisibleType::Normal;
  if (Node* btn = SettingBtn.Get()) {
    if (Node* icon = btn->FindChild("Icon")) icon->Get<Image>()->sprite = _VisibleSprites[normal ? 0 : 1];
    if (Button* b = btn->Get<Button>()) {
      if (normal)
        b->onClick = {this, [this] { ButtonGameSetClickEvent(); }};
      else
        b->onClick = {this, [this] { ButtonQuitClickEvent(); }};
    }
  }
  // Grade 0 empties the level label. The other types keep the level text they have, so their
  // screens call ShowLevel themselves.
  if (normal) ShowLevel(0);
}

void GameHeadController::OnRefeshPage(int key, const EventArgs*) {
  if (key == static_cast<int>(EnumEvent::Prop)) Refresh();
}

void GameHeadController::RefreshGameInfo() { GetNode().SetActive(true); }

// Without an AssetController the labels keep their last text instead of dropping to zero.
void GameHeadController::Refresh() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  SetLabel(CoinCountText, FormatNumber(assets->MoneyCoin()));
  SetLabel(GemCountText, FormatNumber(assets->GemCoin()));
}

void GameHeadController::ShowLevel(int grade) {
  SetLabel(LevelText, grade > 0
                          ? LocalizationController::GetLocaleTextForKey("LevelNum", "Level") + " " + FormatNumber(grade)
                          : std::string());
}

// --- buttons

void GameHeadController::ButtonGameSetClickEvent() {
  PlayUiSound(CustomAudioType::Tap);
  // The settings popup plugs in as kind GameSetPopup; until it is registered the factory logs
  // the request and opens nothing.
  PopupController::ShowGamePopupEvent(PopupKind::GameSetPopup, "GameHeadClickSetting");
}

// Leads home through the "FinishGame" interstitial. The same closure serves as both ad callbacks
// and as the fallback when no ad starts, so the home scene loads whichever way the request ends.
void GameHeadController::ButtonQuitClickEvent() {
  PlayUiSound(CustomAudioType::Tap);
  BasePopup::TrackPopClick("GameQuitMinusHeartPopup", "QuitGameButton");
  AssetController* assets = AssetController::Instance();
  // Held through a shared_ptr because `leave` is copied into two callbacks: all copies must see
  // the same flag, where a bool captured by value would give each copy its own.
  auto goneHome = std::make_shared<bool>(false);
  auto leave = [goneHome] {
    if (*goneHome) return;  // close and failure never both lead home
    *goneHome = true;
    // Fetched again, since this may run long after the click. The closure captures no `this`
    // either, so it does not depend on the header still existing.
    if (AssetController* a = AssetController::Instance()) a->SetGameIsPlayVideo(0);
    if (SceneManager* scenes = Engine().scenes) scenes->LoadScene("HomeScene");
  };
  if (!assets) {
    leave();
    return;
  }
  assets->SetGameIsPlayVideo(0);
  // A false result means leaving right away. Should a callback have run already, goneHome turns
  // this call into a no-op.
  if (!assets->ShowInterstitialAds(leave, leave, "FinishGame")) leave();
}

void GameHeadController::OnClickAddCoin() {
  PlayUiSound(CustomAudioType::Tap);
  PopupController::ShowGamePopupEvent(PopupKind::VideoCoinPop, GetFreeCoinPop::kHeaderReason);
}

void GameHeadController::OnClickTip() {
  PlayUiSound(CustomAudioType::Tap);
  PopupController::ShowGamePopupEvent(PopupKind::TipPop);
}

// --- flights

void GameHeadController::AddCoinFlyEvent(Vec2 startPos, std::function<void()> onArrive) {
  Fly(startPos, false, std::move(onArrive));
}

void GameHeadController::AddGemFlyEvent(Vec2 startPos, std::function<void()> onArrive) {
  Fly(startPos, true, std::move(onArrive));
}

// Starts one flight on the layer of the current popup module, not under the header. The landing
// point is read once, at the start, so it is the counter's position at that moment.
void GameHeadController::Fly(Vec2 startPos, bool isGem, std::function<void()> onArrive) {
  PlayUiSound(CustomAudioType::CoinAdd);
  Node* layer = PopupController::CurrentPopupModule();
  if (!layer) {
    log::Error(kTag, "A currency flight was asked for while no screen is shown.");
    // The callback runs even without a flight, so a caller that continues its sequence in onArrive
    // is not left waiting.
    if (onArrive) onArrive();
    return;
  }
  CurrencyFly& fly = CurrencyFly::Create(*layer, isGem ? "AddGemObject" : "AddCoinObject");
  fly.GetNode().SetScale(1);
  // Each call creates its own CurrencyFly, so the object has to remove itself once its pieces have
  // landed.
  fly.destroyWhenDone = true;
  fly.InitFlyGoldShow(startPos, isGem ? GemPosition() : CoinPosition(), isGem, std::move(onArrive));
}

Vec2 GameHeadController::CoinPosition() const { return IconCentre(_CoinNode); }
Vec2 GameHeadController::GemPosition() const { return IconCentre(_GemNode); }

}  // namespace wp

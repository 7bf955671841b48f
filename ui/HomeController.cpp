/*
 * Runs the home screen from binding to the start of a level. Bind must succeed before Start, which
 * shows the logo and, after a short sequence, calls ShowHomeModule to fill and reveal the module.
 * From there either a pending settlement opens or the chain of popups begins, each step handing
 * the next one on as a continuation made by Then. Levels, stars, coins and the once-only flags are
 * kept in AssetController, while m_startingLevel and m_moduleShown gate the play button and the
 * Escape key.
 */
#include "ui/HomeController.h"

#include "audio/AudioController.h"
#include "engine/Engine.h"
#include "engine/KeyInput.h"
#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "frame/UtilityText.h"
#include "locale/LanguageImageType.h"
#include "locale/LocalizationController.h"
#include "locale/NumberText.h"
#include "state/AssetController.h"
#include "state/PendingSettlement.h"
#include "ui/ClickController.h"
#include "ui/CurrencyFly.h"
#include "ui/GameFinishedPop.h"
#include "ui/GameHeadController.h"
#include "ui/GameRaceObject.h"
#include "ui/GetFreeCoinPop.h"
#include "ui/GlobalController.h"
#include "ui/PopupController.h"
#include "ui/RaceEntry.h"
#include "ui/UiSound.h"

#include <charconv>

namespace wp {
namespace {

constexpr const char* kTag = "HomeController";

// A missing node or one without a Text is passed over, so callers need no checks of their own.
void SetLabel(const Observer<Node>& node, const std::string& text) {
  if (Node* n = node.Get()) {
    if (Text* t = n->Get<Text>()) t->text = text;
  }
}
Observer<Node> Find(const Observer<Node>& node, std::string_view path) {
  Node* n = node.Get();
  return n ? n->Find(path) : nullptr;
}
void Show(const Observer<Node>& node, bool on) {
  if (Node* n = node.Get()) n->SetActive(on);
}

// The integer typed in a field; nothing for an empty or non-numeric input.
std::optional<int> TypedInt(const Observer<Node>& field) {
  Node* n = field.Get();
  InputField* input = n ? n->Get<InputField>() : nullptr;
  if (!input || input->GetText().empty()) return std::nullopt;
  const std::string& text = input->GetText();
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be the number: from_chars stops at the "a" of "12a" and the end test
  // rejects it. A value too large for int sets ec and is rejected too, while "-3" is accepted.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Used both for the price on display and for the charge, so the two agree; 200 stands in when the
// constants are not available.
int LevelCost(AssetController& assets) {
  auto constants = assets.GetGameDefaultAsset();
  return constants ? constants->LevelCostCoin : 200;
}

}  // namespace

HomeController::HomeController() : SceneController(Screen::Home) {}

// --- set-up

bool HomeController::Bind() {
  Binder bind(GetNode(), kSceneName);
  GameHomeModule = bind.Find("GameHomeModule");
  PlayObject = bind.Find("GameHomeModule/PlayObject");
  OpenRaceButton = bind.Find("GameHomeModule/OpenRaceButton");
  PlayRaceObject = bind.Find("GameHomeModule/PlayRaceObject");
  LevelText = bind.Find("GameHomeModule/PlayObject/PlayButton/LevelText");
  _EnterGamePrice = bind.Find("GameHomeModule/PlayObject/_EnterGamePrice");
  CoinText = bind.Find("GameHomeModule/PlayObject/_EnterGamePrice/CoinText");
  StarText = bind.Find("GameHomeModule/StarBox/StarText");
  Logo = bind.Find("Logo");
  _Disk = bind.Find("_Disk");
  TestDebugModule = bind.Find("TestDebugModule");
  LevelDebugInputField = bind.Find("TestDebugModule/LevelDebugInputField");
  StarDebugInputField = bind.Find("TestDebugModule/StarDebugInputField");
  bind.Get<InputField>("TestDebugModule/LevelDebugInputField");
  bind.Get<InputField>("TestDebugModule/StarDebugInputField");
  if (Button* b = bind.Get<Button>("GameHomeModule/PlayObject/PlayButton"))
    b->onClick = {this, [this] { ButtonPlayGameClickEvent(); }};
  if (Button* b = bind.Get<Button>("GameHomeModule/OpenRaceButton"))
    b->onClick = {this, [this] { ButtonOpenRaceClickEvent(); }};
  if (Button* b = bind.Get<Button>("TestDebugModule/ButtonTestLevel"))
    b->onClick = {this, [this] { ButtonTestLevelClickEvent(); }};
  if (Button* b = bind.Get<Button>("TestDebugModule/ButtonTestStar"))
    b->onClick = {this, [this] { ButtonTestStarClickEvent(); }};
  // PlayRaceObject is dereferenced without a check just below, so a layout that failed to bind has
  // to leave here.
  if (!bind.Ok()) return false;
  auto& race = PlayRaceObject->AddBehaviour<GameRaceObject>();
  if (!race.Bind()) return false;
  // When a race ends while the screen is up, the last step of the chain runs again and can open
  // the popup that is due.
  race.onRaceOver = Then(&HomeController::OpenRaceStep);
  _RaceObject = &race;
  SetLabel(Find(OpenRaceButton, "Text"), GetLocaleTextForKey("RaceOfStars"));

  // The shared header sits above the background; the play-cost coin flies above everything.
  GameHeadController* head = GameHeadController::Create(GetNode(), 1, SettingVisibleType::Normal);
  if (!head) return false;
  _Head = head;
  HeadObject = &head->GetNode();
  _GodFly = &CurrencyFly::Create(GetNode(), "_GodFly");
  return true;
}

void HomeController::OnEnable() {
  Instance = this;
  if (AssetController* assets = AssetController::Instance()) assets->SetHomeScreenExists(true);
  // The handle is tested so that a second enable does not register the keys twice. OnDisable
  // empties it, which lets the next enable register again.
  if (!m_keys) m_keys = KeyInput::Register(Ref(), [this](std::string_view key) { return HandleKey(key); });
}

void HomeController::OnDisable() {
  KeyInput::Unregister(m_keys);
  m_keys = {};
}

void HomeController::OnDestroy() {
  if (AssetController* assets = AssetController::Instance()) {
    assets->SetHomeScreenExists(false);
    assets->HideBannerAds();  // the play screen keeps its bottom for the keyboard
  }
}

// --- opening sequence

void HomeController::Start() {
  if (m_started) return;
  m_started = true;
  // The coin layer stays off until ButtonPlayGameClickEvent has a flight to show.
  if (CurrencyFly* fly = _GodFly.Get()) fly->GetNode().SetActive(false);
  ShowLogo();
  if (AssetController* assets = AssetController::Instance()) assets->ShowBannerAds();
}

void HomeController::ShowLogo() {
  // English shows _Disk and every other language shows Logo, never both.
  const bool english = LocalizationController::Instance()->GetLanguageType() == LanguageType::English;
  Show(Logo, !english);
  Show(_Disk, english);
  if (Node* logo = Logo.Get()) {
    if (auto sprite = GetLoacalImageForType(LanguageImageType::GameLogo)) logo->Get<Image>()->sprite = *sprite;
  }
  const GlobalController* global = GlobalController::Instance();
  Show(TestDebugModule, global && global->DebugMode());
  // The module is switched on with its parts still hidden, so ShowHomeModule only has to reveal
  // them once the logo time is over.
  Show(GameHomeModule, true);
  Show(PlayObject, false);
  Show(HeadObject, false);
  Show(OpenRaceButton, false);
  Show(PlayRaceObject, false);
  m_opening = Sequence::Create(Ref(), {Sequence::Interval{kLogoSeconds}, [this] { ShowHomeModule(); }});
}

// Reads the saved state once and fills the labels from it, then decides what opens first. Without
// an AssetController it leaves before m_moduleShown is set, so Escape stays without effect and the
// chain does not start.
void HomeController::ShowHomeModule() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  m_moduleShown = true;
  assets->SetFirstJoin(0);
  const int grade = assets->GameGradeNumber();
  // No price at level 1, matching ButtonPlayGameClickEvent, which starts that level without a
  // charge.
  Show(_EnterGamePrice, grade != 1);
  if (AudioController* audio = AudioController::Instance()) audio->PlayMusic();
  if (ClickController* idle = ClickController::Instance()) idle->StartNoClickEvent();
  Show(PlayObject, true);
  Show(HeadObject, true);
  if (Node* play = PlayObject.Get()) {
    // The scale has to be 0 before the tween starts, so that the button grows from nothing to full
    // size.
    play->SetScale(0);
    Tween::Scale(*play, 1, kPlayGrowSeconds);
  }
  SetLabel(LevelText, GetLocaleTextForKey("LevelNum", "Level") + " " + FormatNumber(grade));
  SetLabel(CoinText, FormatNumber(LevelCost(*assets)));
  SetLabel(StarText, FormatNumber(assets->TotalStar()));
  if (GameHeadController* head = _Head.Get()) head->OnShopOrGameChangeSetting(false);
  if (assets->IsStoreDamagedNoticePending()) {
    // Once: the store was damaged at some start and only what could be read was kept.
    ShowGameTipsObject(GetLocaleTextForKey("StoreDamagedNotice"));
    assets->AcknowledgeStoreDamaged();
  }
  // A reopened settlement takes the place of the chain; running both would put the chain's popups
  // on top of it.
  if (ReopenPendingSettlement()) return;
  OpenNetworkStep();
}

bool HomeController::ReopenPendingSettlement() {
  PopupController* popups = PopupController::Instance();
  if (!popups || !popups->HasPopup(PopupKind::SettlementPop) || !PendingSettlement::Load()) return false;
  log::Info(kTag, "A settlement was left open; showing it again.");
  PopupController::ShowGamePopupEvent(PopupKind::SettlementPop, "", nullptr, {});
  // Asking for the popup does not prove that it opened, so the result is whether a GameFinishedPop
  // is live. If none is, the caller goes on with the chain.
  return GameFinishedPop::Instance() != nullptr;
}

// Goes straight to the game scene: no coins are taken here, unlike in ButtonPlayGameClickEvent.
void HomeController::ReplayBanner(bool) { LoadGameScene(); }

Vec2 HomeController::HeaderCoinPosition() const {
  const GameHeadController* head = _Head.Get();
  return head ? head->CoinPosition() : Vec2{kStageWidth / 2, 0};
}

// --- the opening chain

std::function<void()> HomeController::Then(void (HomeController::*step)()) {
  // The continuation is held by a popup and may be called after this screen is destroyed. It
  // therefore captures an Observer, which is tested at the call, and not a plain this.
  return [self = Observer<HomeController>(this), step] {
    if (HomeController* home = self.Get()) (home->*step)();
  };
}

void HomeController::OpenChainPopup(const char* step, PopupKind kind, const std::string& reason, EventArgs infos,
                                    std::function<void()> next) {
  PopupController* popups = PopupController::Instance();
  if (!popups || !popups->HasPopup(kind)) {
    const PopupKindInfo* row = FindPopupKind(kind);
    log::Info(kTag, "Home chain: {} skipped, this build has no {} yet.", step, row ? row->popupClass : "popup");
    // The next step runs inside this call, so several skipped steps in a row nest on the stack
    // until one opens a popup or the chain ends.
    if (next) next();
    return;
  }
  PopupController::ShowGamePopupEvent(kind, reason, std::move(next), std::move(infos));
}

// 4: the network notice, when the device has no connection; its retry continues the chain.
void HomeController::OpenNetworkStep() {
  const GlobalController* global = GlobalController::Instance();
  // The platform is asked directly only when there is no GlobalController; without a platform
  // either, the device counts as offline.
  const bool online =
      global ? global->IsNetworkAvailable() : Engine().platform && Engine().platform->IsNetworkReachable();
  if (online) {
    Show(TestDebugModule, false);
    OpenDailyGiftStep();
    return;
  }
  OpenChainPopup("network notice", PopupKind::NetworkTipsPopup, "", {}, Then(&HomeController::OpenDailyGiftStep));
}

// 5: the daily gift, from the second day or from level 2, once a calendar day; its follow-up is
// the free-gem offer.
void HomeController::OpenDailyGiftStep() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  const bool oldPlayer = assets->IsOldPlayer();  // records the first day on first use
  // On the first day at level 1 the first half is already true, so ShowDailyGiftPanel is not
  // called. An old player at level 1, or a new one at level 2, does reach it. When the gift is
  // left out, the free-gem offer is left out with it, since that is reached only as the gift's
  // continuation.
  if ((!oldPlayer && assets->GameGradeNumber() < 2) || !assets->ShowDailyGiftPanel()) {
    OpenPlayerNameStep();
    return;
  }
  OpenChainPopup("daily gift", PopupKind::DailyLoginPopup, "EnterHomeShowSeveneDayLoginPopup", MakeArgs(false, true),
                 Then(&HomeController::OpenFreeGemStep));
}

// 6: the free-gem video offer, after the daily gift.
void HomeController::OpenFreeGemStep() {
  OpenChainPopup("free-gem offer", PopupKind::VideoGemPop, "", {}, Then(&HomeController::OpenPlayerNameStep));
}

// 7: the name prompt, once per language from level 2. The once-only flag is asked only when the
// prompt exists, so a build without it does not use up the player's one showing.
void HomeController::OpenPlayerNameStep() {
  PopupController* popups = PopupController::Instance();
  AssetController* assets = AssetController::Instance();
  // Without the prompt the test fails at HasPopup and control falls to OpenChainPopup, which logs
  // the skip and moves on to the social step.
  if (popups && popups->HasPopup(PopupKind::PlayerNamePopup) && assets && !assets->IsShowPlayerNamePopup()) {
    OpenSocialStep();
    return;
  }
  OpenChainPopup("name prompt", PopupKind::PlayerNamePopup, "", {}, Then(&HomeController::OpenSocialStep));
}

// 7b: the social login invitation, once, from level 4, for a player who never had its reward.
void HomeController::OpenSocialStep() {
  PopupController* popups = PopupController::Instance();
  AssetController* assets = AssetController::Instance();
  // At level 3 the comparison holds and the step is passed over; level 4 is the first to get the
  // invitation. The popup is looked up first, so a build without it leaves the asked flag unset.
  if (!popups || !popups->HasPopup(PopupKind::FacebookLoginPopup) || !assets ||
      assets->GameGradeNumber() <= kSocialInviteAfterLevel || assets->FacebookLoginAsked() ||
      assets->IsReceiveFacebookRewardCoin()) {
    OpenRaceStep();
    return;
  }
  // Set before the popup opens, so closing it without a login also counts as having been asked.
  assets->SetFacebookLoginAsked(true);
  OpenChainPopup("social login", PopupKind::FacebookLoginPopup, "EnterHomeShowFacebookLogin", MakeArgs(true),
                 Then(&HomeController::OpenRaceStep));
}

// 8: the race of stars: the invitation once per language, the result of a race that is over,
// else only the race widgets.
void HomeController::OpenRaceStep() {
  // RefreshRaceWidgets runs in either case: as the continuation when a popup opens, or at once
  // when none is due.
  if (!OpenRaceStepPopup(DueRaceStep(false), Then(&HomeController::RefreshRaceWidgets))) RefreshRaceWidgets();
}

// Both widgets are hidden first, so a state that has ended leaves nothing behind and at most one
// of them shows. It can be called any number of times.
void HomeController::RefreshRaceWidgets() {
  Show(OpenRaceButton, false);
  Show(PlayRaceObject, false);
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  int remaining = 0;
  if (assets->GetIsShowRaceIcon()) {
    Show(OpenRaceButton, true);
  } else if (assets->GetIsPlayingRace(remaining) && remaining > 0) {
    Show(PlayRaceObject, true);
    if (GameRaceObject* race = _RaceObject.Get()) race->RefreshRaceInfo();
  }
}

// --- buttons

void HomeController::ButtonPlayGameClickEvent() {
  AssetController* assets = AssetController::Instance();
  if (!assets || m_startingLevel) return;
  PlayUiSound(CustomAudioType::Tap);
  if (assets->GameGradeNumber() == 1) {
    m_startingLevel = true;
    LoadGameScene();
    return;
  }
  const int cost = LevelCost(*assets);
  // The coins go before the flight begins. When they fall short nothing is taken and
  // m_startingLevel stays false, so the player can press again after getting more.
  if (!assets->MinusPropCountEvent(AssetType::MoneyCoin, cost, "PlayLevel")) {
    ShowGameTipsObject(Utility::Text::Format(GetLocaleTextForKey("NotEnoughCoins"), FormatNumber(cost)));
    GetFreeCoinPop::OfferWhenShort();
    return;
  }
  m_startingLevel = true;
  CurrencyFly* fly = _GodFly.Get();
  GameHeadController* head = _Head.Get();
  Node* play = PlayObject.Get();
  // The price is already paid at this point, so a missing part of the animation skips the flight
  // and not the level.
  if (!fly || !head || !play) {
    LoadGameScene();
    return;
  }
  const Vec2 from = head->CoinPosition();
  fly->GetNode().SetActive(true);
  PlayUiSound(CustomAudioType::GoldLevelFlyCoin);
  // The flight ends at the middle of PlayObject: with a size of 300 by 100 that is the local point
  // (150, 50), turned into world coordinates.
  fly->InitFlyGoldShow(from, play->ToWorld({play->Size().x / 2, play->Size().y / 2}), false,
                       [self = Observer<HomeController>(this)] {
                         if (self) self->LoadGameScene();
                       });
}

void HomeController::LoadGameScene() {
  if (SceneManager* scenes = Engine().scenes) scenes->LoadScene("GameScene");
}

void HomeController::ButtonOpenRaceClickEvent() {
  PlayUiSound(CustomAudioType::Tap);
  // The player asked for the race, so the invitation is requested directly and DueRaceStep is not
  // consulted.
  OpenRaceStepPopup(RaceStep::Invite, Then(&HomeController::RefreshRaceWidgets));
}

void HomeController::ButtonTestLevelClickEvent() {
  std::optional<int> level = TypedInt(LevelDebugInputField);
  AssetController* assets = AssetController::Instance();
  if (!level || !assets) return;
  assets->SetGameGradeNumber(*level);
  // Loading the home scene again rebuilds every label and repeats the chain with the new level.
  if (SceneManager* scenes = Engine().scenes) scenes->LoadScene(kSceneName);
}

void HomeController::ButtonTestStarClickEvent() {
  std::optional<int> stars = TypedInt(StarDebugInputField);
  AssetController* assets = AssetController::Instance();
  if (!stars || !assets) return;
  // The typed number is added to the total: 5 typed with 40 stars gives 45, and a negative number
  // takes stars away.
  assets->SetTotalStar(assets->TotalStar() + *stars);
  if (Node* field = StarDebugInputField.Get()) field->Get<InputField>()->SetText("");
  SetLabel(StarText, FormatNumber(assets->TotalStar()));
  if (Node* race = PlayRaceObject.Get(); race && race->Active()) _RaceObject->RefreshRaceInfo();
}

void HomeController::SetFistJoin() {
  if (AssetController* assets = AssetController::Instance()) assets->SetFirstJoin(1);
}

// --- keys

bool HomeController::HandleKey(std::string_view key) {
  if (key == "Enter") {
    Node* play = PlayObject.Get();
    // False while the logo shows or the module is hidden, which leaves the key unhandled.
    if (!play || !play->ActiveInHierarchy()) return false;
    ButtonPlayGameClickEvent();
    return true;
  }
  if (key == "Escape") {
    if (!m_moduleShown) return false;
    PopupController::ShowGamePopupEvent(PopupKind::GameQuitPopup);
    return true;
  }
  return false;
}

}  // namespace wp

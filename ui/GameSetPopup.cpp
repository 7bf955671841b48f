/*
 * Runs the settings popup: two audio toggles, buttons that open other popups or share a link, and
 * a language panel that takes the place of the button list. Build wires the nodes once, and
 * ShowGameSetPupopEvent resets the view and rewrites the texts at each opening. The toggle states
 * are read from AudioController rather than kept here. Choosing another language reloads the
 * game's words and state and ends by loading the home scene.
 */
#include "ui/GameSetPopup.h"

#include "audio/AudioController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "locale/LocalizationController.h"
#include "services/BridgeController.h"
#include "state/AssetController.h"
#include "ui/GlobalController.h"
#include "ui/HomeController.h"
#include "ui/PopupController.h"

#include <nlohmann/json.hpp>

namespace wp {
namespace {

constexpr const char* kTag = "GameSetPopup";
constexpr const char* kPopType = "GameSettingPopup";
// The path shared links point at, after the language.
constexpr const char* kSharePath = "invite";

void Show(const Observer<Node>& node, bool on) {
  if (Node* n = node.Get()) n->SetActive(on);
}

// "pop_click" of the settings, with extra properties.
void TrackClick(std::string_view button, nlohmann::json extra = nlohmann::json::object()) {
  // The level is reported as 0 when there is no AssetController.
  AssetController* assets = AssetController::Instance();
  nlohmann::json props{
      {"pop_type", kPopType}, {"pop_level", assets ? assets->GameGradeNumber() : 0}, {"pop_button_content", button}};
  // Entries of `extra` are merged in last and win over a base property of the same name. The music
  // button, for example, sends the three base properties plus music_state.
  props.update(extra);
  BridgeController::Instance().TrackEvent("pop_click", props);
}

// The order is tied to the button numbers in LanguageForButton and ButtonForLanguage: 0 English, 1
// Spanish, 2 Portuguese. Change all three together.
const char* const kLanguageNameKeys[GameSetPopup::kLanguageButtons] = {"LanguageEnglish", "LanguageSpanish",
                                                                       "LanguagePortuguese"};

}  // namespace

bool GameSetPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  AllButtons = bind.Find("BackImage/AllButtons");
  _Music = bind.Find("BackImage/AllButtons/Music/Button");
  _Sound = bind.Find("BackImage/AllButtons/Sound/Button");
  _MusicNo = bind.Find("BackImage/AllButtons/Music/Button/Off");
  _SoundNo = bind.Find("BackImage/AllButtons/Sound/Button/Off");
  // Index 0 is the picture for "on", index 1 for "off"; RefreshToggle picks by that position.
  _MusicSprite = {"button_round", "button_round_off"};
  _SoundSprite = {"button_round", "button_round_off"};
  MusicText = BindLabel(bind, "BackImage/AllButtons/Music/Text");
  SoundText = BindLabel(bind, "BackImage/AllButtons/Sound/Text");
  LanguageText = BindLabel(bind, "BackImage/AllButtons/LanguageButton/Text");
  ProfileText = BindLabel(bind, "BackImage/AllButtons/ProfileButton/Text");
  ConnectText = BindLabel(bind, "BackImage/AllButtons/ConnectButton/Text");
  ShareText = BindLabel(bind, "BackImage/AllButtons/ShareButton/Text");
  RateText = BindLabel(bind, "BackImage/AllButtons/RateButton/Text");
  QuitText = BindLabel(bind, "BackImage/AllButtons/QuitButton/Text");
  LanguagePopup = bind.Find("BackImage/LanguagePopup");
  LanguageTitleText = BindLabel(bind, "BackImage/LanguagePopup/Ribbon/Title");
  LanguageBackText = BindLabel(bind, "BackImage/LanguagePopup/BackButton/Text");

  // Wires a button by its path. A missing one is skipped here and left for bind.Ok() to report at
  // the end.
  auto button = [&](std::string_view path, auto handler) {
    if (Button* b = bind.Get<Button>(path)) b->onClick = {this, handler};
  };
  button("BackImage/AllButtons/Music/Button", [this] { ButtonMusicClickEvent(); });
  button("BackImage/AllButtons/Sound/Button", [this] { ButtonSoundClickEvent(); });
  button("BackImage/AllButtons/LanguageButton", [this] { ShowLanguagePopupEvent(); });
  button("BackImage/AllButtons/ProfileButton", [this] { ButtonCustomizeClickEvent(); });
  button("BackImage/AllButtons/ConnectButton", [this] { ButtonConnectClickEvent(); });
  button("BackImage/AllButtons/ShareButton", [this] { ButtonShareClickEvent(); });
  button("BackImage/AllButtons/RateButton", [this] { ButtonRateClickEvent(); });
  button("BackImage/AllButtons/QuitButton", [this] { ButtonQuitGameClickEvent(); });
  button("BackImage/CloseButton", [this] { ButtonCloseClickEvent(); });
  button("BackImage/LanguagePopup/BackButton", [this] { ButtonCloseLanguageClickEvent(); });
  // Both lists are indexed by button number, so they start empty; entries left from an earlier
  // Build would shift every index.
  ChooseObjects.clear();
  LanguageNames.clear();
  for (int i = 0; i < kLanguageButtons; ++i) {
    const std::string path = "BackImage/LanguagePopup/Language" + std::to_string(i);
    // `i` is captured by value: the click comes long after the loop variable is gone.
    if (Button* b = bind.Get<Button>(path)) b->onClick = {this, [this, i] { ButtonLanguageClickEvent(i); }};
    ChooseObjects.push_back(bind.Find(path + "/Choose"));
    LanguageNames.push_back(BindLabel(bind, path + "/Text"));
  }
  return bind.Ok();
}

// --- showing

void GameSetPopup::ShowPopupEvent(std::function<void()> ShowOverEvent) {
  if (Node* group = PopupCanvasGroup.Get()) group->SetOpacity(1);
  if (Node* panel = BackImageObject.Get()) {
    panel->SetScale(1);
    panel->SetActive(true);
  }
  GetNode().SetActive(true);
  if (ShowOverEvent) ShowOverEvent();
}

// Also immediate. The callback runs first, while the popup is still active, and the node is
// switched off after it.
void GameSetPopup::HidePopupEvent(std::function<void()> HideOverPopup) {
  if (HideOverPopup) HideOverPopup();
  GetNode().SetActive(false);
}

// Always starts on the button list, even if the popup was last closed with the language panel
// open. The texts are looked up at each showing so that they follow the current language.
void GameSetPopup::ShowGameSetPupopEvent() {
  ResetClick();
  Show(LanguagePopup, false);
  Show(AllButtons, true);
  SetLabel(TitleText, GetLocaleTextForKey("SiteTitle"));
  SetLabel(SoundText, GetLocaleTextForKey("ButtonSound"));
  SetLabel(MusicText, GetLocaleTextForKey("ButtonMusic"));
  SetLabel(QuitText, GetLocaleTextForKey("Quit"));
  SetLabel(LanguageText, GetLocaleTextForKey("ButtonLanguage"));
  SetLabel(ProfileText, GetLocaleTextForKey("ButtonProfile"));
  SetLabel(ConnectText, GetLocaleTextForKey("ButtonConnect"));
  SetLabel(ShareText, GetLocaleTextForKey("ButtonShare"));
  SetLabel(RateText, GetLocaleTextForKey("ButtonRateUs"));
  for (int i = 0; i < kLanguageButtons; ++i) SetLabel(LanguageNames[i], GetLocaleTextForKey(kLanguageNameKeys[i]));
  RefreshToggles();
  ShowPopupEvent(nullptr);
}

// Applies one toggle's picture and its "off" overlay. An empty sprite list returns early and
// leaves the overlay as it is too.
void GameSetPopup::RefreshToggle(const Observer<Node>& button, const std::vector<std::string>& sprites,
                                 const Observer<Node>& offOverlay, bool enabled) {
  if (sprites.empty()) return;
  if (Node* n = button.Get()) {
    // Off with two sprites takes index 1; on, or a list with a single sprite, takes index 0, so
    // the index stays inside the list.
    if (Image* image = n->Get<Image>()) image->sprite = sprites[enabled || sprites.size() < 2 ? 0 : 1];
  }
  Show(offOverlay, !enabled);
}

// Without an AudioController both toggles are drawn as off.
void GameSetPopup::RefreshToggles() {
  AudioController* audio = AudioController::Instance();
  RefreshToggle(_Music, _MusicSprite, _MusicNo, audio && audio->MusicEnabled());
  RefreshToggle(_Sound, _SoundSprite, _SoundNo, audio && audio->SoundEnabled());
}

bool GameSetPopup::LanguagePanelShown() const { return LanguagePopup && LanguagePopup->Active(); }

// Steps back one level: from the language panel to the button list, and from there out of the
// popup.
void GameSetPopup::OnEscapeKey() {
  if (LanguagePanelShown()) {
    ButtonCloseLanguageClickEvent();
  } else {
    ButtonCloseClickEvent();
  }
}

// --- the main buttons

void GameSetPopup::ButtonMusicClickEvent() {
  AudioController* audio = AudioController::Instance();
  if (!audio) return;
  // The new state is the opposite of what the controller reports, and RefreshToggles then reads it
  // back from there. The tracked value is the state after the click.
  const bool enabled = !audio->MusicEnabled();
  audio->SetMusicEnabled(enabled);
  RefreshToggles();
  PlayTap();
  TrackClick("MusicButton", {{"music_state", enabled}});
}

void GameSetPopup::ButtonSoundClickEvent() {
  AudioController* audio = AudioController::Instance();
  if (!audio) return;
  const bool enabled = !audio->SoundEnabled();
  audio->SetSoundEnabled(enabled);
  RefreshToggles();
  // Comes after the switch, so the tap is requested under the new sound setting.
  PlayTap();
  TrackClick("SoundButton", {{"sound_state", enabled}});
}

void GameSetPopup::ButtonCustomizeClickEvent() {
  PlayTap();
  PopupController::ShowGamePopupEvent(PopupKind::PlayerInfoPopup, "", nullptr, {});
}

void GameSetPopup::ButtonQuitGameClickEvent() {
  PlayTap();
  TrackClick("QuitGameButton");
  PopupController::ShowGamePopupEvent(PopupKind::GameQuitPopup);
}

void GameSetPopup::ButtonCloseClickEvent() {
  TrackClick("CloseButton");
  PlayTap();
  HidePopupEvent(nullptr);
}

void GameSetPopup::ButtonConnectClickEvent() {
  PlayTap();
  TrackClick("ConnectButton");
  AssetController* assets = AssetController::Instance();
  // True only while the reward has not been received; without an AssetController it is false. The
  // login popup gets it as its argument.
  const bool firstLogin = assets && !assets->IsReceiveFacebookRewardCoin();
  PopupController::ShowGamePopupEvent(PopupKind::FacebookLoginPopup, "GameSetConnect", nullptr, MakeArgs(firstLogin));
}

void GameSetPopup::ButtonShareClickEvent() {
  PlayTap();
  TrackClick("ShareButton");
  GlobalController* global = GlobalController::Instance();
  // The callback captures nothing, so it does not need this popup to be alive when the result
  // arrives. A result of 1 thanks the player, a negative one reports the failure, and 0 shows no
  // tip.
  const bool started = global && global->ShareLink(kSharePath, [](int result) {
    if (result == 1) {
      PopupController::ShowGameTipsEvent(GetLocaleTextForKey("ShareThanks"), false);
    } else if (result < 0) {
      PopupController::ShowGameTipsEvent(GetLocaleTextForKey("ShareFailed"), false);
    }
  });
  // Covers both a missing GlobalController and a ShareLink that returned false; the player sees
  // the same tip as for a failed share.
  if (!started) {
    log::Warn(kTag, "Sharing is not set up in this build (no ShareUrl).");
    PopupController::ShowGameTipsEvent(GetLocaleTextForKey("ShareFailed"), false);
  }
}

void GameSetPopup::ButtonRateClickEvent() {
  PlayTap();
  TrackClick("RateButton");
  PopupController::ShowGamePopupEvent(PopupKind::RateUsPopup);
}

// --- the language panel

LanguageType GameSetPopup::LanguageForButton(int index) {
  switch (index) {
    case 1: return LanguageType::Spain;
    case 2: return LanguageType::Portugal;
    default: return LanguageType::English;
  }
}

// The reverse of LanguageForButton. A language without a button of its own puts the mark on button
// 0.
int GameSetPopup::ButtonForLanguage(LanguageType language) {
  switch (language) {
    case LanguageType::Spain: return 1;
    case LanguageType::Portugal: return 2;
    default: return 0;
  }
}

// Reads the active language afresh at each opening, as ButtonLanguageClickEvent compares the
// tapped button with CurrentLanguageType. The button list is hidden while the panel is up, so only
// one of the two is shown.
void GameSetPopup::ShowLanguagePopupEvent() {
  PlayTap();
  LocalizationController* localization = LocalizationController::Instance();
  CurrentLanguageType = localization ? localization->GetLanguageType() : LanguageType::English;
  SetLabel(LanguageTitleText, GetLocaleTextForKey("ButtonLanguage"));
  SetLabel(LanguageBackText, GetLocaleTextForKey("Close"));
  const int mark = ButtonForLanguage(CurrentLanguageType);
  for (int i = 0; i < static_cast<int>(ChooseObjects.size()); ++i) Show(ChooseObjects[i], i == mark);
  Show(LanguagePopup, true);
  Show(AllButtons, false);
}

void GameSetPopup::ButtonCloseLanguageClickEvent() {
  PlayTap();
  Show(LanguagePopup, false);
  Show(AllButtons, true);
}

void GameSetPopup::ButtonLanguageClickEvent(int index) {
  const LanguageType language = LanguageForButton(index);
  // Tapping the marked language does nothing, not even a sound. With Spanish active, button 1
  // returns here while button 2 goes on to Portuguese.
  if (language == CurrentLanguageType) return;
  PlayTap();
  // Set before the switch starts, so a second tap on the same button is caught by the comparison
  // above and does not start another reload.
  CurrentLanguageType = language;
  SwitchGameLanguage(language);
}

void GameSetPopup::SwitchGameLanguage(LanguageType language) {
  LocalizationController* localization = LocalizationController::Instance();
  AssetController* assets = AssetController::Instance();
  // Both controllers are required before anything is changed, so the language is not switched
  // without the words being reloaded.
  if (!localization || !assets) return;
  log::Info(kTag, "Switching the game to {}.", LanguageTypeName(language));
  // The language changes first, so that LoadAllWords and the calls after it run under the new one.
  localization->SwitchLanguage(language, false);
  assets->LoadAllWords();
  assets->GameIsShowLoading = true;
  assets->NativeCheckVersion();
  assets->Initialize();
  // Comes last, when the state has been set up again, so the home scene is requested with the new
  // language in place. Without a SceneManager the switch still holds, but no scene is loaded.
  if (SceneManager* scenes = Engine().scenes) scenes->LoadScene(HomeController::kSceneName);
}

}  // namespace wp

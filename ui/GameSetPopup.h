#pragma once
// The settings (kind GameSetPopup, from the home header): music and sound switches, the content
// language, the profile, the social login, sharing, rating, quit. It shows and hides at once,
// without the popup animations.
//
// The language panel lies over the main buttons. Choosing another language switches the whole
// game: the texts, the word lists, the content of that language, and the home screen reloaded,
// which then shows that language's own level, coins and gems. The current language's button does
// nothing at all.
//
// Keys: Escape closes the language panel when it is up, else the settings; Enter does the same.
#include "frame/LanguageType.h"
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <string>
#include <vector>

namespace wp {

class GameSetPopup : public BasePopup, public SingleInstance<GameSetPopup> {
 public:
  static constexpr int kLanguageButtons = 3;

  void ShowGameSetPupopEvent();
  void ButtonMusicClickEvent();
  void ButtonSoundClickEvent();
  void ShowLanguagePopupEvent();
  void ButtonCloseLanguageClickEvent();
  void ButtonLanguageClickEvent(int index);
  void ButtonCustomizeClickEvent();
  void ButtonQuitGameClickEvent();
  void ButtonCloseClickEvent();
  void ButtonConnectClickEvent();
  void ButtonShareClickEvent();
  void ButtonRateClickEvent();

  // Button index -> language: 1 Spain, 2 Portugal, anything else English; and back (0 for every
  // language other than Spain and Portugal).
  static LanguageType LanguageForButton(int index);
  static int ButtonForLanguage(LanguageType language);
  // Switches texts, word lists and content to the language and reloads the home screen.
  static void SwitchGameLanguage(LanguageType language);

  bool LanguagePanelShown() const;

  void ShowPopupEvent(std::function<void()> ShowOverEvent) override;
  void HidePopupEvent(std::function<void()> HideOverPopup) override;
  bool Build(Binder& bind) override;
  void OnEscapeKey() override;
  void OnEnterKey() override { OnEscapeKey(); }

  Observer<Node> _Sound, _Music, _SoundNo, _MusicNo;
  std::vector<std::string> _SoundSprite, _MusicSprite;
  Observer<Node> TitleText, SoundText, MusicText, QuitText, LanguageText, LanguageTitleText, ProfileText, ConnectText,
      ShareText, RateText, LanguageBackText;
  Observer<Node> AllButtons, LanguagePopup;
  std::vector<Observer<Node>> ChooseObjects, LanguageNames;
  LanguageType CurrentLanguageType = LanguageType::English;

 private:
  void RefreshToggle(const Observer<Node>& button, const std::vector<std::string>& sprites,
                     const Observer<Node>& offOverlay, bool enabled);
  void RefreshToggles();
};

}  // namespace wp

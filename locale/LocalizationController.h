#pragma once
// The content language: which one is current, its stored choice ("gp_gbl_languageType"), its
// text table from the "LocalizationConfig" asset and its localized pictures (sprite names that
// the front end draws).
#include "frame/LanguageType.h"
#include "locale/LanguageImageType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

// --- records

// One language of the language list.
struct Language {
  LanguageType Type = LanguageType::English;
  LanguagePlainType PlainType = LanguagePlainType::EN;
  std::string LogoSpine;                // animated logo name; empty when there is none
  std::vector<std::string> SpriteList;  // sprite names, indexed by LanguageImageType
};

struct LanguageConfig {
  std::vector<Language> LanguageList;
};

struct LocalizationText {
  std::string TextKey;
  std::string TextVal;
};

// The text table of one language; ItemKey is a LanguagePlainType name ("EN", "ES" ...).
struct LocalizationItem {
  std::string ItemKey;
  std::vector<LocalizationText> TextList;
};

// The "LocalizationConfig" asset.
struct LocalizationConfig {
  std::vector<LocalizationItem> ItemList;
};

// Parses the asset's JSON; nullopt (with an error line) for text that is not JSON or has fields
// of the wrong type. Missing lists read as empty.
std::optional<LocalizationConfig> ParseLocalizationConfig(const std::string& text);

// --- the shipped language list

// The languages whose content ships (English, Spain, Portugal), each with its sprite names.
LanguageConfig ShippedLanguageConfig();
// Sprite name of a localized picture, e.g. "logo_en" for GameLogo in English.
std::string LocalizedSpriteName(LanguageImageType type, LanguagePlainType language);
// The LanguageType of a device language given as an ISO 639-1 code ("es", "pt" ...), before
// the language list is consulted; nullopt for a language the game has no type for.
std::optional<LanguageType> LanguageTypeForDeviceCode(std::string_view code);
// The picture slot used for a requested slot number: itself when in 1..20, GameLogo otherwise.
LanguageImageType LanguageSpriteSlot(int imageType);

// --- the controller

class LocalizationController {
 public:
  // `config` is the language list (editor data); the shipped list unless a test passes another.
  explicit LocalizationController(LanguageConfig config = ShippedLanguageConfig());
  ~LocalizationController();
  LocalizationController(const LocalizationController&) = delete;
  LocalizationController& operator=(const LocalizationController&) = delete;

  // The live controller. Before the application creates one (or after it is gone) this is a
  // process-wide stand-in with the shipped language list and no text table, so callers never
  // get null.
  static LocalizationController* Instance();

  // --- start-up
  // LoadLanguageCongfig, then LoadLocalizationConfig.
  void Initialize();
  // Fills an empty language list with all eleven languages, then switches to GetLanguageType.
  void LoadLanguageCongfig();
  // Loads the "LocalizationConfig" asset, then picks the current language's table.
  void LoadLocalizationConfig();
  // Picks the text table of the current PlainType, else "EN", else none.
  void SwitchLocaleItem();

  // --- language
  // The stored language; the device language when none (or one not in the list) is stored.
  LanguageType GetLanguageType() const;
  LanguagePlainType GetLanguagePlainType() const { return PlainTypeOf(GetLanguageType()); }
  // The device's language matched to the language list; English when it is not in the list.
  LanguageType DeviceLanguageType() const;
  // Makes the language current and stores it. With bInited false a switch to the current
  // language does nothing, and a real switch reloads the text table.
  void SwitchLanguage(LanguageType languageType, bool bInited);
  // Stores the language and flushes the store.
  void SetLanguageType(LanguageType languageType);
  // The current entry of the language list, or null before the first switch.
  const Language* GetLanguage() const;
  const std::vector<Language>& GetLanguageList() const { return m_languageList; }

  // --- texts and pictures
  // The current table's text for the key, or defaultVal.
  std::string GetLocaleText(std::string_view textKey, std::string_view defaultVal) const;
  // The ItemKey of the current text table, or empty when there is none.
  std::string CurrentTableKey() const;
  // Sprite name at idx in the current language's SpriteList, or nothing.
  std::optional<std::string> GetSpriteByIdx(int idx) const;

  // --- wrappers for screens and popups (they use Instance())
  static std::string GetLocaleTextForKey(std::string_view key, std::string_view defaultVal);
  static std::optional<std::string> GetLoacalImageForType(LanguageImageType ImageType);
  static std::optional<std::string> GetLoacalImageForType(int ImageType);

 private:
  struct StandIn {};
  explicit LocalizationController(StandIn);
  const Language* FindLanguage(LanguageType type) const;

  std::vector<Language> m_languageList;
  LanguageType m_languageType = LanguageType::English;
  std::optional<std::size_t> m_language;  // index into m_languageList
  std::optional<LocalizationConfig> m_localizationConfig;
  std::optional<std::size_t> m_localizationItem;  // index into m_localizationConfig->ItemList
  bool m_registered = false;
};

}  // namespace wp

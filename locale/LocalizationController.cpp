#include "locale/LocalizationController.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace wp {
namespace {

constexpr std::string_view kTag = "LocalizationController";
constexpr std::string_view kLanguageKey = "gp_gbl_languageType";
// Last serves as a count: valid stored numbers run from 0 to Last - 1.
constexpr int kLanguageCount = static_cast<int>(LanguageType::Last);
// Points is 20, so there are 21 slots. A slot added after Points needs a change here, in
// kSlotNames and in the range of LanguageSpriteSlot.
constexpr int kSlotCount = static_cast<int>(LanguageImageType::Points) + 1;

// Not owned: the public constructor sets it and the destructor clears it.
LocalizationController* g_instance = nullptr;

// Indexed by LanguageImageType, so the order must match the enum.
constexpr std::array<std::string_view, kSlotCount> kSlotNames = {"logo",
                                                                 "faith",
                                                                 "special_offer_tag",
                                                                 "card_angel",
                                                                 "game_finish",
                                                                 "turn_table",
                                                                 "login_title",
                                                                 "login_surprise",
                                                                 "prop_free",
                                                                 "get",
                                                                 "ok",
                                                                 "level",
                                                                 "area",
                                                                 "new_area",
                                                                 "area_view",
                                                                 "areas",
                                                                 "shop_more",
                                                                 "free",
                                                                 "level_complete",
                                                                 "round_logo",
                                                                 "points"};

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the C locale.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Language ShippedLanguage(LanguageType type) {
  Language language;
  language.Type = type;
  language.PlainType = PlainTypeOf(type);
  // Names are added in slot order, so a slot number is also its index in SpriteList;
  // GetSpriteByIdx relies on this.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    language.SpriteList.push_back(LocalizedSpriteName(static_cast<LanguageImageType>(slot), language.PlainType));
  }
  return language;
}

bool IsValidType(int value) { return value >= 0 && value < kLanguageCount; }

}  // namespace

// --- records

std::optional<LocalizationConfig> ParseLocalizationConfig(const std::string& text) {
  // With exceptions off, bad JSON comes back as a discarded value; the try block below is for
  // fields of the wrong type, which do throw.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::Error(kTag, "LocalizationConfig is not a JSON object");
    return std::nullopt;
  }
  LocalizationConfig config;
  try {
    // A missing list is not an error here: the config is empty, and SwitchLocaleItem then reports
    // that it has no table.
    if (!j.contains("ItemList")) return config;
    for (const auto& item : j.at("ItemList")) {
      LocalizationItem entry;
      // An absent key gives "", but a value of the wrong type throws, and one such entry refuses
      // the whole config.
      entry.ItemKey = item.value("ItemKey", std::string());
      if (item.contains("TextList")) {
        for (const auto& t : item.at("TextList")) {
          entry.TextList.push_back({t.value("TextKey", std::string()), t.value("TextVal", std::string())});
        }
      }
      config.ItemList.push_back(std::move(entry));
    }
  } catch (const nlohmann::json::exception& error) {
    log::Error(kTag, "LocalizationConfig has a field of the wrong type: {}", error.what());
    return std::nullopt;
  }
  return config;
}

// --- the shipped language list

LanguageConfig ShippedLanguageConfig() {
  LanguageConfig config;
  for (LanguageType type : {LanguageType::English, LanguageType::Spain, LanguageType::Portugal}) {
    config.LanguageList.push_back(ShippedLanguage(type));
  }
  return config;
}

// NewArea for a language named "EN" gives "new_area_en". A slot out of range uses the name of slot
// 0, "logo".
std::string LocalizedSpriteName(LanguageImageType type, LanguagePlainType language) {
  const int slot = static_cast<int>(type);
  const std::string_view base = (slot >= 0 && slot < kSlotCount) ? kSlotNames[slot] : kSlotNames[0];
  return std::string(base) + "_" + Lower(LanguagePlainTypeName(language));
}

// Ignores case but needs the whole code to match: "EN" is found, "en-US" is not.
std::optional<LanguageType> LanguageTypeForDeviceCode(std::string_view code) {
  static constexpr std::pair<std::string_view, LanguageType> kCodes[] = {
      {"en", LanguageType::English},  {"fr", LanguageType::French}, {"it", LanguageType::Italy},
      {"de", LanguageType::Geman},    {"es", LanguageType::Spain},  {"pt", LanguageType::Portugal},
      {"ja", LanguageType::Japanese}, {"ru", LanguageType::Russia}, {"ro", LanguageType::Romanian},
      {"ar", LanguageType::Arabic},   {"tr", LanguageType::Turkey}};
  const std::string lower = Lower(code);
  for (const auto& [name, type] : kCodes) {
    if (name == lower) return type;
  }
  return std::nullopt;
}

// Turns any number into a valid slot: 20 stays Points, while 0, 21 or -1 become GameLogo.
LanguageImageType LanguageSpriteSlot(int imageType) {
  return (imageType >= 1 && imageType <= 20) ? static_cast<LanguageImageType>(imageType) : LanguageImageType::GameLogo;
}

// --- the controller

LocalizationController::LocalizationController(LanguageConfig config)
    : m_languageList(std::move(config.LanguageList)), m_registered(true) {
  // The newest controller wins. The earlier one lives on, but it is no longer what Instance
  // returns.
  if (g_instance) log::Warn(kTag, "A second LocalizationController replaces the first as Instance.");
  g_instance = this;
}

// Has the shipped languages but does not register itself, so a real controller can take its place
// without the warning.
LocalizationController::LocalizationController(StandIn) : m_languageList(ShippedLanguageConfig().LanguageList) {}

LocalizationController::~LocalizationController() {
  // A controller that was replaced must not clear the pointer to its successor.
  if (m_registered && g_instance == this) g_instance = nullptr;
}

LocalizationController* LocalizationController::Instance() {
  if (g_instance) return g_instance;
  static LocalizationController* standIn = new LocalizationController(StandIn{});  // never freed
  return standIn;
}

// The order matters: choosing the table in the second step needs the language set by the first.
void LocalizationController::Initialize() {
  LoadLanguageCongfig();
  LoadLocalizationConfig();
}

void LocalizationController::LoadLanguageCongfig() {
  // The fallback entries get no picture names, so GetSpriteByIdx gives nullopt for them.
  if (m_languageList.empty()) {
    for (int i = 0; i < kLanguageCount; ++i) {
      Language language;
      language.Type = static_cast<LanguageType>(i);
      language.PlainType = static_cast<LanguagePlainType>(i);
      m_languageList.push_back(std::move(language));
    }
    log::Write(log::kError, kTag, "LoadLanguageCongfig LanguageList is null.");
  }
  m_languageType = LanguageType::English;
  // The true is needed: the language passed is the one GetLanguageType reports, so without it
  // SwitchLanguage would return at once and leave m_language unset. With a store present this also
  // saves the choice, so a device language picked at first start is kept from then on.
  SwitchLanguage(GetLanguageType(), true);
}

void LocalizationController::LoadLocalizationConfig() {
  // Cleared first, so a failed load leaves no old tables behind; SwitchLocaleItem then drops the
  // table index as well.
  m_localizationConfig.reset();
  if (const Resources* resources = Engine().resources) {
    if (auto text = resources->LoadText("LocalizationConfig")) {
      m_localizationConfig = ParseLocalizationConfig(*text);
    }
  }
  SwitchLocaleItem();
}

void LocalizationController::SwitchLocaleItem() {
  if (!m_localizationConfig) {
    m_localizationItem.reset();
    log::Write(log::kError, kTag, "localizationConfig is null or load failed.");
    return;
  }
  const LanguagePlainType plain = m_language ? m_languageList[*m_language].PlainType : PlainTypeOf(m_languageType);
  const auto& items = m_localizationConfig->ItemList;
  // Returns the first match, so a later table with the same key is never used.
  auto find = [&](std::string_view key) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].ItemKey == key) return i;
    }
    return std::nullopt;
  };
  m_localizationItem = find(LanguagePlainTypeName(plain));
  // A language without its own table shows the EN texts. If that is missing too, the index stays
  // empty and GetLocaleText returns its defaults.
  if (!m_localizationItem) m_localizationItem = find("EN");
  if (!m_localizationItem) {
    log::Error(kTag, "localizationConfig has no table for {} nor for EN.", LanguagePlainTypeName(plain));
    return;
  }
  log::Info(kTag, "localizationItem itemKey is {0}", items[*m_localizationItem].ItemKey);
}

// The pointer leads into m_languageList and is valid only while that list is unchanged.
const Language* LocalizationController::FindLanguage(LanguageType type) const {
  for (const Language& language : m_languageList) {
    if (language.Type == type) return &language;
  }
  return nullptr;
}

LanguageType LocalizationController::DeviceLanguageType() const {
  const Platform* platform = Engine().platform;
  const auto type = platform ? LanguageTypeForDeviceCode(platform->Language().code) : std::nullopt;
  // A known code is not enough, the language must also be listed: with only the three shipped
  // languages, "fr" gives English.
  if (type && FindLanguage(*type)) return *type;
  return LanguageType::English;
}

LanguageType LocalizationController::GetLanguageType() const {
  const Prefs* prefs = Engine().prefs;
  if (!prefs || !prefs->HasKey(kLanguageKey)) return DeviceLanguageType();
  const int stored = prefs->GetInt(kLanguageKey, -1);
  // The range is checked before the cast, and the list after it, since a valid number can still be
  // a language that is not offered.
  if (IsValidType(stored) && FindLanguage(static_cast<LanguageType>(stored))) {
    return static_cast<LanguageType>(stored);
  }
  // Only SetLanguageType writes the key, with a listed language; anything else is damage.
  static int reported = -2;
  // This getter also runs on every ordinary SwitchLanguage, so a bad value is logged once until it
  // changes. The start value -2 differs from the -1 default above, so that one is reported too.
  if (reported != stored) {
    reported = stored;
    log::Error(kTag, "Stored language {} is not in the language list; using the device language.", stored);
  }
  return DeviceLanguageType();
}

void LocalizationController::SwitchLanguage(LanguageType languageType, bool bInited) {
  // Compares with the language GetLanguageType works out, not with m_languageType.
  if (!bInited && languageType == GetLanguageType()) return;
  const Language* language = FindLanguage(languageType);
  if (!language) {
    log::Warn(kTag, "SwitchLanguage: {} is not in the language list; language unchanged.",
              LanguageTypeName(languageType));
    return;
  }
  // Kept as an index, not a pointer, so it does not depend on where the list is stored.
  m_language = static_cast<std::size_t>(language - m_languageList.data());
  m_languageType = languageType;
  SetLanguageType(languageType);
  // During start-up the tables are not loaded yet; LoadLocalizationConfig makes this call once
  // they are.
  if (!bInited) SwitchLocaleItem();
}

// Does not check that the language is listed; SwitchLanguage does so before it calls this.
void LocalizationController::SetLanguageType(LanguageType languageType) {
  Prefs* prefs = Engine().prefs;
  if (!prefs) {
    log::Error(kTag, "SetLanguageType called with no store; the language is not saved.");
    return;
  }
  prefs->SetInt(kLanguageKey, static_cast<int>(languageType));
  prefs->Save();
}

// Null until a language has been selected.
const Language* LocalizationController::GetLanguage() const {
  return m_language ? &m_languageList[*m_language] : nullptr;
}

std::string LocalizationController::GetLocaleText(std::string_view textKey, std::string_view defaultVal) const {
  if (!m_localizationConfig || !m_localizationItem) return std::string(defaultVal);
  for (const LocalizationText& text : m_localizationConfig->ItemList[*m_localizationItem].TextList) {
    // The first match wins, and an empty TextVal is returned as it is; the default is only for a
    // key that is not found.
    if (text.TextKey == textKey) return text.TextVal;
  }
  return std::string(defaultVal);
}

// This can be "EN" while another language is current, when that language has no table of its own.
std::string LocalizationController::CurrentTableKey() const {
  if (!m_localizationConfig || !m_localizationItem) return {};
  return m_localizationConfig->ItemList[*m_localizationItem].ItemKey;
}

std::optional<std::string> LocalizationController::GetSpriteByIdx(int idx) const {
  const Language* language = GetLanguage();
  // The negative check must come before the cast, which would turn -1 into a huge index.
  if (!language || idx < 0 || static_cast<std::size_t>(idx) >= language->SpriteList.size()) {
    return std::nullopt;
  }
  return language->SpriteList[static_cast<std::size_t>(idx)];
}

std::string LocalizationController::GetLocaleTextForKey(std::string_view key, std::string_view defaultVal) {
  return Instance()->GetLocaleText(key, defaultVal);
}

std::optional<std::string> LocalizationController::GetLoacalImageForType(LanguageImageType ImageType) {
  return GetLoacalImageForType(static_cast<int>(ImageType));
}

// An unknown number asks for the logo instead of failing. The result is nullopt only when no
// language is selected or its list is too short for the slot.
std::optional<std::string> LocalizationController::GetLoacalImageForType(int ImageType) {
  return Instance()->GetSpriteByIdx(static_cast<int>(LanguageSpriteSlot(ImageType)));
}

}  // namespace wp

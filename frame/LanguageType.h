#pragma once
// Content languages. The enumerator names are used verbatim as text: the LanguageType name in
// package names and key prefixes, the LanguagePlainType name as a text table key.
#include <optional>
#include <string_view>

namespace wp {

enum class LanguageType : int {
  English = 0,
  French = 1,
  Italy = 2,
  Geman = 3,
  Spain = 4,
  Portugal = 5,
  Japanese = 6,
  Russia = 7,
  Romanian = 8,
  Arabic = 9,
  Turkey = 10,
  Last = 11,
};

enum class LanguagePlainType : int {
  EN = 0,
  FR = 1,
  IT = 2,
  DE = 3,
  ES = 4,
  PT = 5,
  JP = 6,
  RU = 7,
  RO = 8,
  AB = 9,
  TUR = 10,
  LAST = 11,
};

// "English", "Spain", ... ("Last" for the end marker and anything out of range).
constexpr std::string_view LanguageTypeName(LanguageType type) {
  constexpr std::string_view kNames[] = {"English",  "French", "Italy",    "Geman",  "Spain",  "Portugal",
                                         "Japanese", "Russia", "Romanian", "Arabic", "Turkey", "Last"};
  int i = static_cast<int>(type);
  return (i >= 0 && i < 12) ? kNames[i] : kNames[11];
}

// "EN", "ES", ... ("LAST" for the end marker and anything out of range).
constexpr std::string_view LanguagePlainTypeName(LanguagePlainType type) {
  constexpr std::string_view kNames[] = {"EN", "FR", "IT", "DE", "ES", "PT", "JP", "RU", "RO", "AB", "TUR", "LAST"};
  int i = static_cast<int>(type);
  return (i >= 0 && i < 12) ? kNames[i] : kNames[11];
}

constexpr LanguagePlainType PlainTypeOf(LanguageType type) {
  return static_cast<LanguagePlainType>(static_cast<int>(type));
}

// The LanguageType whose name is exactly `name`, if any (end marker excluded).
constexpr std::optional<LanguageType> LanguageTypeFromName(std::string_view name) {
  for (int i = 0; i < 11; ++i) {
    if (LanguageTypeName(static_cast<LanguageType>(i)) == name) return static_cast<LanguageType>(i);
  }
  return std::nullopt;
}

}  // namespace wp

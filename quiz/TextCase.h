#pragma once
// Upper-casing and character counting for the game's texts (UTF-8).
//
// Upper-casing always uses the case rules of the content language, never the device's locale:
// a typed word and the stored answer are upper-cased the same way on every device, so an English
// answer still matches on a Turkish-language device ("i" stays "I", not "İ").
#include "frame/LanguageType.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace wp {

// --- case
// The text upper-cased with the rules of `language` (full mapping: "ß" -> "SS", "ç" -> "Ç").
// Invalid UTF-8 never fails: the bad bytes come back as they were or as U+FFFD.
std::string ToUpper(const std::string& text, LanguageType language);
// The ICU locale whose case rules stand for the language ("en", "es", "pt", "tr" ...).
const char* CaseLocaleOf(LanguageType language);

// --- characters
// Number of characters (code points); an invalid byte sequence counts as one character each.
std::size_t CharCount(std::string_view text);
// The first `count` characters of text (all of it when shorter).
std::string_view CharPrefix(std::string_view text, std::size_t count);

}  // namespace wp

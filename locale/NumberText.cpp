/*
 * Writes whole numbers with ICU's decimal formatter for a language, keeping one opened formatter
 * per language for later calls. Whenever ICU fails to open, format or convert, the result falls
 * back to std::to_string, so a caller gets plain ungrouped digits instead of an error. The
 * one-argument form takes the language from the live LocalizationController on each call.
 */
#include "locale/NumberText.h"

#include "locale/LocalizationController.h"

#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <map>
#include <memory>

namespace wp {
namespace {

// The ICU locale whose digit grouping the language's texts use.
const char* NumberLocaleOf(LanguageType language) {
  switch (language) {
    case LanguageType::English: return "en";
    case LanguageType::French: return "fr";
    case LanguageType::Italy: return "it";
    case LanguageType::Geman: return "de";
    case LanguageType::Spain: return "es";
    case LanguageType::Portugal: return "pt_PT";  // the texts are European Portuguese
    case LanguageType::Japanese: return "ja";
    case LanguageType::Russia: return "ru";
    case LanguageType::Romanian: return "ro";
    case LanguageType::Arabic: return "ar";
    case LanguageType::Turkey: return "tr";
    default: return "en";
  }
}

struct Closer {
  void operator()(UNumberFormat* f) const { unum_close(f); }
};

UNumberFormat* FormatterFor(LanguageType language) {
  static std::map<LanguageType, std::unique_ptr<UNumberFormat, Closer>> cache;
  auto& slot = cache[language];
  // A failed open leaves the slot empty, so the next call for that language tries again.
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* f = unum_open(UNUM_DECIMAL, nullptr, 0, NumberLocaleOf(language), nullptr, &status);
    if (U_FAILURE(status)) {
      if (f) unum_close(f);
      return nullptr;
    }
    slot.reset(f);
  }
  return slot.get();
}

}  // namespace

std::string FormatNumber(long long value, LanguageType language) {
  UNumberFormat* f = FormatterFor(language);
  if (!f) return std::to_string(value);
  UErrorCode status = U_ZERO_ERROR;
  UChar wide[64];
  // The longest long long takes 19 digits, 6 separators and a sign, about 26 units, well inside
  // 64; an overflow would come back as a failure status.
  const int32_t n = unum_formatInt64(f, value, wide, 64, nullptr, &status);
  char out[128];
  int32_t length = 0;
  if (U_SUCCESS(status)) u_strToUTF8(out, sizeof out, &length, wide, n, &status);
  if (U_FAILURE(status)) return std::to_string(value);
  return std::string(out, static_cast<std::size_t>(length));
}

std::string FormatNumber(long long value) {
  return FormatNumber(value, LocalizationController::Instance()->GetLanguageType());
}

}  // namespace wp

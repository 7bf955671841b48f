/*
 * Upper-cases, counts, cuts and folds UTF-8 text through ICU, so that a multi-byte letter is
 * handled as one character. ToUpper takes a byte loop for ASCII outside Turkish and otherwise a
 * case map from a table that is opened whole on first need. The functions that return a string
 * hand back the input unchanged when ICU fails, so callers see unfolded or unconverted text rather
 * than an error.
 */
#include "quiz/TextCase.h"

#include "engine/Log.h"

#include <unicode/normalizer2.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <memory>
#include <mutex>

namespace wp {
namespace {

constexpr int kLanguageCount = static_cast<int>(LanguageType::Last);

struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};
using CaseMapPtr = std::unique_ptr<UCaseMap, CaseMapCloser>;

// One case map per content language, opened on first use and kept for the process.
const UCaseMap* CaseMapFor(LanguageType language) {
  static std::array<CaseMapPtr, kLanguageCount + 1> maps;
  static std::once_flag opened;
  // call_once makes threads arriving together wait for the whole table; afterwards the maps are
  // only read.
  std::call_once(opened, [] {
    for (int i = 0; i <= kLanguageCount; ++i) {
      UErrorCode status = U_ZERO_ERROR;
      maps[i].reset(ucasemap_open(CaseLocaleOf(static_cast<LanguageType>(i)), 0, &status));
      if (U_FAILURE(status)) {
        log::Error("TextCase", "Could not open the case rules of \"{}\": {}",
                   CaseLocaleOf(static_cast<LanguageType>(i)), u_errorName(status));
        maps[i].reset();
      }
    }
  });
  int i = static_cast<int>(language);
  // Values outside the enum's range share the extra last entry, which keeps the index inside the
  // array.
  if (i < 0 || i > kLanguageCount) i = kLanguageCount;
  return maps[i].get();
}

bool IsAscii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

}  // namespace

const char* CaseLocaleOf(LanguageType language) {
  switch (language) {
    case LanguageType::English: return "en";
    case LanguageType::French: return "fr";
    case LanguageType::Italy: return "it";
    case LanguageType::Geman: return "de";
    case LanguageType::Spain: return "es";
    case LanguageType::Portugal: return "pt";
    case LanguageType::Japanese: return "ja";
    case LanguageType::Russia: return "ru";
    case LanguageType::Romanian: return "ro";
    case LanguageType::Arabic: return "ar";
    case LanguageType::Turkey: return "tr";
    default: return "";  // root rules
  }
}

std::string ToUpper(const std::string& text, LanguageType language) {
  if (text.empty()) return text;
  // Plain ASCII upper-cases the same in every language but Turkish (and Azeri) with its dotted i.
  if (language != LanguageType::Turkey && IsAscii(text)) {
    std::string out = text;
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  const UCaseMap* map = CaseMapFor(language);
  if (!map) return text;
  // Upper-casing can grow the text ("ß" -> "SS"); start with some room and retry once if short.
  std::string out(text.size() + text.size() / 4 + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucasemap_utf8ToUpper(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                                static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      // On overflow ICU still reports the full length needed, so the second attempt has enough
      // room.
      out.assign(static_cast<size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status)) {
      log::Error("TextCase", "Upper-casing failed: {}", u_errorName(status));
      return text;
    }
    // Cuts off the unused padding; without it the zero bytes would stay in the string and break
    // comparisons.
    out.resize(static_cast<size_t>(length));
    return out;
  }
  return text;
}

// Counts code points: "pão" is 4 bytes and counts 3. U8_NEXT moves past malformed bytes too, so
// the loop ends and each bad sequence counts as one.
std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  while (i < length) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    (void)c;
    ++count;
  }
  return count;
}

// The view shares the memory of text and must not outlive it. A count past the end gives all of
// text; "pão" with 2 gives the 3 bytes of "pã".
std::string_view CharPrefix(std::string_view text, std::size_t count) {
  int32_t i = 0;
  const auto length = static_cast<int32_t>(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (std::size_t n = 0; n < count && i < length; ++n) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    (void)c;
  }
  return text.substr(0, static_cast<size_t>(i));
}

std::string FoldAccents(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return text;
  const icu::UnicodeString decomposed = nfd->normalize(icu::UnicodeString::fromUTF8(text), status);
  if (U_FAILURE(status)) return text;
  icu::UnicodeString bare;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    // NFD has split "Ã" into "A" and a combining tilde; leaving out such marks turns "PÃO" into
    // "PAO".
    if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
    i += U16_LENGTH(c);
  }
  std::string out;
  // Composes again what NFD split without a non-spacing mark, such as Hangul syllables.
  nfc->normalize(bare, status).toUTF8String(out);
  return U_FAILURE(status) ? text : out;
}

bool HasAccents(const std::string& text) { return FoldAccents(text) != text; }

}  // namespace wp

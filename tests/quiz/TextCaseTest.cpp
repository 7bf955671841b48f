// Upper-casing by the content language's rules, and character counts.
#include "quiz/TextCase.h"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <string>

namespace wp {
namespace {

TEST(TextCaseTest, UpperCasesWithTheContentLanguagesRules) {
  const struct {
    const char* text;
    LanguageType language;
    const char* upper;
  } cases[] = {
      {"coração", LanguageType::Portugal, "CORAÇÃO"},
      {"maçã à vista", LanguageType::Portugal, "MAÇÃ À VISTA"},
      {"niño pingüino", LanguageType::Spain, "NIÑO PINGÜINO"},
      {"straße", LanguageType::Geman, "STRASSE"},  // grows by a character
      {"istanbul", LanguageType::Turkey, "İSTANBUL"},
      {"istanbul", LanguageType::English, "ISTANBUL"},
      {"Kiwi Pie", LanguageType::English, "KIWI PIE"},
      {"café ", LanguageType::English, "CAFÉ "},  // accents and spaces kept
      {"ALREADY", LanguageType::Spain, "ALREADY"},
      {"", LanguageType::English, ""},
      {"déjà", LanguageType::Last, "DÉJÀ"},  // out of range: root rules
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUpper(c.text, c.language), c.upper) << c.text << " in " << LanguageTypeName(c.language);
  }
}

// The device's locale must not leak in: on a Turkish device, English content still upper-cases
// "i" to "I", so a typed "kiwi" equals the stored "KIWI".
TEST(TextCaseTest, TurkishDeviceLocaleDoesNotChangeEnglishUpperCasing) {
  const std::string saved = uloc_getDefault();
  UErrorCode status = U_ZERO_ERROR;
  uloc_setDefault("tr_TR", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  EXPECT_EQ(ToUpper("kiwi", LanguageType::English), "KIWI");
  EXPECT_EQ(ToUpper("kiwi ı", LanguageType::English), "KIWI I");
  EXPECT_EQ(ToUpper("çiçek", LanguageType::Portugal), "ÇIÇEK");
  EXPECT_EQ(ToUpper("çiçek", LanguageType::Turkey), "ÇİÇEK");
  uloc_setDefault(saved.c_str(), &status);
}

TEST(TextCaseTest, BrokenUtf8NeverFails) {
  const std::string broken[] = {"\xff", "ab\xc3", "\xe2\x82", "x\x80y", std::string("a\0b", 3)};
  for (const std::string& text : broken) {
    const std::string upper = ToUpper(text, LanguageType::Portugal);
    EXPECT_FALSE(upper.empty());
    EXPECT_GE(CharCount(text), 1u);
  }
}

TEST(TextCaseTest, CountsAndCutsCharactersNotBytes) {
  const struct {
    const char* text;
    std::size_t count;
    std::size_t cut;
    const char* prefix;
  } cases[] = {
      {"", 0, 3, ""},
      {"CORAÇÃO", 7, 5, "CORAÇ"},
      {"ÑU", 2, 1, "Ñ"},
      {"ABC", 3, 10, "ABC"},
      {"ß", 1, 1, "ß"},
      {"日本語", 3, 2, "日本"},
      {"a\xff"
       "b",
       3, 2, "a\xff"},  // a bad byte is one character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharCount(c.text), c.count) << c.text;
    EXPECT_EQ(CharPrefix(c.text, c.cut), c.prefix) << c.text;
  }
}

}  // namespace
}  // namespace wp

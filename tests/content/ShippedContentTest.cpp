// Walks every level the game ships, as the game reads it: the packages the build wrote, decoded
// and parsed by the game's own reader.
#include "content/LevelPackageJson.h"
#include "frame/LanguageType.h"
#include "frame/UtilityEncryption.h"
#include "quiz/TextCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace wp {
namespace {

namespace fs = std::filesystem;

// Reads the level package of each shipped language and checks the content itself, not the reader.
// One parameterised test runs per entry of kShipped: it decrypts the package, reads the named
// object from it and walks levels, questions and answers. Typeable decides whether a spelling can
// be entered on that language's keyboard.
struct ShippedLanguage {
  LanguageType language;
  size_t minLevels;
  const char* keyboardExtra;  // letters the language's keyboard has beyond A-Z
};

// The level counts are lower bounds, so adding levels needs no change here. Extra letters must be
// given in upper case, because spellings are raised before they are compared.
constexpr ShippedLanguage kShipped[] = {
    {LanguageType::English, 500, ""},
    {LanguageType::Spain, 300, "Ñ"},
    {LanguageType::Portugal, 300, ""},
};

// Expects text already in upper case; a small letter counts as untypeable. It walks bytes, so a
// letter such as Ñ takes two: in AÑO the index goes 0, 1, 3, 4.
bool Typeable(const std::string& upper, const std::string& extra) {
  for (size_t i = 0; i < upper.size();) {
    unsigned char c = static_cast<unsigned char>(upper[i]);
    if ((c >= 'A' && c <= 'Z') || c == ' ') {
      ++i;
      continue;
    }
    // Without the test for empty, comparing zero characters would match everywhere and advance by
    // nothing, an endless loop. The extra text is matched as one unit, so it can hold a single
    // letter only.
    if (!extra.empty() && upper.compare(i, extra.size(), extra) == 0) {
      i += extra.size();
      continue;
    }
    return false;
  }
  // An empty spelling passes through the loop untouched and has to be rejected here.
  return !upper.empty();
}

class ShippedContent : public ::testing::TestWithParam<ShippedLanguage> {};

TEST_P(ShippedContent, EveryQuestionKeepsTheRulesTheQuizReliesOn) {
  const ShippedLanguage& shipped = GetParam();
  const std::string name = std::string(LanguageTypeName(shipped.language)) + "GameStage";
  std::string file = name;
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const fs::path path = fs::path(WP_BINARY_DIR) / "data" / "StreamingAssets" / "abres" / file;

  auto bytes = Utility::Encryption::XORDecryptFileToByteArray(path);
  ASSERT_TRUE(bytes) << "the build wrote no package at " << path;
  // This view owns nothing; bytes must stay alive until the package has been read.
  std::string_view payload(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  auto asset = ReadLevelPackagePayload(payload, name, "ShippedContentTest");
  ASSERT_TRUE(asset) << name << " does not parse";

  ASSERT_GE(asset->CommonLevels.size(), shipped.minLevels);
  EXPECT_EQ(asset->LevelWords.size(), 6u) << "one suggestion list per length class";

  // Both sets span all levels of the language, so an ID or question may not return even in a
  // distant grade. The set of spellings further down starts afresh for each question.
  std::set<int> ids;
  std::set<std::string> questions;
  for (size_t l = 0; l < asset->CommonLevels.size(); ++l) {
    const CommonLevelInfo& level = asset->CommonLevels[l];
    SCOPED_TRACE(name + " grade " + std::to_string(level.GradeNumber));
    EXPECT_EQ(level.GradeNumber, static_cast<int>(l) + 1) << "grades run from 1 without gaps";
    ASSERT_GE(level.QuestionItems.size(), 3u);
    for (const QuestionItem& q : level.QuestionItems) {
      SCOPED_TRACE("question " + std::to_string(q.ID));
      EXPECT_TRUE(ids.insert(q.ID).second) << "question id used twice";
      // Compared in upper case, so questions that differ only in capitals count as repeats.
      EXPECT_TRUE(questions.insert(ToUpper(q.Desc, shipped.language)).second) << "question repeats: " << q.Desc;
      ASSERT_GE(q.AnswerItems.size(), 3u) << "fewer answers than rounds";
      int sum = 0;
      std::set<std::string> spellings;
      for (size_t a = 0; a < q.AnswerItems.size(); ++a) {
        const AnswerItem& answer = q.AnswerItems[a];
        sum += answer.Score;
        EXPECT_EQ(answer.AnswerIdx, static_cast<int>(a) + 1);
        EXPECT_GT(answer.Score, 0) << "an unscorable answer";
        // Has to stop the test, since the failure message below takes the first word of the list.
        ASSERT_FALSE(answer.Words.empty());
        bool typeable = false;
        for (const std::string& word : answer.Words) {
          const std::string upper = ToUpper(word, shipped.language);
          // Also fails when one answer lists the same spelling twice, for instance in different
          // capitals.
          EXPECT_TRUE(spellings.insert(upper).second) << "spelling of two answers: " << word;
          EXPECT_EQ(word.find(','), std::string::npos);
          // One spelling that can be typed is enough; the others may contain characters the
          // keyboard lacks.
          typeable = typeable || Typeable(upper, shipped.keyboardExtra);
        }
        EXPECT_TRUE(typeable) << "no spelling of \"" << answer.Words.front() << "\" can be typed";
      }
      EXPECT_EQ(sum, 100) << q.Desc;
    }
  }
}

// Names each run after its language, so a failure shows which package is at fault.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedContent, ::testing::ValuesIn(kShipped),
                         [](const auto& info) { return std::string(LanguageTypeName(info.param.language)); });

}  // namespace
}  // namespace wp

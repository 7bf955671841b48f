// The play screen as a player reads it: found words and the suggestion in their accented
// spelling, accented letters from a real keyboard, and every shipped question and suggestion
// fitting its place with the real fonts.
#include "SessionFixture.h"
#include "app/Fonts.h"
#include "content/LevelPackageJson.h"
#include "engine/TextMeasure.h"
#include "engine/Utf8.h"
#include "frame/UtilityEncryption.h"
#include "quiz/Submission.h"
#include "quiz/TextCase.h"
#include "session/HitModule.h"
#include "session/InputModule.h"

#include <filesystem>

namespace wp {
namespace {

using namespace sessiontest;

// One level whose first question has accented answers and unaccented spellings of them.
nlohmann::json AccentPackage() {
  // The accented spelling comes first and its bare twin after it. "Oculos" alone is the exception:
  // the only accented spelling beside it is the longer "Óculos de sol", so it has no twin. The
  // falling scores put the answers in rows 1 to 4.
  nlohmann::json answers = nlohmann::json::array({
      {{"Words", {"Pão", "Pao"}}, {"Score", 40}, {"AnswerIdx", 1}},
      {{"Words", {"Banana"}}, {"Score", 30}, {"AnswerIdx", 2}},
      {{"Words", {"Óculos de sol", "Oculos de sol", "Oculos"}}, {"Score", 20}, {"AnswerIdx", 3}},
      {{"Words", {"Café", "Cafe"}}, {"Score", 10}, {"AnswerIdx", 4}},
  });
  nlohmann::json items = nlohmann::json::array();
  for (int r = 1; r <= 3; ++r)
    items.push_back({{"ID", 10 + r}, {"Desc", "Algo para o pequeno-almoço"}, {"AnswerItems", answers}});
  // "Cama" starts with "ca" just as "Café" does, so those two letters match both a level word and
  // an answer.
  return {{"CommonLevels", nlohmann::json::array({{{"GradeNumber", 1}, {"QuestionItems", items}}})},
          {"LevelWords", nlohmann::json::array({{{"Length", 4}, {"Words", {"Cama"}}}})}};
}

class PlayScreenTest : public SessionTest {
 protected:
  // Replaces the levels that SetUp() installed, so call it before Enter(). The package holds level
  // 1 alone, which is why the level is set too. A failed ASSERT here leaves only this method; the
  // calling test runs on.
  void UseAccentLevel() {
    m_localization->SwitchLanguage(LanguageType::Portugal, false);
    auto package = ParseGameLevelAsset(AccentPackage(), "PlayScreenTest");
    ASSERT_TRUE(package.has_value());
    m_assets->CurrentGameLevelAsset = std::make_shared<GameLevelAsset>(std::move(*package));
    m_assets->SetGameGradeNumber(1);
  }
  // Sends the whole UTF-8 letter as one key. Type() goes byte by byte and would split "ó" in two.
  void Key(std::string_view letter) {
    KeyInput::Dispatch(letter);
    m_loop.RunFrame();
  }
};

// A typed word takes the accented spelling only if the two match in full once accents are folded:
// "pao" matches "Pão", but "oculos" does not match "Óculos de sol" and is merely put in capitals.
TEST(DisplayForm, TheAnswersAccentedSpellingStandsForItsBareTwin) {
  const AnswerItem bread{{"Pão", "Pao"}, 40, 1};
  const AnswerItem glasses{{"Óculos de sol", "Oculos de sol", "Oculos"}, 20, 3};
  const AnswerItem child{{"Niño", "Nino"}, 30, 1};
  struct Case {
    const AnswerItem* answer;
    const char* typed;
    LanguageType language;
    const char* shown;
  } cases[] = {
      {&bread, "pao", LanguageType::Portugal, "PÃO"},
      {&bread, "PÃO", LanguageType::Portugal, "PÃO"},
      {&glasses, "oculos de sol", LanguageType::Portugal, "ÓCULOS DE SOL"},
      {&glasses, "oculos", LanguageType::Portugal, "OCULOS"},  // no accented spelling folds to it
      {&child, "nino", LanguageType::Spain, "NIÑO"},
      {&child, "niño", LanguageType::Spain, "NIÑO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(DisplayForm(*c.answer, c.typed, c.language), c.shown);
  }
  EXPECT_EQ(FoldAccents("ÇÃÕÉÜÑ"), "CAOEUN");
  EXPECT_FALSE(HasAccents("BANANA"));

  QuestionItem question;
  question.AnswerItems = {bread, {{"Banana"}, 30, 2}};
  EXPECT_EQ(DisplayFormIn(question, "Pao", LanguageType::Portugal), "PÃO");
  EXPECT_EQ(DisplayFormIn(question, "banana", LanguageType::Portugal), "BANANA");
  EXPECT_EQ(DisplayFormIn(question, "PA", LanguageType::Portugal), "PA") << "a prefix names no answer";
}

TEST_F(PlayScreenTest, FoundRowsAndTheChipShowTheAccentedSpellingWhileTheVerdictKeepsTheTypedWord) {
  UseAccentLevel();
  GameController& game = Enter();
  BusRecorder bus({static_cast<int>(EnumEvent::Answer)});

  Answer("pao");
  EXPECT_EQ(TextAt("Board/Row1/AnswerNode/Answer"), "PÃO");
  // Stops here if the count is wrong, since the next line reads the first record.
  ASSERT_EQ(bus.seen.size(), 1u);
  EXPECT_EQ(ArgAs<ButtonInfo>(&bus.seen[0].second, 0)->Msg, "PAO") << "the verdict keeps the word as typed";
  EXPECT_TRUE(m_assets->CheckIsAnswer("PAO"));

  Answer("banana");
  EXPECT_EQ(TextAt("Board/Row2/AnswerNode/Answer"), "BANANA");
  Answer("oculos");
  EXPECT_EQ(TextAt("Board/Row3/AnswerNode/Answer"), "OCULOS");

  // Either spelling of the coffee may be drawn; the chip reads the accented one.
  Type("ca");
  // Only the coffee is still hidden at this point, so it is the one answer left to suggest.
  ASSERT_FALSE(game._HitModule->Suggestion().empty());
  EXPECT_EQ(TextAt("WordBar/HintAnswer/HintAnswerText"), "CAFÉ");
  // The tap alone submits the suggestion; no Enter follows. The wait is the one Answer() gives a
  // verdict.
  Tap("WordBar/HintAnswer");
  Advance(2.0);
  EXPECT_EQ(TextAt("Board/Row4/AnswerNode/Answer"), "CAFÉ");
}

// A letter with its own key in the current layout stays as it is, and others fall back to their
// base letter: "ñ" gives Ñ in Spanish but N in Portuguese.
TEST_F(PlayScreenTest, AccentedLettersFromARealKeyboardPlayTheKeyTheLayoutHas) {
  struct Case {
    LanguageType language;
    const char* letters;  // typed one by one, as a real keyboard sends them
    const char* word;
  } cases[] = {
      {LanguageType::Spain, "camión", "CAMION"},
      {LanguageType::Spain, "turrón", "TURRON"},
      {LanguageType::Spain, "niño", "NIÑO"},  // Ñ has its own key in Spanish
      {LanguageType::Portugal, "óculos", "OCULOS"},
      {LanguageType::Portugal, "maçã", "MACA"},
      {LanguageType::Portugal, "ñ", "N"},  // no Ñ key: its base letter
      {LanguageType::English, "café", "CAFE"},
      {LanguageType::English, "a?b", "AB"},  // a mark with no key is still ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letters);
    m_localization->SwitchLanguage(c.language, false);
    // Installed after the language switch and before Enter(), so that each case opens on the
    // fixture's levels.
    InstallPackage(kLevels);
    GameController& game = Enter();
    for (std::string_view letter : utf8::Chars(c.letters)) Key(letter);
    EXPECT_EQ(game.InputText(), c.word);
  }
}

// --- every shipped question and suggestion, with the real fonts

std::optional<GameLevelAsset> ShippedPackage(LanguageType language) {
  // The lower-case copy names the file on disk, while `name` keeps its capitals for the payload
  // reader. An unreadable file gives nullopt, which the caller asserts on.
  const std::string name = std::string(LanguageTypeName(language)) + "GameStage";
  std::string file = name;
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto path = std::filesystem::path(WP_BINARY_DIR) / "data" / "StreamingAssets" / "abres" / file;
  auto bytes = Utility::Encryption::XORDecryptFileToByteArray(path);
  if (!bytes) return std::nullopt;
  return ReadLevelPackagePayload(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), name,
                                 "PlayScreenTest");
}

TEST_F(PlayScreenTest, EveryShippedQuestionAndSuggestionFitsWithTheRealFonts) {
  app::Fonts fonts;
  ASSERT_TRUE(fonts.Load(app::Fonts::DefaultFolders(""))) << fonts.Error();
  app::TtfTextMeasurer measurer(fonts);
  // Set before Enter(), so the screen is already built with the real font measurer. The node
  // references below stay good because the screen is entered only once.
  Engine().text = &measurer;
  GameController& game = Enter();
  HitModule& bar = *game._HitModule;
  Node& chip = *At("WordBar/HintAnswer");
  Node& chipText = *At("WordBar/HintAnswer/HintAnswerText");
  Node& typed = *At("WordBar/SelfAnswer");
  Node& typedText = *At("WordBar/SelfAnswer/SelfAnswerText");
  Node& question = *At("QuestionCard/Question");
  const float barWidth = At("WordBar")->Size().x;

  for (LanguageType language : {LanguageType::English, LanguageType::Spain, LanguageType::Portugal}) {
    SCOPED_TRACE(LanguageTypeName(language));
    auto package = ShippedPackage(language);
    ASSERT_TRUE(package) << "the build wrote no package";
    std::string longest;
    int questions = 0, suggestions = 0;
    // ShowChip() runs first, because the text is then measured against the size the chip has with
    // that word. The chip must also start no further left than the typed field's width and end
    // within the bar.
    auto checkChip = [&](const std::string& shown) {
      bar.ShowChip(shown);
      ++suggestions;
      // Compares letters, not bytes: "PÃO" is three letters but four bytes in UTF-8.
      if (CharCount(shown) > CharCount(longest)) longest = shown;
      const TextLayout layout = LayOutText(*chipText.Get<Text>(), chipText.Size(), measurer);
      EXPECT_TRUE(layout.fits) << "\"" << shown << "\" overflows the suggestion chip";
      EXPECT_GE(chip.Position().x, typed.Size().x) << "the chip covers the typed word";
      EXPECT_LE(chip.Position().x + chip.Size().x, barWidth);
      // A suggestion is offered for at most six typed letters: those still fit beside it.
      Text word = *typedText.Get<Text>();
      // `word` is a copy, so the screen's own text stays unchanged. M is a wide letter, which
      // makes six of them a demanding case.
      word.text = "MMMMMM";
      EXPECT_TRUE(LayOutText(word, typedText.Size(), measurer).fits)
          << "no room for the typed word beside \"" << shown << "\"";
    };
    for (const CommonLevelInfo& level : package->CommonLevels) {
      for (const QuestionItem& q : level.QuestionItems) {
        Text& t = *question.Get<Text>();
        // Measured in capitals, with the language's own rules, through the question node's own
        // text settings.
        t.text = ToUpper(q.Desc, language);
        ++questions;
        EXPECT_TRUE(LayOutText(t, question.Size(), measurer).fits)
            << "question " << q.ID << " needs more than two lines";
        for (const AnswerItem& answer : q.AnswerItems) {
          // Each spelling is measured as the player would see it, so a bare twin is checked in its
          // accented form.
          for (const std::string& w : answer.Words) checkChip(DisplayForm(answer, w, language));
        }
      }
    }
    for (const LevelWord& list : package->LevelWords) {
      for (const std::string& w : list.Words) checkChip(ToUpper(w, language));
    }
    // With empty lists the loops above would pass without checking anything.
    EXPECT_GT(questions, 0);
    EXPECT_GT(suggestions, 0);
    // The longest one, as the chip shows it.
    bar.ShowChip(longest);
    // The most letters need not mean the widest text; the other words were measured one by one in
    // checkChip.
    EXPECT_TRUE(LayOutText(*chipText.Get<Text>(), chipText.Size(), measurer).fits) << longest;
  }
  // The engine holds a plain pointer to a local object, so it is cleared before the measurer goes
  // out of scope.
  Engine().text = nullptr;
}

}  // namespace
}  // namespace wp

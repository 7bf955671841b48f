// The remembered lists of the round and the level: formation, lookups, damaged entries.
#include "StateFixture.h"

namespace wp::test {
namespace {

using RoundListsTest = StateTest;

// Each case checks the getter and the stored text, so the list cannot live in memory alone.
// Position 0 is an ordinary entry, as "3,0" shows.
TEST_F(RoundListsTest, ScoredPositionsAreJoinedByCommasInScoringOrder) {
  const struct {
    std::vector<int> positions;
    const char* text;
  } cases[] = {
      {{}, ""}, {{3}, "3"}, {{3, 0}, "3,0"}, {{40, 20}, "40,20"}, {{1, 4, 2}, "1,4,2"},
  };
  for (const auto& c : cases) {
    // The cases share one store, so the list has to be emptied before each.
    assets.ResetCurrentScores();
    for (int p : c.positions) assets.SetCurrentScores(p);
    EXPECT_EQ(assets.GetCurrentScores(), c.text);
    EXPECT_EQ(prefs->GetString("Englishcl_cur_score"), c.text);
    for (int p : c.positions) EXPECT_TRUE(assets.CheckCurrentScore(p)) << c.text << " has " << p;
    // 5 appears in none of the cases.
    EXPECT_FALSE(assets.CheckCurrentScore(5)) << c.text;
  }
  assets.ResetCurrentScores();
  EXPECT_TRUE(prefs->HasKey("Englishcl_cur_score"));
  EXPECT_EQ(prefs->GetString("Englishcl_cur_score"), "") << "reset writes empty text";
}

TEST_F(RoundListsTest, DamagedScoreEntriesAreSkipped) {
  support::LogCapture errors(log::kError);
  // An entry counts only if the whole text between commas is a number that fits an int. " 2" fails
  // on its space, "7z" on its tail, and "x" must not be read as 0. Empty parts are passed over,
  // and -1 is accepted.
  const struct {
    const char* stored;
    int position;
    bool found;
  } cases[] = {
      {"3,x,5", 5, true}, {"3,x,5", 0, false},       {",,2", 2, true}, {"1, 2", 2, false},
      {"abc", 0, false},  {"99999999999", 0, false}, {"-1", -1, true}, {"7z", 7, false},
  };
  for (const auto& c : cases) {
    prefs->SetString("Englishcl_cur_score", c.stored);
    EXPECT_EQ(assets.CheckCurrentScore(c.position), c.found) << c.stored << " / " << c.position;
  }
  EXPECT_TRUE(errors.Has("not a position"));
}

TEST_F(RoundListsTest, FoundSpellingsAreComparedUpperCased) {
  EXPECT_FALSE(assets.CheckIsAnswer("SUN")) << "empty list";
  // The spelling is stored as given; only the stored side is upper-cased when comparing, so "Sun"
  // matches "SUN" but a query of "Sun" finds nothing.
  assets.SetCurrentAnswer("Sun");
  assets.SetCurrentAnswer("SOL");
  EXPECT_EQ(assets.GetCurrentAnswer(), "Sun,SOL");
  EXPECT_TRUE(assets.CheckIsAnswer("SUN"));
  EXPECT_TRUE(assets.CheckIsAnswer("SOL"));
  EXPECT_FALSE(assets.CheckIsAnswer("Sun")) << "callers pass upper-cased words";
  EXPECT_FALSE(assets.CheckIsAnswer("SU"));
  EXPECT_FALSE(assets.CheckIsAnswer("SUN ")) << "no trimming";

  SetLanguage(LanguageType::Portugal);
  EXPECT_FALSE(assets.CheckIsAnswer("SUN")) << "each language has its own round";
  assets.SetCurrentAnswer("coração");
  // Upper-casing has to handle letters outside ASCII: ç and ã become Ç and Ã.
  EXPECT_TRUE(assets.CheckIsAnswer("CORAÇÃO"));
  EXPECT_FALSE(assets.CheckIsAnswer("CORACAO")) << "no accent folding";

  assets.ResetCurrentAnswer();
  EXPECT_EQ(assets.GetCurrentAnswer(), "");
  EXPECT_FALSE(assets.CheckIsAnswer("CORAÇÃO"));
}

TEST_F(RoundListsTest, LevelRecordStartsWithACommaAndHoldsEachSpellingOnce) {
  assets.SetRecordAnswer("SUN");
  EXPECT_EQ(assets.GameRecordCurrentAnswer(), ",SUN");
  assets.SetRecordAnswer("SUN");
  EXPECT_EQ(assets.GameRecordCurrentAnswer(), ",SUN");
  // A comma goes before each spelling, even the first, so splitting the record yields an empty
  // first part. Code that walks this list must expect it.
  EXPECT_EQ(assets.GetRecordAnswer(), (std::vector<std::string>{"", "SUN"}));

  assets.SetRecordAnswer("SOL");
  EXPECT_EQ(assets.GameRecordCurrentAnswer(), ",SUN,SOL");
  EXPECT_EQ(assets.GetRecordAnswer(), (std::vector<std::string>{"", "SUN", "SOL"}));

  assets.SetGameRecordCurrentAnswer(",moon");
  assets.SetRecordAnswer("MOON");
  EXPECT_EQ(assets.GameRecordCurrentAnswer(), ",moon") << "stored parts are upper-cased for the comparison";
  assets.SetRecordAnswer("moon");
  // The stored "moon" is compared as "MOON", which differs from the given "moon", so it is added
  // again.
  EXPECT_EQ(assets.GameRecordCurrentAnswer(), ",moon,moon") << "the spelling itself is compared as given";

  assets.SetGameRecordCurrentAnswer("");
  // An empty record gives no parts at all, not one empty part.
  EXPECT_TRUE(assets.GetRecordAnswer().empty());
}

TEST_F(RoundListsTest, ListFormsWriteOnceWithTheResultOfSingleCalls) {
  const struct {
    const char* record;
    std::vector<std::string> spellings;
  } cases[] = {
      {"", {"MANGO", "MANGOS", "MANGOES"}},
      {",MANGO", {"MANGO", "MANGOS"}},
      {"", {"MANGO", "MANGO"}},
      {",mango", {"MANGO"}},
      {",BANANA", {}},
      {"", {"ÇA", "ça"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    assets.SetGameRecordCurrentAnswer(c.record);
    for (const std::string& s : c.spellings) assets.SetRecordAnswer(s);
    const std::string oneByOne = assets.GameRecordCurrentAnswer();
    assets.SetGameRecordCurrentAnswer(c.record);
    // The list form returns true even when nothing is added, as for the empty list or a spelling
    // already recorded.
    EXPECT_TRUE(assets.SetRecordAnswers(c.spellings));
    EXPECT_EQ(assets.GameRecordCurrentAnswer(), oneByOne);

    assets.ResetCurrentAnswer();
    for (const std::string& s : c.spellings) assets.SetCurrentAnswer(s);
    const std::string answersOneByOne = assets.GetCurrentAnswer();
    // The list is emptied again so that the second pass starts where the first did.
    assets.ResetCurrentAnswer();
    EXPECT_TRUE(assets.SetCurrentAnswers(c.spellings));
    EXPECT_EQ(assets.GetCurrentAnswer(), answersOneByOne);
  }
}

}  // namespace
}  // namespace wp::test

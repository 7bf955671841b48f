// Matching a submitted word, scoring it, the remembered lists it updates and the verdict record.
#include "QuizFixture.h"

#include "frame/EventListener.h"
#include "quiz/Submission.h"

#include <unicode/uloc.h>

#include <functional>
#include <optional>

namespace wp::quiztest {
namespace {

// Starts each test with one level that holds the same question three times, so rounds 0 to 2 are
// all playable with the same words.
class AnswerMatchingTest : public QuizTest {
 protected:
  AnswerMatchingTest() { InstallLevels({{Fruit(), Fruit(), Fruit()}}); }
};

// One submission after another in one round, with the verdict each must get.
TEST_F(AnswerMatchingTest, VerdictsAlongARound) {
  // The order of the rows matters, as each verdict depends on the words found before it. AnswerIdx
  // counts from 1 while the score list holds positions from 0: "plum" is answer 4 and adds 3,
  // "APPLE" is answer 1 and adds 0, "SHARED" is answer 5 and adds 4.
  const struct {
    const char* word;
    VerdictClass verdict;
    int grade, answerIdx, repeatIndex;
    const char* scores;  // "cl_cur_score" afterwards
  } steps[] = {
      {"plum", VerdictClass::Found, 25, 4, 4, "3"},
      {"APPLE", VerdictClass::Found, 30, 1, 1, "3,0"},  // upper-case typed, mixed stored
      {"Prune", VerdictClass::Repeat, 0, 0, 4, "3,0"},  // the found answer under another spelling
      {"KiWi", VerdictClass::Repeat, 0, 0, 1, "3,0"},
      {"pear ", VerdictClass::Wrong, 0, 0, 0, "3,0"},  // trailing space
      {"péar", VerdictClass::Wrong, 0, 0, 0, "3,0"},   // accent
      {"fig", VerdictClass::Wrong, 0, 0, 3, "3,0"},    // names an answer worth 0
      {"banana", VerdictClass::Wrong, 0, 0, 0, "3,0"},
      {"SHARED", VerdictClass::Found, 25, 5, 5, "3,0,4"},  // the last answer holding it
      {"grape", VerdictClass::Repeat, 0, 0, 5, "3,0,4"},
      {"shared", VerdictClass::Repeat, 0, 0, 5, "3,0,4"},  // never finds answer 2
  };
  for (const auto& s : steps) {
    const std::optional<ButtonInfo> info = JudgeWord(s.word);
    ASSERT_TRUE(info) << s.word;
    EXPECT_EQ(ClassOf(*info), s.verdict) << s.word;
    EXPECT_EQ(info->Grade, s.grade) << s.word;
    EXPECT_EQ(info->AnswerIdx, s.answerIdx) << s.word;
    // RepeatIndex names the answer that holds the word even if it earns nothing: "fig" is Wrong
    // but still gives 3. AnswerIdx stays 0 unless the word is a new find.
    EXPECT_EQ(info->RepeatIndex, s.repeatIndex) << s.word;
    // In spite of its name, the flag is also set for a first find, so it does not tell a repeat
    // from a find on its own.
    EXPECT_EQ(info->IsRepeat, s.verdict != VerdictClass::Wrong) << s.word;
    EXPECT_EQ(info->Msg, s.word);
    EXPECT_EQ(info->QuestionId, 42);
    EXPECT_EQ(assets.GetCurrentScores(), s.scores) << s.word;
    // The stored copy is kept per language, with the language's name in front of the key.
    EXPECT_EQ(prefs->GetString("Englishcl_cur_score"), s.scores);
  }
  // Finding one spelling records all spellings of that answer in their stored case: "plum" adds
  // plum and prune, "APPLE" adds Apple and kiwi. This is why "Prune" and "KiWi" count as repeats
  // above.
  EXPECT_EQ(assets.GetCurrentAnswer(), "plum,prune,Apple,kiwi,grape,shared");
}

TEST_F(AnswerMatchingTest, LevelRecordHoldsEachSpellingOnce) {
  JudgeWord("plum");
  EXPECT_EQ(assets.GameRecordCurrentAnswer(), ",PLUM,PRUNE");
  JudgeWord("prune");  // a repeat records again: nothing new
  JudgeWord("plum");
  EXPECT_EQ(assets.GameRecordCurrentAnswer(), ",PLUM,PRUNE");
  // The record begins with a comma, so splitting it gives an empty first entry that readers of the
  // list must expect.
  EXPECT_EQ(assets.GetRecordAnswer(), (std::vector<std::string>{"", "PLUM", "PRUNE"}));
  JudgeWord("fig");  // worth nothing: not recorded
  JudgeWord("nothing");
  EXPECT_EQ(assets.GameRecordCurrentAnswer(), ",PLUM,PRUNE");
}

TEST_F(AnswerMatchingTest, CheckScoreAndAllAppendOnTheQuestion) {
  const QuestionItem q = Fruit();
  // Both outputs start with values that a miss must change, which proves that CheckScore() writes
  // them even when nothing matches.
  int32_t answerIdx = -1;
  bool isRepeat = true;
  EXPECT_EQ(q.CheckScore("nothing", answerIdx, isRepeat), 0);
  EXPECT_EQ(answerIdx, 0);
  EXPECT_FALSE(isRepeat);
  EXPECT_EQ(q.CheckScore("shared", answerIdx, isRepeat), 25);
  EXPECT_EQ(answerIdx, 5);
  EXPECT_TRUE(isRepeat);
  // CheckScore() is more than a lookup: although q is const, the call for "shared" marked answer 5
  // as scored, so its other spelling "grape" now earns 0. isRepeat is true in both calls, and only
  // the score tells them apart.
  EXPECT_EQ(q.CheckScore("GRAPE", answerIdx, isRepeat), 0) << "already scored this round";
  EXPECT_TRUE(isRepeat);

  // The result is the matching answer's spellings as stored, whatever case was typed; a word that
  // matches nothing gives an empty list.
  EXPECT_EQ(q.AllAppend("SHARED"), (std::vector<std::string>{"grape", "shared"}));
  EXPECT_EQ(q.AllAppend("Kiwi"), (std::vector<std::string>{"Apple", "kiwi"}));
  EXPECT_TRUE(q.AllAppend("kiwi ").empty());
}

TEST_F(AnswerMatchingTest, NothingHappensWithoutAWordALevelOrAQuestionForTheRound) {
  const struct {
    const char* name;
    std::function<void()> setUp;
    const char* word;
  } cases[] = {
      {"empty word", [] {}, ""},
      {"no package", [this] { assets.CurrentGameLevelAsset.reset(); }, "plum"},
      {"grade past the package", [this] { assets.SetGameGradeNumber(2); }, "plum"},
      {"round past the questions", [this] { assets.SetRound(3); }, "plum"},
      {"negative round", [this] { assets.SetRound(-1); }, "plum"},
      {"level with fewer questions than rounds",
       [this] {
         InstallLevels({{Fruit()}});
         assets.SetRound(1);
       },
       "plum"},
  };
  // The rows break the shared state on purpose, so each pass ends by restoring the package, grade
  // and round; otherwise a later row could pass for an earlier row's reason. Grades count from 1
  // and rounds from 0: with one level of three questions, grade 2 and round 3 are the first values
  // out of range.
  for (const auto& c : cases) {
    c.setUp();
    EXPECT_FALSE(JudgeWord(c.word)) << c.name;
    EXPECT_FALSE(SubmitWord(c.word)) << c.name;
    EXPECT_EQ(assets.GetCurrentScores(), "") << c.name;
    EXPECT_EQ(assets.GetCurrentAnswer(), "") << c.name;
    EXPECT_EQ(assets.GameRecordCurrentAnswer(), "") << c.name;
    InstallLevels({{Fruit(), Fruit(), Fruit()}});
    assets.SetGameGradeNumber(1);
    assets.SetRound(0);
  }
}

TEST_F(AnswerMatchingTest, RoundIndexPicksTheQuestion) {
  QuestionItem second = Fruit();
  second.ID = 7;
  // Only the words of the first answer change, so it keeps its 30 points, and the ID of 7 shows
  // which question was judged.
  second.AnswerItems[0].Words = {"melon"};
  InstallLevels({{Fruit(), second, Fruit()}});
  assets.SetRound(1);
  const auto info = JudgeWord("melon");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->QuestionId, 7);
  EXPECT_EQ(info->Grade, 30);
}

// Copies each verdict it receives, so the checks can read the records after the broadcast has
// ended. An argument that is not a ButtonInfo is skipped.
struct AnswerSink : Owned {
  void OnAnswer(int, const EventArgs* args) {
    if (const ButtonInfo* info = ArgAs<ButtonInfo>(args, 0)) received.push_back(*info);
  }
  std::vector<ButtonInfo> received;
};

TEST_F(AnswerMatchingTest, SubmitWordBroadcastsTheVerdict) {
  AnswerSink sink;
  EventListener::Instance().On(EnumEvent::Answer, {&sink, &AnswerSink::OnAnswer});
  EXPECT_TRUE(SubmitWord("grape"));
  EXPECT_TRUE(SubmitWord("banana"));
  EXPECT_FALSE(SubmitWord(""));
  // The listener outlives this test while the sink is a local, so the handler must be removed
  // before the sink goes. The ASSERT below can leave the test early and therefore comes after this
  // line.
  EventListener::Instance().Off(EnumEvent::Answer, {&sink, &AnswerSink::OnAnswer});
  // Three submissions give two events, because the empty word is refused without a broadcast.
  ASSERT_EQ(sink.received.size(), 2u);
  EXPECT_TRUE(sink.received[0].IsCorrcet);
  EXPECT_EQ(sink.received[0].Grade, 25);
  EXPECT_EQ(sink.received[1].Msg, "banana");
  EXPECT_FALSE(sink.received[1].IsCorrcet);
}

TEST_F(AnswerMatchingTest, RoundPointsDoubleInTheThirdRound) {
  ButtonInfo found;
  found.IsCorrcet = true;
  found.Grade = 25;
  ButtonInfo repeat;
  repeat.IsRepeat = true;
  EXPECT_EQ(RoundPoints(found, 0), 25);
  EXPECT_EQ(RoundPoints(found, 1), 25);
  // Rounds count from 0, so index 2 is the third round: 25 * 2 = 50.
  EXPECT_EQ(RoundPoints(found, 2), 50);
  EXPECT_EQ(RoundPoints(repeat, 2), 0);
  EXPECT_EQ(ClassOf(repeat), VerdictClass::Repeat);
  EXPECT_EQ(ClassOf(ButtonInfo{}), VerdictClass::Wrong);
}

// On a Turkish-language device English answers still match (both sides use English rules), and
// Turkish content agrees with itself under Turkish rules.
TEST_F(AnswerMatchingTest, CaseRulesFollowTheContentLanguageNotTheDevice) {
  // The ICU default locale belongs to the whole process, so it is copied here and set back on the
  // last line.
  const std::string saved = uloc_getDefault();
  UErrorCode status = U_ZERO_ERROR;
  uloc_setDefault("tr_TR", &status);
  platform.SetLanguage(Platform::ParseLocale("tr_TR.UTF-8"));
  SetLanguage(LanguageType::English);
  // Turkish rules turn i into a dotted İ, so a stored "kiwi" would become KİWİ and miss the typed
  // "KIWI". The 30 points show that English rules were used.
  auto info = JudgeWord("KIWI");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Grade, 30);
  info = JudgeWord("kiwi");
  ASSERT_TRUE(info);
  EXPECT_EQ(ClassOf(*info), VerdictClass::Repeat);

  SetLanguage(LanguageType::Turkey);
  // Fresh levels under the new language make the word a first find again. The Turkish score list
  // then holds just "0", the position of answer 1.
  InstallLevels({{Fruit(), Fruit(), Fruit()}});
  info = JudgeWord("kiwi");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Grade, 30) << "typed and stored forms both become KİWİ";
  EXPECT_EQ(prefs->GetString("Turkeycl_cur_score"), "0");
  uloc_setDefault(saved.c_str(), &status);
}

}  // namespace
}  // namespace wp::quiztest

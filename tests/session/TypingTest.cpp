// The keyboard, the typed word and the word bar: the 25-character limit, spaces, Delete counting
// and the one video offer, the suggestion, the physical keyboard, the Spanish key, and the one
// frame from a key press to the picture of the letter and its suggestion.
#include "SessionFixture.h"
#include "engine/Utf8.h"
#include "session/HitModule.h"
#include "session/InputModule.h"
#include "ui/UiLayouts.h"

namespace wp {
namespace {

using sessiontest::BusRecorder;
using sessiontest::SessionTest;

// The event id as an int, the form in which BusRecorder is given the events to watch and asked for
// their counts.
constexpr int kInput = static_cast<int>(EnumEvent::Input);

// Input reaches the game by three routes here: Emit puts text straight on the Input event, Tap
// presses a node on the screen, and KeyInput::Dispatch plays a physical key. All three end in the
// controller's InputText, so a test picks its route by which part of the chain it wants to cover.
class TypingTest : public SessionTest {
 protected:
  // Skips the keyboard, so it can send a character that has no key of its own, such as "Ç". The
  // text "Del" removes a character instead of adding one. The argument must stay a std::string,
  // because readers of the event take it out with an any_cast to exactly that type.
  void Emit(const std::string& text) { EventListener::Instance().Emit(EnumEvent::Input, MakeArgs(text)); }
  int OfferingRows() {
    int n = 0;
    // A null entry adds 0 because the && stops before the call; an offering row adds 1.
    for (auto& row : GameController::Instance->_list) n += row && row->IsOfferingVideo();
    return n;
  }
};

TEST_F(TypingTest, TwentyFiveCharactersAreAcceptedTheTwentySixthIsRefused) {
  GameController& game = Enter();
  // A to Y is exactly 25 letters, so the next one is the first past the limit.
  const std::string word = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  for (char c : word) Emit(std::string(1, c));
  EXPECT_EQ(game.InputText(), word);
  Emit("Z");
  EXPECT_EQ(game.InputText(), word) << "a 26th character is refused";
  // The label is compared as well as the stored word, so a refused letter that still reached the
  // screen would fail the test.
  EXPECT_EQ(TextAt("WordBar/SelfAnswer/SelfAnswerText"), word);
}

TEST_F(TypingTest, LimitCountsCharactersNotBytes) {
  GameController& game = Enter();
  // Ñ and Ç take two bytes each in UTF-8, so the 25 characters fill 50 bytes. A limit of 25 bytes
  // would already stop after the twelfth Ñ.
  for (int i = 0; i < 24; ++i) Emit("Ñ");
  Emit("Ç");
  EXPECT_EQ(utf8::Length(game.InputText()), 25u);
  Emit("A");
  EXPECT_EQ(utf8::Length(game.InputText()), 25u);
  Emit("Del");
  EXPECT_EQ(utf8::Length(game.InputText()), 24u) << "Delete removes one whole character";
  // With the Ç gone, 24 Ñ remain in 48 bytes, and the last two bytes must form a whole Ñ. A delete
  // that removed a single byte would leave half a character at the end.
  EXPECT_EQ(game.InputText().substr(game.InputText().size() - 2), "Ñ");
}

TEST_F(TypingTest, SpaceIsRefusedFirstAndBecomesPartOfTheWordAfter) {
  GameController& game = Enter();
  Emit(" ");
  EXPECT_EQ(game.InputText(), "");
  EXPECT_FALSE(Shown("WordBar"));
  Type("sun");
  // Tapped rather than emitted, because the sound belongs to the key and not to the event. The
  // count of 1 also shows that the refused space above was silent.
  Tap("InputModule/SpaceKey");
  EXPECT_EQ(game.InputText(), "SUN ");
  EXPECT_EQ(Played(CustomAudioType::InputDelete), 1) << "the space key uses the delete sound";
  Type("cream");
  EXPECT_EQ(game.InputText(), "SUN CREAM");
  // The result tells whether the key was taken; with no game screen the same kind of call returns
  // false.
  EXPECT_TRUE(KeyInput::Dispatch("Enter"));
  Advance(2);
  EXPECT_EQ(m_assets->RoundFirst(), 30) << "a two-word spelling typed with the space key";

  // HAT is a right answer on this board, so the error counted below can come only from the space
  // after it.
  Type("hat ");
  EXPECT_EQ(game.InputText(), "HAT ");
  KeyInput::Dispatch("Enter");
  Advance(2);
  EXPECT_EQ(m_assets->ErrorNum(), 1) << "a trailing space is not trimmed: a wrong word";
}

TEST_F(TypingTest, DeleteCountsOnlyRealDeletesAndOffersOneVideo) {
  GameController& game = Enter();
  Emit("Del");
  EXPECT_EQ(game.DelBtnNumber, 0) << "Delete on an empty word is not counted";
  // The two deletes of "ab" bring the count to 2 with no offer; deleting the "c" makes 3, and the
  // offer appears. Typing between deletes does not restart the count.
  Type("ab");
  Emit("Del");
  Emit("Del");
  EXPECT_EQ(game.DelBtnNumber, 2);
  EXPECT_EQ(game.VideoAnsNumber, 0);
  Type("c");
  Tap("InputModule/DeleteKey");
  EXPECT_EQ(game.DelBtnNumber, 3);
  EXPECT_EQ(game.VideoAnsNumber, 1);
  EXPECT_TRUE(Shown("Board/Row4/Mask/Ads")) << "the cheapest hidden row (Ball, 10) offers its answer";
  // The offer takes the place of the plain mask, so the two are never expected together on a row.
  EXPECT_FALSE(Shown("Board/Row4/Mask/MaskNode"));
  // A letter is typed first because a delete on an empty word would not raise the count to 4.
  Type("d");
  Emit("Del");
  EXPECT_EQ(game.DelBtnNumber, 4);
  EXPECT_EQ(game.VideoAnsNumber, 1) << "no second offer while the first is shown";
  EXPECT_EQ(OfferingRows(), 1);
}

TEST_F(TypingTest, WrongWordOffersAVideoOnTheCheapestHiddenRowOnce) {
  GameController& game = Enter();
  // Solving Ball takes the 10-point row out of the choice, which leaves Hat as the cheapest.
  Answer("ball");
  Answer("zzz");
  EXPECT_EQ(game.VideoAnsNumber, 1);
  EXPECT_TRUE(Shown("Board/Row3/Mask/Ads")) << "Hat (20) is the cheapest row still hidden";
  Answer("qqq");
  EXPECT_EQ(OfferingRows(), 1);

  // Taking the offer: the video reveals the row and its points count.
  Tap("Board/Row3/Mask/Ads");
  // The offer is used up as soon as it is tapped, before the video has ended and the row is
  // revealed.
  EXPECT_EQ(game.VideoAnsNumber, 0);
  ASSERT_TRUE(Ads().IsShowingAd());
  EXPECT_EQ(Ads().ShowingPlacement(), "GetFreeCoin");
  Advance(1.3);
  // The list counts from 0 and the board's nodes from 1, so Row3 is entry 2.
  EXPECT_TRUE(game._list[2]->IsRight());
  EXPECT_EQ(TextAt("Board/Row3/AnswerNode/Answer"), "HAT");
  // Ball gave 10 and the revealed Hat gives its full 20.
  EXPECT_EQ(m_assets->RoundFirst(), 30);
}

TEST_F(TypingTest, TypedAnswerOfTheOfferedRowWithdrawsTheOffer) {
  GameController& game = Enter();
  Answer("zzz");
  ASSERT_TRUE(Shown("Board/Row4/Mask/Ads"));
  // Solving the row by typing must clear the offer count too; otherwise the next wrong word would
  // find an offer still open and make none.
  Answer("ball");
  EXPECT_EQ(game.VideoAnsNumber, 0);
  EXPECT_TRUE(game._list[3]->IsRight());
  Answer("qqq");
  EXPECT_EQ(game.VideoAnsNumber, 1) << "a new offer can be made";
  // Row4 is solved, so the new offer moves on to the cheapest row left, Row3.
  EXPECT_TRUE(Shown("Board/Row3/Mask/Ads"));
}

TEST_F(TypingTest, SuggestionSubmitsExactlyLikeTypingItInFull) {
  GameController& game = Enter();
  Type("su");
  ASSERT_TRUE(Shown("WordBar/HintAnswer"));
  EXPECT_EQ(TextAt("WordBar/HintAnswer/HintAnswerText"), "SUNSCREEN");
  Tap("WordBar/HintAnswer");
  // The word and its bar are cleared at once by the tap, before any time passes; the score is read
  // only after the two seconds that follow.
  EXPECT_EQ(game.InputText(), "");
  EXPECT_FALSE(Shown("WordBar"));
  Advance(2);
  EXPECT_EQ(m_assets->RoundFirst(), 30);
  // The same row is also worth 30 when answered as SUN CREAM, so each spelling leads to one row
  // and one score.
  EXPECT_TRUE(game._list[1]->IsRight());
  EXPECT_EQ(TextAt("Board/Row2/AnswerNode/Answer"), "SUNSCREEN");
}

TEST_F(TypingTest, KeyPressShowsItsLetterAndSuggestionOnTheNextFrame) {
  Enter();
  // The first letter gets its own frame, so that the measurement starts from a screen that already
  // shows a word.
  KeyInput::Dispatch("t");
  m_loop.RunFrame();
  const std::uint64_t before = m_loop.FrameCount();
  KeyInput::Dispatch("o");
  m_loop.RunFrame();
  // Pins the delay to a single frame: the letter, the suggestion and the bubble checked below must
  // all come from that one.
  EXPECT_EQ(m_loop.FrameCount(), before + 1);
  EXPECT_TRUE(Shown("WordBar/SelfAnswer"));
  EXPECT_EQ(TextAt("WordBar/SelfAnswer/SelfAnswerText"), "TO");
  EXPECT_TRUE(Shown("WordBar/HintAnswer"));
  const std::string suggestion = TextAt("WordBar/HintAnswer/HintAnswerText");
  // Both words begin with TO, and the test leaves open which of them is suggested.
  EXPECT_TRUE(suggestion == "TOWEL" || suggestion == "TOWELS") << suggestion;
  EXPECT_TRUE(Shown("InputModule/InputLettersParent/KeyO/PreviewLetter")) << "the pressed key shows its bubble";
  // No release is sent for a physical key here, so its bubble has to vanish with time.
  m_loop.Advance(0.2);
  EXPECT_FALSE(Shown("InputModule/InputLettersParent/KeyO/PreviewLetter"));
}

TEST_F(TypingTest, PointerPressShowsThePreviewBubbleUntilRelease) {
  Enter();
  // Starts recording before the press, so a letter sent too early would be counted.
  BusRecorder bus({kInput});
  Node* key = At("InputModule/InputLettersParent/KeyQ");
  // Turns a point inside the key into world coordinates, which are what the pointer is given.
  const Vec2 c = key->ToWorld({32, 32});
  PointerInput pointer(Stage());
  pointer.Down(c);
  Node* bubble = At("InputModule/InputLettersParent/KeyQ/PreviewLetter");
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(bubble->ActiveInHierarchy());
  EXPECT_EQ(bubble->Position(), (Vec2{0, -32}));
  EXPECT_EQ(bubble->FindChild("PreviewLetterText")->Get<Text>()->text, "Q");
  EXPECT_EQ(bus.Count(kInput), 0) << "the letter goes on release";
  pointer.Up(c);
  EXPECT_FALSE(bubble->ActiveInHierarchy());
  // Must stop the test on failure, since the next line reads the first recorded event.
  ASSERT_EQ(bus.Count(kInput), 1);
  EXPECT_EQ(std::any_cast<std::string>(bus.seen[0].second[0]), "Q");
  EXPECT_EQ(Played(CustomAudioType::InputLetter), 0) << "letter keys play no sound";
}

TEST_F(TypingTest, MaskAndBannerBlockBothTappedAndPhysicalKeys) {
  GameController& game = Enter();
  game.SetMaskVisible();
  // A tap and a physical key enter by different ways, so both are tried under the mask.
  Tap("InputModule/InputLettersParent/KeyA");
  KeyInput::Dispatch("b");
  EXPECT_EQ(game.InputText(), "");
  // The mask comes off before the banner starts, so the refusal below is not left over from the
  // first half.
  game.SetMaskMNoVisible();
  m_assets->SetRound(0);
  game.ReplayBanner(false);
  Advance(0.2);
  KeyInput::Dispatch("c");
  EXPECT_EQ(game.InputText(), "") << "no word can be typed over the banner";
}

TEST_F(TypingTest, TheLastKeyShowsOnlyForSpanish) {
  struct Case {
    LanguageType language;
    bool shown;
  } cases[] = {{LanguageType::English, false}, {LanguageType::Spain, true}, {LanguageType::Portugal, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    // The language is set before the package is installed and the screen entered, so the keyboard
    // is built for the language under test.
    m_localization->SwitchLanguage(c.language, false);
    InstallPackage(kLevels);
    Enter();
    InputModule& keyboard = *GameController::Instance->_InputModule;
    // The 26 letters and Ñ exist in every language; only the active flag of the last key changes.
    ASSERT_EQ(keyboard.InputLetters().size(), 27u);
    EXPECT_EQ(keyboard.InputLetters().back()->InputLetter(), "Ñ");
    EXPECT_EQ(keyboard.InputLetters().back()->GetNode().Active(), c.shown);
    // Writing the bound as i + 1 skips the last key without subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < keyboard.InputLetters().size(); ++i)
      EXPECT_TRUE(keyboard.InputLetters()[i]->GetNode().Active());
    // The middle row stays centred with or without the extra key.
    Node* a = At("InputModule/InputLettersParent/KeyA");
    // The right end of the row is Ñ when that key is shown and L otherwise.
    Node* l = c.shown ? At("InputModule/InputLettersParent/KeyÑ") : At("InputModule/InputLettersParent/KeyL");
    // The left margin is where A begins; the right one is what remains of 720 after the last key's
    // right edge. Equal margins mean a centred row.
    const float left = a->TopLeft().x, right = 720 - (l->TopLeft().x + l->Size().x);
    EXPECT_NEAR(left, right, 1.0f);
    if (c.shown) {
      // The lower-case ñ must arrive as Ñ, a two-byte character that a plain ASCII conversion
      // would leave unchanged.
      KeyInput::Dispatch("ñ");
      EXPECT_EQ(GameController::Instance->InputText(), "Ñ");
    }
    // Portuguese is the final else, so a language added to the cases needs its own branch here.
    EXPECT_EQ(TextAt("InputModule/SpaceKey/SpaceText"), c.language == LanguageType::English ? "Space"
                                                        : c.language == LanguageType::Spain ? "Espacio"
                                                                                            : "Espaço");
  }
}

TEST_F(TypingTest, KeysEmitNothingWithoutAGameScreen) {
  // The keyboard on its own, with no game screen controller alive.
  auto layout = LoadUiLayout(kGameSceneName);
  ASSERT_NE(layout, nullptr);
  Node root("Root");
  Node& screen = layout->Instantiate(root);
  InputModule& keyboard = screen.Find("InputModule")->AddBehaviour<InputModule>();
  // The condition the whole test rests on: Enter is never called, so the keys have no controller
  // to type into.
  ASSERT_EQ(GameController::Instance.Get(), nullptr);
  BusRecorder bus({kInput});
  // The handlers are called directly, so the silence comes from the keys themselves and not from a
  // tap that missed.
  keyboard.InputLetters()[0]->OnClick();
  keyboard.ButtonDeleteClickEvent();
  keyboard.ButtonSpaceClickEvent();
  EXPECT_FALSE(KeyInput::Dispatch("a"));
  EXPECT_EQ(bus.Count(kInput), 0);
  EXPECT_EQ(Played(CustomAudioType::InputDelete), 0) << "a tap that emits nothing makes no sound either";
}

TEST_F(TypingTest, CursorBlinksAndFollowsTheWord) {
  GameController& game = Enter();
  Node* caret = At("Cursor");
  Node* home = At("CursorHome");
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(caret->WorldPosition(), home->WorldPosition());
  const Color first = caret->Get<Image>()->color;
  // Half a second later the caret must be in its other phase, so the two alpha values differ
  // whichever phase was sampled first.
  Advance(0.5);
  const Color second = caret->Get<Image>()->color;
  EXPECT_NE(first.a, second.a) << "the caret alternates transparent and black every 0.5 s";
  Type("towel");
  // The caret's place is read after a short wait, not straight after typing.
  Advance(0.05);
  EXPECT_GT(caret->WorldPosition().x, home->WorldPosition().x + 50);
  // Kept as the mark for five letters; three letters must leave the caret further left, and an
  // empty word exactly at home.
  const float afterFive = caret->WorldPosition().x;
  game.ClearInput();
  Type("tow");
  Advance(0.05);
  EXPECT_LT(caret->WorldPosition().x, afterFive);
  game.ClearInput();
  Advance(0.05);
  EXPECT_EQ(caret->WorldPosition(), home->WorldPosition());
}

}  // namespace
}  // namespace wp

/*
 * Exercises the UTF-8 helpers, colour parsing and the components that sit on a Node: input field,
 * slider, scroll view and button. The component tests call the component's methods directly, with
 * no pointer input, and hook a handler made of an owner node and a lambda. Most of them compare
 * the whole sequence of values the handler received, so a repeated or missing notification fails
 * the test just as a wrong final state does.
 */
#include "engine/Components.h"

#include "engine/Node.h"
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

TEST(Utf8Test, EncodesOneToFourByteCodePoints) {
  EXPECT_EQ(utf8::Encode(U"a\u00F1\u20AC\U0001F600"), "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
  // Both sides of each length boundary: U+007F is the last one-byte character and U+0080 the first
  // of two bytes (C2 80), U+07FF and U+0800 part two from three, U+FFFF and U+10000 part three
  // from four.
  EXPECT_EQ(utf8::Encode(U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000"),
            "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80");
  std::string out = "x";
  utf8::Append(out, U'\u00E9');
  EXPECT_EQ(out, "x\xC3\xA9");
}

TEST(Utf8Test, CountsCharactersAndTreatsBrokenBytesAsOne) {
  struct Case {
    std::string text;
    std::size_t length;
    std::string prefix2;
  };
  for (const Case& c : std::vector<Case>{{"", 0, ""},
                                         {"abc", 3, "ab"},
                                         {"coração", 7, "co"},
                                         {"ção", 3, "çã"},
                                         {"日本語", 3, "日本"},
                                         {"\xF0\x9F\x98\x80!", 2, "\xF0\x9F\x98\x80!"},
                                         {"a\xC3", 2, "a\xC3"},           // cut sequence
                                         {"\xFF\xFE", 2, "\xFF\xFE"}}) {  // never valid
    // A byte that starts no complete sequence counts as one character, so "a\xC3" has length 2 and
    // its two-character prefix keeps the stray byte.
    EXPECT_EQ(utf8::Length(c.text), c.length) << c.text;
    EXPECT_EQ(utf8::Prefix(c.text, 2), c.prefix2) << c.text;
  }
  std::string s = "pão";
  // The last character goes as a whole: "o" is one byte, the "ã" removed next is two.
  ASSERT_TRUE(utf8::PopBack(s));
  EXPECT_EQ(s, "pã");
  ASSERT_TRUE(utf8::PopBack(s));
  EXPECT_EQ(s, "p");
  std::string empty;
  EXPECT_FALSE(utf8::PopBack(empty));
}

TEST(ColorTest, ParsesHexWithOptionalAlpha) {
  EXPECT_EQ(Color::Parse("#1B1F4B"), (Color{0x1B, 0x1F, 0x4B, 255}));
  // The leading # is optional, and an eight-digit form ends with the alpha, here 0x80. Six digits
  // give alpha 255, which ToHex writes out as FF.
  EXPECT_EQ(Color::Parse("ffd54f80"), (Color{0xFF, 0xD5, 0x4F, 0x80}));
  for (const char* bad : {"", "#12345", "#GGGGGG", "#1234567", "red"}) EXPECT_FALSE(Color::Parse(bad)) << bad;
  EXPECT_EQ(Color::Parse("#3049D1")->ToHex(), "#3049D1FF");
}

class InputFieldTest : public ::testing::Test {
 protected:
  Node node{"Name"};
  InputField& field = node.Add<InputField>();
  std::vector<std::string> changes;
  void SetUp() override {
    field.onChange = {&node, [this](const std::string& t) { changes.push_back(t); }};
  }
};

TEST_F(InputFieldTest, LimitCountsCharactersNotBytes) {
  field.SetCharacterLimit(4);
  // The text is cut from 7 characters to 4, yet the result is true because the field did change.
  EXPECT_TRUE(field.SetText("coração"));
  EXPECT_EQ(field.GetText(), "cora");
  EXPECT_FALSE(field.Type("x"));  // full
  // Leaves "cor", so one of the three characters typed next still fits. A byte count would go
  // wrong here, as "ç" takes two bytes.
  EXPECT_TRUE(field.Backspace());
  EXPECT_TRUE(field.Type("ção"));  // only "ç" fits
  EXPECT_EQ(field.GetText(), "corç");
  EXPECT_EQ(field.Length(), 4u);
  EXPECT_TRUE(field.Backspace());
  EXPECT_EQ(field.GetText(), "cor");
  // Five calls but four entries: the Type refused on a full field does not notify.
  EXPECT_EQ(changes, (std::vector<std::string>{"cora", "cor", "corç", "cor"}));
}

TEST_F(InputFieldTest, ChangeRunsOnlyOnChangeAndEndEditReportsTheText) {
  EXPECT_TRUE(field.SetText("Ana"));
  EXPECT_FALSE(field.SetText("Ana"));
  EXPECT_FALSE(field.Type(""));
  // The cut notifies like any other edit; the "An" entry in `changes` comes from here.
  field.SetCharacterLimit(2);  // shortening the limit cuts the text
  EXPECT_EQ(field.GetText(), "An");
  std::string ended;
  field.onEndEdit = {&node, [&](const std::string& t) { ended = t; }};
  field.Focus();
  EXPECT_TRUE(field.Focused());
  field.EndEdit();
  EXPECT_FALSE(field.Focused());
  EXPECT_EQ(ended, "An");
  EXPECT_EQ(changes, (std::vector<std::string>{"Ana", "An"}));

  field.interactable = false;
  EXPECT_FALSE(field.Type("x"));
  EXPECT_FALSE(field.Backspace());
  field.Focus();
  EXPECT_FALSE(field.Focused());
}

TEST(SliderTest, ClampsAndNotifiesOnlyOnChange) {
  Node n;
  Slider& s = n.Add<Slider>();
  std::vector<float> seen;
  s.onChange = {&n, [&](float v) { seen.push_back(v); }};
  s.SetValue(0.5f);
  s.SetValue(0.5f);
  // 7 is clamped to 1 and -1 to 0, and the handler sees the clamped values. The repeated 0.5 above
  // and the silent 0.25 below add no entry.
  s.SetValue(7);
  s.SetValue(-1);
  s.SetValueWithoutNotify(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.0f}));
  EXPECT_FLOAT_EQ(s.Value(), 0.25f);
}

TEST(ScrollViewTest, OffsetIsClampedToTheContentAndMovesIt) {
  Node view("List");
  view.SetSize(300, 400);
  Node& content = view.AddChild("Content");
  content.SetSize(300, 1000);
  ScrollView& sv = view.Add<ScrollView>();
  sv.SetContent(&content);
  std::vector<float> seen;
  sv.onScroll = {&view, [&](float o) { seen.push_back(o); }};

  // Content height less view height: 1000 - 400 = 600.
  EXPECT_FLOAT_EQ(sv.MaxOffset(), 600);
  sv.SetOffset(250);
  EXPECT_FLOAT_EQ(content.Position().y, -250);
  // 250 + 1000 would be 1250, so the offset stops at 600. The content moves the opposite way to
  // the offset: half of 600 puts it at y = -300.
  sv.ScrollBy(1000);
  EXPECT_FLOAT_EQ(sv.Offset(), 600);
  EXPECT_FLOAT_EQ(sv.Normalized(), 1);
  sv.SetNormalized(0.5f);
  EXPECT_FLOAT_EQ(content.Position().y, -300);
  sv.SetOffset(-5);
  EXPECT_FLOAT_EQ(sv.Offset(), 0);
  EXPECT_EQ(seen, (std::vector<float>{250, 600, 300, 0}));

  // 100 - 400 is negative, so the largest offset becomes 0 rather than -300.
  content.SetSize(300, 100);  // fits: nothing to scroll
  sv.SetOffset(50);
  EXPECT_FLOAT_EQ(sv.Offset(), 0);
  content.Destroy();  // a vanished content is simply absent
  EXPECT_EQ(sv.Content(), nullptr);
  EXPECT_FLOAT_EQ(sv.MaxOffset(), 0);
}

TEST(ButtonTest, ClickRespectsInteractableAndSurvivesAHandlerThatDestroysIt) {
  Node root;
  Node& n = root.AddChild("Play");
  Button& b = n.Add<Button>();
  int clicks = 0;
  b.onClick = {&root, [&] { ++clicks; }};
  b.interactable = false;
  EXPECT_FALSE(b.Click());
  b.interactable = true;
  EXPECT_TRUE(b.Click());
  // The handler's owner is root, which outlives the button. The count rising after Destroy() shows
  // that the handler runs to its end, and Click() still reports true.
  b.onClick = {&root, [&] {
                 n.Destroy();  // the button and its handler go away while it runs
                 ++clicks;
               }};
  EXPECT_TRUE(b.Click());
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(root.ChildCount(), 0u);
}

}  // namespace
}  // namespace wp

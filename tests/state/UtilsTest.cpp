// The display helpers on real nodes, layouts, tweens and the deterministic text measurer.
#include "state/Utils.h"

#include "engine/Components.h"
#include "support/EngineSupport.h"

#include "engine/Engine.h"
#include "engine/Layout.h"
#include "engine/Loop.h"
#include "engine/Node.h"

#include <gtest/gtest.h>

namespace wp {
namespace {

// Checks BatchCreate, IncreaseAnim and GetPosAtText on a small node tree, without a window or real
// fonts. The fixture puts its own loop into Engine() and clears the text service, so tests move
// time on with loop.Advance and glyph widths follow from the font size alone. Tests hang their
// nodes under root, which is new for each test. Rows of a table share that root within one test,
// so a row can see what earlier rows left behind.
class UtilsTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so restore_ has already saved the previous Engine()
  // when these lines change it.
  UtilsTest() {
    Engine().loop = &loop;
    Engine().text = nullptr;  // the fixed-advance measurer: 0.55 × size per character
  }

  Loop loop;
  // Declared after loop, so the nodes are destroyed while the loop still exists.
  Node root{"Root"};

 private:
  support::EngineRestore restore_;  // last: Engine() comes back before the parts go
};

// Direct children only, in order and with duplicates: the Label inside a Row never shows up in the
// lists.
std::vector<std::string> ChildNames(const Node& node) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < node.ChildCount(); ++i) names.push_back(node.Child(i)->Name());
  return names;
}

// --- BatchCreate

TEST_F(UtilsTest, BatchCreateCopiesTheLayoutUnderTheParent) {
  auto row = Layout::Parse(R"({"name": "Row", "rect": [0, 0, 100, 20], "children": [{"name": "Label", "text": {}}]})",
                           "Row.json");
  ASSERT_NE(row, nullptr);
  root.AddChild("Old1");
  root.AddChild("Old2");

  // The rows run in order on the same root. The first three must leave Old1 and Old2 alone, the
  // fourth adds two Rows, the fifth replaces all four children with three, and the last expects
  // those three untouched. Moving a row changes what the others must expect.
  const struct {
    const char* name;
    Node* parent;
    const Layout* layout;
    int count;
    bool keep;
    std::size_t made;
    std::vector<std::string> children;
  } cases[] = {
      {"count 0 leaves the children", &root, row.get(), 0, false, 0, {"Old1", "Old2"}},
      {"negative count", &root, row.get(), -2, false, 0, {"Old1", "Old2"}},
      {"no layout", &root, nullptr, 3, false, 0, {"Old1", "Old2"}},
      {"keeping the children", &root, row.get(), 2, true, 2, {"Old1", "Old2", "Row", "Row"}},
      {"replacing the children", &root, row.get(), 3, false, 3, {"Row", "Row", "Row"}},
      {"no parent", nullptr, row.get(), 3, false, 0, {"Row", "Row", "Row"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Node*> made = Utils::Main::BatchCreate(c.parent, c.layout, c.count, c.keep);
    ASSERT_EQ(made.size(), c.made);
    EXPECT_EQ(ChildNames(root), c.children);
    for (std::size_t i = 0; i < made.size(); ++i) {
      // The new nodes must be the last children: with four children and two made, made[0] is child
      // 4 - 2 + 0 = 2.
      EXPECT_EQ(made[i], root.Child(root.ChildCount() - made.size() + i)) << "creation order";
      EXPECT_NE(made[i]->Find("Label"), nullptr) << "a whole copy";
    }
  }
}

// --- IncreaseAnim

TEST_F(UtilsTest, IncreaseAnimCountsToExactlyTheTarget) {
  // By these rows type 1 puts a plus sign before the number from the first text on, and type 0
  // does not. Counting down and equal ends are covered too.
  const struct {
    long long from, to;
    int type;
    const char* first;
    const char* last;
  } cases[] = {
      {1500, 1530, 0, "1,500", "1,530"},  // grouped as the language writes numbers
      {0, 50, 1, "+0", "+50"},
      {200, 0, 0, "200", "0"},
      {0, 2147483647, 0, "0", "2,147,483,647"},
      {7, 7, 1, "+7", "+7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    Node& label = root.AddChild("Label");
    Text& text = label.Add<Text>();
    TweenPtr tween = Utils::Main::IncreaseAnim(&text, c.from, c.to, c.type);
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(text.text, c.first);
    loop.Advance(0.25);
    // Commas and signs are dropped so that stoll can read the number: "1,515" gives 1515.
    std::string digits;
    for (char ch : text.text) {
      if (ch >= '0' && ch <= '9') digits += ch;
    }
    const long long middle = std::stoll(digits);
    // Min and max let the 200 to 0 row count down. Only the range is checked, so the easing is
    // free to change.
    EXPECT_GE(middle, std::min(c.from, c.to));
    EXPECT_LE(middle, std::max(c.from, c.to));
    // That makes 0.51 in all, by which time the count must be over.
    loop.Advance(0.26);
    EXPECT_EQ(text.text, c.last);
    EXPECT_TRUE(tween->IsComplete());
  }
  EXPECT_EQ(Utils::Main::IncreaseAnim(nullptr, 0, 10, 0), nullptr);
}

TEST_F(UtilsTest, IncreaseAnimStopsWithItsWidget) {
  Node& label = root.AddChild("Label");
  TweenPtr tween = Utils::Main::IncreaseAnim(&label.Add<Text>(), 0, 100, 0);
  label.Destroy();
  loop.Advance(0.6);  // must not touch the destroyed widget (ASan would tell)
  // Stopped, not finished: 0.6 is longer than the 0.51 in which the counts above must end.
  EXPECT_FALSE(tween->IsComplete());
}

// --- GetPosAtText

TEST_F(UtilsTest, CursorGoesAfterTheLastGlyphBeforeTheIndex) {
  Node& field = root.AddChild("Field");
  field.SetRect(100, 200, 400, 50);
  Text& text = field.Add<Text>();
  text.fontSize = 20;   // each character 11 wide; one line is 24 high
  const float fs = 30;  // the font size the caller passes
  // The field's corner plus the glyph centre plus fs, and 4 more downwards. For (5.5, 12) that is
  // (135.5, 246).
  auto at = [&](float glyphCentreX, float glyphCentreY) {
    return Vec2{100 + glyphCentreX + fs, 200 + glyphCentreY + fs + 4};
  };
  // Character n, from 0, has its centre at 11n + 5.5. With no glyph before the index, or an index
  // past the end, the glyph offset is expected to be zero.
  const struct {
    const char* text;
    int index;
    Vec2 expected;
  } cases[] = {
      {"ABC", 1, at(5.5f, 12)},    {"ABC", 3, at(27.5f, 12)},  {"ABC", 0, at(0, 0)},
      {"ABC", 4, at(0, 0)},        {"AB C", 3, at(16.5f, 12)},  // the space has no glyph: still after B
      {"AB C", 4, at(38.5f, 12)},  {" A", 1, at(0, 0)},         // only a space before the index
      {"ÇÃO", 2, at(16.5f, 12)},                                // characters, not bytes
      {"AB\nCD", 4, at(5.5f, 36)},                              // C on the second line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.index));
    text.text = c.text;
    const Vec2 p = Utils::Main::GetPosAtText(1, &text, c.index, fs);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
  }
}

TEST_F(UtilsTest, CursorFollowsTheCanvasScaleAndTheNodeTransform) {
  Node& field = root.AddChild("Field");
  field.SetRect(0, 0, 400, 50);
  field.SetScale(2);
  Text& text = field.Add<Text>();
  text.fontSize = 20;
  text.text = "AB";
  const Vec2 p = Utils::Main::GetPosAtText(2, &text, 2, 10);
  // B has its centre at (16.5, 12). The centre is halved, the added 10 and 4 are not, and the sum
  // is doubled: x is 36.5 and y is 40.
  EXPECT_FLOAT_EQ(p.x, 2 * (16.5f / 2 + 10));
  EXPECT_FLOAT_EQ(p.y, 2 * (12.0f / 2 + 10 + 4));
}

}  // namespace
}  // namespace wp

/*
 * Checks which control lies under a point and how pointer input drives buttons, sliders, lists and
 * text fields. The first tests ask HitTest and HitTestButton directly; the others play Down, Move
 * and Up sequences through a PointerInput on the same stage. Handlers set by AddButton append
 * "name:event" to the shared `events` list, so a test can compare what fired and in which order.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

// A 720x1280 stage with two overlapping buttons, a popup layer and a list.
class InputTest : public ::testing::Test {
 protected:
  Node stage{"Stage"};
  std::vector<std::string> events;

  Node& AddButton(Node& parent, const std::string& name, float x, float y, float w, float h) {
    Node& n = parent.AddChild(name);
    n.SetRect(x, y, w, h);
    Button& b = n.Add<Button>();
    // The name is captured by value, since the argument may be a temporary that is gone when the
    // handler runs.
    b.onClick = {&n, [this, name] { events.push_back(name + ":click"); }};
    b.onPointerDown = {&n, [this, name] { events.push_back(name + ":down"); }};
    b.onPointerUp = {&n, [this, name] { events.push_back(name + ":up"); }};
    return n;
  }

  void SetUp() override { stage.SetSize(720, 1280); }
};

TEST_F(InputTest, TheTopMostActiveControlIsHit) {
  Node& under = AddButton(stage, "under", 100, 100, 200, 200);
  Node& over = AddButton(stage, "over", 150, 150, 200, 200);
  Node& label = stage.AddChild("label");  // no input component: transparent to taps
  label.SetRect(0, 0, 720, 1280);
  label.Add<Text>();

  EXPECT_EQ(HitTest(stage, {160, 160}), &over);
  EXPECT_EQ(HitTest(stage, {120, 120}), &under);
  EXPECT_EQ(HitTest(stage, {500, 500}), nullptr);
  // Later siblings lie on top, so moving `over` to the front of the list puts it beneath `under`.
  over.SetAsFirstSibling();
  EXPECT_EQ(HitTest(stage, {160, 160}), &under);
  under.SetActive(false);
  EXPECT_EQ(HitTest(stage, {160, 160}), &over);
  // An inactive parent takes its whole subtree out of hit testing, although `over` itself is still
  // active.
  stage.SetActive(false);
  EXPECT_EQ(HitTest(stage, {160, 160}), nullptr);
}

TEST_F(InputTest, MasksAndDisabledButtonsBlockWhatIsBelow) {
  Node& play = AddButton(stage, "play", 100, 100, 200, 200);
  Node& popup = stage.AddChild("popup");
  Node& backdrop = popup.AddChild("backdrop");
  backdrop.SetRect(0, 0, 720, 1280);
  Node& close = AddButton(popup, "close", 600, 100, 80, 80);

  EXPECT_EQ(HitTestButton(stage, {150, 150}), &play);  // popup without a mask: play is reachable
  backdrop.SetInputMask(true);
  EXPECT_EQ(HitTest(stage, {150, 150}), &backdrop);
  // The search for a button stops at the mask and does not go on to `play` below it.
  EXPECT_EQ(HitTestButton(stage, {150, 150}), nullptr);
  EXPECT_EQ(HitTestButton(stage, {620, 120}), &close);  // above the mask
  // A disabled button still takes the hit, so a tap on it does not fall through to what lies
  // beneath.
  close.Get<Button>()->interactable = false;
  EXPECT_EQ(HitTest(stage, {620, 120}), &close);
  EXPECT_EQ(HitTestButton(stage, {620, 120}), nullptr);
  popup.SetActive(false);
  EXPECT_EQ(HitTestButton(stage, {150, 150}), &play);
}

TEST_F(InputTest, ScrollViewsClipTheirChildrenAndTransformsAreRespected) {
  Node& list = stage.AddChild("list");
  list.SetRect(0, 200, 720, 400);
  Node& content = list.AddChild("content");
  content.SetSize(720, 2000);
  list.Add<ScrollView>().SetContent(&content);
  // The list starts at y 200 and the row at 500 inside it, so the row covers 700 to 800 on the
  // stage, while the list ends at 600.
  Node& row = AddButton(content, "row", 0, 500, 720, 100);  // starts below the viewport

  EXPECT_EQ(HitTest(stage, {10, 750}), nullptr);  // under the row, but clipped
  EXPECT_EQ(HitTest(stage, {10, 550}), &list);
  // 500 - 400 = 100 inside the list, which is 300 to 400 on the stage, so a tap at y 350 now
  // reaches the row.
  list.Get<ScrollView>()->SetOffset(400);  // row now at 100..200 inside the list
  EXPECT_EQ(HitTestButton(stage, {10, 350}), &row);

  // A scaled and rotated button is hit where it is drawn.
  Node& knob = AddButton(stage, "knob", 0, 0, 100, 20);
  knob.SetPivot({0.5f, 0.5f});
  knob.SetPosition(360, 1000);
  // Turned about its centre at (360, 1000), the 100x20 button covers x 350 to 370 and y 950 to
  // 1050. The point (360, 1040) is inside only because of the turn, and (400, 1000) would be
  // inside only without it.
  knob.SetRotation(90);
  EXPECT_EQ(HitTestButton(stage, {360, 1040}), &knob);
  EXPECT_EQ(HitTestButton(stage, {400, 1000}), nullptr);
}

TEST_F(InputTest, ClickNeedsReleaseOverTheSameButton) {
  AddButton(stage, "a", 0, 0, 100, 100);
  AddButton(stage, "b", 200, 0, 100, 100);
  PointerInput input(stage);
  input.Down({50, 50});
  input.Up({60, 60});
  input.Down({50, 50});
  // The press stays with "a": it still gets its up event, and "b" gets none at all.
  input.Move({250, 50});
  input.Up({250, 50});  // released over another button: no click on either
  EXPECT_EQ(events, (std::vector<std::string>{"a:down", "a:up", "a:click", "a:down", "a:up"}));
}

TEST_F(InputTest, DraggingAListScrollsItInsteadOfClickingARow) {
  Node& list = stage.AddChild("list");
  list.SetRect(0, 0, 720, 400);
  Node& content = list.AddChild("content");
  content.SetSize(720, 1000);
  list.Add<ScrollView>().SetContent(&content);
  AddButton(content, "row", 0, 0, 720, 100);
  PointerInput input(stage);

  input.Down({100, 50});
  input.Move({100, 45});  // within the threshold: still a tap
  input.Up({100, 45});
  input.Down({100, 90});
  // The drag runs from y 90 to y 10, and the offset of 80 is that full distance, including the
  // part before it was recognised as a drag. The 5 pixels of the earlier tap add nothing.
  input.Move({100, 60});
  input.Move({100, 10});
  input.Up({100, 10});
  EXPECT_EQ(events, (std::vector<std::string>{"row:down", "row:up", "row:click", "row:down", "row:up"}));
  EXPECT_FLOAT_EQ(list.Get<ScrollView>()->Offset(), 80);
  // The wheel adds to the current offset: 80 + 40 = 120.
  input.Wheel({100, 100}, 40);
  EXPECT_FLOAT_EQ(list.Get<ScrollView>()->Offset(), 120);
}

TEST_F(InputTest, SlidersFollowThePointer) {
  Node& volume = stage.AddChild("volume");
  volume.SetRect(100, 100, 200, 40);
  Slider& s = volume.Add<Slider>();
  PointerInput input(stage);
  // The value is the pointer's share of the width: (150 - 100) / 200 = 0.25. At x 400 it would be
  // 1.5 and is clamped to 1.
  input.Down({150, 120});
  EXPECT_FLOAT_EQ(s.Value(), 0.25f);
  input.Move({400, 500});  // dragging keeps the slider even off its rect
  EXPECT_FLOAT_EQ(s.Value(), 1.0f);
  // The release position counts as well: (200 - 100) / 200 = 0.5.
  input.Up({200, 500});
  EXPECT_FLOAT_EQ(s.Value(), 0.5f);
  input.Move({100, 120});  // not pressed any more
  EXPECT_FLOAT_EQ(s.Value(), 0.5f);
}

TEST_F(InputTest, TappingAFieldFocusesItAndTappingElsewhereEndsTheEdit) {
  Node& name = stage.AddChild("name");
  name.SetRect(0, 0, 400, 80);
  InputField& field = name.Add<InputField>();
  // The dash tells a handler that never ran from one that reported an empty text.
  std::string ended = "-";
  field.onEndEdit = {&name, [&](const std::string& t) { ended = t; }};
  PointerInput input(stage);
  input.Down({10, 10});
  input.Up({10, 10});
  ASSERT_EQ(input.Focused(), &field);
  field.Type("Zé");
  input.Down({500, 500});
  input.Up({500, 500});
  EXPECT_EQ(input.Focused(), nullptr);
  EXPECT_EQ(ended, "Zé");
}

TEST_F(InputTest, AButtonMayDestroyItselfFromItsHandlers) {
  Node& close = AddButton(stage, "close", 0, 0, 100, 100);
  // Replaces the handler set by AddButton, so no "close:up" is recorded, and is owned by the
  // stage, which outlives the button. A click would normally follow the up event, but the button
  // is gone by then, so "close:down" is the only entry.
  close.Get<Button>()->onPointerUp = {&stage, [&] { close.Destroy(); }};
  PointerInput input(stage);
  input.Down({50, 50});
  input.Up({50, 50});
  EXPECT_EQ(stage.ChildCount(), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"close:down"}));
}

}  // namespace
}  // namespace wp

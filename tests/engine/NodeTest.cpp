#include "engine/Node.h"

#include "engine/Loop.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wp {
namespace {

using Events = std::vector<std::string>;

// Records its hooks as "name:hook".
class Recorder : public Behaviour {
 public:
  explicit Recorder(Events* events) : events_(events) {}
  std::function<void()> onEnable, onDisable;

 protected:
  void Awake() override { Add("awake"); }
  void OnEnable() override {
    Add("enable");
    if (onEnable) onEnable();
  }
  void OnDisable() override {
    Add("disable");
    if (onDisable) onDisable();
  }
  void OnDestroy() override { Add("destroy"); }

 private:
  void Add(const char* what) { events_->push_back(GetNode().Name() + ":" + what); }
  Events* events_;
};

class NodeTest : public ::testing::Test {
 protected:
  Events events;  // outlives root, whose destruction still records
  Node root{"Root"};
};

TEST_F(NodeTest, FindWalksPathsOfNamesInSiblingOrder) {
  Node& board = root.AddChild("Board");
  board.AddChild("Row1");
  Node& row3 = board.AddChild("Row3");
  Node& text = row3.AddChild("Text");
  board.AddChild("Row3").AddChild("Text");  // a later duplicate is not found first
  struct Case {
    const char* path;
    Node* expected;
  };
  for (Case c : {Case{"Board/Row3/Text", &text}, Case{"Board", &board}, Case{"Board/Row2", nullptr},
                 Case{"Board//Row3", nullptr}, Case{"", nullptr}, Case{"Board/Row3/Text/More", nullptr}}) {
    EXPECT_EQ(root.Find(c.path), c.expected) << c.path;
  }
  EXPECT_EQ(text.Path(), "Root/Board/Row3/Text");
}

TEST_F(NodeTest, SiblingOrderCanBeChanged) {
  for (const char* n : {"a", "b", "c", "d"}) root.AddChild(n);
  auto order = [&] {
    std::string s;
    for (std::size_t i = 0; i < root.ChildCount(); ++i) s += root.Child(i)->Name();
    return s;
  };
  root.Find("a")->SetAsLastSibling();
  EXPECT_EQ(order(), "bcda");
  root.Find("d")->SetSiblingIndex(0);
  EXPECT_EQ(order(), "dbca");
  root.Find("b")->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(order(), "dcab");
  EXPECT_EQ(root.Find("a")->SiblingIndex(), 2);
}

TEST_F(NodeTest, SetParentMovesAndRefusesCycles) {
  support::LogCapture log;
  Node& a = root.AddChild("a");
  Node& b = a.AddChild("b");
  Node& c = root.AddChild("c");
  EXPECT_FALSE(a.SetParent(b));
  EXPECT_FALSE(a.SetParent(a));
  EXPECT_FALSE(root.SetParent(a));  // a root belongs to whoever made it
  EXPECT_EQ(log.Errors(), 3);
  EXPECT_TRUE(b.SetParent(c));
  EXPECT_EQ(root.Find("c/b"), &b);
  EXPECT_EQ(a.ChildCount(), 0u);
  std::unique_ptr<Node> taken = c.Detach();
  EXPECT_EQ(taken.get(), &c);
  EXPECT_EQ(c.Parent(), nullptr);
  EXPECT_EQ(root.FindChild("c"), nullptr);
}

TEST_F(NodeTest, SetParentOfAMiddleChildKeepsItsSiblings) {
  Node& from = root.AddChild("from");
  Node& x = from.AddChild("x");
  Node& y = from.AddChild("y");
  Node& z = from.AddChild("z");
  Node& to = root.AddChild("to");
  EXPECT_TRUE(y.SetParent(to));
  ASSERT_EQ(from.ChildCount(), 2u);
  EXPECT_EQ(from.Child(0), &x);
  EXPECT_EQ(from.Child(1), &z);
  EXPECT_EQ(to.Child(0), &y);
}

TEST_F(NodeTest, EnableAndDisableFollowActiveInHierarchy) {
  Node& parent = root.AddChild("p");
  Node& child = parent.AddChild("c");
  child.AddBehaviour<Recorder>(&events);
  EXPECT_EQ(events, (Events{"c:awake", "c:enable"}));
  events.clear();

  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.Active());
  child.SetActive(false);  // no change in hierarchy: no hook
  child.SetActive(true);
  parent.SetActive(true);
  EXPECT_EQ(events, (Events{"c:disable", "c:enable"}));
  events.clear();

  // A child that is off stays off when its parent comes back.
  child.SetActive(false);
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(events, (Events{"c:disable"}));
  events.clear();

  // Added to an inactive node: Awake only. Moving under an active parent enables it.
  Node& hidden = root.AddChild("h");
  hidden.SetActive(false);
  Node& inner = hidden.AddChild("i");
  inner.AddBehaviour<Recorder>(&events);
  EXPECT_EQ(events, (Events{"i:awake"}));
  inner.SetParent(root);
  EXPECT_EQ(events, (Events{"i:awake", "i:enable"}));
}

TEST_F(NodeTest, HooksMayChangeTheTreeWhileActivityPropagates) {
  Node& a = root.AddChild("a");
  Node& b = root.AddChild("b");
  Node& c = a.AddChild("c");
  auto& ra = a.AddBehaviour<Recorder>(&events);
  b.AddBehaviour<Recorder>(&events);
  auto& rc = c.AddBehaviour<Recorder>(&events);
  events.clear();

  // Disabling c destroys the sibling b; enabling a turns a back off at once.
  rc.onDisable = [&] { b.Destroy(); };
  ra.onEnable = [&] { a.SetActive(false); };
  root.SetActive(false);
  EXPECT_EQ(events, (Events{"c:disable", "b:disable", "b:destroy", "a:disable"}));
  EXPECT_EQ(root.ChildCount(), 1u);
  events.clear();
  rc.onDisable = nullptr;
  root.SetActive(true);
  // a enabled, its hook switched it off again before c was reached: c never enabled.
  EXPECT_EQ(events, (Events{"a:enable", "a:disable"}));
  EXPECT_FALSE(a.ActiveInHierarchy());
  EXPECT_FALSE(c.ActiveInHierarchy());
}

TEST_F(NodeTest, DestroyRunsDisableThenDestroysChildrenFirstAndDropsTheirWork) {
  Loop loop;
  Node& panel = root.AddChild("panel");
  Node& button = panel.AddChild("button");
  panel.AddBehaviour<Recorder>(&events);
  auto& onButton = button.AddBehaviour<Recorder>(&events);
  events.clear();

  int ran = 0;
  loop.Delay(button.Ref(), 0.1, [&] { ++ran; });
  loop.Delay(onButton.Ref(), 0.1, [&] { ++ran; });
  loop.AddUpdate(panel.Ref(), [&](double) { ++ran; });
  Observer<Node> watch(&button);
  Observer<Recorder> watchBehaviour(&onButton);

  panel.Destroy();
  EXPECT_EQ(events, (Events{"button:disable", "panel:disable", "button:destroy", "panel:destroy"}));
  EXPECT_FALSE(watch);
  EXPECT_FALSE(watchBehaviour);
  EXPECT_EQ(root.ChildCount(), 0u);
  loop.Advance(0.5);
  EXPECT_EQ(ran, 0);

  // A root is not destroyed by Destroy: its owner deletes it.
  support::LogCapture log;
  root.Destroy();
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(NodeTest, DeletingARootDisablesAndDestroysItsTree) {
  auto top = std::make_unique<Node>("top");
  top->AddChild("kid").AddBehaviour<Recorder>(&events);
  top->AddBehaviour<Recorder>(&events);
  events.clear();
  top.reset();
  EXPECT_EQ(events, (Events{"kid:disable", "top:disable", "kid:destroy", "top:destroy"}));
}

TEST_F(NodeTest, TransformsComposeAroundPivots) {
  // A 200x100 panel centred at (360, 640), scaled 2x; a child box at (10, 20) inside it.
  Node& panel = root.AddChild("panel");
  panel.SetPivot({0.5f, 0.5f});
  panel.SetRect(260, 590, 200, 100);
  EXPECT_EQ(panel.Position(), (Vec2{360, 640}));
  panel.SetScale(2);
  Node& child = panel.AddChild("child");
  child.SetRect(10, 20, 30, 30);

  // Box corner (0,0) of the panel maps to centre - scale * half size.
  EXPECT_EQ(panel.ToWorld({0, 0}), (Vec2{160, 540}));
  EXPECT_EQ(child.WorldPosition(), (Vec2{180, 580}));
  EXPECT_TRUE(child.Contains({181, 581}));
  EXPECT_FALSE(child.Contains({179, 581}));

  ASSERT_TRUE(child.SetWorldPosition({200, 600}));
  EXPECT_EQ(child.Position(), (Vec2{20, 30}));

  // A quarter turn clockwise about the centre: the top-left corner goes to the top-right.
  panel.SetScale(1);
  panel.SetRotation(90);
  Vec2 corner = panel.ToWorld({0, 0});
  EXPECT_NEAR(corner.x, 410, 1e-3);
  EXPECT_NEAR(corner.y, 540, 1e-3);

  // A collapsed parent has no inverse: nothing inside it can be hit or placed.
  panel.SetScale(0);
  EXPECT_FALSE(child.Contains(child.WorldPosition()));
  EXPECT_FALSE(child.SetWorldPosition({1, 1}));
}

TEST_F(NodeTest, OpacityMultipliesDownTheTreeAndIsClamped) {
  Node& group = root.AddChild("group");
  Node& leaf = group.AddChild("leaf");
  root.SetOpacity(0.5f);
  group.SetOpacity(0.5f);
  leaf.SetOpacity(2.0f);
  EXPECT_FLOAT_EQ(leaf.Opacity(), 1.0f);
  EXPECT_FLOAT_EQ(leaf.EffectiveOpacity(), 0.25f);
  group.SetOpacity(-1);
  EXPECT_FLOAT_EQ(leaf.EffectiveOpacity(), 0.0f);
}

TEST_F(NodeTest, OneComponentOfEachKind) {
  Text& t = root.Add<Text>();
  t.text = "hi";
  EXPECT_EQ(&root.Add<Text>(), &t);
  EXPECT_EQ(root.Get<Text>()->text, "hi");
  EXPECT_EQ(&t.GetNode(), &root);
  EXPECT_EQ(root.Get<Image>(), nullptr);
  root.Remove<Text>();
  EXPECT_EQ(root.Get<Text>(), nullptr);
}

}  // namespace
}  // namespace wp

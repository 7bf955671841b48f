/*
 * Follows layout JSON through to live nodes: text is parsed into a Layout, the Layout is
 * instantiated under a parent node, and a Binder then looks up nodes and components in that tree
 * by path. One shared popup description feeds both the property checks and the binder checks,
 * while a table of malformed snippets covers rejection. Parse and Load report failure through a
 * false result and an error string, whereas Binder carries on and collects its errors in a list.
 */
#include "engine/Layout.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace wp {
namespace {

// Two tests assert on this data, so an edit here must be matched in both. Names and nesting matter
// as much as values: lookups use paths such as BackImage/Title, and Backdrop must stay the first
// child. The binder test also relies on BackImage having no child called Ok and on Title having no
// button.
const char* kPopup = R"({
  "name": "GameSetPopup",
  "rect": [0, 0, 720, 1280],
  "active": false,
  "children": [
    { "name": "Backdrop", "rect": [0, 0, 720, 1280], "mask": true,
      "image": { "color": "#000000B3" } },
    { "name": "BackImage", "rect": [60, 340, 600, 600], "pivot": [0.5, 0.5], "scale": 0.5, "rotation": 5,
      "opacity": 0.75, "image": { "sprite": "panel", "fill": "horizontal", "fillAmount": 0.5 },
      "children": [
        { "name": "Title", "rect": [0, 20, 600, 60],
          "text": { "text": "Settings", "size": 40, "bold": true, "color": "#1F2340", "align": "center",
                    "valign": "middle", "wrap": true, "outline": "#FFFFFF", "outlineWidth": 2,
                    "shrink": true, "minSize": 20 } },
        { "name": "Close", "rect": [520, 10, 70, 70], "scale": [1, 2], "button": { "interactable": false } },
        { "name": "Name", "rect": [50, 120, 500, 80],
          "input": { "text": "Player", "placeholder": "Your name", "limit": 4 } },
        { "name": "Music", "rect": [50, 220, 500, 40], "slider": { "value": 0.8 } },
        { "name": "List", "rect": [50, 300, 500, 250], "scroll": { "content": "Viewport/Content" },
          "children": [ { "name": "Viewport", "children": [ { "name": "Content", "rect": [0, 0, 500, 900] } ] } ] }
      ] }
  ]
})";

TEST(LayoutTest, InstantiatesTheWholeTreeWithItsProperties) {
  support::LogCapture log;
  auto layout = Layout::Parse(kPopup, "layouts/GameSetPopup.json");
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->RootName(), "GameSetPopup");
  Node layer("PopupModlue");
  Node& popup = layout->Instantiate(layer);
  EXPECT_EQ(log.Errors(), 0);

  EXPECT_FALSE(popup.Active());
  ASSERT_EQ(popup.ChildCount(), 2u);
  EXPECT_EQ(popup.Child(0)->Name(), "Backdrop");  // sibling order kept
  EXPECT_TRUE(popup.Child(0)->InputMask());
  // With eight hex digits the last pair is alpha, so #000000B3 is black with alpha 0xB3. The
  // six-digit outline colour checked below gets alpha 255.
  EXPECT_EQ(popup.Child(0)->Get<Image>()->color, (Color{0, 0, 0, 0xB3}));

  Node* panel = popup.Find("BackImage");
  ASSERT_TRUE(panel);
  // For x, 60 + 0.5 * 600 = 360; for y, 340 + 0.5 * 600 = 640. The node's own scale of 0.5 plays
  // no part in its position.
  EXPECT_EQ(panel->Position(), (Vec2{360, 640}));  // rect corner + pivot * size
  // A single number in the JSON scales both axes; the Close node below gives an array to set them
  // separately.
  EXPECT_EQ(panel->Scale(), (Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(panel->Rotation(), 5);
  EXPECT_FLOAT_EQ(panel->Opacity(), 0.75f);
  EXPECT_EQ(panel->Get<Image>()->sprite, "panel");
  EXPECT_EQ(panel->Get<Image>()->fill, Image::Fill::Horizontal);

  const Text* title = popup.Find("BackImage/Title")->Get<Text>();
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text, "Settings");
  EXPECT_FLOAT_EQ(title->fontSize, 40);
  EXPECT_TRUE(title->bold && title->wrap && title->shrinkToFit);
  EXPECT_EQ(title->align, HAlign::Center);
  EXPECT_EQ(title->valign, VAlign::Middle);
  EXPECT_EQ(title->outlineColor, (Color{255, 255, 255, 255}));
  EXPECT_EQ(&title->GetNode(), popup.Find("BackImage/Title"));

  Node* close = popup.Find("BackImage/Close");
  EXPECT_EQ(close->Scale(), (Vec2{1, 2}));
  EXPECT_FALSE(close->Get<Button>()->interactable);
  const InputField* name = popup.Find("BackImage/Name")->Get<InputField>();
  // "Player" has six characters and the limit is 4, so the initial text is shortened instead of
  // the layout being rejected.
  EXPECT_EQ(name->GetText(), "Play");  // cut to the limit
  EXPECT_EQ(name->placeholder, "Your name");
  EXPECT_FLOAT_EQ(popup.Find("BackImage/Music")->Get<Slider>()->Value(), 0.8f);
  const ScrollView* list = popup.Find("BackImage/List")->Get<ScrollView>();
  ASSERT_TRUE(list);
  // The content path in the JSON is relative to the node that holds the scroll, here List, and not
  // to the layout's root.
  EXPECT_EQ(list->Content(), popup.Find("BackImage/List/Viewport/Content"));

  // Each instantiation is a fresh copy.
  Node& second = layout->Instantiate(layer);
  EXPECT_NE(&second, &popup);
  EXPECT_EQ(layer.ChildCount(), 2u);
  // Writing through the second copy and reading the first one's title shows that the two trees
  // share no Text component.
  second.Find("BackImage/Title")->Get<Text>()->text = "changed";
  EXPECT_EQ(title->text, "Settings");
}

TEST(LayoutTest, EveryFaultIsAnErrorNamingTheLayoutAndTheNode) {
  // Each part must occur somewhere in the error message, so wording around the parts can change
  // without breaking a case.
  struct Case {
    const char* json;
    std::vector<std::string> parts;
  };
  // A faulty node is named by its path from the layout's root, as in 'A/C'. One that has no usable
  // name gets a placeholder: '<root>' at the top, or '<child 1>' for the second array element,
  // since the index counts from zero.
  const std::vector<Case> cases = {
      {"{\"name\": \"A\",\n \"rect\": [0, 0,, 1]}", {"'home.json' is not valid JSON", "line 2"}},
      {R"({"rect": [0, 0, 1, 1]})", {"node '<root>'", "\"name\""}},
      {R"({"name": "A/B"})", {"\"name\""}},
      {R"({"name": "A", "colour": "#FFFFFF"})", {"node 'A'", "unknown property 'colour'"}},
      {R"({"name": "A", "text": {"colour": "#FFFFFF"}})", {"node 'A'", "unknown property 'colour' in text"}},
      {R"({"name": "A", "sprite": {}})", {"unknown property 'sprite'"}},
      {R"({"name": "A", "rect": [0, 0, 10]})", {"'rect' must be an array of 4 numbers"}},
      {R"({"name": "A", "active": "yes"})", {"'active' must be true or false"}},
      {R"({"name": "A", "image": {"color": "white"}})", {"'image.color' must be a colour"}},
      {R"({"name": "A", "text": {"align": "middle"}})", {"'text.align' must be one of", "\"center\""}},
      {R"({"name": "A", "input": {"limit": -1}})", {"'input.limit' must be a whole number"}},
      {R"({"name": "A", "children": {}})", {"'children' must be an array"}},
      {R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "text": {"size": "big"}}]})",
       {"node 'A/C'", "'text.size' must be a number"}},
      {R"({"name": "A", "children": [{"name": "B"}, 7]})", {"node 'A/<child 1>'", "must be an object"}},
      {R"({"name": "A", "scroll": {"content": "Viewport/Content"}, "children": [{"name": "Viewport"}]})",
       {"node 'A'", "scroll content 'Viewport/Content'"}},
      {"[1, 2]", {"a node must be an object"}},
  };
  for (const Case& c : cases) {
    // A new capture per case keeps the count at one error each, instead of adding up over the
    // table.
    support::LogCapture log;
    std::string error;
    EXPECT_FALSE(Layout::Parse(c.json, "home.json", &error)) << c.json;
    EXPECT_EQ(log.Errors(), 1) << c.json;
    EXPECT_NE(error.find("layout 'home.json'"), std::string::npos) << error;
    for (const std::string& part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << error << " | " << part;
  }
}

TEST(LayoutTest, LoadsFromAFile) {
  // The process id in the directory name keeps test processes running at the same time from
  // writing to or deleting each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("wp-layout-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "tip.json").string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Load opens the file. The accented letter checks that non-ASCII text comes through unchanged.
  std::ofstream(path) << R"({"name": "GameTips", "text": {"text": "Olá"}})";
  auto layout = Layout::Load(path);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->Source(), path);
  Node root;
  EXPECT_EQ(layout->Instantiate(root).Get<Text>()->text, "Olá");

  support::LogCapture log;
  std::string error;
  EXPECT_FALSE(Layout::Load((dir / "missing.json").string(), &error));
  // The closing quote straight after the file name ties the match to the end of the quoted path,
  // so the message must name the file itself and not just its directory.
  EXPECT_NE(error.find("missing.json' cannot be read"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(BinderTest, BindsByPathAndFailsLoudlyOnMissingNodesAndComponents) {
  auto layout = Layout::Parse(kPopup, "layouts/GameSetPopup.json");
  ASSERT_TRUE(layout);
  Node layer("PopupModlue");
  Node& popup = layout->Instantiate(layer);

  // Capturing starts after the tree is built, so the final count of two covers the binder's
  // lookups alone.
  support::LogCapture log;
  Binder bind(popup, "layouts/GameSetPopup.json");
  EXPECT_EQ(bind.Find(""), &popup);
  EXPECT_TRUE(bind.Get<Button>("BackImage/Close"));
  EXPECT_TRUE(bind.Get<Text>("BackImage/Title"));
  EXPECT_TRUE(bind.Ok());

  // A failed lookup gives a null result and adds one error, and the binder stays usable
  // afterwards. The two calls fail differently: Ok does not exist, while Title exists but lacks a
  // Button.
  EXPECT_FALSE(bind.Get<Button>("BackImage/Ok"));
  EXPECT_FALSE(bind.Get<Button>("BackImage/Title"));
  EXPECT_FALSE(bind.Ok());
  ASSERT_EQ(bind.Errors().size(), 2u);
  // The reported path starts at the topmost ancestor, which is why the layer's name precedes the
  // popup's although the lookup was relative to the popup.
  EXPECT_EQ(bind.Errors()[0],
            "layout 'layouts/GameSetPopup.json': node 'PopupModlue/GameSetPopup/BackImage/Ok' is missing");
  EXPECT_EQ(
      bind.Errors()[1],
      "layout 'layouts/GameSetPopup.json': node 'PopupModlue/GameSetPopup/BackImage/Title' has no Button component");
  EXPECT_EQ(log.Errors(), 2);
}

}  // namespace
}  // namespace wp

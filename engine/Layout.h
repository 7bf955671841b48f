#pragma once
// Layouts: a screen or popup described as JSON and instantiated into nodes, like a prefab.
//
// A layout file holds one node object; every key is optional except "name":
//
//   {
//     "name": "GameSetPopup",         node name: not empty, no '/'
//     "rect": [x, y, w, h],           box in the parent's space: top-left corner and size (default 0s)
//     "pivot": [px, py],              centre of scale and rotation, 0..1 of the size (default [0, 0])
//     "scale": 1,                     a number or [sx, sy] (default 1)
//     "rotation": 0,                  degrees, clockwise
//     "opacity": 1,                   opacity group, 0..1
//     "active": true,
//     "mask": false,                  swallows pointer input for everything drawn below it
//     "text":   { "text": "", "size": 32, "bold": false, "color": "#FFFFFF",
//                 "align": "left" | "center" | "right", "valign": "top" | "middle" | "bottom",
//                 "wrap": false, "outline": "#000000", "outlineWidth": 0,
//                 "shrink": false, "minSize": 10 },
//     "image":  { "sprite": "", "color": "#FFFFFF", "nativeSize": false,
//                 "fill": "none" | "horizontal" | "vertical" | "radial", "fillAmount": 1 },
//     "button": { "interactable": true },
//     "input":  { "text": "", "placeholder": "", "limit": 0, "interactable": true },
//     "scroll": { "content": "Viewport/Content" },   path of the content node below this node
//     "slider": { "value": 0, "interactable": true },
//     "animation": { "clips": { "name": { "length": 1, "tracks": [ ... ] } },
//                    "play": "", "loop": false },   keyframe clips, see Animation.h
//     "children": [ { ...node... }, ... ]          in sibling order: later ones draw on top
//   }
//
// Colours are "#RRGGBB" or "#RRGGBBAA". Unknown keys, wrong types and bad values are errors:
// a layout is either valid as a whole or not built at all. Errors name the layout's source and
// the node's path.
//
// Controllers then bind their fields by path through a Binder, which logs every missing node or
// component as an error naming the layout, and reports failure through Ok().
#include "engine/Node.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class Layout {
 public:
  struct NodeDef;

  // Parses and checks a layout. On any fault returns nullptr, logs the error and, if given,
  // stores it in *error. `source` names the layout in messages (normally its file name).
  static std::shared_ptr<const Layout> Parse(std::string_view json, const std::string& source,
                                             std::string* error = nullptr);
  // Reads and parses a layout file.
  static std::shared_ptr<const Layout> Load(const std::string& path, std::string* error = nullptr);

  ~Layout();
  const std::string& Source() const { return source_; }
  const std::string& RootName() const;

  // Builds a fresh copy of the tree as the last child of parent and returns its root.
  Node& Instantiate(Node& parent) const;

 private:
  Layout() = default;
  std::string source_;
  std::unique_ptr<NodeDef> root_;
};

class Binder {
 public:
  // Binds under `root`; `source` names the layout in error messages.
  Binder(Node& root, std::string source);

  // The node at a path below the root ("" is the root itself), or nullptr with an error.
  Node* Find(std::string_view path);
  // The component C on the node at a path, or nullptr with an error.
  template <class C>
  C* Get(std::string_view path) {
    Node* n = Find(path);
    if (!n) return nullptr;
    C* c = n->Get<C>();
    if (!c) Fail(path, std::string("has no ") + ComponentName(static_cast<C*>(nullptr)) + " component");
    return c;
  }

  // False once anything failed to bind.
  bool Ok() const { return errors_.empty(); }
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  void Fail(std::string_view path, const std::string& what);
  static const char* ComponentName(Text*) { return "Text"; }
  static const char* ComponentName(Image*) { return "Image"; }
  static const char* ComponentName(Button*) { return "Button"; }
  static const char* ComponentName(InputField*) { return "InputField"; }
  static const char* ComponentName(ScrollView*) { return "ScrollView"; }
  static const char* ComponentName(Slider*) { return "Slider"; }

  Observer<Node> root_;
  std::string source_;
  std::vector<std::string> errors_;
};

}  // namespace wp

/*
 * Flattens a node tree into one JSON array. A depth-first walk appends each node's entry, then
 * takes its children in index order, so a subtree forms one unbroken run in the result. Nothing is
 * kept between calls.
 */
#include "app/Dump.h"

#include <algorithm>
#include <cmath>

namespace wp::app {
namespace {

// Halves go away from zero: 1.239 becomes 1.24 and -0.126 becomes -0.13.
double Round(double v) { return std::round(v * 100.0) / 100.0; }

nlohmann::json Pair(Vec2 v) { return nlohmann::json::array({Round(v.x), Round(v.y)}); }

void Walk(const Node& n, nlohmann::json& out) {
  out.push_back(DumpNode(n));
  for (std::size_t i = 0; i < n.ChildCount(); ++i) Walk(*n.Child(i), out);
}

}  // namespace

nlohmann::json DumpNode(const Node& n) {
  nlohmann::json j;
  j["path"] = n.Path();
  j["active"] = n.ActiveInHierarchy();
  j["position"] = Pair(n.Position());
  j["size"] = Pair(n.Size());
  j["scale"] = Pair(n.Scale());
  j["opacity"] = Round(n.Opacity());
  // Where the box ends up on the stage (its bounds), for checks that need screen places.
  const Affine w = n.LocalToWorld();
  const Vec2 s = n.Size();
  // All four corners are needed once the box is rotated: a 10 x 10 box turned by 45 degrees spans
  // about 14.14 each way.
  const Vec2 c[4] = {w.Apply({0, 0}), w.Apply({s.x, 0}), w.Apply(s), w.Apply({0, s.y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c)
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  j["rect"] = nlohmann::json::array({Round(x0), Round(y0), Round(x1 - x0), Round(y1 - y0)});
  if (n.Rotation() != 0) j["rotation"] = Round(n.Rotation());
  if (const Text* t = n.Get<Text>()) j["text"] = t->text;
  if (const Image* i = n.Get<Image>()) j["sprite"] = i->sprite;
  // Written for every node, unlike the keys of the controls below, which exist only on nodes that
  // have them; a reader must test for those.
  j["button"] = n.Get<Button>() != nullptr;
  if (const Button* b = n.Get<Button>()) j["interactable"] = b->interactable;
  if (const InputField* f = n.Get<InputField>()) {
    j["input"] = f->GetText();
    j["focused"] = f->Focused();
  }
  if (const Slider* sl = n.Get<Slider>()) j["value"] = Round(sl->Value());
  if (const ScrollView* sv = n.Get<ScrollView>()) j["offset"] = Round(sv->Offset());
  if (n.InputMask()) j["mask"] = true;
  return j;
}

nlohmann::json DumpTree(const Node& root) {
  nlohmann::json out = nlohmann::json::array();
  Walk(root, out);
  return out;
}

}  // namespace wp::app

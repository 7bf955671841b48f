#pragma once
// Display helpers of the play session: the counting number, copies of a template node, and the
// point after a character of a laid-out label.
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Tween.h"

#include <vector>

namespace wp::session {

// Counts the label's number from `from` to `to` over 0.5 s, showing whole numbers (with a "+"
// in front when type is 1). Returns the tween, bound to the label's node.
TweenPtr IncreaseAnim(Node& label, int from, int to, int type);

// Makes `count` copies of `templ` under `parent` (destroying its children first unless
// keepExisting) and returns them in creation order; empty for count <= 0.
std::vector<Node*> BatchCreate(Node& parent, const Node& templ, int count, bool keepExisting);

// A deep copy of a node: transform, flags, components and children (no behaviours, no button
// actions), added as the last child of `parent`.
Node& CloneNode(const Node& source, Node& parent);

// The world point just after character `index` (1-based count of characters) of the label as it
// is laid out; the label's left edge for index 0.
Vec2 PointAfterCharacter(const Node& label, std::size_t index);

}  // namespace wp::session

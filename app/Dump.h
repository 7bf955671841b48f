#pragma once
// The node tree as JSON for automation and tests: one object per node in drawing order with its
// path, whether it is active, its text, sprite, position, scale, opacity and controls.
#include "engine/Node.h"

#include <nlohmann/json.hpp>

namespace wp::app {

// Every node under root (root included), parents before children.
nlohmann::json DumpTree(const Node& root);
// One node's entry.
nlohmann::json DumpNode(const Node& node);

}  // namespace wp::app

#pragma once
// The home screen, "HomeScene": built from data/layouts/HomeScene.json with HomeController on
// its root.
#include "engine/Node.h"

namespace wp {

class SceneManager;

inline constexpr const char* kHomeSceneName = "HomeScene";

// Builds the home screen under the scene root and starts it; false (nothing left behind) when
// the layout is missing or lacks a node.
bool BuildHomeScene(Node& sceneRoot);
bool RegisterHomeScene(SceneManager& scenes);

}  // namespace wp

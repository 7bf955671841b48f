#pragma once
// The game screen as a scene: "GameScene" built from the layout of the same name, with its
// controller and companions attached in the order their subscriptions need.
#include "engine/Node.h"

namespace wp {

class SceneManager;

inline constexpr const char* kGameSceneName = "GameScene";

// Builds the game screen under the scene root and starts it; false (nothing left behind) when
// the layout is missing or lacks a node the screen needs.
bool BuildGameScene(Node& sceneRoot);
// Registers "GameScene" with the scene manager.
bool RegisterGameScene(SceneManager& scenes);

}  // namespace wp

/*
 * Builds the game screen from its layout: it instantiates the nodes, attaches a behaviour to each
 * part, then binds and starts the controller. The order matters, because the parts must exist
 * before the controller binds. If a required part is missing, the whole tree is destroyed and the
 * build returns false.
 */
#include "session/GameScene.h"

#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "session/AnswerNodeItem.h"
#include "session/ButtosModule.h"
#include "session/Cursor.h"
#include "session/GameController.h"
#include "session/HitModule.h"
#include "session/InputModule.h"
#include "session/PlayFeedback.h"
#include "session/RoundPanel.h"
#include "ui/GameHeadController.h"
#include "ui/UiLayouts.h"

namespace wp {
namespace {

constexpr const char* kTag = "GameScene";

// An empty path means the root itself. A missing node is logged and gives null, which the caller
// turns into a failed build.
template <class T>
T* Attach(Node& root, const char* path) {
  Node* node = path[0] ? root.Find(path) : &root;
  if (!node) {
    log::Error(kTag, "The game screen's layout has no node '{}'.", path);
    return nullptr;
  }
  return &node->AddBehaviour<T>();
}

}  // namespace

bool BuildGameScene(Node& sceneRoot) {
  std::shared_ptr<const Layout> layout = LoadUiLayout(kGameSceneName);
  if (!layout) return false;
  Node& root = layout->Instantiate(sceneRoot);

  // Companions first: each binds its own nodes when attached, and the score panel subscribes
  // to verdicts before the controller does.
  bool ok = true;
  if (Node* board = root.Find("Board")) {
    for (std::size_t i = 0; i < board->ChildCount(); ++i) board->Child(i)->AddBehaviour<AnswerNodeItem>();
  }
  // `&=` does not short-circuit, so a broken layout gets every missing node logged in one run.
  ok &= GameHeadController::Create(root, 1, SettingVisibleType::Game) != nullptr;  // above the background
  ok &= Attach<InputModule>(root, "InputModule") != nullptr;
  ok &= Attach<HitModule>(root, "WordBar") != nullptr;
  ok &= Attach<ButtosModule>(root, "ScorePanel") != nullptr;
  ok &= Attach<RoundPanel>(root, "RoundPanel") != nullptr;
  // Optional: without these nodes the screen is still built.
  if (Node* stars = root.Find("AllLevelsCard/StarBox/Stars")) stars->AddBehaviour<RoundItem>();
  if (Cursor* cursor = Attach<Cursor>(root, "Cursor")) {
    // The cursor's nodes are set by hand, and before Follow is called.
    cursor->CursorImage = &cursor->GetNode();
    cursor->_SelfText = root.Find("WordBar/SelfAnswer/SelfAnswerText");
    cursor->_Node = root.Find("CursorHome");
    cursor->Follow();
  } else {
    ok = false;
  }
  root.AddBehaviour<PlayFeedback>();
  GameController& game = root.AddBehaviour<GameController>();
  // Bind runs only if every required part was attached, and Start only if Bind succeeds.
  if (!ok || !game.Bind()) {
    log::Error(kTag, "The game screen could not be built from layout '{}'.", layout->Source());
    root.Destroy();
    return false;
  }
  game.Start();
  return true;
}

bool RegisterGameScene(SceneManager& scenes) { return scenes.Register(kGameSceneName, BuildGameScene); }

}  // namespace wp

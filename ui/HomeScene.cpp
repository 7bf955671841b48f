/*
 * Builds the home screen in a fixed order: instantiate the layout, attach HomeController, bind,
 * then start. Start relies on the nodes that Bind found, so a failed Bind destroys the new root
 * and reports false instead.
 */
#include "ui/HomeScene.h"

#include "engine/Layout.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "ui/HomeController.h"
#include "ui/UiLayouts.h"

namespace wp {

bool BuildHomeScene(Node& sceneRoot) {
  std::shared_ptr<const Layout> layout = LoadUiLayout(kHomeSceneName);
  if (!layout) return false;
  Node& root = layout->Instantiate(sceneRoot);
  HomeController& home = root.AddBehaviour<HomeController>();
  if (!home.Bind()) {
    log::Error("HomeScene", "The home screen could not be built from layout '{}'.", layout->Source());
    root.Destroy();
    return false;
  }
  home.Start();
  return true;
}

bool RegisterHomeScene(SceneManager& scenes) { return scenes.Register(kHomeSceneName, BuildHomeScene); }

}  // namespace wp

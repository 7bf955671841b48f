/*
 * Keeps one stage with two kinds of children: a persistent root made once, and the root of the
 * current scene, replaced on each switch. LoadScene only notes the name and posts a single Switch
 * to the loop; Switch then destroys the old root, builds the new one through its factory and
 * reports the outcome by callback. While a factory runs, SceneRoot() is already the new root but
 * CurrentScene() is still empty.
 */
#include "engine/SceneManager.h"

#include "engine/Log.h"
#include "engine/Loop.h"

#include <exception>

namespace wp {

namespace {
constexpr const char* kTag = "Scene";
constexpr float kScreenW = 720, kScreenH = 1280;
}  // namespace

SceneManager::SceneManager(Loop& loop) : loop_(loop), stage_(std::make_unique<Node>("Stage")) {
  stage_->SetSize(kScreenW, kScreenH);
  persistent_ = &stage_->AddChild("Persistent");
  persistent_->SetSize(kScreenW, kScreenH);
}

SceneManager::~SceneManager() = default;

bool SceneManager::Register(const std::string& name, Factory factory) {
  if (name.empty() || !factory) {
    log::Error(kTag, "Register needs a scene name and a factory");
    return false;
  }
  // emplace leaves an existing entry alone, so the first factory registered under a name stays.
  if (!factories_.emplace(name, std::move(factory)).second) {
    log::Error(kTag, "scene \"{}\" is already registered", name);
    return false;
  }
  return true;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    log::Error(kTag, "LoadScene(\"{}\"): no such scene is registered", name);
    return false;
  }
  pending_ = name;
  // Asking for "HomeScene" and then "GameScene" before the switch posts one Switch, which finds
  // only "GameScene". Asking for the scene already shown rebuilds it.
  if (!switchPosted_) {
    switchPosted_ = true;
    // The posted call may run after this manager is gone; the observer then reads nullptr and
    // nothing happens.
    Observer<SceneManager> self(this);
    loop_.Post([self] {
      if (SceneManager* m = self.Get()) m->Switch();
    });
  }
  return true;
}

bool SceneManager::KeepAcrossScenes(Node& node) {
  if (&node == persistent_ || node.IsDescendantOf(*persistent_)) return true;
  return node.SetParent(*persistent_);
}

void SceneManager::Switch() {
  // Cleared before anything else runs, so a LoadScene made by the factory or a callback posts a
  // switch of its own.
  switchPosted_ = false;
  const std::string name = std::move(pending_);
  // A moved-from string has unspecified contents, and PendingScene() has to read "" from here on.
  pending_.clear();
  if (Node* old = scene_.Get()) old->Destroy();
  current_.clear();

  Node& root = stage_->AddChild(name);
  root.SetSize(kScreenW, kScreenH);
  root.SetAsFirstSibling();  // under the persistent root
  scene_ = &root;
  bool built = false;
  try {
    built = factories_.at(name)(root);
  } catch (const std::exception& e) {
    log::Error(kTag, "building scene \"{}\" threw: {}", name, e.what());
  } catch (...) {
    log::Error(kTag, "building scene \"{}\" threw", name);
  }
  if (!built) {
    log::Error(kTag, "scene \"{}\" could not be built; it was removed", name);
    // The old scene is already gone, so after a failure there is no scene at all until the next
    // LoadScene. The observer covers a factory that destroyed the root itself.
    if (Node* partial = scene_.Get()) partial->Destroy();
    if (onSceneFailed) {
      auto fn = onSceneFailed;
      fn(name);
    }
    return;
  }
  current_ = name;
  log::Info(kTag, "scene \"{}\" loaded", name);
  if (onSceneLoaded) {
    // Called through a copy, so the callback may replace or clear onSceneLoaded while it runs.
    auto fn = onSceneLoaded;
    fn(name);
  }
}

}  // namespace wp

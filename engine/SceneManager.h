#pragma once
// Scenes by name ("HomeScene", "GameScene"). Loading a scene destroys the old scene's nodes and
// the behaviours (controllers) on them, which drops all their loop work, then builds the new
// scene with its registered factory. The switch waits for the start of the next frame, so a
// button or routine of the old scene that asks for it finishes first. Nodes under the
// persistent root, and objects the application owns, live on.
//
// A screen-bound "Instance" slot is an Observer, set when its object is made; it reads nullptr
// once the object is destroyed with its scene:
//
//   class HomeController : public Behaviour {
//    public:
//     static inline Observer<HomeController> Instance;
//     void Awake() override { Instance = this; }
//   };
#include "engine/Node.h"
#include "engine/Owner.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace wp {

class Loop;

class SceneManager : public Owned {
 public:
  // Builds a scene's nodes and controllers under its root; returns false if it could not.
  using Factory = std::function<bool(Node& sceneRoot)>;

  explicit SceneManager(Loop& loop);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // What the front end draws: the scene's root first, the persistent root on top of it.
  Node& Stage() { return *stage_; }
  Node& PersistentRoot() { return *persistent_; }
  // The current scene's root, named after the scene; nullptr when no scene is loaded.
  Node* SceneRoot() const { return scene_.Get(); }

  // Adds a scene; false (with an error) for an empty or already registered name.
  bool Register(const std::string& name, Factory factory);
  bool HasScene(const std::string& name) const { return factories_.count(name) > 0; }

  // Switches to the scene at the start of the next frame; the last request before then wins.
  // False (with an error) for an unknown scene.
  bool LoadScene(const std::string& name);
  // "" until a scene has been built.
  const std::string& CurrentScene() const { return current_; }
  const std::string& PendingScene() const { return pending_; }

  // Moves a node of the scene under the persistent root so that it survives scene changes.
  bool KeepAcrossScenes(Node& node);

  // Runs after a scene has been built.
  std::function<void(const std::string& name)> onSceneLoaded;
  // Runs after a scene could not be built (and was removed), so the game can say so.
  std::function<void(const std::string& name)> onSceneFailed;

 private:
  void Switch();

  Loop& loop_;
  std::unique_ptr<Node> stage_;
  Node* persistent_ = nullptr;
  Observer<Node> scene_;
  std::map<std::string, Factory> factories_;
  std::string current_;
  std::string pending_;
  bool switchPosted_ = false;
};

}  // namespace wp

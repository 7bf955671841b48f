#pragma once
// The program's flow from launch. Launch makes the controllers that live for the whole run, in
// the start order the game expects: localization (created, started by the global controller),
// GlobalController, AssetController, AudioController, the popup factory and the idle-ad watch.
// The first scene, "BootScene", then starts the game state (content, word lists), the music and
// the login count, shows a loading indication while the content loads, and enters the home
// screen. Shutdown reports the player's balances and saves the store.
#include "engine/Node.h"

#include <memory>

namespace wp {
class AssetController;
class AudioController;
class ClickController;
class GlobalController;
class LocalizationController;
class PopupController;
class SceneManager;
}  // namespace wp

namespace wp::app {

inline constexpr const char* kBootScene = "BootScene";

class Startup {
 public:
  struct Options {
    // Where test ads are drawn; null runs them unseen (headless).
    Node* adLayer = nullptr;
    // The scene entered once the content is in place.
    const char* nextScene = "HomeScene";
  };

  // Registers "BootScene" (and "HomeScene" and "GameScene" unless already there) with the scene
  // manager, which must outlive this object.
  Startup(SceneManager& scenes, Options options);
  // Ends the current scene's nodes first, so that no screen outlives the controllers it uses.
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // The live start-up flow, or null.
  static Startup* Current();

  // Makes the persistent controllers in their start order. Runs once; later calls do nothing.
  void Launch();
  // Called by the front end when the window gains or loses focus.
  void OnFocusChanged(bool hasFocus);
  // Closing the window: the shutdown user properties, the last analytics posts (a wait of at most
  // two seconds, while the HTTP client still exists), then the store saved to disk. Once.
  void Shutdown();

  // --- state of the flow
  // The boot scene has started the game state (once per run).
  bool Booted() const { return m_booted; }
  // The content is in place and the next scene was asked for.
  bool LeftBoot() const { return m_leftBoot; }
  const Options& GetOptions() const { return m_options; }

 private:
  friend class BootController;
  // The boot scene started: the game state, the music and the login count, once per run.
  void OnBootSceneStarted();
  // The content is in place: hide the loading indication and move on.
  void OnContentReady();
  // A scene could not be built: the error card, with the way back.
  void ShowBrokenScene(const std::string& name);

  SceneManager& m_scenes;
  Options m_options;
  bool m_launched = false;
  bool m_booted = false;
  bool m_leftBoot = false;
  bool m_shutDown = false;

  std::unique_ptr<LocalizationController> m_localization;
  std::unique_ptr<GlobalController> m_global;
  std::unique_ptr<AssetController> m_assets;
  std::unique_ptr<AudioController> m_audio;
  std::unique_ptr<PopupController> m_popups;
  std::unique_ptr<ClickController> m_click;
};

// The behaviour on the boot scene's root: starts the flow when the scene starts, animates the
// loading indication and leaves once the content is in place.
class BootController : public Behaviour {
 public:
  // Node names under the boot scene root, for scripts: "Loading", "Loading/LoadingText".
  static constexpr const char* kLoadingText = "Loading/LoadingText";

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Update(double dt);
  Handle m_update;
  double m_elapsed = 0;
  int m_dots = -1;
};

// Builds the boot scene (loading indication and its controller) under the scene root.
bool BuildBootScene(Node& sceneRoot);

}  // namespace wp::app

#include "app/Startup.h"

#include "app/Palette.h"
#include "audio/AudioController.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "frame/EventListener.h"
#include "locale/LocalizationController.h"
#include "services/BridgeController.h"
#include "session/GameScene.h"
#include "state/AssetController.h"
#include "ui/ClickController.h"
#include "ui/ErrorCard.h"
#include "ui/GlobalController.h"
#include "ui/HomeScene.h"
#include "ui/PopupController.h"

#include <string>

namespace wp::app {
namespace {

constexpr std::string_view kTag = "Startup";
Startup* g_current = nullptr;

// How long each step of the loading dots lasts (slower than three changes a second).
constexpr double kDotSeconds = 0.4;

// "Loading..." without its trailing dots, so they can be animated.
std::string LoadingWord() {
  std::string text = LocalizationController::GetLocaleTextForKey("Loading", "Loading...");
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, "\xE2\x80\xA6") == 0) text.resize(text.size() - 3);
  return text;
}

}  // namespace

// --- Startup

Startup::Startup(SceneManager& scenes, Options options) : m_scenes(scenes), m_options(options) {
  if (g_current)
    log::Error(kTag, "A second start-up flow was made; the first one stays in use.");
  else
    g_current = this;
  m_scenes.Register(kBootScene, BuildBootScene);
  if (!m_scenes.HasScene(kGameSceneName)) RegisterGameScene(m_scenes);
  if (!m_scenes.HasScene(kHomeSceneName)) RegisterHomeScene(m_scenes);
  m_scenes.onSceneFailed = [this](const std::string& name) { ShowBrokenScene(name); };
}

// A screen that could not be built: a plain card over the empty stage, leading home, or out of
// the game when the home screen itself is what failed.
void Startup::ShowBrokenScene(const std::string& name) {
  const bool home = name == kHomeSceneName;
  SceneManager* scenes = &m_scenes;
  ErrorCard::Show(m_scenes.PersistentRoot(), LocalizationController::GetLocaleTextForKey("BrokenTitle", "????"),
                  LocalizationController::GetLocaleTextForKey("BrokenSceneText", "????"),
                  LocalizationController::GetLocaleTextForKey(home ? "Quit" : "ButtonHome", "????"), [home, scenes] {
                    if (!home)
                      scenes->LoadScene(kHomeSceneName);
                    else if (Engine().platform)
                      Engine().platform->Quit();
                  });
}

Startup::~Startup() {
  m_scenes.onSceneFailed = nullptr;
  // Screens use the controllers while they go, so they go first.
  if (Node* scene = m_scenes.SceneRoot()) scene->DestroyChildren();
  if (m_launched && !m_shutDown) Shutdown();
  if (m_global) m_global->OnDisable();
  BridgeController::Instance().AdNetwork().SetOverlayParent(nullptr);
  m_click.reset();
  m_popups.reset();
  m_audio.reset();
  m_assets.reset();
  m_global.reset();
  m_localization.reset();
  if (g_current == this) g_current = nullptr;
}

Startup* Startup::Current() { return g_current; }

void Startup::Launch() {
  if (m_launched || g_current != this) return;
  m_launched = true;
  // Localization exists before the global controller starts it.
  m_localization = std::make_unique<LocalizationController>();
  m_global = std::make_unique<GlobalController>();
  m_global->Awake();
  m_global->OnEnable();
  BridgeController::Instance().AdNetwork().SetOverlayParent(m_options.adLayer);
  m_assets = std::make_unique<AssetController>();
  m_assets->Awake();
  m_audio = std::make_unique<AudioController>();
  m_popups = std::make_unique<PopupController>();
  m_click = std::make_unique<ClickController>();
}

void Startup::OnBootSceneStarted() {
  if (!m_launched || m_booted) return;
  m_booted = true;
  if (m_assets) {
    m_assets->Start();
    m_assets->IsShoeLoadingPopup = m_assets->GameIsShowLoading;
  }
  if (m_audio) m_audio->Start();
  // Login days and online time count from here, once per application start.
  EventListener::Instance().Emit(EventKey::PLAYER_LOGIN_START);
}

void Startup::OnContentReady() {
  if (m_leftBoot) return;
  m_leftBoot = true;
  if (m_assets) {
    m_assets->GameIsShowLoading = false;
    m_assets->IsShoeLoadingPopup = false;
  }
  log::Info(kTag, "Content is in place; entering {}", m_options.nextScene);
  m_scenes.LoadScene(m_options.nextScene);
}

void Startup::OnFocusChanged(bool hasFocus) {
  if (GlobalController* global = GlobalController::Instance()) global->OnApplicationFocus(hasFocus);
}

void Startup::Shutdown() {
  if (!m_launched || m_shutDown) return;
  m_shutDown = true;
  if (m_assets) m_assets->OnDisable();
  BridgeController::Instance().FlushTABeforeExit();
  if (Prefs* prefs = Engine().prefs; prefs && !prefs->Save()) {
    log::Error(kTag, "The player store could not be saved to disk at shutdown.");
  }
}

// --- boot scene

bool BuildBootScene(Node& sceneRoot) {
  Node& loading = sceneRoot.AddChild("Loading");
  loading.SetRect(0, 0, 720, 1280);
  loading.SetInputMask(true);
  loading.Add<Image>().sprite = "stage";

  // Only the stage and a line of text: the loading lasts a few frames, and the stage is drawn for
  // the game screen anyway, so nothing here costs the first game frame anything.
  Node& text = loading.AddChild("LoadingText");
  text.SetRect(60, 610, 600, 60);
  Text& label = text.Add<Text>();
  label.text = LocalizationController::GetLocaleTextForKey("Loading", "Loading...");
  label.fontSize = 34;
  label.bold = true;
  label.align = HAlign::Center;
  label.color = palette::kTextSecondary;

  sceneRoot.AddBehaviour<BootController>();
  return true;
}

void BootController::OnEnable() {
  Startup* startup = Startup::Current();
  if (!startup) {
    log::Error(kTag, "The boot scene was loaded without a start-up flow; it stays on the loading screen.");
    return;
  }
  startup->OnBootSceneStarted();
  if (Loop* loop = Loop::Current()) m_update = loop->AddUpdate(Ref(), [this](double dt) { Update(dt); });
  Update(0);
}

void BootController::OnDisable() {
  if (Loop* loop = Loop::Current(); loop && m_update) loop->Cancel(m_update);
  m_update = {};
}

void BootController::Update(double dt) {
  Startup* startup = Startup::Current();
  const AssetController* assets = AssetController::Instance();
  if (!startup || !assets) return;
  if (assets->AssetIsLoaded) {
    startup->OnContentReady();
    return;
  }
  m_elapsed += dt;
  const int dots = 1 + static_cast<int>(m_elapsed / kDotSeconds) % 3;
  if (dots == m_dots) return;
  m_dots = dots;
  if (Node* node = GetNode().Find(kLoadingText); node && node->Get<Text>()) {
    node->Get<Text>()->text = LoadingWord() + std::string(static_cast<std::size_t>(dots), '.');
  }
}

}  // namespace wp::app

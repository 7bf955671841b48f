#pragma once
// Base of the two screen controllers (HomeController, GameController): owns the screen's popup
// layer and its floating tip. Only one screen exists at a time; each registers itself in its
// slot when attached, and the slot reads null once the screen is destroyed.
//
// A derived controller may point PopupModlue, GameTipsObject and GameTipsText at nodes of its
// own layout. Whatever is left unset is built on first use as the last children of the
// controller's node (a full-screen popup layer, then the tip above it), so popups and the tip
// always draw over the screen.
#include "engine/Node.h"
#include "locale/LanguageImageType.h"

#include <optional>
#include <string>
#include <string_view>

namespace wp {

class SceneController : public Behaviour {
 public:
  enum class Screen { Home, Game };
  // Registers this controller as the live one of its screen.
  explicit SceneController(Screen screen);

  // --- the live screens
  static SceneController* HomeScene();
  static SceneController* GameScene();
  Screen GetScreen() const { return m_screen; }

  // --- popup layer and floating tip (built on first use when the layout has none)
  Node& PopupLayer();
  Node& TipsObject();
  // Shows the floating tip: at its home position, on top, full opacity, with the text; after
  // 1.5 s it rises 30 while fading out over 0.5 s, then hides. A tip shown while another runs
  // restarts the panel; the older run still hides it when it ends.
  void ShowGameTipsObject(const std::string& tipsInfo);

  // --- shortcuts, as on BasePopup
  static std::string GetLocaleTextForKey(std::string_view key, std::string_view defaultVal = "????");
  static std::optional<std::string> GetLoacalImageForType(LanguageImageType type);

  // --- fields (nodes of the screen)
  Observer<Node> PopupModlue;     // every popup of this screen is created under it
  Observer<Node> GameTipsObject;  // the floating tip panel, normally hidden
  Observer<Node> GameTipsText;    // the node with the tip's Text

  // Logical size of the stage the layers cover.
  static constexpr float kStageWidth = 720;
  static constexpr float kStageHeight = 1280;

 private:
  void BuildTips();

  Screen m_screen;
};

}  // namespace wp

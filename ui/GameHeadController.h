#pragma once
// The header bar shared by the home and play screens (layout GameHead.json, root "Header"):
// coin and gem counters kept current on Prop, the right-hand action button (settings on the
// home screen, back to home in play and at the level finish), the help button, the level name
// in play, the coin "+" that offers free coins for a video, and coins and gems flying into the
// counters.
//
// Buttons a screen may offer in the header plug in through OnShopOrGameChangeSetting (the one
// action of SettingBtn for the header's VisibleType) and the handlers below.
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "frame/EventArgs.h"
#include "frame/EventListener.h"

#include <array>
#include <functional>
#include <string>

namespace wp {

class Layout;

enum class SettingVisibleType : int { Normal = 0, Game = 2, Finish = 3 };

class GameHeadController : public Behaviour {
 public:
  static constexpr const char* kLayout = "GameHead";

  // Builds the header from its layout under `parent` at sibling `index`; null when the layout
  // is missing or lacks a node.
  static GameHeadController* Create(Node& parent, int index, SettingVisibleType type);

  // --- applying
  // Writes both balances, sets the button's picture and makes its click run exactly the one
  // action of VisibleType (settings for Normal, quit for Game and Finish); applying again
  // replaces the action.
  void OnShopOrGameChangeSetting(bool isShop);
  // Bus handler of Prop: rewrites both counters.
  void OnRefeshPage(int key, const EventArgs* args);
  // Makes the header visible.
  void RefreshGameInfo();
  // Rewrites both counters (language digit grouping).
  void Refresh();
  // The level in play ("Level 3"); nothing for 0. Hidden on the home screen.
  void ShowLevel(int grade);

  // --- buttons
  void ButtonGameSetClickEvent();
  void ButtonQuitClickEvent();
  void OnClickTip();
  // The coin "+": the free-coin video offer.
  void OnClickAddCoin();

  // --- flights into the counters: CoinAdd sound, ten pieces from startPos (world) to the counter,
  // `onArrive` at 1.0 s
  void AddCoinFlyEvent(Vec2 startPos, std::function<void()> onArrive);
  void AddGemFlyEvent(Vec2 startPos, std::function<void()> onArrive);

  // World centre of the counter's icon (the landing point of flights).
  Vec2 CoinPosition() const;
  Vec2 GemPosition() const;

  // --- fields
  Observer<Node> _CoinNode, _GemNode, CoinCountText, GemCountText, SettingBtn, TipBtn, LevelText;
  SettingVisibleType VisibleType = SettingVisibleType::Normal;
  std::array<std::string, 2> _VisibleSprites = {"icon_settings", "icon_back"};

  bool Bind();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Fly(Vec2 startPos, bool isGem, std::function<void()> onArrive);

  EventSubscription m_prop;
};

}  // namespace wp

#pragma once
// The avatar pictures players and race opponents wear: sprites "avatar_0" ... "avatar_11",
// drawn by the front end (app/SpritesAvatars.cpp). AssetController::PlayerSprites lists them in
// this order, so a stored photo index names the same picture everywhere.
#include <string>
#include <vector>

namespace wp {

inline constexpr int kPlayerAvatarCount = 12;

inline std::string PlayerAvatarSprite(int index) { return "avatar_" + std::to_string(index); }

inline std::vector<std::string> PlayerAvatarSprites() {
  std::vector<std::string> names;
  for (int i = 0; i < kPlayerAvatarCount; ++i) names.push_back(PlayerAvatarSprite(i));
  return names;
}

}  // namespace wp

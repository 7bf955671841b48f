/*
 * Compile-time colour constants for stage, panels, tiles, keys and rewards, with small helpers
 * that build a colour from a hex number or derive one from another. Everything is constexpr, so
 * other constants can be built from it at no run-time cost.
 */
#pragma once
// The one palette of the game's look: an evening game show, indigo stage, gold rewards.
#include "engine/Geometry.h"

namespace wp::app::palette {

// Takes 0xRRGGBB; the narrowing casts keep the low eight bits of each shift, so 0x1B1F4B becomes
// 27, 31, 75.
constexpr Color Rgb(unsigned hex, std::uint8_t a = 255) {
  return Color{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
               static_cast<std::uint8_t>(hex), a};
}
// Same colour, new alpha.
constexpr Color Alpha(Color c, std::uint8_t a) { return Color{c.r, c.g, c.b, a}; }
// Mixes towards white (t > 0) or black (t < 0) by |t|.
constexpr Color Shade(Color c, float t) {
  // Keep t within -1 to 1, or the mix leaves the byte range. The 0.5 rounds: channel 100 gives 178
  // at t = 0.5 and 50 at t = -0.5. Alpha is kept.
  const float target = t > 0 ? 255.0f : 0.0f;
  const float k = t > 0 ? t : -t;
  auto mix = [&](std::uint8_t v) { return static_cast<std::uint8_t>(v + (target - v) * k + 0.5f); };
  return Color{mix(c.r), mix(c.g), mix(c.b), c.a};
}

inline constexpr Color kStageTop = Rgb(0x1B1F4B);
inline constexpr Color kStageBottom = Rgb(0x2D1B69);
inline constexpr Color kTextOnStage = Rgb(0xFFFFFF);
inline constexpr Color kTextSecondary = Rgb(0xB0B8E8);
inline constexpr Color kGoldText = Rgb(0xFFD54F);
inline constexpr Color kPanel = Rgb(0xFFFFFF);
inline constexpr Color kPanelText = Rgb(0x1F2340);
inline constexpr Color kPrimary = Rgb(0xFFB400);
inline constexpr Color kSecondary = Rgb(0x3049D1);
inline constexpr Color kTileCovered = Rgb(0x283593);
inline constexpr Color kBadge = Rgb(0xFFC107);
inline constexpr Color kTileUncovered = Rgb(0xE8EAF6);
inline constexpr Color kTileText = Rgb(0x1A237E);
inline constexpr Color kSuccess = Rgb(0x2ECC71);
inline constexpr Color kDanger = Rgb(0xC62828);
inline constexpr Color kKey = Rgb(0xFFFFFF);
inline constexpr Color kKeyShadow = Rgb(0x9FA8DA);
inline constexpr Color kKeySpecial = Rgb(0xC5CAE9);
inline constexpr Color kCoin = Rgb(0xFFC83D);
inline constexpr Color kCoinRim = Rgb(0xC98A00);
inline constexpr Color kGem = Rgb(0x29B6F6);
inline constexpr Color kGemRim = Rgb(0x0277BD);
inline constexpr Color kShadow = Rgb(0x000000, 64);  // 25% black

}  // namespace wp::app::palette

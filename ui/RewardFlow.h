#pragma once
// Pieces the reward and video-offer popups share: counters written with the language's digit
// grouping, centres of nodes as flight ends, "pop_click" with the request's reason, and one way
// to ask for a rewarded video (a refused request shows the no-video tip, a video that ends
// without its reward opens the video-failed notice).
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "services/RewardVideoType.h"

#include <functional>
#include <string>
#include <string_view>

namespace wp::rewards {

// Shows or hides a node that may be gone.
void Show(const Observer<Node>& node, bool on);
// Writes a whole number into the node's Text ("1,500" / "1.500" / "1 500").
void SetCount(const Observer<Node>& label, long long value);
// "x" and the amount, as reward slots show it.
std::string TimesText(long long amount);
// World centre of a node; the origin without one.
Vec2 CentreOf(const Node* node);
// Analytics "pop_click" with pop_type, pop_level, pop_button_content and pop_reason, plus
// pop_scene when withScene.
void TrackPopClick(std::string_view popType, std::string_view button, std::string_view reason, bool withScene);

// Asks for a rewarded video of `type`. `onWatched` runs when the reward is granted; when the
// video closes without it, the video-failed notice opens and then `onFailed` runs (may be empty).
// False, with the no-video tip shown, when no video is ready (nothing else happens).
bool RequestRewardVideo(RewardVideoType type, std::function<void()> onWatched, std::function<void()> onFailed = {});

}  // namespace wp::rewards

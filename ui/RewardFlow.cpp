/*
 * Gives the reward popups shared helpers for nodes, number texts, click reports and video
 * requests. The node helpers accept a missing node and then do nothing or return the origin.
 * RequestRewardVideo keeps two outcomes apart: a refused request is answered by its return value,
 * an accepted one through its callbacks.
 */
#include "ui/RewardFlow.h"

#include "locale/NumberText.h"
#include "services/BridgeController.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"

#include <nlohmann/json.hpp>

namespace wp::rewards {

void Show(const Observer<Node>& node, bool on) {
  if (Node* n = node.Get()) n->SetActive(on);
}

void SetCount(const Observer<Node>& label, long long value) {
  if (Node* n = label.Get()) {
    if (Text* t = n->Get<Text>()) t->text = FormatNumber(value);
  }
}

std::string TimesText(long long amount) { return "x" + FormatNumber(amount); }

Vec2 CentreOf(const Node* node) {
  if (!node) return {};
  // Half the size is the centre in the node's own space: 80 by 40 gives (40, 20) before the
  // conversion to world coordinates.
  return node->ToWorld({node->Size().x / 2, node->Size().y / 2});
}

void TrackPopClick(std::string_view popType, std::string_view button, std::string_view reason, bool withScene) {
  AssetController* assets = AssetController::Instance();
  nlohmann::json props{{"pop_type", popType},
                       {"pop_level", assets ? assets->GameGradeNumber() : 0},
                       {"pop_button_content", button},
                       {"pop_reason", reason}};
  if (withScene) props["pop_scene"] = PopupController::SceneName();
  BridgeController::Instance().TrackEvent("pop_click", props);
}

bool RequestRewardVideo(RewardVideoType type, std::function<void()> onWatched, std::function<void()> onFailed) {
  AssetController* assets = AssetController::Instance();
  auto failed = [onFailed = std::move(onFailed)] {
    PopupController::ShowGamePopupEvent(PopupKind::VedioFailedPop);
    if (onFailed) onFailed();
  };
  // On a refusal the caller has to undo its own waiting state, since this function does not run
  // onFailed itself.
  if (!assets || !assets->ShowRewardVideoAds(type, std::move(onWatched), std::move(failed))) {
    PopupController::ShowGameTipsEvent("", true);
    return false;
  }
  return true;
}

}  // namespace wp::rewards

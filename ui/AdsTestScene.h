#pragma once
// A scene for trying every ad path by hand or by script: buttons for a rewarded video, an
// interstitial and the banner, what the network has ready, and the outcome of each request.
// It goes through the same entry points as the game (AssetController), so the ads it shows are
// the game's own, drawn on the ad layer above the scene.
#include "engine/Node.h"

#include <string>

namespace wp {

class SceneManager;

inline constexpr const char* kAdsTestScene = "AdsTestScene";

class AdsTestController : public Behaviour {
 public:
  // Node names under the scene root, for scripts: "Rewarded", "Interstitial", "Banner" (buttons),
  // "Status" and "Result" (texts).
  const std::string& Result() const { return m_result; }
  int RewardsGranted() const { return m_rewards; }

  void ShowRewarded();
  void ShowInterstitial();
  void ToggleBanner();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetResult(std::string text);
  void Refresh();

  std::string m_result = "Tap a button to ask for an ad.";
  int m_rewards = 0;
  bool m_banner = false;
  Handle m_update;
};

// Registers the scene; false when the name is taken.
bool RegisterAdsTestScene(SceneManager& scenes);

}  // namespace wp

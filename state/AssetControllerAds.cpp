// The game's ad entry points: rewarded videos by kind with their "ad_video_view" report,
// interstitials behind the grade gate and the in-ad flag, and the banner.
#include "state/AssetController.h"

#include "engine/Log.h"
#include "services/BridgeController.h"

namespace wp {
namespace {

// Interstitials start from this level on.
constexpr int kFirstInterstitialGrade = 4;

void ReportVideoView(const std::string& placement, const std::string& scene, bool shown) {
  BridgeController::Instance().TrackEvent("ad_video_view",
                                          {{"ad_id", placement}, {"ad_scene", scene}, {"video_show_result", shown}});
}

// The scene the wrappers report: the home screen, or else the game.
std::string HomeOrGame() {
  const AssetController* assets = AssetController::Instance();
  return assets && assets->HomeScreenExists() ? "Home" : "Game";
}

}  // namespace

bool AssetController::ShowRewardVideoAds(RewardVideoType videoKind, std::function<void()> overEvent,
                                         std::function<void()> failEvent) {
  const std::string placement(RewardVideoPlacement(videoKind));
  auto success = [placement, overEvent = std::move(overEvent)] {
    if (overEvent) overEvent();
    ReportVideoView(placement, HomeOrGame(), true);
  };
  auto failure = [placement, failEvent = std::move(failEvent)] {
    if (failEvent) failEvent();
    ReportVideoView(placement, HomeOrGame(), false);
  };
  if (BridgeController::Instance().ShowRewardVideo(placement, std::move(success), std::move(failure))) return true;
  ReportVideoView(placement, SceneName(), false);
  return false;
}

bool AssetController::ShowInterstitialAds(std::function<void()> adCloseEvent, std::function<void()> adFailedEvent,
                                          const std::string& adID) {
  if (GameGradeNumber() < kFirstInterstitialGrade || GameIsPlayVideo() == 1) return false;
  SetGameIsPlayVideo(1);
  if (!BridgeController::Instance().ShowInterstitial(std::move(adCloseEvent), std::move(adFailedEvent), adID)) {
    return false;  // the flag stays set: callers clear it
  }
  log::Write(log::kInfo, "---------Show-Interstitial--------" + adID);
  WriteInt(StoreKeys::GameShowInterstitialAdsCount, GameShowInterstitialAdsCount() + 1);
  return true;
}

bool AssetController::ShowOhterInterstitialAds(std::function<void()> adCloseEvent, std::function<void()> adFailedEvent,
                                               const std::string& adID) {
  return ShowInterstitialAds(std::move(adCloseEvent), std::move(adFailedEvent), adID);
}

int AssetController::GameShowInterstitialAdsCount() const {
  return ReadInt(StoreKeys::GameShowInterstitialAdsCount, 0);
}

bool AssetController::ShowBannerAds() {
  BridgeController::Instance().ShowBanner();
  return true;
}

void AssetController::HideBannerAds() { BridgeController::Instance().HideBanner(); }

}  // namespace wp

/*
 * Decides when a rating prompt is due and puts together the feedback mail. The rule functions turn
 * level counts into a yes or no; the two functions that open a prompt feed them from
 * AssetController and request at most one popup per call. The mail is built from FeedbackBody
 * through FeedbackMailUri and handed to the platform. Without an AssetController no prompt opens.
 */
#include "ui/RatingPrompts.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Url.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"

namespace wp::rating {
namespace {

constexpr const char* kTag = "RatingPrompts";

}  // namespace

bool SettlementOpensRateForward(int passed, int guideRateGame) {
  // 5 opens it, 10 and 15 fall in the excluded range, 20 opens it again. 0 would pass the modulo
  // test, so passed > 0 keeps it out.
  return guideRateGame == 0 && passed > 0 && passed % 5 == 0 && !(passed >= 10 && passed <= 19);
}

bool RewardPanelOpensRateForward(int passed, int guideRateGame) {
  return guideRateGame == 0 && passed > 0 && passed % 5 == 0;
}

bool LevelFinishOpensRateTips(int grade) {
  AssetController* assets = AssetController::Instance();
  if (!assets) return false;
  const int previous = grade - 1;
  if (previous % 10 == 9 && grade != 1) return false;
  // Asked before the modulo test, so levels that show nothing ask for the flag too: grade 14 gives
  // previous 13, asks and returns false; grade 11 gives 10 and returns the flag.
  const bool first = assets->ThisGradeIsShowRate(previous);
  return grade != 1 && previous % 10 == 0 && first;
}

bool OpenAfterSettlement() {
  AssetController* assets = AssetController::Instance();
  if (!assets || assets->GuideRateGame() != 0) return false;
  // The tips prompt is tried first and returns, so a level that suits both rules opens only one
  // popup.
  if (LevelFinishOpensRateTips(assets->GameGradeNumber())) {
    PopupController::ShowGamePopupEvent(PopupKind::RateTipsPopup);
    return true;
  }
  if (SettlementOpensRateForward(assets->TotalPassNum(), assets->GuideRateGame())) {
    PopupController::ShowGamePopupEvent(PopupKind::PrepositionPop);
    return true;
  }
  return false;
}

bool OpenFromRewardPanel() {
  AssetController* assets = AssetController::Instance();
  if (!assets || !RewardPanelOpensRateForward(assets->TotalPassNum(), assets->GuideRateGame())) return false;
  PopupController::ShowGamePopupEvent(PopupKind::PrepositionPop);
  return true;
}

std::string FeedbackBody(std::string_view version, std::string_view platform, std::string_view package,
                         std::string_view device) {
  std::string body = "\n\n\n*******\nPlease don't delete the important info below!\nVersion:  ";
  body += version;
  body += "\nPlatform: ";
  body += platform;
  body += "\nPackageName: ";
  body += package;
  body += "\n\nSent from my ";
  body += device;
  return body;
}

std::string FeedbackMailUri(std::string_view address) {
  const Platform* platform = Engine().platform;
  if (!platform) return {};
  return url::MailTo(
      address, kFeedbackSubject,
      FeedbackBody(platform->Version(), platform->PlatformName(), platform->Identifier(), platform->DeviceName()));
}

bool OpenFeedbackMail(std::string_view address) {
  const std::string uri = FeedbackMailUri(address);
  if (uri.empty()) {
    log::Error(kTag, "The feedback address \"{}\" is not one e-mail address; no mail is opened.", address);
    return false;
  }
  Platform* platform = Engine().platform;
  return platform && platform->OpenURL(uri);
}

}  // namespace wp::rating

#pragma once
// When the game asks for a rating, and the feedback e-mail of a low rating.
//
//   after a level (the settlement): RateTipsPopup when the new level is 11, 21, 31 ... (once per
//   language and level); otherwise RateForward at 5, 20, 25, 30 ... passed levels (not 10..19,
//   which the tips prompt covers);
//   the reward panel: RateForward at every positive multiple of 5 passed levels.
// Nothing is asked once the player has rated from a prompt (GuideRateGame 1).
#include <string>
#include <string_view>

namespace wp::rating {

// RateForward after a level with `passed` levels passed in all.
bool SettlementOpensRateForward(int passed, int guideRateGame);
// RateForward from the reward panel.
bool RewardPanelOpensRateForward(int passed, int guideRateGame);
// The tips prompt after a level, g the level now current. Asks (and so marks) the once-per-level
// flag the way the level finish does: for every g with (g - 1) mod 10 != 9, and for g = 1.
bool LevelFinishOpensRateTips(int grade);

// Opens the prompt due after a level, if any; true when one was opened.
bool OpenAfterSettlement();
// Opens RateForward when the reward panel's rule says so; true when it did.
bool OpenFromRewardPanel();

// The feedback message.
inline constexpr std::string_view kFeedbackSubject = "PLAYER_FEEDBACK";
std::string FeedbackBody(std::string_view version, std::string_view platform, std::string_view package,
                         std::string_view device);
// "mailto:<address>?subject=PLAYER_FEEDBACK&body=<FeedbackBody>", percent-encoded; "" when the
// address is not one e-mail address.
std::string FeedbackMailUri(std::string_view address);
// Opens it through the platform; false (with an error line) when the address is unusable or the
// platform refused.
bool OpenFeedbackMail(std::string_view address);

}  // namespace wp::rating

#pragma once
// The free-coin offer (kind VideoCoinPop): a rewarded video (placement FreeCoin) for
// VideoGetCoin coins, paid by the thank-you popup. The coin "+" of the header opens it on
// request; a refused level start offers it through OfferWhenShort, which does not offer it again
// right after the player declined it there (the next refused start shows only the notice).
#include "frame/SingleInstance.h"
#include "ui/VideoOfferPop.h"

#include <string>

namespace wp {

class GetFreeCoinPop : public VideoOfferPop, public SingleInstance<GetFreeCoinPop> {
 public:
  static constexpr const char* kShortReason = "NotEnoughCoins";
  static constexpr const char* kHeaderReason = "GameHeadAddCoin";

  // For a player who cannot pay a level: opens the offer and returns true, or returns false when
  // it would pay nothing or was declined the last time it was offered this way.
  static bool OfferWhenShort();
  // Forgets a declined offer (a new run, tests).
  static void ResetDeclined() { s_declinedWhenShort = false; }

  // The factory's open.
  void Open(const std::string& reason) { ShowOffer(reason, nullptr); }

 protected:
  Offer Describe() const override;
  int Amount() const override;
  void OnOfferEnded(bool watched) override;

 private:
  static inline bool s_declinedWhenShort = false;
};

}  // namespace wp

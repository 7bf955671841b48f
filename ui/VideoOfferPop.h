#pragma once
// Base of the two video offers, the free gems (GetFreeGemPop) and the free coins
// (GetFreeCoinPop): a panel that says what a short rewarded video pays, with a watch button and
// a visible way to decline (the "no, thanks" link and the close button). A watched video sets
// the asset controller's EnterShopType marker, closes the offer and opens the thank-you popup,
// which pays; the offer's continuation runs when the thank-you popup has closed, or at once
// when the offer is declined. A video that ends without its reward opens the video-failed
// notice and leaves the offer open; with no video ready the no-video tip shows.
//
// Both offers share the layout VideoOfferPop.json; their nodes are named after their classes.
// Keys: Enter watches, Escape declines.
#include "services/RewardVideoType.h"
#include "ui/BasePopup.h"

#include <functional>
#include <string>

namespace wp {

class VideoOfferPop : public BasePopup {
 public:
  static constexpr const char* kLayout = "VideoOfferPop";

  // Opens the offer; `continuation` (may be empty) runs once the offer is over.
  void ShowOffer(std::string reason, std::function<void()> continuation);
  void OnClickWatch();
  void OnClickDecline();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { OnClickDecline(); }
  void OnEnterKey() override { OnClickWatch(); }

  bool VideoPending() const { return m_videoPending; }
  // Offer videos watched to their end in this run (a screen that counts videos compares it).
  static int VideosWatched() { return s_videosWatched; }
  const std::string& Reason() const { return m_reason; }

  Observer<Node> TitleText, InfoText, Icon, AmountText, WatchText, DeclineText;

 protected:
  // What the offer is: the placement, the marker for the thank-you popup, its texts and amount.
  struct Offer {
    RewardVideoType video;
    int marker;
    const char* popType;
    const char* titleKey;
    const char* textKey;  // "{0}" is the amount
    const char* sprite;
    const char* nodeName;  // the popup's node on the popup layer
  };
  virtual Offer Describe() const = 0;
  virtual int Amount() const = 0;
  // Told how the offer ended (declined or watched), before the continuation runs.
  virtual void OnOfferEnded(bool watched) { (void)watched; }

 private:
  static inline int s_videosWatched = 0;
  std::function<void()> m_continuation;
  std::string m_reason;
  bool m_videoPending = false;
};

}  // namespace wp

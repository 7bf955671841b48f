/*
 * Runs a rewarded-video offer from opening to its end, with the derived class supplying texts,
 * placement and amount. ShowOffer stores the continuation; a watched video passes it on to the
 * thank-you popup, and declining runs it through the hide call. ClickValue and m_videoPending
 * together keep the two endings from overlapping.
 */
#include "ui/VideoOfferPop.h"

#include "frame/UtilityText.h"
#include "locale/NumberText.h"
#include "state/AssetController.h"
#include "ui/GetRewardPop.h"
#include "ui/PopupController.h"
#include "ui/RewardFlow.h"

namespace wp {

bool VideoOfferPop::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  GetNode().SetName(Describe().nodeName);  // both offers share the layout; their nodes differ
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  InfoText = BindLabel(bind, "BackImage/InfoText");
  Icon = bind.Find("BackImage/Icon");
  bind.Get<Image>("BackImage/Icon");
  AmountText = BindLabel(bind, "BackImage/AmountText");
  WatchText = BindLabel(bind, "BackImage/WatchButton/Text");
  DeclineText = BindLabel(bind, "BackImage/DeclineButton/Text");
  if (Button* b = bind.Get<Button>("BackImage/WatchButton")) b->onClick = {this, [this] { OnClickWatch(); }};
  if (Button* b = bind.Get<Button>("BackImage/DeclineButton")) b->onClick = {this, [this] { OnClickDecline(); }};
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { OnClickDecline(); }};
  return bind.Ok();
}

void VideoOfferPop::ShowOffer(std::string reason, std::function<void()> continuation) {
  ResetClick();
  m_videoPending = false;
  m_reason = std::move(reason);
  m_continuation = std::move(continuation);
  const Offer offer = Describe();
  const int amount = Amount();
  SetLabel(TitleText, GetLocaleTextForKey(offer.titleKey));
  SetLabel(InfoText, Utility::Text::Format(GetLocaleTextForKey(offer.textKey), FormatNumber(amount)));
  SetLabel(AmountText, "+" + FormatNumber(amount));
  SetLabel(WatchText, GetLocaleTextForKey("ButtonWatch"));
  SetLabel(DeclineText, GetLocaleTextForKey("ButtonThank"));
  if (Node* icon = Icon.Get()) icon->Get<Image>()->sprite = offer.sprite;
  // No callback is passed here because the continuation waits in m_continuation until the offer
  // ends.
  ShowPopupEvent(nullptr);
}

void VideoOfferPop::OnClickWatch() {
  // Only tests the click flag instead of taking it, so the offer can be used again after a video
  // that ends without its reward.
  if (ClickValue || m_videoPending) return;
  PlayTap();
  const Offer offer = Describe();
  rewards::TrackPopClick(offer.popType, "WatchButton", m_reason, true);
  // Set before the request, so a callback that runs during the call can clear it without being
  // overwritten afterwards.
  m_videoPending = true;
  // The popup may be destroyed while the video plays; the callbacks check this observer before
  // touching it.
  Observer<VideoOfferPop> self(this);
  const bool shown = rewards::RequestRewardVideo(
      offer.video,
      [self, marker = offer.marker] {
        if (!self) return;
        self->m_videoPending = false;
        // Marks the click as taken, so another watch click is refused while the offer closes.
        self->ClickValue = true;
        ++s_videosWatched;
        if (AssetController* assets = AssetController::Instance()) assets->EnterShopType = marker;
        self->OnOfferEnded(true);
        // Moved to a local first, so the stored member is free before hiding starts. A moved-from
        // std::function has an unspecified state, hence the explicit null.
        auto next = std::move(self->m_continuation);
        self->m_continuation = nullptr;
        self->HidePopupEvent([next = std::move(next)] {
          PopupController::ShowGamePopupEvent(PopupKind::GetRewardPop);
          GetRewardPop* thanks = GetRewardPop::Instance();
          // If the thank-you popup did not open, nothing would later report its closing, so the
          // continuation runs right here.
          if (thanks && thanks->IsShowing())
            thanks->SetCloseEvent(next);
          else if (next)
            next();
        });
      },
      [self] {
        if (self) self->m_videoPending = false;
      });
  // No video started, so the offer is released for another try.
  if (!shown) m_videoPending = false;
}

void VideoOfferPop::OnClickDecline() {
  // The pending test comes first, so a decline during a video returns without using up the click.
  if (m_videoPending || !TakeClick()) return;
  rewards::TrackPopClick(Describe().popType, "CloseButton", m_reason, true);
  OnOfferEnded(false);
  auto next = std::move(m_continuation);
  m_continuation = nullptr;
  HidePopupEvent(std::move(next));
}

}  // namespace wp

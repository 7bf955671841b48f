#pragma once
// The video-failed notice (kind VedioFailedPop): the video did not play to its end, so there is
// no reward this time. One OK button; Enter and Escape close it.
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

namespace wp {

class VideoFailedPop : public BasePopup, public SingleInstance<VideoFailedPop> {
 public:
  void ShowPopupEvent(std::function<void()> ShowOverEvent) override;
  void ButtonOkClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonOkClickEvent(); }
  void OnEnterKey() override { ButtonOkClickEvent(); }

  Observer<Node> TitleText, TipText, OkText;
};

}  // namespace wp

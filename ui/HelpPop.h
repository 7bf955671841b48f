#pragma once
// The how-to-play guide (kind TipPop): five pages, each a picture and a text ("Help1" ...
// "Help5"), paged with the arrows; pages do not wrap around. Escape closes; Enter turns to the
// next page and closes on the last one.
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <string>
#include <vector>

namespace wp {

class HelpPop : public BasePopup, public SingleInstance<HelpPop> {
 public:
  // Opens at page 0.
  void ShowPopupEvent(std::function<void()> ShowOverEvent) override;
  void OnClickLeft();
  void OnClickRight();
  void HidePop();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { HidePop(); }
  void OnEnterKey() override;

  int PageCount() const { return static_cast<int>(_Sprite.size()); }

  std::vector<std::string> _Sprite;  // background picture of each page
  Observer<Node> _BgImage;
  std::vector<Observer<Node>> _Node;  // one picture node per page
  Observer<Node> TitleText, TipText, LeftButton, RightButton, PageText;
  int _Index = 0;
  std::vector<std::string> _tipArr;

 private:
  void ShowPage(int index);
};

}  // namespace wp

/*
 * Holds the guide's pages as parallel lists: _Node and _Sprite, filled by Build from the children
 * of Pages, and _tipArr, filled with texts at each opening. The page count comes from _Sprite, so
 * Build has to run first. The arrows, Enter and a fresh opening all turn pages through ShowPage,
 * which settles _Index and redraws everything that depends on it.
 */
#include "ui/HelpPop.h"

#include "frame/UtilityText.h"

#include <algorithm>

namespace wp {

bool HelpPop::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  TipText = BindLabel(bind, "BackImage/TipText");
  PageText = BindLabel(bind, "BackImage/PageText");
  _BgImage = bind.Find("BackImage/Picture");
  LeftButton = bind.Find("BackImage/LeftButton");
  RightButton = bind.Find("BackImage/RightButton");
  Image* back = bind.Get<Image>("BackImage/Picture");
  Node* pages = bind.Find("BackImage/Picture/Pages");
  if (pages && back) {
    for (std::size_t i = 0; i < pages->ChildCount(); ++i) {
      _Node.emplace_back(pages->Child(i));
      // One entry per child keeps _Sprite as long as _Node; ShowPage uses the same index for both.
      _Sprite.push_back(back->sprite);
    }
  }
  if (_Node.empty()) bind.Find("BackImage/Picture/Pages/Page0");  // reports the missing pages
  if (Button* b = bind.Get<Button>("BackImage/LeftButton")) b->onClick = {this, [this] { OnClickLeft(); }};
  if (Button* b = bind.Get<Button>("BackImage/RightButton")) b->onClick = {this, [this] { OnClickRight(); }};
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { HidePop(); }};
  return bind.Ok();
}

void HelpPop::ShowPopupEvent(std::function<void()> ShowOverEvent) {
  _tipArr.clear();
  for (const char* key : {"Help1", "Help2", "Help3", "Help4", "Help5"}) _tipArr.push_back(GetLocaleTextForKey(key));
  SetLabel(TitleText, Utility::Text::Format("{0}", GetLocaleTextForKey("Shop1")));
  BasePopup::ShowPopupEvent(std::move(ShowOverEvent));
  ShowPage(0);
}

void HelpPop::ShowPage(int index) {
  // With five pages, 7 becomes 4 and -1 becomes 0. The inner max matters when there are no pages:
  // the upper bound would be -1, and std::clamp is undefined when it lies below the lower one.
  _Index = std::clamp(index, 0, std::max(0, PageCount() - 1));
  const auto i = static_cast<std::size_t>(_Index);
  if (Node* bg = _BgImage.Get(); bg && i < _Sprite.size()) bg->Get<Image>()->sprite = _Sprite[i];
  for (std::size_t k = 0; k < _Node.size(); ++k) {
    if (Node* page = _Node[k].Get()) page->SetActive(k == i);
  }
  SetLabel(TipText, i < _tipArr.size() ? _tipArr[i] : std::string());
  SetLabel(PageText, std::to_string(_Index + 1) + " / " + std::to_string(PageCount()));
  // The arrows dim at the ends: there is nothing further that way.
  if (Node* left = LeftButton.Get()) left->Get<Button>()->interactable = _Index > 0;
  if (Node* right = RightButton.Get()) right->Get<Button>()->interactable = _Index < PageCount() - 1;
}

void HelpPop::OnClickLeft() {
  PlayTap();
  ShowPage(std::max(_Index - 1, 0));
}

void HelpPop::OnClickRight() {
  PlayTap();
  ShowPage(std::min(_Index + 1, PageCount() - 1));
}

void HelpPop::HidePop() {
  PlayTap();
  HidePopupEvent(nullptr);
}

void HelpPop::OnEnterKey() {
  // On page index 3 of five this turns to 4; on 4, or with no pages, it closes.
  if (_Index < PageCount() - 1)
    OnClickRight();
  else
    HidePop();
}

}  // namespace wp

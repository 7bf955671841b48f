#pragma once
// The profile (kind PlayerInfoPopup): the name and the avatar. The avatar grid holds four avatars
// a row, 139 units a row, and opens at the row of the stored avatar (the first two rows open at
// the top). Choosing an avatar stores it at once; closing stores the typed name (an empty one
// too; a name that breaks the rule of PlayerNameRule.h is refused and the popup says so), brings
// the new name and avatar to the home screen's race panel, and runs the continuation.
//
// Keys: Escape and Enter both close (the name is kept either way).
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <functional>
#include <string>
#include <vector>

namespace wp {

class PlayerInfoPopup : public BasePopup, public SingleInstance<PlayerInfoPopup> {
 public:
  static constexpr int kPhotosPerRow = 4;
  static constexpr float kRowHeight = 139;

  void ShowPlayerInfoPopupEvent(std::function<void()> closeevent);
  void ButtonPhotoClickEvent(int index);
  void ButtonCloseClickEvent();

  // The scroll offset the grid opens at for a stored avatar.
  static float GridOffsetFor(int photo);
  // The avatar sprites: the asset controller's PlayerSprites, or the game's own set while none
  // were given.
  static std::vector<std::string> AvatarSprites();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonCloseClickEvent(); }
  void OnEnterKey() override { ButtonCloseClickEvent(); }

  InputField* NameInput() const;
  ScrollView* PhotoScroll() const;

  Observer<Node> PlayerPhotoImage, NameInputField, PopupTitleText, PhotoTitleText, PhotoScrollView, PhotoContent,
      NameRuleText, SaveText;
  std::vector<Observer<Node>> ChoosePhotoImages;
  std::vector<std::string> ChooseSprites;
  std::function<void()> PopupCloseEvent;

 private:
  void BuildGrid(const std::vector<std::string>& sprites);
  void RefreshPhotos(int index);
  void PositionGrid();

  std::vector<std::string> m_gridSprites;
};

}  // namespace wp

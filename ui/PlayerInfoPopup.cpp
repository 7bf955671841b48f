/*
 * Fills and stores the player's profile: Build binds the layout's nodes and buttons, and each show
 * reloads the labels, the name field and the avatar grid from AssetController before the popup
 * appears. A tapped avatar is stored at once, while the typed name is checked and stored only on
 * the way out, so a refused name keeps the popup open. Both click handlers do nothing while
 * ClickValue is set; closing sets it, and the show calls ResetClick first.
 */
#include "ui/PlayerInfoPopup.h"

#include "state/AssetController.h"
#include "ui/HomeController.h"
#include "ui/PlayerNamePopup.h"
#include "ui/PlayerNameRule.h"

#include <cmath>

namespace wp {
namespace {

constexpr int kGameAvatars = 12;  // avatar_0 .. avatar_11 of the sprite set
// Smaller than kRowHeight (139), which leaves 19 units between the cells of two rows.
constexpr float kCellSize = 120;

}  // namespace

bool PlayerInfoPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  PopupTitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  PlayerPhotoImage = bind.Find("BackImage/PlayerPhotoImage");
  bind.Get<Image>("BackImage/PlayerPhotoImage");
  NameInputField = bind.Find("BackImage/NameField/NameInputField");
  NameRuleText = BindLabel(bind, "BackImage/NameRuleText");
  PhotoTitleText = BindLabel(bind, "BackImage/PhotoTitleText");
  PhotoScrollView = bind.Find("BackImage/PhotoScrollView");
  PhotoContent = bind.Find("BackImage/PhotoScrollView/PhotoContent");
  SaveText = BindLabel(bind, "BackImage/SaveButton/Text");
  // The order matters: index 0 is the frame of the chosen avatar, index 1 that of the others, in
  // BuildGrid and RefreshPhotos alike.
  ChooseSprites = {"avatar_frame_on", "avatar_frame"};
  if (InputField* input = bind.Get<InputField>("BackImage/NameField/NameInputField")) {
    input->SetCharacterLimit(playername::kMaxChars);
  }
  bind.Get<ScrollView>("BackImage/PhotoScrollView");
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { ButtonCloseClickEvent(); }};
  // Save and close share one handler, so the close button also stores the name and is also refused
  // on a bad one.
  if (Button* b = bind.Get<Button>("BackImage/SaveButton")) b->onClick = {this, [this] { ButtonCloseClickEvent(); }};
  return bind.Ok();
}

InputField* PlayerInfoPopup::NameInput() const {
  Node* n = NameInputField.Get();
  return n ? n->Get<InputField>() : nullptr;
}

ScrollView* PlayerInfoPopup::PhotoScroll() const {
  Node* n = PhotoScrollView.Get();
  return n ? n->Get<ScrollView>() : nullptr;
}

std::vector<std::string> PlayerInfoPopup::AvatarSprites() {
  AssetController* assets = AssetController::Instance();
  if (assets && !assets->PlayerSprites.empty()) return assets->PlayerSprites;
  std::vector<std::string> sprites;
  for (int i = 0; i < kGameAvatars; ++i) sprites.push_back("avatar_" + std::to_string(i));
  return sprites;
}

// Keeps the row above the chosen one in view. Photos 0 to 7 lie in rows 0 and 1 and give 0; photo
// 9 has row floor(2.25) = 2 and gives 2 * 139 - 139 = 139. The factor 0.25 stands for
// kPhotosPerRow = 4 and has to change with it.
float PlayerInfoPopup::GridOffsetFor(int photo) {
  const int row = static_cast<int>(std::floor(photo * 0.25));
  return row < 2 ? 0 : row * kRowHeight - kRowHeight;
}

void PlayerInfoPopup::BuildGrid(const std::vector<std::string>& sprites) {
  Node* content = PhotoContent.Get();
  // An unchanged sprite list keeps the cells of the last show; RefreshPhotos then only has to swap
  // their frames.
  if (!content || sprites == m_gridSprites) return;
  m_gridSprites = sprites;
  content->DestroyChildren();
  ChoosePhotoImages.clear();
  const float width = content->Size().x;
  const float column = width / kPhotosPerRow;
  // Rounds up, so a part-filled last row counts: 12 sprites give 15 / 4 = 3 rows, 13 give 4.
  const int rows = (static_cast<int>(sprites.size()) + kPhotosPerRow - 1) / kPhotosPerRow;
  content->SetRect(content->Position().x, content->Position().y, width, rows * kRowHeight);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const int row = static_cast<int>(i) / kPhotosPerRow, col = static_cast<int>(i) % kPhotosPerRow;
    Node& cell = content->AddChild("Photo" + std::to_string(i));
    // Centres the cell in its column and row. With columns 150 wide, photo 5 (row 1, column 1)
    // lands at x = 150 + 15 = 165 and y = 139 + 9.5 = 148.5.
    cell.SetRect(col * column + (column - kCellSize) / 2, row * kRowHeight + (kRowHeight - kCellSize) / 2, kCellSize,
                 kCellSize);
    cell.Add<Image>().sprite = ChooseSprites[1];
    const int index = static_cast<int>(i);
    cell.Add<Button>().onClick = {this, [this, index] { ButtonPhotoClickEvent(index); }};
    Node& avatar = cell.AddChild("Avatar");
    avatar.SetRect(10, 10, kCellSize - 20, kCellSize - 20);
    avatar.Add<Image>().sprite = sprites[i];
    ChoosePhotoImages.emplace_back(&cell);
  }
  if (ScrollView* scroll = PhotoScroll()) scroll->SetContent(content);
}

void PlayerInfoPopup::ShowPlayerInfoPopupEvent(std::function<void()> closeevent) {
  ResetClick();
  PopupCloseEvent = std::move(closeevent);
  SetLabel(PopupTitleText, GetLocaleTextForKey("YourProfile"));
  SetLabel(PhotoTitleText, GetLocaleTextForKey("Image"));
  SetLabel(SaveText, GetLocaleTextForKey("Save"));
  ShowPlayerNameRule(NameRuleText, false);
  AssetController* assets = AssetController::Instance();
  if (InputField* input = NameInput()) {
    input->placeholder.clear();
    input->SetText(assets ? assets->PlayerName() : "");
  }
  // The grid comes first: RefreshPhotos reads the cells and the sprite list that BuildGrid leaves
  // behind.
  BuildGrid(AvatarSprites());
  RefreshPhotos(assets ? assets->PlayerPhoto() : 0);
  PositionGrid();
  ShowPopupEvent(nullptr);
}

// An index outside the grid matches no cell, so no frame is marked and the large photo falls back
// to avatar_0.
void PlayerInfoPopup::RefreshPhotos(int index) {
  for (std::size_t i = 0; i < ChoosePhotoImages.size(); ++i) {
    if (Node* n = ChoosePhotoImages[i].Get())
      n->Get<Image>()->sprite = ChooseSprites[static_cast<int>(i) == index ? 0 : 1];
  }
  if (Node* photo = PlayerPhotoImage.Get()) {
    const bool known = index >= 0 && index < static_cast<int>(m_gridSprites.size());
    photo->Get<Image>()->sprite = known ? m_gridSprites[static_cast<std::size_t>(index)] : "avatar_0";
  }
}

void PlayerInfoPopup::PositionGrid() {
  AssetController* assets = AssetController::Instance();
  if (ScrollView* scroll = PhotoScroll()) scroll->SetOffset(GridOffsetFor(assets ? assets->PlayerPhoto() : 0));
}

void PlayerInfoPopup::ButtonPhotoClickEvent(int index) {
  // ClickValue is tested but not set here, so the player can try several avatars in one visit.
  if (ClickValue) return;
  PlayTap();
  if (AssetController* assets = AssetController::Instance()) assets->SetPlayerPhoto(index);
  RefreshPhotos(index);
}

void PlayerInfoPopup::ButtonCloseClickEvent() {
  if (ClickValue) return;
  InputField* input = NameInput();
  std::optional<std::string> name = playername::Clean(input ? input->GetText() : "");
  if (!name) {
    ShowPlayerNameRule(NameRuleText, true);
    return;
  }
  // Set only after the name has passed; a refusal returns earlier and leaves the buttons working
  // for another try.
  ClickValue = true;
  PlayTap();
  if (AssetController* assets = AssetController::Instance()) assets->SetPlayerName(*name);
  if (HomeController* home = HomeController::Instance.Get()) {
    if (Node* race = home->PlayRaceObject.Get(); race && race->Active()) home->RefreshRaceWidgets();
  }
  HidePopupEvent(nullptr);
  // The continuation runs from a local, so if it shows this popup again, assigning PopupCloseEvent
  // does not replace the function that is running.
  if (auto next = std::move(PopupCloseEvent)) next();
}

}  // namespace wp

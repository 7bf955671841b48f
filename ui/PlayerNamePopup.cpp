/*
 * Asks for a name and stores it in AssetController, and also holds the rule-line helper shared
 * with the profile. Saving, customizing and skipping each hide the popup; Save and Skip then run
 * the continuation themselves, while Customize sends it along with the request for the profile.
 * Save and Customize set ClickValue before hiding, so a second tap cannot use the continuation
 * again.
 */
#include "ui/PlayerNamePopup.h"

#include "state/AssetController.h"
#include "ui/PlayerNameRule.h"
#include "ui/PopupController.h"

namespace wp {
namespace {

constexpr Color kRuleColor{0x5C, 0x63, 0x8A, 255};
constexpr Color kRefusedColor{0xC6, 0x28, 0x28, 255};

}  // namespace

// Sets text and colour on each call, so a call with false also clears an earlier refusal. A label
// without a node or a Text is left alone.
void ShowPlayerNameRule(const Observer<Node>& label, bool refused) {
  Node* n = label.Get();
  Text* text = n ? n->Get<Text>() : nullptr;
  if (!text) return;
  text->text = BasePopup::GetLocaleTextForKey(refused ? "NameInvalid" : "NameRule");
  text->color = refused ? kRefusedColor : kRuleColor;
}

bool PlayerNamePopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  PopupTitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  PopupTipsText = BindLabel(bind, "BackImage/TipsText");
  NameInputField = bind.Find("BackImage/NameField/NameInputField");
  NameRuleText = BindLabel(bind, "BackImage/NameRuleText");
  CustomizeText = BindLabel(bind, "BackImage/CustomizeButton/Text");
  SaveText = BindLabel(bind, "BackImage/SaveButton/Text");
  if (InputField* input = bind.Get<InputField>("BackImage/NameField/NameInputField")) {
    input->SetCharacterLimit(playername::kMaxChars);
  }
  if (Button* b = bind.Get<Button>("BackImage/SaveButton"))
    b->onClick = {this, [this] { ButtonSaveClickEvent(false); }};
  if (Button* b = bind.Get<Button>("BackImage/CustomizeButton"))
    b->onClick = {this, [this] { ButtonCustomizeClickEvent(); }};
  return bind.Ok();
}

InputField* PlayerNamePopup::NameInput() const {
  Node* n = NameInputField.Get();
  return n ? n->Get<InputField>() : nullptr;
}

void PlayerNamePopup::ShowNameRule(bool refused) { ShowPlayerNameRule(NameRuleText, refused); }

void PlayerNamePopup::ShowPlayerNamePopupEvent(std::function<void()> closeevent) {
  ResetClick();
  PopupCloseEvent = std::move(closeevent);
  SetLabel(PopupTitleText, GetLocaleTextForKey("ChooseName"));
  SetLabel(PopupTipsText, GetLocaleTextForKey("BeCalled"));
  SetLabel(CustomizeText, GetLocaleTextForKey("Customize"));
  SetLabel(SaveText, GetLocaleTextForKey("Save"));
  ShowNameRule(false);
  if (InputField* input = NameInput()) {
    // Save writes the stored name into the placeholder, so a popup shown again must drop it first.
    input->placeholder.clear();
    AssetController* assets = AssetController::Instance();
    input->SetText(assets ? assets->PlayerName() : "");
  }
  ShowPopupEvent(nullptr);
}

void PlayerNamePopup::ButtonSaveClickEvent(bool) {
  InputField* input = NameInput();
  if (ClickValue || !input || input->GetText().empty()) return;
  std::optional<std::string> name = playername::Clean(input->GetText());
  if (!name) {
    ShowNameRule(true);
    return;
  }
  if (name->empty()) return;  // only spaces: as empty
  PlayTap();
  AssetController* assets = AssetController::Instance();
  if (assets) assets->SetPlayerName(*name);
  // Shows the cleaned form: "  Ann " becomes "Ann".
  input->SetText(*name);
  input->placeholder = assets ? assets->PlayerName() : *name;
  // Set after the early returns, so an empty or refused name leaves the popup open for another
  // try.
  ClickValue = true;
  HidePopupEvent(nullptr);
  if (auto next = std::move(PopupCloseEvent)) next();
}

void PlayerNamePopup::ButtonCustomizeClickEvent() {
  if (ClickValue) return;
  // A valid name typed here is kept: the profile shows the stored name.
  if (InputField* input = NameInput()) {
    // Unlike Save, a name that is empty or breaks the rule does not stop the player here; it is
    // dropped and the stored name stays.
    std::optional<std::string> name = playername::Clean(input->GetText());
    AssetController* assets = AssetController::Instance();
    if (name && !name->empty() && assets) assets->SetPlayerName(*name);
  }
  ClickValue = true;
  PlayTap();
  HidePopupEvent(nullptr);
  PopupController::ShowGamePopupEvent(PopupKind::PlayerInfoPopup, "", std::move(PopupCloseEvent), {});
  // A moved-from std::function has no guaranteed state, so it is emptied here; the continuation
  // now belongs to the profile's request.
  PopupCloseEvent = nullptr;
}

// Never reads the input field, so text typed but not saved is lost.
void PlayerNamePopup::ButtonSkipClickEvent() {
  if (!TakeClick()) return;
  HidePopupEvent(nullptr);
  if (auto next = std::move(PopupCloseEvent)) next();
}

}  // namespace wp

/*
 * Binds the shared star layout and keeps the chosen star count for the derived popups, which
 * decide what the buttons do. ResetPanel prepares an opening with all stars lit, LightStars
 * records and draws a choice, and RateWith turns the recorded count into a store or mail request.
 */
#include "ui/StarRatePopup.h"

#include "locale/LocalizationController.h"
#include "quiz/TextCase.h"
#include "ui/GlobalController.h"
#include "ui/RatingPrompts.h"

namespace wp {
namespace {

// Upper case depends on the language, so the current one is passed on; English rules apply while
// there is no localization controller.
std::string Upper(const std::string& text) {
  LocalizationController* localization = LocalizationController::Instance();
  return ToUpper(text, localization ? localization->GetLanguageType() : LanguageType::English);
}

}  // namespace

bool StarRatePopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  ReviewText = BindLabel(bind, "BackImage/ReviewText");
  RateButtonText = BindLabel(bind, "BackImage/RateButton/Text");
  // Building again would otherwise append five more entries and shift what an index means.
  StarObjects.clear();
  for (int i = 0; i < kStars; ++i) {
    const std::string path = "BackImage/Stars/Star" + std::to_string(i);
    StarObjects.push_back(bind.Find(path));
    // Neither child is stored: LightStars and StarLit find them again by these names, so a rename
    // has to be made in all three places.
    bind.Find(path + "/Lit");
    bind.Find(path + "/Dark");
    // The index is captured by value, so each handler keeps its own number, 0 to 4.
    if (Button* b = bind.Get<Button>(path)) b->onClick = {this, [this, i] { OnStarButton(i); }};
  }
  if (Button* b = bind.Get<Button>("BackImage/RateButton")) b->onClick = {this, [this] { OnRateButton(); }};
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { OnCloseButton(); }};
  return bind.Ok();
}

bool StarRatePopup::StarLit(int i) const {
  if (i < 0 || i >= static_cast<int>(StarObjects.size()) || !StarObjects[i]) return false;
  const Node* lit = StarObjects[i]->Find("Lit");
  return StarObjects[i]->Active() && lit && lit->Active();
}

void StarRatePopup::ResetPanel() {
  for (const Observer<Node>& star : StarObjects) {
    if (star) star->SetActive(false);
  }
  SetLabel(TitleText, Upper(GetLocaleTextForKey("ReviewTitle")));
  SetLabel(ReviewText, GetLocaleTextForKey("ReviewText"));
  SetLabel(RateButtonText, Upper(GetLocaleTextForKey("ReviewButtonRate")));
  // Also resets the recorded count, so a choice from an earlier opening does not carry over.
  LightStars(kStars);
}

// The count is a number of stars, not an index: 3 lights stars 0, 1 and 2 and darkens 3 and 4.
void StarRatePopup::LightStars(int count) {
  m_starCount = count;
  for (int i = 0; i < static_cast<int>(StarObjects.size()); ++i) {
    Node* star = StarObjects[i].Get();
    if (!star) continue;
    star->SetActive(true);
    if (Node* lit = star->Find("Lit")) lit->SetActive(i < count);
    if (Node* dark = star->Find("Dark")) dark->SetActive(i >= count);
  }
}

// Uses the count last given to LightStars. Untouched stars count as 5 and lead to the store; 3
// opens the mail and returns false.
bool StarRatePopup::RateWith(const std::string& address) {
  if (m_starCount >= kStoreStars) {
    if (GlobalController* global = GlobalController::Instance()) global->OpenStore();
    return true;
  }
  rating::OpenFeedbackMail(address);
  return false;
}

}  // namespace wp

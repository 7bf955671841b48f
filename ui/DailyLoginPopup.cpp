/*
 * Runs the gift boxes from opening to leaving. Showing resets a round and refills the prize pool;
 * a box click draws one prize and passes it to the gift popup, whose callback dims the box and
 * uncovers the countdown and buttons. The another button asks for a video, and its success
 * re-enters the show method with firstShowing false, which unlocks the boxes once more. isClick
 * closes the boxes after a pick, m_videoPending holds the buttons during a video, and ChooseIndex
 * carries the picks from one round to the next.
 */
#include "ui/DailyLoginPopup.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "frame/EventListener.h"
#include "locale/LocalizationController.h"
#include "quiz/TextCase.h"
#include "state/AssetController.h"
#include "ui/GameTimeController.h"
#include "ui/PopupController.h"
#include "ui/RewardFlow.h"

#include <algorithm>
#include <chrono>

namespace wp {
namespace {

constexpr const char* kTag = "DailyLoginPopup";
constexpr const char* kPopType = "DailyLoginPopup";
constexpr float kPickedPartsHeight = 270;  // the countdown and the buttons, shown after a pick

using rewards::Show;
Random& Dice() { return Engine().random ? *Engine().random : Random::Default(); }
std::string Upper(std::string_view key) {
  return ToUpper(BasePopup::GetLocaleTextForKey(key), LocalizationController::Instance()->GetLanguageType());
}

}  // namespace

bool DailyLoginPopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  ClickTipsText = BindLabel(bind, "BackImage/ClickTipsText");
  TimePart = bind.Find("BackImage/TimePart");
  TimeTitle = BindLabel(bind, "BackImage/TimePart/TimeTitle");
  Observer<Node> timeText = BindLabel(bind, "BackImage/TimePart/CardTimeText");
  AnotherPart = bind.Find("BackImage/AnotherPart");
  ContinueText = BindLabel(bind, "BackImage/AnotherPart/ContinueButton/Text");
  AnotherButton = bind.Find("BackImage/AnotherPart/AnotherButton");
  AnotherText = BindLabel(bind, "BackImage/AnotherPart/AnotherButton/Text");
  for (int i = 0; i < kBoxes; ++i) {
    const std::string path = "BackImage/Gifts/Gift" + std::to_string(i);
    GiftObjects[i] = bind.Find(path);
    if (Button* b = bind.Get<Button>(path)) b->onClick = {this, [this, i] { OnClickGiftButton(i); }};
  }
  if (Button* b = bind.Get<Button>("BackImage/AnotherPart/ContinueButton"))
    b->onClick = {this, [this] { OnClickContinueButton(); }};
  if (Button* b = bind.Get<Button>("BackImage/AnotherPart/AnotherButton"))
    b->onClick = {this, [this] { OnClickAnotherButton(); }};
  // Must come before the lines below: they dereference TimePart and BackImageObject without a
  // check, which relies on the bindings having been found.
  if (!bind.Ok()) return false;
  GameTimeController& timer = TimePart->AddBehaviour<GameTimeController>();
  timer.CardTimeText = timeText;
  DayTime = &timer;
  // Measured once, while the panel still has its layout height. FitPanel subtracts from this value
  // and not from the current size, so hiding the lower parts twice takes 270 off once.
  m_fullHeight = BackImageObject->Size().y;
  return true;
}

void DailyLoginPopup::FitPanel(bool picked) {
  if (Node* panel = BackImageObject.Get()) {
    panel->SetSize(panel->Size().x, m_fullHeight - (picked ? 0 : kPickedPartsHeight));
  }
}

void DailyLoginPopup::SetBoxOpacity(int index, float opacity) {
  if (index < 0 || index >= kBoxes) return;
  if (Node* box = GiftObjects[static_cast<std::size_t>(index)].Get()) box->SetOpacity(opacity);
}

// --- showing

void DailyLoginPopup::ShowDailyLoginPopupEvent(std::string showReason, bool another, std::function<void()> overEvent,
                                               bool firstShowing) {
  isClick = false;
  isVideoForAnother = false;
  m_videoPending = false;
  isAnother = another;
  // Both arguments came in by value: the video callback passes this popup's own ShowReason and
  // OverEvent, and the copies keep these moves from emptying their source.
  OverEvent = std::move(overEvent);
  ShowReason = std::move(showReason);
  if (firstShowing) {
    ResetClick();
    ChooseIndex.clear();  // the picks of this showing only
  }

  Show(ClickTipsText, true);
  Show(TimePart, false);
  Show(AnotherPart, false);
  FitPanel(false);
  for (int i = 0; i < kBoxes; ++i) SetBoxOpacity(i, 1);

  AssetController* assets = AssetController::Instance();
  const std::size_t prizes = assets ? assets->GetGameDefaultAsset()->SignInAwardItems.size() : 0;
  // With 7 prizes, a first pick leaves 6 indexes and the second round makes 13, so the second draw
  // can bring the first prize again.
  for (std::size_t i = 0; i < prizes; ++i) ItemIndex.push_back(static_cast<int>(i));

  SetLabel(TitleText, Upper("DayTitle"));
  SetLabel(TimeTitle, Upper("NextDailyCoins"));
  SetLabel(ClickTipsText, GetLocaleTextForKey("PickReward"));
  SetLabel(ContinueText, GetLocaleTextForKey("Continue"));
  SetLabel(AnotherText, GetLocaleTextForKey("PickAnother"));

  if (assets) {
    // At 21:30:00 this leaves 2.5 hours, 9000 seconds; the cast drops fractions of a second.
    const auto left =
        std::chrono::duration_cast<std::chrono::seconds>(assets->Today() + std::chrono::days(1) - assets->Now());
    if (GameTimeController* timer = DayTime.Get()) timer->InitHeartTimeInfo(static_cast<int>(left.count()), nullptr);
  }

  if (isAnother) {
    if (!firstShowing) return;  // the second round of a popup already on screen
    // Opened directly for another pick: a random box stands in for the first one, so the layout
    // has a box to dim. The boxes stay locked until the video sets isVideoForAnother.
    ChooseIndex.push_back(Dice().Range(0, kBoxes));
    LayOutAfterPick(false);
  }
  ShowPopupEvent(nullptr);
}

// --- picking

void DailyLoginPopup::OnClickGiftButton(int index) {
  // One pick per round: isClick blocks a second tap, and a second round needs the video's flag as
  // well.
  if (isClick || (isAnother && !isVideoForAnother)) return;
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  isClick = true;
  PlayTap();
  rewards::TrackPopClick(kPopType, "ContinueButton", ShowReason, false);
  assets->SetShowDailyGiftPanel(true);
  ChooseIndex.push_back(index);

  const auto& table = assets->GetGameDefaultAsset()->SignInAwardItems;
  const bool second = isAnother;
  auto picked = [self = Observer<DailyLoginPopup>(this), index, second] {
    if (!self) return;
    self->SetBoxOpacity(index, kPickedOpacity);
    self->LayOutAfterPick(second);
    EventListener::Instance().Emit(EnumEvent::Prop);
  };
  if (ItemIndex.empty() || table.empty()) {
    log::Error(kTag, "The daily gift has no prizes to draw from (SignInAwardItems is empty).");
    picked();
    return;
  }
  const std::size_t position = static_cast<std::size_t>(Dice().Range(0, static_cast<int>(ItemIndex.size())));
  const int drawn = ItemIndex[position];
  // Removes one entry, the first equal to the drawn value. From 2, 0, 2 with position 2 it takes
  // the front 2 and leaves 0, 2: which copy goes makes no difference.
  ItemIndex.erase(std::find(ItemIndex.begin(), ItemIndex.end(), drawn));
  if (drawn < 0 || static_cast<std::size_t>(drawn) >= table.size() ||
      table[static_cast<std::size_t>(drawn)].AwardItems.empty()) {
    log::Error(kTag, "Daily prize {} has no reward line.", drawn);
    picked();
    return;
  }
  const AwardItem prize = table[static_cast<std::size_t>(drawn)].AwardItems.front();
  PopupController::ShowGamePopupEvent(PopupKind::RewardGiftPopup, ShowReason, std::move(picked),
                                      MakeArgs(prize, false));
}

void DailyLoginPopup::LayOutAfterPick(bool second) {
  Show(ClickTipsText, false);
  Show(TimePart, true);
  Show(AnotherPart, true);
  FitPanel(true);
  if (ChooseIndex.empty()) return;
  // Finds the box of the earlier round. With picks 1, 2 after a second round, first is 1 and last
  // is 2; with one pick, entry 0 serves. It is dimmed again because the second showing set the
  // boxes back to full opacity.
  const int first = ChooseIndex[ChooseIndex.size() >= 2 && second ? ChooseIndex.size() - 2 : 0];
  SetBoxOpacity(first, kPickedOpacity);
  Show(AnotherButton, !second);
  if (!second) return;
  const int last = ChooseIndex.back();
  SetBoxOpacity(last, kPickedOpacity);
  // The same box twice: one more box shows as taken, so two boxes read as opened.
  if (last == first) SetBoxOpacity((first + 1) % kBoxes, kPickedOpacity);
}

// --- buttons

void DailyLoginPopup::OnClickAnotherButton() {
  if (m_videoPending || ClickValue) return;
  PlayTap();
  rewards::TrackPopClick(kPopType, "AnotherButton", ShowReason, false);
  // Set before the request, so a callback that runs inside the call can clear it.
  m_videoPending = true;
  Observer<DailyLoginPopup> self(this);
  const bool shown = rewards::RequestRewardVideo(
      RewardVideoType::LoginRewardDouble,
      [self] {
        if (!self) return;
        self->m_videoPending = false;
        self->ShowDailyLoginPopupEvent(self->ShowReason, true, self->OverEvent, false);
        // Has to follow the show call, which clears this flag; the other way round the boxes would
        // stay locked.
        self->isVideoForAnother = true;
      },
      [self] {
        if (self) self->m_videoPending = false;
      });
  if (!shown) m_videoPending = false;
}

void DailyLoginPopup::OnClickContinueButton() {
  if (m_videoPending || !TakeClick()) return;
  rewards::TrackPopClick(kPopType, "ContinueButton", ShowReason, false);
  if (GameTimeController* timer = DayTime.Get()) timer->HidePopupTimeEvent();
  auto next = std::move(OverEvent);
  OverEvent = nullptr;
  HidePopupEvent(std::move(next));
}

// AnotherPart is switched on by LayOutAfterPick, so the keys cannot close the popup while the
// first pick is still open.
void DailyLoginPopup::ContinueIfShown() {
  if (Node* part = AnotherPart.Get(); part && part->Active()) OnClickContinueButton();
}

}  // namespace wp

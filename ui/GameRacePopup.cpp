/*
 * Shows the standings in a popup that refreshes itself while open. ShowGameRacePopupEvent stores
 * the follow-up, fills the labels and only then opens the panel; the countdown runs between
 * OnEnable and OnDisable. At zero the popup stays open with the time line at its end, until the
 * player confirms.
 */
#include "ui/GameRacePopup.h"

#include "state/AssetController.h"

namespace wp {

namespace {

const RaceRowLook kLook{
    Color{0xEE, 0xF1, 0xFF, 0xFF},
    Color{0xFF, 0xF1, 0xC2, 0xFF},
    Color{0x5C, 0x6B, 0xC0, 0xFF},
    Color{0xFF, 0xB4, 0x00, 0xFF},
};

}  // namespace

bool GameRacePopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  TargetText = BindLabel(bind, "BackImage/TargetText");
  TimeText = BindLabel(bind, "BackImage/TimePill/Text");
  ToGoText = BindLabel(bind, "BackImage/ToGoText");
  OKText = BindLabel(bind, "BackImage/OKButton/Text");
  m_rows = BindRaceRows(bind, "BackImage/Rows");
  if (Button* b = bind.Get<Button>("BackImage/OKButton")) b->onClick = {this, [this] { ButtonOKClickEvent(); }};
  return bind.Ok();
}

void GameRacePopup::ShowGameRacePopupEvent(std::function<void()> nextEvent) {
  m_nextEvent = std::move(nextEvent);
  // Rearms the click guard that the previous OK used up; without it TakeClick could refuse the
  // button on a second showing.
  ResetClick();
  SetLabel(TitleText, GetLocaleTextForKey("RaceOfStars"));
  SetLabel(OKText, GetLocaleTextForKey("OK"));
  Refresh();
  ShowPopupEvent(nullptr);
}

void GameRacePopup::Refresh() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  m_standings = ReadRaceStandings();
  FillRaceRows(m_rows, m_standings, kLook);
  SetLabel(TargetText, RaceTargetLine(m_standings.target));
  SetLabel(ToGoText, RaceToGoLine(assets->TotalStar(), m_standings.target));
  // One reading feeds both the countdown and the label, so the two agree.
  const int seconds = assets->RaceRemainingSeconds();
  m_countdown.Shown(seconds);
  SetLabel(TimeText, RaceTimeLine(seconds));
}

void GameRacePopup::OnEnable() {
  m_countdown.Start(Ref(), [this](int seconds, bool newMinute) {
    if (newMinute)
      Refresh();
    else
      SetLabel(TimeText, RaceTimeLine(seconds));
  });
}

void GameRacePopup::OnDisable() { m_countdown.Stop(); }

void GameRacePopup::ButtonOKClickEvent() {
  // OK, Enter and Escape all end here. The guard lets one of them through per showing, which
  // matters because the follow-up is moved out below.
  if (!TakeClick()) return;
  HidePopupEvent(std::move(m_nextEvent));
}

}  // namespace wp

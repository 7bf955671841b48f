/*
 * Fills the race widget from one reading of the standings and the remaining time, then lets a
 * countdown keep it current while it is enabled. Most ticks rewrite only the time; a new minute
 * lays everything out again, and zero hands over to onRaceOver. Bind has to succeed before the
 * first refresh.
 */
#include "ui/GameRaceObject.h"

#include "engine/Layout.h"
#include "state/AssetController.h"
#include "ui/BasePopup.h"
#include "ui/PopupController.h"
#include "ui/UiSound.h"

namespace wp {
namespace {

const RaceRowLook kLook{
    Color{0xFF, 0xFF, 0xFF, 0x1F},
    Color{0xFF, 0xFF, 0xFF, 0x4D},
    Color{0x7C, 0x8C, 0xFF, 0xFF},
    Color{0xFF, 0xB4, 0x00, 0xFF},
};

void SetText(const Observer<Node>& node, const std::string& text) {
  if (Node* n = node.Get()) n->Get<Text>()->text = text;
}

}  // namespace

bool GameRaceObject::Bind() {
  Binder bind(GetNode(), "GameRaceObject");
  TitleText = bind.Find("Title");
  TimeText = bind.Find("TimePill/Text");
  ToGoText = bind.Find("ToGoText");
  // These lookups make Bind fail when a label has no Text, which SetText relies on.
  bind.Get<Text>("Title");
  bind.Get<Text>("TimePill/Text");
  bind.Get<Text>("ToGoText");
  m_rows = BindRaceRows(bind, "Rows");
  // The empty path means the widget's own node, so the whole card is the button.
  if (Button* b = bind.Get<Button>("")) b->onClick = {this, [this] { OnClickRaceObject(); }};
  return bind.Ok();
}

void GameRaceObject::RefreshRaceInfo() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  m_standings = ReadRaceStandings();
  FillRaceRows(m_rows, m_standings, kLook);
  SetText(TitleText, BasePopup::GetLocaleTextForKey("RaceOfStars"));
  SetText(ToGoText, RaceToGoLine(assets->TotalStar(), m_standings.target));
  const int seconds = assets->RaceRemainingSeconds();
  m_countdown.Shown(seconds);
  SetText(TimeText, RaceTimeLine(seconds));
}

void GameRaceObject::OnClickRaceObject() {
  PlayUiSound(CustomAudioType::Tap);
  // The popup may outlive the widget, so the callback holds an Observer and checks it instead of
  // capturing `this`.
  PopupController::ShowGamePopupEvent(PopupKind::GameRacePopup, "", [self = Observer<GameRaceObject>(this)] {
    if (self) self->RefreshRaceInfo();
  });
}

void GameRaceObject::OnEnable() {
  m_countdown.Start(Ref(), [this](int seconds, bool newMinute) { OnSecond(seconds, newMinute); });
}

void GameRaceObject::OnDisable() { m_countdown.Stop(); }

void GameRaceObject::OnSecond(int seconds, bool newMinute) {
  if (seconds == 0) {
    // Zero is written before onRaceOver runs, because that handler may replace the widget.
    SetText(TimeText, RaceTimeLine(0));
    if (onRaceOver) onRaceOver();
  } else if (newMinute) {
    RefreshRaceInfo();
  } else {
    SetText(TimeText, RaceTimeLine(seconds));
  }
}

}  // namespace wp

#include "ui/GameRaceObject.h"

#include "engine/Layout.h"
#include "engine/Loop.h"
#include "state/AssetController.h"
#include "ui/BasePopup.h"
#include "ui/PopupController.h"
#include "ui/UiSound.h"

namespace wp {
namespace {

const RaceRowLook kLook{
    Color{0xFF, 0xFF, 0xFF, 0x1F}, Color{0xFF, 0xFF, 0xFF, 0x4D},
    Color{0x7C, 0x8C, 0xFF, 0xFF}, Color{0xFF, 0xB4, 0x00, 0xFF},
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
  bind.Get<Text>("Title");
  bind.Get<Text>("TimePill/Text");
  bind.Get<Text>("ToGoText");
  m_rows = BindRaceRows(bind, "Rows");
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
  m_shownSeconds = assets->RaceRemainingSeconds();
  SetText(TimeText, RaceTimeLine(m_shownSeconds));
}

void GameRaceObject::OnClickRaceObject() {
  PlayUiSound(CustomAudioType::Tap);
  PopupController::ShowGamePopupEvent(PopupKind::GameRacePopup, "", [self = Observer<GameRaceObject>(this)] {
    if (self) self->RefreshRaceInfo();
  });
}

void GameRaceObject::OnEnable() {
  if (Loop* loop = Loop::Current(); loop && !m_tick) m_tick = loop->AddUpdate(Ref(), [this](double) { Tick(); });
}

void GameRaceObject::OnDisable() {
  if (Loop* loop = Loop::Current(); loop && m_tick) loop->Cancel(m_tick);
  m_tick = {};
}

void GameRaceObject::Tick() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  const int seconds = assets->RaceRemainingSeconds();
  if (seconds == m_shownSeconds) return;
  if (seconds == 0) {
    m_shownSeconds = 0;
    SetText(TimeText, RaceTimeLine(0));
    if (onRaceOver) onRaceOver();
    return;
  }
  if (seconds / 60 != m_shownSeconds / 60) {
    RefreshRaceInfo();
    return;
  }
  m_shownSeconds = seconds;
  SetText(TimeText, RaceTimeLine(seconds));
}

}  // namespace wp

/*
 * Supplies the texts, standings rows and countdown that the race screens share. Screens bind their
 * rows once with BindRaceRows, then pass a fresh ReadRaceStandings result to FillRaceRows whenever
 * the standings should be redrawn. RaceCountdown works separately, polling the remaining time and
 * calling back only when the whole second changes. Nothing here stores race data; it is read from
 * AssetController on demand, and the reading functions return empty results without one.
 */
#include "ui/RaceRows.h"

#include "frame/UtilityText.h"
#include "locale/NumberText.h"
#include "state/AssetController.h"
#include "ui/BasePopup.h"

#include <algorithm>

namespace wp {
namespace {

void SetText(Node* node, const std::string& text) {
  if (node) {
    if (Text* t = node->Get<Text>()) t->text = text;
  }
}

}  // namespace

std::string RaceTargetLine(int target) {
  std::string line = BasePopup::GetLocaleTextForKey("Target");
  // Replaces only the first capital X; a translation without one is returned unchanged.
  if (std::size_t x = line.find('X'); x != std::string::npos) line.replace(x, 1, FormatNumber(target));
  return line;
}

std::string RaceToGoLine(int stars, int target) {
  // Testing this first keeps the difference below positive. For a target of 50, 50 stars give the
  // reached line, 49 the singular line, and 40 the general line with 10.
  if (stars >= target) return BasePopup::GetLocaleTextForKey("RaceReached");
  if (target - stars == 1) return BasePopup::GetLocaleTextForKey("RaceToGoOne");
  return Utility::Text::Format(BasePopup::GetLocaleTextForKey("RaceToGo"), FormatNumber(target - stars));
}

std::string RaceTimeLine(int seconds) {
  if (seconds <= 0) return BasePopup::GetLocaleTextForKey("RaceOver");
  return Utility::Text::Format(BasePopup::GetLocaleTextForKey("RaceEndsIn"), Race::Countdown(seconds));
}

void RaceCountdown::Start(const OwnerRef& owner, std::function<void(int, bool)> onChange) {
  // A second Start while ticking is ignored, and its owner and callback are dropped; call Stop
  // first to replace them.
  if (!Loop::Current() || m_tick) return;
  m_owner = owner;
  m_onChange = std::move(onChange);
  Check();
}

void RaceCountdown::Check() {
  Loop* loop = Loop::Current();
  if (!loop) return;
  // The next check is scheduled before the early returns, so a missing AssetController or an
  // unchanged second does not end the ticking. It also lets onChange call Stop and cancel the
  // check that is already pending.
  m_tick = loop->Delay(m_owner, kCheckSeconds, [this] { Check(); });
  const AssetController* assets = AssetController::Instance();
  if (!assets) return;
  const int seconds = assets->RaceRemainingSeconds();
  if (seconds == m_shown) return;
  // Integer division compares whole minutes: 120 to 119 goes from 2 to 1 and counts as new, 119 to
  // 118 does not.
  const bool newMinute = seconds / 60 != m_shown / 60;
  m_shown = seconds;
  m_onChange(seconds, newMinute);
}

void RaceCountdown::Stop() {
  if (Loop* loop = Loop::Current(); loop && m_tick) loop->Cancel(m_tick);
  // Clearing the handle is what allows Start to work again.
  m_tick = {};
}

std::string AvatarSprite(int photoIndex) {
  const AssetController* assets = AssetController::Instance();
  if (!assets || photoIndex < 0 || photoIndex >= static_cast<int>(assets->PlayerSprites.size())) return {};
  return assets->PlayerSprites[static_cast<std::size_t>(photoIndex)];
}

RaceStandings ReadRaceStandings() {
  RaceStandings s;
  AssetController* assets = AssetController::Instance();
  if (!assets) return s;
  int index = 0;
  s.players = assets->GetRacePlayersInfo(index);
  // The player appended after too few robots is reported at index 4: the row is the last one.
  s.playerRow = std::clamp(index, 0, std::max(0, static_cast<int>(s.players.size()) - 1));
  s.startCount = assets->GetRaceStartStarCount();
  s.target = assets->GetRaceTargetStarCount();
  return s;
}

std::vector<Observer<Node>> BindRaceRows(Binder& bind, const std::string& parent) {
  std::vector<Observer<Node>> rows;
  for (int i = 0; i < Race::kPlayers; ++i) {
    const std::string path = parent + "/Row" + std::to_string(i);
    // One entry is added per index even if the row is not found, so rows[i] keeps matching
    // players[i]; FillRaceRows skips the empty ones.
    rows.emplace_back(bind.Find(path));
    bind.Get<Text>(path + "/Rank");
    bind.Get<Image>(path + "/Avatar");
    bind.Get<Image>(path + "/Bar/Fill");
    bind.Get<Text>(path + "/Stars");
    bind.Find(path + "/You");
  }
  return rows;
}

void FillRaceRows(const std::vector<Observer<Node>>& rows, const RaceStandings& standings, const RaceRowLook& look) {
  const std::string you = BasePopup::GetLocaleTextForKey("You");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Node* row = rows[i].Get();
    if (!row) continue;
    const bool shown = i < standings.players.size();
    row->SetActive(shown);
    if (!shown) continue;
    const RobotInfo& p = standings.players[i];
    const bool isPlayer = static_cast<int>(i) == standings.playerRow;
    if (Image* back = row->Get<Image>()) back->color = isPlayer ? look.playerRowColor : look.rowColor;
    SetText(row->FindChild("Rank"), std::to_string(i + 1));
    // With no sprite for the photo index, the image keeps the one it already has.
    if (Node* avatar = row->FindChild("Avatar"); avatar && !AvatarSprite(p.PhotoIndex).empty()) {
      avatar->Get<Image>()->sprite = AvatarSprite(p.PhotoIndex);
    }
    SetText(row->FindChild("Name"), p.RobotName);
    // Shows stars earned since the race began: a start count of 120 and a current value of 135
    // give 15. The clamp keeps the bar's fraction between 0 and 1, and the number beside it stops
    // at the same limit.
    const int progress = std::clamp(p.CurrentStarValue - standings.startCount, 0, Race::kBarMax);
    if (Node* fill = row->Find("Bar/Fill")) {
      Image* image = fill->Get<Image>();
      image->fillAmount = static_cast<float>(progress) / static_cast<float>(Race::kBarMax);
      image->color = isPlayer ? look.playerFillColor : look.fillColor;
    }
    SetText(row->FindChild("Stars"), FormatNumber(progress));
    if (Node* tag = row->FindChild("You")) {
      tag->SetActive(isPlayer);
      SetText(tag->FindChild("Text"), you);
    }
    if (Node* marker = row->FindChild("Marker")) marker->SetActive(isPlayer);
  }
}

}  // namespace wp

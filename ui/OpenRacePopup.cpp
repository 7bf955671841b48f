/*
 * Plays a search for opponents and then starts the race. ShowOpenRacePopupEvent resets the state
 * and builds one sequence: random faces, the real robots, the growing start button, and last
 * m_ready, before which neither button reacts. Start goes through a reward video to StartRace,
 * while close hands the stored continuation to the hiding popup. m_videoPending blocks both
 * buttons while a video is awaited.
 */
#include "ui/OpenRacePopup.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "state/AssetController.h"
#include "ui/PopupController.h"
#include "ui/RaceRows.h"

namespace wp {
namespace {

Random& Dice() { return Engine().random ? *Engine().random : Random::Default(); }

// Any entry of a list that is not empty.
const std::string& Pick(const std::vector<std::string>& list) {
  // The list must not be empty. The upper bound passed is the size itself, so this relies on Range
  // leaving it out.
  return list[static_cast<std::size_t>(Dice().Range(0, static_cast<int>(list.size())))];
}

}  // namespace

bool OpenRacePopup::Build(Binder& bind) {
  if (!BasePopup::Build(bind)) return false;
  TitleText = BindLabel(bind, "BackImage/Ribbon/Title");
  TargetText = BindLabel(bind, "BackImage/TargetText");
  InfoText = BindLabel(bind, "BackImage/InfoText");
  StartButton = bind.Find("BackImage/StartButton");
  StartText = BindLabel(bind, "BackImage/StartButton/Text");
  CloseButton = bind.Find("BackImage/CloseButton");
  for (int i = 0; i < kSlots; ++i) {
    const std::string path = "BackImage/Slots/Slot" + std::to_string(i);
    m_slots[static_cast<std::size_t>(i)] = bind.Find(path);
    bind.Get<Image>(path + "/Avatar");
    bind.Get<Text>(path + "/Name");
  }
  if (Button* b = bind.Get<Button>("BackImage/StartButton")) b->onClick = {this, [this] { ButtonStartClickEvent(); }};
  if (Button* b = bind.Get<Button>("BackImage/CloseButton")) b->onClick = {this, [this] { ButtonCloseClickEvent(); }};
  return bind.Ok();
}

void OpenRacePopup::ShowOpenRacePopupEvent(std::function<void()> nextEvent) {
  m_nextEvent = std::move(nextEvent);
  ResetClick();
  m_ready = false;
  m_videoPending = false;
  // A search still running from an earlier showing would go on changing the slots and could set
  // m_ready too early.
  if (m_search) m_search->Kill();

  AssetController* assets = AssetController::Instance();
  if (assets) assets->RefreshRobotsInfo();
  const int stars = assets ? assets->TotalStar() : 0;
  SetLabel(TitleText, GetLocaleTextForKey("RaceOfStars"));
  SetLabel(TargetText, RaceTargetLine(stars + Race::kTargetOffset));
  SetLabel(InfoText, GetLocaleTextForKey("RaceSearching"));
  SetLabel(StartText, GetLocaleTextForKey("Start"));
  CloseButton->SetActive(false);
  StartButton->SetScale(0);
  for (const Observer<Node>& slot : m_slots) slot->SetActive(true);

  if (assets) FillSlot(kPlayerSlot, AvatarSprite(assets->PlayerPhoto()), assets->PlayerName());
  FillRandomSlots();

  m_search = Sequence::Create(Ref());
  // The loop starts at 1 because the first fill was made just above. In all there are kSearchFills
  // fills, each shown for kSearchStepSeconds, before ShowRobots replaces them.
  for (int i = 1; i < kSearchFills; ++i) {
    m_search->AppendInterval(kSearchStepSeconds);
    m_search->AppendCallback([this] { FillRandomSlots(); });
  }
  m_search->AppendInterval(kSearchStepSeconds);
  m_search->AppendCallback([this] { ShowRobots(); });
  m_search->Append(Tween::Scale(*StartButton, 1.0f, kStartGrowSeconds));
  m_search->AppendCallback([this] {
    CloseButton->SetActive(true);
    m_ready = true;
  });
  ShowPopupEvent(nullptr);
}

void OpenRacePopup::FillSlot(int slot, const std::string& sprite, const std::string& name) {
  Node* node = m_slots[static_cast<std::size_t>(slot)].Get();
  if (!node) return;
  // An empty sprite name keeps the picture the slot already has; the name is written either way.
  if (!sprite.empty()) node->FindChild("Avatar")->Get<Image>()->sprite = sprite;
  node->FindChild("Name")->Get<Text>()->text = name;
}

std::string OpenRacePopup::SlotName(int slot) const {
  const Node* node = m_slots[static_cast<std::size_t>(slot)].Get();
  return node ? node->FindChild("Name")->Get<Text>()->text : std::string();
}

// One fill of the search: any avatar, any name.
void OpenRacePopup::FillRandomSlots() {
  AssetController* assets = AssetController::Instance();
  if (!assets || assets->PlayerSprites.empty()) return;
  const std::vector<std::string>& names = assets->GetGameDefaultAsset()->RobotNames;
  for (int slot = 0; slot < kSlots; ++slot) {
    // The player's own slot keeps the avatar and name set at opening while the others change.
    if (slot == kPlayerSlot) continue;
    const std::string sprite = Pick(assets->PlayerSprites);
    FillSlot(slot, sprite, names.empty() ? std::string("?") : Pick(names));
  }
}

// The real robots in ranking order, the player left out, into slots 0, 1, 3, 4.
void OpenRacePopup::ShowRobots() {
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  int index = 0;
  const std::vector<RobotInfo> players = assets->GetRacePlayersInfo(index);
  int slot = 0;
  for (int i = 0; i < static_cast<int>(players.size()); ++i) {
    // With five players and the player at index 0, players 1 to 4 go to slots 0, 1, 3 and 4. The
    // player's slot is stepped over only when a robot is about to be placed.
    if (i == index) continue;
    if (slot == kPlayerSlot) ++slot;
    if (slot >= kSlots) break;
    const RobotInfo& robot = players[static_cast<std::size_t>(i)];
    FillSlot(slot, AvatarSprite(robot.PhotoIndex), robot.RobotName);
    ++slot;
  }
  // Fewer robots than slots (too little robot data): the empty slots go.
  for (; slot < kSlots; ++slot) {
    if (slot != kPlayerSlot) m_slots[static_cast<std::size_t>(slot)]->SetActive(false);
  }
  SetLabel(InfoText, GetLocaleTextForKey("RaceRules"));
}

void OpenRacePopup::ButtonStartClickEvent() {
  if (!m_ready || m_videoPending || ClickValue) return;
  PlayTap();
  AssetController* assets = AssetController::Instance();
  if (!assets) return;
  // Set before the video is requested, so that an over or fail arriving during the call clears it
  // and is not overwritten afterwards. The callbacks hold an Observer because the popup may be
  // gone by the time the video ends.
  m_videoPending = true;
  Observer<OpenRacePopup> self(this);
  auto over = [self] {
    if (!self) return;
    self->m_videoPending = false;
    self->StartRace();
  };
  auto fail = [self] {
    if (self) self->m_videoPending = false;
  };
  if (!assets->ShowRewardVideoAds(RewardVideoType::GameRaceStart, over, fail)) {
    m_videoPending = false;
    PopupController::ShowGameTipsEvent("", true);
  }
}

void OpenRacePopup::StartRace() {
  // Lets the race start once per showing: ClickValue stays set until ResetClick at the next
  // opening.
  if (ClickValue) return;
  ClickValue = true;
  if (AssetController* assets = AssetController::Instance()) assets->SetGameRaceStartEvent();
  // Copied, not moved, because the same continuation is run now and then handed on to the race
  // popup. It runs after SetGameRaceStartEvent, so it sees the race as started.
  std::function<void()> next = m_nextEvent;
  if (next) next();
  HidePopupEvent(nullptr);
  PopupController::ShowGamePopupEvent(PopupKind::GameRacePopup, "", std::move(m_nextEvent), {});
}

void OpenRacePopup::ButtonCloseClickEvent() {
  if (!m_ready || m_videoPending) return;
  if (!TakeClick()) return;
  HidePopupEvent(std::move(m_nextEvent));
}

}  // namespace wp

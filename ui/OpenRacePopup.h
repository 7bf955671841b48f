#pragma once
// The race invitation (kind OpenRacePopup). Opening draws four new robots, shows the player in
// the middle slot and runs the search: the other slots flicker through random avatars and
// names (eleven fills, one every 0.2 s), then show the real robots in ranking order; the start
// button grows in over 0.5 s and only then the close button appears and taps count.
//
// Start asks for the GameRaceStart rewarded video (taps ignored while it is pending). A watched
// video starts the race, runs the follow-up, closes and opens the standings with the same
// follow-up; a failed one lets the player tap again; with no video the no-video notice shows.
// Close runs the follow-up and leaves the race on offer. Escape is close, Enter is start.
#include "engine/Sequence.h"
#include "frame/SingleInstance.h"
#include "ui/BasePopup.h"

#include <array>
#include <functional>

namespace wp {

class OpenRacePopup : public BasePopup, public SingleInstance<OpenRacePopup> {
 public:
  static constexpr int kSearchFills = 11;
  static constexpr double kSearchStepSeconds = 0.2;
  static constexpr double kStartGrowSeconds = 0.5;
  static constexpr int kPlayerSlot = 2;
  static constexpr int kSlots = 5;

  void ShowOpenRacePopupEvent(std::function<void()> nextEvent);
  void ButtonStartClickEvent();
  void ButtonCloseClickEvent();

  bool Build(Binder& bind) override;
  void OnEscapeKey() override { ButtonCloseClickEvent(); }
  void OnEnterKey() override { ButtonStartClickEvent(); }

  // The search is over and the buttons take taps.
  bool Ready() const { return m_ready; }
  bool VideoPending() const { return m_videoPending; }
  // The name shown in a slot.
  std::string SlotName(int slot) const;

  Observer<Node> TitleText, TargetText, InfoText, StartButton, StartText, CloseButton;

 private:
  void FillSlot(int slot, const std::string& sprite, const std::string& name);
  void FillRandomSlots();
  void ShowRobots();
  void StartRace();

  std::array<Observer<Node>, kSlots> m_slots;
  std::function<void()> m_nextEvent;
  Sequence::Ptr m_search;
  bool m_ready = false;
  bool m_videoPending = false;
};

}  // namespace wp

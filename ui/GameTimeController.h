#pragma once
// A countdown label: the seconds left as "mm:ss", or "hh:mm:ss" above an hour ("59:50",
// "60:00", "02:02:02"), ticking once a second until it reaches 0, when its action (if any) runs.
#include "engine/Loop.h"
#include "engine/Node.h"

#include <functional>
#include <string>

namespace wp {

class GameTimeController : public Behaviour {
 public:
  // Stores the time and the expiry action and marks the display shown; starts ticking unless a
  // ticker is already running (which then simply goes on with the new values).
  void InitHeartTimeInfo(int seconds, std::function<void()> action);
  // Stops the display (the next tick ends the ticker).
  void HidePopupTimeEvent();

  static std::string FormatTime(int secondsLeft);

  Observer<Node> CardTimeText;
  bool TimeIsStart = false;
  bool TimeIsOver = false;
  bool PopupIsShow = false;
  int TimeLength = 0;
  std::function<void()> TimeOverEvent;

 private:
  void Tick();

  Handle m_tick;  // the next tick; a new ticker replaces a stopped one still waiting
};

}  // namespace wp

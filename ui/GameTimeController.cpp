/*
 * Counts down once a second and writes the remaining time into a label. Starting it stores the
 * length and the expiry action and ticks at once; each tick books the next on the main loop until
 * the time runs out or the display is hidden.
 */
#include "ui/GameTimeController.h"

#include "engine/Loop.h"

#include <fmt/format.h>

namespace wp {

std::string GameTimeController::FormatTime(int secondsLeft) {
  const int seconds = secondsLeft % 60;
  const int minutes = secondsLeft / 60;
  // Hours appear only above 60 minutes.
  if (minutes > 60) return fmt::format("{:02}:{:02}:{:02}", minutes / 60, minutes % 60, seconds);
  return fmt::format("{:02}:{:02}", minutes, seconds);
}

void GameTimeController::InitHeartTimeInfo(int seconds, std::function<void()> action) {
  TimeLength = seconds;
  TimeOverEvent = std::move(action);
  PopupIsShow = true;
  if (TimeIsStart && !TimeIsOver) return;
  TimeIsStart = true;
  TimeIsOver = false;
  // Hiding leaves the booked tick waiting, so without this a quick reopen would run two chains and
  // count twice as fast.
  if (Loop* loop = Loop::Current()) loop->Cancel(m_tick);
  Tick();
}

void GameTimeController::HidePopupTimeEvent() {
  TimeIsStart = false;
  PopupIsShow = false;
}

void GameTimeController::Tick() {
  if (!PopupIsShow) return;
  if (TimeLength <= 0) {
    TimeIsOver = true;
    if (TimeOverEvent) TimeOverEvent();
    return;
  }
  if (Node* label = CardTimeText.Get()) {
    if (Text* text = label->Get<Text>()) text->text = FormatTime(TimeLength);
  }
  --TimeLength;
  if (Loop* loop = Loop::Current()) m_tick = loop->Delay(Ref(), 1.0, [this] { Tick(); });
}

}  // namespace wp

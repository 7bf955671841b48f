#pragma once
// A plain card for what cannot be shown: a screen or popup whose layout cannot be built, or no
// level content at all. It is made in code, without a layout file, so it still appears when the
// layouts are the fault: a dimmed backdrop that takes all input, a panel with a title, what is
// wrong, and one button (the way back).
#include "engine/Node.h"

#include <functional>
#include <string>

namespace wp {

class ErrorCard : public Behaviour {
 public:
  static constexpr const char* kNodeName = "ErrorCard";

  // Shows the card as the last child of `parent`, replacing one already there. `onButton` runs
  // once, on the first press, after the card is gone.
  static ErrorCard& Show(Node& parent, const std::string& title, const std::string& message, const std::string& button,
                         std::function<void()> onButton);
  // The card under `parent`, or null.
  static ErrorCard* Find(const Node& parent);

  const std::string& Message() const { return m_message; }
  void Press();

 private:
  std::string m_message;
  std::function<void()> m_onButton;
};

}  // namespace wp

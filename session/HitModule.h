#pragma once
// The word bar: the typed word and the suggested word, each a button that submits it.
#include "engine/Node.h"

#include <string>

namespace wp {

class HitModule : public Behaviour {
 public:
  // Shows the typed text (its button only when not empty) and its suggestion (when there is one).
  void OnInputStr(const std::string& text);
  // Submit the typed word / the suggestion; either way the word bar is then cleared.
  void OnClickAnswer();
  void OnClickHitAnswer();
  // Enter on the physical keyboard: submits the typed word when its button could be tapped now.
  bool SubmitFromKeyboard();

  const std::string& Suggestion() const { return m_suggestion; }

  Observer<Node> _SelfAnswer, _SelfAnswerText, _HintAnswer, _HintAnswerText;

  bool Bind();

 protected:
  void Awake() override { Bind(); }

 private:
  void Submit(const std::string& text);

  std::string m_typed;
  std::string m_suggestion;
};

}  // namespace wp

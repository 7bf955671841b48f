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
  // The suggestion as the chip shows it: an answer's accented spelling where it has one.
  std::string ShownSuggestion(const std::string& suggestion) const;

  // Puts text on the suggestion chip and sizes the chip to it.
  void ShowChip(const std::string& shown);

  // The widest the chip grows, as a share of the bar; longer suggestions shrink their text. A
  // suggestion comes only for a typed word of at most six letters, which the rest still holds.
  static constexpr float kChipMaxShare = 0.72f;

  Observer<Node> _SelfAnswer, _SelfAnswerText, _HintAnswer, _HintAnswerText;

  bool Bind();

 protected:
  void Awake() override { Bind(); }

 private:
  void Submit(const std::string& text);
  // Sizes the chip to its text and gives the typed word the rest of the bar.
  void FitChip();

  std::string m_typed;
  std::string m_suggestion;
  float m_chipRight = 0, m_chipMin = 0, m_chipPad = 0, m_chipTop = 0, m_chipHeight = 0;
  static constexpr float kChipGap = 6;
};

}  // namespace wp

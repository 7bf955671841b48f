/*
 * Runs the word bar, which shows the typed text beside a suggestion chip and submits whichever of
 * the two is tapped. Each change of input arrives through OnInputStr, which stores the text, looks
 * up a suggestion and refits the chip. Both taps and the keyboard end in Submit, which sends the
 * word, has the input cleared and hides the bar.
 */
#include "session/HitModule.h"

#include "engine/Input.h"
#include "engine/Layout.h"
#include "engine/TextMeasure.h"
#include "quiz/Submission.h"
#include "session/GameController.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"

#include <algorithm>

namespace wp {

bool HitModule::Bind() {
  Binder bind(GetNode(), "GameScene");
  _SelfAnswer = bind.Find("SelfAnswer");
  _SelfAnswerText = bind.Find("SelfAnswer/SelfAnswerText");
  _HintAnswer = bind.Find("HintAnswer");
  _HintAnswerText = bind.Find("HintAnswer/HintAnswerText");
  bind.Get<Text>("SelfAnswer/SelfAnswerText");
  bind.Get<Text>("HintAnswer/HintAnswerText");
  if (Button* b = bind.Get<Button>("SelfAnswer")) b->onClick = {this, [this] { OnClickAnswer(); }};
  if (Button* b = bind.Get<Button>("HintAnswer")) b->onClick = {this, [this] { OnClickHitAnswer(); }};
  return bind.Ok();
}

void HitModule::OnInputStr(const std::string& text) {
  m_typed = text;
  SetActive(_SelfAnswer, !text.empty());
  SetText(_SelfAnswerText, text);
  AssetController* assets = AssetController::Instance();
  // The suggestion is kept as the lookup returned it, and that is what a tap submits. Only the
  // chip's label uses the display form.
  m_suggestion = (assets && !text.empty()) ? assets->GetTheTipsWordEvent(text) : std::string();
  SetActive(_HintAnswer, !m_suggestion.empty());
  ShowChip(m_suggestion.empty() ? m_suggestion : ShownSuggestion(m_suggestion));
}

void HitModule::ShowChip(const std::string& shown) {
  SetText(_HintAnswerText, shown);
  FitChip();
}

std::string HitModule::ShownSuggestion(const std::string& suggestion) const {
  AssetController* assets = AssetController::Instance();
  if (!assets) return suggestion;
  const auto level = assets->GetCurrentLevelInfo();
  const int round = assets->Round();
  // Without a valid current question there is no display form to look up, so the suggestion is
  // shown unchanged.
  if (!level || round < 0 || static_cast<std::size_t>(round) >= level->QuestionItems.size()) return suggestion;
  return DisplayFormIn(level->QuestionItems[static_cast<std::size_t>(round)], suggestion,
                       assets->CurrentLanguageType());
}

void HitModule::FitChip() {
  Node* chip = _HintAnswer.Get();
  Node* label = _HintAnswerText.Get();
  Node* typed = _SelfAnswer.Get();
  const Text* text = label ? label->Get<Text>() : nullptr;
  if (!chip || !text) return;
  // Zero means not measured yet. The layout's figures are taken once, because the lines below
  // overwrite the chip's size and position on every call.
  if (m_chipRight == 0) {
    // The layout's chip is the narrowest; it grows to the left from its right edge.
    m_chipRight = chip->Position().x + chip->Size().x;
    m_chipMin = chip->Size().x;
    m_chipPad = chip->Size().x - label->Size().x;
    m_chipTop = chip->Position().y;
    m_chipHeight = chip->Size().y;
  }
  const float wanted = CurrentTextMeasurer().Measure(text->text, text->fontSize, text->bold).x + m_chipPad;
  // The chip keeps its right edge. With the edge at 600, a minimum of 120 and a share of 0.5, a
  // wanted width of 400 is cut to 300, and the chip starts at x 300.
  const float width = std::clamp(wanted, m_chipMin, m_chipRight * kChipMaxShare);
  chip->SetPosition({m_chipRight - width, m_chipTop});
  chip->SetSize(width, m_chipHeight);
  label->SetSize(width - m_chipPad, m_chipHeight);
  // Past the widest chip the label shrinks, and a long phrase takes a second line in a taller chip.
  if (!LayOutText(*text, label->Size()).fits) {
    // In a bar 90 high with a gap of 12, the chip becomes 82 high and sits 4 from the top.
    const float tall = std::max(m_chipHeight, GetNode().Size().y - 2 * kChipGap / 3);
    chip->SetPosition({m_chipRight - width, (GetNode().Size().y - tall) / 2});
    chip->SetSize(width, tall);
    label->SetSize(width - m_chipPad, tall);
  }
  if (typed) {
    // The typed box gets what is left of the chip after the gap, never less than zero.
    const float room = std::max(0.0f, m_chipRight - width - kChipGap);
    // The label changes by as much as its box: with the box going from 300 to 250, a label of 280
    // becomes 230. This has to come before the box is resized, as it reads the old width.
    if (Node* word = _SelfAnswerText.Get())
      word->SetSize(std::max(0.0f, word->Size().x + room - typed->Size().x), word->Size().y);
    typed->SetSize(room, typed->Size().y);
  }
}

void HitModule::OnClickAnswer() { Submit(m_typed); }
void HitModule::OnClickHitAnswer() { Submit(m_suggestion); }

void HitModule::Submit(const std::string& text) {
  const std::string word = text;  // the handlers below clear the bar
  if (!word.empty()) SubmitWord(word);
  // The controller's ClearInput empties its own text and then calls back into OnInputStr; without
  // a controller the bar has to clear itself.
  if (GameController* game = GameController::Instance.Get()) {
    game->ClearInput();
  } else {
    OnInputStr("");
  }
  GetNode().SetActive(false);
}

bool HitModule::SubmitFromKeyboard() {
  Node* button = _SelfAnswer.Get();
  if (!button || !button->ActiveInHierarchy() || m_typed.empty()) return false;
  // The hit test starts from the topmost node, so whatever covers the button anywhere on the
  // screen is taken into account.
  Node* root = button;
  while (root->Parent()) root = root->Parent();
  const Vec2 centre = button->ToWorld({button->Size().x / 2, button->Size().y / 2});
  // If the button's centre would hit something else, the key does nothing, just as a tap there
  // would not reach the button.
  if (HitTestButton(*root, centre) != button) return false;
  OnClickAnswer();
  return true;
}

}  // namespace wp

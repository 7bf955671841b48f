#include "session/HitModule.h"

#include "engine/Input.h"
#include "engine/Layout.h"
#include "quiz/Submission.h"
#include "session/GameController.h"
#include "session/SessionUi.h"
#include "state/AssetController.h"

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
  m_suggestion = (assets && !text.empty()) ? assets->GetTheTipsWordEvent(text) : std::string();
  SetActive(_HintAnswer, !m_suggestion.empty());
  SetText(_HintAnswerText, m_suggestion);
}

void HitModule::OnClickAnswer() { Submit(m_typed); }
void HitModule::OnClickHitAnswer() { Submit(m_suggestion); }

void HitModule::Submit(const std::string& text) {
  const std::string word = text;  // the handlers below clear the bar
  if (!word.empty()) SubmitWord(word);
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
  Node* root = button;
  while (root->Parent()) root = root->Parent();
  const Vec2 centre = button->ToWorld({button->Size().x / 2, button->Size().y / 2});
  if (HitTestButton(*root, centre) != button) return false;
  OnClickAnswer();
  return true;
}

}  // namespace wp

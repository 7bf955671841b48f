/*
 * Plays the game screen's short reactions: a message line, a shake of the word field, a
 * round-clear burst and a dimmed keyboard. Bind finds the four nodes and remembers where the field
 * rests. Each effect keeps its own running animation, and a new call kills the old one and resets
 * the node before starting again, so repeated calls do not add up.
 */
#include "session/PlayFeedback.h"

#include "engine/Tween.h"
#include "session/SessionUi.h"
#include "ui/UiSound.h"

namespace wp {

namespace {
const Color kWarning{0xC6, 0x28, 0x28, 0xFF};  // strike red, 5.6:1 on the white field
const Color kInk{0x1F, 0x23, 0x40, 0xFF};
}  // namespace

bool PlayFeedback::Bind() {
  Node& root = GetNode();
  m_line = root.Find("Feedback");
  m_field = root.Find("InputBack");
  m_celebration = root.Find("Celebration");
  m_shade = root.Find("Mask/KeyboardShade");
  // The rest position is read once, so Bind must run while the field stands still; the shake
  // starts and ends at this point.
  if (Node* field = m_field.Get()) m_fieldHome = field->Position();
  return m_line && m_field && m_celebration && m_shade;
}

void PlayFeedback::WrongWord() {
  Say(SessionText("NotOnBoard", "Not on the board"), true);
  Node* field = m_field.Get();
  if (!field) return;
  if (m_shake) m_shake->Kill();
  // A killed shake can leave the field off centre, so it goes home first and repeated wrong words
  // do not make it drift.
  field->SetPosition(m_fieldHome);
  const float x = m_fieldHome.x;
  // The targets are absolute. From x = 100 the field visits 86, 112, 92 and 104 and returns to
  // 100, in 0.31 s altogether.
  m_shake = Sequence::Create(Ref(), {
                                        Tween::LocalMoveX(*field, x - 14, 0.05),
                                        Tween::LocalMoveX(*field, x + 12, 0.08),
                                        Tween::LocalMoveX(*field, x - 8, 0.07),
                                        Tween::LocalMoveX(*field, x + 4, 0.06),
                                        Tween::LocalMoveX(*field, x, 0.05),
                                    });
}

void PlayFeedback::AlreadyFound() { Say(SessionText("AlreadyFound", "Already found"), false); }

void PlayFeedback::Say(const std::string& text, bool warning) {
  Node* line = m_line.Get();
  if (!line) return;
  if (Text* t = line->Get<Text>()) {
    t->text = text;
    t->color = warning ? kWarning : kInk;
  }
  if (m_lineSeq) m_lineSeq->Kill();
  line->SetActive(true);
  // An interrupted run may have stopped half faded, so opacity and scale are set afresh. The line
  // then grows for 0.12 s, holds for 1.2 s and fades for 0.3 s.
  line->SetOpacity(1);
  line->SetScale(0.85f);
  // The closing step holds an Observer, not the raw pointer, so it does nothing if the node has
  // gone.
  Observer<Node> node(line);
  m_lineSeq = Sequence::Create(Ref(), {
                                          Tween::Scale(*line, 1, 0.12),
                                          Sequence::Interval{kLineSeconds},
                                          Tween::Fade(*line, 0, 0.3),
                                          [node] { SetActive(node, false); },
                                      });
}

void PlayFeedback::RoundCleared(double seconds) {
  Node* burst = m_celebration.Get();
  if (!burst) return;
  SetText(Observer<Node>(burst->FindChild("Text")), SessionText("RoundClear", "Round clear!"));
  if (m_burst) m_burst->Kill();
  burst->SetActive(true);
  burst->SetOpacity(1);
  burst->SetScale(0.2f);
  PlayUiSound(CustomAudioType::Star);
  Observer<Node> node(burst);
  // The two scale steps and the fade take 0.8 s. For 3 seconds the hold is 2.2; for 0.5 it is 0
  // and the burst still takes its full 0.8 s.
  const double hold = seconds > 0.8 ? seconds - 0.8 : 0;
  m_burst = Sequence::Create(Ref(), {
                                        Tween::Scale(*burst, 1.12f, 0.3),
                                        Tween::Scale(*burst, 1, 0.2),
                                        Sequence::Interval{hold},
                                        Tween::Fade(*burst, 0, 0.3),
                                        [node] { SetActive(node, false); },
                                    });
}

void PlayFeedback::InputBlocked(bool blocked) {
  Node* shade = m_shade.Get();
  if (!shade) return;
  if (m_shadeFade) m_shadeFade->Kill();
  m_shadeFade = nullptr;
  // Unblocking clears the shade at once, without a fade. A block lifted after 0.2 s has its
  // delayed fade killed before it begins; one that lasts is fully dimmed after 0.55 s.
  shade->SetOpacity(0);
  if (blocked) m_shadeFade = Tween::Fade(*shade, 1, 0.2)->SetDelay(kShadeDelay);
}

}  // namespace wp

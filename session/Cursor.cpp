#include "session/Cursor.h"

#include "engine/Loop.h"
#include "engine/Utf8.h"
#include "session/SessionAnim.h"

namespace wp {

void Cursor::OnEnable() {
  Loop* loop = Loop::Current();
  if (!loop) return;
  m_on = true;
  if (Node* caret = CursorImage.Get()) {
    if (Image* image = caret->Get<Image>()) image->color = newColor;
  }
  m_blink = loop->Delay(Ref(), cycleTime, [this] { Blink(); });
  // Repositions every Statime seconds on the loop's clock.
  auto since = std::make_shared<double>(0);
  m_follow = loop->AddUpdate(Ref(), [this, since](double dt) {
    *since += dt;
    if (*since + 1e-9 < Statime) return;
    *since = 0;
    Follow();
  });
  Follow();
}

void Cursor::OnDisable() {
  if (Loop* loop = Loop::Current()) {
    loop->Cancel(m_blink);
    loop->Cancel(m_follow);
  }
  m_blink = {};
  m_follow = {};
}

void Cursor::Blink() {
  m_on = !m_on;
  if (Node* caret = CursorImage.Get()) {
    if (Image* image = caret->Get<Image>()) image->color = m_on ? newColor : oriColor;
  }
  if (Loop* loop = Loop::Current()) m_blink = loop->Delay(Ref(), cycleTime, [this] { Blink(); });
}

void Cursor::Follow() {
  Node* caret = CursorImage.Get();
  if (!caret) return;
  Node* label = _SelfText.Get();
  const Text* text = label ? label->Get<Text>() : nullptr;
  const Vec2 half{0, caret->Size().y / 2};
  if (!label || !text || text->text.empty() || !label->ActiveInHierarchy()) {
    if (Node* home = _Node.Get()) caret->SetWorldPosition(home->WorldPosition());
    return;
  }
  const Vec2 end = session::PointAfterCharacter(*label, utf8::Length(text->text));
  // The caret's pivot is its top-left corner: centre it on the line.
  caret->SetWorldPosition({end.x + 2, end.y - half.y});
}

}  // namespace wp

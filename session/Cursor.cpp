#include "session/Cursor.h"

#include "engine/Loop.h"
#include "engine/Utf8.h"

#include <optional>
#include <string_view>
#include <vector>
#include "engine/TextMeasure.h"
#include "state/Utils.h"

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
  m_follow = loop->AddPassiveUpdate(Ref(), [this, since](double dt) {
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
  if (!label || !text || text->text.empty() || !label->ActiveInHierarchy()) {
    if (Node* home = _Node.Get()) caret->SetWorldPosition(home->WorldPosition());
    return;
  }
  const TextMeasurer& measurer = CurrentTextMeasurer();
  const float fontSize = LayOutText(*text, label->Size(), measurer).fontSize;  // after shrinking
  const std::vector<std::string_view> chars = utf8::Chars(text->text);
  const Vec2 at = Utils::Main::GetPosAtText(1, text, static_cast<int>(chars.size()), fontSize);
  const std::optional<Vec2> local = label->ToLocal(at);
  if (!local) return;
  // The helper's point lies one font size right of and (font size + 4) below the centre of the
  // last glyph; the caret stands just after that glyph (and any spaces typed after it), centred
  // on its line.
  std::size_t trailing = 0;
  while (trailing < chars.size() && chars[chars.size() - 1 - trailing] == " ") ++trailing;
  float after = 2;
  if (trailing < chars.size())
    after += measurer.Measure(chars[chars.size() - 1 - trailing], fontSize, text->bold).x / 2;
  after += static_cast<float>(trailing) * measurer.Measure(" ", fontSize, text->bold).x;
  const Vec2 glyph{local->x - fontSize, local->y - fontSize - 4};
  caret->SetWorldPosition(label->ToWorld({glyph.x + after, glyph.y - caret->Size().y / 2}));
}

}  // namespace wp

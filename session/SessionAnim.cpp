/*
 * Helpers that animate a counting label, copy node trees and locate a point inside laid-out text.
 * They keep no state of their own; the nodes they make belong to the given parent, and the
 * counting tween is bound to its label.
 */
#include "session/SessionAnim.h"

#include "engine/TextMeasure.h"
#include "engine/Utf8.h"

#include <cmath>
#include <string>

namespace wp::session {

TweenPtr IncreaseAnim(Node& label, int from, int to, int type) {
  Observer<Node> node(&label);
  // Captures an Observer, so a step that arrives after the label is gone does nothing. A value of
  // 14.7 shows as "14", or "+14" for type 1.
  auto show = [node, type](float v) {
    Node* n = node.Get();
    Text* t = n ? n->Get<Text>() : nullptr;
    if (!t) return;
    const long shown = static_cast<long>(std::floor(v));
    t->text = (type == 1 ? "+" : "") + std::to_string(shown);
  };
  // Written at once so the old number is not visible before the first tween step.
  show(static_cast<float>(from));
  // The last step lands exactly on the target, whatever the float steps were.
  return Tween::Value(label.Ref(), static_cast<float>(from), static_cast<float>(to), 0.5, show)
      ->OnComplete([show, to] { show(static_cast<float>(to)); });
}

// The parent must not be the source or lie beneath it: the copy would then become part of what is
// being copied and the recursion would not end.
Node& CloneNode(const Node& source, Node& parent) {
  Node& copy = parent.AddChild(source.Name());
  copy.SetPivot(source.Pivot());
  copy.SetSize(source.Size());
  copy.SetPosition(source.Position());
  copy.SetScale(source.Scale());
  copy.SetRotation(source.Rotation());
  copy.SetOpacity(source.Opacity());
  copy.SetInputMask(source.InputMask());
  if (const Text* t = source.Get<Text>()) copy.Add<Text>() = *t;
  if (const Image* i = source.Get<Image>()) copy.Add<Image>() = *i;
  if (const Button* b = source.Get<Button>()) {
    Button& button = copy.Add<Button>();
    button.interactable = b->interactable;
  }
  for (std::size_t i = 0; i < source.ChildCount(); ++i) CloneNode(*source.Child(i), copy);
  copy.SetActive(source.Active());
  return copy;
}

std::vector<Node*> BatchCreate(Node& parent, const Node& templ, int count, bool keepExisting) {
  std::vector<Node*> made;
  if (count <= 0) return made;
  // The template is read after this, so it must not be one of the parent's children unless they
  // are kept.
  if (!keepExisting) parent.DestroyChildren();
  for (int i = 0; i < count; ++i) made.push_back(&CloneNode(templ, parent));
  return made;
}

Vec2 PointAfterCharacter(const Node& label, std::size_t index) {
  const Text* text = label.Get<Text>();
  if (!text || index == 0) {
    const Vec2 size = label.Size();
    const float fontSize = text ? text->fontSize : size.y;
    // For a middle-aligned label this ends at half the height: height 60 and font size 40 give 6 +
    // 24 = 30. Other alignments take 24, the middle of a first line at the top.
    const float lineTop = text && text->valign == VAlign::Middle ? (size.y - fontSize * 1.2f) / 2 : 0;
    return label.ToWorld({0, lineTop + fontSize * 0.6f});
  }
  const TextMeasurer& measurer = CurrentTextMeasurer();
  const TextLayout layout = LayOutText(*text, label.Size(), measurer);
  // Walk the lines to the one holding the character.
  std::size_t left = index;
  for (const TextLine& line : layout.lines) {
    const std::size_t chars = utf8::Length(line.text);
    // The last line takes whatever is left, so an index past the end gives the end of the text.
    if (left <= chars || &line == &layout.lines.back()) {
      const std::size_t at = std::min(left, chars);
      // Measured at the layout's font size, the one the line positions belong to.
      const std::vector<float> xs = measurer.GlyphPositions(line.text, layout.fontSize, text->bold);
      const float x = line.position.x + (at < xs.size() ? xs[at] : line.width);
      const float y = line.position.y + measurer.LineHeight(layout.fontSize, text->bold) / 2;
      return label.ToWorld({x, y});
    }
    left -= chars;
    // A break at a space swallows the space.
    if (left > 0) --left;
  }
  return label.ToWorld({0, 0});
}

}  // namespace wp::session

#pragma once
// The widgets a node can carry, one of each kind: Text, Image, Button, InputField, ScrollView,
// Slider. They hold state and callbacks; the front end draws them and feeds them input.
#include "engine/Geometry.h"
#include "engine/Owner.h"

#include <functional>
#include <string>
#include <string_view>

namespace wp {

class Node;

// Base of every component: knows the node it sits on.
class Component {
 public:
  Component() = default;
  // Copying settings from one component to another keeps each on its own node.
  Component(const Component&) {}
  Component& operator=(const Component&) { return *this; }

  Node& GetNode() const { return *node_; }

 private:
  friend class Node;
  Node* node_ = nullptr;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A label. Sizes are logical pixels; lengths are characters.
struct Text : Component {
  std::string text;  // UTF-8; '\n' breaks lines
  float fontSize = 32;
  bool bold = false;
  Color color;  // white
  HAlign align = HAlign::Left;
  VAlign valign = VAlign::Top;
  bool wrap = false;  // break lines at spaces to fit the node's width
  Color outlineColor{0, 0, 0, 255};
  float outlineWidth = 0;    // 0: no outline
  bool shrinkToFit = false;  // shrink the font (down to minFontSize) until the text fits the node
  float minFontSize = 10;
  int maxLines = 0;  // with wrap: more lines than this do not fit (0: any number)
};

// A sprite drawn over the node's rect.
struct Image : Component {
  enum class Fill { None, Horizontal, Vertical, Radial };

  std::string sprite;       // sprite name; empty draws a plain rect of the tint colour
  Color color;              // tint
  bool nativeSize = false;  // the front end sizes the node to the sprite's own size
  Fill fill = Fill::None;
  float fillAmount = 1;  // 0..1 of the fill, from the left / top / twelve o'clock
};

// A tappable control. Callbacks are copied before they run, so a handler may replace them or
// destroy the button's node. Each is bound to an owner and never runs once that owner is gone:
//   button.onClick = {this, [this] { OnClose(); }};
struct Button : Component {
  bool interactable = true;
  OwnedCallback<void()> onClick;
  OwnedCallback<void()> onPointerDown;
  OwnedCallback<void()> onPointerUp;

  // Runs onClick if the button is interactable and the handler's owner lives; returns whether it
  // ran.
  bool Click();
};

// A one-line text entry. The limit counts characters; 0 means no limit.
class InputField : public Component {
 public:
  bool interactable = true;
  std::string placeholder;
  OwnedCallback<void(const std::string&)> onChange;
  OwnedCallback<void(const std::string&)> onEndEdit;

  const std::string& GetText() const { return text_; }
  std::size_t Length() const;
  // Sets the text, cut to the limit; runs onChange if it changed. Returns whether it changed.
  bool SetText(std::string_view text);
  // Appends typed text, as much as the limit allows; returns whether anything was added.
  bool Type(std::string_view typed);
  // Removes the last character; returns whether there was one.
  bool Backspace();

  int CharacterLimit() const { return limit_; }
  // Also cuts the current text to the new limit (negative counts as 0).
  void SetCharacterLimit(int limit);

  bool Focused() const { return focused_; }
  void Focus() { focused_ = interactable; }
  // Leaves editing and runs onEndEdit with the text.
  void EndEdit();

 private:
  bool Apply(std::string text);

  std::string text_;
  int limit_ = 0;
  bool focused_ = false;
};

// A vertical scrolling viewport: clips its children to its rect and moves its content node up.
// Offset 0 puts the content's top at the viewport's top.
class ScrollView : public Component {
 public:
  OwnedCallback<void(float offset)> onScroll;

  Node* Content() const { return content_.Get(); }
  void SetContent(Node* content);
  float Offset() const { return offset_; }
  // Largest offset: content height minus viewport height (0 when the content fits).
  float MaxOffset() const;
  // Clamps to 0..MaxOffset and moves the content.
  void SetOffset(float offset);
  void ScrollBy(float dy) { SetOffset(offset_ + dy); }
  // 0 at the top, 1 at the bottom.
  float Normalized() const;
  void SetNormalized(float t) { SetOffset(t * MaxOffset()); }

 private:
  Observer<Node> content_;
  float offset_ = 0;
};

// A horizontal slider with a value in 0..1.
class Slider : public Component {
 public:
  bool interactable = true;
  OwnedCallback<void(float value)> onChange;

  float Value() const { return value_; }
  // Clamps to 0..1; runs onChange if the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

 private:
  float value_ = 0;
};

}  // namespace wp

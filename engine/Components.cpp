/*
 * Parses and prints colours and carries out the widgets' state changes. Text, scroll and slider
 * changes are stored before their handler runs, so a handler that reads the widget sees the new
 * value. Handlers run from a local copy, since one may replace itself or destroy the widget
 * meanwhile. Text edits meet in Apply and scroll moves in SetOffset, which keep the limits.
 */
#include "engine/Components.h"

#include "engine/Node.h"
#include "engine/Utf8.h"

#include <fmt/format.h>
#include <algorithm>

namespace wp {

// --- Color

std::optional<Color> Color::Parse(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  std::uint8_t v[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int byte = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      const char ch = text[k];
      int d = ch >= '0' && ch <= '9'   ? ch - '0'
              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                       : -1;
      if (d < 0) return std::nullopt;
      // Two hex digits make one channel: "1A" gives 1 * 16 + 10 = 26. With six digits alpha keeps
      // its preset 255.
      byte = byte * 16 + d;
    }
    v[i / 2] = static_cast<std::uint8_t>(byte);
  }
  return Color{v[0], v[1], v[2], v[3]};
}

std::string Color::ToHex() const { return fmt::format("#{:02X}{:02X}{:02X}{:02X}", r, g, b, a); }

// --- Button

bool Button::Click() {
  if (!interactable || !onClick) return false;
  auto fn = onClick;  // the handler may replace onClick or destroy this button
  fn();
  return true;
}

// --- InputField

std::size_t InputField::Length() const { return utf8::Length(text_); }

bool InputField::Apply(std::string text) {
  if (limit_ > 0) text.resize(utf8::Prefix(text, static_cast<std::size_t>(limit_)).size());
  // Compared after the cut, so typing into a full field changes nothing and runs no handler.
  if (text == text_) return false;
  text_ = std::move(text);
  if (onChange) {
    auto fn = onChange;
    fn(text_);
  }
  return true;
}

bool InputField::SetText(std::string_view text) { return Apply(std::string(text)); }

bool InputField::Type(std::string_view typed) {
  if (!interactable || typed.empty()) return false;
  return Apply(text_ + std::string(typed));
}

bool InputField::Backspace() {
  if (!interactable || text_.empty()) return false;
  std::string t = text_;
  utf8::PopBack(t);
  return Apply(std::move(t));
}

void InputField::SetCharacterLimit(int limit) {
  limit_ = std::max(0, limit);
  Apply(text_);
}

void InputField::EndEdit() {
  focused_ = false;
  if (onEndEdit) {
    auto fn = onEndEdit;
    fn(text_);
  }
}

// --- ScrollView

void ScrollView::SetContent(Node* content) {
  content_ = content;
  SetOffset(offset_);
}

float ScrollView::MaxOffset() const {
  Node* c = content_.Get();
  if (!c) return 0;
  return std::max(0.0f, c->Size().y * c->Scale().y - GetNode().Size().y);
}

void ScrollView::SetOffset(float offset) {
  // std::clamp would let NaN through, and it would then stay in offset_.
  if (offset != offset) offset = 0;  // NaN
  const float clamped = std::clamp(offset, 0.0f, MaxOffset());
  const bool changed = clamped != offset_;
  offset_ = clamped;
  // The position is that of the pivot, so the pivot's share of the scaled height is added back.
  // Height 400, scale 1, pivot 0.5 and offset 30 give y = 170, which puts the top at -30.
  if (Node* c = content_.Get()) c->SetPosition(c->Position().x, c->Pivot().y * c->Size().y * c->Scale().y - offset_);
  if (changed && onScroll) {
    auto fn = onScroll;
    fn(offset_);
  }
}

float ScrollView::Normalized() const {
  const float max = MaxOffset();
  return max > 0 ? offset_ / max : 0;
}

// --- Slider

void Slider::SetValue(float value) {
  const float old = value_;
  SetValueWithoutNotify(value);
  if (value_ != old && onChange) {
    auto fn = onChange;
    fn(value_);
  }
}

// NaN fails the first test and so becomes 0.
void Slider::SetValueWithoutNotify(float value) { value_ = value > 0 ? (value < 1 ? value : 1) : 0; }

}  // namespace wp

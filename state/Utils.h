#pragma once
// Display helpers used by screens and popups: counting numbers up, filling a list from a layout,
// and placing the typing cursor after a character of a text.
#include "engine/Geometry.h"
#include "engine/Tween.h"

#include <vector>

namespace wp {

class Layout;
class Node;
struct Text;

namespace Utils {

class Main {
 public:
  // Animates the widget's number from `startValue` to `targetValue` over 0.5 s; each step shows
  // the value rounded down, with a "+" in front when `type` is 1. Ends on exactly targetValue.
  // Null (nothing done) without a widget.
  static TweenPtr IncreaseAnim(Text* text, long long startValue, long long targetValue, int type);

  // Makes `count` copies of `layout` under `parent` (after destroying its children unless
  // `keepChildren`) and returns them in creation order. Empty, and nothing touched, when parent
  // or layout is missing or count is 0 or less.
  static std::vector<Node*> BatchCreate(Node* parent, const Layout* layout, int count, bool keepChildren = false);

  // World point for the typing cursor after the first `index` characters of the widget's text,
  // as laid out in the widget's own box: the centre of the last glyph before the index, moved
  // right by `fontSize` and down by `fontSize` + 4. Spaces and line breaks have no glyph. With no
  // such glyph (index 0, past the text, only spaces) the glyph point is the box origin.
  // `canvasScale` divides the glyph point (1 when layout units are screen units).
  static Vec2 GetPosAtText(float canvasScale, const Text* text, int index, float fontSize);
};

}  // namespace Utils
}  // namespace wp

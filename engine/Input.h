#pragma once
// Pointer input over the node tree: hit testing and the press / drag / release rules of buttons,
// sliders, input fields and scroll views. The front end feeds it pointer events in logical pixels.
#include "engine/Node.h"

#include <functional>
#include <vector>

namespace wp {

// The top-most node under a world point that takes pointer input: an active node with a Button,
// Slider, InputField or ScrollView, or a node flagged as input mask. Inactive subtrees are skipped;
// a scroll view clips its children to its rect. A non-interactable button still blocks what is
// below it. nullptr if nothing takes the point.
Node* HitTest(Node& root, Vec2 point);

// The node of the interactable Button that a tap at `point` would press, or nullptr (also when a
// mask or another control is on top).
Node* HitTestButton(Node& root, Vec2 point);

// Listeners told of every press anywhere, before it is handled (an idle timer counts touches).
// Each is bound to an owner and dropped once that owner dies.
class PointerPresses {
 public:
  static Handle Add(const OwnerRef& owner, std::function<void(Vec2 point)> listener) {
    static std::uint64_t next = 1;
    List().push_back({owner, std::move(listener), Handle{next++}});
    return List().back().handle;
  }
  static void Remove(Handle handle) {
    std::erase_if(List(), [&](const Entry& e) { return e.handle == handle; });
  }
  // Called by PointerInput::Down.
  static void Notify(Vec2 point) {
    std::erase_if(List(), [](const Entry& e) { return !e.owner.Alive(); });
    const std::vector<Entry> snapshot = List();  // a listener may add or remove listeners
    for (const Entry& e : snapshot) {
      if (e.owner.Alive() && e.listener) e.listener(point);
    }
  }

 private:
  struct Entry {
    OwnerRef owner;
    std::function<void(Vec2)> listener;
    Handle handle;
  };
  static std::vector<Entry>& List() {
    static std::vector<Entry> list;
    return list;
  }
};

class PointerInput {
 public:
  explicit PointerInput(Node& root) : root_(&root) {}

  // Movement (logical pixels) after which a press inside a scroll view becomes a drag.
  float dragThreshold = 12;

  // Press: a button gets onPointerDown, a slider takes the value under the pointer.
  void Down(Vec2 point);
  // Drag: moves a pressed slider, or scrolls the scroll view under the press.
  void Move(Vec2 point);
  // Release: a pressed button gets onPointerUp, then onClick if the pointer is still over it
  // and no drag happened; a tap on an input field focuses it (ending the edit of another).
  void Up(Vec2 point);
  // Mouse wheel or similar: scrolls the scroll view under the point.
  void Wheel(Vec2 point, float dy);

  Node* Pressed() const { return pressed_.Get(); }
  InputField* Focused() const;

 private:
  void SlideTo(Vec2 point);

  Observer<Node> root_;
  Observer<Node> pressed_;
  Observer<Node> slider_;
  Observer<Node> scroll_;
  Observer<Node> focused_;
  Vec2 downAt_;
  Vec2 last_;
  bool down_ = false;
  bool dragging_ = false;
};

}  // namespace wp

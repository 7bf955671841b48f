#include "engine/Input.h"

#include <cmath>

namespace wp {

namespace {

bool TakesInput(const Node& n) {
  return n.InputMask() || n.Get<Button>() || n.Get<Slider>() || n.Get<InputField>() || n.Get<ScrollView>();
}

Node* Hit(Node& n, Vec2 p) {
  if (!n.Active()) return nullptr;
  if (n.Get<ScrollView>() && !n.Contains(p)) return nullptr;  // clipped, children included
  for (std::size_t i = n.ChildCount(); i-- > 0;) {
    if (Node* h = Hit(*n.Child(i), p)) return h;
  }
  return TakesInput(n) && n.Contains(p) ? &n : nullptr;
}

Node* EnclosingScrollView(Node* n) {
  for (; n; n = n->Parent()) {
    if (n->Get<ScrollView>()) return n;
  }
  return nullptr;
}

template <class F>
void Run(const F& callback) {
  if (callback) {
    auto fn = callback;  // the handler may replace the callback or destroy its node
    fn();
  }
}

}  // namespace

Node* HitTest(Node& root, Vec2 point) {
  if (!root.ActiveInHierarchy()) return nullptr;
  return Hit(root, point);
}

Node* HitTestButton(Node& root, Vec2 point) {
  Node* hit = HitTest(root, point);
  Button* b = hit ? hit->Get<Button>() : nullptr;
  return b && b->interactable ? hit : nullptr;
}

InputField* PointerInput::Focused() const {
  Node* n = focused_.Get();
  return n ? n->Get<InputField>() : nullptr;
}

void PointerInput::Down(Vec2 point) {
  PointerPresses::Notify(point);
  Node* root = root_.Get();
  if (!root) return;
  down_ = true;
  dragging_ = false;
  downAt_ = last_ = point;
  pressed_.Reset();
  slider_.Reset();
  Node* hit = HitTest(*root, point);
  scroll_ = EnclosingScrollView(hit);
  if (InputField* f = Focused(); f && focused_.Get() != hit) {
    focused_.Reset();
    f->EndEdit();
  }
  if (!hit) return;
  if (Button* b = hit->Get<Button>(); b && b->interactable) {
    pressed_ = hit;
    Run(b->onPointerDown);
  } else if (Slider* s = hit->Get<Slider>(); s && s->interactable) {
    slider_ = hit;
    SlideTo(point);
  }
}

void PointerInput::Move(Vec2 point) {
  if (!down_) return;
  if (slider_) {
    SlideTo(point);
  } else if (Node* sv = scroll_.Get()) {
    if (!dragging_ && std::fabs(point.y - downAt_.y) > dragThreshold) dragging_ = true;
    if (dragging_) sv->Get<ScrollView>()->ScrollBy(last_.y - point.y);
  }
  last_ = point;
}

void PointerInput::Up(Vec2 point) {
  if (!down_) return;
  down_ = false;
  Node* root = root_.Get();
  if (slider_) {
    SlideTo(point);
    slider_.Reset();
  }
  if (Node* pressed = pressed_.Get()) {
    pressed_.Reset();
    Observer<Node> keep(pressed);
    if (Button* b = pressed->Get<Button>()) Run(b->onPointerUp);
    if (!dragging_ && keep && root && HitTest(*root, point) == keep.Get()) {
      if (Button* b = keep->Get<Button>()) b->Click();
    }
    return;
  }
  if (dragging_ || !root) return;
  Node* hit = HitTest(*root, point);
  if (InputField* f = hit ? hit->Get<InputField>() : nullptr; f && f->interactable) {
    focused_ = hit;
    f->Focus();
  }
}

void PointerInput::Wheel(Vec2 point, float dy) {
  Node* root = root_.Get();
  if (!root) return;
  if (Node* sv = EnclosingScrollView(HitTest(*root, point))) sv->Get<ScrollView>()->ScrollBy(dy);
}

void PointerInput::SlideTo(Vec2 point) {
  Node* n = slider_.Get();
  if (!n || n->Size().x <= 0) return;
  if (auto local = n->ToLocal(point)) n->Get<Slider>()->SetValue(local->x / n->Size().x);
}

}  // namespace wp

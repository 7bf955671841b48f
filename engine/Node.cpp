/*
 * Implements the node tree: ownership of children, the active state that switches behaviours on
 * and off, and transforms and opacity combined along the parent chain. Each parent owns its
 * children through unique_ptr, and parent_ is the plain pointer back. Every change of parent,
 * active flag or destruction ends in Refresh, which compares the cached activeInHierarchy_ with
 * the current state and calls the enable or disable hooks only on a difference. Hooks may alter
 * the tree, so the walks use snapshots of observers.
 */
#include "engine/Node.h"

#include "engine/Log.h"

#include <algorithm>

namespace wp {

namespace {
constexpr const char* kTag = "Node";
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  destroying_ = true;
  Refresh();  // OnDisable for the whole subtree while it is still whole
  while (!children_.empty()) {
    // Taken out of the list before it dies, so hooks running during its destruction no longer find
    // it among the children. Children go last to first.
    std::unique_ptr<Node> child = std::move(children_.back());
    children_.pop_back();
    child.reset();
  }
  // All OnDestroy hooks run before any behaviour is deleted, so they can still reach one another.
  for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it) (*it)->OnDestroy();
  behaviours_.clear();
}

// --- tree

Node& Node::AddChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

Node& Node::AddChild(std::unique_ptr<Node> child) {
  Node& ref = *child;
  if (child->parent_) {
    log::Error(kTag, "AddChild: node '{}' already has a parent; use SetParent to move it", child->Path());
    child.release();  // still owned by its parent
    return ref;
  }
  child->parent_ = this;
  children_.push_back(std::move(child));
  // Refresh needs parent_ set first, since the result depends on whether the parent is active.
  ref.Refresh();
  return ref;
}

bool Node::SetParent(Node& parent) {
  if (!parent_) {
    log::Error(kTag, "SetParent: '{}' has no parent, so its owner is not a node; use AddChild", Path());
    return false;
  }
  if (&parent == this || parent.IsDescendantOf(*this)) {
    log::Error(kTag, "SetParent: '{}' cannot move under itself or its own descendant '{}'", Path(), parent.Path());
    return false;
  }
  if (&parent == parent_) {
    SetAsLastSibling();
    return true;
  }
  auto& siblings = parent_->children_;
  const std::size_t i = IndexInParent();  // once: the slot is empty after the move
  std::unique_ptr<Node> self = std::move(siblings[i]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
  parent_ = &parent;
  parent.children_.push_back(std::move(self));
  // A single Refresh after the move: going from one active parent to another triggers no disable
  // or enable.
  Refresh();
  return true;
}

std::unique_ptr<Node> Node::Detach() {
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  const std::size_t i = IndexInParent();
  std::unique_ptr<Node> self = std::move(siblings[i]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
  parent_ = nullptr;
  // Without a parent only the node's own flag counts, so detaching from an inactive parent can
  // enable the node.
  Refresh();
  return self;
}

bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* p = parent_; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

// Needs a parent, and must be called while this node's slot still holds it.
std::size_t Node::IndexInParent() const {
  auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return i;
  }
  return siblings.size();  // not reached: a child is always in its parent's list
}

int Node::SiblingIndex() const { return parent_ ? static_cast<int>(IndexInParent()) : 0; }

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const std::size_t from = IndexInParent();
  // The index is the position in the finished list: moving A to 2 in A, B, C, D gives B, C, A, D.
  // Out-of-range values go to the nearest end.
  const std::size_t to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
  if (from == to) return;
  std::unique_ptr<Node> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

// For "Viewport/Content" it finds Viewport, then Content below it. An empty part gives nullptr, so
// "", "/a" and "a//b" find nothing. Among children of the same name the first wins.
Node* Node::Find(std::string_view path) const {
  const Node* at = this;
  while (at) {
    const std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part.empty()) return nullptr;
    at = at->FindChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(at);
}

std::string Node::Path() const {
  std::string path = name_;
  for (const Node* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

void Node::Destroy() {
  if (!parent_) {
    log::Error(kTag, "Destroy: '{}' has no parent; the object that owns a root node destroys it", Path());
    return;
  }
  if (destroying_) return;
  destroying_ = true;
  Refresh();  // OnDisable while still attached
  std::unique_ptr<Node> self = Detach();
  // `self` goes out of scope here: children first, then this node.
}

void Node::DestroyChildren() {
  for (auto& c : Snapshot()) {
    // An earlier hook may have destroyed or moved this child; the observer and the parent check
    // cover both.
    if (Node* n = c.Get(); n && n->parent_ == this) n->Destroy();
  }
}

std::vector<Observer<Node>> Node::Snapshot() const {
  std::vector<Observer<Node>> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.emplace_back(c.get());
  return out;
}

// --- active

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  Refresh();
}

// An unchanged result stops the walk, leaving the subtree untouched. Enabling goes from parent to
// children and disabling from children to parent, so a child's hooks run while its parent's
// behaviours are enabled.
void Node::Refresh() {
  const bool now = !destroying_ && active_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Hooks may change the tree: walk a snapshot and let each child recompute from current state.
  if (now) {
    EnableBehaviours(true);
    for (auto& c : Snapshot()) {
      if (Node* n = c.Get(); n && n->parent_ == this) n->Refresh();
    }
  } else {
    for (auto& c : Snapshot()) {
      if (Node* n = c.Get(); n && n->parent_ == this) n->Refresh();
    }
    EnableBehaviours(false);
  }
}

void Node::EnableBehaviours(bool on) {
  // Walks by index because a hook may attach further behaviours and make the vector reallocate.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (activeInHierarchy_ != on) return;  // a hook flipped the node back
    Behaviour& b = *behaviours_[i];
    if (b.enabled_ == on) continue;
    // Set before the hook, so a nested call does not run the same hook twice.
    b.enabled_ = on;
    if (on) {
      b.OnEnable();
    } else {
      b.OnDisable();
    }
  }
}

void Node::Attach(std::unique_ptr<Behaviour> b) {
  Behaviour& ref = *b;
  ref.node_ = this;
  behaviours_.push_back(std::move(b));
  ref.Awake();
  // Awake may have activated the node, in which case this behaviour has already been enabled.
  if (activeInHierarchy_ && !ref.enabled_) {
    ref.enabled_ = true;
    ref.OnEnable();
  }
}

// --- transform

void Node::SetRect(float x, float y, float w, float h) {
  size_ = {w, h};
  // position_ is where the pivot lies in the parent's space, not the corner: x 100, width 200 and
  // pivot 0.5 give 200.
  position_ = {x + pivot_.x * w, y + pivot_.y * h};
}

// Applied right to left: pivot to the origin, scale, rotate, then move. With size 200x100, a
// centred pivot, scale 2, no rotation and position (300, 200), the local corner (0, 0) goes to
// (-100, -50), (-200, -100) and finally (100, 100).
Affine Node::LocalToParent() const {
  return Affine::Translate(position_) * Affine::Rotate(rotation_) * Affine::Scale(scale_) *
         Affine::Translate({-pivot_.x * size_.x, -pivot_.y * size_.y});
}

Affine Node::LocalToWorld() const {
  Affine m = LocalToParent();
  for (const Node* p = parent_; p; p = p->parent_) m = p->LocalToParent() * m;
  return m;
}

// Empty when the combined matrix has no inverse, for example with a zero scale on this node or an
// ancestor.
std::optional<Vec2> Node::ToLocal(Vec2 world) const {
  auto inv = LocalToWorld().Inverse();
  if (!inv) return std::nullopt;
  return inv->Apply(world);
}

Vec2 Node::WorldPosition() const { return parent_ ? parent_->ToWorld(position_) : position_; }

bool Node::SetWorldPosition(Vec2 world) {
  if (!parent_) {
    position_ = world;
    return true;
  }
  auto local = parent_->ToLocal(world);
  if (!local) return false;
  position_ = *local;
  return true;
}

bool Node::Contains(Vec2 world) const {
  auto p = ToLocal(world);
  // Left and top edges count as inside, right and bottom do not, so a point on the border of two
  // touching boxes hits just one.
  return p && p->x >= 0 && p->y >= 0 && p->x < size_.x && p->y < size_.y;
}

// --- opacity

void Node::SetOpacity(float alpha) { opacity_ = alpha > 0 ? (alpha < 1 ? alpha : 1) : 0; }

// Multiplies up to the root: 0.5 under a parent of 0.5 gives 0.25.
float Node::EffectiveOpacity() const {
  float a = opacity_;
  for (const Node* p = parent_; p; p = p->parent_) a *= p->opacity_;
  return a;
}

}  // namespace wp

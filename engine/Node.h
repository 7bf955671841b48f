#pragma once
// The retained UI tree. A node has a name, children in sibling order (later siblings draw on
// top), an active flag, a transform, an opacity group and optional components and behaviours.
//
// Coordinates are logical pixels, origin top-left, y down. A node's box is (0,0)-(w,h) in its own
// space, and its children are placed in that space. Position is where the node's pivot sits in
// the parent's space; the pivot (0..1 of the size, default top-left) is also the centre of scale
// and rotation. SetRect places the box by its top-left corner instead.
//
// A node owns its children, components and behaviours; destroying it destroys them, children
// first, and drops all loop work owned by any of them.
#include "engine/Components.h"
#include "engine/Geometry.h"
#include "engine/Owner.h"

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace wp {

class Node;

// Logic attached to a node (a controller, a popup). OnEnable/OnDisable follow the node's
// active-in-hierarchy state: subscribe in OnEnable, unsubscribe in OnDisable.
class Behaviour : public Owned {
 public:
  Node& GetNode() const { return *node_; }
  bool Enabled() const { return enabled_; }

 protected:
  friend class Node;
  virtual void Awake() {}      // attached to its node
  virtual void OnEnable() {}   // the node became active in the hierarchy
  virtual void OnDisable() {}  // the node stopped being active in the hierarchy
  virtual void OnDestroy() {}  // the node is being destroyed; its children are already gone

 private:
  Node* node_ = nullptr;
  bool enabled_ = false;
};

class Node : public Owned {
 public:
  explicit Node(std::string name = {});
  ~Node() override;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- name and tree
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // Creates a child as the last sibling.
  Node& AddChild(std::string name);
  // Takes a node (which must have no parent) as the last child.
  Node& AddChild(std::unique_ptr<Node> child);
  // Moves this node under a new parent as its last child, keeping local values.
  // Refused (false) for a parentless node owned elsewhere, or if parent is this node's descendant.
  bool SetParent(Node& parent);
  // Takes this node out of its parent and hands over ownership.
  std::unique_ptr<Node> Detach();
  bool IsDescendantOf(const Node& ancestor) const;

  int SiblingIndex() const;
  // Moves this node among its siblings (clamped into range).
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  Node* FindChild(std::string_view name) const;
  // Finds a descendant by a path of names, "Board/Row3/Text"; nullptr if any step is missing.
  Node* Find(std::string_view path) const;
  // Names from the root down, "Stage/Home/Board".
  std::string Path() const;

  // Destroys this node (children first) now. Only for nodes with a parent; a root is destroyed by
  // whoever owns it.
  void Destroy();
  void DestroyChildren();

  // --- active
  bool Active() const { return active_; }
  void SetActive(bool active);
  bool ActiveInHierarchy() const { return activeInHierarchy_; }

  // --- transform
  Vec2 Position() const { return position_; }
  void SetPosition(Vec2 p) { position_ = p; }
  void SetPosition(float x, float y) { position_ = {x, y}; }
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 s) { size_ = s; }
  void SetSize(float w, float h) { size_ = {w, h}; }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p; }
  // Places the box by its top-left corner in the parent's space and sets the size.
  void SetRect(float x, float y, float w, float h);
  Vec2 TopLeft() const { return {position_.x - pivot_.x * size_.x, position_.y - pivot_.y * size_.y}; }
  Vec2 Scale() const { return scale_; }
  void SetScale(float s) { scale_ = {s, s}; }
  void SetScale(Vec2 s) { scale_ = s; }
  float Rotation() const { return rotation_; }  // degrees, clockwise on screen
  void SetRotation(float degrees) { rotation_ = degrees; }

  Affine LocalToParent() const;
  Affine LocalToWorld() const;
  Vec2 ToWorld(Vec2 local) const { return LocalToWorld().Apply(local); }
  // nullopt when the node is collapsed (scale 0 on the way up).
  std::optional<Vec2> ToLocal(Vec2 world) const;
  // World position of the pivot.
  Vec2 WorldPosition() const;
  // Moves the pivot to a world position; false if the parent is collapsed.
  bool SetWorldPosition(Vec2 world);
  // True if the world point falls inside the node's box.
  bool Contains(Vec2 world) const;

  // --- opacity group
  float Opacity() const { return opacity_; }
  void SetOpacity(float alpha);
  // Opacity multiplied down from the root.
  float EffectiveOpacity() const;

  // --- input
  // A mask node swallows pointer input: nothing drawn below it under the pointer is hit.
  bool InputMask() const { return inputMask_; }
  void SetInputMask(bool mask) { inputMask_ = mask; }

  // --- components (one of each kind)
  template <class C>
  C* Get() const {
    return std::get<std::unique_ptr<C>>(components_).get();
  }
  // Adds the component, or returns the one already there.
  template <class C>
  C& Add() {
    auto& slot = std::get<std::unique_ptr<C>>(components_);
    if (!slot) {
      slot = std::make_unique<C>();
      static_cast<Component&>(*slot).node_ = this;
    }
    return *slot;
  }
  template <class C>
  void Remove() {
    std::get<std::unique_ptr<C>>(components_).reset();
  }

  // --- behaviours
  template <class T, class... Args>
  T& AddBehaviour(Args&&... args) {
    auto b = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *b;
    Attach(std::move(b));
    return ref;
  }
  // The first behaviour of type T (or derived), or nullptr.
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    }
    return nullptr;
  }

 private:
  void Attach(std::unique_ptr<Behaviour> b);
  void Refresh();  // recompute active-in-hierarchy and run the hooks that changed
  void EnableBehaviours(bool on);
  void DisableSubtree();
  std::vector<Observer<Node>> Snapshot() const;
  std::size_t IndexInParent() const;

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;

  Vec2 position_;
  Vec2 size_;
  Vec2 pivot_;
  Vec2 scale_{1, 1};
  float rotation_ = 0;
  float opacity_ = 1;
  bool inputMask_ = false;

  std::tuple<std::unique_ptr<Text>, std::unique_ptr<Image>, std::unique_ptr<Button>, std::unique_ptr<InputField>,
             std::unique_ptr<ScrollView>, std::unique_ptr<Slider>>
      components_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

}  // namespace wp

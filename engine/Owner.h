#pragma once
// Ownership of scheduled work. Anything that schedules work (a node, a controller, a popup) derives
// from Owned; the loop keeps only a weak OwnerRef, so the work of a dead owner is never run.
#include <atomic>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace wp {

// A weak reference to an owner: tells whether it is still alive and which owner it is.
class OwnerRef {
 public:
  OwnerRef() = default;

  // True while the owner exists. An empty reference is never alive.
  bool Alive() const { return !token_.expired(); }
  // Identity of the owner (0 for an empty reference); stable for the owner's whole life.
  std::uint64_t Id() const { return id_; }
  bool Empty() const { return id_ == 0; }

  friend bool operator==(const OwnerRef& a, const OwnerRef& b) { return a.id_ == b.id_; }

 private:
  friend class Owned;
  OwnerRef(std::weak_ptr<void> token, std::uint64_t id) : token_(std::move(token)), id_(id) {}

  std::weak_ptr<void> token_;
  std::uint64_t id_ = 0;
};

// Base of every object that owns delayed calls, updates, routines or tweens.
// A copy is a new owner: it does not share the work of the original.
class Owned {
 public:
  Owned() : token_(std::make_shared<char>(0)), id_(NextId()) {}
  Owned(const Owned&) : Owned() {}
  Owned& operator=(const Owned&) { return *this; }
  virtual ~Owned() = default;

  // The weak handle to pass to Loop::Delay, AddUpdate, Start and to tweens.
  OwnerRef Ref() const { return OwnerRef(token_, id_); }

 private:
  static std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }

  std::shared_ptr<void> token_;
  std::uint64_t id_;
};

// A handle to one scheduled piece of work (delayed call, update, routine); 0 is "nothing".
struct Handle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Handle a, Handle b) = default;
};

// An observer pointer to an Owned object: reads nullptr once the object is destroyed.
// Used for the screen-bound "Instance" slots and for links between nodes.
template <class T>
class Observer {
 public:
  Observer() = default;
  Observer(T* object) { Reset(object); }  // NOLINT: implicit on purpose, reads like a pointer

  void Reset(T* object = nullptr) {
    object_ = object;
    ref_ = object ? static_cast<const Owned*>(object)->Ref() : OwnerRef();
  }
  Observer& operator=(T* object) {
    Reset(object);
    return *this;
  }

  T* Get() const { return ref_.Alive() ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  OwnerRef Ref() const { return ref_; }

 private:
  T* object_ = nullptr;
  OwnerRef ref_;
};

// A callback bound to an owner: it runs only while the owner lives, so a handler that captures
// its owner's `this` is never called after the owner is gone, whatever the owner forgot.
//   button.onClick = {this, [this] { OnClose(); }};
template <class Signature>
class OwnedCallback;

template <class... Args>
class OwnedCallback<void(Args...)> {
 public:
  OwnedCallback() = default;
  OwnedCallback(std::nullptr_t) {}  // NOLINT: reads like clearing a std::function
  template <class F>
  requires std::invocable<F&, Args...> OwnedCallback(const Owned* owner, F&& fn)
      : owner_(owner ? owner->Ref() : OwnerRef()), fn_(std::forward<F>(fn)) {
    assert(owner && "OwnedCallback needs an owner object; got nullptr.");
  }

  // True when there is a callback and its owner is alive.
  explicit operator bool() const { return fn_ && owner_.Alive(); }
  // Calls the callback while its owner lives; does nothing otherwise.
  void operator()(Args... args) const {
    if (*this) fn_(std::forward<Args>(args)...);
  }
  OwnerRef Owner() const { return owner_; }

 private:
  OwnerRef owner_;
  std::function<void(Args...)> fn_;
};

}  // namespace wp

#pragma once
// A bus callback bound to an owner object and one of its methods, taking (key, args). Two
// callbacks are equal when owner and method are the same, so a subscriber can build a fresh
// callback to unsubscribe with. The owner is an Owned object and the callback keeps its weak
// OwnerRef: once the owner is destroyed the callback is dead and never calls it, even when the
// owner forgot to unsubscribe.
#include "engine/Owner.h"
#include "frame/EventArgs.h"

#include <cassert>
#include <concepts>
#include <cstring>

namespace wp {

class OnHandleEventCallback {
 public:
  // Binds owner->method; the method may be declared in a base class of the owner.
  template <typename Owner, typename Class>
  requires std::derived_from<Owner, Class> && std::derived_from<Owner, Owned> OnHandleEventCallback(
      Owner* owner, void (Class::*method)(int, const EventArgs*)) {
    Bind<Class>(static_cast<Class*>(owner), method, owner);
  }
  template <typename Owner, typename Class>
  requires std::derived_from<Owner, Class> && std::derived_from<Owner, Owned> OnHandleEventCallback(
      const Owner* owner, void (Class::*method)(int, const EventArgs*) const) {
    Bind<const Class>(static_cast<const Class*>(owner), method, owner);
  }

  // Calls the method while the owner lives (nothing once it is gone); exceptions it throws pass
  // through.
  void operator()(int key, const EventArgs* args) const {
    if (m_ref.Alive()) m_invoke(m_owner, m_method, key, args);
  }

  // Owner identity is the owner's OwnerRef, so a new object at a dead one's address is another
  // owner.
  bool operator==(const OnHandleEventCallback& other) const {
    return m_ref == other.m_ref && m_invoke == other.m_invoke && m_same(m_method, other.m_method);
  }

  const void* Owner() const { return m_owner; }
  // False once the owner is destroyed.
  bool Alive() const { return m_ref.Alive(); }

 private:
  // Room for any member function pointer (two words in the Itanium ABI).
  struct MethodStorage {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)];
  };
  using Invoker = void (*)(const void* owner, const MethodStorage& method, int key, const EventArgs* args);
  using SameMethod = bool (*)(const MethodStorage& a, const MethodStorage& b);

  template <typename Class, typename Method>
  void Bind(Class* owner, Method method, const Owned* token) {
    static_assert(sizeof(Method) <= sizeof(MethodStorage), "Member pointer too large to store.");
    assert(owner && "OnHandleEventCallback needs an owner object; got nullptr.");
    m_owner = owner;
    m_ref = token->Ref();
    std::memset(m_method.bytes, 0, sizeof m_method.bytes);
    std::memcpy(m_method.bytes, &method, sizeof method);
    m_invoke = &Invoke<Class, Method>;
    m_same = &Same<Method>;
  }

  template <typename Method>
  static Method Load(const MethodStorage& storage) {
    Method method;
    std::memcpy(&method, storage.bytes, sizeof method);
    return method;
  }

  template <typename Class, typename Method>
  static void Invoke(const void* owner, const MethodStorage& method, int key, const EventArgs* args) {
    auto* self = static_cast<Class*>(const_cast<void*>(owner));
    (self->*Load<Method>(method))(key, args);
  }

  template <typename Method>
  static bool Same(const MethodStorage& a, const MethodStorage& b) {
    return Load<Method>(a) == Load<Method>(b);
  }

  const void* m_owner = nullptr;
  OwnerRef m_ref;
  MethodStorage m_method;
  Invoker m_invoke = nullptr;
  SameMethod m_same = nullptr;
};

}  // namespace wp

#pragma once
// At most one live object of T, reached through T::Instance(). T derives from Owned and from
// SingleInstance<T>; its constructor calls ClaimInstance(this, "T") first thing, or the factory
// that makes T (the popup factory) calls it once the object is built. An object
// made while another is live does not replace it: it reports IsDuplicate(), should do nothing,
// and its owner destroys it unused. The slot empties when the live object is destroyed.
#include "engine/Log.h"
#include "engine/Owner.h"

#include <string_view>

namespace wp {

template <class T>
class SingleInstance {
 public:
  // The live object, or null when none exists.
  static T* Instance() { return Slot().Get(); }
  bool IsDuplicate() const { return m_duplicate; }

  // Takes the slot for self; false (with a warning under the tag `name`) when another object of
  // T is live, which makes this one a duplicate.
  bool ClaimInstance(T* self, std::string_view name) {
    Observer<T>& slot = Slot();
    if (slot) {
      m_duplicate = true;
      const bool vowel = !name.empty() && std::string_view("AEIOU").find(name.front()) != std::string_view::npos;
      log::Warn(name, "{} {} already exists; this second one must be destroyed unused.", vowel ? "An" : "A", name);
      return false;
    }
    slot = self;
    m_claimed = true;
    return true;
  }

 protected:
  SingleInstance() = default;
  ~SingleInstance() {
    if (m_claimed) Slot().Reset();
  }
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

 private:
  static Observer<T>& Slot() {
    static Observer<T> slot;
    return slot;
  }

  bool m_duplicate = false;
  bool m_claimed = false;
};

}  // namespace wp

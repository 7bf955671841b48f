#pragma once
// Lazily created process-wide instance of T, built with T's parameterless constructor on the
// first Instance() call. Only creation is locked; the instance is never destroyed.
#include <atomic>
#include <mutex>

namespace wp {

template <typename T>
class Singleton {
 public:
  // The one instance, created on first use; safe to call from several threads at once.
  static T& Instance() {
    T* instance = m_instance.load(std::memory_order_acquire);
    if (instance) return *instance;
    std::lock_guard lock(m_lockHelper);
    instance = m_instance.load(std::memory_order_relaxed);
    if (!instance) {
      instance = new T();  // kept until the process ends: objects may use it during teardown
      m_instance.store(instance, std::memory_order_release);
    }
    return *instance;
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  static inline std::mutex m_lockHelper;
  static inline std::atomic<T*> m_instance{nullptr};
};

}  // namespace wp

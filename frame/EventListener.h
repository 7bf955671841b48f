#pragma once
// The process-wide publish/subscribe bus: integer event keys (EventKey or EnumEvent) with an
// argument list. Main thread only; callbacks run synchronously inside Emit.
//
//   EventListener::Instance().On(EnumEvent::Answer, {this, &ButtosModule::Refesh});
//   EventListener::Instance().Emit(EnumEvent::Answer, MakeArgs(info));
//   EventListener::Instance().Off(EnumEvent::Answer, {this, &ButtosModule::Refesh});
#include "frame/EnumEvent.h"
#include "frame/EventArgs.h"
#include "frame/EventCallbackHandler.h"
#include "frame/EventKey.h"
#include "frame/OnHandleEventCallback.h"
#include "frame/Singleton.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace wp {

class EventListener;

// An event key of either enumeration, as the integer the bus stores.
class BusKey {
 public:
  constexpr BusKey(EventKey key) : m_value(static_cast<int>(key)) {}
  constexpr BusKey(EnumEvent key) : m_value(static_cast<int>(key)) {}
  constexpr int Value() const { return m_value; }

 private:
  int m_value;
};

// Move-only token for one subscription; ends it (Off) when destroyed or reset. The bus must
// outlive the token, which the process-wide bus always does.
class [[nodiscard]] EventSubscription {
 public:
  EventSubscription() = default;
  ~EventSubscription() { Reset(); }
  EventSubscription(EventSubscription&& other) noexcept;
  EventSubscription& operator=(EventSubscription&& other) noexcept;
  EventSubscription(const EventSubscription&) = delete;
  EventSubscription& operator=(const EventSubscription&) = delete;

  // Ends the subscription now; later calls do nothing.
  void Reset();
  // True while the token still holds a subscription.
  bool Active() const { return m_bus != nullptr; }

 private:
  friend class EventListener;
  EventSubscription(EventListener* bus, int key, const OnHandleEventCallback& callback)
      : m_bus(bus), m_key(key), m_callback(callback) {}

  EventListener* m_bus = nullptr;
  int m_key = 0;
  std::optional<OnHandleEventCallback> m_callback;
};

class EventListener : public Singleton<EventListener> {
 public:
  // The game uses Instance(); a separate bus is only for tests and tools.
  EventListener() = default;
  ~EventListener();

  // --- subscribing
  // Subscribes the callback to the key; an equal callback already there is left as it is.
  void On(BusKey key, const OnHandleEventCallback& callback);
  // Unsubscribes an equal callback; unknown keys and callbacks are ignored.
  void Off(BusKey key, const OnHandleEventCallback& callback);
  // Subscribes and returns a token that unsubscribes when destroyed. When an equal callback was
  // already subscribed, the token is empty and leaves that subscription alone.
  EventSubscription Subscribe(BusKey key, const OnHandleEventCallback& callback);

  // --- emitting
  // Emits with no argument list (callbacks receive nullptr).
  void Emit(BusKey key);
  // Emits with a one-element list holding the integer.
  void Emit(BusKey key, int value);
  // Emits with the given list.
  void Emit(BusKey key, const EventArgs& args);
  // A bool would silently arrive as an int; emit MakeArgs(flag) instead.
  void Emit(BusKey key, bool value) = delete;

  // Unsubscribes everything and forgets every key.
  void ClearAll();

  // Number of callbacks subscribed to the key.
  std::size_t Count(BusKey key) const;

 private:
  friend class EventSubscription;
  class EmitScope;

  void OffKey(int key, const OnHandleEventCallback& callback);
  void EmitInt(int key, const EventArgs* args);

  std::unordered_map<int, std::unique_ptr<EventCallbackHandler>> m_eventHandlerDict;
  // Handlers dropped by ClearAll while an emission runs; freed when the emissions end.
  std::vector<std::unique_ptr<EventCallbackHandler>> m_retired;
  int m_emitDepth = 0;
};

}  // namespace wp

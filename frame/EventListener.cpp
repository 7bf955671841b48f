/*
 * Keeps one heap-allocated handler per integer key and passes each emission to the handler found
 * under its key. Subscribing creates the handler on demand; it then stays in the map, even with no
 * callbacks left, until ClearAll. The emission depth tells ClearAll whether a handler may still be
 * running and must be parked instead of freed.
 */
#include "frame/EventListener.h"

#include <cassert>

namespace wp {

// --- EventSubscription

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : m_bus(other.m_bus), m_key(other.m_key), m_callback(std::move(other.m_callback)) {
  // A moved-from optional still holds a value, so it is reset by hand; the null bus keeps other's
  // destructor from unsubscribing.
  other.m_bus = nullptr;
  other.m_callback.reset();
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
  if (this != &other) {
    // Must come first: once key and callback are overwritten, nothing could end the old
    // subscription.
    Reset();
    m_bus = other.m_bus;
    m_key = other.m_key;
    m_callback = std::move(other.m_callback);
    other.m_bus = nullptr;
    other.m_callback.reset();
  }
  return *this;
}

void EventSubscription::Reset() {
  if (!m_bus) return;
  EventListener* bus = m_bus;
  // Cleared before the call, so a nested Reset would return at once.
  m_bus = nullptr;
  bus->OffKey(m_key, *m_callback);
  m_callback.reset();
}

// --- EventListener

// Defers freeing handlers dropped by ClearAll until no emission is running.
class EventListener::EmitScope {
 public:
  explicit EmitScope(EventListener& bus) : m_bus(bus) { ++m_bus.m_emitDepth; }
  ~EmitScope() {
    // With one emission nested in another the depth falls 2, 1, 0, and only the last step frees;
    // an exception from a callback unwinds through here too.
    if (--m_bus.m_emitDepth == 0) m_bus.m_retired.clear();
  }
  EmitScope(const EmitScope&) = delete;
  EmitScope& operator=(const EmitScope&) = delete;

 private:
  EventListener& m_bus;
};

EventListener::~EventListener() {
  assert(m_emitDepth == 0 && "EventListener destroyed while one of its emissions runs.");
}

void EventListener::On(BusKey key, const OnHandleEventCallback& callback) {
  auto& handler = m_eventHandlerDict[key.Value()];
  if (!handler) handler = std::make_unique<EventCallbackHandler>();
  handler->AddHandler(callback);
}

void EventListener::Off(BusKey key, const OnHandleEventCallback& callback) { OffKey(key.Value(), callback); }

void EventListener::OffKey(int key, const OnHandleEventCallback& callback) {
  auto it = m_eventHandlerDict.find(key);
  if (it != m_eventHandlerDict.end()) it->second->RemoveHandler(callback);
}

EventSubscription EventListener::Subscribe(BusKey key, const OnHandleEventCallback& callback) {
  auto& handler = m_eventHandlerDict[key.Value()];
  if (!handler) handler = std::make_unique<EventCallbackHandler>();
  if (!handler->AddHandler(callback)) return {};
  return EventSubscription(this, key.Value(), callback);
}

void EventListener::Emit(BusKey key) { EmitInt(key.Value(), nullptr); }

void EventListener::Emit(BusKey key, int value) {
  // Lives only until this call returns, so callbacks must not keep the pointer.
  const EventArgs args{std::any(value)};
  EmitInt(key.Value(), &args);
}

void EventListener::Emit(BusKey key, const EventArgs& args) { EmitInt(key.Value(), &args); }

void EventListener::EmitInt(int key, const EventArgs* args) {
  auto it = m_eventHandlerDict.find(key);
  if (it == m_eventHandlerDict.end()) return;
  EmitScope scope(*this);
  it->second->Emit(key, args);
}

void EventListener::ClearAll() {
  for (auto& [key, handler] : m_eventHandlerDict) {
    handler->ClearAll();
    // Subscribing again to this key builds a new handler, which the running emission does not
    // visit.
    if (m_emitDepth > 0) m_retired.push_back(std::move(handler));
  }
  m_eventHandlerDict.clear();
}

std::size_t EventListener::Count(BusKey key) const {
  auto it = m_eventHandlerDict.find(key.Value());
  return it == m_eventHandlerDict.end() ? 0 : it->second->Count();
}

}  // namespace wp

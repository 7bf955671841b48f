/*
 * Keeps a list of callbacks and calls them in the order they were added. Callbacks may add, remove
 * or emit on the same handler while an emission runs: EmitScope counts the nesting, Unlink only
 * flags entries while that count is above zero, and Sweep erases the flagged ones when the
 * outermost emission ends. Entries whose owner has died are dropped on the next add, or when an
 * emission reaches them.
 */
#include "frame/EventCallbackHandler.h"

#include "engine/Log.h"

#include <cassert>
#include <iterator>

namespace wp {

// Keeps removed entries in place until the outermost emission has returned or thrown.
class EventCallbackHandler::EmitScope {
 public:
  explicit EmitScope(EventCallbackHandler& handler) : m_handler(handler) { ++m_handler.m_emitDepth; }
  ~EmitScope() {
    // An inner emission must not sweep, because an outer loop may still stand on a flagged entry.
    if (--m_handler.m_emitDepth == 0 && m_handler.m_removedCount > 0) m_handler.Sweep();
  }
  EmitScope(const EmitScope&) = delete;
  EmitScope& operator=(const EmitScope&) = delete;

 private:
  EventCallbackHandler& m_handler;
};

EventCallbackHandler::~EventCallbackHandler() {
  assert(m_emitDepth == 0 && "EventCallbackHandler destroyed while one of its emissions runs.");
}

bool EventCallbackHandler::AddHandler(const OnHandleEventCallback& callback) {
  if (Contains(callback)) return false;
  DropDead();
  m_callbackList.push_back(Entry{callback});
  return true;
}

void EventCallbackHandler::RemoveHandler(const OnHandleEventCallback& callback) {
  for (auto it = m_callbackList.begin(); it != m_callbackList.end(); ++it) {
    // Flagged entries are skipped so that Unlink counts each one once. Stopping at the first match
    // is enough, as AddHandler refuses a second live equal entry.
    if (!it->removed && it->callback == callback) {
      Unlink(it);
      return;
    }
  }
}

void EventCallbackHandler::ClearAll() {
  if (m_emitDepth == 0) {
    m_callbackList.clear();
    m_removedCount = 0;
    return;
  }
  // Clearing the list here would destroy the callback that is running and the iterator in Emit.
  for (auto it = m_callbackList.begin(); it != m_callbackList.end(); ++it) {
    if (!it->removed) Unlink(it);
  }
}

bool EventCallbackHandler::Contains(const OnHandleEventCallback& callback) const {
  for (const Entry& entry : m_callbackList) {
    // A flagged entry does not count, so a callback removed during an emission can be added again
    // before the sweep.
    if (!entry.removed && entry.callback == callback) return true;
  }
  return false;
}

std::size_t EventCallbackHandler::Count() const {
  std::size_t count = 0;
  for (const Entry& entry : m_callbackList) {
    if (!entry.removed && entry.callback.Alive()) ++count;
  }
  return count;
}

void EventCallbackHandler::DropDead() {
  for (auto it = m_callbackList.begin(); it != m_callbackList.end();) {
    // Taken before Unlink, which outside an emission erases the entry and invalidates it.
    auto next = std::next(it);
    if (!it->removed && !it->callback.Alive()) Unlink(it);
    it = next;
  }
}

void EventCallbackHandler::Emit(int key, const EventArgs* args) {
  if (m_callbackList.empty()) return;
  EmitScope scope(*this);
  // std::list iterators follow the live links, so entries appended meanwhile are reached; the
  // current entry cannot be erased before we step past it.
  for (auto it = m_callbackList.begin(); it != m_callbackList.end(); ++it) {
    // An earlier callback in this pass, or a nested emission, may have removed this entry; it must
    // no longer be called.
    if (it->removed) continue;
    if (!it->callback.Alive()) {  // its owner is gone without unsubscribing
      Unlink(it);
      continue;
    }
    it->callback(key, args);
    log::Debug("EventCallbackHandler", "Emit event key={0} hander={1}", key, EventArgsText{args});
  }
}

void EventCallbackHandler::Unlink(std::list<Entry>::iterator it) {
  if (m_emitDepth == 0) {
    m_callbackList.erase(it);
  } else {
    it->removed = true;
    // Lets EmitScope skip the list scan when nothing was removed.
    ++m_removedCount;
  }
}

void EventCallbackHandler::Sweep() {
  m_callbackList.remove_if([](const Entry& entry) { return entry.removed; });
  m_removedCount = 0;
}

}  // namespace wp

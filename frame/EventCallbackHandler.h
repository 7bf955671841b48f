#pragma once
// The subscriber list of one event key, called in subscription order.
//
// During an emission the list may change freely: a callback may remove itself or any other
// callback (a removed callback that has not had its turn is not called), add callbacks (they are
// called in the same emission, after the existing ones), clear the list or emit again. Removed
// entries stay in place, marked, until the outermost emission ends, so the entry being executed
// is never freed under the emission. A callback whose owner is gone is skipped and dropped.
#include "frame/EventArgs.h"
#include "frame/OnHandleEventCallback.h"

#include <cstddef>
#include <list>

namespace wp {

class EventCallbackHandler {
 public:
  EventCallbackHandler() = default;
  ~EventCallbackHandler();
  EventCallbackHandler(const EventCallbackHandler&) = delete;
  EventCallbackHandler& operator=(const EventCallbackHandler&) = delete;

  // Appends the callback; false (and no change) when an equal one is already subscribed.
  bool AddHandler(const OnHandleEventCallback& callback);
  // Removes the first equal callback; nothing happens when there is none.
  void RemoveHandler(const OnHandleEventCallback& callback);
  // Removes every callback.
  void ClearAll();
  // Calls every callback with (key, args). An exception from a callback ends this emission
  // (the later callbacks are not called) and propagates to the caller.
  void Emit(int key, const EventArgs* args);

  // Number of subscribed callbacks whose owners are alive.
  std::size_t Count() const;
  bool Contains(const OnHandleEventCallback& callback) const;

 private:
  struct Entry {
    OnHandleEventCallback callback;
    bool removed = false;
  };
  class EmitScope;

  void Unlink(std::list<Entry>::iterator it);
  void DropDead();
  void Sweep();

  std::list<Entry> m_callbackList;
  int m_emitDepth = 0;             // emissions of this list in progress (nested ones count)
  std::size_t m_removedCount = 0;  // entries marked removed, waiting for the emissions to end
};

}  // namespace wp

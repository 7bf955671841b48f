#pragma once
// The physical keyboard as the game sees it: named keys handed to registered handlers, newest
// first, until one takes the key. Names: a single lower-case letter as typed ("a", "ñ", "ç"),
// "Del", "Space", "Enter", "Escape". The front end (and automation) call Dispatch; an on-screen
// keyboard registers a handler that presses its own key for that name. Listeners hear of every
// key press, taken or not (the idle watch counts them as activity).
#include "engine/Owner.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class KeyInput {
 public:
  // Returns true when it took the key.
  using Handler = std::function<bool(std::string_view key)>;

  // Registers a handler bound to an owner; it is dropped once the owner dies.
  static Handle Register(const OwnerRef& owner, Handler handler) {
    auto& list = Handlers();
    list.push_back({owner, std::move(handler), Handle{NextId()}});
    return list.back().handle;
  }
  static void Unregister(Handle handle) {
    auto& list = Handlers();
    std::erase_if(list, [&](const Entry& e) { return e.handle == handle; });
  }
  // Tells the listener of every dispatched key; dropped once the owner dies.
  static Handle Listen(const OwnerRef& owner, std::function<void(std::string_view key)> listener) {
    auto& list = Listeners();
    list.push_back({owner, [fn = std::move(listener)](std::string_view k) { return fn(k), false; }, Handle{NextId()}});
    return list.back().handle;
  }
  static void Unlisten(Handle handle) {
    std::erase_if(Listeners(), [&](const Entry& e) { return e.handle == handle; });
  }

  // Tells the listeners of a key press that goes elsewhere (a focused text field).
  static void Notify(std::string_view key) {
    std::erase_if(Listeners(), [](const Entry& e) { return !e.owner.Alive(); });
    for (const Entry& e : std::vector<Entry>(Listeners())) {
      if (e.owner.Alive() && e.handler) e.handler(key);
    }
  }

  // Tells the listeners, then offers the key to the live handlers, newest first; false if none
  // took it.
  static bool Dispatch(std::string_view key) {
    Notify(key);
    auto& list = Handlers();
    std::erase_if(list, [](const Entry& e) { return !e.owner.Alive(); });
    const std::vector<Entry> snapshot = list;  // a handler may register or unregister
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
      if (!it->owner.Alive()) continue;
      auto fn = it->handler;
      if (fn && fn(key)) return true;
    }
    return false;
  }
  static std::size_t HandlerCount() {
    auto& list = Handlers();
    std::erase_if(list, [](const Entry& e) { return !e.owner.Alive(); });
    return list.size();
  }

 private:
  struct Entry {
    OwnerRef owner;
    Handler handler;
    Handle handle;
  };
  static std::vector<Entry>& Handlers() {
    static std::vector<Entry> list;
    return list;
  }
  static std::vector<Entry>& Listeners() {
    static std::vector<Entry> list;
    return list;
  }
  static std::uint64_t NextId() {
    static std::uint64_t next = 1;
    return next++;
  }
};

}  // namespace wp

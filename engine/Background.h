#pragma once
// Work done on a thread of its own while the caller carries on, for reading and parsing that
// does not need the main thread. The work must not touch the engine's services or any object the
// main thread changes meanwhile: it gets copies of what it reads, and gives back a result.
//
// Get() waits for the work and returns its result; the log lines the work wrote are written then,
// on the caller's thread, so they appear where the result is used, in their order. Destroying a
// Background whose result was not taken waits for the work and drops its result and its lines.
// When no thread can be started, the work runs inside Get().
#include "engine/Log.h"

#include <future>
#include <utility>
#include <vector>

namespace wp {

template <class T>
class Background {
 public:
  Background() = default;
  template <class Fn>
  explicit Background(Fn work)
      : future_(std::async(std::launch::async | std::launch::deferred, [work = std::move(work)]() mutable {
          log::Hold hold;
          T value = work();
          return Done{std::move(value), hold.Take()};
        })) {}

  // Started and not taken yet.
  bool Pending() const { return future_.valid(); }
  // Waits for the work; call once (Pending() says whether there is something to take).
  T Get() {
    Done done = future_.get();
    log::WriteHeld(done.lines);
    return std::move(done.value);
  }

 private:
  struct Done {
    T value;
    std::vector<log::Hold::Line> lines;
  };
  std::future<Done> future_;
};

}  // namespace wp

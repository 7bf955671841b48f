#pragma once
// Resumable routines as C++20 coroutines, run by the Loop and bound to an owner:
//
//   Routine Blink(Node& n) {
//     for (int i = 0; i < 3; ++i) { n.SetActive(false); co_await Wait(0.2); n.SetActive(true); co_await Wait(0.2); }
//   }
//   loop.Start(node.Ref(), Blink(node));
//
// A routine runs synchronously until its first suspension. Cancelled (by handle, by owner, or by
// the owner's death) it is never resumed again and its frame is destroyed. An exception that
// leaves a routine ends that routine (and the routines awaiting it, unless they catch it) and is
// logged as an error.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace wp {

// The loop's time unit: nanoseconds, so that sums of durations are exact.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 1'000'000'000;

class Loop;
class Routine;

namespace detail {
// What a running routine waits for; kept by the loop.
struct RoutineTask {
  enum class Wake { Time, Frame, Until };

  Loop* loop = nullptr;
  std::coroutine_handle<> top;      // owned by the task
  std::coroutine_handle<> current;  // innermost routine, the one to resume
  Wake wake = Wake::Frame;
  Ticks at = 0;                 // Wake::Time: resume once Now >= at
  std::uint64_t frame = 0;      // Wake::Frame: resume on a frame after this one
  std::function<bool()> until;  // Wake::Until
  bool running = false;
};
}  // namespace detail

// The return type of every routine.
class Routine {
 public:
  struct promise_type;
  using HandleType = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(HandleType h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(HandleType::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // True when there is a routine that has not run yet.
  bool Valid() const { return handle_ && !handle_.done(); }

  // co_await child: runs the child to its end, then resumes; rethrows what the child threw.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(HandleType parent) noexcept;
  void await_resume();

 private:
  friend class Loop;
  explicit Routine(HandleType h) : handle_(h) {}
  HandleType Release() {
    HandleType h = handle_;
    handle_ = nullptr;
    return h;
  }

  HandleType handle_;
};

// co_await Wait(s): resume on the first frame at which s seconds have passed (at least one frame).
struct Wait {
  explicit Wait(double seconds) : seconds(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const noexcept;
  void await_resume() const noexcept {}
  double seconds;
};

// co_await NextFrame(): resume on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await Until(pred): go on at once if pred() holds, else check it once per frame.
struct Until {
  explicit Until(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
  bool await_ready() const { return !predicate || predicate(); }
  void await_suspend(Routine::HandleType h) noexcept;
  void await_resume() const noexcept {}
  std::function<bool()> predicate;
};

}  // namespace wp

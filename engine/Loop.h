#pragma once
// The main loop: frames, the clock, delayed calls, per-frame updates, posted callbacks and routines.
// Everything runs on the thread that drives the loop; only Post may be called from other threads.
//
// A frame runs, in order: posted callbacks, due delayed calls (earliest first), routines whose
// wait is over, per-frame updates. Work added during a frame first runs on the next frame.
// Every piece of work is bound to an owner (see Owner.h) and is dropped once that owner is dead.
#include "engine/Owner.h"
#include "engine/Routine.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace wp {

class Loop : public Owned {
 public:
  enum class Time { Virtual, Real };

  // A new loop becomes the current one until it is destroyed.
  explicit Loop(Time time = Time::Virtual);
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // The loop in Engine().loop if set, else the loop made most recently and still alive.
  static Loop* Current();

  static Ticks ToTicks(double seconds);
  static double ToSeconds(Ticks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

  // --- clock
  double Now() const { return ToSeconds(now_); }
  Ticks NowTicks() const { return now_; }
  // Length of the frame being run (or of the last one).
  double DeltaTime() const { return ToSeconds(delta_); }
  // Number of frames run so far; the frame being run counts.
  std::uint64_t FrameCount() const { return frame_; }
  bool IsVirtual() const { return time_ == Time::Virtual; }

  // Frame length used by Advance and by RunFrame on virtual time (default 1/60 s).
  void SetFrameLength(double seconds);
  double FrameLength() const { return ToSeconds(frameLength_); }

  // --- driving
  // Virtual time: runs frames of FrameLength, then one shorter frame for the rest, so that Now()
  // moves by exactly `seconds`.
  void Advance(double seconds);
  // Runs one frame: of FrameLength on virtual time, of the time since the last frame on real time
  // (at most a quarter second, so a stall does not fast-forward the game). After a wait for
  // SecondsUntilWork, pass afterIdle: nothing was moving, so the whole wait counts.
  void RunFrame(bool afterIdle = false);
  // Runs one frame of exactly `dt`.
  void Step(Ticks dt);

  // --- scheduling
  // Calls fn once `seconds` have passed (on the first frame at or after that instant).
  Handle Delay(const OwnerRef& owner, double seconds, std::function<void()> fn);
  // Calls fn(dt) once per frame until cancelled.
  Handle AddUpdate(const OwnerRef& owner, std::function<void(double dt)> fn);
  // Calls fn(dt) on every frame that runs for another reason (input, a timer, an animation),
  // without keeping the loop running frames on its own: for checks that only matter once
  // something else has happened, or that may run late (the window's loop runs a frame at least
  // once a second).
  Handle AddPassiveUpdate(const OwnerRef& owner, std::function<void(double dt)> fn);
  // Calls fn(dt) once per frame for a gentle motion that never ends (a logo floating, a button
  // breathing): on the real clock, while nothing else needs frames, it asks for them at
  // kAmbientFps only. On virtual time it is an ordinary update.
  Handle AddAmbientUpdate(const OwnerRef& owner, std::function<void(double dt)> fn);
  static constexpr double kAmbientFps = 30;
  // Starts a routine now; it runs until its first suspension before Start returns.
  Handle Start(const OwnerRef& owner, Routine routine);
  // Runs fn at the start of the next frame. Safe to call from any thread.
  void Post(std::function<void()> fn);

  // Cancels one delayed call, update or routine; false if it had already ended.
  bool Cancel(Handle handle);
  // Cancels all work of an owner; returns how many were cancelled.
  int CancelAll(const OwnerRef& owner);
  // True while the work behind the handle may still run.
  bool IsScheduled(Handle handle) const;
  // Number of pieces of work that may still run (posted callbacks not counted).
  int PendingCount() const;
  // Seconds until the next frame has work to do: 0 while updates, posted callbacks or routines
  // waiting for a frame or a condition are live; otherwise until the earliest delayed call or
  // timed routine; infinity when nothing is scheduled. Passive updates do not count.
  double SecondsUntilWork() const;
  // The only work that wants frames now is ambient (see AddAmbientUpdate).
  bool OnlyAmbientWork() const;
  // Called (from any thread) after Post, so a loop waiting for input can wake up.
  void SetWakeHook(std::function<void()> hook);

 private:
  struct Item {
    std::uint64_t id = 0;
    OwnerRef owner;
    bool cancelled = false;
    bool Live() const { return !cancelled && owner.Alive(); }
  };
  struct Timer : Item {
    Ticks due = 0;
    std::function<void()> fn;
  };
  struct Update : Item {
    enum class Kind { Active, Passive, Ambient };
    std::function<void(double)> fn;
    Kind kind = Kind::Active;
  };
  struct Task : Item {
    detail::RoutineTask state;
  };

  std::uint64_t NextId() { return nextId_++; }
  Handle AddUpdateOf(Update::Kind kind, const OwnerRef& owner, std::function<void(double)> fn);
  // Live work wanting a frame now: posted callbacks, active updates, routines waiting for a frame.
  bool FrameWanted() const;
  bool AmbientLive() const;
  void RunPosted();
  void RunTimers(std::uint64_t limit);
  void RunTasks(std::uint64_t limit);
  void RunUpdates(std::uint64_t limit);
  void Resume(Task& task);
  void DestroyTask(Task& task);
  void Compact();

  Time time_;
  Loop* previous_ = nullptr;
  Ticks now_ = 0;
  Ticks delta_ = 0;
  Ticks frameLength_;
  std::uint64_t frame_ = 0;
  std::uint64_t nextId_ = 1;
  bool inFrame_ = false;
  std::chrono::steady_clock::time_point lastFrame_;
  bool started_ = false;

  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Update>> updates_;
  std::vector<std::unique_ptr<Task>> tasks_;

  mutable std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  std::function<void()> wakeHook_;
};

}  // namespace wp

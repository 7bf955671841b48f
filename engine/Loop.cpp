/*
 * Keeps timers, updates and routines in three lists and runs them from Step, which all driving
 * calls end in. Each item carries an id from one rising counter and an owner; cancelling mostly
 * just marks it, and Compact erases dead items at the end of the frame, so callbacks may schedule
 * and cancel freely while the lists are being walked. The lists have no lock and belong to the
 * driving thread. Only the posted callbacks and the wake hook are guarded by a mutex.
 */
#include "engine/Loop.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace wp {

namespace {

constexpr const char* kTag = "Loop";
constexpr Ticks kMaxRealFrame = kTicksPerSecond / 4;

// Kept in order of construction, so back() is the newest loop still alive.
std::vector<Loop*>& Loops() {
  static std::vector<Loop*> loops;
  return loops;
}

template <class F>
bool Guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    log::Error(kTag, "{} threw and was stopped: {}", what, e.what());
  } catch (...) {
    log::Error(kTag, "{} threw and was stopped (not a std::exception)", what);
  }
  return false;
}

template <class T>
void EraseEnded(std::vector<std::unique_ptr<T>>& items) {
  std::erase_if(items, [](const std::unique_ptr<T>& item) { return !item->Live(); });
}

}  // namespace

Loop::Loop(Time time) : time_(time), frameLength_(ToTicks(1.0 / 60.0)), lastFrame_(std::chrono::steady_clock::now()) {
  Loops().push_back(this);
}

Loop::~Loop() {
  // Routine frames go first, while Current() can still find this loop for destructors that run
  // inside them.
  for (auto& task : tasks_) DestroyTask(*task);
  std::erase(Loops(), this);
  if (Engine().loop == this) Engine().loop = nullptr;
}

Loop* Loop::Current() {
  if (Engine().loop) return Engine().loop;
  return Loops().empty() ? nullptr : Loops().back();
}

// Rounds to the nearest tick: 1/60 s becomes 16,666,667 nanosecond ticks. NaN counts as 0.
Ticks Loop::ToTicks(double seconds) {
  if (std::isnan(seconds)) return 0;
  constexpr double kLimit = 1e9;  // about 31 years; keeps the product inside int64
  seconds = std::clamp(seconds, -kLimit, kLimit);
  return static_cast<Ticks>(std::llround(seconds * kTicksPerSecond));
}

void Loop::SetFrameLength(double seconds) {
  Ticks t = ToTicks(seconds);
  // Also refuses lengths that round to 0 ticks. Advance relies on a positive frame length to
  // finish its loop.
  if (t <= 0) {
    log::Error(kTag, "SetFrameLength({}) needs a positive length; kept {} s", seconds, FrameLength());
    return;
  }
  frameLength_ = t;
}

// --- driving

void Loop::Advance(double seconds) {
  if (inFrame_) {
    log::Error(kTag, "Advance called from inside a frame; ignored (was it called from a callback?)");
    return;
  }
  Ticks rest = ToTicks(seconds);
  if (rest < 0) {
    log::Error(kTag, "Advance({}) cannot go back in time", seconds);
    return;
  }
  // With the default frame length, Advance(1.0) runs 59 full frames, which use 983,333,353 ticks,
  // and then one of the remaining 16,666,647. Advance(0) runs no frame.
  while (rest >= frameLength_) {
    Step(frameLength_);
    rest -= frameLength_;
  }
  if (rest > 0) Step(rest);
}

void Loop::RunFrame(bool afterIdle) {
  if (time_ == Time::Virtual) {
    Step(frameLength_);
    return;
  }
  auto now = std::chrono::steady_clock::now();
  Ticks dt = std::chrono::duration_cast<std::chrono::nanoseconds>(now - lastFrame_).count();
  lastFrame_ = now;
  // After a gap of 2 s the clock moves by 0.25 s, or by the full 2 s with afterIdle.
  Step(afterIdle ? std::max<Ticks>(dt, 0) : std::clamp<Ticks>(dt, 0, kMaxRealFrame));
}

void Loop::Step(Ticks dt) {
  if (inFrame_) {
    log::Error(kTag, "Step called from inside a frame; ignored (was it called from a callback?)");
    return;
  }
  if (dt < 0) dt = 0;
  inFrame_ = true;
  ++frame_;
  now_ += dt;
  delta_ = dt;
  // Work scheduled from here on waits for the next frame.
  const std::uint64_t limit = nextId_;
  // Ids only grow, so id < limit selects work that existed before this frame. If limit is 12, a
  // timer made by a posted callback gets id 12 or higher and is passed over, even when it is
  // already due.
  RunPosted();
  RunTimers(limit);
  RunTasks(limit);
  RunUpdates(limit);
  Compact();
  inFrame_ = false;
}

void Loop::RunPosted() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(postMutex_);
    // Taking the whole batch lets callbacks run without the lock. One that calls Post does not
    // deadlock, and its new callback lands in the emptied list for the next frame.
    batch.swap(posted_);
  }
  for (auto& fn : batch) Guarded("a posted callback", fn);
}

void Loop::RunTimers(std::uint64_t limit) {
  // These pointers stay valid while callbacks add timers: each Timer has its own heap allocation,
  // and erasing waits for Compact. Equal due times run in order of creation.
  std::vector<Timer*> due;
  for (auto& t : timers_) {
    if (t->id < limit && t->Live() && t->due <= now_) due.push_back(t.get());
  }
  std::sort(due.begin(), due.end(),
            [](const Timer* a, const Timer* b) { return a->due != b->due ? a->due < b->due : a->id < b->id; });
  for (Timer* t : due) {
    if (!t->Live()) continue;  // cancelled by an earlier call this frame
    // Marked before the call, so a callback that looks up its own handle finds it already ended.
    t->cancelled = true;       // a delayed call runs once
    Guarded("a delayed call", t->fn);
  }
}

void Loop::RunTasks(std::uint64_t limit) {
  // Index loop: a routine may start others, which are appended.
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    Task& task = *tasks_[i];
    if (task.id >= limit || task.state.running || !task.state.top) continue;
    if (!task.Live()) {
      DestroyTask(task);
      continue;
    }
    bool ready = false;
    switch (task.state.wake) {
      case detail::RoutineTask::Wake::Time: ready = now_ >= task.state.at; break;
      // Strictly later: a stored frame of 7 is ready from frame 8 on.
      case detail::RoutineTask::Wake::Frame: ready = frame_ > task.state.frame; break;
      case detail::RoutineTask::Wake::Until:
        if (!Guarded("a routine's Until condition", [&] { ready = task.state.until(); })) {
          DestroyTask(task);
          continue;
        }
        break;
    }
    if (ready) Resume(task);
  }
}

void Loop::RunUpdates(std::uint64_t limit) {
  for (std::size_t i = 0; i < updates_.size(); ++i) {
    Update& u = *updates_[i];
    if (u.id >= limit || !u.Live()) continue;
    const double dt = DeltaTime();
    // An update that throws is cancelled, so it does not fail again on every frame.
    if (!Guarded("a per-frame update", [&] { u.fn(dt); })) u.cancelled = true;
  }
}

// Must come after the run stages, which hold pointers and indexes into these lists. Routines are
// destroyed before their tasks are erased, because erasing a Task here does not itself destroy the
// coroutine frame.
void Loop::Compact() {
  for (auto& task : tasks_) {
    if (!task->Live() || !task->state.top) DestroyTask(*task);
  }
  EraseEnded(timers_);
  EraseEnded(updates_);
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return !t->state.top && !t->state.running; });
}

// --- routines

void Loop::Resume(Task& task) {
  // The flag keeps DestroyTask from destroying a coroutine that is still executing. If the routine
  // cancels itself, it is only marked, and the check after resume() destroys it.
  task.state.running = true;
  task.state.current.resume();
  task.state.running = false;
  if (task.state.top.done() || !task.Live()) DestroyTask(task);
}

void Loop::DestroyTask(Task& task) {
  task.cancelled = true;
  if (task.state.running || !task.state.top) return;  // a running frame is destroyed once it suspends
  auto top = task.state.top;
  // Cleared before destroy(), so a cancel coming from a destructor in the routine finds no top and
  // does not destroy it twice.
  task.state.top = nullptr;
  task.state.current = nullptr;
  top.destroy();
}

// --- scheduling

Handle Loop::Delay(const OwnerRef& owner, double seconds, std::function<void()> fn) {
  if (!fn) return {};
  auto t = std::make_unique<Timer>();
  t->id = NextId();
  t->owner = owner;
  // A negative or zero delay is due at once, but still waits for a frame to run it.
  t->due = now_ + std::max<Ticks>(0, ToTicks(seconds));
  t->fn = std::move(fn);
  Handle h{t->id};
  timers_.push_back(std::move(t));
  return h;
}

// RunUpdates treats all kinds alike. The kind only decides whether an update asks for frames,
// through FrameWanted and AmbientLive.
Handle Loop::AddUpdateOf(Update::Kind kind, const OwnerRef& owner, std::function<void(double)> fn) {
  if (!fn) return {};
  auto u = std::make_unique<Update>();
  u->id = NextId();
  u->owner = owner;
  u->fn = std::move(fn);
  u->kind = kind;
  Handle h{u->id};
  updates_.push_back(std::move(u));
  return h;
}

Handle Loop::AddUpdate(const OwnerRef& owner, std::function<void(double)> fn) {
  return AddUpdateOf(Update::Kind::Active, owner, std::move(fn));
}

Handle Loop::AddPassiveUpdate(const OwnerRef& owner, std::function<void(double)> fn) {
  return AddUpdateOf(Update::Kind::Passive, owner, std::move(fn));
}

Handle Loop::AddAmbientUpdate(const OwnerRef& owner, std::function<void(double)> fn) {
  return AddUpdateOf(IsVirtual() ? Update::Kind::Active : Update::Kind::Ambient, owner, std::move(fn));
}

Handle Loop::Start(const OwnerRef& owner, Routine routine) {
  // Release hands over the coroutine, so every path from here must either destroy it or store it
  // in a task.
  Routine::HandleType h = routine.Release();
  if (!h) return {};
  if (h.done() || !owner.Alive()) {
    h.destroy();
    return {};
  }
  auto task = std::make_unique<Task>();
  task->id = NextId();
  task->owner = owner;
  task->state.loop = this;
  task->state.top = h;
  task->state.current = h;
  h.promise().task = &task->state;
  Task& ref = *task;
  // Listed before its first run, so the routine can already be cancelled through its owner. The
  // returned handle may belong to a routine that has finished by then.
  tasks_.push_back(std::move(task));
  Handle handle{ref.id};
  Resume(ref);
  return handle;
}

void Loop::Post(std::function<void()> fn) {
  if (!fn) return;
  std::function<void()> wake;
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
    // The hook is copied and called outside the lock, so it may call Post or SetWakeHook itself.
    wake = wakeHook_;
  }
  if (wake) wake();
}

void Loop::SetWakeHook(std::function<void()> hook) {
  std::lock_guard lock(postMutex_);
  wakeHook_ = std::move(hook);
}

bool Loop::FrameWanted() const {
  {
    std::lock_guard lock(postMutex_);
    if (!posted_.empty()) return true;
  }
  for (auto& u : updates_) {
    if (u->kind == Update::Kind::Active && u->Live()) return true;
  }
  for (auto& task : tasks_) {
    if (task->Live() && task->state.top && task->state.wake != detail::RoutineTask::Wake::Time) return true;
  }
  return false;
}

bool Loop::AmbientLive() const {
  for (auto& u : updates_) {
    if (u->kind == Update::Kind::Ambient && u->Live()) return true;
  }
  return false;
}

bool Loop::OnlyAmbientWork() const { return AmbientLive() && !FrameWanted(); }

double Loop::SecondsUntilWork() const {
  if (FrameWanted()) return 0;
  Ticks next = std::numeric_limits<Ticks>::max();
  for (auto& t : timers_) {
    if (t->Live()) next = std::min(next, t->due);
  }
  for (auto& task : tasks_) {
    // FrameWanted was false, so each live routine left here is waiting for a time and its `at` is
    // the one to compare.
    if (task->Live() && task->state.top) next = std::min(next, task->state.at);
  }
  double wait = next == std::numeric_limits<Ticks>::max() ? std::numeric_limits<double>::infinity()
                : next <= now_                             ? 0
                                                           : ToSeconds(next - now_);
  if (AmbientLive()) {
    // The ambient interval is 1/30 s from the last real-time frame: 10 ms after it, the wait is at
    // most about 23 ms.
    const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastFrame_).count();
    wait = std::min(wait, std::max(0.0, 1.0 / kAmbientFps - since));
  }
  return wait;
}

bool Loop::Cancel(Handle handle) {
  if (!handle) return false;
  for (auto& t : timers_) {
    if (t->id == handle.id) {
      bool was = t->Live();
      t->cancelled = true;
      return was;
    }
  }
  for (auto& u : updates_) {
    if (u->id == handle.id) {
      bool was = u->Live();
      u->cancelled = true;
      return was;
    }
  }
  for (auto& task : tasks_) {
    if (task->id == handle.id) {
      bool was = task->Live() && task->state.top;
      DestroyTask(*task);
      return was;
    }
  }
  return false;
}

int Loop::CancelAll(const OwnerRef& owner) {
  // Work with an empty owner cannot be cancelled as a group, only by its handle.
  if (owner.Empty()) return 0;
  int count = 0;
  auto cancel = [&](Item& item) {
    if (item.owner == owner && !item.cancelled) {
      item.cancelled = true;
      ++count;
    }
  };
  for (auto& t : timers_) cancel(*t);
  for (auto& u : updates_) cancel(*u);
  for (auto& task : tasks_) {
    if (task->owner == owner && task->state.top && !task->cancelled) {
      ++count;
      DestroyTask(*task);
    }
  }
  return count;
}

bool Loop::IsScheduled(Handle handle) const {
  if (!handle) return false;
  for (auto& t : timers_) {
    if (t->id == handle.id) return t->Live();
  }
  for (auto& u : updates_) {
    if (u->id == handle.id) return u->Live();
  }
  for (auto& task : tasks_) {
    if (task->id == handle.id) return task->Live() && task->state.top;
  }
  return false;
}

int Loop::PendingCount() const {
  int n = 0;
  for (auto& t : timers_) n += t->Live();
  for (auto& u : updates_) n += u->Live();
  for (auto& task : tasks_) n += task->Live() && task->state.top;
  return n;
}

}  // namespace wp

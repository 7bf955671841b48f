/*
 * Passes control between nested coroutines and records, in the task they share, what the innermost
 * one is waiting for. Awaiting a child gives it the parent's task and makes it current; when the
 * child ends, its final awaiter makes the parent current again, and an exception travels up
 * through the child's promise. Wait, NextFrame and Until only fill in the wake condition and
 * resume nothing themselves, so a routine needs its task attached before it reaches one of them.
 */
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Loop.h"

#include <algorithm>

namespace wp {

// A coroutine frame has one owning Routine: the frame held so far is destroyed, and the source is
// emptied so that its destructor leaves the moved frame alone.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  if (parent) {
    error = std::current_exception();  // the awaiting routine rethrows it
    return;
  }
  try {
    // Rethrowing the exception in flight lets the handlers below sort it by type.
    throw;
  } catch (const std::exception& e) {
    log::Error("Routine", "a routine ended by an exception: {}", e.what());
  } catch (...) {
    log::Error("Routine", "a routine ended by an exception (not a std::exception)");
  }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(HandleType h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.task) p.task->current = p.parent;
    return p.parent;
  }
  // With no parent, control returns to whoever resumed the routine. The frame stays suspended at
  // its end, so done() holds and the owner still has to destroy it.
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(HandleType parent) noexcept {
  promise_type& child = handle_.promise();
  child.parent = parent;
  child.task = parent.promise().task;
  if (child.task) child.task->current = handle_;
  // A routine is created suspended; returning its handle is what starts the child, without growing
  // the call stack.
  return handle_;
}

void Routine::await_resume() {
  // Thrown inside the parent's co_await expression, so the parent can catch it there.
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void Wait::await_suspend(Routine::HandleType h) const noexcept {
  detail::RoutineTask* task = h.promise().task;
  task->wake = detail::RoutineTask::Wake::Time;
  // A negative time counts as 0 and so ends up as a one-frame wait.
  task->at = task->loop->NowTicks() + std::max<Ticks>(0, Loop::ToTicks(seconds));
  // Wait(0) still yields once, so a waiting loop never spins inside one frame.
  task->frame = task->loop->FrameCount();
  if (task->at <= task->loop->NowTicks()) task->wake = detail::RoutineTask::Wake::Frame;
}

void NextFrame::await_suspend(Routine::HandleType h) const noexcept {
  detail::RoutineTask* task = h.promise().task;
  task->wake = detail::RoutineTask::Wake::Frame;
  task->frame = task->loop->FrameCount();
}

void Until::await_suspend(Routine::HandleType h) noexcept {
  detail::RoutineTask* task = h.promise().task;
  task->wake = detail::RoutineTask::Wake::Until;
  // await_ready has already found the predicate false once; from here on the task holds it.
  task->until = std::move(predicate);
}

}  // namespace wp

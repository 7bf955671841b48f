/*
 * Exercises coroutines driven by the frame loop: a routine is started for an owner, runs at once
 * to its first suspension, and is then resumed by the loop as time advances. The tests record what
 * ran and at which loop time, and compare that with the expected timeline. They also cover nested
 * routines, exceptions, and every way a suspended routine can be dropped. Throughout, a routine's
 * life is bound to its owner, and dropping it must destroy its frame along with that of the child
 * it awaits.
 */
#include "engine/Routine.h"

#include "engine/Loop.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace wp {
namespace {

struct Thing : Owned {};

// Counts destructions, to see that a cancelled routine's frame (and its locals) went away.
struct Guard {
  int* destroyed;
  ~Guard() { ++*destroyed; }
};

class RoutineTest : public ::testing::Test {
 protected:
  Loop loop;
  Thing owner;
  std::vector<std::string> trace;

  void Mark(const std::string& what) { trace.push_back(what + "@" + std::to_string(loop.Now())); }
};

TEST_F(RoutineTest, WaitResumesAtExactInstantsAndStartRunsToTheFirstSuspension) {
  // The captures live in the lambda object, not in the coroutine frame, so `body` must stay alive
  // until the routine has ended. Calling a temporary lambda here would leave `this` dangling after
  // the first suspension.
  auto body = [this]() -> Routine {
    Mark("start");
    co_await Wait(0.5);
    Mark("half");
    co_await Wait(0.25);
    Mark("end");
  };
  Handle h = loop.Start(owner.Ref(), body());
  EXPECT_EQ(trace, (std::vector<std::string>{"start@0.000000"}));
  // One millisecond short of the wait nothing may resume; the next millisecond reaches 0.5
  // exactly.
  loop.Advance(0.499);
  EXPECT_EQ(trace.size(), 1u);
  loop.Advance(0.001);
  EXPECT_EQ(trace.back(), "half@0.500000");
  loop.Advance(0.25);
  EXPECT_EQ(trace.back(), "end@0.750000");
  EXPECT_FALSE(loop.IsScheduled(h));
}

TEST_F(RoutineTest, NextFrameAndWaitZeroYieldOneFrame) {
  std::vector<std::uint64_t> frames;
  auto body = [&]() -> Routine {
    frames.push_back(loop.FrameCount());
    co_await NextFrame();
    frames.push_back(loop.FrameCount());
    co_await Wait(0);
    frames.push_back(loop.FrameCount());
    co_await NextFrame();
    frames.push_back(loop.FrameCount());
  };
  loop.Start(owner.Ref(), body());
  // Three suspensions need three frames. The two extra frames show that nothing more is recorded.
  for (int i = 0; i < 5; ++i) loop.RunFrame();
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{0, 1, 2, 3}));
}

TEST_F(RoutineTest, UntilGoesOnAtOnceWhenTrueAndOtherwiseChecksEachFrame) {
  bool ready = false;
  int checks = 0;
  auto body = [&]() -> Routine {
    co_await Until([] { return true; });
    Mark("immediate");
    co_await Until([&] {
      ++checks;
      return ready;
    });
    Mark("ready");
  };
  loop.Start(owner.Ref(), body());
  EXPECT_EQ(trace, (std::vector<std::string>{"immediate@0.000000"}));
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_EQ(trace.size(), 1u);
  ready = true;
  // The third frame ends at 3/60 = 0.05 s, the time in the mark below.
  loop.RunFrame();
  EXPECT_EQ(trace.back(), "ready@0.050000");
  EXPECT_EQ(checks, 4);  // once on suspending, then once per frame
}

TEST_F(RoutineTest, AwaitingAChildRunsItToItsEnd) {
  // The name and wait are taken by value, so they are stored in the child's frame and outlive the
  // caller's temporaries while it is suspended.
  auto child = [this](std::string name, double wait) -> Routine {
    Mark(name + "-in");
    co_await Wait(wait);
    Mark(name + "-out");
  };
  auto parent = [&]() -> Routine {
    Mark("parent");
    // The children run one after the other: a from 0 to 0.1, then b from 0.1 to 0.1 + 0.2 = 0.3.
    // The parent goes on at the instant each child ends, without losing a frame.
    co_await child("a", 0.1);
    co_await child("b", 0.2);
    co_await Routine();  // an empty routine is done at once
    Mark("parent-end");
  };
  loop.Start(owner.Ref(), parent());
  loop.Advance(1.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"parent@0.000000", "a-in@0.000000", "a-out@0.100000", "b-in@0.100000",
                                             "b-out@0.300000", "parent-end@0.300000"}));
}

TEST_F(RoutineTest, ExceptionsReachTheAwaitingRoutineOrEndOnlyTheirOwnRoutine) {
  support::LogCapture log;
  auto failing = [this]() -> Routine {
    co_await Wait(0.1);
    throw std::runtime_error("no level data");
  };
  auto catching = [&]() -> Routine {
    try {
      co_await failing();
    } catch (const std::exception& e) {
      Mark(std::string("caught ") + e.what());
    }
    co_await Wait(0.1);
    Mark("caught-after");
  };
  auto uncaught = [&]() -> Routine {
    co_await failing();
    Mark("never");
  };
  auto bystander = [&]() -> Routine {
    co_await Wait(0.3);
    Mark("bystander");
  };
  Handle u = loop.Start(owner.Ref(), uncaught());
  loop.Start(owner.Ref(), catching());
  loop.Start(owner.Ref(), bystander());
  loop.Advance(0.5);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"caught no level data@0.100000", "caught-after@0.200000", "bystander@0.300000"}));
  EXPECT_FALSE(loop.IsScheduled(u));
  // `failing` throws twice at 0.1 s, once under each caller. Only the exception that nobody caught
  // is logged.
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.HasError({"routine", "no level data"}));
}

TEST_F(RoutineTest, CancelledRoutinesAreNeverResumedAndTheirFramesAreDestroyed) {
  enum class How { Handle, CancelAll, OwnerDies, LoopDies };
  for (How how : {How::Handle, How::CancelAll, How::OwnerDies, How::LoopDies}) {
    // Loop and owner are on the heap so that either can be destroyed while the routine is
    // suspended.
    auto l = std::make_unique<Loop>();
    auto o = std::make_unique<Thing>();
    int destroyed = 0;
    int resumed = 0;
    // Suspended inside a child: both frames and their locals must go.
    auto child = [&]() -> Routine {
      Guard g{&destroyed};
      co_await Wait(1.0);
      ++resumed;
    };
    auto parent = [&]() -> Routine {
      Guard g{&destroyed};
      co_await child();
      ++resumed;
    };
    Handle h = l->Start(o->Ref(), parent());
    // The child waits until 1.0, so at 0.5 both frames are suspended. Moving on by another 2 s
    // would resume them if either were still scheduled.
    l->Advance(0.5);
    switch (how) {
      case How::Handle: EXPECT_TRUE(l->Cancel(h)); break;
      // The count is 1 because the awaited child belongs to its parent's routine and is not
      // scheduled work of its own.
      case How::CancelAll: EXPECT_EQ(l->CancelAll(o->Ref()), 1); break;
      case How::OwnerDies: o.reset(); break;
      case How::LoopDies: l.reset(); break;
    }
    // In the LoopDies case there is no loop left to advance or ask; destroying it must already
    // have destroyed both frames.
    if (l) l->Advance(2.0);
    EXPECT_EQ(resumed, 0) << static_cast<int>(how);
    EXPECT_EQ(destroyed, 2) << static_cast<int>(how);
    if (l) {
      EXPECT_FALSE(l->IsScheduled(h));
    }
  }
}

TEST_F(RoutineTest, RoutineThatKillsItsOwnerStopsAtItsNextSuspension) {
  auto doomed = std::make_unique<Thing>();
  int destroyed = 0;
  auto body = [&]() -> Routine {
    Guard g{&destroyed};
    co_await Wait(0.1);
    // Losing the owner does not interrupt code that is already running, so the next mark is still
    // made. The routine is dropped at the following co_await, which also runs the guard's
    // destructor.
    doomed.reset();  // e.g. the routine closes its own screen
    Mark("after-kill");
    co_await Wait(0.1);
    Mark("never");
  };
  loop.Start(doomed->Ref(), body());
  loop.Advance(1.0);
  EXPECT_EQ(trace, (std::vector<std::string>{"after-kill@0.100000"}));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(loop.PendingCount(), 0);
}

TEST_F(RoutineTest, StartingForADeadOwnerOrAnEmptyRoutineDoesNothing) {
  int ran = 0;
  auto body = [&]() -> Routine {
    ++ran;
    co_return;
  };
  // Calling body() only creates the routine; its code runs when Start accepts it. With a default
  // OwnerRef, treated like a dead owner, it never runs and the returned handle is false.
  Handle none = loop.Start(OwnerRef(), body());
  EXPECT_FALSE(none);
  EXPECT_FALSE(loop.Start(owner.Ref(), Routine()));
  EXPECT_EQ(ran, 0);
  Handle done = loop.Start(owner.Ref(), body());  // finishes inside Start
  EXPECT_EQ(ran, 1);
  // The body reached co_return inside Start, so its handle refers to nothing pending.
  EXPECT_FALSE(loop.IsScheduled(done));
}

}  // namespace
}  // namespace wp

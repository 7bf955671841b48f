/*
 * Exercises the frame loop that runs delayed calls, per-frame updates, posted callbacks and
 * routines. Most tests use the fixture's loop on virtual time, where Advance, Step or RunFrame
 * moves the clock and results are exact; those that build a Loop with Time::Real sleep and so
 * compare against bounds. Scheduled work is tied to an owner reference and is dropped once the
 * owner dies, while Post takes no owner and may be called from another thread.
 */
#include "engine/Loop.h"

#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wp {
namespace {

struct Thing : Owned {};

class LoopTest : public ::testing::Test {
 protected:
  Loop loop;
  Thing owner;
  std::vector<std::string> calls;
};

TEST_F(LoopTest, AdvanceMovesTheClockByExactlyTheAmountInFrames) {
  struct Case {
    double seconds;
    std::uint64_t frames;
  };
  // A frame lasts 1/60 s and a remainder gets a shorter frame of its own: 0.645 s is 38.7 frames,
  // so 39 run, and 0.001 s still takes one. Zero seconds runs none.
  for (Case c : {Case{0.05, 3}, Case{1.0, 60}, Case{0.645, 39}, Case{0.001, 1}, Case{0.0, 0}}) {
    Loop l;
    std::vector<double> deltas;
    l.AddUpdate(owner.Ref(), [&](double dt) { deltas.push_back(dt); });
    l.Advance(c.seconds);
    EXPECT_EQ(l.NowTicks(), Loop::ToTicks(c.seconds)) << c.seconds;
    EXPECT_EQ(l.FrameCount(), c.frames) << c.seconds;
    double sum = 0;
    for (double d : deltas) sum += d;
    EXPECT_NEAR(sum, c.seconds, 1e-12);
  }
}

TEST_F(LoopTest, DelayRunsOnTheFirstFrameAtOrAfterItsInstant) {
  std::optional<double> firedAt;
  std::uint64_t firedFrame = 0;
  loop.Delay(owner.Ref(), 0.1, [&] {
    firedAt = loop.Now();
    firedFrame = loop.FrameCount();
  });
  for (int i = 0; i < 5; ++i) loop.RunFrame();
  EXPECT_FALSE(firedAt);  // 5 frames = 0.0833 s
  // The sixth frame ends at 6/60 = 0.1 s, which already counts as reaching the delay.
  loop.RunFrame();
  ASSERT_TRUE(firedAt);
  EXPECT_EQ(firedFrame, 6u);
  EXPECT_GE(*firedAt, 0.1);

  // Advancing to the exact instant fires it at that instant.
  std::optional<double> exact;
  loop.Delay(owner.Ref(), 0.5, [&] { exact = loop.Now(); });
  const double start = loop.Now();
  loop.Advance(0.499);
  EXPECT_FALSE(exact);
  // 0.499 + 0.001 lands exactly on the scheduled instant. The clock counts in ticks, so the two
  // parts add up without the call slipping to a later frame.
  loop.Advance(0.001);
  ASSERT_TRUE(exact);
  EXPECT_DOUBLE_EQ(*exact - start, 0.5);
}

TEST_F(LoopTest, DueCallsRunEarliestFirstThenInScheduleOrder) {
  loop.Delay(owner.Ref(), 0.3, [&] { calls.push_back("c"); });
  loop.Delay(owner.Ref(), 0.1, [&] { calls.push_back("a"); });
  loop.Delay(owner.Ref(), 0.3, [&] { calls.push_back("d"); });
  loop.Delay(owner.Ref(), 0.2, [&] { calls.push_back("b"); });
  // One step of a whole second makes all four calls due in the same frame, so the order comes from
  // sorting by due time and not from separate frames. "c" and "d" share an instant and keep their
  // scheduling order.
  loop.Step(Loop::ToTicks(1.0));
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(LoopTest, WorkAddedDuringAFrameFirstRunsOnTheNextFrame) {
  loop.Delay(owner.Ref(), 0, [&] {
    calls.push_back("delay" + std::to_string(loop.FrameCount()));
    loop.Delay(owner.Ref(), 0, [&] { calls.push_back("inner" + std::to_string(loop.FrameCount())); });
    loop.AddUpdate(owner.Ref(), [&](double) { calls.push_back("update" + std::to_string(loop.FrameCount())); });
    loop.Post([&] { calls.push_back("post" + std::to_string(loop.FrameCount())); });
  });
  loop.RunFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"delay1"}));
  loop.RunFrame();
  // Frame 2 shows the order of phases: posted callbacks, then delayed calls, then updates. It
  // differs from the order in which the work was added, where the post came last.
  EXPECT_EQ(calls, (std::vector<std::string>{"delay1", "post2", "inner2", "update2"}));
}

TEST_F(LoopTest, DeadOwnersWorkIsDropped) {
  int runs = 0;
  auto doomed = std::make_unique<Thing>();
  loop.Delay(doomed->Ref(), 0.1, [&] { ++runs; });
  loop.AddUpdate(doomed->Ref(), [&](double) { ++runs; });
  loop.Delay(owner.Ref(), 0.1, [&] { calls.push_back("kept"); });
  EXPECT_EQ(loop.PendingCount(), 3);
  doomed.reset();
  // The count falls as soon as the owner dies, with no frame in between: its delay and its update
  // are gone and the other owner's delay remains.
  EXPECT_EQ(loop.PendingCount(), 1);
  loop.Advance(0.2);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept"}));
}

TEST_F(LoopTest, OwnerDestroyedByEarlierCallInSameFrameDropsItsLaterCall) {
  auto doomed = std::make_unique<Thing>();
  // Both calls are due at the same instant and this one was scheduled first, so the owner dies
  // after the frame has begun. Liveness therefore has to be checked right before each call, not
  // once per frame.
  loop.Delay(owner.Ref(), 0.1, [&] { doomed.reset(); });
  loop.Delay(doomed->Ref(), 0.1, [&] { calls.push_back("ran on a dead owner"); });
  loop.Advance(0.1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(LoopTest, CancelByHandleAndByOwner) {
  Thing other;
  Handle a = loop.Delay(owner.Ref(), 0.1, [&] { calls.push_back("a"); });
  Handle u = loop.AddUpdate(owner.Ref(), [&](double) { calls.push_back("u"); });
  loop.Delay(other.Ref(), 0.1, [&] { calls.push_back("other"); });
  EXPECT_TRUE(loop.IsScheduled(a));
  EXPECT_TRUE(loop.Cancel(a));
  EXPECT_FALSE(loop.Cancel(a));  // already cancelled
  EXPECT_FALSE(loop.IsScheduled(a));
  EXPECT_EQ(loop.CancelAll(owner.Ref()), 1);  // only the update was left
  EXPECT_FALSE(loop.IsScheduled(u));
  loop.Advance(0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
  EXPECT_FALSE(loop.Cancel(Handle{}));
}

TEST_F(LoopTest, CallbacksMayCancelThemselvesAndLaterWork) {
  Handle self, later;
  int updates = 0;
  // The handles are captured by reference because self is assigned only after AddUpdate returns,
  // and later is filled in further down. Both are set by the time a frame runs.
  self = loop.AddUpdate(owner.Ref(), [&](double) {
    ++updates;
    loop.Cancel(self);
    loop.Cancel(later);
  });
  later = loop.AddUpdate(owner.Ref(), [&](double) { calls.push_back("later"); });
  loop.Advance(0.1);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(loop.PendingCount(), 0);

  // A delayed call has already ended while it runs: cancelling it from inside is a no-op.
  Handle d;
  // Starts as true so that the final false can only come from Cancel being called inside the
  // callback.
  bool cancelledInside = true;
  d = loop.Delay(owner.Ref(), 0, [&] { cancelledInside = loop.Cancel(d); });
  loop.RunFrame();
  EXPECT_FALSE(cancelledInside);
}

TEST_F(LoopTest, PostFromAnotherThreadRunsOnTheLoopThread) {
  std::thread::id ranOn;
  std::thread worker([&] { loop.Post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first guarantees that the callback is queued before the frame runs. A
  // default-constructed id stands for no thread, so the next check shows that Post did not run it
  // on the worker.
  worker.join();
  EXPECT_EQ(ranOn, std::thread::id());
  loop.RunFrame();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(LoopTest, ThrowingCallbackIsLoggedAndStopsOnlyItself) {
  support::LogCapture log;
  int good = 0, bad = 0;
  loop.AddUpdate(owner.Ref(), [&](double) {
    ++bad;
    throw std::runtime_error("boom");
  });
  loop.AddUpdate(owner.Ref(), [&](double) { ++good; });
  loop.Delay(owner.Ref(), 0, [] { throw std::runtime_error("late boom"); });
  // 0.05 s is three frames: the throwing update is removed after its first run, while its
  // neighbour runs in all three.
  loop.Advance(0.05);
  EXPECT_EQ(bad, 1);
  EXPECT_EQ(good, 3);
  EXPECT_TRUE(log.HasError({"per-frame update", "boom"}));
  EXPECT_TRUE(log.HasError({"delayed call", "late boom"}));
}

TEST_F(LoopTest, StepInsideAFrameIsRefused) {
  support::LogCapture log;
  // The nested Advance would add 60 frames if it were accepted. Instead it logs one error and the
  // frame count stays at 1.
  loop.Delay(owner.Ref(), 0, [&] { loop.Advance(1.0); });
  loop.RunFrame();
  EXPECT_EQ(loop.FrameCount(), 1u);
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(LoopTest, CurrentIsTheNewestLiveLoop) {
  EXPECT_EQ(Loop::Current(), &loop);
  {
    auto inner = std::make_unique<Loop>();
    auto second = std::make_unique<Loop>();
    EXPECT_EQ(Loop::Current(), second.get());
    // Destroying a loop that is not the newest must leave the current one unchanged; only when
    // second goes too does the fixture's loop become current again.
    inner.reset();  // out of order
    EXPECT_EQ(Loop::Current(), second.get());
  }
  EXPECT_EQ(Loop::Current(), &loop);
}

TEST_F(LoopTest, RealTimeMovesWithTheSteadyClock) {
  Loop real(Loop::Time::Real);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  real.RunFrame();
  EXPECT_GT(real.Now(), 0.0);
  EXPECT_LE(real.Now(), 0.25);
  // This is the loop's first frame, so its delta is all the time that has passed.
  EXPECT_EQ(real.DeltaTime(), real.Now());
}

TEST_F(LoopTest, SecondsUntilWorkTellsHowLongANothingMovingLoopMayWait) {
  EXPECT_EQ(loop.SecondsUntilWork(), std::numeric_limits<double>::infinity());
  Handle later = loop.Delay(owner.Ref(), 2.0, [] {});
  loop.Delay(owner.Ref(), 0.5, [] {});
  EXPECT_NEAR(loop.SecondsUntilWork(), 0.5, 1e-9);
  int passive = 0;
  loop.AddPassiveUpdate(owner.Ref(), [&](double) { ++passive; });
  EXPECT_NEAR(loop.SecondsUntilWork(), 0.5, 1e-9) << "a passive update does not keep the loop awake";
  loop.Advance(0.25);
  EXPECT_NEAR(loop.SecondsUntilWork(), 0.25, 1e-9);
  EXPECT_GT(passive, 0) << "but it runs on every frame that runs";
  {
    Thing mover;
    loop.AddUpdate(mover.Ref(), [](double) {});
    EXPECT_EQ(loop.SecondsUntilWork(), 0.0);
  }
  EXPECT_NEAR(loop.SecondsUntilWork(), 0.25, 1e-9) << "a dead owner's update is no work";
  // Start runs the routine up to its first wait at once, so the 0.1 s counts without a frame in
  // between. The lambda captures nothing, which matters because the closure is a temporary and is
  // gone before the routine would resume.
  Handle routine = loop.Start(owner.Ref(), []() -> Routine { co_await Wait(0.1); }());
  EXPECT_NEAR(loop.SecondsUntilWork(), 0.1, 1e-9);
  loop.Cancel(routine);
  loop.Advance(0.25);
  // Half a second has passed in total, so the 0.5 s delay has fired and the 2.0 s one has 1.5 s
  // left.
  EXPECT_NEAR(loop.SecondsUntilWork(), 1.5, 1e-9);
  loop.Cancel(later);
  EXPECT_EQ(loop.SecondsUntilWork(), std::numeric_limits<double>::infinity());
  int woken = 0;
  loop.SetWakeHook([&] { ++woken; });
  std::thread([&] { loop.Post([] {}); }).join();
  // The hook has already run when the worker is joined, with no frame needed, so a sleeping loop
  // can be woken by a post.
  EXPECT_EQ(woken, 1);
  EXPECT_EQ(loop.SecondsUntilWork(), 0.0) << "a posted callback is work";
  // The hook refers to a local variable, while the loop is a fixture member that outlives the test
  // body, so it must be removed here.
  loop.SetWakeHook(nullptr);
}

TEST_F(LoopTest, AmbientUpdatesAskForFramesAtTheirOwnRateOnTheRealClock) {
  Loop real(Loop::Time::Real);
  int ambient = 0;
  real.AddAmbientUpdate(owner.Ref(), [&](double) { ++ambient; });
  real.RunFrame();
  EXPECT_EQ(ambient, 1);
  EXPECT_TRUE(real.OnlyAmbientWork());
  EXPECT_GT(real.SecondsUntilWork(), 0.0);
  EXPECT_LE(real.SecondsUntilWork(), 1.0 / Loop::kAmbientFps);
  // The sleep is longer than one ambient period, so the next ambient frame is due by the time it
  // ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(real.SecondsUntilWork(), 0.0) << "its next frame is due";
  {
    Thing mover;
    real.AddUpdate(mover.Ref(), [](double) {});
    EXPECT_FALSE(real.OnlyAmbientWork());
    EXPECT_EQ(real.SecondsUntilWork(), 0.0) << "other motion wants every frame";
  }
  EXPECT_TRUE(real.OnlyAmbientWork());

  int virtualRuns = 0;
  loop.AddAmbientUpdate(owner.Ref(), [&](double) { ++virtualRuns; });
  EXPECT_FALSE(loop.OnlyAmbientWork()) << "on virtual time it is an ordinary update";
  EXPECT_EQ(loop.SecondsUntilWork(), 0.0);
  loop.Advance(0.1);
  // 0.1 s of virtual time is six frames at 60 per second, and the update runs in each of them
  // instead of at the ambient rate.
  EXPECT_EQ(virtualRuns, 6);
}

TEST_F(LoopTest, AFrameAfterAnIdleWaitCountsTheWholeWait) {
  Loop real(Loop::Time::Real);
  std::vector<int> ran;
  real.Delay(owner.Ref(), 0.3, [&] { ran.push_back(1); });
  std::this_thread::sleep_for(std::chrono::milliseconds(320));
  // The 320 ms sleep exceeds the 0.25 s that a plain RunFrame is held to in the steady-clock test.
  // Passing true lets the full wait count, without which the clock could stop short of the 0.3 s
  // timer.
  real.RunFrame(true);
  EXPECT_GE(real.Now(), 0.3);
  EXPECT_EQ(ran.size(), 1u) << "the timer that ended the wait is due";
}

}  // namespace
}  // namespace wp

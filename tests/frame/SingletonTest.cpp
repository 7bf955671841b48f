/*
 * Races eight threads into the first Instance() call of a singleton whose constructor counts
 * itself and then sleeps, and checks that one construction took place and that all callers got the
 * same address.
 */
#include "frame/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

namespace wp {
namespace {

std::atomic<int> g_constructions{0};

// Slow to build, so racing callers really overlap inside the creation.
class SlowToBuild : public Singleton<SlowToBuild> {
 public:
  SlowToBuild() {
    g_constructions.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
};

TEST(Singleton, RacingThreadsGetOneInstance) {
  constexpr int kThreads = 8;
  // The latch opens when its count reaches zero, so no thread calls Instance() before all eight
  // are running.
  std::latch start(kThreads);
  std::vector<SlowToBuild*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = &SlowToBuild::Instance();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(g_constructions.load(), 1);
  for (SlowToBuild* instance : seen) EXPECT_EQ(instance, seen[0]);
  EXPECT_EQ(&SlowToBuild::Instance(), seen[0]);
}

}  // namespace
}  // namespace wp

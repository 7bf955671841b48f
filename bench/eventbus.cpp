// EventListener::Emit to 10 subscribers with debug lines filtered out (target: at most 1 us).
#include "engine/Log.h"
#include "frame/EventListener.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Subscriber : wp::Owned {
  long long sum = 0;
  void Handle(int key, const wp::EventArgs* args) {
    sum += key + static_cast<long long>(wp::ArgCount(args));
    // Keeps the compiler from dropping the sum, and with it the handler's work.
    benchmark::DoNotOptimize(sum);
  }
};

struct Bus {
  // Sized once and never grown, because the bus is given the addresses of the elements.
  std::vector<Subscriber> subscribers = std::vector<Subscriber>(10);
  Bus() {
    wp::log::SetMinLevel(wp::log::kInfo);
    auto& bus = wp::EventListener::Instance();
    // The bus is shared by the whole process, so subscribers left by an earlier benchmark run
    // would add to the ten.
    bus.ClearAll();
    for (Subscriber& s : subscribers) bus.On(wp::EnumEvent::Input, {&s, &Subscriber::Handle});
  }
};

void BM_EmitNoList(benchmark::State& state) {
  Bus fixture;
  for (auto _ : state) wp::EventListener::Instance().Emit(wp::EnumEvent::Input);
}
BENCHMARK(BM_EmitNoList);

void BM_EmitInt(benchmark::State& state) {
  Bus fixture;
  for (auto _ : state) wp::EventListener::Instance().Emit(wp::EnumEvent::Input, 7);
}
BENCHMARK(BM_EmitInt);

void BM_EmitStringList(benchmark::State& state) {
  Bus fixture;
  // The list is built inside the loop, so its cost is part of the measured time.
  for (auto _ : state) wp::EventListener::Instance().Emit(wp::EnumEvent::Input, wp::MakeArgs("A"));
}
BENCHMARK(BM_EmitStringList);

}  // namespace

BENCHMARK_MAIN();

// Decoding the XOR content container (target: at least 1 GB/s).
#include "frame/UtilityEncryption.h"

#include <benchmark/benchmark.h>

namespace {

using wp::Utility::Encryption::Bytes;

// The payload is a fixed pattern, i * 31 cut to one byte: index 9 gives 279, stored as 23. As 31
// is odd, all 256 byte values occur before the pattern repeats.
Bytes MakeContainer(std::size_t payload) {
  Bytes plain(payload);
  for (std::size_t i = 0; i < payload; ++i) plain[i] = static_cast<std::uint8_t>(i * 31);
  return wp::Utility::Encryption::XOREncryptToByteArray(plain, 77);
}

void BM_XorDecryptToByteArray(benchmark::State& state) {
  const Bytes container = MakeContainer(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Bytes plain = wp::Utility::Encryption::XORDecryptToByteArray(container);
    benchmark::DoNotOptimize(plain.data());
  }
  // Throughput counts payload bytes, whatever size the container has.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_XorDecryptToByteArray)->Arg(4 << 10)->Arg(1 << 20)->Arg(16 << 20);

void BM_XorApplyInPlace(benchmark::State& state) {
  Bytes buffer = MakeContainer(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Source and target are the same buffer, so each pass works on the last one's output.
    // ClobberMemory makes the compiler treat those writes as needed.
    wp::Utility::Encryption::XORApply(buffer.data(), buffer.data(), buffer.size(), 13);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_XorApplyInPlace)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();

// BLAKE3 throughput on short records (1 KiB), operation-sized blobs (1 MiB)
// and whole update payloads (256 MiB).

#include "vilo-crypto/blake3_hash.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_Blake3(benchmark::State& state) {
    std::vector<std::uint8_t> input(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<std::uint8_t>(i % 251);
    }
    for (auto _ : state) {
        auto hash = vilo::crypto::blake3(input);
        benchmark::DoNotOptimize(hash);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Blake3)->Arg(1 << 10)->Arg(1 << 20)->Arg(256 << 20);

}  // namespace

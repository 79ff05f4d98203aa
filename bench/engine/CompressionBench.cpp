// Inflating streams that grow a thousandfold (what a server's deflated
// messages can do): the output buffer grows geometrically, so the time
// follows the output's length.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/Compression.h"

namespace {

void BM_InflateHighlyCompressed(benchmark::State& state)
{
    const std::string zeros(size_t(state.range(0)), '\0');
    unsigned char* packed = nullptr;
    int packedLength = 0;
    Vesk::ZlibCompress(zeros.data(), int(zeros.size()), packed, packedLength);
    for (auto _ : state) {
        unsigned char* out = nullptr;
        int outLength = 0;
        benchmark::DoNotOptimize(Vesk::ZlibUncompress(packed, packedLength, out, outLength, 64 << 20));
        std::free(out);
    }
    std::free(packed);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InflateHighlyCompressed)->RangeMultiplier(4)->Range(1 << 20, 32 << 20)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

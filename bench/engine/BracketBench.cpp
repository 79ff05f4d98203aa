// Expanding long texts with many bracket expressions (language packs are
// downloadable): the time grows linearly with the text's length.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/StringManager.h"

namespace {

// A flat text of the given length: words and an expression every few bytes.
std::string FlatText(size_t bytes)
{
    static const char* const kPieces[] = {"The ", "[p] ", "takes ", "[n] ", "cards ", "[b(and|or)] ", "more. "};
    std::string text;
    for (size_t i = 0; text.size() < bytes; ++i) text += kPieces[i % 7];
    return text;
}

void BM_ExpandFlatText(benchmark::State& state)
{
    Vesk::RefPtr<Vesk::StringManager> table(new Vesk::StringManager);
    table->SetLanguage("EN");
    Vesk::TextArgs args;
    args.p[0] = Vesk::TextPlayer("Ann", 1);
    args.n[0] = 3;
    const std::string flat = FlatText(size_t(state.range(0)));
    const Vesk::String text(flat.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(table->Expand(text, args));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExpandFlatText)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

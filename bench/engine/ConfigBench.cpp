// Loading and saving a data tree of about 10,000 nodes in each form.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Config.h"

namespace {

using Vesk::Config;
using Vesk::RefPtr;

// 400 records of a mapping with 20 scalars and a 4-element list: ~10,400 nodes.
RefPtr<Config> MakeTree(bool textOnly)
{
    RefPtr<Config> root(new Vesk::ConfigMapping);
    RefPtr<Config> records(new Vesk::ConfigSequence);
    for (int r = 0; r < 400; ++r) {
        RefPtr<Config> rec(new Vesk::ConfigMapping);
        for (int f = 0; f < 20; ++f) {
            std::string key = "field" + std::to_string(f);
            Config* value;
            // With textOnly set, each field becomes a string; otherwise f % 4 picks string, int,
            // float or bool, five of each per record. For r = 3, field5 is the int 15, field6 the
            // float 3/7, and field7 is false, since (3 + 7) & 1 is 0.
            if (textOnly || f % 4 == 0) value = new Vesk::ConfigScalar(("value " + std::to_string(r * f)).c_str());
            else if (f % 4 == 1) value = new Vesk::ConfigScalar(r * f);
            else if (f % 4 == 2) value = new Vesk::ConfigScalar(float(r) / float(f + 1));
            else value = new Vesk::ConfigScalar(bool((r + f) & 1));
            rec->Set(key.c_str(), value);
        }
        RefPtr<Config> list(new Vesk::ConfigSequence);
        // The list elements are strings in both modes, so textOnly changes the 20 fields alone.
        for (int i = 0; i < 4; ++i) list->Append(new Vesk::ConfigScalar(std::to_string(i).c_str()));
        rec->Set("list", list.Get());
        records->Append(rec.Get());
    }
    root->Set("records", records.Get());
    return root;
}

void BM_SaveYaml(benchmark::State& state)
{
    RefPtr<Config> tree = MakeTree(true);
    Vesk::String out;
    for (auto _ : state) {
        tree->ToYaml(out);
        benchmark::DoNotOptimize(out.Length());
    }
    // Read after the loop, so this is the length left by the last pass.
    state.counters["bytes"] = out.Length();
}
BENCHMARK(BM_SaveYaml)->Unit(benchmark::kMillisecond);

void BM_LoadYaml(benchmark::State& state)
{
    Vesk::String text;
    // The temporary tree lives until the end of this statement; the timed loop needs only the
    // text.
    MakeTree(true)->ToYaml(text);
    for (auto _ : state) benchmark::DoNotOptimize(Vesk::ParseYaml(text));
}
BENCHMARK(BM_LoadYaml)->Unit(benchmark::kMillisecond);

void BM_SaveJson(benchmark::State& state)
{
    RefPtr<Config> tree = MakeTree(true);
    Vesk::String out;
    for (auto _ : state) {
        // The Arg(0) and Arg(1) runs pass false and true here, so the two output forms are timed
        // separately.
        tree->ToJson(out, state.range(0) != 0);
        benchmark::DoNotOptimize(out.Length());
    }
    state.counters["bytes"] = out.Length();
}
BENCHMARK(BM_SaveJson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadJson(benchmark::State& state)
{
    Vesk::String text;
    MakeTree(true)->ToJson(text, false);
    // JSON goes through the same ParseYaml as BM_LoadYaml, so the two results differ only by the
    // form of the text.
    for (auto _ : state) benchmark::DoNotOptimize(Vesk::ParseYaml(text));
}
BENCHMARK(BM_LoadJson)->Unit(benchmark::kMillisecond);

void BM_LoadXml(benchmark::State& state)
{
    // The text is built by hand instead of from MakeTree, with the 20 fields as attributes and the
    // list as four item children. For r = 2, f = 3 the attribute is field3="value 6".
    std::string xml = "<root>";
    for (int r = 0; r < 400; ++r) {
        xml += "<record";
        for (int f = 0; f < 20; ++f) xml += " field" + std::to_string(f) + "=\"value " + std::to_string(r * f) + "\"";
        xml += "><item v=\"0\"/><item v=\"1\"/><item v=\"2\"/><item v=\"3\"/></record>";
    }
    xml += "</root>";
    for (auto _ : state) benchmark::DoNotOptimize(Vesk::ParseXml(xml.data(), int(xml.size())));
}
BENCHMARK(BM_LoadXml)->Unit(benchmark::kMillisecond);

void BM_SaveBinary(benchmark::State& state)
{
    // The mixed tree is used here, so ints, floats and bools are written as well as strings.
    RefPtr<Config> tree = MakeTree(false);
    Vesk::String out;
    for (auto _ : state) {
        tree->ToBinary(out, int(state.range(0)));
        benchmark::DoNotOptimize(out.Length());
    }
    state.counters["bytes"] = out.Length();
}
BENCHMARK(BM_SaveBinary)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LoadBinary(benchmark::State& state)
{
    Vesk::String bytes;
    MakeTree(false)->ToBinary(bytes, int(state.range(0)));
    // The second argument must be the number the bytes were written with, so both calls take it
    // from state.range(0), which runs from 0 to 3 inclusive.
    for (auto _ : state) benchmark::DoNotOptimize(Vesk::FromBinary(bytes, int(state.range(0))));
}
BENCHMARK(BM_LoadBinary)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

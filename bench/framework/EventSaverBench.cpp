// The saver rewrites the whole ".events" file after every event: the cost of
// recording a 2,000-event game event by event, and of loading it back.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/Random.h"
#include "engine/session/GameHost.h"
#include "framework/session/EventFactory.h"
#include "framework/session/EventSaver.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"

namespace {

constexpr int kEvents = 2000;

class BenchHost : public Vesk::GameHost {
public:
    BenchHost() { factory.RegisterCreators(); }
    Vesk::BaseEventFactory* GetEventFactory() override { return &factory; }
    int32_t GetEventFormatVersion() override { return 350; }
    Vesk::String GetSavePathSetting() override { return Vesk::String(""); }
    Vesk::Random& GetRandom(int) override { return random; }
    Duv::EventFactory factory;
    Vesk::Random random{12345};
};

struct Drives {
    Drives()
    {
        root = std::filesystem::temp_directory_path() / ("civ_saver_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "rom");
        std::filesystem::create_directories(root / "ram");
        s3eDebugSetInt(2, 0);
        s3eFileInit();
        s3eFileSetDrivePath("rom://", (root / "rom").c_str());
        s3eFileSetDrivePath("ram://", (root / "ram").c_str());
        s3eFileSetKeepCase(true);
        Vesk::SetGameHost(&host);
    }
    ~Drives()
    {
        Vesk::SetGameHost(nullptr);
        s3eFileTerminate();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    BenchHost host;
};

Vesk::RefPtr<Vesk::BaseEvent> MakeEvent(int i)
{
    Vesk::RefPtr<Vesk::BaseEvent> e(new Duv::AskForReplacementEvent());
    e->senderPlayerId = i % 4;
    e->timestamp = 1700000000000ll + i;
    e->timestampSet = true;
    return e;
}

void BM_RecordGameEventByEvent(benchmark::State& state)
{
    Drives drives;
    for (auto _ : state) {
        Vesk::RefPtr<Duv::EventSaver> saver(new Duv::EventSaver());
        saver->SetName("bench");
        saver->SetSaveEnabled(true);
        for (int i = 0; i < kEvents; ++i) saver->RecordEvent(MakeEvent(i));
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
// Wall time: the saver's fsync waits are no CPU time.
BENCHMARK(BM_RecordGameEventByEvent)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The frame's side of saving with the writer thread: each record only hands
// the newest state over; "max_record_us" is the longest a frame waited.
void BM_RecordGameEventByEventInBackground(benchmark::State& state)
{
    Drives drives;
    double longest = 0;
    for (auto _ : state) {
        Vesk::RefPtr<Duv::EventSaver> saver(new Duv::EventSaver());
        saver->SetName("bench");
        saver->SetSaveEnabled(true);
        saver->SetBackgroundWriting(true);
        for (int i = 0; i < kEvents; ++i) {
            const auto start = std::chrono::steady_clock::now();
            saver->RecordEvent(MakeEvent(i));
            longest = std::max(longest, std::chrono::duration<double, std::micro>(
                                            std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        saver->Flush();
        state.ResumeTiming();
    }
    state.counters["max_record_us"] = longest;
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_RecordGameEventByEventInBackground)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveAsAndLoad(benchmark::State& state)
{
    Drives drives;
    Vesk::RefPtr<Duv::EventSaver> saver(new Duv::EventSaver());
    for (int i = 0; i < kEvents; ++i) saver->RecordEvent(MakeEvent(i));
    for (auto _ : state) {
        saver->SaveAs("bench");
        Vesk::RefPtr<Duv::EventSaver> loader(new Duv::EventSaver());
        if (loader->Load("bench") != Duv::EventSaver::LoadResult::Ok || loader->GetEvents().size() != kEvents)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_SaveAsAndLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

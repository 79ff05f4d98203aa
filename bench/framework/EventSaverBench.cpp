// The saver keeps the whole ".events" file up to date after every event: the
// cost of recording a 2,000-event game event by event (on the main thread, and
// with the writer thread as the game saves), the frame's side of a whole
// four-player game, and of loading a game back.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/session/GameHost.h"
#include "framework/session/EventFactory.h"
#include "framework/session/EventSaver.h"
#include "framework/session/SaveWriter.h"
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

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// A four-player game as the frame records it: 20 rounds of four turns of
// nine events, saved by the writer thread. The main thread's cost of
// recording an event ("frame_us_per_event" the mean, "p99_record_us",
// "worst_record_us"), what a frame spent on saving when the turn passed to
// the next player ("median_turn_change_us", "worst_turn_change_us"), the
// bytes each event gave the writer thread ("handed_bytes_per_event": its own
// record, not the file) and the saved game's size ("file_bytes"). The worst
// figures include the machine's scheduling; the frame never waits for the
// disk.
void BM_RecordWholeGameInBackground(benchmark::State& state)
{
    constexpr int kSeats = 4, kRounds = 20, kTurnEvents = 9;
    constexpr int kGameEvents = kSeats * kRounds * kTurnEvents;
    Drives drives;
    std::vector<double> records, turnChanges;
    double handed = 0;
    size_t fileBytes = 0;
    for (auto _ : state) {
        Vesk::RefPtr<Duv::EventSaver> saver(new Duv::EventSaver());
        saver->SetName("game");
        saver->SetSaveEnabled(true);
        saver->SetBackgroundWriting(true);
        for (int i = 0; i < kGameEvents; ++i) {
            Vesk::RefPtr<Vesk::BaseEvent> event = MakeEvent(i);
            event->senderPlayerId = (i / kTurnEvents) % kSeats;
            const auto start = std::chrono::steady_clock::now();
            saver->RecordEvent(event);
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            records.push_back(us);
            // The turn's last event hands the turn on.
            if (i % kTurnEvents == kTurnEvents - 1) turnChanges.push_back(us);
        }
        state.PauseTiming();
        handed = double(saver->GetWriter()->GetPostedBytes());
        if (!saver->Flush()) state.SkipWithError("the game was not saved");
        fileBytes = std::filesystem::file_size(drives.root / "ram" / "game.events");
        state.ResumeTiming();
    }
    double total = 0;
    for (double us : records) total += us;
    state.counters["frame_us_per_event"] = records.empty() ? 0 : total / double(records.size());
    state.counters["p99_record_us"] = Percentile(records, 0.99);
    state.counters["worst_record_us"] = Percentile(records, 1.0);
    state.counters["median_turn_change_us"] = Percentile(turnChanges, 0.5);
    state.counters["worst_turn_change_us"] = Percentile(turnChanges, 1.0);
    state.counters["handed_bytes_per_event"] = handed / kGameEvents;
    state.counters["file_bytes"] = double(fileBytes);
    state.SetItemsProcessed(state.iterations() * kGameEvents);
}
BENCHMARK(BM_RecordWholeGameInBackground)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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

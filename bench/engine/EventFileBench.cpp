// Writing and reading a saved game of 2,000 events: encoding the records,
// the file itself (written whole through a temporary file and renamed, as
// the saver does), and decoding it back into events.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/session/Event.h"
#include "engine/session/EventFactory.h"
#include "engine/session/EventRecord.h"
#include "engine/session/EventsFile.h"
#include "engine/core/Serialization.h"

namespace {

using namespace Vesk;

constexpr int kEvents = 2000;

// Builds the same events on every call: 500 chat messages, 500 votes and 1,000 EventTest, as the
// default case takes both remainders 2 and 3. Event 5, for example, is a vote of 5 from player 1,
// user 1001, stamped 1700000000005.
std::vector<RefPtr<BaseEvent>> MakeGame()
{
    std::vector<RefPtr<BaseEvent>> events;
    for (int i = 0; i < kEvents; ++i) {
        RefPtr<BaseEvent> e;
        switch (i % 4) {
        case 0: {
            auto* chat = new EventChatMessage();
            chat->kind = 0;
            chat->text = "good luck, have fun";
            chat->senderName = "Player";
            e = chat;
            break;
        }
        case 1: {
            auto* vote = new EventPlayerVote();
            vote->sessionId = 77;
            vote->vote = i;
            e = vote;
            break;
        }
        default:
            e = new EventTest();
            break;
        }
        // These fields belong to the base event, so they are filled once after the switch for
        // whichever type was created.
        e->senderPlayerId = i % 4;
        e->senderUserId = 1000 + i % 4;
        e->timestamp = 1700000000000ll + i;
        e->timestampSet = true;
        events.push_back(e);
    }
    return events;
}

// Writes go from the context through the formatter into the string stream. The header comes first
// and carries the event count, then the records follow in the vector's order.
std::string Encode(const std::vector<RefPtr<BaseEvent>>& events)
{
    std::stringstream stream;
    BinFormatter<std::stringstream> formatter(stream);
    SerializationContext context(&formatter, true);
    WriteEventsHeader(context, 350, static_cast<int32_t>(events.size()), 12345);
    for (const auto& e : events) WriteEventRecord(context, e);
    return stream.str();
}

std::string TempFile()
{
    // The process id keeps two runs at the same time from sharing a file. Both file benchmarks of
    // one process use the same path, one after the other, and each removes it when done.
    return (std::filesystem::temp_directory_path() / ("civ_event_bench_" + std::to_string(::getpid()) + ".events"))
        .string();
}

void WriteWhole(const std::string& path, const std::string& bytes)
{
    // The temporary file sits beside the final one, so the rename stays within one directory and
    // replaces an earlier file in a single step.
    const std::string temp = path + ".tmp";
    {
        // The inner block destroys the stream before the rename, which flushes and closes it;
        // otherwise buffered bytes could still be unwritten when the file takes its final name.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::rename(temp.c_str(), path.c_str());
}

void BM_EncodeEvents(benchmark::State& state)
{
    const auto events = MakeGame();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = Encode(events);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_EncodeEvents)->Unit(benchmark::kMicrosecond);

void BM_WriteEventFile(benchmark::State& state)
{
    const auto events = MakeGame();
    const std::string path = TempFile();
    // Encoding is part of each timed pass, so the cost of the file alone is roughly this result
    // less that of BM_EncodeEvents.
    for (auto _ : state) WriteWhole(path, Encode(events));
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * kEvents);
}
// File benchmarks count wall time: waits for the disk are no CPU time.
BENCHMARK(BM_WriteEventFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ReadEventFile(benchmark::State& state)
{
    const std::string path = TempFile();
    WriteWhole(path, Encode(MakeGame()));
    BaseEventFactory factory;
    // Registered once, before the loop, because the record reader below hands this factory to
    // ReadEventRecord for each record.
    factory.RegisterCreators();
    size_t count = 0;
    for (auto _ : state) {
        // Each pass opens the file again and copies it whole into memory before decoding starts.
        std::ifstream in(path, std::ios::binary);
        std::stringstream stream;
        stream << in.rdbuf();
        EventsFileHeader header;
        // Declared inside the loop, so every pass starts empty and its time includes releasing the
        // decoded events.
        std::vector<RefPtr<BaseEvent>> events;
        // The first callback decodes one record, the second takes over the finished event by
        // moving it into the vector.
        ReadEventsFile(
            stream, [&](SerializationContext& c) { return ReadEventRecord(c, &factory); }, header,
            [&](RefPtr<BaseEvent> e) { events.push_back(std::move(e)); });
        count = events.size();
        benchmark::DoNotOptimize(events.data());
    }
    std::remove(path.c_str());
    // The count comes from the last pass; a mismatch reports an error, so a decode that stopped
    // short does not pass for a fast one.
    if (count != kEvents) state.SkipWithError("events lost on the way");
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ReadEventFile)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

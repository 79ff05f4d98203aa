// libFuzzer entry point for one stored game event: the first byte picks the
// format version, the rest is an event record (time, tag, type id, fields).
// An event that reads must write back and read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/session/Event.h"
#include "engine/session/EventRecord.h"
#include "engine/core/Serialization.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/events/GameEventFactory.h"

// Events read carry their time stamps, so the clock is never asked.
int64_t s3eTimerGetUTC()
{
    return 0;
}

namespace {

constexpr int32_t kVersions[] = {0, 255, 256, 349, 350, 360};

std::string WriteRecord(Vesk::BaseEvent* event, int32_t version)
{
    std::stringstream out;
    Vesk::BinFormatter<std::stringstream> formatter(out);
    Vesk::SerializationContext context(&formatter, true);
    context.streamVersion = version;
    if (Vesk::WriteEventRecord(context, event) != 0) __builtin_trap();  // a read event always writes
    return out.str();
}

Vesk::RefPtr<Vesk::BaseEvent> ReadRecord(const std::string& bytes, int32_t version, Vesk::BaseEventFactory* factory)
{
    std::stringstream in(bytes);
    Vesk::BinFormatter<std::stringstream> formatter(in);
    Vesk::SerializationContext context(&formatter, false);
    context.streamVersion = version;
    return Vesk::ReadEventRecord(context, factory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Zov::EventFactory* factory = [] {
        auto* f = new Zov::EventFactory();
        f->RegisterCreators();
        return f;
    }();
    if (size < 1 || size > (1u << 16)) return 0;
    const int32_t version = kVersions[data[0] % (sizeof(kVersions) / sizeof(kVersions[0]))];
    const std::string record(reinterpret_cast<const char*>(data + 1), size - 1);

    // The engine's and the framework's events are the events file fuzzer's.
    Vesk::RefPtr<Vesk::BaseEvent> event = ReadRecord(record, version, factory);
    if (!event || !dynamic_cast<Zov::BaseGameEvent*>(event.Get())) return 0;
    const std::string written = WriteRecord(event.Get(), version);
    Vesk::RefPtr<Vesk::BaseEvent> again = ReadRecord(written, version, factory);
    if (!again || !again->Equals(event.Get())) __builtin_trap();
    if (WriteRecord(again.Get(), version) != written) __builtin_trap();
    return 0;
}

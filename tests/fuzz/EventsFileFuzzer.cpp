// libFuzzer entry point for the ".events" reader: header, framing and every
// engine and framework event record, then the events read are written back.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/session/Event.h"
#include "engine/session/EventRecord.h"
#include "engine/session/EventsFile.h"
#include "engine/core/Serialization.h"
#include "framework/session/EventFactory.h"

// Events read back already carry their time stamps, so the clock is never
// asked; this keeps the platform layer out of the fuzzer.
int64_t s3eTimerGetUTC()
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Duv::EventFactory* factory = [] {
        auto* f = new Duv::EventFactory();
        f->RegisterCreators();
        return f;
    }();

    std::stringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Vesk::EventsFileHeader header;
    std::stringstream out;
    Vesk::BinFormatter<std::stringstream> formatter(out);
    Vesk::SerializationContext context(&formatter, true);
    bool headerWritten = false;
    Vesk::ReadEventsFile(
        in, [](Vesk::SerializationContext& c) { return Vesk::ReadEventRecord(c, factory); }, header,
        [&](Vesk::RefPtr<Vesk::BaseEvent> event) {
            if (!headerWritten) {
                Vesk::WriteEventsHeader(context, header.formatVersion, -1, header.seed);
                headerWritten = true;
            }
            Vesk::WriteEventRecord(context, event);
            event->Equals(event);
        });
    return 0;
}

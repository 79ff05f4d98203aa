#include "engine/session/EventsFile.h"

#include "engine/session/Event.h"
#include "engine/session/Serialization.h"

namespace Vesk {

const char* EventsReadStatusText(EventsReadStatus status)
{
    switch (status) {
    case EventsReadStatus::Ok:
        return "ok";
    case EventsReadStatus::ShortHeader:
        return "the file is shorter than its header";
    case EventsReadStatus::BadRecord:
        return "an event record could not be read (unknown type, truncated or corrupt data)";
    case EventsReadStatus::TrailingBytes:
        return "bytes follow the records the header counts";
    }
    return "unknown";
}

int WriteEventsHeader(SerializationContext& context, int32_t formatVersion, int32_t eventCount, int32_t seed)
{
    SerializeVersion(context, formatVersion);
    int error = Serialize(context, eventCount);
    if (error == 0) error = Serialize(context, seed);
    return error;
}

EventsReadStatus ReadEventsFile(std::stringstream& bytes, const EventRecordReader& readRecord,
                                EventsFileHeader& header,
                                const std::function<void(RefPtr<BaseEvent>)>& sink)
{
    BinFormatter<std::stringstream> formatter(bytes);
    SerializationContext context(&formatter, false);
    formatter.RewindRead();

    if (formatter.GetRemainingSize() < kEventsHeaderSize) return EventsReadStatus::ShortHeader;
    SerializeVersion(context, 0);
    int32_t count = 0;
    int32_t seed = 0;
    int error = Serialize(context, count);
    if (error == 0) error = Serialize(context, seed);
    if (error != 0) return EventsReadStatus::ShortHeader;
    header.formatVersion = context.streamVersion;
    header.eventCount = count;
    header.seed = seed;

    if (count < 0) {
        // Written event by event: records up to the end of the file.
        while (formatter.GetRemainingSize() > 0) {
            RefPtr<BaseEvent> event = readRecord(context);
            if (!event) return EventsReadStatus::BadRecord;
            sink(event);
        }
        return EventsReadStatus::Ok;
    }
    for (int32_t i = 0; i < count; ++i) {
        RefPtr<BaseEvent> event = readRecord(context);
        if (!event) return EventsReadStatus::BadRecord;
        sink(event);
    }
    return formatter.GetRemainingSize() > 0 ? EventsReadStatus::TrailingBytes : EventsReadStatus::Ok;
}

}  // namespace Vesk

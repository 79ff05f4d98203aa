/*
 * Writes the header of an events file and reads whole files back. ReadEventsFile takes the header
 * first, since its version governs how the records are read, then passes each event to the sink
 * before reading the next. Events delivered before a bad record are not taken back, so a caller
 * can get part of a game along with an error status.
 */
#include "engine/session/EventsFile.h"

#include "engine/session/Event.h"
#include "engine/core/Serialization.h"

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

std::string DescribeEventsRead(EventsReadStatus status, const EventsReadStop& stop)
{
    std::string text = EventsReadStatusText(status);
    // The place is added only when one was recorded, giving for example "(record 3 at byte 120)".
    if ((status == EventsReadStatus::BadRecord || status == EventsReadStatus::TrailingBytes) && stop.record >= 0) {
        text += " (record " + std::to_string(stop.record) + " at byte " + std::to_string(stop.offset) + ")";
    }
    return text;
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
                                const std::function<void(RefPtr<BaseEvent>)>& sink,
                                EventsReadStop* stop)
{
    BinFormatter<std::stringstream> formatter(bytes);
    SerializationContext context(&formatter, false);
    formatter.RewindRead();
    if (stop) *stop = EventsReadStop();

    const int64_t size = formatter.GetRemainingSize();
    // A file of 11 bytes stops here and header stays as the caller passed it; 12 bytes with a
    // count of 0 is a whole file without events.
    if (size < kEventsHeaderSize) return EventsReadStatus::ShortHeader;
    SerializeVersion(context, 0);
    int32_t count = 0;
    int32_t seed = 0;
    int error = Serialize(context, count);
    if (error == 0) error = Serialize(context, seed);
    if (error != 0) return EventsReadStatus::ShortHeader;
    // Filled in before any record is read, so the version and seed are there even when a record
    // turns out bad.
    header.formatVersion = context.streamVersion;
    header.eventCount = count;
    header.seed = seed;

    int32_t record = 0;
    auto stopHere = [&](EventsReadStatus status, int64_t offset) {
        if (stop) {
            stop->record = record;
            stop->offset = offset;
        }
        return status;
    };
    // Written event by event (count -1): records up to the end of the file.
    for (; count < 0 || record < count; ++record) {
        // Measured before the read, so that size - remaining is where this record starts: with 100
        // bytes in the file and 60 left, the offset is 40.
        const int64_t remaining = formatter.GetRemainingSize();
        if (count < 0 && remaining <= 0) return EventsReadStatus::Ok;
        RefPtr<BaseEvent> event = readRecord(context);
        if (!event) return stopHere(EventsReadStatus::BadRecord, size - remaining);
        sink(event);
    }
    // Only a file with a count of 0 or more gets here, with record equal to count. After 3 counted
    // records, numbered 0 to 2, trailing bytes are reported as record 3.
    const int64_t remaining = formatter.GetRemainingSize();
    return remaining > 0 ? stopHere(EventsReadStatus::TrailingBytes, size - remaining) : EventsReadStatus::Ok;
}

}  // namespace Vesk

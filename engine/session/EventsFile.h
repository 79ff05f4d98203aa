#pragma once
// The ".events" file: int32 format version, int32 event count (-1 when the
// file grows event by event and is read to its end), int32 seed, then one
// framed record per event, all read with the header's version.
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/RefCount.h"

namespace Vesk {

class BaseEvent;
struct SerializationContext;

constexpr int32_t kEventsCountToEnd = -1;
constexpr int kEventsHeaderSize = 12;

struct EventsFileHeader {
    int32_t formatVersion = 0;
    int32_t eventCount = 0;
    int32_t seed = 0;
};

enum class EventsReadStatus {
    Ok,
    // Fewer than the twelve header bytes: no events, no seed.
    ShortHeader,
    // A record could not be read (unknown type id, short or corrupt data);
    // the events before it were delivered.
    BadRecord,
    // Every counted record was read and delivered, but bytes follow them
    // (the header counts fewer records than the file holds).
    TrailingBytes,
};

const char* EventsReadStatusText(EventsReadStatus status);

// Where a damaged file stopped the reading: the number of the record that
// could not be read (from 0; for trailing bytes, the first record past the
// count) and the byte offset in the file where it starts. -1 while whole.
struct EventsReadStop {
    int32_t record = -1;
    int64_t offset = -1;
};

// The status with the record and offset of a damaged file, for messages.
std::string DescribeEventsRead(EventsReadStatus status, const EventsReadStop& stop);

// Writes the header; the version becomes the context's stream version.
int WriteEventsHeader(SerializationContext& context, int32_t formatVersion, int32_t eventCount, int32_t seed);

// Reads one framed record (the game's factory behind it), or null.
using EventRecordReader = std::function<RefPtr<BaseEvent>(SerializationContext&)>;

// Reads a whole file held in memory. Every event read goes to sink in order;
// a count from the header is only ever a loop bound, never a size. On a bad
// record or trailing bytes, stop (when given) tells where.
EventsReadStatus ReadEventsFile(std::stringstream& bytes, const EventRecordReader& readRecord,
                                EventsFileHeader& header,
                                const std::function<void(RefPtr<BaseEvent>)>& sink,
                                EventsReadStop* stop = nullptr);

}  // namespace Vesk

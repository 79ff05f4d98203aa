#pragma once
// The frame around one event in a saved-game file: int64 time stamp, uint32
// tag (0), int32 type id, then the event's own record.
#include <cstdint>

#include "engine/core/RefCount.h"

namespace Vesk {

class BaseEvent;
class BaseEventFactory;
struct SerializationContext;

constexpr int kEventRecordFailed = 2;

// 0, or 2 on any failure (an event without a type id writes no type id or
// record). Stamps the event with the current UTC time when it has no stamp yet.
int WriteEventRecord(SerializationContext& context, BaseEvent* event);

// The event, or null for an unknown type id or any read error. Optionally
// answers the stored time stamp and tag.
RefPtr<BaseEvent> ReadEventRecord(SerializationContext& context, BaseEventFactory* factory,
                                  int64_t* timeOut = nullptr, uint32_t* tagOut = nullptr);

}  // namespace Vesk

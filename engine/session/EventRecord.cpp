/*
 * Writes and reads one event together with the frame that precedes it. The type id stands in the
 * frame as well as in the event's own record, because the reader needs it to choose a class before
 * the event can read itself.
 */
#include "engine/session/EventRecord.h"

#include "engine/session/Event.h"
#include "engine/session/EventFactory.h"
#include "engine/core/Serialization.h"
#include "platform/s3eTimer.h"

namespace Vesk {

int WriteEventRecord(SerializationContext& context, BaseEvent* event)
{
    if (!event) return kEventRecordFailed;
    if (!event->timestampSet) {
        event->timestamp = s3eTimerGetUTC();
        event->timestampSet = true;
    }
    int64_t time = event->timestamp;
    uint32_t tag = 0;
    int error = Serialize(context, time);
    if (error == 0) error = Serialize(context, tag);
    // The stamp and tag, 12 bytes, are already in the stream when an event with typeId -1 is
    // refused here.
    if (error != 0 || event->typeId == -1) return kEventRecordFailed;
    int32_t type = event->typeId;
    error = Serialize(context, type);
    if (error == 0) error = event->Serialize(context);
    return error == 0 ? 0 : kEventRecordFailed;
}

RefPtr<BaseEvent> ReadEventRecord(SerializationContext& context, BaseEventFactory* factory,
                                  int64_t* timeOut, uint32_t* tagOut)
{
    int64_t time = 0;
    uint32_t tag = 0;
    int32_t type = -1;
    int error = Serialize(context, time);
    if (error == 0) error = Serialize(context, tag);
    if (error == 0) error = Serialize(context, type);
    if (error != 0 || !factory) return nullptr;
    // Takes the first reference, so the early returns below free the event.
    RefPtr<BaseEvent> event(factory->CreateEvent(type));
    if (!event) return nullptr;
    if (event->Serialize(context) != 0) return nullptr;
    // The frame's stamp is used only if the event has none after reading its record.
    if (!event->timestampSet) {
        event->timestamp = time;
        event->timestampSet = true;
    }
    if (timeOut) *timeOut = time;
    if (tagOut) *tagOut = tag;
    return event;
}

}  // namespace Vesk

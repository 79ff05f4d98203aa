#pragma once
// The game server's form of an event in the lists it hands a client (the
// catch-up after joining, a reload): one byte, the stream version, a framed
// record.
#include <sstream>
#include <string>

#include "engine/core/Serialization.h"
#include "engine/core/String.h"
#include "engine/session/Event.h"
#include "engine/session/EventRecord.h"

namespace civtest {

inline Vesk::String ServerBlob(Vesk::BaseEvent* event, int32_t version = 350)
{
    std::stringstream stream;
    Vesk::BinFormatter<std::stringstream> formatter(stream);
    Vesk::SerializationContext context(&formatter, true);
    uint8_t first = 1;
    Vesk::Serialize(context, first);
    Vesk::SerializeVersion(context, version);
    Vesk::WriteEventRecord(context, event);
    const std::string bytes = stream.str();
    Vesk::String text;
    text.AssignBytes(bytes.data(), 0, static_cast<int>(bytes.size()));
    return text;
}

}  // namespace civtest

#pragma once
// Stored event records assembled by hand, byte by byte, as the saved-game
// format lays them out: int32 little-endian, bool and char one byte, a text
// as its int32 length and its bytes. Tests compare what the events write with
// these, so a change of the stored form cannot pass unnoticed.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/core/RefCount.h"
#include "engine/session/Event.h"
#include "engine/core/Serialization.h"

namespace eventtest {

struct Bytes {
    std::string data;

    Bytes& I32(int32_t v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& Bool(bool v)
    {
        data.push_back(v ? 1 : 0);
        return *this;
    }
    Bytes& Char(char c)
    {
        data.push_back(c);
        return *this;
    }
    Bytes& Str(const char* text)
    {
        I32(static_cast<int32_t>(std::strlen(text)));
        data += text;
        return *this;
    }
    Bytes& Then(const Bytes& more)
    {
        data += more.data;
        return *this;
    }
};

// The stored header of a game event as the tests stamp it: flag set, sender
// seat 2, sender user 77, framework flag set, then the acting player.
constexpr int32_t kSenderSeat = 2;
constexpr int32_t kSenderUser = 77;

inline Bytes Header(int32_t type, int32_t version, int32_t player)
{
    Bytes b;
    b.I32(type).Bool(true).I32(kSenderSeat);
    if (version >= 256) b.I32(kSenderUser);
    if (version >= 350) b.Bool(true);
    b.I32(player);
    return b;
}

inline std::string Write(Vesk::BaseEvent& event, int32_t version, int* error = nullptr)
{
    std::stringstream stream;
    Vesk::BinFormatter<std::stringstream> formatter(stream);
    Vesk::SerializationContext context(&formatter, true);
    context.streamVersion = version;
    const int e = event.Serialize(context);
    if (error) *error = e;
    return stream.str();
}

// Reads bytes into event; answers the error code and, through left, how many
// bytes were not consumed.
inline int Read(Vesk::BaseEvent& event, const std::string& bytes, int32_t version, int* left = nullptr)
{
    std::stringstream stream(bytes);
    Vesk::BinFormatter<std::stringstream> formatter(stream);
    Vesk::SerializationContext context(&formatter, false);
    context.streamVersion = version;
    const int error = event.Serialize(context);
    if (left) *left = formatter.GetRemainingSize();
    return error;
}

}  // namespace eventtest

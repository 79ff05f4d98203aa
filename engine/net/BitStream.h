#pragma once
// The bytes of net messages and game events on the wire: a growable bit
// buffer (inline up to 256 bytes, wraps received data without copying) and
// the serialization formatter over it.
//
// Formatter contract, for the message classes built on it:
// - every value is written as its bytes in memory order: little-endian
//   numbers, IEEE-754 floats, bool as one byte 1/0 (only 1 reads as true);
//   text goes through SerializeString (int32 length, then the bytes);
// - a stream written only through the formatter stays byte-aligned;
// - a read past the written data leaves the value untouched and reports
//   error 1, so a short or truncated message is refused as a whole.
#include <cstddef>
#include <cstdint>

#include "engine/core/Serialization.h"

namespace Vesk {

class BaseEvent;

class BitStream {
public:
    static constexpr uint32_t kInlineBytes = 256;

    BitStream();
    // Over existing bytes: wrapped (not owned) unless copy is set.
    BitStream(const uint8_t* bytes, uint32_t length, bool copy);
    ~BitStream();
    BitStream(const BitStream&) = delete;
    BitStream& operator=(const BitStream&) = delete;

    // Makes room for that many more bits. False when the stream would pass
    // its size limit or wraps foreign data (which is read-only).
    bool Reserve(uint32_t bits);
    // With alignRight the last partial byte's value sits in its low bits.
    bool WriteBits(const uint8_t* source, uint32_t bitCount, bool alignRight);
    // False (target untouched) when fewer bits remain.
    bool ReadBits(uint8_t* target, uint32_t bitCount, bool alignRight);

    uint32_t GetByteLength() const { return (m_writeBits + 7) / 8; }
    uint32_t GetWriteBits() const { return m_writeBits; }
    uint32_t GetReadBits() const { return m_readBits; }
    uint32_t GetCapacityBits() const { return m_capacityBits; }
    const uint8_t* GetData() const { return m_data; }
    // The bytes are the stream's own, not wrapped (tests look).
    bool OwnsData() const { return m_ownsData; }
    bool IsInline() const { return m_data == m_inline; }

    void RewindRead() { m_readBits = 0; }
    void RewindWrite() { m_writeBits = 0; }

    // Largest stream: 32 MiB, the transport's packet limit.
    static constexpr uint32_t kMaxBits = 32u * 1024u * 1024u * 8u;

private:
    uint32_t m_writeBits = 0;
    uint32_t m_capacityBits = kInlineBytes * 8;
    uint32_t m_readBits = 0;
    uint8_t m_inline[kInlineBytes] = {};
    uint8_t* m_data = m_inline;
    bool m_ownsData = true;
};

class BitStreamFormatter : public SerializationFormatter {
public:
    explicit BitStreamFormatter(BitStream* stream) : m_stream(stream) {}

    void SerializeLongDouble(int& error, long double* value, bool writing) override;
    void SerializeDouble(int& error, double* value, bool writing) override { Field(error, value, writing); }
    void SerializeFloat(int& error, float* value, bool writing) override { Field(error, value, writing); }
    void SerializeUInt64(int& error, uint64_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeInt64(int& error, int64_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeULong(int& error, uint32_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeLong(int& error, int32_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeUInt(int& error, uint32_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeInt(int& error, int32_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeUShort(int& error, uint16_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeShort(int& error, int16_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeUChar(int& error, uint8_t* value, bool writing) override { Field(error, value, writing); }
    void SerializeChar(int& error, char* value, bool writing) override { Field(error, value, writing); }
    void SerializeBool(int& error, bool* value, bool writing) override;
    void RewindRead() override { m_stream->RewindRead(); }
    void RewindWrite() override { m_stream->RewindWrite(); }
    int GetRemainingSize() override;
    void ReadRemaining(char* buffer) override;

    BitStream* GetStream() const { return m_stream; }

private:
    void Bytes(int& error, void* value, uint32_t size, bool writing);
    template <class T>
    void Field(int& error, T* value, bool writing)
    {
        Bytes(error, value, sizeof(T), writing);
    }

    BitStream* m_stream;
};

// Writes source at the version, reads target back from the same bytes.
// 2 when writing failed, else the target's reading error.
int CopyEventThroughBitStream(BaseEvent* source, BaseEvent* target, int32_t version);

}  // namespace Vesk

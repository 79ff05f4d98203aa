/*
 * Stores values as a run of bits, highest bit of each byte first, with separate write and read
 * positions. Small contents live in a buffer inside the object and larger ones on the heap, and
 * Reserve moves between the two before WriteBits stores anything. The formatter puts fixed-size
 * values on top of this as little-endian bytes and reports failure through its error argument.
 * CopyEventThroughBitStream joins the parts: it writes one event, rewinds and reads the bits into
 * another.
 */
#include "engine/net/BitStream.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/session/Event.h"

namespace Vesk {

BitStream::BitStream() = default;

BitStream::BitStream(const uint8_t* bytes, uint32_t length, bool copy)
{
    // An oversized input is treated as empty, which also keeps length * 8 within kMaxBits.
    if (length > kMaxBits / 8) length = 0;
    if (!copy) {
        // The stream borrows the caller's memory, which must outlive it. Dropping const is only
        // for storage: with m_ownsData false, Reserve refuses every write of one bit or more.
        m_data = const_cast<uint8_t*>(bytes);
        m_ownsData = false;
        m_writeBits = m_capacityBits = length * 8;
        return;
    }
    if (length == 0) {
        // An empty copy has no buffer at all; Reserve allocates one at the first write.
        m_data = nullptr;
        m_capacityBits = 0;
        return;
    }
    if (length > kInlineBytes) {
        m_data = static_cast<uint8_t*>(std::malloc(length));
        if (!m_data) {
            m_data = m_inline;
            return;
        }
        m_capacityBits = length * 8;
    }
    std::memcpy(m_data, bytes, length);
    m_writeBits = length * 8;
}

BitStream::~BitStream()
{
    if (m_ownsData && m_data && m_data != m_inline) std::free(m_data);
}

bool BitStream::Reserve(uint32_t bits)
{
    if (!m_ownsData) return bits == 0;
    // Added in 64 bits so that the sum cannot wrap before it is compared with the limit.
    const uint64_t needed64 = static_cast<uint64_t>(m_writeBits) + bits;
    if (needed64 > kMaxBits) return false;
    const uint32_t needed = static_cast<uint32_t>(needed64);
    if (needed == 0) return true;
    const uint32_t haveBytes = m_capacityBits == 0 ? 0 : (m_capacityBits - 1) / 8 + 1;
    // Compares whole bytes, because a capacity may end inside one. With 18 bits the buffer has 3
    // bytes, so a need of 24 bits fits and only the recorded capacity rises.
    if (m_data && haveBytes >= (needed - 1) / 8 + 1) {
        if (needed > m_capacityBits) m_capacityBits = needed;
        return true;
    }
    const uint32_t kStep = 1048576;
    // Doubles up to kStep bits and adds a fixed kStep beyond that: a need of 1000 bits gives 2000,
    // and 2000000 gives 3048576.
    const uint64_t newBits = needed <= kStep ? 2ull * needed : static_cast<uint64_t>(needed) + kStep;
    const size_t bytes = static_cast<size_t>((newBits + 7) / 8);
    if (m_data && m_data != m_inline) {
        auto* grown = static_cast<uint8_t*>(std::realloc(m_data, bytes));
        // A failed realloc leaves the old block valid and m_data still points to it, so the
        // contents survive.
        if (!grown) return false;
        m_data = grown;
    } else if (bytes > kInlineBytes || !m_data) {
        // Still inline (or no buffer after an empty copy): move to the heap.
        auto* block = static_cast<uint8_t*>(std::malloc(bytes > kInlineBytes ? bytes : kInlineBytes));
        if (!block) return false;
        if (m_data) std::memcpy(block, m_data, (m_capacityBits + 7) / 8);
        m_data = block;
    }
    if (newBits > m_capacityBits) m_capacityBits = static_cast<uint32_t>(newBits);
    return true;
}

// With alignRight, the bits of a last partial byte are taken from its low end. Writing 3 bits of
// the value 5 turns 00000101 into 10100000; at bit offset 6 the first two bits fill the current
// byte and the third starts the next. When Reserve fails, nothing is written.
bool BitStream::WriteBits(const uint8_t* source, uint32_t bitCount, bool alignRight)
{
    if (bitCount == 0) return true;
    if (!Reserve(bitCount)) return false;
    const uint32_t offset = m_writeBits % 8;
    if (offset == 0 && bitCount % 8 == 0) {
        std::memcpy(m_data + m_writeBits / 8, source, bitCount / 8);
        m_writeBits += bitCount;
        return true;
    }
    uint32_t left = bitCount;
    const uint8_t* in = source;
    while (left > 0) {
        uint8_t byte = *in++;
        const uint32_t take = left >= 8 ? 8 : left;
        if (take < 8 && alignRight) byte = static_cast<uint8_t>(byte << (8 - take));
        uint8_t* out = m_data + m_writeBits / 8;
        const uint32_t bitOffset = m_writeBits % 8;
        if (bitOffset == 0) {
            *out = byte;
        } else {
            // Keep the bits already written in the current byte.
            *out = static_cast<uint8_t>((*out & (0xFF << (8 - bitOffset))) | (byte >> bitOffset));
            // The next byte is touched only when bits really spill over, as it may lie beyond the
            // reserved buffer.
            if (take > 8 - bitOffset) out[1] = static_cast<uint8_t>(byte << (8 - bitOffset));
        }
        m_writeBits += take;
        left -= take;
    }
    return true;
}

bool BitStream::ReadBits(uint8_t* target, uint32_t bitCount, bool alignRight)
{
    // All or nothing: a request past the written bits moves neither the position nor any data. A
    // count of zero also answers false, unlike in WriteBits.
    if (bitCount == 0 || static_cast<uint64_t>(m_readBits) + bitCount > m_writeBits) return false;
    const uint32_t offset = m_readBits % 8;
    if (offset == 0 && bitCount % 8 == 0) {
        std::memcpy(target, m_data + m_readBits / 8, bitCount / 8);
        m_readBits += bitCount;
        return true;
    }
    std::memset(target, 0, (bitCount + 7) / 8);
    uint32_t left = bitCount;
    uint8_t* out = target;
    while (left > 0) {
        const uint32_t take = left >= 8 ? 8 : left;
        const uint8_t* in = m_data + m_readBits / 8;
        const uint32_t bitOffset = m_readBits % 8;
        // Joins the rest of the current byte with the start of the next, then masks off bits that
        // were not asked for. Reading back the 3 bits from offset 6 gives 10100000, and alignRight
        // shifts that down to 5.
        uint8_t byte = static_cast<uint8_t>(in[0] << bitOffset);
        if (bitOffset != 0 && take > 8 - bitOffset) byte |= static_cast<uint8_t>(in[1] >> (8 - bitOffset));
        byte = static_cast<uint8_t>(byte & (0xFF << (8 - take)));
        if (take < 8 && alignRight) byte = static_cast<uint8_t>(byte >> (8 - take));
        *out++ = byte;
        m_readBits += take;
        left -= take;
    }
    return true;
}

void BitStreamFormatter::Bytes(int& error, void* value, uint32_t size, bool writing)
{
    // Values are moved as little-endian bytes whatever the host's order.
    uint8_t bytes[8];
    if (writing) {
        // The local buffer limits size to 8 bytes. The stream need not be at a byte boundary,
        // since WriteBits and ReadBits shift as needed.
        std::memcpy(bytes, value, size);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        for (uint32_t i = 0; i < size / 2; ++i) std::swap(bytes[i], bytes[size - 1 - i]);
#endif
        error = m_stream->WriteBits(bytes, size * 8, true) ? 0 : 1;
        return;
    }
    if (!m_stream->ReadBits(bytes, size * 8, true)) {
        // The caller's value is left untouched when too few bits remain.
        error = 1;
        return;
    }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    for (uint32_t i = 0; i < size / 2; ++i) std::swap(bytes[i], bytes[size - 1 - i]);
#endif
    std::memcpy(value, bytes, size);
    error = 0;
}

void BitStreamFormatter::SerializeLongDouble(int& error, long double* value, bool writing)
{
    // Eight bytes on the wire: a double.
    double d = writing ? static_cast<double>(*value) : 0.0;
    Bytes(error, &d, 8, writing);
    if (!writing && error == 0) *value = d;
}

void BitStreamFormatter::SerializeBool(int& error, bool* value, bool writing)
{
    uint8_t b = writing ? (*value ? 1 : 0) : 0;
    Bytes(error, &b, 1, writing);
    // A bool takes a full byte, and only 1 reads as true; a byte of 2 gives false.
    if (!writing && error == 0) *value = b == 1;
}

int BitStreamFormatter::GetRemainingSize()
{
    // A partly read byte counts as used: after 17 bits of a 10-byte stream, 3 bytes are gone and 7
    // remain.
    const uint32_t readBytes = (m_stream->GetReadBits() + 7) / 8;
    const uint32_t length = m_stream->GetByteLength();
    return length > readBytes ? static_cast<int>(length - readBytes) : 0;
}

void BitStreamFormatter::ReadRemaining(char* buffer)
{
    const int n = GetRemainingSize();
    if (n <= 0) return;
    // The buffer must hold GetRemainingSize() bytes. The read position does not move, so a second
    // call copies the same bytes.
    std::memcpy(buffer, m_stream->GetData() + (m_stream->GetReadBits() + 7) / 8, static_cast<size_t>(n));
}

int CopyEventThroughBitStream(BaseEvent* source, BaseEvent* target, int32_t version)
{
    if (!source || !target) return 2;
    BitStream stream;
    BitStreamFormatter formatter(&stream);
    SerializationContext writer(&formatter, true);
    // Both directions get the same version, so that an event whose layout depends on it reads what
    // was written.
    writer.streamVersion = version;
    if (source->Serialize(writer) != 0) return 2;
    stream.RewindRead();
    SerializationContext reader(&formatter, false);
    reader.streamVersion = version;
    // The result is the target's own; 2 also stands for a null event or a failed write.
    return target->Serialize(reader);
}

}  // namespace Vesk

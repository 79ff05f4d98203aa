#pragma once
// One routine per type both reads and writes its fields: it calls one
// formatter operation per field, and the context says which way the bytes go.
// The binary formatter is the form of saved games, of the data tree's binary
// form and of event blobs from the server.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/core/String.h"

namespace Vesk {

// Every SerializeX takes an out error code (0 ok, 1 the stream failed), a
// pointer to the value and the direction.
class SerializationFormatter {
public:
    virtual ~SerializationFormatter() = default;
    virtual void SerializeLongDouble(int& error, long double* value, bool writing) = 0;
    virtual void SerializeDouble(int& error, double* value, bool writing) = 0;
    virtual void SerializeFloat(int& error, float* value, bool writing) = 0;
    virtual void SerializeUInt64(int& error, uint64_t* value, bool writing) = 0;
    virtual void SerializeInt64(int& error, int64_t* value, bool writing) = 0;
    virtual void SerializeULong(int& error, uint32_t* value, bool writing) = 0;
    virtual void SerializeLong(int& error, int32_t* value, bool writing) = 0;
    virtual void SerializeUInt(int& error, uint32_t* value, bool writing) = 0;
    virtual void SerializeInt(int& error, int32_t* value, bool writing) = 0;
    virtual void SerializeUShort(int& error, uint16_t* value, bool writing) = 0;
    virtual void SerializeShort(int& error, int16_t* value, bool writing) = 0;
    virtual void SerializeUChar(int& error, uint8_t* value, bool writing) = 0;
    virtual void SerializeChar(int& error, char* value, bool writing) = 0;
    virtual void SerializeBool(int& error, bool* value, bool writing) = 0;
    // No formatter writes bytes for the two hooks: the default answers success for every one.
    virtual void ReservedHook1(int& error) { error = 0; }
    virtual void ReservedHook2(int& error) { error = 0; }
    virtual void RewindRead() = 0;
    virtual void RewindWrite() = 0;
    // Bytes between the read position and the end; the position stays.
    virtual int GetRemainingSize() = 0;
    // Copies GetRemainingSize() bytes into buffer; the position stays.
    virtual void ReadRemaining(char* buffer) = 0;
};

struct SerializationContext {
    SerializationFormatter* formatter = nullptr;
    int32_t streamVersion = 0;
    bool writing = true;
    int32_t extra = -1;

    SerializationContext() = default;
    SerializationContext(SerializationFormatter* f, bool isWriting)
        : formatter(f), writing(isWriting) {}
};

// Raw little-endian values over an in-memory byte stream owned by the caller.
template <class Stream>
class BinFormatter : public SerializationFormatter {
public:
    explicit BinFormatter(Stream& stream) : m_stream(stream) {}

    void SerializeLongDouble(int& error, long double* value, bool writing) override
    {
        // Held as a 64-bit double on the stream.
        double d = writing ? static_cast<double>(*value) : 0.0;
        Raw(error, &d, writing);
        if (!writing && error == 0) *value = d;
    }
    void SerializeDouble(int& error, double* value, bool writing) override { Raw(error, value, writing); }
    void SerializeFloat(int& error, float* value, bool writing) override { Raw(error, value, writing); }
    void SerializeUInt64(int& error, uint64_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeInt64(int& error, int64_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeULong(int& error, uint32_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeLong(int& error, int32_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeUInt(int& error, uint32_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeInt(int& error, int32_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeUShort(int& error, uint16_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeShort(int& error, int16_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeUChar(int& error, uint8_t* value, bool writing) override { Raw(error, value, writing); }
    void SerializeChar(int& error, char* value, bool writing) override { Raw(error, value, writing); }
    void SerializeBool(int& error, bool* value, bool writing) override
    {
        uint8_t b = writing ? (*value ? 1 : 0) : 0;
        Raw(error, &b, writing);
        if (!writing && error == 0) *value = b != 0;
    }

    void RewindRead() override { m_stream.seekg(0, std::ios::beg); }
    void RewindWrite() override { m_stream.seekp(0, std::ios::beg); }

    int GetRemainingSize() override
    {
        if (!m_stream.good()) return 0;
        const auto here = m_stream.tellg();
        if (here < 0) return 0;
        m_stream.seekg(0, std::ios::end);
        const auto end = m_stream.tellg();
        m_stream.seekg(here, std::ios::beg);
        if (end < here) return 0;
        const long long n = static_cast<long long>(end - here);
        return n > INT32_MAX ? INT32_MAX : static_cast<int>(n);
    }

    void ReadRemaining(char* buffer) override
    {
        const int n = GetRemainingSize();
        if (n <= 0) return;
        const auto here = m_stream.tellg();
        m_stream.read(buffer, n);
        m_stream.clear();
        m_stream.seekg(here, std::ios::beg);
    }

    Stream& GetStream() { return m_stream; }

private:
    // Little-endian on the stream whatever the host's order.
    template <class T>
    void Raw(int& error, T* value, bool writing)
    {
        unsigned char bytes[sizeof(T)];
        if (writing) {
            uint64_t bits = 0;
            if constexpr (sizeof(T) == 1) { uint8_t v; std::memcpy(&v, value, 1); bits = v; }
            else if constexpr (sizeof(T) == 2) { uint16_t v; std::memcpy(&v, value, 2); bits = v; }
            else if constexpr (sizeof(T) == 4) { uint32_t v; std::memcpy(&v, value, 4); bits = v; }
            else { std::memcpy(&bits, value, 8); }
            for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
            m_stream.write(reinterpret_cast<const char*>(bytes), sizeof(T));
        } else {
            m_stream.read(reinterpret_cast<char*>(bytes), sizeof(T));
            if (m_stream.gcount() == static_cast<std::streamsize>(sizeof(T)) && !m_stream.fail()) {
                uint64_t bits = 0;
                for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
                if constexpr (sizeof(T) == 1) { uint8_t v = static_cast<uint8_t>(bits); std::memcpy(value, &v, 1); }
                else if constexpr (sizeof(T) == 2) { uint16_t v = static_cast<uint16_t>(bits); std::memcpy(value, &v, 2); }
                else if constexpr (sizeof(T) == 4) { uint32_t v = static_cast<uint32_t>(bits); std::memcpy(value, &v, 4); }
                else { std::memcpy(value, &bits, 8); }
            }
        }
        error = (m_stream.fail() || m_stream.bad()) ? 1 : 0;
    }

    Stream& m_stream;
};

// Text: int32 length, then the bytes without a terminator. A stored length
// below 1 reads as the empty text.
int SerializeString(SerializationContext& context, String& text);
// Writing: writes version and makes it the context's stream version.
// Reading: the stream's version becomes the context's; the argument is unused.
void SerializeVersion(SerializationContext& context, int32_t version);

// One call per field; each returns the formatter's error code.
int Serialize(SerializationContext& context, long double& value);
int Serialize(SerializationContext& context, double& value);
int Serialize(SerializationContext& context, float& value);
int Serialize(SerializationContext& context, uint64_t& value);
int Serialize(SerializationContext& context, int64_t& value);
int Serialize(SerializationContext& context, uint32_t& value);
int Serialize(SerializationContext& context, int32_t& value);
int Serialize(SerializationContext& context, uint16_t& value);
int Serialize(SerializationContext& context, int16_t& value);
int Serialize(SerializationContext& context, uint8_t& value);
int Serialize(SerializationContext& context, char& value);
int Serialize(SerializationContext& context, bool& value);
int Serialize(SerializationContext& context, String& value);

}  // namespace Vesk

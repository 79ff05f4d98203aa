/*
 * Moves text, version numbers and scalars between memory and a formatter, with the context's
 * writing flag choosing the direction. Errors travel back as the formatter's code, and zero means
 * the field went through. Text is built from an integer followed by single characters, so its
 * layout follows whatever formatter the context holds. Fields carry no tags, so reads must come in
 * the same order and with the same types as the writes.
 */
#include "engine/core/Serialization.h"

#include <string>

namespace Vesk {

int SerializeString(SerializationContext& context, String& text)
{
    SerializationFormatter* f = context.formatter;
    int error = 0;
    if (context.writing) {
        int32_t length = text.Length();
        f->SerializeInt(error, &length, true);
        const char* bytes = text.CStr();
        // The error is tested before each byte, so the first failure ends the loop and its code is
        // what the caller gets.
        for (int32_t i = 0; i < length && error == 0; ++i) {
            char c = bytes[i];
            f->SerializeChar(error, &c, true);
        }
        return error;
    }

    int32_t length = 0;
    f->SerializeInt(error, &length, false);
    if (error != 0) return error;
    if (length < 1) {
        text = "";
        return 0;
    }
    // The length came off the stream: never size a buffer from it beyond the
    // bytes that are really there. A length past the end reads what is left
    // and then fails like any short read.
    const int remaining = f->GetRemainingSize();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(length < remaining ? length : remaining));
    for (int32_t i = 0; i < length && error == 0; ++i) {
        char c = 0;
        f->SerializeChar(error, &c, false);
        if (error == 0) bytes.push_back(c);
    }
    // The bytes were gathered in a local, so a failed read leaves text as the caller had it.
    if (error != 0) return error;
    text.Assign(bytes.data(), static_cast<int>(bytes.size()));
    return 0;
}

void SerializeVersion(SerializationContext& context, int32_t version)
{
    int error = 0;
    if (context.writing) {
        context.formatter->SerializeInt(error, &version, true);
        context.streamVersion = version;
    } else {
        // BinFormatter leaves its value alone on a failed read, so starting from the current
        // version keeps that version in such a case.
        int32_t stored = context.streamVersion;
        context.formatter->SerializeInt(error, &stored, false);
        context.streamVersion = stored;
    }
}

// Op fixes how many bytes a type takes on a binary stream, so pairing a type with another
// operation changes the stored layout.
#define VESK_SERIALIZE_SCALAR(Type, Op)                                  \
    int Serialize(SerializationContext& context, Type& value)            \
    {                                                                    \
        int error = 0;                                                   \
        context.formatter->Op(error, &value, context.writing);           \
        return error;                                                    \
    }

VESK_SERIALIZE_SCALAR(long double, SerializeLongDouble)
VESK_SERIALIZE_SCALAR(double, SerializeDouble)
VESK_SERIALIZE_SCALAR(float, SerializeFloat)
VESK_SERIALIZE_SCALAR(uint64_t, SerializeUInt64)
VESK_SERIALIZE_SCALAR(int64_t, SerializeInt64)
VESK_SERIALIZE_SCALAR(uint32_t, SerializeUInt)
VESK_SERIALIZE_SCALAR(int32_t, SerializeInt)
VESK_SERIALIZE_SCALAR(uint16_t, SerializeUShort)
VESK_SERIALIZE_SCALAR(int16_t, SerializeShort)
VESK_SERIALIZE_SCALAR(uint8_t, SerializeUChar)
VESK_SERIALIZE_SCALAR(char, SerializeChar)
VESK_SERIALIZE_SCALAR(bool, SerializeBool)

#undef VESK_SERIALIZE_SCALAR

int Serialize(SerializationContext& context, String& value)
{
    return SerializeString(context, value);
}

}  // namespace Vesk

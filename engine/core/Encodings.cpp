/*
 * Converts engine strings between raw bytes and text forms, and counts or cuts UTF-8 by code
 * point. The encoders build their result in a std::string and then copy it into the engine string,
 * the in-place ones over their own argument. The UTF-8 cutting turns code point positions into
 * byte offsets by stepping from lead byte to lead byte. No state is kept between calls.
 */
#include "engine/core/Encodings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Hash.h"

namespace Vesk {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: the 6-bit value of a symbol, or -1 for any other byte, "=" included.
int SymbolValue(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

String FromBytes(const std::string& bytes)
{
    String out;
    out.Assign(bytes.data(), int(bytes.size()));
    return out;
}

// Bytes taken by the code point whose first byte is c.
int Utf8Step(unsigned char c)
{
    if (c < 0x80) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    if (c < 0xF8) return 4;
    return 1;
}

// Byte offset after advancing `count` code points from `pos`, never past the end.
int Utf8Advance(const char* text, int length, int pos, int count)
{
    for (int i = 0; i < count && pos < length; ++i) {
        pos += Utf8Step(static_cast<unsigned char>(text[pos]));
        // A sequence cut off at the end of the text would step past it, so the offset is held at
        // length.
        if (pos > length) pos = length;
    }
    return pos;
}

}  // namespace

String ToBase64(const void* data, int length)
{
    if (!data || length <= 0) return String("");
    const unsigned char* in = static_cast<const unsigned char*>(data);
    std::string out;
    // Slightly more than needed: 10 bytes reserve 17 characters and produce 16.
    out.reserve(size_t(length) * 4 / 3 + 4);
    int i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes become four 6-bit indexes. "Man" is 77, 97, 110, which gives 19, 22, 5, 46
        // and so "TWFu".
        unsigned a = in[i], b = in[i + 1], c = in[i + 2];
        out += kAlphabet[a >> 2];
        out += kAlphabet[((a & 3) << 4) | (b >> 4)];
        out += kAlphabet[((b & 15) << 2) | (c >> 6)];
        out += kAlphabet[c & 63];
    }
    int left = length - i;
    if (left > 0) {
        // One or two bytes are left, and the missing bits count as zero. "Ma" gives "TWE=" and "M"
        // gives "TQ==".
        unsigned a = in[i], b = left > 1 ? in[i + 1] : 0;
        out += kAlphabet[a >> 2];
        out += kAlphabet[((a & 3) << 4) | (b >> 4)];
        out += left > 1 ? kAlphabet[(b & 15) << 2] : '=';
        out += '=';
    }
    return FromBytes(out);
}

String ToBase64(const String& text) { return ToBase64(text.CStr(), text.Length()); }

String FromBase64(const String& text)
{
    if (text.Length() <= 0) return String("");
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text.CStr());
    std::string out;
    int symbols[4];
    int pending = 0;
    for (int i = 0; i < text.Length(); ++i) {
        int v = SymbolValue(in[i]);
        if (v < 0) break;  // "=" or any other byte ends the data
        symbols[pending++] = v;
        if (pending == 4) {
            out += char((symbols[0] << 2) | (symbols[1] >> 4));
            out += char(((symbols[1] & 15) << 4) | (symbols[2] >> 2));
            out += char(((symbols[2] & 3) << 6) | symbols[3]);
            pending = 0;
        }
    }
    // Input without its "=" fill still decodes: two symbols left give one byte and three give two,
    // so "TWE" yields "Ma". A single symbol holds only 6 bits and is dropped.
    if (pending >= 2) {
        for (int k = pending; k < 4; ++k) symbols[k] = 0;
        out += char((symbols[0] << 2) | (symbols[1] >> 4));
        if (pending == 3) out += char(((symbols[1] & 15) << 4) | (symbols[2] >> 2));
    }
    return FromBytes(out);
}

String ToMD5Hex(const String& text)
{
    unsigned char digest[16];
    Md5(text.CStr(), text.Length(), digest);
    char hex[33];
    // Each call writes two digits and a zero byte that the next call overwrites; the last zero
    // lands in hex[32].
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return String(hex);
}

String& UrlEncode(String& text, const char* keep)
{
    if (text.Length() <= 0) return text;
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(size_t(text.Length()) * 3);
    const char* in = text.CStr();
    for (int i = 0; i < text.Length(); ++i) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        // The test for 0 is needed because strchr also finds the terminator of keep, which would
        // let a zero byte through unescaped.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     (c != 0 && keep && std::strchr(keep, c));
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    text.Assign(out.data(), int(out.size()));
    text.SetCursor(0);
    return text;
}

// One pass over the original bytes, so the "&" of a new entity is not escaped again. A second call
// does escape it: "&" becomes "&amp;" and then "&amp;amp;".
String& EscapeXml(String& text)
{
    if (text.Length() <= 0) return text;
    std::string out;
    out.reserve(size_t(text.Length()) * 2);
    const char* in = text.CStr();
    for (int i = 0; i < text.Length(); ++i) {
        switch (in[i]) {
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        case '>': out += "&gt;"; break;
        case '<': out += "&lt;"; break;
        default: out += in[i];
        }
    }
    text.Assign(out.data(), int(out.size()));
    text.SetCursor(0);
    return text;
}

String EscapedXml(const char* text)
{
    String s(text ? text : "");
    return EscapeXml(s);
}

int Utf8Length(const String& text)
{
    if (!text.IsSet()) return 0;
    int count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text.CStr()); *p; ++p)
        if (*p < 0x80 || *p > 0xBF) ++count;
    return count;
}

String Utf8Substring(const String& text, int start, int count)
{
    if (!text.IsSet()) return String();
    const char* s = text.CStr();
    int length = text.Length();
    int from = start > 0 ? Utf8Advance(s, length, 0, start) : 0;
    int to = count > 0 ? Utf8Advance(s, length, from, count) : from;
    return String(s, from, to - from);
}

String Utf8Substring(const String& text, int start)
{
    return Utf8Substring(text, start, Utf8Length(text) - start);
}

}  // namespace Vesk

#pragma once
// Byte encodings of the engine string: base64, the hexadecimal MD5 digest,
// URL percent-encoding, XML escaping and UTF-8 counting and cutting.
#include "engine/core/String.h"

namespace Vesk {

// Standard base64 (RFC 4648 alphabet, "=" fill, no line breaks).
String ToBase64(const String& text);
String ToBase64(const void* data, int length);
// Reads up to the first "=" or the first byte outside the alphabet; never fails.
String FromBase64(const String& text);
// 32 lower-case hexadecimal digits of the MD5 digest of the bytes.
String ToMD5Hex(const String& text);
// In place: every byte except ASCII letters, digits and those in keep becomes
// "%xx" (lower-case hex). Returns the text.
String& UrlEncode(String& text, const char* keep);
// In place: & ' " > < become their XML entities. Returns the text.
String& EscapeXml(String& text);
String EscapedXml(const char* text);
// Code points: bytes before the first zero byte that are not 0x80..0xBF.
int Utf8Length(const String& text);
// count code points from code point start (stepping by each lead byte).
String Utf8Substring(const String& text, int start, int count);
String Utf8Substring(const String& text, int start);

}  // namespace Vesk

#pragma once
// Whole-buffer zlib helpers. The caller passes a null (or malloc'ed) buffer
// and a length, usually null and 0; the helpers grow it with realloc and the
// caller frees it with free() whatever the result.
#include <cstdint>

namespace Vesk {

// zlib stream (RFC 1950) at level 9. False on a compressor error or when
// memory runs out; bytes produced so far stay in out.
bool ZlibCompress(const void* data, int length, unsigned char*& out, int& outLength);

// Inflates a whole zlib stream. False on corrupt data, on memory shortage, on
// a stream that stops before its end (a cut-off file never passes as a
// shorter one) and on output beyond the limit: server messages carry such
// streams, and a few hundred kilobytes can otherwise inflate to gigabytes.
bool ZlibUncompress(const void* data, int length, unsigned char*& out, int& outLength);
bool ZlibUncompress(const void* data, int length, unsigned char*& out, int& outLength, int maxOutput);

// The output limit of ZlibUncompress without one: far above any real data
// tree. A process-wide setting.
constexpr int kZlibDefaultOutputLimit = 64 * 1024 * 1024;
int GetZlibOutputLimit();
void SetZlibOutputLimit(int bytes);

}  // namespace Vesk

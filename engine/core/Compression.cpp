#include "engine/core/Compression.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace Vesk {

namespace {

constexpr int kChunk = 1024;

std::atomic<int> g_outputLimit{kZlibDefaultOutputLimit};

bool AppendChunk(unsigned char*& out, int& outLength, const unsigned char* chunk, int n)
{
    if (n <= 0) return true;
    void* grown = std::realloc(out, size_t(outLength) + size_t(n));
    if (!grown) return false;
    out = static_cast<unsigned char*>(grown);
    std::memcpy(out + outLength, chunk, size_t(n));
    outLength += n;
    return true;
}

}  // namespace

bool ZlibCompress(const void* data, int length, unsigned char*& out, int& outLength)
{
    if (length < 0 || (!data && length > 0)) return false;
    z_stream zs{};
    if (deflateInit(&zs, 9) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
    zs.avail_in = uInt(length);
    unsigned char chunk[kChunk];
    bool ok = true;
    int rc;
    do {
        zs.next_out = chunk;
        zs.avail_out = kChunk;
        rc = deflate(&zs, Z_FINISH);
        if (rc == Z_STREAM_ERROR) { ok = false; break; }
        if (!AppendChunk(out, outLength, chunk, kChunk - int(zs.avail_out))) { ok = false; break; }
    } while (zs.avail_out == 0);
    if (ok && rc != Z_STREAM_END) ok = false;
    deflateEnd(&zs);
    return ok;
}

int GetZlibOutputLimit() { return g_outputLimit.load(); }

void SetZlibOutputLimit(int bytes) { g_outputLimit.store(bytes > 0 ? bytes : kZlibDefaultOutputLimit); }

bool ZlibUncompress(const void* data, int length, unsigned char*& out, int& outLength)
{
    return ZlibUncompress(data, length, out, outLength, GetZlibOutputLimit());
}

bool ZlibUncompress(const void* data, int length, unsigned char*& out, int& outLength, int maxOutput)
{
    if (length < 0 || (!data && length > 0) || maxOutput < 0) return false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
    zs.avail_in = uInt(length);
    unsigned char chunk[kChunk];
    bool ok = true;
    int rc = Z_OK;
    for (;;) {
        zs.next_out = chunk;
        zs.avail_out = kChunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            ok = false;
            break;
        }
        const int produced = kChunk - int(zs.avail_out);
        // Refused before the bytes are kept: the limit bounds the memory too
        if (produced > maxOutput - outLength) { ok = false; break; }
        if (!AppendChunk(out, outLength, chunk, produced)) { ok = false; break; }
        if (rc == Z_STREAM_END) break;
        // No progress possible: the input ran out before the stream's end.
        if (rc == Z_BUF_ERROR || (zs.avail_in == 0 && zs.avail_out != 0)) { ok = false; break; }
    }
    inflateEnd(&zs);
    return ok && rc == Z_STREAM_END;
}

}  // namespace Vesk

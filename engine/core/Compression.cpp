/*
 * Compresses and inflates whole buffers with zlib, writing into a malloc-style block that the
 * caller hands in and later frees. Compression fills a fixed stack chunk over and over and appends
 * each one, while inflation writes straight into the block and grows it ahead of the data. Both
 * add after the outLength bytes already there, so outLength must match what the block holds. The
 * one shared state is the atomic output limit, read once when an inflation names no limit of its
 * own.
 */
#include "engine/core/Compression.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

namespace Vesk {

namespace {

constexpr int kChunk = 1024;

std::atomic<int> g_outputLimit{kZlibDefaultOutputLimit};

// A failed realloc leaves the old block valid, so out and outLength keep their values and the
// caller can still free it. The early return keeps an empty pass from asking realloc for size 0,
// whose null answer would look like a memory failure.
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
        // A full chunk may mean that output is still pending, so passes go on until one leaves
        // room: 2500 bytes come out as 1024, 1024 and 452.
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
    if (length < 0 || (!data && length > 0) || maxOutput < 0 || outLength < 0) return false;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
    zs.avail_in = uInt(length);
    // The buffer grows geometrically, from a few times the input, and never
    // past one byte over the limit: a byte there shows a stream longer than
    // the limit, which is refused, so the limit bounds the memory too.
    const size_t ceiling = size_t(maxOutput) + 1;
    size_t capacity = size_t(outLength);
    bool ok = true;
    int rc = Z_OK;
    for (;;) {
        if (size_t(outLength) == capacity) {
            if (capacity >= ceiling) {
                ok = false;
                break;
            }
            const size_t first = std::max(size_t(length) * 4, size_t(kChunk) * 4);
            // With 100 bytes of input and an empty buffer, first is 4096 and the capacity goes
            // 4096, 8192, 16384, until the ceiling cuts it.
            const size_t grown = std::min(std::max(capacity * 2, size_t(outLength) + first), ceiling);
            void* bigger = std::realloc(out, grown);
            if (!bigger) {
                ok = false;
                break;
            }
            out = static_cast<unsigned char*>(bigger);
            capacity = grown;
        }
        const size_t room = capacity - size_t(outLength);
        zs.next_out = out + outLength;
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        outLength += int(room - zs.avail_out);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            ok = false;
            break;
        }
        if (outLength > maxOutput) {
            // The byte over the limit only told that the stream goes on.
            outLength = maxOutput;
            ok = false;
            break;
        }
        if (rc == Z_STREAM_END) break;
        // No progress possible: the input ran out before the stream's end.
        if (rc == Z_BUF_ERROR || (zs.avail_in == 0 && zs.avail_out != 0)) {
            ok = false;
            break;
        }
    }
    inflateEnd(&zs);
    // What the growth reserved beyond the output goes back.
    if (out && capacity > size_t(outLength) + size_t(kChunk)) {
        // Asks for at least one byte because realloc to size 0 may free the block; if shrinking
        // fails, the larger block stays in use.
        if (void* fitted = std::realloc(out, std::max(size_t(outLength), size_t(1)))) out = static_cast<unsigned char*>(fitted);
    }
    return ok && rc == Z_STREAM_END;
}

}  // namespace Vesk

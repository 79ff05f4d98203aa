#include "engine/app/sound/OggStream.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>

#include "platform/s3eFile.h"

namespace Vesk {
namespace {

// --- memory source -------------------------------------------------------------

size_t MemoryRead(void* buffer, size_t size, size_t count, void* source)
{
    auto* m = static_cast<OggStream::MemorySource*>(source);
    if (size == 0 || !m->base) return 0;
    size_t left = m->size - m->position;
    size_t bytes = size * count;
    if (bytes > left) bytes = left - left % size;
    std::memcpy(buffer, m->base + m->position, bytes);
    m->position += uint32_t(bytes);
    return bytes;
}

int MemorySeek(void* source, ogg_int64_t offset, int origin)
{
    auto* m = static_cast<OggStream::MemorySource*>(source);
    int64_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? int64_t(m->position) : int64_t(m->size);
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return -1;
    int64_t target = base + int64_t(int32_t(uint32_t(uint64_t(offset))));
    if (target < 0 || target > int64_t(m->size)) return -1;
    m->position = uint32_t(target);
    return 0;
}

int MemoryClose(void* source)
{
    static_cast<OggStream::MemorySource*>(source)->position = 0;
    return 0;
}

long MemoryTell(void* source) { return long(static_cast<OggStream::MemorySource*>(source)->position); }

// --- drive file source ---------------------------------------------------------

s3eFileHandle HandleOf(void* source) { return s3eFileHandle(intptr_t(source)); }

size_t FileRead(void* buffer, size_t size, size_t count, void* source)
{
    return s3eFileRead(buffer, uint32_t(size), uint32_t(count), HandleOf(source));
}

int FileSeek(void* source, ogg_int64_t offset, int origin)
{
    return s3eFileSeek(HandleOf(source), int32_t(uint32_t(uint64_t(offset))), origin);
}

int FileClose(void* source)
{
    s3eFileClose(HandleOf(source));
    return 0;
}

long FileTell(void* source) { return long(s3eFileTell(HandleOf(source))); }

const ov_callbacks kMemoryCallbacks = {MemoryRead, MemorySeek, MemoryClose, MemoryTell};
const ov_callbacks kFileCallbacks = {FileRead, FileSeek, FileClose, FileTell};

}  // namespace

OggStream::OggStream() : m_decoder(std::make_unique<OggVorbis_File>())
{
    std::memset(m_decoder.get(), 0, sizeof(OggVorbis_File));
}

OggStream::~OggStream() { Close(); }

bool OggStream::IsAttached() const { return m_decoder->datasource != nullptr; }

void OggStream::Detach()
{
    // The decoder closes the previous source through its close callback.
    if (IsAttached()) ov_clear(m_decoder.get());
    std::memset(m_decoder.get(), 0, sizeof(OggVorbis_File));
    m_info = nullptr;
    m_file = 0;
    m_closed = true;
    m_ended = false;
}

bool OggStream::OpenFile(const char* path)
{
    Detach();
    if (!path) return false;
    s3eFileHandle handle = s3eFileOpen(path, "rb");
    if (!handle) return false;
    m_file = handle;
    if (OpenWith(false, reinterpret_cast<void*>(intptr_t(handle)))) return true;
    s3eFileClose(handle);
    m_file = 0;
    return false;
}

bool OggStream::OpenMemory(const void* data, uint32_t size)
{
    Detach();
    m_memory.base = static_cast<const uint8_t*>(data);
    m_memory.size = data ? size : 0;
    m_memory.position = 0;
    return OpenWith(true, &m_memory);
}

bool OggStream::OpenWith(bool memory, void* source)
{
    m_closed = false;
    m_ended = false;
    m_section = 0;
    const ov_callbacks& callbacks = memory ? kMemoryCallbacks : kFileCallbacks;
    if (ov_open_callbacks(source, m_decoder.get(), nullptr, 0, callbacks) < 0) {
        // The decoder leaves its state cleared and did not close the source.
        std::memset(m_decoder.get(), 0, sizeof(OggVorbis_File));
        return false;
    }
    m_info = ov_info(m_decoder.get(), -1);
    return true;
}

void OggStream::Close() { Detach(); }

void OggStream::ReadAll(uint8_t* buffer, int32_t length)
{
    while (IsAttached() && length > 0) {
        long n = ov_read(m_decoder.get(), reinterpret_cast<char*>(buffer), length, 0, 2, 1, &m_section);
        if (n <= 0) break;
        buffer += n;
        length -= int32_t(n);
    }
    m_ended = true;
}

int32_t OggStream::Read(bool loop, uint8_t* buffer, int32_t length)
{
    int32_t total = 0;
    bool rewound = false;  // a rewind with nothing decoded since
    while (length > 0) {
        long n = IsAttached()
                     ? ov_read(m_decoder.get(), reinterpret_cast<char*>(buffer), length, 0, 2, 1, &m_section)
                     : OV_EINVAL;
        if (n > 0) {
            total += int32_t(n);
            buffer += n;
            length -= int32_t(n);
            rewound = false;
            continue;
        }
        // A stream that ends again right after rewinding has nothing to loop.
        if (n == 0 && loop && !rewound && ov_pcm_seek(m_decoder.get(), 0) == 0) {
            rewound = true;
            continue;
        }
        m_ended = true;
        break;
    }
    return total;
}

void OggStream::GetInfo(uint32_t* totalSamples, int32_t* channels, int32_t* rate, int32_t* lengthSeconds) const
{
    if (!IsAttached()) return;
    OggVorbis_File* vf = m_decoder.get();
    if (totalSamples) *totalSamples = uint32_t(uint64_t(ov_pcm_total(vf, -1)));
    vorbis_info* info = ov_info(vf, -1);
    if (channels) *channels = info ? info->channels : 0;
    if (rate) *rate = info ? int32_t(info->rate) : 0;
    if (lengthSeconds) *lengthSeconds = int32_t(ov_time_total(vf, -1));
}

int32_t OggStream::GetSampleRate() const { return m_info ? int32_t(m_info->rate) : 0; }

}  // namespace Vesk

#pragma once
// Ogg Vorbis reader over vorbisfile, fed from a drive file or from encoded
// bytes the caller keeps alive. Delivers 16-bit signed little-endian PCM,
// channels interleaved, either all at once or chunk by chunk with optional
// looping. One thread at a time.
#include <cstdint>
#include <memory>

struct OggVorbis_File;
struct vorbis_info;

namespace Vesk {

class OggStream {
public:
    OggStream();
    ~OggStream();  // closes
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Both close a stream that is still open first.
    bool OpenFile(const char* path);
    // The bytes are not copied: keep them alive and unchanged until the
    // stream is closed or another is opened.
    bool OpenMemory(const void* data, uint32_t size);
    void Close();

    // Decodes the rest of the stream into the buffer (sized from GetInfo as
    // totalSamples x channels x 2 bytes), then marks the end.
    void ReadAll(uint8_t* buffer, int32_t length);
    // Fills the buffer; at the end of the stream rewinds when looping, else
    // marks the end and answers what it has. Lengths are whole frames.
    int32_t Read(bool loop, uint8_t* buffer, int32_t length);

    // For an open stream; null pointers skip their value.
    void GetInfo(uint32_t* totalSamples, int32_t* channels, int32_t* rate, int32_t* lengthSeconds) const;
    int32_t GetSampleRate() const;

    // True when no source is attached and none is being opened.
    bool IsClosed() const { return m_closed; }
    // A read stopped at the end of the stream or at a decoder error.
    bool HasEnded() const { return m_ended; }
    bool IsAttached() const;

    // The memory source's read position (for tests of rewinding).
    uint32_t GetMemoryPosition() const { return m_memory.position; }
    int32_t GetFileHandle() const { return m_file; }

    struct MemorySource {
        const uint8_t* base = nullptr;
        uint32_t size = 0;
        uint32_t position = 0;
    };

private:
    bool OpenWith(bool memory, void* source);
    void Detach();

    bool m_closed = true;
    bool m_ended = false;
    MemorySource m_memory;
    std::unique_ptr<OggVorbis_File> m_decoder;
    vorbis_info* m_info = nullptr;
    int32_t m_file = 0;
    int m_section = 0;
};

}  // namespace Vesk

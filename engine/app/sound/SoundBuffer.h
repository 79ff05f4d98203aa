#pragma once
// One loaded sound. Ogg Vorbis sounds of up to 3 whole seconds are decoded
// once into an OpenAL buffer; longer ones are streamed by each source that
// plays them (from the file, or from a private copy of in-memory data).
#include <cstdint>
#include <vector>

#include "engine/core/String.h"

namespace Vesk {

class OggStream;

// OpenAL sample formats.
constexpr int32_t kSoundFormatMono16 = 0x1101;
constexpr int32_t kSoundFormatStereo16 = 0x1103;
// Bytes before the samples of the in-memory PCM form.
constexpr uint32_t kPcmHeaderBytes = 36;

class SoundBuffer {
public:
    SoundBuffer();
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // False when the file cannot be opened as Ogg Vorbis.
    bool LoadFile(const char* name);
    bool LoadMemory(const void* data, uint32_t size);
    // 16-bit mono samples after a 36-byte header; size counts the header.
    bool LoadPcm(const void* data, uint32_t size, int32_t rate);
    // Reads the open stream's facts; decodes it into a buffer and answers
    // false, or answers true when it is to be streamed.
    bool Decode(OggStream& stream);
    bool OpenStream(OggStream& stream) const;

    bool IsStreamed() const { return m_alBuffer == 0; }
    int32_t GetFormat() const { return m_format; }
    int32_t GetLengthSeconds() const { return m_lengthSeconds; }
    int32_t GetLengthMs() const { return m_lengthMs; }
    const String& GetName() const { return m_name; }
    uint32_t GetAlBuffer() const { return m_alBuffer; }
    uint32_t GetDataSize() const { return uint32_t(m_data.size()); }

private:
    int32_t m_format = kSoundFormatMono16;
    int32_t m_lengthSeconds = 0;  // truncated
    int32_t m_lengthMs = 0;       // what fades are timed against
    String m_name;
    uint32_t m_alBuffer = 0;
    std::vector<uint8_t> m_data;  // kept only for streamed in-memory sounds
};

}  // namespace Vesk

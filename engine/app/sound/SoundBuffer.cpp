#include "engine/app/sound/SoundBuffer.h"

#include <AL/al.h>

#include "engine/app/sound/OggStream.h"

namespace Vesk {

namespace {
// Longest sound (whole seconds) decoded at once; longer ones stream.
constexpr uint32_t kMaxDecodedSeconds = 3;
}

SoundBuffer::SoundBuffer() = default;

SoundBuffer::~SoundBuffer()
{
    if (m_alBuffer) alDeleteBuffers(1, &m_alBuffer);
}

bool SoundBuffer::LoadFile(const char* name)
{
    m_name = name ? name : "";
    OggStream stream;
    if (!stream.OpenFile(name)) return false;
    Decode(stream);
    return true;
}

bool SoundBuffer::LoadMemory(const void* data, uint32_t size)
{
    OggStream stream;
    if (!stream.OpenMemory(data, size)) return false;
    if (Decode(stream)) {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_data.assign(bytes, bytes + size);
    }
    return true;
}

bool SoundBuffer::LoadPcm(const void* data, uint32_t size, int32_t rate)
{
    alGenBuffers(1, &m_alBuffer);
    m_format = kSoundFormatMono16;
    // The samples are what follows the header, no more.
    if (!data || size <= kPcmHeaderBytes || rate <= 0) return false;
    const uint32_t samples = size - kPcmHeaderBytes;
    alBufferData(m_alBuffer, AL_FORMAT_MONO16, static_cast<const uint8_t*>(data) + kPcmHeaderBytes,
                 ALsizei(samples), rate);
    m_lengthMs = int32_t(uint64_t(samples / 2) * 1000 / uint32_t(rate));
    m_lengthSeconds = m_lengthMs / 1000;
    return true;
}

bool SoundBuffer::Decode(OggStream& stream)
{
    uint32_t total = 0;
    int32_t channels = 0, rate = 0, seconds = 0;
    stream.GetInfo(&total, &channels, &rate, &seconds);
    m_lengthSeconds = seconds;
    if (channels == 1) m_format = kSoundFormatMono16;
    if (channels == 2) m_format = kSoundFormatStereo16;
    if (rate <= 0 || channels <= 0) return false;
    m_lengthMs = int32_t(uint64_t(total) * 1000 / uint32_t(rate));
    if (total / uint32_t(rate) > kMaxDecodedSeconds) return true;

    std::vector<uint8_t> pcm(size_t(total) * size_t(channels) * 2);
    stream.ReadAll(pcm.data(), int32_t(pcm.size()));
    alGenBuffers(1, &m_alBuffer);
    alBufferData(m_alBuffer, m_format, pcm.data(), ALsizei(pcm.size()), rate);
    return false;
}

bool SoundBuffer::OpenStream(OggStream& stream) const
{
    if (!m_name.IsEmpty()) return stream.OpenFile(m_name.CStr());
    return stream.OpenMemory(m_data.data(), uint32_t(m_data.size()));
}

}  // namespace Vesk

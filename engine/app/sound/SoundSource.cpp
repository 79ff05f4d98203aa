/*
 * Plays one request at a time on an OpenAL source, either from a fully decoded buffer or by
 * cycling a few small buffers filled from a stream. Play picks the way, Update polls the source
 * each frame, and Stop or StopSilently returns it to idle. When a stream ends, the queued blocks
 * are left to play out before the finish is reported.
 */
#include "engine/app/sound/SoundSource.h"

#include <AL/al.h>

#include "engine/app/sound/SoundBuffer.h"
#include "engine/app/sound/SoundManager.h"

namespace Vesk {

SoundSource::SoundSource(SoundManager* manager, int index, uint32_t alSource)
    : m_manager(manager), m_index(index), m_alSource(alSource)
{
}

SoundSource::~SoundSource() = default;

void SoundSource::ApplyGainAndPitch()
{
    alSourcef(m_alSource, AL_GAIN, m_manager->GetMasterVolume() * m_request.volume);
    alSourcef(m_alSource, AL_PITCH, m_request.pitch);
}

void SoundSource::Play(const SoundRequest& request)
{
    m_idle = false;
    m_stream.Close();
    m_request = request;
    ApplyGainAndPitch();
    SoundBuffer* buffer = m_request.buffer;
    if (buffer && !buffer->IsStreamed()) {
        m_streaming = false;
        alSourcei(m_alSource, AL_BUFFER, ALint(buffer->GetAlBuffer()));
        alSourcei(m_alSource, AL_LOOPING, m_request.loop ? AL_TRUE : AL_FALSE);
    } else {
        // The reader loops a streamed sound, not the source.
        m_streaming = true;
        alSourcei(m_alSource, AL_LOOPING, AL_FALSE);
        if (buffer) buffer->OpenStream(m_stream);
        alGenBuffers(kStreamBuffers, m_streamBuffers);
        FillAndQueue(m_streamBuffers, kStreamBuffers);
    }
    if (!m_request.startPaused) alSourcePlay(m_alSource);
}

void SoundSource::FillAndQueue(const uint32_t* buffers, int count)
{
    // All sources share this block, since alBufferData copies the samples before returning.
    // Filling must therefore stay on one thread at a time. For 16-bit mono at 44100 Hz, 12000
    // bytes are 6000 samples, about 0.14 seconds.
    static uint8_t block[kStreamBlockBytes];
    const int32_t format = m_request.buffer ? m_request.buffer->GetFormat() : kSoundFormatMono16;
    int filled = 0;
    for (int i = 0; i < count; ++i) {
        int32_t bytes = m_stream.Read(m_request.loop, block, kStreamBlockBytes);
        // Filling stops at the first empty read, so the filled buffers are the front of the array
        // and the count alone tells what to queue.
        if (bytes <= 0) break;
        alBufferData(buffers[i], format, block, bytes, m_stream.GetSampleRate());
        ++filled;
    }
    if (filled > 0) alSourceQueueBuffers(m_alSource, filled, buffers);
}

void SoundSource::Stop()
{
    if (SoundSourceCallback finished = m_request.finished) {
        m_request.finished = nullptr;
        // The source still counts as busy here, so a sound started from the callback is not given
        // this source only to be stopped below.
        finished(m_request.user, this, m_request);
    }
    StopSilently();
}

void SoundSource::StopSilently()
{
    alSourceStop(m_alSource);
    m_idle = true;
    m_stream.Close();
    // OpenAL refuses to delete buffers that are still attached to a source, so they are detached
    // first. Names of 0 are ignored by the delete, which covers sounds that were not streamed.
    alSourcei(m_alSource, AL_BUFFER, 0);
    alDeleteBuffers(kStreamBuffers, m_streamBuffers);
    for (uint32_t& id : m_streamBuffers) id = 0;
}

void SoundSource::SetVolume(float volume)
{
    m_request.volume = volume;
    alSourcef(m_alSource, AL_GAIN, m_manager->GetMasterVolume() * volume);
}

void SoundSource::Reconfigure(const SoundRequest& request)
{
    m_request = request;
    ApplyGainAndPitch();
    if (m_request.buffer && m_request.buffer->IsStreamed()) m_request.buffer->OpenStream(m_stream);
}

void SoundSource::ReleaseStream()
{
    m_stream.Close();
    m_request.name = String();
}

void SoundSource::RecycleProcessed(bool refill)
{
    ALint processed = 0;
    alGetSourcei(m_alSource, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0) return;
    // The ids array has room for just this many names.
    if (processed > kStreamBuffers) processed = kStreamBuffers;
    ALuint ids[kStreamBuffers] = {};
    alSourceUnqueueBuffers(m_alSource, processed, ids);
    if (refill) FillAndQueue(ids, processed);
}

void SoundSource::Update()
{
    if (m_idle) return;
    ALint state = 0;
    alGetSourcei(m_alSource, AL_SOURCE_STATE, &state);
    if (!m_streaming) {
        if (state == AL_STOPPED) Stop();
        return;
    }
    if (!m_stream.HasEnded()) {
        RecycleProcessed(true);
        // A source that ran dry between frames starts again.
        if (state == AL_STOPPED) alSourcePlay(m_alSource);
        return;
    }
    if (SoundSourceCallback streamEnd = m_request.streamEnd) {
        m_request.streamEnd = nullptr;
        streamEnd(m_request.user, this, m_request);
    }
    // The delegate may have given the source a new stream through Reconfigure, so the stream is
    // examined again. If it is open, refilling simply carries on.
    bool open = !m_stream.IsClosed() && !m_stream.HasEnded();
    RecycleProcessed(open);
    if (open) return;
    ALint queued = 0;
    alGetSourcei(m_alSource, AL_BUFFERS_QUEUED, &queued);
    // Blocks still queued hold the tail of the sound; stopping earlier would cut it off.
    if (queued == 0) Stop();
}

}  // namespace Vesk

#pragma once
// One OpenAL source of the manager's fixed pool, and the request it plays.
#include <cstdint>

#include "engine/app/sound/OggStream.h"
#include "engine/core/String.h"

namespace Vesk {

class SoundBuffer;
class SoundManager;
class SoundSource;
struct SoundRequest;

// Called with the request's user argument; a source clears the delegate
// before calling it, so each runs once.
using SoundSourceCallback = void (*)(void* user, SoundSource* source, const SoundRequest& request);

struct SoundRequest {
    SoundBuffer* buffer = nullptr;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool startPaused = false;
    String name;
    SoundSourceCallback finished = nullptr;
    SoundSourceCallback streamEnd = nullptr;
    void* user = nullptr;
};

class SoundSource {
public:
    static constexpr int kStreamBuffers = 3;
    static constexpr int32_t kStreamBlockBytes = 12000;

    SoundSource(SoundManager* manager, int index, uint32_t alSource);
    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    void Play(const SoundRequest& request);
    // Refills the given buffers from the stream and queues those filled.
    void FillAndQueue(const uint32_t* buffers, int count);
    // Calls the finished delegate, then stops silently.
    void Stop();
    void StopSilently();
    void SetVolume(float volume);
    // Takes a new request without stopping or starting the source.
    void Reconfigure(const SoundRequest& request);
    // Per frame: refills streams, notices ends.
    void Update();
    // Drops the stream and the name (manager shutdown).
    void ReleaseStream();

    bool IsIdle() const { return m_idle; }
    bool IsStreaming() const { return m_streaming; }
    int GetIndex() const { return m_index; }
    uint32_t GetAlSource() const { return m_alSource; }
    const SoundRequest& GetRequest() const { return m_request; }
    const OggStream& GetStream() const { return m_stream; }

private:
    void ApplyGainAndPitch();
    // Unqueues what the source has played; refills it when asked.
    void RecycleProcessed(bool refill);

    SoundManager* m_manager;
    int m_index;
    uint32_t m_alSource;
    SoundRequest m_request;
    bool m_idle = true;
    bool m_streaming = false;
    OggStream m_stream;
    uint32_t m_streamBuffers[kStreamBuffers] = {};
};

}  // namespace Vesk

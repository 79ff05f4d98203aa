#pragma once
// Plays sounds by resource, with fades and delayed starts, and keeps a
// handle for every sound that is playing.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/app/sound/SoundSource.h"
#include "engine/core/RefCount.h"

namespace Vesk {

class ResSound;
class SoundHandle;
class SoundManager;
class SoundPlayer;

struct SoundPlayParams {
    bool loop = false;
    int32_t fadeInMs = 0;
    int32_t fadeOutMs = 0;
    float volume = -1.0f;  // negative: the player's default volume
    bool startPaused = false;
    SoundSource* source = nullptr;  // a specific source to use, or none
};

enum SoundHandleEventKind { kSoundStreamEnded = 0, kSoundEnding = 1 };

struct SoundHandleEvent {
    int kind;
    SoundHandle* handle;
};

enum SoundPhase { kSoundFadingIn = 0, kSoundFadingOut = 1, kSoundPlaying = 2 };

class SoundHandle : public RefCount {
public:
    using Delegate = std::function<void(const SoundHandleEvent&)>;

    explicit SoundHandle(SoundPlayer* owner) : m_owner(owner) {}
    virtual ~SoundHandle();
    SoundHandle(const SoundHandle&) = delete;
    SoundHandle& operator=(const SoundHandle&) = delete;

    // Fades, while the sound has a source.
    void Update(float elapsedMs);
    // The source's sound is over (played out, stopped or faded out).
    void OnEnded();
    void OnStreamEnd();

    SoundSource* GetSource() const { return source; }
    bool IsPlaying() const { return source != nullptr; }
    SoundPlayer* GetOwner() const { return m_owner; }

    Delegate onEnding;     // {kSoundEnding, handle}
    Delegate onStreamEnd;  // {kSoundStreamEnded, handle}
    SoundSource* source = nullptr;
    SoundRequest request;
    float targetVolume = 1.0f;
    float elapsedMs = 0.0f;
    int32_t fadeInStart = 0;
    int32_t fadeOutStart = 0;
    int32_t fadeInMs = 0;
    int32_t fadeOutMs = 0;
    int32_t phase = kSoundPlaying;

private:
    void Notify(const Delegate& delegate, int kind);

    SoundPlayer* m_owner;
};

class SoundPlayer {
public:
    explicit SoundPlayer(SoundManager& manager) : m_manager(manager) {}
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Always a handle; it has no source when nothing could play (no such
    // sound, no buffer, every source busy).
    RefPtr<SoundHandle> Play(const char* name, const SoundPlayParams& params);
    RefPtr<SoundHandle> Play(ResSound* sound, const SoundPlayParams& params);
    // A delay of 0 plays at once; otherwise the play waits for that many
    // milliseconds of updates, and is dropped if the sound is gone by then.
    void PlayDelayed(ResSound* sound, float delayMs, const SoundPlayParams& params);
    // False when there is no such sound.
    bool PlayDelayedByName(const char* name, float delayMs, const SoundPlayParams& params);
    void Update(float elapsedMs);
    // Every handle loses its source and is dropped (the sources are going).
    void ForgetSources();

    float defaultVolume = 1.0f;
    const std::vector<RefPtr<SoundHandle>>& GetHandles() const { return m_handles; }
    size_t GetDelayedCount() const { return m_delayed.size(); }

private:
    struct Delayed {
        SoftRef<ResSound> sound;
        float delayMs;
        SoundPlayParams params;
    };

    SoundManager& m_manager;
    std::vector<RefPtr<SoundHandle>> m_handles;
    std::vector<Delayed> m_delayed;
};

}  // namespace Vesk

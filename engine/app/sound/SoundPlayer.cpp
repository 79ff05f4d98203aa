/*
 * Starts sounds on idle sources and steps their fades and delayed starts by elapsed milliseconds.
 * Each play makes a handle whose address travels in the request as the user pointer, and the
 * source calls back through it when the sound ends or its stream runs out. An ended handle clears
 * its source, and Update then takes it off the list. Until then the list's reference keeps that
 * user pointer valid.
 */
#include "engine/app/sound/SoundPlayer.h"

#include "engine/app/resources/ResSound.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/sound/SoundBuffer.h"
#include "engine/app/sound/SoundManager.h"

namespace Vesk {

namespace {

void HandleFinished(void* user, SoundSource*, const SoundRequest&) { static_cast<SoundHandle*>(user)->OnEnded(); }
void HandleStreamEnded(void* user, SoundSource*, const SoundRequest&)
{
    static_cast<SoundHandle*>(user)->OnStreamEnd();
}

}  // namespace

// --- handle -------------------------------------------------------------------

SoundHandle::~SoundHandle() = default;

void SoundHandle::Notify(const Delegate& delegate, int kind)
{
    if (!delegate) return;
    RefPtr<SoundHandle> keep(this);  // the delegate may drop the caller's reference
    // A copy is called, so the delegate may replace or clear the handle's own member while it
    // runs.
    Delegate call = delegate;
    call(SoundHandleEvent{kind, this});
}

void SoundHandle::Update(float elapsed)
{
    if (!source) return;
    elapsedMs += elapsed;
    const int32_t t = int32_t(elapsedMs);
    switch (phase) {
        case kSoundFadingIn: {
            // A fade of 0 ms counts as complete, which avoids dividing by zero. With fadeInMs 200,
            // t 50 gives d 0.25 and a quarter of the target volume.
            float d = fadeInMs ? float(t - fadeInStart) / float(fadeInMs) : 1.0f;
            if (d >= 1.0f) {
                d = 1.0f;
                phase = kSoundPlaying;
            }
            source->SetVolume(targetVolume * d);
            break;
        }
        case kSoundFadingOut: {
            // This phase is entered below only when fadeOutMs is not 0. For a 2000 ms sound with a
            // 500 ms fade, fadeOutStart is 1500, so t 1750 gives d 0.5 and half the target volume.
            float d = float(t - fadeOutStart) / float(fadeOutMs);
            if (d > 1.0f) {
                // StopSilently makes no callback, so the handle has to be told of the end
                // directly.
                source->StopSilently();
                OnEnded();
            } else {
                source->SetVolume((1.0f - d) * targetVolume);
            }
            break;
        }
        case kSoundPlaying:
            // Looping sounds have no end to fade towards and stay in this phase. For the others
            // the ending is announced as the fade begins, not when silence is reached.
            if (!request.loop && t >= fadeOutStart && fadeOutMs != 0) {
                phase = kSoundFadingOut;
                Notify(onEnding, kSoundEnding);
            }
            break;
    }
}

void SoundHandle::OnEnded()
{
    source = nullptr;
    // Sounds with a fade-out announce their ending where the fade starts, so only those without
    // one do it here.
    if (fadeOutMs == 0) Notify(onEnding, kSoundEnding);
}

void SoundHandle::OnStreamEnd() { Notify(onStreamEnd, kSoundStreamEnded); }

// --- player -------------------------------------------------------------------

SoundPlayer::~SoundPlayer() { ForgetSources(); }

RefPtr<SoundHandle> SoundPlayer::Play(const char* name, const SoundPlayParams& params)
{
    ResourceManager* resources = GetResourceManager();
    ResSound* sound = resources && name ? resources->GetSound(name, false) : nullptr;
    return Play(sound, params);
}

RefPtr<SoundHandle> SoundPlayer::Play(ResSound* sound, const SoundPlayParams& params)
{
    RefPtr<SoundHandle> handle(new SoundHandle(this));
    const float volume = params.volume < 0.0f ? defaultVolume : params.volume;
    SoundBuffer* buffer = sound ? sound->GetSound() : nullptr;
    if (!buffer) return handle;
    SoundSource* source = params.source ? params.source : m_manager.FindIdleSource();
    // No stealing: with every source busy the new sound is dropped.
    if (!source) return handle;

    SoundRequest request;
    request.buffer = buffer;
    request.loop = params.loop;
    request.volume = volume;
    request.pitch = 1.0f;
    request.startPaused = params.startPaused;
    request.name = sound->GetName();
    request.finished = HandleFinished;
    request.streamEnd = HandleStreamEnded;
    request.user = handle.Get();

    handle->request = request;
    handle->source = source;
    handle->fadeInStart = 0;
    handle->fadeInMs = params.fadeInMs;
    // Fades are timed in milliseconds against the sound's length.
    handle->fadeOutStart = params.loop ? 0 : buffer->GetLengthMs() - params.fadeOutMs;
    handle->fadeOutMs = params.fadeOutMs;
    handle->targetVolume = volume;
    handle->phase = kSoundPlaying;
    if (params.fadeInMs != 0) {
        handle->phase = kSoundFadingIn;
        // The handle already holds its own copy of the request, so both are set to zero. The sound
        // starts silent and the first Update raises it.
        request.volume = 0.0f;
        handle->request.volume = 0.0f;
    }

    m_handles.push_back(handle);
    if (params.source)
        source->Reconfigure(request);
    else
        source->Play(request);
    return handle;
}

void SoundPlayer::PlayDelayed(ResSound* sound, float delayMs, const SoundPlayParams& params)
{
    if (delayMs != 0.0f) {
        // The soft reference lets the resource go away during the wait; Update checks for that
        // before playing.
        m_delayed.push_back(Delayed{SoftRef<ResSound>(sound), delayMs, params});
        return;
    }
    Play(sound, params);
}

bool SoundPlayer::PlayDelayedByName(const char* name, float delayMs, const SoundPlayParams& params)
{
    ResourceManager* resources = GetResourceManager();
    ResSound* sound = resources && name ? resources->GetSound(name, false) : nullptr;
    if (!sound) return false;
    PlayDelayed(sound, delayMs, params);
    return true;
}

void SoundPlayer::Update(float elapsedMs)
{
    // Delegates run inside this loop and may start sounds, which can grow the list. Hence the
    // index, the size read anew on each round and the local reference. The index stays put after
    // an erase, because the next handle moves into that slot.
    for (size_t i = 0; i < m_handles.size();) {
        RefPtr<SoundHandle> handle = m_handles[i];
        handle->Update(elapsedMs);
        if (handle->GetSource()) {
            ++i;
            continue;
        }
        m_handles.erase(m_handles.begin() + std::ptrdiff_t(i));
    }
    for (size_t i = 0; i < m_delayed.size();) {
        // A delay of 100 with updates of 40 goes 60, 20, -20 and plays on the third. Since the
        // handles were stepped above, a sound started here is not charged for this frame's time.
        m_delayed[i].delayMs -= elapsedMs;
        if (m_delayed[i].delayMs > 0.0f) {
            ++i;
            continue;
        }
        // The entry is copied out because erasing it destroys the original.
        Delayed due = m_delayed[i];
        m_delayed.erase(m_delayed.begin() + std::ptrdiff_t(i));
        if (ResSound* sound = due.sound.Get()) Play(sound, due.params);
    }
}

void SoundPlayer::ForgetSources()
{
    // Callers may still hold references to these handles, so clearing the list alone would leave
    // them pointing at destroyed sources.
    for (auto& handle : m_handles) handle->source = nullptr;
    m_handles.clear();
    m_delayed.clear();
}

}  // namespace Vesk

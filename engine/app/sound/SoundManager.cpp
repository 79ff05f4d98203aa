/*
 * Opens an OpenAL device and context on a worker thread, then builds a fixed set of sources once
 * the result is taken. Calls that need the device pass through FinishOpening first, so the members
 * are written on the calling thread and not by the worker. Update runs the sources and then the
 * player, and Shutdown takes everything down from the handles to the device.
 */
#include "engine/app/sound/SoundManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/app/sound/SoundBuffer.h"
#include "platform/linux/s3eSoundDevices.h"

namespace Vesk {

namespace {
SoundManager* g_soundManager = nullptr;
}

SoundManager* GetSoundManager() { return g_soundManager; }
void SetSoundManager(SoundManager* manager) { g_soundManager = manager; }

SoundManager::SoundManager() : m_player(*this) {}

SoundManager::~SoundManager()
{
    Shutdown();
    if (g_soundManager == this) g_soundManager = nullptr;
}

void SoundManager::Init(int32_t sourceCount)
{
    // The future stays valid until its result is taken, so a second call while the device is
    // opening does nothing. After an opening that gave no device, Init may be tried again.
    if (m_device || m_opening.valid()) return;
    s3eSoundChooseOutputs();
    m_openingSources = sourceCount;
    // The lambda captures nothing: it hands both pointers back through the future, so no member is
    // shared between the threads.
    m_opening = std::async(std::launch::async, [] {
        ALCdevice* device = alcOpenDevice(nullptr);
        ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
        return std::pair<void*, void*>(device, context);
    });
}

void SoundManager::FinishOpening()
{
    if (!m_opening.valid()) return;
    // Taking the result blocks until the worker is done and leaves the future invalid, so later
    // calls return at once.
    const auto [device, context] = m_opening.get();
    if (device) Adopt(m_openingSources, device, context);
}

bool SoundManager::InitOnDevice(int sourceCount, void* alcDevice, const int* attributes)
{
    FinishOpening();
    if (m_device || !alcDevice) return false;
    auto* device = static_cast<ALCdevice*>(alcDevice);
    return Adopt(sourceCount, device, alcCreateContext(device, attributes));
}

bool SoundManager::Adopt(int sourceCount, void* alcDevice, void* alcContext)
{
    // The device is kept even when the context is null, so that Shutdown still closes it.
    m_device = alcDevice;
    if (!alcContext) return false;
    m_context = alcContext;
    // OpenAL calls act on the current context, so this has to come before the sources are
    // generated.
    alcMakeContextCurrent(static_cast<ALCcontext*>(alcContext));
    m_sources.clear();
    for (int i = 0; i < sourceCount; ++i) {
        ALuint id = 0;
        alGenSources(1, &id);
        m_sources.push_back(std::make_unique<SoundSource>(this, i, id));
    }
    return true;
}

void SoundManager::Shutdown()
{
    FinishOpening();
    // Handles hold plain pointers to the sources, so they must let go before the sources are
    // destroyed.
    m_player.ForgetSources();
    for (auto& source : m_sources) {
        source->ReleaseStream();
        if (m_context) {
            ALuint id = source->GetAlSource();
            alDeleteSources(1, &id);
        }
    }
    m_sources.clear();
    if (m_context) {
        // A context must not be current when it is destroyed, and the device can be closed only
        // after its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(m_context));
    }
    if (m_device) alcCloseDevice(static_cast<ALCdevice*>(m_device));
    m_context = nullptr;
    m_device = nullptr;
}

void SoundManager::StopAll()
{
    FinishOpening();
    for (auto& source : m_sources) source->StopSilently();
}

void SoundManager::Update(float elapsedMs)
{
    FinishOpening();
    if (!m_device) return;
    // Sources go first: one that finds its sound over clears its handle, and the player drops that
    // handle in the same frame.
    for (auto& source : m_sources) source->Update();
    m_player.Update(elapsedMs);
}

SoundSource* SoundManager::FindIdleSource()
{
    FinishOpening();
    for (auto& source : m_sources)
        if (source->IsIdle()) return source.get();
    return nullptr;
}

RefPtr<SoundHandle> SoundManager::Play(const char* name, const SoundPlayParams& params)
{
    FinishOpening();
    return m_player.Play(name, params);
}

SoundBuffer* SoundManager::CreateBufferFromFile(const char* name)
{
    FinishOpening();
    if (!m_context) return nullptr;
    auto* buffer = new SoundBuffer;
    if (!buffer->LoadFile(name)) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

SoundBuffer* SoundManager::CreateBufferFromMemory(const void* data, uint32_t size)
{
    FinishOpening();
    if (!m_context) return nullptr;
    auto* buffer = new SoundBuffer;
    buffer->LoadMemory(data, size);
    return buffer;
}

SoundBuffer* SoundManager::CreateBufferFromPcm(const void* data, uint32_t size, int32_t rate)
{
    FinishOpening();
    if (!m_context) return nullptr;
    auto* buffer = new SoundBuffer;
    buffer->LoadPcm(data, size, rate);
    return buffer;
}

}  // namespace Vesk

#pragma once
// Sound effects over OpenAL Soft: the device and context, a fixed pool of
// sources and the player through which sounds are played by name. Without
// a device everything stays silent and nothing fails.
#include <cstdint>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/app/EngineServices.h"
#include "engine/app/sound/SoundPlayer.h"
#include "engine/app/sound/SoundSource.h"

namespace Vesk {

class SoundBuffer;

class SoundManager : public SoundService {
public:
    static constexpr int kDefaultSourceCount = 16;

    SoundManager();
    ~SoundManager() override;  // shuts down
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens the default device; without one everything stays silent
    // (HasContext tells). Opening takes tens of milliseconds, so it runs on
    // a thread of its own beside the program's start; the first call that
    // needs the device waits for it.
    void Init(int32_t sourceCount) override;
    // The same on a device the caller opened (for example a loopback
    // device that is rendered on demand); the manager closes it.
    // attributes: the context attributes, zero-terminated, or null.
    bool InitOnDevice(int sourceCount, void* alcDevice, const int* attributes);
    void Shutdown() override;
    void StopAll() override;
    void Update(float elapsedMs) override;

    SoundSource* FindIdleSource();
    RefPtr<SoundHandle> Play(const char* name, const SoundPlayParams& params);

    // Null without a context. A file that cannot be opened gives null;
    // memory and PCM loads give the buffer whatever the load gave.
    SoundBuffer* CreateBufferFromFile(const char* name);
    SoundBuffer* CreateBufferFromMemory(const void* data, uint32_t size);
    SoundBuffer* CreateBufferFromPcm(const void* data, uint32_t size, int32_t rate);

    bool HasDevice() const { return Opened().m_device != nullptr; }
    bool HasContext() const { return Opened().m_context != nullptr; }
    float GetMasterVolume() const { return m_masterVolume; }
    int GetSourceCount() const { return int(Opened().m_sources.size()); }
    SoundSource* GetSource(int index) const { return Opened().m_sources[size_t(index)].get(); }
    SoundPlayer& GetPlayer() { return m_player; }

private:
    // Waits for the device being opened, if any, and takes it.
    void FinishOpening();
    const SoundManager& Opened() const
    {
        const_cast<SoundManager*>(this)->FinishOpening();
        return *this;
    }
    bool Adopt(int sourceCount, void* alcDevice, void* alcContext);

    std::future<std::pair<void*, void*>> m_opening;  // device and context
    int m_openingSources = 0;
    std::vector<std::unique_ptr<SoundSource>> m_sources;
    float m_masterVolume = 1.0f;
    void* m_device = nullptr;
    void* m_context = nullptr;
    SoundPlayer m_player;
};

// The process-wide manager (created by the application object), or null.
SoundManager* GetSoundManager();
void SetSoundManager(SoundManager* manager);

}  // namespace Vesk

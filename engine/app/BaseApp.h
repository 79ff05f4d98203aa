#pragma once
// The engine application: owns the frame loop. Each frame rests in the
// platform's yield until the frame time has passed, then updates and renders
// the game; the loop ends when the game's update answers false or the
// platform reports a quit request.
#include <cstdint>

#include "engine/core/RefCount.h"

namespace Vesk {

class BaseGame;

class BaseApp : public RefCount {
public:
    static constexpr int32_t kDefaultFrameRate = 30;

    // Prepares the data cipher and registers the pause, unpause and exit
    // device handlers.
    BaseApp();
    virtual ~BaseApp();
    BaseApp(const BaseApp&) = delete;
    BaseApp& operator=(const BaseApp&) = delete;

    void Run(BaseGame& game);

    void SetFrameRate(int32_t framesPerSecond);
    int32_t GetFrameRate() const { return m_frameRate; }
    bool IsPaused() const { return m_paused; }
    // Frames run by the last Run.
    uint32_t GetFrameCount() const { return m_frames; }

private:
    static int32_t OnPause(void* systemData, void* userData);
    static int32_t OnUnpause(void* systemData, void* userData);
    static int32_t OnExit(void* systemData, void* userData);

    int32_t m_frameRate = kDefaultFrameRate;
    bool m_paused = false;
    uint32_t m_frames = 0;
};

}  // namespace Vesk

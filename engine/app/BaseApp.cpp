/*
 * Paces and drives the game: Run yields for what is left of each frame, updates the game with the
 * measured time and renders it, until a quit request or a false Update ends the loop. The device
 * handlers are static and get their object back as user data; they record the paused state, which
 * the loop does not read.
 */
#include "engine/app/BaseApp.h"

#include "engine/app/BaseGame.h"
#include "engine/core/Config.h"
#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "platform/s3eTimer.h"

namespace Vesk {

namespace {
// Headless runs stop after this many frames: "QuitAfterFrames" from the
// command line (--QuitAfterFrames=N) or group "s3e"; -1 runs until a quit request.
int32_t FrameLimit() {
    int32_t limit = -1;
    // The command line wins; the setting is read only when it gives no value.
    if (s3eConfigGetInt("commandline", "QuitAfterFrames", &limit) != S3E_RESULT_SUCCESS)
        limit = s3eConfigGetSettingInt("QuitAfterFrames", -1);
    return limit;
}
}  // namespace

BaseApp::BaseApp() {
    // Before any data file is loaded.
    InitConfigCipher(ConfigCipherSettings::FromPlatformConfig());
    s3eDeviceRegister(S3E_DEVICE_PAUSE, &BaseApp::OnPause, this);
    s3eDeviceRegister(S3E_DEVICE_UNPAUSE, &BaseApp::OnUnpause, this);
    s3eDeviceRegister(S3E_DEVICE_EXIT, &BaseApp::OnExit, this);
}

BaseApp::~BaseApp() {
    // The platform holds a raw pointer to this object until here.
    s3eDeviceUnRegister(S3E_DEVICE_PAUSE, &BaseApp::OnPause);
    s3eDeviceUnRegister(S3E_DEVICE_UNPAUSE, &BaseApp::OnUnpause);
    s3eDeviceUnRegister(S3E_DEVICE_EXIT, &BaseApp::OnExit);
}

void BaseApp::SetFrameRate(int32_t framesPerSecond) {
    m_frameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

void BaseApp::Run(BaseGame& game) {
    m_frames = 0;
    const int32_t limit = FrameLimit();
    if (!game.Init()) {
        // Shutdown also follows a failed Init, so it must cope with a partly initialised game.
        game.Shutdown();
        return;
    }
    uint64_t last = s3eTimerGetMs();
    while (!s3eDeviceCheckQuitRequest()) {
        // Whole milliseconds: 30 frames per second give 33. SetFrameRate keeps the divisor above
        // zero.
        const int32_t frameMs = 1000 / m_frameRate;
        const uint64_t spent = s3eTimerGetMs() - last;
        s3eDeviceYield(spent < (uint64_t)frameMs ? (int32_t)(frameMs - spent) : 0);
        // The request may have arrived during the yield.
        if (s3eDeviceCheckQuitRequest()) break;
        const uint64_t now = s3eTimerGetMs();
        const float elapsed = (float)(now - last);
        last = now;
        if (!game.Update(elapsed)) break;
        game.Render();
        ++m_frames;
        // Tested after the frame, so a limit of 0 still runs one.
        if (limit >= 0 && m_frames >= (uint32_t)limit) s3eDeviceRequestQuit();
    }
    game.SetShuttingDown();
    game.Shutdown();
}

int32_t BaseApp::OnPause(void*, void* userData) {
    static_cast<BaseApp*>(userData)->m_paused = true;
    return 0;
}

int32_t BaseApp::OnUnpause(void*, void* userData) {
    static_cast<BaseApp*>(userData)->m_paused = false;
    return 0;
}

int32_t BaseApp::OnExit(void*, void*) { return 0; }

}  // namespace Vesk

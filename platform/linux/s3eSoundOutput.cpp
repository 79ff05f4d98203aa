// Sound output over an SDL audio device. SDL's audio thread plays the part of
// the fill thread: it asks for a block whenever the device has room.
#include "platform/linux/s3eSoundOutput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>

#include "platform/linux/s3eMediaBridge.h"

namespace {

struct Output {
    SDL_AudioDeviceID device = 0;
    bool created = false;
    bool formatKnown = false;
    bool audioStarted = false;
    int rate = 44100;
    int channels = 2;
    int fillAhead = 1500;
    s3eSoundPullFn pull = nullptr;
    void* user = nullptr;
    std::atomic<bool> streaming{false};
};
Output o;

void SDLCALL Fill(void*, Uint8* stream, int len) {
    int frames = len / (2 * o.channels);
    if (o.pull)
        o.pull(o.user, reinterpret_cast<int16_t*>(stream), frames);
    else
        SDL_memset(stream, 0, size_t(len));
}

}  // namespace

bool s3eSoundOutputStart(s3eSoundPullFn pull, void* user, bool stereo) {
    if (o.created) return false;
    int enabled = 1;
    s3eMedia::ConfigGetInt("SoundEnabled", enabled);
    if (!enabled) return true;

    int rate = 44100, fill = 1500, latency = 120;
    s3eMedia::ConfigGetInt("SoundSampleRate", rate);
    s3eMedia::ConfigGetInt("SoundFillAhead", fill);
    s3eMedia::ConfigGetInt("SymbianSoundLatency", latency);
    if (rate <= 0) rate = 44100;
    o.rate = rate;
    o.channels = stereo ? 2 : 1;
    // Counted by SDL, so music devices opened beside it are not disturbed.
    // No audio at all: the format is never worked out and the rate stays 22050.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    o.audioStarted = true;
    o.fillAhead = std::max(fill, int(int64_t(rate) * latency / 1000));
    o.formatKnown = true;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(o.channels);
    // The device's block stands in for the fill-ahead; a power of two near it.
    int block = 256;
    while (block * 2 <= o.fillAhead && block < 8192) block *= 2;
    want.samples = Uint16(block);
    want.callback = Fill;
    o.pull = pull;
    o.user = user;
    o.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!o.device) {
        o.pull = nullptr;
        o.user = nullptr;
        if (o.audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        o.audioStarted = false;
        return false;
    }
    o.created = true;
    o.streaming = true;
    SDL_PauseAudioDevice(o.device, 0);
    return true;
}

void s3eSoundOutputStop() {
    if (!o.created) return;
    // Returns once the callback is no longer running.
    SDL_PauseAudioDevice(o.device, 1);
    SDL_LockAudioDevice(o.device);
    o.streaming = false;
    SDL_UnlockAudioDevice(o.device);
}

void s3eSoundOutputResume() {
    if (!o.created) return;
    o.streaming = true;
    SDL_PauseAudioDevice(o.device, 0);
}

void s3eSoundOutputTerminate() {
    if (o.created) {
        SDL_CloseAudioDevice(o.device);
        o.device = 0;
        o.created = false;
        o.streaming = false;
        o.pull = nullptr;
        o.user = nullptr;
    }
    if (o.audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    o.audioStarted = false;
    o.formatKnown = false;
}

int s3eSoundOutputGetRate() { return o.formatKnown ? o.rate : 22050; }
int s3eSoundOutputGetFillAhead() { return o.fillAhead; }
bool s3eSoundOutputIsStreaming() { return o.created && o.streaming; }

void s3eSoundOutputStallForTest(bool stalled) {
    if (o.created) SDL_PauseAudioDevice(o.device, stalled ? 1 : 0);
}

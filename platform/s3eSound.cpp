// Sound mixer. Commands go from the main thread to whichever side pulls
// samples through a 256-word ring; only one side consumes at a time: the
// output thread while it streams, otherwise the yield's manual pump.
#include "platform/s3eSound.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/linux/s3eMediaBridge.h"
#include "platform/s3eDebug.h"
#include "platform/s3eAudio.h"
#include "platform/linux/s3eSoundDevices.h"
#include "platform/linux/s3eSoundOutput.h"
#include "platform/s3eModules.h"

namespace {

// Keeps a bank of channels and a command ring, and fills sample buffers on request. s3eSoundInit
// hands the mixer to the output, which calls s3eSoundPull; when nothing streams, s3eSoundOnYield
// reaches the same Consume and Mix through ManualPump. Volume changes are stored at once and then
// queued as a command, while a new default rate is written straight into idle channels. The ring
// relies on one producer and one consumer at a time, which meet only through its two atomic
// indices.
constexpr int kMaxChannels = 32;
constexpr int kStartChannels = 24;
// Consume finds the end of a command by this value, so no argument may equal it.
constexpr uint32_t kEndMarker = 0x12345678;
constexpr int kNumCommands = 19;
constexpr int kCmdRefreshVolumes = 4;

struct Channel {
    int index;
    int setVolume = 256;
    int curVolume = 256;
    int rate = 11000;
    const int16_t* start = nullptr;
    const int16_t* current = nullptr;  // null while idle
    const int16_t* end = nullptr;
};

struct Mixer {
    Channel* channels[kMaxChannels] = {};
    int channelCount = 0;
    std::atomic<uint32_t> activeMask{0};
    int masterVolume = 255;
    int defaultRate = 11000;
    int rateStep = 0;
    int outputRate = 44100;
    std::vector<int16_t> monoMix;
    uint32_t ring[256] = {};
    // The 8-bit indices wrap at 256 on their own, matching the ring's length; resizing the ring
    // would break this. Equal indices mean empty.
    std::atomic<uint8_t> readIndex{0};
    std::atomic<uint8_t> writeIndex{0};
};

struct SoundState {
    Mixer* mixer = nullptr;
    bool stereo = false;
    bool outputRunning = false;
    uint64_t lastPump = 0;
    bool notResponding = false;
    bool started = false;
};
SoundState g;

void Consume(Mixer& m) {
    uint8_t r = m.readIndex.load(std::memory_order_acquire);
    uint8_t w = m.writeIndex.load(std::memory_order_acquire);
    while (r != w) {
        uint32_t word = m.ring[r];
        int code = int(word >> 16);
        // Refreshes every channel, whichever one the command word names.
        if (code == kCmdRefreshVolumes)
            for (int i = 0; i < m.channelCount; ++i) m.channels[i]->curVolume = m.channels[i]->setVolume;
        // skip the arguments up to and including the end marker
        while (r != w && m.ring[r] != kEndMarker) ++r;
        if (r != w) ++r;
    }
    // The words become free for Queue only here, after they have been handled.
    m.readIndex.store(r, std::memory_order_release);
}

void Mix(Mixer& m, int16_t* out, int frames) {
    int perFrame = g.stereo ? 2 : 1;
    if (g.stereo) {
        // The buffer only grows, so pulls of a size already seen do not allocate.
        if (m.monoMix.size() < size_t(frames)) m.monoMix.resize(size_t(frames));
        std::fill(m.monoMix.begin(), m.monoMix.begin() + frames, 0);
    }
    std::memset(out, 0, size_t(frames) * perFrame * sizeof(int16_t));
    // No channel is ever started in this program; an idle mixer yields silence.
    uint32_t newMask = 0;
    for (int i = m.channelCount - 1; i >= 0; --i)
        if (m.channels[i]->current) newMask |= 1u << i;
    m.activeMask = newMask;
}

void ManualPump(uint64_t now) {
    Mixer* m = g.mixer;
    if (!m) return;
    if (now - g.lastPump < 20) return;
    // With no active channel only commands are drained. lastPump stays put, so the 20 ms test
    // keeps passing and later calls drain without waiting.
    if (!m->activeMask.load()) {
        Consume(*m);
        return;
    }
    // Caps the catch-up after a stall: at 44100 Hz, 100 ms is 4410 frames, mixed as 34 chunks of
    // 128 and one of 58.
    uint64_t elapsed = std::min<uint64_t>(now - g.lastPump, 100);
    g.lastPump = now;
    int frames = int(uint64_t(m->outputRate) * elapsed / 1000);
    int16_t scratch[256];
    int chunk = g.stereo ? 128 : 256;
    // Both modes end at 128 frames, which in stereo exactly fills the 256 samples of scratch.
    chunk = std::min(chunk, 128);
    while (frames > 0) {
        int n = std::min(frames, chunk);
        Consume(*m);
        Mix(*m, scratch, n);
        frames -= n;
    }
}

// Writes a command as header word, arguments and end marker. It must be called from one thread at
// a time, because writeIndex is advanced by a separate load and store. Returns false without a
// mixer or when no room appears.
bool Queue(int channel, int code, const uint32_t* args, int nargs) {
    Mixer* m = g.mixer;
    if (!m) return false;
    if (channel < 0 || channel >= m->channelCount)
        S3E_ASSERT_X("S3E", false, "channel >= 0 && channel < m_NumChannels", 101, "invalid sound channel: %d",
                     channel);
    if (code < 0 || code >= kNumCommands)
        S3E_ASSERT_X("S3E", false, "cmd_type >= 0 && cmd_type < NUM_COMMANDS", 102, "invalid sound command: %d", code);
    auto freeWords = [&] {
        uint8_t r = m->readIndex.load(std::memory_order_acquire);
        uint8_t w = m->writeIndex.load(std::memory_order_relaxed);
        // One slot stays unused so that full and empty differ. With w 10 and r 250, 16 words are
        // in use and 239 are free.
        return 255 - uint8_t(w - r);
    };
    int need = nargs + 2;
    if (freeWords() < need) {
        uint64_t began = s3eMedia::ClockMs();
        while (freeWords() < need) {
            // After a second without room the flag stays set until the module is restarted, so
            // later calls that find the ring full fail at once and the assert is raised only once.
            if (g.notResponding || s3eMedia::ClockMs() - began > 1000) {
                if (!g.notResponding) S3E_ASSERT_X("SOUND", false, "false", 1687, "sound device is not responding");
                g.notResponding = true;
                return false;
            }
            // Without a streaming output this thread is also the consumer, so it has to pump here
            // or the ring would never empty.
            s3eSoundOnYield(s3eMedia::ClockMs());
            SDL_Delay(1);
        }
    }
    uint8_t w = m->writeIndex.load(std::memory_order_relaxed);
    // Channel in the low half, code in the high half: channel 0 with code 4 is 0x00040000.
    m->ring[w++] = uint32_t(channel) | (uint32_t(code) << 16);
    for (int i = 0; i < nargs; ++i) m->ring[w++] = args[i];
    m->ring[w++] = kEndMarker;
    // Stored last with release order, so the consumer never sees a partly written command.
    m->writeIndex.store(w, std::memory_order_release);
    return true;
}

void SetDefaultRate(int rate) {
    Mixer* m = g.mixer;
    m->defaultRate = rate;
    // Integer division: an output rate of 44100 gives a step of 23.
    if (m->outputRate) m->rateStep = 0x100000 / m->outputRate;
    for (int i = 0; i < std::min(m->channelCount, kStartChannels); ++i)
        if (!m->channels[i]->current) m->channels[i]->rate = rate;
}

void SetMasterVolume(int v) {
    Mixer* m = g.mixer;
    v = std::clamp(v, 0, 256);
    if (v == m->masterVolume) return;
    int prev = m->masterVolume;
    m->masterVolume = v;
    if (v == 0) {
        g.lastPump = s3eMedia::ClockMs();
        if (g.outputRunning) {
            g.outputRunning = false;
            s3eSoundOutputStop();
        }
    }
    // Only leaving zero resumes the output; a change between two non-zero volumes does not touch
    // it.
    if (prev == 0 && g.started && !g.outputRunning && v != 0) {
        s3eSoundOutputResume();
        g.outputRunning = true;
    }
    Queue(0, kCmdRefreshVolumes, nullptr, 0);
}

}  // namespace

void s3eSoundPull(void* mixer, int16_t* samples, int frames) {
    Mixer* m = static_cast<Mixer*>(mixer);
    if (!m) return;
    Consume(*m);
    if (samples) Mix(*m, samples, frames);
}

int32_t s3eSoundGetVolume() { return g.mixer ? g.mixer->masterVolume : 0; }
void s3eSoundSetVolume(int32_t volume) {
    if (g.started) SetMasterVolume(volume);
}

int s3eSoundInit() {
    s3eSoundChooseOutputs();
    g = SoundState{};
    g.mixer = new Mixer;
    // Channels and the stereo flag exist before the output thread first pulls.
    for (int i = 0; i < kStartChannels; ++i) {
        g.mixer->channels[i] = new Channel;
        g.mixer->channels[i]->index = i;
        g.mixer->channelCount++;
    }
    g.stereo = true;
    // The flag is switched before the mono attempt because Mix sizes its output by it. If mono
    // fails too, start-up still succeeds.
    if (!s3eSoundOutputStart(s3eSoundPull, g.mixer, true)) {
        g.stereo = false;
        s3eSoundOutputStart(s3eSoundPull, g.mixer, false);
    }
    // Must precede SetDefaultRate, which derives the step from this rate.
    g.mixer->outputRate = s3eSoundOutputGetRate();
    g.started = true;
    SetDefaultRate(11000);
    int def = 256;
    s3eMedia::ConfigGetInt("SoundVolDefault", def);
    SetMasterVolume(def);
    return 0;
}

void s3eSoundTerminate() {
    // The output was given the mixer's pointer, so it is stopped before the mixer is deleted.
    s3eSoundOutputStop();
    s3eSoundOutputTerminate();
    if (g.mixer) {
        for (auto* c : g.mixer->channels) delete c;
        delete g.mixer;
    }
    g = SoundState{};
}

int32_t s3eSoundGetInt(int property) {
    if (!g.started) {
        s3eMedia::SetError(S3E_DEVICE_SOUND, 5, 1);
        return (property == 3 || property == 5) ? 0 : -1;
    }
    Mixer& m = *g.mixer;
    switch (property) {
        case 0: return m.masterVolume;
        case 1: return m.outputRate;
        case 2: return m.defaultRate;
        case 3: return m.channelCount;
        case 4: {
            uint32_t mask = m.activeMask.load();
            // Slots beyond the channel count are reported as busy: with 24 idle channels the mask
            // is 0xFF000000.
            for (int i = m.channelCount; i < 32; ++i) mask |= 1u << i;
            return int32_t(mask);
        }
        case 5: return 1;
        case 6: {
            int def = 256;
            s3eMedia::ConfigGetInt("SoundVolDefault", def);
            return def;
        }
        case 7: return g.stereo ? 1 : 0;
    }
    s3eMedia::SetError(S3E_DEVICE_SOUND, 1, 1);
    return -1;
}

int s3eSoundSetInt(int property, int32_t value) {
    if (!g.started) return 1;
    if (property == 0) {
        SetMasterVolume(value);
        return 0;
    }
    if (property == 2 && value <= 0x40000) {
        SetDefaultRate(value);
        return 0;
    }
    s3eMedia::SetError(S3E_DEVICE_SOUND, 1, 1);
    return 1;
}

void s3eSoundOnYield(uint64_t nowMs) {
    // Music events from the decoder threads reach the main thread here too.
    s3eAudioHandleEvents();
    if (!g.started) return;
    // While the output thread streams it alone consumes the ring.
    if (g.outputRunning || s3eSoundOutputIsStreaming()) return;
    ManualPump(nowMs);
}

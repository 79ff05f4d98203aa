// Compressed audio: music tracks decoded on SDL audio threads. A track's
// loops and its end are noticed on the audio thread and handed to the main
// thread, which queues the stop notices for the callback drain.
#include "platform/s3eAudio.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/s3eAudioDecoder.h"
#include "platform/linux/s3eMediaBridge.h"
#include "platform/linux/s3eSoundDevices.h"
#include "platform/s3eModules.h"

namespace {

// Plays one music track on each of sixteen channels, and play, stop, resume, volume and position
// requests act on the one current channel. A play request stops the channel's old track, reads and
// identifies the file, then builds a device that owns a decoder and an SDL output. From then on
// SDL's audio thread pulls samples through Fill, while the main thread steers the device under
// SDL's device lock or through atomics. Loops and ends come back as atomic flags, which
// s3eAudioHandleEvents must collect regularly on the main thread. Requests other than the
// availability query need s3eAudioInit first.
constexpr int kChannels = 16;

// kFailed marks a device whose Open or Run failed. It stays in its channel so that the status can
// report the failure, until the next StopCurrent turns it into kStopped.
enum DeviceState { kStopped = 1, kPaused = 2, kPlaying = 3, kFailed = 4 };

}  // namespace

// A track being played on one channel.
class s3eMediaDevice {
public:
    virtual ~s3eMediaDevice() = default;
    virtual int Open() = 0;
    virtual void Close() = 0;
    virtual void HandleEvents() {}
    virtual bool LoopOrEnd() = 0;
    virtual int Seek(int64_t ms) = 0;
    virtual void Reserved() {}
    virtual int Stop() = 0;
    virtual int Pause() = 0;
    virtual int Run() = 0;

    int m_channel = 0;
    // Plays still to come, the current one included; -1 loops without end. It is set before the
    // device runs and after that changed only on the audio thread, so a separate load and store
    // are enough.
    std::atomic<int> m_loopCount{-1};
    // Not atomic because Fill and LoopOrEnd never touch it. A track that has run out therefore
    // still counts as playing until HandleEvents sees its end.
    int m_state = kStopped;
    std::string m_fileName;
};

class s3eAudioDevice : public s3eMediaDevice {
public:
    s3eAudioDevice(int channel, std::string fileName, int codec, std::string bytes)
        : m_codec(codec), m_bytes(std::move(bytes)) {
        m_channel = channel;
        m_fileName = std::move(fileName);
    }
    // Closing here stops the callback before the members it reaches through its user pointer are
    // destroyed. Close can be repeated, so an already closed track does no harm.
    ~s3eAudioDevice() override { Close(); }

    // Returns 0 on success. On failure it leaves whatever was already acquired in place, and the
    // caller must call Close to release it.
    int Open() override {
        m_decoder = s3eAudioMakeDecoder(m_codec, std::move(m_bytes));
        if (!m_decoder) return 3;
        // Counted by SDL, so the sound output's own use is not disturbed.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 3;
        // Set only after SDL accepted the start, so that Close gives back exactly one count.
        m_audioStarted = true;
        SDL_AudioSpec want{}, have{};
        want.freq = m_decoder->Rate();
        want.format = AUDIO_S16SYS;
        want.channels = Uint8(m_decoder->Channels());
        // Sample frames per callback: at 44100 Hz, 2048 frames last about 46 ms.
        want.samples = 2048;
        want.callback = Fill;
        want.userdata = this;
        // With no allowed changes SDL converts to the hardware's format itself, so Fill can rely
        // on the decoder's channel count and 16-bit samples. The device opens paused, and Fill
        // gets no samples to the output until Run.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!m_device) return 3;
        return 0;
    }

    void Close() override {
        if (m_device) {
            // Must come before the decoder is released: SDL waits here for a running callback to
            // return, and Fill uses the decoder without checking it.
            SDL_CloseAudioDevice(m_device);
            m_device = 0;
        }
        if (m_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioStarted = false;
        m_decoder.reset();
        // A closed track hears no more of its events: a loop or an end the
        // audio thread noted before the stop must not notify a second time.
        m_loopsDone.store(0);
        m_ended.store(false);
    }

    // Main thread: stop notices for finished loops; a finished track ends.
    void HandleEvents() override {
        // Taking the count and zeroing it in one step keeps a loop that the audio thread adds
        // meanwhile for the next call.
        int loops = m_loopsDone.exchange(0);
        for (int i = 0; i < loops; ++i) QueueStopNotice();
        if (m_ended.exchange(false)) {
            // The output is closed here because the callback cannot close its own device. Until
            // then Fill keeps supplying silence.
            Close();
            m_state = kStopped;
            QueueStopNotice();
        }
    }

    // Audio thread, at the end of the stream: true when another loop starts.
    bool LoopOrEnd() override {
        int n = m_loopCount.load();
        // A count of 3 goes to 2 and then 1, starting another loop each time, and to 0 at the
        // third end, so the track is heard three times. A failed rewind also ends the track, even
        // an endless one.
        if (n != -1) m_loopCount.store(--n);
        if (n == -1 || n > 0) {
            if (m_decoder->SeekMs(0)) {
                m_loopsDone.fetch_add(1);
                return true;
            }
        }
        return false;
    }

    int Seek(int64_t ms) override {
        if (!m_device || !m_decoder) return 1;
        // The lock keeps Fill from reading the decoder while its position moves.
        SDL_LockAudioDevice(m_device);
        bool ok = m_decoder->SeekMs(ms);
        SDL_UnlockAudioDevice(m_device);
        return ok ? 0 : 1;
    }

    int Stop() override {
        if (m_device) {
            SDL_PauseAudioDevice(m_device, 1);
            // Taking and dropping the lock waits for a callback still in progress, so none is
            // inside Fill when Stop returns.
            SDL_LockAudioDevice(m_device);
            SDL_UnlockAudioDevice(m_device);
        }
        m_state = kStopped;
        return 0;
    }

    int Pause() override {
        if (!m_device) return 11;
        SDL_PauseAudioDevice(m_device, 1);
        m_state = kPaused;
        return 0;
    }

    int Run() override {
        // The nonzero results differ between methods, but the callers in this module only compare
        // them with 0.
        if (!m_device) return 13;
        SDL_PauseAudioDevice(m_device, 0);
        m_state = kPlaying;
        return 0;
    }

    void SetGain(float g) { m_gain.store(g); }
    int64_t PositionMs() {
        if (!m_device || !m_decoder) return 0;
        SDL_LockAudioDevice(m_device);
        int64_t p = m_decoder->PositionMs();
        SDL_UnlockAudioDevice(m_device);
        return p;
    }
    int64_t DurationMs() {
        if (!m_decoder) return 0;
        // Without an open device no callback can be using the decoder, so no lock is needed.
        if (m_device) SDL_LockAudioDevice(m_device);
        int64_t d = m_decoder->DurationMs();
        if (m_device) SDL_UnlockAudioDevice(m_device);
        return d;
    }

private:
    void QueueStopNotice() {
        s3eAudioCallbackData d{m_channel};
        s3eMedia::Enqueue(S3E_DEVICE_AUDIO, S3E_AUDIO_STOP, &d, sizeof d);
    }

    // Runs on the audio thread and must fill the whole buffer. For stereo, 8192 bytes are 2048
    // frames. If a loop ends after 500 of them, the decoder rewinds and the next read continues at
    // sample 1000, so the loop joins without a gap.
    static void SDLCALL Fill(void* user, Uint8* stream, int len) {
        auto* self = static_cast<s3eAudioDevice*>(user);
        int channels = self->m_decoder->Channels();
        int frames = len / (2 * channels);
        int16_t* out = reinterpret_cast<int16_t*>(stream);
        int done = 0;
        while (done < frames && !self->m_finished) {
            int got = self->m_decoder->Read(out + done * channels, frames - done);
            done += got;
            if (got == 0 && !self->LoopOrEnd()) {
                self->m_finished = true;
                self->m_ended.store(true);
            }
        }
        // Whatever the track could not fill becomes silence; after the end that is the entire
        // buffer.
        std::memset(out + done * channels, 0, size_t(frames - done) * channels * 2);
        float g = self->m_gain.load();
        // Gain only lowers the samples. At 1 or above they pass unchanged, which also keeps them
        // within 16 bits.
        if (g < 1.0f)
            for (int i = 0; i < done * channels; ++i) out[i] = int16_t(std::lrint(out[i] * g));
    }

    int m_codec;
    std::string m_bytes;
    std::unique_ptr<s3eAudioDecoder> m_decoder;
    SDL_AudioDeviceID m_device = 0;
    bool m_audioStarted = false;
    bool m_finished = false;  // audio thread only
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_loopsDone{0};
    std::atomic<float> m_gain{1.0f};
};

namespace {

// The pointers in devices are owning. setVolume holds what the caller asked for and is what gets
// reported, while appliedVolume is what sets the gain.
struct AudioState {
    int current = 0;
    int setVolume[kChannels] = {};
    int appliedVolume[kChannels] = {};
    int defaultVolume = 256;
    int volumeScale = 100;
    s3eAudioDevice* devices[kChannels] = {};
    int devicesInUse = 0;
    bool stopInProgress = false;
    bool started = false;
};
AudioState a;

// Reads the attenuation as hundredths of a decibel: volume 256 gives 0 and gain 1, volume 128
// gives -1249 and a gain of about 0.24. Zero is handled apart, since -10000 would still leave a
// faint signal.
float GainOf(int volume) {
    if (volume <= 0) return 0.0f;
    return float(std::pow(10.0, s3eAudioVolumeToAttenuation(volume) / 2000.0));
}

void ApplyVolume(int ch) {
    if (a.devices[ch]) a.devices[ch]->SetGain(GainOf(a.appliedVolume[ch]));
}

int Status(int ch) {
    s3eAudioDevice* d = a.devices[ch];
    if (!d) return S3E_AUDIO_STOPPED;
    switch (d->m_state) {
        case kPlaying: return S3E_AUDIO_PLAYING;
        case kPaused: return S3E_AUDIO_PAUSED;
        case kFailed: return S3E_AUDIO_FAILED;
        default: return S3E_AUDIO_STOPPED;
    }
}

bool NotStarted() {
    if (a.started) return false;
    s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_ERR_UNINITIALISED, S3E_ERR_PRIORITY_WARN);
    return true;
}

// Stops the current channel's track; `now` delivers the notice at once.
void StopCurrent(bool now) {
    int ch = a.current;
    // Taken before the state changes, because only a playing track gets a stop notice; a paused or
    // failed one ends silently.
    bool wasPlaying = Status(ch) == S3E_AUDIO_PLAYING;
    s3eAudioDevice* d = a.devices[ch];
    if (d) {
        if (d->m_state == kFailed) {
            d->m_state = kStopped;
        } else if (d->m_state == kPlaying || d->m_state == kPaused) {
            d->Stop();
            // Also clears the loop and end flags, so HandleEvents does not add a notice to the one
            // sent below. The closed device stays in its channel until the next track replaces it.
            d->Close();
        }
    }
    if (wasPlaying && Status(ch) != S3E_AUDIO_PLAYING) {
        s3eAudioCallbackData data{ch};
        if (now)
            s3eMedia::Send(S3E_DEVICE_AUDIO, S3E_AUDIO_STOP, &data, sizeof data);
        else
            s3eMedia::Enqueue(S3E_DEVICE_AUDIO, S3E_AUDIO_STOP, &data, sizeof data);
    }
}

void DeleteDevice(int ch) {
    if (!a.devices[ch]) return;
    delete a.devices[ch];
    a.devices[ch] = nullptr;
    --a.devicesInUse;
}

}  // namespace

int s3eAudioInit() {
    s3eSoundChooseOutputs();
    a = AudioState{};
    s3eMedia::ConfigGetInt("AudioVolDefault", a.defaultVolume);
    s3eMedia::ConfigGetInt("AudioVolScale", a.volumeScale);
    for (int i = 0; i < kChannels; ++i) a.setVolume[i] = a.appliedVolume[i] = a.defaultVolume;
    a.started = true;
    return 0;
}

void s3eAudioTerminate() {
    // Must precede the reset, which would otherwise drop the only pointers to the devices.
    for (int i = 0; i < kChannels; ++i) DeleteDevice(i);
    a = AudioState{};
}

int32_t s3eAudioVolumeToAttenuation(int32_t v) {
    if (v <= 0) return -10000;
    // Volume 1 gives -9994, just above the floor that zero and below are given.
    int32_t att = int32_t(std::ceil(4150.0 * std::log10(double(v) / 256.0)));
    return att < -10000 ? -10000 : att;
}

bool s3eAudioIsCodecSupported(int codec) {
    if (!a.started || codec == 0) return false;
    if (codec < 1 || codec > 10) {
        s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
        return false;
    }
    static const char* const family[10] = {
        "WinMobAudioSupportMIDI", "WinMobAudioSupportMP3", "WinMobAudioSupportAAC", "WinMobAudioSupportAACPLUS",
        "WinMobAudioSupportQCP",  "WinMobAudioSupportPCM", "WinMobAudioSupportSPF", "WinMobAudioSupportAMR",
        "WinMobAudioSupportMP4",  "WinMobAudioSupportOGG"};
    int v = 0;
    // This setting wins over the simpler key below when it is present. Only its low byte counts,
    // so 256 reads as off.
    if (s3eMedia::ConfigGetInt(family[codec - 1], v)) return (v & 0xff) != 0;
    const char* key = nullptr;
    switch (codec) {
        case 1: key = "AudioMIDI"; break;
        case 2: key = "AudioMP3"; break;
        case 3: key = "AudioAAC"; break;
        case 4: key = "AudioAACPlus"; break;
        case 6: key = "AudioPCM"; break;
        default: return false;
    }
    // Codecs with a key here are supported unless the configuration turns them off; the others
    // need the first setting.
    v = 1;
    s3eMedia::ConfigGetInt(key, v);
    return v != 0;
}

s3eResult s3eAudioPlay(const char* filename, uint32_t repeatCount) {
    if (NotStarted()) return S3E_RESULT_ERROR;
    // Comes before the checks, so even a call with a bad name or an unreadable file stops the
    // channel's track.
    StopCurrent(false);
    if (!filename) {
        s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
        return S3E_RESULT_ERROR;
    }
    if (std::strncmp(filename, "http://", 7) == 0 || std::strncmp(filename, "https://", 8) == 0) {
        s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_AUDIO_ERR_STREAM, S3E_ERR_PRIORITY_WARN);
        return S3E_RESULT_ERROR;
    }
    std::string path = s3eMedia::NativePath(filename);
    std::string bytes;
    if (!s3eMedia::ReadWholeFile(filename, bytes)) {
        s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_AUDIO_ERR_FILE, S3E_ERR_PRIORITY_WARN);
        return S3E_RESULT_ERROR;
    }
    if (path.empty()) path = filename;
    // Detection looks at no more than the first 32 bytes, and at fewer for a shorter file. If it
    // recognises nothing, the configured default format is tried.
    int codec = s3eAudioDetectFormat(bytes.data(), uint32_t(std::min<size_t>(bytes.size(), 32)));
    if (!codec) {
        int def = 0;
        s3eMedia::ConfigGetInt("DefaultAudioFormat", def);
        codec = def;
    }
    if (codec < 1 || !s3eAudioIsCodecSupported(codec)) {
        s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_AUDIO_ERR_FORMAT, S3E_ERR_PRIORITY_WARN);
        return S3E_RESULT_ERROR;
    }
    int ch = a.current;
    DeleteDevice(ch);
    auto* d = new s3eAudioDevice(ch, path, codec, std::move(bytes));
    a.devices[ch] = d;
    ++a.devicesInUse;
    // Must be set before Run lets the audio thread reach the end of the stream. A repeat count of
    // 0 means endless.
    d->m_loopCount = repeatCount == 0 ? -1 : int(repeatCount);
    if (d->Open() != 0) {
        d->Close();
        d->m_state = kFailed;
        return S3E_RESULT_ERROR;
    }
    // A new device starts at full gain, so the channel's volume has to be set before the first
    // samples are heard.
    ApplyVolume(ch);
    if (d->Run() != 0) {
        d->Close();
        d->m_state = kFailed;
        return S3E_RESULT_ERROR;
    }
    return S3E_RESULT_SUCCESS;
}

// Playback from memory is refused: even well-formed arguments end in an error, and the channel's
// track is stopped all the same.
s3eResult s3eAudioPlayFromBuffer(void* buffer, uint32_t size, uint32_t) {
    if (NotStarted()) return S3E_RESULT_ERROR;
    StopCurrent(false);
    if (!buffer || size < 32) {
        s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
        return S3E_RESULT_ERROR;
    }
    s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_AUDIO_ERR_FILE, S3E_ERR_PRIORITY_WARN);
    return S3E_RESULT_ERROR;
}

void s3eAudioStop() {
    if (NotStarted()) return;
    a.stopInProgress = true;
    // The notice is delivered before this returns instead of waiting in the queue.
    StopCurrent(true);
    a.stopInProgress = false;
}

s3eResult s3eAudioResume() {
    if (NotStarted()) return S3E_RESULT_ERROR;
    s3eAudioDevice* d = a.devices[a.current];
    // A channel without a device counts as stopped, so passing this check also proves that d is
    // not null.
    if (Status(a.current) != S3E_AUDIO_PAUSED) {
        s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_AUDIO_ERR_NOT_PAUSED, S3E_ERR_PRIORITY_WARN);
        return S3E_RESULT_ERROR;
    }
    if (d->Run() != 0) {
        s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_AUDIO_ERR_FILE, S3E_ERR_PRIORITY_WARN);
        return S3E_RESULT_ERROR;
    }
    return S3E_RESULT_SUCCESS;
}

bool s3eAudioIsPlaying() {
    if (NotStarted()) return false;
    return Status(a.current) == S3E_AUDIO_PLAYING;
}

int32_t s3eAudioGetInt(int property) {
    // Answered before the start check, so asking for availability records no error.
    if (property == S3E_AUDIO_AVAILABLE) return a.started ? 1 : 0;
    if (NotStarted()) return 0;
    int ch = a.current;
    s3eAudioDevice* d = a.devices[ch];
    switch (property) {
        case S3E_AUDIO_VOLUME: return a.setVolume[ch];
        case S3E_AUDIO_STATUS: return Status(ch);
        case S3E_AUDIO_POSITION: {
            int st = Status(ch);
            return (st == S3E_AUDIO_PLAYING || st == S3E_AUDIO_PAUSED) ? int32_t(d->PositionMs()) : 0;
        }
        case S3E_AUDIO_VOLUME_DEFAULT: return a.defaultVolume;
        case S3E_AUDIO_CHANNEL: return ch;
        case S3E_AUDIO_NUM_CHANNELS: return kChannels;
        case S3E_AUDIO_MUTES_S3ESOUND: return 0;
        case S3E_AUDIO_DURATION: return d ? int32_t(d->DurationMs()) : 0;
        case S3E_AUDIO_PLAYBACK_FROM_HTTP_AVAILABLE: return 0;
    }
    s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
    return -1;
}

s3eResult s3eAudioSetInt(int property, int32_t value) {
    if (NotStarted()) return S3E_RESULT_ERROR;
    int ch = a.current;
    switch (property) {
        case S3E_AUDIO_VOLUME: {
            int v = value < 0 ? 0 : value > 256 ? 256 : value;
            a.setVolume[ch] = v;
            // With a scale of 50, a request for 255 is applied as 127, while reading the volume
            // back still gives 255.
            a.appliedVolume[ch] = v * a.volumeScale / 100;
            ApplyVolume(ch);
            return S3E_RESULT_SUCCESS;
        }
        case S3E_AUDIO_POSITION: {
            int st = Status(ch);
            if (st != S3E_AUDIO_PLAYING && st != S3E_AUDIO_PAUSED) return S3E_RESULT_ERROR;
            a.devices[ch]->Seek(value);
            return S3E_RESULT_SUCCESS;
        }
        case S3E_AUDIO_CHANNEL:
            if (value >= 0 && value < kChannels) {
                // Only redirects later calls; tracks on other channels play on.
                a.current = value;
                return S3E_RESULT_SUCCESS;
            }
            break;
    }
    s3eMedia::SetError(S3E_DEVICE_AUDIO, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
    return S3E_RESULT_ERROR;
}

int32_t s3eAudioGetError() { return s3eMedia::GetError(S3E_DEVICE_AUDIO); }

s3eResult s3eAudioRegister(int callbackId, s3eCallback fn, void* userData) {
    return s3eMedia::Register(S3E_DEVICE_AUDIO, S3E_AUDIO_CALLBACK_MAX, callbackId, (void*)fn, userData);
}

s3eResult s3eAudioUnRegister(int callbackId, s3eCallback fn) {
    return s3eMedia::UnRegister(S3E_DEVICE_AUDIO, S3E_AUDIO_CALLBACK_MAX, callbackId, (void*)fn);
}

// Visits every channel, not just the current one, since tracks on the others loop and end too.
void s3eAudioHandleEvents() {
    for (int i = 0; i < kChannels; ++i)
        if (a.devices[i]) a.devices[i]->HandleEvents();
}

int32_t s3eAudioGetVolume() { return a.setVolume[a.current]; }
void s3eAudioSetVolume(int32_t volume) {
    // Before the start this does nothing and records no error, unlike setting the property
    // directly.
    if (a.started) s3eAudioSetInt(S3E_AUDIO_VOLUME, volume);
}

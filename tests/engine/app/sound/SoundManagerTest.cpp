/*
 * Plays encoded tones through a sound manager and checks the result by asking OpenAL for the state
 * and gain of its sources. SoundTest mixes into memory on a loopback device; its Frame first
 * renders output and then lets the manager catch up. A sound goes from a file through a resource
 * to a buffer, and Play gives back a handle tied to one of a fixed pool of sources. The manager
 * and the resources are published through global pointers, set before use and cleared afterwards.
 * The remaining tests run without a device or on the machine's default one.
 */
#include "engine/app/sound/SoundManager.h"

#include <gtest/gtest.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/resources/ResSound.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/sound/SoundBuffer.h"
#include "tests/engine/app/support/OggEncoder.h"
#include "tests/platform/FileDrivesFixture.h"

namespace {

using namespace Vesk;

constexpr int kToneRate = 11025;
constexpr int kMixRate = 22050;

// A sound manager on a loopback device: playback advances only when the
// test renders samples, so every run hears the same thing.
class SoundTest : public FileDrivesTest {
protected:
    void SetUp() override
    {
        FileDrivesTest::SetUp();
        SetResourceManager(&m_resources);
        SetSoundManager(&m_sound);
        m_device = alcLoopbackOpenDeviceSOFT(nullptr);
        ASSERT_NE(nullptr, m_device);
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                     ALC_FREQUENCY, kMixRate, 0};
        ASSERT_TRUE(m_sound.InitOnDevice(SoundManager::kDefaultSourceCount, m_device, attributes));
    }
    void TearDown() override
    {
        // The order matters: the sources let go of their buffers first, then the resources free
        // the buffers while the context still exists, and only then the device goes. The global
        // pointers are cleared last because the steps before may still use them.
        m_sound.StopAll();
        m_resources.ReleaseGroup(kDefaultResourceGroup);
        m_sound.Shutdown();
        SetSoundManager(nullptr);
        SetResourceManager(nullptr);
        FileDrivesTest::TearDown();
    }

    // A tone of the given length on "rom://".
    const char* Sound(const char* name, int frames, int channels = 1)
    {
        civtest::WriteFile(Rom(name), civtest::EncodeOggTone(channels, kToneRate, frames));
        return name;
    }
    // Mixes ms of output, then runs one frame of the manager.
    void Frame(float ms, bool render = true)
    {
        // With render off only the manager's clock advances and no samples are played, which is
        // enough for the fades, since they follow the time given to Update.
        if (render) {
            // Two samples per stereo frame plus one spare frame: 100 ms is 2205 frames, so 4412
            // samples are held and 2206 frames mixed. The spare keeps the buffer from being empty
            // at 0 ms.
            std::vector<int16_t> out(size_t(kMixRate * ms / 1000.0f) * 2 + 2);
            alcRenderSamplesSOFT(m_device, out.data(), ALCsizei(out.size() / 2));
        }
        m_sound.Update(ms);
    }
    static float Gain(const SoundSource* source)
    {
        float gain = -1;
        alGetSourcef(source->GetAlSource(), AL_GAIN, &gain);
        return gain;
    }
    static ALint State(const SoundSource* source)
    {
        ALint state = 0;
        alGetSourcei(source->GetAlSource(), AL_SOURCE_STATE, &state);
        return state;
    }

    ResourceManager m_resources;
    SoundManager m_sound;
    ALCdevice* m_device = nullptr;
};

TEST_F(SoundTest, ShortSoundsAreDecodedLongerOnesStreamed)
{
    // The switch from decoding to streaming lies above 3.9 and at or below 4 seconds: 42997 frames
    // are decoded whole, 44100 are streamed.
    struct Case {
        int frames;
        bool streamed;
        int32_t seconds;
    } cases[] = {{kToneRate * 39 / 10, false, 3}, {kToneRate * 4, true, 4}, {kToneRate / 5, false, 0}};
    const char* names[] = {"s0.ogg", "s1.ogg", "s2.ogg"};
    int n = 0;
    for (const Case& c : cases) {
        const char* name = names[n++];
        Sound(name, c.frames);
        ResSound* sound = m_resources.GetSound(name, false);
        SoundBuffer* buffer = sound->GetSound();
        ASSERT_NE(nullptr, buffer) << name;
        EXPECT_EQ(c.streamed, buffer->IsStreamed()) << c.frames;
        EXPECT_EQ(c.seconds, buffer->GetLengthSeconds());
        // Cut to whole milliseconds: 42997 * 1000 / 11025 gives 3899.
        EXPECT_EQ(int32_t(int64_t(c.frames) * 1000 / kToneRate), buffer->GetLengthMs());
        // A streamed sound from memory keeps its own copy of the bytes.
        EXPECT_EQ(c.streamed, buffer->GetDataSize() > 0);
    }
    // Read straight from the file, a streamed sound keeps only its name.
    ResSound* fromFile = m_resources.GetSound("s1.ogg", false);
    EXPECT_EQ(fromFile, m_resources.GetSound("S1.OGG", true)) << "one resource per name, any case";
    SoundBuffer* direct = m_sound.CreateBufferFromFile("s1.ogg");
    ASSERT_NE(nullptr, direct);
    EXPECT_TRUE(direct->IsStreamed());
    EXPECT_EQ(0u, direct->GetDataSize());
    delete direct;
    EXPECT_EQ(nullptr, m_sound.CreateBufferFromFile("missing.ogg"));
}

TEST_F(SoundTest, DecodedAndStreamedSoundsPlayToTheirEnd)
{
    struct Case {
        const char* name;
        int frames;
        int channels;
        int maxFrames;  // 100 ms frames until the end
    } cases[] = {{"short.ogg", kToneRate / 5, 1, 3}, {"long.ogg", kToneRate * 42 / 10, 2, 43}};
    for (const Case& c : cases) {
        Sound(c.name, c.frames, c.channels);
        std::vector<int> events;
        RefPtr<SoundHandle> handle = m_sound.Play(c.name, SoundPlayParams());
        ASSERT_TRUE(handle->IsPlaying()) << c.name;
        handle->onEnding = [&](const SoundHandleEvent& e) { events.push_back(e.kind); };
        handle->onStreamEnd = [&](const SoundHandleEvent& e) { events.push_back(e.kind); };
        SoundSource* source = handle->GetSource();
        EXPECT_FALSE(source->IsIdle());
        EXPECT_EQ(AL_PLAYING, State(source));

        int frames = 0;
        // The cap of 100 stops a sound that never finishes. The 0.2 s tone has to end after 2 or 3
        // frames, the 4.2 s one after 42 or 43.
        while (handle->IsPlaying() && frames < 100) {
            Frame(100.0f);
            ++frames;
        }
        EXPECT_FALSE(handle->IsPlaying()) << c.name;
        EXPECT_LE(frames, c.maxFrames) << c.name;
        EXPECT_GE(frames, c.maxFrames - 1) << c.name << " ended early";
        EXPECT_TRUE(source->IsIdle());
        EXPECT_TRUE(m_sound.GetPlayer().GetHandles().empty()) << "the player drops a finished handle";
        // A streamed sound reports its stream's end before the sound ends.
        std::vector<int> expected = c.channels == 2 ? std::vector<int>{kSoundStreamEnded, kSoundEnding}
                                                    : std::vector<int>{kSoundEnding};
        // Two channels mark the streamed case here, as only the 4.2 s tone is stereo.
        EXPECT_EQ(expected, events) << c.name;
    }
}

TEST_F(SoundTest, LoopingStreamNeverEnds)
{
    Sound("loop.ogg", kToneRate * 4);
    SoundPlayParams params;
    params.loop = true;
    RefPtr<SoundHandle> handle = m_sound.Play("loop.ogg", params);
    SoundSource* source = handle->GetSource();
    ASSERT_TRUE(source && source->IsStreaming());
    for (int i = 0; i < 100; ++i) Frame(100.0f);  // 10 s: more than two passes
    EXPECT_TRUE(handle->IsPlaying());
    EXPECT_FALSE(source->GetStream().HasEnded());
    // With the source's own looping on, OpenAL would repeat the queued blocks and never mark them
    // as processed, so no fresh data could be fed in.
    ALint looping = -1;
    alGetSourcei(source->GetAlSource(), AL_LOOPING, &looping);
    EXPECT_EQ(AL_FALSE, looping) << "the reader loops, not the source";
    EXPECT_EQ(AL_PLAYING, State(source));
}

TEST_F(SoundTest, StreamThatRanDryIsRefilledAndRestarted)
{
    Sound("dry.ogg", kToneRate * 5);
    RefPtr<SoundHandle> handle = m_sound.Play("dry.ogg", SoundPlayParams());
    SoundSource* source = handle->GetSource();
    ASSERT_TRUE(source && source->IsStreaming());
    // Three blocks of 12000 bytes hold about 1.6 s; mix 2 s without serving.
    std::vector<int16_t> out(size_t(kMixRate) * 2 * 2);
    // Rendering directly, past Frame, keeps Update from refilling the queue, so the source plays
    // out its blocks and stops.
    alcRenderSamplesSOFT(m_device, out.data(), kMixRate * 2);
    ASSERT_EQ(AL_STOPPED, State(source));
    // One update without mixing: it must refill all three blocks and restart the source by itself,
    // since running dry is not the end of the sound.
    Frame(0.0f, false);
    EXPECT_EQ(AL_PLAYING, State(source));
    ALint queued = 0;
    alGetSourcei(source->GetAlSource(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(3, queued);
    EXPECT_TRUE(handle->IsPlaying());
}

TEST_F(SoundTest, SeventeenthSoundInOneFrameIsDropped)
{
    Sound("click.ogg", kToneRate / 2);
    std::vector<RefPtr<SoundHandle>> handles;
    // No Frame runs between the plays, so no source can become idle. Sources are taken in pool
    // order; the play with index 16 finds none left, and its caller still gets a handle object,
    // just one that isn't playing.
    for (int i = 0; i < 17; ++i) handles.push_back(m_sound.Play("click.ogg", SoundPlayParams()));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m_sound.GetSource(i), handles[size_t(i)]->GetSource());
    EXPECT_FALSE(handles[16]->IsPlaying());
    EXPECT_EQ(nullptr, m_sound.FindIdleSource());
    Frame(100.0f);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(handles[size_t(i)]->IsPlaying()) << "nothing is interrupted";
    // A sound that cannot be had gives a handle without a source too.
    EXPECT_FALSE(m_sound.Play("missing.ogg", SoundPlayParams())->IsPlaying());
}

TEST_F(SoundTest, DelayedPlayStartsWhenTheFramesReachTheDelay)
{
    Sound("later.ogg", kToneRate);
    SoundPlayer& player = m_sound.GetPlayer();
    // The frame times add up: 200 ms after two frames is short of 250, and the third brings
    // exactly 250, which already counts as reached.
    ASSERT_TRUE(player.PlayDelayedByName("later.ogg", 250.0f, SoundPlayParams()));
    Frame(100.0f);
    Frame(100.0f);
    EXPECT_TRUE(player.GetHandles().empty());
    EXPECT_EQ(1u, player.GetDelayedCount());
    Frame(50.0f);
    EXPECT_EQ(1u, player.GetHandles().size());
    EXPECT_EQ(0u, player.GetDelayedCount());

    // A delayed sound whose resource is gone by then is dropped.
    player.PlayDelayed(m_resources.GetSound("later.ogg", false), 100.0f, SoundPlayParams());
    // Releasing the group before the delay is over shows that a waiting sound does not keep its
    // resource alive, while the sound already playing keeps its handle.
    m_resources.ReleaseGroup(kDefaultResourceGroup);
    Frame(100.0f);
    EXPECT_EQ(0u, player.GetDelayedCount());
    EXPECT_EQ(1u, player.GetHandles().size());

    // No delay plays at once.
    player.PlayDelayed(m_resources.GetSound("later.ogg", false), 0.0f, SoundPlayParams());
    // The second handle is there as soon as the call returns, without a Frame in between.
    EXPECT_EQ(2u, player.GetHandles().size());
}

TEST_F(SoundTest, FadeInRisesLinearlyToTheTargetAndStays)
{
    Sound("fade.ogg", kToneRate * 3);
    SoundPlayParams params;
    params.fadeInMs = 1000;
    params.volume = 0.8f;
    RefPtr<SoundHandle> handle = m_sound.Play("fade.ogg", params);
    SoundSource* source = handle->GetSource();
    ASSERT_NE(nullptr, source);
    EXPECT_FLOAT_EQ(0.0f, Gain(source)) << "starts silent";
    // The gain is the target times elapsed over fade time: 0.8 * 250 / 1000 is 0.2. After 1000 ms
    // it holds at 0.8 instead of rising on.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 0.8f};
    for (float gain : expected) {
        Frame(250.0f, false);
        EXPECT_NEAR(gain, Gain(source), 1e-5f);
    }
    EXPECT_EQ(kSoundPlaying, handle->phase);
}

TEST_F(SoundTest, FadeOutIsTimedInMillisecondsAgainstTheLength)
{
    Sound("out.ogg", kToneRate * 2);  // 2000 ms
    SoundPlayParams params;
    params.fadeOutMs = 500;
    RefPtr<SoundHandle> handle = m_sound.Play("out.ogg", params);
    int endings = 0;
    handle->onEnding = [&](const SoundHandleEvent& e) {
        EXPECT_EQ(kSoundEnding, e.kind);
        ++endings;
    };
    // The length minus the fade time: 2000 - 500.
    ASSERT_EQ(1500, handle->fadeOutStart);
    SoundSource* source = handle->GetSource();
    // 1400 ms is still before the fade, and the next 100 ms reach its start. After 250 ms of
    // fading the gain is 1 - 250 / 500 = 0.5, and the last step takes the clock to 2001, past the
    // length, so the handle ends.
    Frame(1400.0f, false);
    EXPECT_EQ(kSoundPlaying, handle->phase);
    EXPECT_FLOAT_EQ(1.0f, Gain(source));
    Frame(100.0f, false);
    EXPECT_EQ(kSoundFadingOut, handle->phase);
    EXPECT_EQ(1, endings);
    Frame(250.0f, false);
    EXPECT_NEAR(0.5f, Gain(source), 1e-5f);
    Frame(251.0f, false);
    EXPECT_FALSE(handle->IsPlaying());
    EXPECT_TRUE(source->IsIdle());
    EXPECT_EQ(1, endings) << "the ending was told when the fade began";
}

TEST_F(SoundTest, PcmBufferTakesOnlyTheSamplesAfterItsHeader)
{
    // The header is taken off the size. A header alone, or just 10 bytes, gives an empty buffer
    // instead of a failure; for a size below the header, a plain unsigned subtraction would wrap
    // to a huge value.
    struct Case {
        uint32_t size;
        ALint expectedBytes;
    } cases[] = {{kPcmHeaderBytes + 2000, 2000}, {kPcmHeaderBytes, 0}, {10, 0}};
    std::vector<uint8_t> bytes(kPcmHeaderBytes + 2000, 0);
    for (const Case& c : cases) {
        SoundBuffer* buffer = m_sound.CreateBufferFromPcm(bytes.data(), c.size, kToneRate);
        ASSERT_NE(nullptr, buffer);
        ALint size = -1;
        alGetBufferi(buffer->GetAlBuffer(), AL_SIZE, &size);
        EXPECT_EQ(c.expectedBytes, size) << c.size;
        EXPECT_EQ(kSoundFormatMono16, buffer->GetFormat());
        delete buffer;
    }
}

TEST_F(SoundTest, NamedSourceIsReconfiguredNotRestarted)
{
    Sound("first.ogg", kToneRate);
    Sound("second.ogg", kToneRate);
    RefPtr<SoundHandle> first = m_sound.Play("first.ogg", SoundPlayParams());
    SoundSource* source = first->GetSource();
    Frame(100.0f);
    SoundPlayParams params;
    // Naming a source bypasses the search for an idle one: the new sound takes over the busy
    // source with its own name and volume.
    params.source = source;
    params.volume = 0.5f;
    RefPtr<SoundHandle> second = m_sound.Play("second.ogg", params);
    EXPECT_EQ(source, second->GetSource());
    EXPECT_STREQ("second.ogg", source->GetRequest().name.CStr());
    EXPECT_FLOAT_EQ(0.5f, Gain(source));
    EXPECT_EQ(AL_PLAYING, State(source)) << "neither stopped nor started again";
}

TEST(SoundManagerSilent, WithoutADeviceNothingPlaysAndNothingFails)
{
    SoundManager silent;
    ResourceManager resources;
    SetResourceManager(&resources);
    SetSoundManager(&silent);
    const char pcm[100] = {};
    EXPECT_EQ(nullptr, silent.CreateBufferFromPcm(pcm, sizeof pcm, 8000));
    EXPECT_EQ(nullptr, silent.CreateBufferFromMemory(pcm, sizeof pcm));
    // The resource exists even without a device; it is the buffer inside that is null, so callers
    // have to test that.
    EXPECT_EQ(nullptr, resources.GetSound("any.ogg", false)->GetSound());
    EXPECT_FALSE(silent.Play("any.ogg", SoundPlayParams())->IsPlaying());
    silent.Update(16.0f);
    // Both pointers refer to locals of this test and must be cleared before those go.
    SetSoundManager(nullptr);
    SetResourceManager(nullptr);
}

TEST(SoundManagerDevice, DefaultDeviceGivesTheWholePool)
{
    SoundManager manager;
    manager.Init(SoundManager::kDefaultSourceCount);
    if (!manager.HasContext()) GTEST_SKIP() << "no audio device here";
    EXPECT_EQ(16, manager.GetSourceCount());
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(manager.GetSource(i)->IsIdle());
    manager.StopAll();
    manager.Shutdown();
    EXPECT_FALSE(manager.HasDevice());
}

// The device opens beside the program's start: whatever comes first after
// Init (a shutdown, a second Init, a sound) takes it as it is then.
TEST(SoundManagerDevice, WhateverComesFirstAfterInitFindsTheDeviceOpen)
{
    {
        SoundManager manager;
        manager.Init(SoundManager::kDefaultSourceCount);
        // Nothing runs between the two calls, so Shutdown may arrive while the device is still
        // being opened; it has to wait for that, or the device would stay open.
        manager.Shutdown();
        EXPECT_FALSE(manager.HasDevice()) << "closed, not left to the opening thread";
    }
    SoundManager manager;
    manager.Init(4);
    // A second Init changes nothing: the pool keeps its 4 sources and does not grow to 8.
    manager.Init(8);
    if (!manager.HasContext()) GTEST_SKIP() << "no audio device here";
    EXPECT_EQ(4, manager.GetSourceCount()) << "the second Init found the first one's device";
    const char pcm[100] = {};
    // Declared after the manager, so the buffer is deleted first, while the manager is still
    // there.
    std::unique_ptr<SoundBuffer> buffer(manager.CreateBufferFromPcm(pcm, sizeof pcm, 8000));
    EXPECT_NE(nullptr, buffer);
}

}  // namespace

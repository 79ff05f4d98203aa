#include "platform/s3eSound.h"

#include <cstdlib>
#include <string>

#include "platform/linux/s3eSoundOutput.h"
#include "platform/s3eTimer.h"
#include "tests/platform/s3eMediaTestEnv.h"

namespace {

class SoundTest : public MediaTest {
protected:
    void Start() {
        ASSERT_EQ(0, s3eSoundInit());
        m_started = true;
    }
    void TearDown() override {
        if (m_started) s3eSoundTerminate();
        MediaTest::TearDown();
    }
    bool m_started = false;
};

TEST_F(SoundTest, IdleMixerProperties) {
    Start();
    EXPECT_EQ(24, s3eSoundGetInt(S3E_SOUND_NUM_CHANNELS));
    EXPECT_EQ(0xFF000000u, uint32_t(s3eSoundGetInt(S3E_SOUND_USED)));
    EXPECT_EQ(1, s3eSoundGetInt(S3E_SOUND_AVAILABLE));
    EXPECT_EQ(1, s3eSoundGetInt(S3E_SOUND_STEREO_ENABLED));
    EXPECT_EQ(44100, s3eSoundGetInt(S3E_SOUND_OUTPUT_FREQ));
    EXPECT_EQ(11000, s3eSoundGetInt(S3E_SOUND_DEFAULT_FREQ));
    EXPECT_EQ(256, s3eSoundGetInt(S3E_SOUND_VOLUME));
    EXPECT_EQ(256, s3eSoundGetInt(S3E_SOUND_VOLUME_DEFAULT));
    EXPECT_EQ(-1, s3eSoundGetInt(8));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_SOUND));
    EXPECT_TRUE(s3eSoundOutputIsStreaming());
}

TEST_F(SoundTest, MasterVolumeStopsAndResumesTheOutput) {
    Set("SoundVolDefault", "200");
    Start();
    EXPECT_EQ(200, s3eSoundGetInt(S3E_SOUND_VOLUME));
    EXPECT_EQ(200, s3eSoundGetInt(S3E_SOUND_VOLUME_DEFAULT));
    s3eSoundSetInt(S3E_SOUND_VOLUME, 300);
    EXPECT_EQ(256, s3eSoundGetInt(S3E_SOUND_VOLUME));
    s3eSoundSetInt(S3E_SOUND_VOLUME, -5);
    EXPECT_EQ(0, s3eSoundGetInt(S3E_SOUND_VOLUME));
    EXPECT_TRUE(s3eSoundOutputIsStreaming());  // started at sound start; not flagged as running
    s3eSoundSetInt(S3E_SOUND_VOLUME, 10);
    EXPECT_TRUE(s3eSoundOutputIsStreaming());
    s3eSoundSetInt(S3E_SOUND_VOLUME, 0);
    EXPECT_FALSE(s3eSoundOutputIsStreaming());
    s3eSoundSetVolume(30);
    EXPECT_TRUE(s3eSoundOutputIsStreaming());
    EXPECT_EQ(30, s3eSoundGetVolume());
}

TEST_F(SoundTest, DefaultRateIsLimited) {
    Start();
    EXPECT_EQ(1, s3eSoundSetInt(S3E_SOUND_DEFAULT_FREQ, 0x40001));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_SOUND));
    EXPECT_EQ(11000, s3eSoundGetInt(S3E_SOUND_DEFAULT_FREQ));
    EXPECT_EQ(0, s3eSoundSetInt(S3E_SOUND_DEFAULT_FREQ, 0x40000));
    EXPECT_EQ(0x40000, s3eSoundGetInt(S3E_SOUND_DEFAULT_FREQ));
}

TEST_F(SoundTest, CallsBeforeStartFail) {
    EXPECT_EQ(0, s3eSoundGetInt(S3E_SOUND_NUM_CHANNELS));
    EXPECT_EQ(S3E_ERR_UNINITIALISED, s3eErrorGet(S3E_DEVICE_SOUND));
    EXPECT_EQ(0, s3eSoundGetInt(S3E_SOUND_AVAILABLE));
    EXPECT_EQ(-1, s3eSoundGetInt(S3E_SOUND_VOLUME));
    EXPECT_EQ(1, s3eSoundSetInt(S3E_SOUND_VOLUME, 5));
}

TEST_F(SoundTest, OutputFormatFromSettings) {
    struct Case {
        const char* rate;
        const char* fill;
        int expectedRate, expectedFill;
    };
    const Case cases[] = {
        {nullptr, nullptr, 44100, 5292},
        {"22050", nullptr, 22050, 2646},
        {nullptr, "8000", 44100, 8000},
    };
    for (const Case& c : cases) {
        s3eConfigTerminate();
        s3eConfigInit();
        if (c.rate) Set("SoundSampleRate", c.rate);
        if (c.fill) Set("SoundFillAhead", c.fill);
        Start();
        EXPECT_EQ(c.expectedRate, s3eSoundGetInt(S3E_SOUND_OUTPUT_FREQ));
        EXPECT_EQ(c.expectedFill, s3eSoundOutputGetFillAhead());
        s3eSoundTerminate();
        m_started = false;
    }
}

// With no audio device at all the mixer still starts, in mono, at the rate
// the output reports before its format is known.
TEST_F(SoundTest, NoAudioDeviceRunsTheMixerAt22050) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already started";
    const char* old = SDL_getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Set("SoundSampleRate", "48000");
    Start();
    if (old)
        SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(s3eSoundOutputIsStreaming());
    EXPECT_EQ(22050, s3eSoundGetInt(S3E_SOUND_OUTPUT_FREQ));
    EXPECT_EQ(0, s3eSoundGetInt(S3E_SOUND_STEREO_ENABLED));
    uint32_t before = Asserts();
    for (int i = 0; i < 400; ++i) s3eSoundSetInt(S3E_SOUND_VOLUME, 10 + i % 2);
    EXPECT_EQ(before, Asserts());
}

// Many volume changes fill the command ring several times over; whichever
// side consumes (the output thread, or the yield when output is off) must
// keep it moving so that the main thread never gives up on the device.
TEST_F(SoundTest, CommandRingKeepsDrainingWithAndWithoutOutput) {
    for (const char* enabled : {"1", "0"}) {
        s3eConfigTerminate();
        s3eConfigInit();
        Set("SoundEnabled", enabled);
        Start();
        EXPECT_EQ(std::string(enabled) == "1", s3eSoundOutputIsStreaming());
        if (std::string(enabled) == "0") {
            EXPECT_EQ(22050, s3eSoundGetInt(S3E_SOUND_OUTPUT_FREQ));
        }
        uint32_t before = Asserts();
        for (int i = 0; i < 400; ++i) s3eSoundSetInt(S3E_SOUND_VOLUME, 10 + i % 2);
        EXPECT_EQ(before, Asserts()) << "SoundEnabled=" << enabled;
        s3eSoundTerminate();
        m_started = false;
    }
}

// A device that stops asking for samples: once the ring has been full for a
// second the mixer says so by its number, once, and from then on drops what
// does not fit at once.
TEST_F(SoundTest, AHungDeviceIsReportedOnceByItsNumberThenCommandsAreDropped) {
    Start();
    ASSERT_TRUE(s3eSoundOutputIsStreaming());
    s3eSoundOutputStallForTest(true);
    const uint32_t before = Asserts();
    // Each volume change queues two words; some 127 fill the ring (the
    // start's own may still be in it).
    int queued = 0;
    while (Asserts() == before && queued < 200) s3eSoundSetInt(S3E_SOUND_VOLUME, 10 + queued++ % 2);
    EXPECT_GE(queued, 127);
    EXPECT_LE(queued, 128);
    ASSERT_EQ(before + 1, Asserts());
    EXPECT_EQ(std::string("IwAssert failure (SOUND, 1687).\nMessage: sound device is not responding\n"),
              s3eDebugGetLastReport());
    const uint64_t start = s3eTimerGetMs();
    s3eSoundSetInt(S3E_SOUND_VOLUME, 60);
    EXPECT_LT(s3eTimerGetMs() - start, 500u) << "dropped at once";
    EXPECT_EQ(before + 1, Asserts());
    EXPECT_EQ(60, s3eSoundGetInt(S3E_SOUND_VOLUME)) << "the volume itself is kept";
    s3eSoundOutputStallForTest(false);
}

}  // namespace

#include "platform/linux/s3eSoundDevices.h"

namespace {

TEST(SoundDevicesTest, AnOutputExistsWithACardOrASoundServer) {
    const struct {
        const char* cards;
        bool server;
        bool available;
    } cases[] = {
        {"", false, false},                         // no /proc/asound (containers)
        {"--- no soundcards ---\n", false, false},  // the kernel's own words
        {"--- no soundcards ---\n", true, true},
        {" 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n"
         "                      HDA Intel PCH at 0xf7f10000 irq 32\n",
         false, true},
        {"10 [Device        ]: USB-Audio - USB Audio Device\n", false, true},
        {"                      continuation line only\n", false, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.available, s3eSoundDeviceAvailable(c.cards, c.server)) << c.cards;
}

}  // namespace

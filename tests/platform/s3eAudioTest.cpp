#include "platform/s3eAudio.h"

#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/s3eFile.h"
#include "tests/platform/s3eMediaTestEnv.h"
#include "tests/support/TestSupport.h"

namespace {

// Shifts put the low byte first, as RIFF fields need, whatever the byte order of the host.
std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }

// A mono 16-bit WAV of a quiet tone.
std::string ToneWav(int rate, int ms) {
    // Whole frames, rounded down: 22050 Hz for 250 ms gives 5512.
    int frames = rate * ms / 1000;
    std::string pcm;
    for (int i = 0; i < frames; ++i) pcm += Le16(uint16_t(int16_t(3000 * std::sin(i * 0.05))));
    // The 36 counts what follows the RIFF size field before the samples: 4 for "WAVE", 24 for the
    // format chunk and 8 for the data chunk's header. One 16-bit channel makes 2 bytes a frame,
    // hence rate * 2 bytes a second.
    return "RIFF" + Le32(36 + uint32_t(pcm.size())) + "WAVEfmt " + Le32(16) + Le16(1) + Le16(1) + Le32(rate) +
           Le32(rate * 2) + Le16(2) + Le16(16) + "data" + Le32(uint32_t(pcm.size())) + pcm;
}

// Silent MPEG-1 layer III frames (128 kbit/s, 44.1 kHz, mono): about 26 ms each.
std::string SilentMp3(int frames) {
    std::string f("\xFF\xFB\x90\xC0", 4);
    // At this bit rate and sample rate a frame takes 144 * 128000 / 44100 = 417 whole bytes. With
    // another length the next header would not lie where a decoder expects it.
    f.resize(417, '\0');
    std::string out;
    for (int i = 0; i < frames; ++i) out += f;
    return out;
}

// What the stop callback saw. Both lists grow together, so the same index in each belongs to the
// same notice.
struct Notices {
    std::vector<int32_t> channels;
    std::vector<std::thread::id> threads;
};

// The user pointer must be the Notices object given at registration. No lock guards the lists; the
// tests expect the calls on the thread that also reads them.
int32_t OnStop(void* data, void* user) {
    auto* n = static_cast<Notices*>(user);
    n->channels.push_back(static_cast<s3eAudioCallbackData*>(data)->m_ChannelID);
    n->threads.push_back(std::this_thread::get_id());
    return 0;
}

class AudioTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", m_dir.Path().c_str()));
        ASSERT_EQ(0, s3eAudioInit());
        ASSERT_EQ(0, s3eAudioRegister(S3E_AUDIO_STOP, OnStop, &m_notices));
    }
    void TearDown() override {
        // The registration holds the address of m_notices, so it has to go before the fixture
        // does.
        s3eAudioUnRegister(S3E_AUDIO_STOP, OnStop);
        s3eAudioTerminate();
        MediaTest::TearDown();
    }
    // A short Ogg Vorbis file made with the system's encoder, or false.
    bool MakeOgg(const char* name, int ms) {
        civtest::WriteFile(m_dir / "tone.wav", ToneWav(22050, ms));
        std::string cmd = "oggenc -Q -o '" + (m_dir / name) + "' '" + (m_dir / "tone.wav") + "' 2>/dev/null";
        // A missing encoder shows as a nonzero exit status, which callers turn into a skip instead
        // of a failure.
        return std::system(cmd.c_str()) == 0 && civtest::FileExists(m_dir / name);
    }
    // Yields frame by frame until the wanted number of stop notices arrived.
    bool WaitForNotices(size_t n, int timeoutMs = 5000) {
        // Yielding is what hands the notices over, so a plain sleep here would run into the
        // timeout. More notices than wanted also count as success.
        uint64_t start = SDL_GetTicks64();
        while (m_notices.channels.size() < n && SDL_GetTicks64() - start < uint64_t(timeoutMs)) s3eDeviceYield(10);
        return m_notices.channels.size() >= n;
    }
    civtest::TempDir m_dir;
    Notices m_notices;
};

TEST_F(AudioTest, FormatDetection) {
    // Pads each header to the 32 bytes that detection asks for; the last case goes in unpadded and
    // is refused for its length alone.
    auto head = [](std::string s) {
        s.resize(32, '\0');
        return s;
    };
    const std::pair<std::string, int> cases[] = {
        {head("ID3\x03"), 2},
        {head(std::string("\xFF\xFA", 2)), 2},
        {head("RIFF1234WAVEfmt "), 6},
        {head("MThd"), 1},
        {head("RIFF1234QLCMfmt "), 5},
        {head("#!AMR\n"), 8},
        {head("MMMD"), 7},
        {head(std::string("\xFF\xF1\x50", 3)), 3},
        {head("ADIF"), 3},
        {head("OggS"), 10},
        {head("RIFF1234WAVEjunk"), 0},
        {head("hello"), 0},
        {std::string("OggS"), 0},  // shorter than 32 bytes
    };
    for (auto& c : cases)
        EXPECT_EQ(c.second, s3eAudioDetectFormat(c.first.data(), uint32_t(c.first.size()))) << c.first.substr(0, 8);
}

TEST_F(AudioTest, VolumeLaw) {
    // Each halving of the volume takes off the same amount, about 1249.25: 128 gives -1249, 64
    // gives -2498, and 1, eight halvings below 256, gives -9994. Zero has no logarithm and gets
    // the floor of -10000.
    const std::pair<int, int> cases[] = {{256, 0}, {128, -1249}, {0, -10000}, {1, -9994}, {64, -2498}};
    for (auto& c : cases) EXPECT_EQ(c.second, s3eAudioVolumeToAttenuation(c.first)) << c.first;
}

TEST_F(AudioTest, PlayFailures) {
    civtest::WriteFile(m_dir / "junk.bin", std::string(64, 'j'));
    // Passes with or without the encoder: just the Ogg check further down needs the file, and it
    // looks for it first.
    ASSERT_TRUE(MakeOgg("tone.ogg", 100) || true);
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {
        {nullptr, S3E_ERR_PARAM},
        {"http://example.com/a.mp3", S3E_AUDIO_ERR_STREAM},
        {"https://example.com/a.mp3", S3E_AUDIO_ERR_STREAM},
        {"rom://missing.ogg", S3E_AUDIO_ERR_FILE},
        {"rom://junk.bin", S3E_AUDIO_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S3E_RESULT_ERROR, s3eAudioPlay(c.name, 1)) << (c.name ? c.name : "null");
        EXPECT_EQ(c.error, s3eAudioGetError()) << (c.name ? c.name : "null");
    }
    if (civtest::FileExists(m_dir / "tone.ogg")) {
        // Ogg is offered only where the configuration says so.
        EXPECT_EQ(S3E_RESULT_ERROR, s3eAudioPlay("rom://tone.ogg", 1));
        EXPECT_EQ(S3E_AUDIO_ERR_FORMAT, s3eAudioGetError());
    }
    char buf[64] = {};
    // One byte short of the 32 a header needs, so the size itself is the wrong parameter.
    EXPECT_EQ(S3E_RESULT_ERROR, s3eAudioPlayFromBuffer(buf, 31, 1));
    EXPECT_EQ(S3E_ERR_PARAM, s3eAudioGetError());
    // Long enough, but with no known header. A buffer reports this as a file error, where the same
    // fault in a named file gives a format error.
    EXPECT_EQ(S3E_RESULT_ERROR, s3eAudioPlayFromBuffer(buf, 64, 1));
    EXPECT_EQ(S3E_AUDIO_ERR_FILE, s3eAudioGetError());
    EXPECT_EQ(S3E_RESULT_ERROR, s3eAudioResume());
    EXPECT_EQ(S3E_AUDIO_ERR_NOT_PAUSED, s3eAudioGetError());
    // A format the configuration supports but nothing here decodes fails.
    civtest::WriteFile(m_dir / "song.mid", "MThd" + std::string(60, '\0'));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eAudioPlay("rom://song.mid", 1));
    // A track that fails to start leaves the status at failed, not stopped, and none of the
    // failures above sends a stop notice.
    EXPECT_EQ(S3E_AUDIO_FAILED, s3eAudioGetInt(S3E_AUDIO_STATUS));
    EXPECT_TRUE(m_notices.channels.empty());
}

TEST_F(AudioTest, CallsBeforeStartFail) {
    // The fixture has already started audio, so it is shut down first to get the state before a
    // start.
    s3eAudioTerminate();
    EXPECT_EQ(S3E_RESULT_ERROR, s3eAudioPlay("rom://x.ogg", 1));
    EXPECT_EQ(S3E_ERR_UNINITIALISED, s3eErrorGet(S3E_DEVICE_AUDIO));
    EXPECT_EQ(0, s3eAudioGetInt(S3E_AUDIO_AVAILABLE));
    EXPECT_EQ(0, s3eAudioGetInt(S3E_AUDIO_VOLUME));
    EXPECT_EQ(S3E_ERR_UNINITIALISED, s3eErrorGet(S3E_DEVICE_AUDIO));
    EXPECT_FALSE(s3eAudioIsCodecSupported(S3E_AUDIO_CODEC_MP3));
    // Asking about a codec records no error even before the start, and the one read above no
    // longer stands.
    EXPECT_EQ(0, s3eErrorGet(S3E_DEVICE_AUDIO));
    // Started again, so that the property can be seen to change and TearDown finds audio running.
    s3eAudioInit();
    EXPECT_EQ(1, s3eAudioGetInt(S3E_AUDIO_AVAILABLE));
}

TEST_F(AudioTest, CodecSupportFollowsTheConfiguration) {
    EXPECT_TRUE(s3eAudioIsCodecSupported(S3E_AUDIO_CODEC_MP3));
    EXPECT_TRUE(s3eAudioIsCodecSupported(S3E_AUDIO_CODEC_PCM));
    EXPECT_FALSE(s3eAudioIsCodecSupported(S3E_AUDIO_CODEC_OGG));
    // Codec numbers 0 and 11 are out of range and answer false, with a parameter error recorded.
    EXPECT_FALSE(s3eAudioIsCodecSupported(0));
    EXPECT_FALSE(s3eAudioIsCodecSupported(11));
    EXPECT_EQ(S3E_ERR_PARAM, s3eAudioGetError());
    // The settings count from the next question on, without a restart.
    Set("AudioMP3", "0");
    Set("WinMobAudioSupportOGG", "1");
    EXPECT_FALSE(s3eAudioIsCodecSupported(S3E_AUDIO_CODEC_MP3));
    EXPECT_TRUE(s3eAudioIsCodecSupported(S3E_AUDIO_CODEC_OGG));
    // This setting turns MP3 on although AudioMP3 is still 0.
    Set("WinMobAudioSupportMP3", "1");
    EXPECT_TRUE(s3eAudioIsCodecSupported(S3E_AUDIO_CODEC_MP3));
}

TEST_F(AudioTest, VolumeAndChannelProperties) {
    // The default volume is taken over at the start, so it has to be set while audio is down.
    s3eAudioTerminate();
    Set("AudioVolDefault", "100");
    s3eAudioInit();
    EXPECT_EQ(100, s3eAudioGetInt(S3E_AUDIO_VOLUME));
    EXPECT_EQ(100, s3eAudioGetInt(S3E_AUDIO_VOLUME_DEFAULT));
    // Volumes out of range are no error: they are cut to 0 through 256, so 300 becomes 256 and -3
    // becomes 0.
    EXPECT_EQ(0, s3eAudioSetInt(S3E_AUDIO_VOLUME, 300));
    EXPECT_EQ(256, s3eAudioGetInt(S3E_AUDIO_VOLUME));
    EXPECT_EQ(0, s3eAudioSetInt(S3E_AUDIO_VOLUME, -3));
    EXPECT_EQ(0, s3eAudioGetVolume());
    // Setters return 0 for success and 1 for failure. Sixteen channels are numbered 0 to 15, so 16
    // is refused.
    EXPECT_EQ(1, s3eAudioSetInt(S3E_AUDIO_CHANNEL, 16));
    EXPECT_EQ(S3E_ERR_PARAM, s3eAudioGetError());
    // Selects the channel that the property calls after it act on.
    EXPECT_EQ(0, s3eAudioSetInt(S3E_AUDIO_CHANNEL, 5));
    EXPECT_EQ(5, s3eAudioGetInt(S3E_AUDIO_CHANNEL));
    EXPECT_EQ(100, s3eAudioGetInt(S3E_AUDIO_VOLUME));  // each channel keeps its own
    EXPECT_EQ(16, s3eAudioGetInt(S3E_AUDIO_NUM_CHANNELS));
    EXPECT_EQ(S3E_AUDIO_STOPPED, s3eAudioGetInt(S3E_AUDIO_STATUS));
    EXPECT_EQ(1, s3eAudioSetInt(S3E_AUDIO_POSITION, 10));  // nothing playing
    EXPECT_EQ(-1, s3eAudioGetInt(42));
}

TEST_F(AudioTest, OggPlaysToItsEndAndTheNoticeArrivesOnTheMainThread) {
    if (!MakeOgg("tone.ogg", 250)) GTEST_SKIP() << "no Ogg encoder";
    Set("WinMobAudioSupportOGG", "1");
    s3eAudioSetInt(S3E_AUDIO_CHANNEL, 3);
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eAudioPlay("rom://tone.ogg", 1));
    EXPECT_TRUE(s3eAudioIsPlaying());
    EXPECT_NEAR(250, s3eAudioGetInt(S3E_AUDIO_DURATION), 30);
    ASSERT_TRUE(WaitForNotices(1));
    EXPECT_EQ(3, m_notices.channels[0]);
    EXPECT_EQ(std::this_thread::get_id(), m_notices.threads[0]);
    EXPECT_EQ(S3E_AUDIO_STOPPED, s3eAudioGetInt(S3E_AUDIO_STATUS));
    EXPECT_EQ(0, s3eAudioGetInt(S3E_AUDIO_POSITION));
    // Further yields would bring out a second notice for the same end.
    for (int i = 0; i < 5; ++i) s3eDeviceYield(10);
    EXPECT_EQ(1u, m_notices.channels.size());
}

TEST_F(AudioTest, RepeatCountPlaysThatManyTimesWithANoticePerLoop) {
    if (!MakeOgg("tone.ogg", 150)) GTEST_SKIP() << "no Ogg encoder";
    Set("WinMobAudioSupportOGG", "1");
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eAudioPlay("rom://tone.ogg", 2));
    ASSERT_TRUE(WaitForNotices(1));
    // Holds as long as the second pass, about 150 ms, has not ended by the time the first notice
    // is seen.
    EXPECT_TRUE(s3eAudioIsPlaying());  // the first notice marks the loop
    ASSERT_TRUE(WaitForNotices(2));
    EXPECT_FALSE(s3eAudioIsPlaying());
}

TEST_F(AudioTest, RepeatCountZeroLoopsUntilStopped) {
    if (!MakeOgg("tone.ogg", 100)) GTEST_SKIP() << "no Ogg encoder";
    Set("WinMobAudioSupportOGG", "1");
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eAudioPlay("rom://tone.ogg", 0));
    ASSERT_TRUE(WaitForNotices(3));
    EXPECT_TRUE(s3eAudioIsPlaying());
    // Counted just before the stop, as more than three loops may have been reported by now. With
    // no yield in between, the one added notice can come just from the stop.
    size_t before = m_notices.channels.size();
    s3eAudioStop();  // notice at once, not queued
    EXPECT_EQ(before + 1, m_notices.channels.size());
    EXPECT_EQ(S3E_AUDIO_STOPPED, s3eAudioGetInt(S3E_AUDIO_STATUS));
}

TEST_F(AudioTest, ReplacingATrackQueuesTheStopNotice) {
    // Sixty frames last over a second and a half, so the first track is still playing when the
    // second replaces it.
    civtest::WriteFile(m_dir / "a.mp3", SilentMp3(60));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eAudioPlay("rom://a.mp3", 1));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eAudioPlay("rom://a.mp3", 1));
    // Unlike an explicit stop, a replacement does not call back at once; its notice waits for the
    // next drain.
    EXPECT_TRUE(m_notices.channels.empty());
    s3eCallbacksProcess();
    EXPECT_EQ(1u, m_notices.channels.size());
    s3eAudioStop();
}

TEST_F(AudioTest, Mp3PlaysToItsEnd) {
    civtest::WriteFile(m_dir / "a.mp3", SilentMp3(8));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eAudioPlay("rom://a.mp3", 1));
    // Eight frames of 1152 samples at 44100 Hz last 209 ms.
    EXPECT_NEAR(209, s3eAudioGetInt(S3E_AUDIO_DURATION), 40);
    ASSERT_TRUE(WaitForNotices(1));
    EXPECT_FALSE(s3eAudioIsPlaying());
}

// The track ends on the audio thread before the main thread stops it: the
// stop reports once, and the end noted earlier is dropped with the track.
TEST_F(AudioTest, StopAfterAnUnseenEndNotifiesOnce) {
    civtest::WriteFile(m_dir / "a.mp3", SilentMp3(4));
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eAudioPlay("rom://a.mp3", 1));
    // Four frames last about 104 ms, so the track is long over after this delay. The status below
    // still says playing, because it changes when the main thread takes over the end.
    SDL_Delay(400);  // no yield: the end is not handed over yet
    EXPECT_TRUE(s3eAudioIsPlaying());
    s3eAudioStop();
    EXPECT_EQ(1u, m_notices.channels.size());
    for (int i = 0; i < 5; ++i) s3eDeviceYield(10);
    EXPECT_EQ(1u, m_notices.channels.size());
    EXPECT_EQ(S3E_AUDIO_STOPPED, s3eAudioGetInt(S3E_AUDIO_STATUS));
}

TEST_F(AudioTest, UnknownHeaderPlaysAsTheDefaultFormat) {
    // The forty filler bytes cover the whole header that detection looks at, so the MP3 frames
    // behind them go unrecognised.
    civtest::WriteFile(m_dir / "a.bin", std::string(40, 'x') + SilentMp3(8));
    EXPECT_EQ(S3E_RESULT_ERROR, s3eAudioPlay("rom://a.bin", 1));
    EXPECT_EQ(S3E_AUDIO_ERR_FORMAT, s3eAudioGetError());
    // The number is the one detection gives for MP3. The decoder then has to find the first frame
    // behind the filler by itself.
    Set("DefaultAudioFormat", "2");
    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eAudioPlay("rom://a.bin", 1));
    ASSERT_TRUE(WaitForNotices(1));
}

}  // namespace

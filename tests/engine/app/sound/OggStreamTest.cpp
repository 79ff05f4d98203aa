/*
 * Exercises a decoder that turns Ogg data from memory or a file into 16-bit samples, using tones
 * encoded on the spot. The tests open a stream, ask for its format or read it in pieces, and look
 * at two separate states: whether it has ended and whether it is closed. Reading sets the first,
 * opening and closing the second, so the order of calls matters. The file test also counts open
 * file handles.
 */
#include "engine/app/sound/OggStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/app/support/OggEncoder.h"
#include "tests/platform/FileDrivesFixture.h"

namespace {

using Vesk::OggStream;

constexpr int kRate = 11025;

// Every sample of a stream, decoded at once.
std::vector<uint8_t> DecodeAll(const std::string& ogg)
{
    OggStream stream;
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and this
    // helper has to return one.
    EXPECT_TRUE(stream.OpenMemory(ogg.data(), uint32_t(ogg.size())));
    uint32_t total = 0;
    int32_t channels = 0;
    stream.GetInfo(&total, &channels, nullptr, nullptr);
    // Two bytes per sample and channel: 3000 stereo frames make 12000 bytes. The buffer fits the
    // stream exactly, and the end must be noticed even so.
    std::vector<uint8_t> pcm(size_t(total) * size_t(channels) * 2);
    stream.ReadAll(pcm.data(), int32_t(pcm.size()));
    EXPECT_TRUE(stream.HasEnded());
    return pcm;
}

TEST(OggStream, InfoOfMonoAndStereoStreams)
{
    struct Case {
        int channels, frames;
        int32_t seconds;
    } cases[] = {
        {1, kRate * 39 / 10, 3},  // 3.9 s counts as 3 whole seconds
        {2, kRate / 2, 0},
        {1, kRate * 4, 4},
    };
    for (const Case& c : cases) {
        std::string ogg = civtest::EncodeOggTone(c.channels, kRate, c.frames);
        OggStream stream;
        ASSERT_TRUE(stream.OpenMemory(ogg.data(), uint32_t(ogg.size())));
        EXPECT_FALSE(stream.IsClosed());
        uint32_t total = 0;
        // Seconds start at -1 so that the 0 expected for half a second can't come from an
        // untouched variable.
        int32_t channels = 0, rate = 0, seconds = -1;
        stream.GetInfo(&total, &channels, &rate, &seconds);
        EXPECT_EQ(uint32_t(c.frames), total);
        EXPECT_EQ(c.channels, channels);
        EXPECT_EQ(kRate, rate);
        EXPECT_EQ(kRate, stream.GetSampleRate());
        EXPECT_EQ(c.seconds, seconds) << c.frames;
        // Null pointers skip their values.
        int32_t onlyRate = 0;
        stream.GetInfo(nullptr, nullptr, &onlyRate, nullptr);
        EXPECT_EQ(kRate, onlyRate);
    }
}

TEST(OggStream, ChunkedReadEndsOnceAndStaysEnded)
{
    std::string ogg = civtest::EncodeOggTone(1, kRate, 10000);
    OggStream stream;
    ASSERT_TRUE(stream.OpenMemory(ogg.data(), uint32_t(ogg.size())));
    std::vector<uint8_t> chunk(6000);
    int32_t total = 0, last = 0;
    int reads = 0;
    // 20000 bytes in pieces of 6000 take four reads, the last returning 2000. The end must show
    // with that short read; if a further, empty read were needed, last would be 0. The limit of
    // 100 keeps a stream that never ends from hanging the test.
    while (!stream.HasEnded() && reads < 100) {
        last = stream.Read(false, chunk.data(), int32_t(chunk.size()));
        total += last;
        ++reads;
    }
    EXPECT_EQ(10000 * 2, total);
    EXPECT_EQ(20000 % 6000, last) << "the last read answers the remaining bytes";
    EXPECT_EQ(0, stream.Read(false, chunk.data(), int32_t(chunk.size())));
    EXPECT_TRUE(stream.HasEnded());
}

TEST(OggStream, LoopingReadJoinsTheEndToTheStart)
{
    std::string ogg = civtest::EncodeOggTone(2, kRate, 3000);
    std::vector<uint8_t> whole = DecodeAll(ogg);
    ASSERT_EQ(3000u * 4u, whole.size());

    OggStream stream;
    ASSERT_TRUE(stream.OpenMemory(ogg.data(), uint32_t(ogg.size())));
    std::vector<uint8_t> first(2000 * 4), second(2000 * 4);
    ASSERT_EQ(int32_t(first.size()), stream.Read(true, first.data(), int32_t(first.size())));
    // Longer than what is left: the last 1000 frames, then the first 1000.
    ASSERT_EQ(int32_t(second.size()), stream.Read(true, second.data(), int32_t(second.size())));
    // Wrapping round to the start doesn't count as the end, so a looping caller can't wait for
    // HasEnded.
    EXPECT_FALSE(stream.HasEnded());
    EXPECT_EQ(0, std::memcmp(second.data(), whole.data() + 2000 * 4, 1000 * 4));
    EXPECT_EQ(0, std::memcmp(second.data() + 1000 * 4, whole.data(), 1000 * 4));
}

TEST(OggStream, RefusedDataAndNeverOpened)
{
    OggStream untouched;
    untouched.Close();
    EXPECT_TRUE(untouched.IsClosed());
    EXPECT_FALSE(untouched.HasEnded());

    const std::string garbage(4000, 'x');
    struct Case {
        const void* data;
        uint32_t size;
    } cases[] = {{garbage.data(), uint32_t(garbage.size())}, {garbage.data(), 0}, {nullptr, 100}};
    for (const Case& c : cases) {
        OggStream stream;
        EXPECT_FALSE(stream.OpenMemory(c.data, c.size));
        // A refused open leaves the stream not closed, unlike one never opened, and the end is
        // reported only once a read has come back empty.
        EXPECT_FALSE(stream.IsClosed());
        EXPECT_FALSE(stream.HasEnded());
        uint8_t buffer[64];
        EXPECT_EQ(0, stream.Read(true, buffer, sizeof buffer)) << "no rewinding without a stream";
        EXPECT_TRUE(stream.HasEnded());
    }
}

using OggStreamFiles = FileDrivesTest;

TEST_F(OggStreamFiles, FilesAreClosedWhenReplacedOrRefused)
{
    civtest::WriteFile(Rom("a.ogg"), civtest::EncodeOggTone(1, kRate, 2000));
    civtest::WriteFile(Rom("b.ogg"), civtest::EncodeOggTone(1, kRate, 3000));
    civtest::WriteFile(Rom("bad.ogg"), std::string(500, 'z'));
    // Taken as a baseline, so the checks hold whatever other files are open.
    const int before = s3eFileOpenCount();

    OggStream stream;
    EXPECT_FALSE(stream.OpenFile("missing.ogg"));
    EXPECT_TRUE(stream.IsClosed());
    ASSERT_TRUE(stream.OpenFile("a.ogg"));
    EXPECT_EQ(before + 1, s3eFileOpenCount());
    ASSERT_TRUE(stream.OpenFile("b.ogg"));  // no Close between
    // Still one above the baseline: opening b.ogg closed a.ogg.
    EXPECT_EQ(before + 1, s3eFileOpenCount());
    uint32_t total = 0;
    stream.GetInfo(&total, nullptr, nullptr, nullptr);
    EXPECT_EQ(3000u, total);

    EXPECT_FALSE(stream.OpenFile("bad.ogg"));
    // Back at the baseline, so b.ogg, given up for the new file, is closed as well.
    EXPECT_EQ(before, s3eFileOpenCount()) << "the refused file is closed again";
    EXPECT_EQ(0, stream.GetFileHandle());

    ASSERT_TRUE(stream.OpenFile("a.ogg"));
    stream.Close();
    EXPECT_EQ(before, s3eFileOpenCount());
    EXPECT_TRUE(stream.IsClosed());
}

}  // namespace

/*
 * Checks how a machine id file is turned into a GUID and how a screen's dpi becomes a density. The
 * id tests pass their own files to the reader, and the last one asks the real machine, where an
 * empty answer is accepted too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/linux/MachineId.h"
#include "platform/linux/ScreenDensity.h"
#include "platform/s3eMachineId.h"
#include "platform/s3eScreenDensity.h"
#include "tests/support/TestSupport.h"

namespace {

const char kGuid[] = "0123abcd-4567-89ab-cdef-0123456789ab";  // 36 characters, 37 bytes with the zero

// The buffer starts as "untouched", so a caller can see that nothing was written. The size must
// come back unchanged whether or not an id was found.
std::string Read(const std::string& first, const std::string& second, unsigned size)
{
    const char* files[] = {first.c_str(), second.c_str()};
    char out[64] = "untouched";
    unsigned int inOut = size;
    s3eReadMachineGuidFrom(files, 2, out, &inOut);
    EXPECT_EQ(inOut, size);
    return out;
}

TEST(MachineId, FormatsTheMachineIdAsAGuid)
{
    civtest::TempDir dir;
    // The 32 digits are grouped 8-4-4-4-12 and lowered; the newline is dropped.
    civtest::WriteFile(dir / "machine-id", "0123ABCD456789abcdef0123456789ab\n");
    EXPECT_EQ(Read(dir / "machine-id", dir / "none", 64), kGuid);
    // Too small a buffer (size equal to the byte count) writes nothing; one more byte fits.
    EXPECT_EQ(Read(dir / "machine-id", dir / "none", 37), "untouched");
    EXPECT_EQ(Read(dir / "machine-id", dir / "none", 38), kGuid);
}

TEST(MachineId, FallsBackToTheSecondFileAndLeavesOutAloneOtherwise)
{
    civtest::TempDir dir;
    civtest::WriteFile(dir / "dbus-id", "0123abcd456789abcdef0123456789ab");
    EXPECT_EQ(Read(dir / "missing", dir / "dbus-id", 64), kGuid);
    civtest::WriteFile(dir / "short", "0123abcd\n");
    civtest::WriteFile(dir / "junk", "0123abcd-4567-89ab-cdef-0123456789ab\n");
    // One file has too few digits, the other has dashes already; neither form is accepted.
    EXPECT_EQ(Read(dir / "short", dir / "junk", 64), "untouched");
    EXPECT_EQ(Read(dir / "missing", dir / "missing2", 64), "untouched");
}

TEST(MachineId, ThisMachineAnswersAGuidOrNothing)
{
    char out[512] = "";
    unsigned int size = sizeof out;
    s3eGetMachineGuid(out, &size);
    EXPECT_TRUE(std::strlen(out) == 0 || std::strlen(out) == 36) << out;
}

TEST(ScreenDensity, FallbackAndTruncation)
{
    EXPECT_EQ(s3eScreenDensityFromDpi(0.0f), 240);
    EXPECT_EQ(s3eScreenDensityFromDpi(-3.0f), 240);
    // NaN fails every ordered comparison, so a check for "zero or less" alone would let it
    // through.
    EXPECT_EQ(s3eScreenDensityFromDpi(std::nanf("")), 240);
    // The fraction is cut off, not rounded to 93.
    EXPECT_EQ(s3eScreenDensityFromDpi(92.54f), 92);
    int first = s3eGetScreenDPI();
    EXPECT_GT(first, 0);
    EXPECT_EQ(s3eGetScreenDPI(), first);  // cached
}

}  // namespace

// Device properties: the desktop identity and the machine's own facts.
#include <gtest/gtest.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

namespace {

// Checks device properties of two kinds: the fixed desktop identity, and facts compared with what
// uname, getpid and sysconf say about the running machine. A property number can be asked for as
// an integer or as a text, and a failed query leaves an error to be read with s3eErrorGet. Several
// tests change environment variables, which the getters consult at the time of the call.
TEST(DevicePropertiesTest, LanguageNumbersFromLocales) {
    // The language part decides, in either case of letters; only for Chinese does the rest matter,
    // where TW, HK and cht give 25 and plain zh gives 24. An unknown language gives 0.
    const struct {
        const char* locale;
        int32_t number;
    } cases[] = {
        {"zh_TW", 25}, {"zh_CN", 24}, {"zh", 24},     {"zh_Hant_HK", 25}, {"ZH-cht", 25}, {"pt_BR", 6},
        {"en_US", 1},  {"DE_de", 3},  {"he_IL", 47},  {"iw", 47},         {"xx_YY", 0},   {"", 0},
        {"C", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.number, s3eDeviceLanguageFromLocale(c.locale)) << c.locale;
}

TEST(DevicePropertiesTest, PresentsTheDesktopPlatform) {
    EXPECT_EQ(3, s3eDeviceGetInt(S3E_DEVICE_OS));
    EXPECT_STREQ("WINDOWS", s3eDeviceGetString(S3E_DEVICE_OS));
    EXPECT_EQ(2, s3eDeviceGetInt(S3E_DEVICE_ID));
    EXPECT_STREQ("Windows Desktop", s3eDeviceGetString(S3E_DEVICE_ID));
    // The same version as the text below, one byte for each part: 4 << 16, 40 << 8 and 0 make
    // 0x42800.
    EXPECT_EQ(0x42800, s3eDeviceGetInt(9));
    EXPECT_STREQ("4.40.0", s3eDeviceGetString(9));
    EXPECT_STREQ("9.0.0 []", s3eDeviceGetString(19));
    // Clears an earlier error, so that the next one read belongs to the query below.
    s3eErrorGet(S3E_DEVICE_DEVICE);
    EXPECT_STREQ("", s3eDeviceGetString(S3E_DEVICE_CLASS));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_DEVICE));
    // This property is refused as unsupported, not as a bad parameter.
    EXPECT_EQ(-1, s3eDeviceGetInt(S3E_DEVICE_RUNTIME));
    EXPECT_EQ(S3E_ERR_UNSUPPORTED, s3eErrorGet(S3E_DEVICE_DEVICE));
}

TEST(DevicePropertiesTest, DescribesTheMachineTruthfully) {
#if defined(__x86_64__)
    EXPECT_EQ(11, s3eDeviceGetInt(S3E_DEVICE_ARCHITECTURE));
    EXPECT_STREQ("AMD64", s3eDeviceGetString(S3E_DEVICE_ARCHITECTURE));
    // The family name differs from the architecture's own text, AMD64.
    EXPECT_STREQ("X86_64", s3eDeviceArchFamily(s3eDeviceGetInt(S3E_DEVICE_ARCHITECTURE)));
#endif
    struct utsname u {};
    ASSERT_EQ(0, uname(&u));
    int major = 0, minor = 0;
    // Only the first two numbers of the kernel release count: a release starting with 6.8 gives 6
    // and 8, whatever follows.
    ASSERT_EQ(2, std::sscanf(u.release, "%d.%d", &major, &minor));
    // Major goes in the upper 16 bits, so 6.8 would be 0x60008.
    EXPECT_EQ((major << 16) | minor, s3eDeviceGetInt(S3E_DEVICE_OS_VERSION));
    EXPECT_EQ("Linux " + std::to_string(major) + "." + std::to_string(minor),
              std::string(s3eDeviceGetString(S3E_DEVICE_OS_VERSION)));
    EXPECT_EQ((int32_t)getpid(), s3eDeviceGetInt(S3E_DEVICE_PROCESS_ID));
}

TEST(DevicePropertiesTest, ProcessorCountFallsBackToTheSystemsCount) {
    long system = sysconf(_SC_NPROCESSORS_ONLN);
    // A count of 0 is not usable, so the system's own count is taken, or 1 if sysconf has none.
    setenv("NUMBER_OF_PROCESSORS", "0", 1);
    EXPECT_EQ(system > 0 ? system : 1, s3eDeviceGetInt(S3E_DEVICE_NUM_CPU_CORES));
    setenv("NUMBER_OF_PROCESSORS", "6", 1);
    EXPECT_EQ(6, s3eDeviceGetInt(S3E_DEVICE_NUM_CPU_CORES));
    unsetenv("NUMBER_OF_PROCESSORS");
}

TEST(DevicePropertiesTest, LocaleComesFromTheEnvironment) {
    const char* oldAll = std::getenv("LC_ALL");
    // Copied, because the setenv below may invalidate the pointer from getenv.
    std::string saved = oldAll ? oldAll : "";
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    // The encoding after the dot is cut off.
    EXPECT_STREQ("pt_BR", s3eDeviceGetString(S3E_DEVICE_LOCALE));
    EXPECT_EQ(6, s3eDeviceGetInt(S3E_DEVICE_LANGUAGE));
    // A variable that was not set is removed again, not left behind as an empty one.
    if (oldAll) setenv("LC_ALL", saved.c_str(), 1); else unsetenv("LC_ALL");
}

TEST(DevicePropertiesTest, TextsShareOneBufferAndUnknownPropertiesFail) {
    // The OS name and the identity text come through the buffer like the
    // machine's own texts; only the architecture name and the two version
    // texts are constants that survive the next call.
    const char* constants[] = {s3eDeviceGetString(S3E_DEVICE_ARCHITECTURE), s3eDeviceGetString(9),
                               s3eDeviceGetString(19)};
    // Copies of the texts, to compare with what the pointers show after further calls.
    std::string keptConstants[] = {constants[0], constants[1], constants[2]};
    for (int32_t property : {S3E_DEVICE_OS, S3E_DEVICE_ID}) {
        const char* first = s3eDeviceGetString(property);
        std::string kept = first;
        const char* second = s3eDeviceGetString(S3E_DEVICE_OS_VERSION);
        // Compares the pointers, not the texts: both calls return the same buffer.
        EXPECT_EQ(first, second) << property;
        // The second call has overwritten the text behind first, so a caller must copy a text it
        // wants to keep.
        EXPECT_NE(kept, std::string(first)) << property;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(keptConstants[i], constants[i]);
    s3eErrorGet(S3E_DEVICE_DEVICE);
    EXPECT_EQ(-1, s3eDeviceGetInt(99));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_DEVICE));
}

}  // namespace

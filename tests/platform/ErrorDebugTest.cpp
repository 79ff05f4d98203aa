// Error records, assertion channels and reports, debug settings and properties.
#include <gtest/gtest.h>

#include <string>

#include "platform/s3eConfig.h"
#include "platform/s3eDebug.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

namespace {

class DebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The arguments are cleared before the configuration restarts, so neither they nor
        // settings from an earlier test take part.
        s3eConfigSetArgs(0, nullptr);
        s3eConfigTerminate();
        s3eConfigInit();
        Settings("SysAssertDontStop", "1");
    }
    void TearDown() override {
        // The restart drops what the test set. The quiet assertion setting then has to be put back
        // and read again, because later tests in the same program may provoke reports.
        s3eConfigTerminate();
        s3eConfigInit();
        s3eConfigSet("s3e", "SysAssertDontStop", "1", true);
        s3eDebugReadSettings();
        IwAssertClearChannels();
    }
    // A changed value has no effect until the debug module reads its settings again, and channels
    // remember their level until cleared. Going through this helper keeps the three steps
    // together.
    static void Settings(const char* name, const char* value) {
        s3eConfigSet("s3e", name, value, true);
        s3eDebugReadSettings();
        IwAssertClearChannels();
    }
};

TEST_F(DebugTest, ErrorRecordsAreKeptPerDeviceAndClearedWhenRead) {
    s3eErrorSet(S3E_DEVICE_FILE, 1003, S3E_ERR_PRIORITY_WARN);
    s3eErrorSet(S3E_DEVICE_TIMER, S3E_ERR_TOO_MANY, S3E_ERR_PRIORITY_WARN);
    // The priority is asked for first because s3eErrorGet clears the record; the second
    // s3eErrorGet for the same device gives 0.
    EXPECT_EQ(S3E_ERR_PRIORITY_WARN, s3eErrorGetPriority(S3E_DEVICE_FILE));
    EXPECT_EQ(1003, s3eErrorGet(S3E_DEVICE_FILE));
    EXPECT_EQ(0, s3eErrorGet(S3E_DEVICE_FILE));
    EXPECT_EQ(S3E_ERR_TOO_MANY, s3eErrorGet(S3E_DEVICE_TIMER));
}

TEST_F(DebugTest, SuppressedErrorsAreNotRecorded) {
    // Drops any error an earlier test left for this device.
    s3eErrorGet(S3E_DEVICE_SOUND);
    s3eErrorSuppress();
    s3eErrorSet(S3E_DEVICE_SOUND, S3E_ERR_PARAM, S3E_ERR_PRIORITY_ERROR);
    // Suppression is entered twice and restored twice. After both restores an error is recorded
    // again, so the calls must stay paired.
    s3eErrorSuppress();
    s3eErrorSet(S3E_DEVICE_SOUND, S3E_ERR_PARAM, S3E_ERR_PRIORITY_ERROR);
    s3eErrorRestore();
    s3eErrorRestore();
    EXPECT_EQ(0, s3eErrorGet(S3E_DEVICE_SOUND));
    s3eErrorSet(S3E_DEVICE_SOUND, S3E_ERR_UNSUPPORTED, S3E_ERR_PRIORITY_WARN);
    EXPECT_EQ(S3E_ERR_UNSUPPORTED, s3eErrorGet(S3E_DEVICE_SOUND));
}

TEST_F(DebugTest, UnknownDeviceNumberIsReportedAndDropped) {
    uint32_t before = s3eDebugGetReportCount();
    s3eErrorSet(30, S3E_ERR_PARAM, S3E_ERR_PRIORITY_ERROR);
    EXPECT_EQ(0, s3eErrorGet(30));
    // Both the set and the get report the bad number, hence two.
    EXPECT_EQ(before + 2, s3eDebugGetReportCount());
    EXPECT_NE(std::string::npos,
              std::string(s3eDebugGetLastReport()).find("attempt to access error info for unknown deviceid: 30"));
}

TEST_F(DebugTest, LongReportNamesChannelFileLineAndExpression) {
    // The assertion must stay on the line directly below, or the expected number is wrong.
    int line = __LINE__ + 1;
    S3E_ASSERT("TEST_LONG", 1 + 1 == 3, "value %d", 7);
    std::string expected = "IwAssert failure:\nChannel: TEST_LONG\nFile: ErrorDebugTest.cpp\nLine: " +
                           std::to_string(line) + "\nExpression: 1 + 1 == 3\nMessage: value 7\n";
    EXPECT_EQ(expected, s3eDebugGetLastReport());
}

TEST_F(DebugTest, NumberedReportIsTheShortForm) {
    S3E_ASSERT_X("S3E", false, "false", 42, "s3eDeviceYield called with a negative number of milliseconds (%d)", -5);
    EXPECT_EQ(std::string("IwAssert failure (S3E, 42).\n"
                          "Message: s3eDeviceYield called with a negative number of milliseconds (-5)\n"),
              s3eDebugGetLastReport());
}

// Level 0 drops the assertion without a report and level 2 reports without a dialog. The value 7
// is no valid level and leaves the channel enabled.
TEST_F(DebugTest, ChannelLevelsComeFromTheAssertGroup) {
    s3eConfigSet("Assert", "TEST_OFF", "0", true);
    s3eConfigSet("Assert", "TEST_QUIET", "2", true);
    s3eConfigSet("Assert", "TEST_BAD", "7", true);
    IwAssertClearChannels();
    Settings("SysAssertDontStop", "0");
    Settings("AutoStop", "0");  // a dialog would now stop the program
    uint32_t before = s3eDebugGetReportCount();
    S3E_ASSERT("TEST_OFF", false, "off");
    EXPECT_EQ(before, s3eDebugGetReportCount());
    S3E_ASSERT("TEST_QUIET", false, "quiet");  // report only: returns, no dialog
    EXPECT_EQ(before + 1, s3eDebugGetReportCount());
    EXPECT_NE(std::string::npos, std::string(s3eDebugGetLastReport()).find("Message: quiet"));
    EXPECT_TRUE(IwAssertChannelEnabled("TEST_BAD"));
}

// A result of 1 means stop, 0 means carry on. Each setting is tried alone: either of the two
// DontStop settings gives 0, and so does switching property 2 off while both are "0".
TEST_F(DebugTest, AutomaticRunsStopAtAssertionsUnlessTheyAreToldNotTo) {
    Settings("SysAssertDontStop", "0");
    Settings("AutoStop", "0");
    EXPECT_EQ(1, s3eDebugAssertShow(2, "report"));
    Settings("SysAssertDontStop", "1");
    EXPECT_EQ(0, s3eDebugAssertShow(2, "report"));
    Settings("SysAssertDontStop", "0");
    Settings("AssertDontStop", "1");
    EXPECT_EQ(0, s3eDebugAssertShow(2, "report"));
    Settings("AssertDontStop", "0");
    s3eDebugSetInt(2, 0);  // "SysAssert" off
    EXPECT_EQ(0, s3eDebugAssertShow(2, "report"));
    // Switched on again so that later tests don't inherit silent assertions.
    s3eDebugSetInt(2, 1);
}

TEST_F(DebugTest, ErrorDialogsAreSilentUnlessAsked) {
    EXPECT_EQ(0, s3eDebugErrorShow(0, "missing file"));
    Settings("SysErrorDontStop", "1");
    EXPECT_EQ(0, s3eDebugErrorShow(0, "missing file"));
}

TEST_F(DebugTest, ErrorInAnAutomaticRunEndsTheProgram) {
    // The call ends its process with code 1, so it runs in a child; the settings changed there
    // don't reach the other tests.
    EXPECT_EXIT(
        {
            Settings("SysErrorDontStop", "0");
            Settings("SysQuitAfterTime", "10");
            s3eDebugErrorPrintf("Couldn't read %s", "x.icf");
        },
        ::testing::ExitedWithCode(1), "");
}

// Property 4 is held between 1 and 40, so 0 is stored as 1 and 50 as 40. Properties 5 and 6 are
// derived from it, six and nine times its value: 40 gives 240 and 360. Setting 5 directly is an
// error, and an unknown property reads as -1.
TEST_F(DebugTest, DebugProperties) {
    EXPECT_EQ(0, s3eDebugGetInt(0));
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eDebugSetInt(4, 0));
    EXPECT_EQ(1, s3eDebugGetInt(4));
    EXPECT_EQ(6, s3eDebugGetInt(5));
    EXPECT_EQ(S3E_RESULT_SUCCESS, s3eDebugSetInt(4, 50));
    EXPECT_EQ(40, s3eDebugGetInt(4));
    EXPECT_EQ(240, s3eDebugGetInt(5));
    EXPECT_EQ(360, s3eDebugGetInt(6));
    s3eDebugSetInt(4, 1);
    EXPECT_EQ(S3E_RESULT_ERROR, s3eDebugSetInt(5, 3));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_DEBUG));
    EXPECT_EQ(-1, s3eDebugGetInt(99));
    EXPECT_EQ(S3E_ERR_PARAM, s3eErrorGet(S3E_DEVICE_DEBUG));
}

}  // namespace

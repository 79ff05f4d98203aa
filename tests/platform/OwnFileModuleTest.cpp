// A fixture that starts the file module for itself must leave behind the
// module it found: started, with the same drives and letter-case setting,
// so that tests relying on a module started once per process still read
// their files after it.
#include <gtest/gtest.h>

#include "platform/s3eFile.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(OwnFileModule, PutsBackTheModuleItReplaced)
{
    civtest::TempDir outer, inner;
    civtest::WriteFile(outer / "Outer.txt", "outer");
    civtest::WriteFile(inner / "inner.txt", "inner");
    civtest::BeginOwnFileModule();  // the test's own, standing for one started once per process
    ASSERT_EQ(0, s3eFileSetDrivePath("rom://", outer.Path().c_str()));
    s3eFileSetKeepCase(true);

    civtest::BeginOwnFileModule();
    ASSERT_EQ(0, s3eFileSetDrivePath("rom://", inner.Path().c_str()));
    EXPECT_FALSE(s3eFileGetKeepCase());
    EXPECT_TRUE(s3eFileCheckExists("rom://inner.txt"));
    EXPECT_FALSE(s3eFileCheckExists("rom://Outer.txt"));
    civtest::EndOwnFileModule();

    EXPECT_TRUE(s3eFileCheckExists("rom://Outer.txt"));
    EXPECT_FALSE(s3eFileCheckExists("rom://inner.txt"));
    EXPECT_TRUE(s3eFileGetKeepCase());
    civtest::EndOwnFileModule();
}

TEST(OwnFileModule, LeavesAModuleThatWasNotStartedEnded)
{
    civtest::TempDir rom;
    civtest::WriteFile(rom / "a.txt", "a");
    civtest::BeginOwnFileModule();
    s3eFileTerminate();  // no module running when the fixture starts
    civtest::BeginOwnFileModule();
    ASSERT_EQ(0, s3eFileSetDrivePath("rom://", rom.Path().c_str()));
    EXPECT_TRUE(s3eFileCheckExists("rom://a.txt"));
    civtest::EndOwnFileModule();
    EXPECT_FALSE(g_s3eFileGlobals.m_Started);
    civtest::EndOwnFileModule();
}

}  // namespace

/*
 * Checks path handling in two layers. The plain tests feed strings to the functions that
 * normalise, split, join and vet paths; only the vetting test starts the file module, and it ends
 * it again itself. The fixture tests run on real rom and ram folders and follow a drive path to
 * the host path it stands for. Failures are checked by return value and then by the module's
 * shared error code, which is read once beforehand wherever a stale code could be mistaken for a
 * new one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/FileDrivesFixture.h"

namespace {

// IwPathNormalise edits its buffer in place, so the input is copied first. The 600 bytes hold the
// longest input here, 400 characters, so a shorter result is the function's own doing.
std::string Norm(const char* in, bool keep) {
    char buf[600];
    std::snprintf(buf, sizeof(buf), "%s", in);
    IwPathNormalise(buf, keep);
    return buf;
}

// A ".." removes the part before it, and stays when there is none: in "a/../../b" the first one
// cancels "a" and the second is kept, giving "../b". A drive prefix or "c:" is never removed this
// way. Leading slashes go when a name follows, but a lone "/" stays. Without keep, the drive
// prefix is lowered along with the rest.
TEST(FilePath, NormaliseExamples) {
    struct Case {
        const char* in;
        bool keep;
        const char* out;
    } cases[] = {
        {"Data\\Cards\\.\\civil.yaml", true, "Data/Cards/civil.yaml"},
        {"Data\\Cards\\.\\civil.yaml", false, "data/cards/civil.yaml"},
        {"ram://profiles//a/../b/", true, "ram://profiles/b"},
        {"ROM://Sub/File", false, "rom://sub/file"},
        {"./", true, "."},
        {"/", true, "/"},
        {"\\", true, "/"},
        {"a/..", true, "."},
        {"../a", true, "../a"},
        {"a/../../b", true, "../b"},
        {"c:/../a", true, "c:/../a"},
        {"a/./b", true, "a/b"},
        {"a/.", true, "a"},
        {"a/b/../c", true, "a/c"},
        {"x/a/..", true, "x"},
        {"a/..b/c", true, "a/..b/c"},
        {"///a//b", true, "a/b"},
        {"a/b \r", true, "a/b"},
        {"ram://", true, "ram://"},
        {"ram:///", true, "ram://"},
        {"", true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.out, Norm(c.in, c.keep)) << c.in;
}

TEST(FilePath, NormaliseCutsAt255) {
    std::string longPath(400, 'a');
    EXPECT_EQ(255u, Norm(longPath.c_str(), true).size());
}

TEST(FilePath, DirnameAndJoin) {
    struct D {
        const char* in;
        const char* out;
    } dirs[] = {{"a/b/c", "a/b"}, {"a//b", "a"}, {"//b", "/"}, {"b", ""}, {"ram://x", "ram:"}, {"a\\b", "a"}};
    for (const D& d : dirs) {
        char out[64];
        EXPECT_STREQ(d.out, IwPathGetDirname(d.in, out)) << d.in;
    }
    // Input and output may be the same buffer.
    char same[64] = "a/b/c";
    IwPathGetDirname(same, same);
    EXPECT_STREQ("a/b", same);

    struct J {
        const char* path;
        const char* tail;
        // Counts the whole buffer with its closing zero. With 6, "ab" and "cdef" give the five
        // characters "ab/cd"; with 4, "abc" has no room left and "abcd" is itself cut to "abc".
        int size;
        const char* out;
    } joins[] = {
        {"a", "b", 64, "a/b"},    {"a/", "/b", 64, "a/b"}, {"a/", "b", 64, "a/b"}, {"a", "/b", 64, "a/b"},
        {"", "b", 64, "b"},       {"a", "", 64, "a"},      {"abc", "def", 4, "abc"}, {"abcd", "e", 4, "abc"},
        {"ab", "cdef", 6, "ab/cd"},
    };
    for (const J& j : joins) {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%s", j.path);
        IwPathJoin(buf, j.tail, j.size);
        EXPECT_STREQ(j.out, buf) << j.path << " + " << j.tail;
    }
}

// Stricter than resolving a path: "a/../b" would stay inside the drive but is refused, as a ".."
// part is enough. "a/..b" passes because "..b" is an ordinary name.
TEST(FilePath, ContainedPathsFromOutside) {
    const char* good[] = {"a.txt", "profiles/x.yaml", "ram://langTemp/de.yaml", "a/..b", "rom://x"};
    const char* bad[] = {"../a", "a/../../b", "a/../b", "..", "/etc/passwd", "\\x", "c:/x", "raw:///etc/passwd",
                         "zzz://a", "ram://../x", "ram://a/ram://b", "", nullptr};
    s3eFileInit();
    // Neither folder exists, so the answers rest on the text of the path and the drives known to
    // the module.
    s3eFileSetDrivePath("rom://", "/nonexistent-rom");
    s3eFileSetDrivePath("ram://", "/nonexistent-ram");
    for (const char* p : good) EXPECT_TRUE(s3eFileIsContainedPath(p)) << p;
    for (const char* p : bad) {
        s3eFileGetError();
        EXPECT_FALSE(s3eFileIsContainedPath(p)) << (p ? p : "(null)");
        EXPECT_EQ(S3E_FILE_ERR_INVALID_PATH, s3eFileGetError()) << (p ? p : "(null)");
    }
    s3eFileTerminate();
}

class FileNativePathTest : public FileDrivesTest {};

// Index 2 has no drive here, so its prefix is null, while raw at 3 is a drive whose prefix and
// root are empty strings. Callers must tell the two apart.
TEST_F(FileNativePathTest, DriveIndexPrefixAndRoot) {
    EXPECT_EQ(0, s3eFileGetDriveIndex("ROM://a"));
    EXPECT_EQ(1, s3eFileGetDriveIndex("ram://a"));
    EXPECT_EQ(3, s3eFileGetDriveIndex("raw:///x"));
    EXPECT_EQ(-1, s3eFileGetDriveIndex("cache://a"));  // never registered
    EXPECT_EQ(-1, s3eFileGetDriveIndex("a/b"));
    EXPECT_EQ(-1, s3eFileGetDriveIndex(nullptr));
    EXPECT_STREQ("rom://", s3eFileGetDrivePrefix(0));
    EXPECT_STREQ("", s3eFileGetDrivePrefix(3));
    EXPECT_EQ(nullptr, s3eFileGetDrivePrefix(2));
    EXPECT_EQ(m_ram.Path(), s3eFileGetDriveRoot(1));
    EXPECT_STREQ("", s3eFileGetDriveRoot(3));
    uint32_t before = AssertCount();
    EXPECT_EQ(nullptr, s3eFileGetDrivePrefix(-1));
    EXPECT_EQ(before + 1, AssertCount());
}

TEST_F(FileNativePathTest, NativePathOnDrive) {
    char out[512];
    // Returns 0 on success. The body is normalised before it is joined to the root:
    // "profiles//a/../x.yaml" becomes "profiles/x.yaml".
    ASSERT_EQ(0, s3eFileNativePathOnDrive(out, "ram://profiles//a/../x.yaml", 1, sizeof(out), 1));
    EXPECT_EQ(Ram("profiles/x.yaml"), out);
    ASSERT_EQ(0, s3eFileNativePathOnDrive(out, "ram://", 1, sizeof(out), 1));
    EXPECT_EQ(m_ram.Path(), out);

    for (const char* bad : {"../x", "c:/x", "ram://..", "a/../../x", "ram://a/../../x"}) {
        s3eFileGetError();
        EXPECT_EQ(1, s3eFileNativePathOnDrive(out, bad, 1, sizeof(out), 1)) << bad;
        // A refused path still overwrites the output, so the buffer must not be used without
        // looking at the result.
        EXPECT_STREQ(" <invalid path>", out) << bad;
        EXPECT_EQ(S3E_FILE_ERR_INVALID_PATH, s3eFileGetError()) << bad;
    }
    // "x" names no drive, so the number passed decides, and 5 is not a drive.
    EXPECT_EQ(1, s3eFileNativePathOnDrive(out, "x", 5, sizeof(out), 1));
    EXPECT_EQ(S3E_FILE_ERR_UNAVAIL, s3eFileGetError());
    EXPECT_EQ(1, s3eFileNativePathOnDrive(out, "", 1, sizeof(out), 1));
    EXPECT_EQ(S3E_FILE_ERR_PARAM, s3eFileGetError());
}

TEST_F(FileNativePathTest, EscapingPathsNeverReachTheHost) {
    // The file really exists beside the ram folder, so a zero handle below means the path was
    // refused and not that nothing was found.
    civtest::WriteFile(m_ram / "../outside.txt", "secret");
    EXPECT_EQ(0, s3eFileOpen("ram://../outside.txt", "rb"));
    EXPECT_EQ(0, s3eFileOpen("ram://a/../../outside.txt", "rb"));
    EXPECT_EQ(0, s3eFileOpen("../outside.txt", "rb"));
    EXPECT_EQ(0, s3eFileOpen("ram://../evil.txt", "wb"));
    EXPECT_FALSE(civtest::FileExists(m_ram / "../evil.txt"));
    // An absolute body stays on its drive.
    civtest::WriteFile(Ram("etc/passwd"), "mine");
    EXPECT_EQ("mine", Slurp("ram:///etc/passwd"));
}

TEST_F(FileNativePathTest, FileStringProperties) {
    civtest::WriteFile(Ram("settings.yaml"), "x");
    char out[512];
    ASSERT_NE(nullptr, s3eFileGetFileString("ram://settings.yaml", S3E_FILE_REAL_PATH, out, sizeof(out)));
    EXPECT_EQ(Ram("settings.yaml"), out);
    // Without a prefix the file is searched for, and the answer names the drive that holds it.
    ASSERT_NE(nullptr, s3eFileGetFileString("settings.yaml", S3E_FILE_DRIVE, out, sizeof(out)));
    EXPECT_STREQ("ram://", out);
    s3eFileGetError();
    EXPECT_EQ(nullptr, s3eFileGetFileString("ram://missing.yaml", S3E_FILE_REAL_PATH, out, sizeof(out)));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());
    // The file exists, so the error can only come from the unknown property number.
    EXPECT_EQ(nullptr, s3eFileGetFileString("ram://settings.yaml", 3, out, sizeof(out)));
    EXPECT_EQ(S3E_FILE_ERR_PARAM, s3eFileGetError());
    // A directory answers with its own native path.
    std::filesystem::create_directories(Ram("profiles"));
    ASSERT_NE(nullptr, s3eFileGetFileString("ram://profiles", S3E_FILE_REAL_PATH, out, sizeof(out)));
    EXPECT_EQ(Ram("profiles"), out);
}

TEST_F(FileNativePathTest, ForAccessResolvesReadAndWrite) {
    civtest::WriteFile(Rom("only.txt"), "r");
    char out[512];
    ASSERT_EQ(0, s3eFileNativePathForAccess(out, "only.txt", 9, sizeof(out), 1));
    EXPECT_EQ(Rom("only.txt"), out);
    // This file exists nowhere, yet the call succeeds and picks ram, where it could be created.
    // With 9, as below, a missing file is a failure.
    ASSERT_EQ(0, s3eFileNativePathForAccess(out, "new.txt", 20, sizeof(out), 1));
    EXPECT_EQ(Ram("new.txt"), out);
    EXPECT_EQ(1, s3eFileNativePathForAccess(out, "nothing.txt", 9, sizeof(out), 1));
}

}  // namespace

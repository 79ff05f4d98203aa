#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

using Vesk::String;

namespace {

// Gives each test fresh rom and ram directories as its drives, and a third directory, outside, for
// host files that belong to neither drive.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves the helper. The wrapper makes SetUp fail
        // too, so the test body does not run without its drives.
        ASSERT_NO_FATAL_FAILURE(civtest::StartFileDrives(rom, ram));
    }
    void TearDown() override { civtest::EndOwnFileModule(); }

    // Runs a shell command with its output discarded; 0 means success. The commands join cd with
    // &&, so a failed cd also gives a nonzero result.
    static int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

    // An archive written with minizip itself, so that names can be anything.
    std::string RawArchive(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // Each call overwrites the same file. Earlier archives are unaffected, because callers get
        // the bytes and not the path.
        std::string path = outside / "raw.zip";
        zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
        for (const auto& [name, body] : entries) {
            zip_fileinfo info{};
            zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION);
            zipWriteInFileInZip(z, body.data(), unsigned(body.size()));
            zipCloseFileInZip(z);
        }
        // Closing writes the central directory, so the file can be read back only after this.
        zipClose(z, nullptr);
        return civtest::ReadFile(path);
    }

    civtest::TempDir rom, ram, outside;
};

TEST_F(ArchiveTest, FolderListingPutsFilesBeforeSubFolders)
{
    civtest::WriteFile(ram / "profiles/a/settings", "s");
    civtest::WriteFile(ram / "profiles/b.txt", "b");
    Vesk::FileList list;
    // True descends into subfolders. The listing still puts b.txt ahead of a/settings, although
    // "a" sorts first.
    list.AddDirectory(String("ram://profiles/"), true);
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_STREQ(list.Entries()[0].name.CStr(), "ram://profiles/b.txt");
    EXPECT_STREQ(list.Entries()[1].name.CStr(), "ram://profiles/a/settings");

    // A list made with a base takes paths relative to it; the base shows up in source, as the last
    // check of this test proves.
    Vesk::FileList flat(String("ram://"));
    flat.AddDirectory(String("profiles/"), false);
    // The folder listing has already added this file. Duplicates are kept, which makes three
    // entries: b.txt, a and b.txt again.
    flat.AddFile(String("profiles/b.txt"));
    ASSERT_EQ(flat.Entries().size(), 3u);  // "a" listed as a name, not descended into
    EXPECT_STREQ(flat.Entries()[2].source.CStr(), "ram://profiles/b.txt");
}

TEST_F(ArchiveTest, OurArchivePassesUnzipTest)
{
    // The distinct ending after 5000 equal bytes shows up a body that was cut short.
    civtest::WriteFile(ram / "profiles/p1/settings.v2", std::string(5000, 'x') + "end");
    civtest::WriteFile(ram / "profiles/top.txt", "top");
    Vesk::FileList list(String("ram://"));
    list.AddDirectory(String("profiles/"), true);
    list.AddFile(String("/profiles/top.txt"));  // a leading "/" is not stored
    list.WriteZip("ram://out.zip");
    ASSERT_TRUE(civtest::FileExists(ram / "out.zip"));
    EXPECT_EQ(Run("unzip -t '" + (ram / "out.zip") + "'"), 0);
    // The -o option stops unzip from asking before it replaces a file, as there is nobody to
    // answer.
    EXPECT_EQ(Run("cd '" + outside.Path() + "' && unzip -o '" + (ram / "out.zip") + "'"), 0);
    EXPECT_EQ(civtest::ReadFile(outside / "profiles/p1/settings.v2"), std::string(5000, 'x') + "end");
    EXPECT_EQ(civtest::ReadFile(outside / "profiles/top.txt"), "top");
}

TEST_F(ArchiveTest, UnpacksAnArchiveMadeByZip)
{
    civtest::WriteFile(outside / "src/x/y.yaml", "key: value\n");
    civtest::WriteFile(outside / "src/top.txt", std::string(3000, 'q'));
    // Running zip from inside src stores names relative to it, such as x/y.yaml, which then
    // reappear below langTemp.
    ASSERT_EQ(Run("cd '" + (outside / "src") + "' && zip -r '" + (outside / "made.zip") + "' x top.txt"), 0);
    std::string bytes = civtest::ReadFile(outside / "made.zip");

    Vesk::UnzipReport report = Vesk::UnzipToFolder(bytes.data(), int(bytes.size()), "langTemp/");
    EXPECT_TRUE(report.opened);
    // Only files count: the entry zip -r stores for the folder x is not included.
    EXPECT_EQ(report.filesWritten, 2);
    EXPECT_FALSE(report.stoppedOnError);
    EXPECT_EQ(civtest::ReadFile(ram / "langTemp/x/y.yaml"), "key: value\n");
    EXPECT_EQ(civtest::ReadFile(ram / "langTemp/top.txt"), std::string(3000, 'q'));
}

TEST_F(ArchiveTest, FolderEntriesMakeFolders)
{
    // A name ending in "/" is a folder. The first one comes before a file inside it, so an
    // existing folder must not stop that file; the last one has no files and must be created all
    // the same.
    std::string bytes = RawArchive({{"x/", ""}, {"x/y.yaml", "a: 1\n"}, {"empty/", ""}});
    Vesk::UnzipToFolder(bytes.data(), int(bytes.size()), "langTemp/");
    EXPECT_EQ(civtest::ReadFile(ram / "langTemp/x/y.yaml"), "a: 1\n");
    EXPECT_TRUE(civtest::FileExists(ram / "langTemp/empty"));
}

// Unpacked profiles and language packs are the user's alone: every file
// and every folder the unpacking makes, whatever the umask would give.
TEST_F(ArchiveTest, WhatIsUnpackedIsReadableByItsOwnerOnly)
{
    civtest::CommonUmask umask;
    std::string bytes = RawArchive({{"saves/", ""}, {"saves/game.events", "e"}, {"a/b/state.yaml", "s"}});
    civtest::WriteFile(ram / "dest/stale.yaml", "left world-readable before");
    // Writing over an existing file normally keeps its mode, so starting from 0644 shows that
    // unpacking also tightens files that were already there.
    ASSERT_EQ(0, ::chmod((ram / "dest/stale.yaml").c_str(), 0644));
    const std::string stale = RawArchive({{"stale.yaml", "new"}});
    ASSERT_EQ(2, Vesk::UnzipToFolder(bytes.data(), int(bytes.size()), "dest/").filesWritten);
    ASSERT_EQ(1, Vesk::UnzipToFolder(stale.data(), int(stale.size()), "dest/").filesWritten);
    struct Case {
        const char* path;
        int mode;
    };
    for (const Case& c : {Case{"dest/saves", 0700}, Case{"dest/a", 0700}, Case{"dest/a/b", 0700},
                          Case{"dest/saves/game.events", 0600}, Case{"dest/a/b/state.yaml", 0600},
                          Case{"dest/stale.yaml", 0600}})
        EXPECT_EQ(c.mode, civtest::PermissionsOf(ram / c.path)) << c.path;
    EXPECT_EQ("new", civtest::ReadFile(ram / "dest/stale.yaml"));
}

// Nothing is ever written outside the destination folder.
TEST_F(ArchiveTest, RefusesEntriesThatLeaveTheDestination)
{
    // Covers steps to a parent folder at the start and in the middle, absolute paths, a leading
    // backslash, a drive letter and two drive prefixes. The good entry comes last, so it is
    // written only if refusing the others does not end the unpacking.
    std::string bytes = RawArchive({{"../evil.txt", "1"},
                                    {"a/../../evil2.txt", "2"},
                                    {"/abs.txt", "3"},
                                    {"\\back.txt", "4"},
                                    {"C:/drive.txt", "5"},
                                    {"raw:///tmp/evil3.txt", "6"},
                                    {"ram://other.txt", "7"},
                                    {"fine/ok.txt", "ok"}});
    Vesk::UnzipReport report = Vesk::UnzipToFolder(bytes.data(), int(bytes.size()), "dest/");
    EXPECT_EQ(report.refused, 7);
    EXPECT_EQ(report.filesWritten, 1);
    EXPECT_EQ(civtest::ReadFile(ram / "dest/fine/ok.txt"), "ok");
    // From dest/, "../evil.txt" would land here, directly on the ram drive.
    EXPECT_FALSE(civtest::FileExists(ram / "evil.txt"));
    EXPECT_FALSE(civtest::FileExists(ram.Path() + "/../evil2.txt"));
    EXPECT_FALSE(civtest::FileExists("/abs.txt"));
    EXPECT_FALSE(civtest::FileExists("/tmp/evil3.txt"));
    EXPECT_FALSE(civtest::FileExists(ram / "other.txt"));
    // The name check can also be called without an archive. It rejects a bare "..", a name that
    // ends in one, a colon anywhere and ".." between backslashes.
    for (const char* name : {"..", "a/..", "x:y", "a\\..\\b"}) EXPECT_FALSE(Vesk::IsSafeArchiveEntryName(name)) << name;
    EXPECT_TRUE(Vesk::IsSafeArchiveEntryName("a/b.c"));
}

TEST_F(ArchiveTest, CorruptArchivesFailCleanly)
{
    std::string good = RawArchive({{"one.txt", std::string(4000, 'a')}, {"two.txt", "second"}});

    std::string garbage(500, '\x55');
    EXPECT_FALSE(Vesk::UnzipToFolder(garbage.data(), int(garbage.size()), "g/").opened);
    EXPECT_FALSE(Vesk::UnzipToFolder(good.data(), 30, "t/").opened);  // truncated: no central directory
    // Null data with a length of 0 counts as an archive that does not open.
    EXPECT_FALSE(Vesk::UnzipToFolder(nullptr, 0, "n/").opened);

    // A damaged body fails its check: unpacking stops there.
    std::string damaged = good;
    // XOR with a nonzero mask changes the byte whatever its value was. The directory at the end of
    // the archive stays intact, so the archive still opens and the error appears only during
    // unpacking.
    damaged[60] = char(damaged[60] ^ 0x5a);
    Vesk::UnzipReport report = Vesk::UnzipToFolder(damaged.data(), int(damaged.size()), "d/");
    EXPECT_TRUE(report.opened);
    EXPECT_TRUE(report.stoppedOnError);
    // The entry that failed is not counted as written, and two.txt after it is never reached.
    EXPECT_EQ(report.filesWritten, 0);
    EXPECT_FALSE(civtest::FileExists(ram / "d/two.txt"));
}

}  // namespace

/*
 * Tests directory creation, copying, listing, tree removal, stream transfer and file permissions
 * on the fixture's temporary drives. Most tests set up files with the civtest helpers, call one
 * utility on drive paths and then inspect the result through the host file system, so the code
 * under test does not vouch for itself. Ram, Rom and Tmp give the host paths for that. Several
 * tests end by checking that no handle stayed open or that no error is pending.
 */
#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "engine/core/Archive.h"
#include "tests/platform/FileDrivesFixture.h"

namespace {

using FileUtils = FileDrivesTest;

// Converts to std::string so that whole lists can be compared and printed.
std::vector<std::string> Names(const std::vector<Vesk::String>& list) {
    std::vector<std::string> out;
    for (const Vesk::String& s : list) out.emplace_back(s.CStr());
    return out;
}

TEST_F(FileUtils, CreateRamDirectoriesMakesOnlySeparatedLevels) {
    // Only text followed by a separator counts as a folder, so the trailing slash is what creates
    // "c".
    Vesk::CreateRamDirectories("a/b/c/");
    EXPECT_TRUE(std::filesystem::is_directory(Ram("a/b/c")));
    // Backslashes separate too. "z" has none after it and is taken for a file name, so the folders
    // end at x/y.
    Vesk::CreateRamDirectories("x\\y\\z");
    EXPECT_TRUE(std::filesystem::is_directory(Ram("x/y")));
    EXPECT_FALSE(std::filesystem::exists(Ram("x/y/z")));
    Vesk::CreateRamDirectories("plain");
    EXPECT_FALSE(std::filesystem::exists(Ram("plain")));
    Vesk::CreateRamDirectories("a/b/");  // existing folders are no error
    EXPECT_EQ(0, s3eFileGetError());
}

TEST_F(FileUtils, CopyFileAndDirectory) {
    civtest::WriteFile(Ram("target.txt"), "keep");
    // The source has to be opened before the target is truncated, otherwise a missing source would
    // wipe "keep".
    Vesk::CopyFile("ram://missing.txt", "ram://target.txt");
    EXPECT_EQ("keep", civtest::ReadFile(Ram("target.txt")));
    // The failed open must not leave its error behind for the next caller to find.
    EXPECT_EQ(0, s3eFileGetError());

    civtest::WriteFile(Rom("src/a.txt"), "A");
    civtest::WriteFile(Rom("src/sub/b.bin"), std::string(2000, 'b'));
    // An empty file has no data to copy but must still appear in the target.
    civtest::WriteFile(Rom("src/empty.txt"), "");
    Vesk::CopyFile("rom://src/a.txt", "ram://a_copy.txt");
    EXPECT_EQ("A", civtest::ReadFile(Ram("a_copy.txt")));

    // The target may come with or without a drive and a trailing slash; both forms must land on
    // the ram drive.
    for (const char* target : {"dst", "ram://dst2/"}) {
        Vesk::CopyDirectory("rom://src", target);
        std::string t = target[0] == 'r' ? "dst2/" : "dst/";
        EXPECT_EQ("A", civtest::ReadFile(Ram(t + "a.txt"))) << target;
        EXPECT_EQ(std::string(2000, 'b'), civtest::ReadFile(Ram(t + "sub/b.bin"))) << target;
        EXPECT_TRUE(civtest::FileExists(Ram(t + "empty.txt"))) << target;
    }
    // This folder would appear if the drive prefix were taken for a directory name.
    EXPECT_FALSE(std::filesystem::exists(Ram("ram:")));
    EXPECT_EQ(0, s3eFileOpenCount());
}

TEST_F(FileUtils, ListDirectoryAndExtension) {
    // One file goes on each drive because the listing merges both, in sorted order.
    civtest::WriteFile(Rom("l/b"), "");
    civtest::WriteFile(Ram("l/a"), "");
    civtest::WriteFile(Ram("l/" + std::string(60, 'n')), "");
    // Whole names, however long: a listed name is always the file.
    EXPECT_EQ((std::vector<std::string>{"a", "b", std::string(60, 'n')}), Names(Vesk::ListDirectory("l")));
    EXPECT_TRUE(Vesk::ListDirectory("nothing").empty());

    EXPECT_STREQ("gz", Vesk::GetExtension("archive.tar.gz").CStr());
    // With no dot the whole name comes back, whereas a trailing dot gives an empty extension.
    EXPECT_STREQ("noext", Vesk::GetExtension("noext").CStr());
    EXPECT_STREQ("", Vesk::GetExtension("dot.").CStr());
}

TEST_F(FileUtils, RemoveDirectoryTree) {
    // Takes a host path, not a drive path. A missing tree gives -1 and a removed one gives 1.
    EXPECT_EQ(-1, Vesk::RemoveDirectoryTree(Ram("none").c_str()));
    civtest::WriteFile(Ram("tree/a.txt"), "a");
    civtest::WriteFile(Ram("tree/sub/deeper/b.txt"), "b");
    // A link inside the tree is removed as a link; its target survives.
    civtest::WriteFile(Tmp("outside/keep.txt"), "k");
    // Following this link while deleting would empty a folder outside the tree.
    ASSERT_EQ(0, symlink(Tmp("outside").c_str(), Ram("tree/link").c_str()));
    EXPECT_EQ(1, Vesk::RemoveDirectoryTree(Ram("tree").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Ram("tree")));
    EXPECT_EQ("k", civtest::ReadFile(Tmp("outside/keep.txt")));
}

TEST_F(FileUtils, StreamsRoundTrip) {
    std::stringstream out;
    // The length 7 carries the zero byte into the stream; text handling would stop after "bin".
    out << std::string("bin\0ary", 7);
    Vesk::WriteStreamToFile(out, "ram://s.bin", "wb");
    EXPECT_EQ(std::string("bin\0ary", 7), civtest::ReadFile(Ram("s.bin")));
    std::stringstream in;
    in << "stale";
    // Reading replaces what the stream held instead of appending to "stale". A missing file
    // empties it as well, so old data cannot pass for file content.
    Vesk::ReadFileToStream(in, "s.bin", "rb");
    EXPECT_EQ(std::string("bin\0ary", 7), in.str());
    Vesk::ReadFileToStream(in, "missing.bin", "rb");
    EXPECT_EQ("", in.str());
    std::stringstream nowhere;
    nowhere << "x";
    // The rom drive takes no writes, so the call must leave neither a file nor an open handle.
    Vesk::WriteStreamToFile(nowhere, "rom://nope.bin", "wb");
    EXPECT_FALSE(civtest::FileExists(Rom("nope.bin")));
    EXPECT_EQ(0, s3eFileOpenCount());
}

// Every file saved whole is its owner's alone, also where an earlier run
// left a world-readable temporary file behind.
TEST_F(FileUtils, FilesSavedWholeAreReadableByTheirOwnerOnly) {
    const std::string hostFile = Ram("host.bin");
    struct Case {
        std::string name;
        std::string stale;  // left world-readable by an earlier run
        std::function<bool()> save;
    };
    // The second column names the file each saver writes first: the target itself for the synced
    // one, a ".tmp" neighbour for the atomic ones.
    const std::vector<Case> cases = {
        {"synced.bin", "synced.bin", [] { return Vesk::WriteFileSynced("ram://synced.bin", "a", 1); }},
        {"atomic.bin", "atomic.bin.tmp", [] { return Vesk::SaveFileAtomically("ram://atomic.bin", "b", 1); }},
        {"host.bin", "host.bin.tmp", [&] { return Vesk::SaveHostFileAtomically(hostFile, "c", 1); }},
    };
    for (const auto& [name, stale, save] : cases) {
        civtest::WriteFile(Ram(stale), "stale");
        // Set explicitly because chmod ignores the umask, so the leftover is certain to be
        // readable by others.
        ASSERT_EQ(::chmod(Ram(stale).c_str(), 0644), 0);
        ASSERT_TRUE(save()) << name;
        struct stat info {};
        ASSERT_EQ(::stat(Ram(name).c_str(), &info), 0) << name;
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

// Everything the program makes under its data folder is the user's alone,
// whatever the umask: folders 0700 (profile names show in them), files 0600
// (picture caches and the archives made of a profile included), and a file
// an older build left readable by others is closed to them once written.
TEST_F(FileUtils, WhatTheProgramMakesInItsDataFolderIsItsOwnersAlone) {
    civtest::CommonUmask umask;
    // Succeeds only if the byte is written and the close succeeds. The close comes first in the
    // condition, so a failed write does not leak the handle.
    const auto write = [](const char* path, const char* mode) {
        s3eFileHandle f = s3eFileOpen(path, mode);
        if (!f) return false;
        const bool ok = s3eFileWrite("x", 1, 1, f) == 1;
        return s3eFileClose(f) == 0 && ok;
    };
    // Creating with 0600 is not enough for a file that already exists, because opening it keeps
    // its old mode. These two start at 0644 to cover that case.
    civtest::WriteFile(Ram("older.yaml"), "from an older build");
    ASSERT_EQ(0, ::chmod(Ram("older.yaml").c_str(), 0644));
    civtest::WriteFile(Ram("tmpupload.zip"), "an upload left by an older build");
    ASSERT_EQ(0, ::chmod(Ram("tmpupload.zip").c_str(), 0644));

    ASSERT_EQ(S3E_RESULT_SUCCESS, s3eFileMakeDirectory("ram://profiles"));
    Vesk::CreateRamDirectories("stats/games/");
    // Without a trailing slash "index" is left uncreated, so the next step can write a file of
    // that name.
    Vesk::CreateRamDirectories("ram://cache/pictures/index");
    ASSERT_TRUE(write("ram://cache/pictures/index", "wb"));
    ASSERT_TRUE(write("ram://profiles/log.txt", "ab"));
    ASSERT_TRUE(write("ram://profiles/both.bin", "w+b"));
    ASSERT_TRUE(write("ram://older.yaml", "wb"));
    Vesk::ZipWriter zip;
    ASSERT_TRUE(zip.Open("ram://report.zip", false));
    zip.Close();
    // The same writer is reused after Close, this time over an existing archive that others could
    // read.
    ASSERT_TRUE(zip.Open("ram://tmpupload.zip", false));
    ASSERT_TRUE(zip.AddEntry("profiles/a.yaml"));
    zip.Close();
    struct Case {
        const char* path;
        int mode;
    };
    for (const Case& c : {Case{"profiles", 0700}, Case{"stats", 0700}, Case{"stats/games", 0700},
                          Case{"cache/pictures", 0700}, Case{"cache/pictures/index", 0600},
                          Case{"profiles/log.txt", 0600}, Case{"profiles/both.bin", 0600}, Case{"older.yaml", 0600},
                          Case{"report.zip", 0600}, Case{"tmpupload.zip", 0600}})
        EXPECT_EQ(c.mode, civtest::PermissionsOf(Ram(c.path))) << c.path;
    // The old text must be gone too: "wb" replaces the content as well as the mode.
    EXPECT_EQ("x", civtest::ReadFile(Ram("older.yaml")));
}

}  // namespace

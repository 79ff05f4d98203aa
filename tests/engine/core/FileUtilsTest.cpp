#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/platform/FileDrivesFixture.h"

namespace {

using FileUtils = FileDrivesTest;

std::vector<std::string> Names(const std::vector<Vesk::String>& list) {
    std::vector<std::string> out;
    for (const Vesk::String& s : list) out.emplace_back(s.CStr());
    return out;
}

TEST_F(FileUtils, CreateRamDirectoriesMakesOnlySeparatedLevels) {
    Vesk::CreateRamDirectories("a/b/c/");
    EXPECT_TRUE(std::filesystem::is_directory(Ram("a/b/c")));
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
    Vesk::CopyFile("ram://missing.txt", "ram://target.txt");
    EXPECT_EQ("keep", civtest::ReadFile(Ram("target.txt")));
    EXPECT_EQ(0, s3eFileGetError());

    civtest::WriteFile(Rom("src/a.txt"), "A");
    civtest::WriteFile(Rom("src/sub/b.bin"), std::string(2000, 'b'));
    civtest::WriteFile(Rom("src/empty.txt"), "");
    Vesk::CopyFile("rom://src/a.txt", "ram://a_copy.txt");
    EXPECT_EQ("A", civtest::ReadFile(Ram("a_copy.txt")));

    for (const char* target : {"dst", "ram://dst2/"}) {
        Vesk::CopyDirectory("rom://src", target);
        std::string t = target[0] == 'r' ? "dst2/" : "dst/";
        EXPECT_EQ("A", civtest::ReadFile(Ram(t + "a.txt"))) << target;
        EXPECT_EQ(std::string(2000, 'b'), civtest::ReadFile(Ram(t + "sub/b.bin"))) << target;
        EXPECT_TRUE(civtest::FileExists(Ram(t + "empty.txt"))) << target;
    }
    EXPECT_FALSE(std::filesystem::exists(Ram("ram:")));
    EXPECT_EQ(0, s3eFileOpenCount());
}

TEST_F(FileUtils, ListDirectoryAndExtension) {
    civtest::WriteFile(Rom("l/b"), "");
    civtest::WriteFile(Ram("l/a"), "");
    civtest::WriteFile(Ram("l/" + std::string(60, 'n')), "");
    // Whole names, however long: a listed name is always the file.
    EXPECT_EQ((std::vector<std::string>{"a", "b", std::string(60, 'n')}), Names(Vesk::ListDirectory("l")));
    EXPECT_TRUE(Vesk::ListDirectory("nothing").empty());

    EXPECT_STREQ("gz", Vesk::GetExtension("archive.tar.gz").CStr());
    EXPECT_STREQ("noext", Vesk::GetExtension("noext").CStr());
    EXPECT_STREQ("", Vesk::GetExtension("dot.").CStr());
}

TEST_F(FileUtils, RemoveDirectoryTree) {
    EXPECT_EQ(-1, Vesk::RemoveDirectoryTree(Ram("none").c_str()));
    civtest::WriteFile(Ram("tree/a.txt"), "a");
    civtest::WriteFile(Ram("tree/sub/deeper/b.txt"), "b");
    // A link inside the tree is removed as a link; its target survives.
    civtest::WriteFile(Tmp("outside/keep.txt"), "k");
    ASSERT_EQ(0, symlink(Tmp("outside").c_str(), Ram("tree/link").c_str()));
    EXPECT_EQ(1, Vesk::RemoveDirectoryTree(Ram("tree").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Ram("tree")));
    EXPECT_EQ("k", civtest::ReadFile(Tmp("outside/keep.txt")));
}

TEST_F(FileUtils, StreamsRoundTrip) {
    std::stringstream out;
    out << std::string("bin\0ary", 7);
    Vesk::WriteStreamToFile(out, "ram://s.bin", "wb");
    EXPECT_EQ(std::string("bin\0ary", 7), civtest::ReadFile(Ram("s.bin")));
    std::stringstream in;
    in << "stale";
    Vesk::ReadFileToStream(in, "s.bin", "rb");
    EXPECT_EQ(std::string("bin\0ary", 7), in.str());
    Vesk::ReadFileToStream(in, "missing.bin", "rb");
    EXPECT_EQ("", in.str());
    std::stringstream nowhere;
    nowhere << "x";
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
    const std::vector<Case> cases = {
        {"synced.bin", "synced.bin", [] { return Vesk::WriteFileSynced("ram://synced.bin", "a", 1); }},
        {"atomic.bin", "atomic.bin.tmp", [] { return Vesk::SaveFileAtomically("ram://atomic.bin", "b", 1); }},
        {"host.bin", "host.bin.tmp", [&] { return Vesk::SaveHostFileAtomically(hostFile, "c", 1); }},
    };
    for (const auto& [name, stale, save] : cases) {
        civtest::WriteFile(Ram(stale), "stale");
        ASSERT_EQ(::chmod(Ram(stale).c_str(), 0644), 0);
        ASSERT_TRUE(save()) << name;
        struct stat info {};
        ASSERT_EQ(::stat(Ram(name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

}  // namespace

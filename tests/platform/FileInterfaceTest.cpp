/*
 * Exercises the file interface from both sides: a test prepares or inspects real files through the
 * host folders and does the operation through drive paths. Failed calls are followed by
 * s3eFileGetError, which names the reason, and misuse is also counted through the assertion
 * reports. Most tests use the shared fixture; the FileModule tests start and stop the module
 * themselves, because they check the start, the end and the choice of folders.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/FileDrivesFixture.h"

namespace {

std::vector<std::string> List(const char* path) {
    std::vector<std::string> names;
    s3eFileList* l = s3eFileListDirectory(path);
    if (!l) return {"<none>"};
    char buf[256];
    while (s3eFileListNext(l, buf, sizeof(buf)) == 0) names.push_back(buf);
    s3eFileListClose(l);
    return names;
}

bool WriteAll(const char* path, const char* mode, const std::string& bytes) {
    s3eFileHandle h = s3eFileOpen(path, mode);
    if (!h) return false;
    // Empty content counts as written once the open has succeeded, which is how an empty file is
    // made.
    bool ok = bytes.empty() || s3eFileWrite(bytes.data(), 1, (uint32_t)bytes.size(), h) == bytes.size();
    s3eFileClose(h);
    return ok;
}

using FileInterface = FileDrivesTest;

TEST_F(FileInterface, BarePathsSearchTmpThenRamThenRom) {
    civtest::WriteFile(Rom("both_tmp.txt"), "rom");
    civtest::WriteFile(Tmp("both_tmp.txt"), "tmp");
    civtest::WriteFile(Rom("both_ram.txt"), "rom");
    civtest::WriteFile(Ram("both_ram.txt"), "ram");
    civtest::WriteFile(Rom("rom_only.txt"), "rom");
    EXPECT_EQ("tmp", Slurp("both_tmp.txt"));
    EXPECT_EQ("ram", Slurp("both_ram.txt"));
    EXPECT_EQ("rom", Slurp("rom_only.txt"));
    EXPECT_EQ("rom", Slurp("rom://both_ram.txt"));
    // Unknown drive prefixes fail in the same way as a missing file; they are not taken for bare
    // paths.
    for (const char* missing : {"missing.txt", "zzz://both_ram.txt", "cache://both_ram.txt"}) {
        EXPECT_EQ(0, s3eFileOpen(missing, "rb")) << missing;
        EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError()) << missing;
    }
    EXPECT_EQ(0, s3eFileOpen("zzz://new.txt", "wb"));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());
}

TEST_F(FileInterface, AppendToBarePathCopiesFromRomFirst) {
    civtest::WriteFile(Rom("profiles/x.yaml"), "base;");
    ASSERT_TRUE(WriteAll("profiles/x.yaml", "a", "more"));
    EXPECT_EQ("base;more", civtest::ReadFile(Ram("profiles/x.yaml")));
    EXPECT_EQ("base;", civtest::ReadFile(Rom("profiles/x.yaml")));
    EXPECT_EQ("base;more", Slurp("profiles/x.yaml"));
}

TEST_F(FileInterface, WritesGoToRamAndNeverToRom) {
    EXPECT_EQ(0, s3eFileOpen("rom://x", "wb"));
    EXPECT_EQ(S3E_FILE_ERR_ACCESS, s3eFileGetError());
    EXPECT_FALSE(civtest::FileExists(Rom("x")));
    // No drive has the folder "sub", so the open fails and the folder is not created.
    EXPECT_EQ(0, s3eFileOpen("sub/x", "wb"));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());
    ASSERT_TRUE(WriteAll("x", "w", "top"));
    EXPECT_EQ("top", civtest::ReadFile(Ram("x")));
    // A directory that exists only on "rom://" is made on "ram://" for the write.
    std::filesystem::create_directories(Rom("saves"));
    ASSERT_TRUE(WriteAll("saves/a.events", "wb", "e"));
    EXPECT_EQ("e", civtest::ReadFile(Ram("saves/a.events")));
    // A file opened for update on a read-only drive is refused too.
    civtest::WriteFile(Rom("ro.txt"), "r");
    EXPECT_EQ(0, s3eFileOpen("rom://ro.txt", "r+b"));
    EXPECT_EQ(S3E_FILE_ERR_ACCESS, s3eFileGetError());
}

// A handle is 1000 plus a slot number from 0 to 127. The second open gets 1001 although 1000 is
// free again, so a handle that was just closed is not handed out at once.
TEST_F(FileInterface, HandlesRotateAndRunOutAt129) {
    civtest::WriteFile(Ram("f.txt"), "x");
    s3eFileHandle first = s3eFileOpen("ram://f.txt", "rb");
    EXPECT_EQ(1000, first);
    s3eFileClose(first);
    s3eFileHandle second = s3eFileOpen("ram://f.txt", "rb");
    EXPECT_EQ(1001, second);
    s3eFileClose(second);

    std::vector<s3eFileHandle> open;
    for (int i = 0; i < 128; ++i) {
        s3eFileHandle h = s3eFileOpen("ram://f.txt", "rb");
        ASSERT_NE(0, h) << i;
        open.push_back(h);
    }
    EXPECT_EQ(0, s3eFileOpen("ram://f.txt", "rb"));
    EXPECT_EQ(S3E_FILE_ERR_TOO_MANY, s3eFileGetError());
    // Freed slots come back in counter order, not lowest first.
    s3eFileClose(1005);
    s3eFileClose(1002);
    // 1005 was closed first, yet 1002 comes back first. With both taken, the table is full again.
    EXPECT_EQ(1002, s3eFileOpen("ram://f.txt", "rb"));
    EXPECT_EQ(1005, s3eFileOpen("ram://f.txt", "rb"));
    EXPECT_EQ(0, s3eFileOpen("ram://f.txt", "rb"));

    // 999 and 1128 lie just outside the valid range of 1000 to 1127.
    EXPECT_EQ(1, s3eFileClose(999));
    EXPECT_EQ(1, s3eFileClose(1128));
    EXPECT_EQ(S3E_FILE_ERR_PARAM, s3eFileGetError());
}

TEST_F(FileInterface, ReaderAndWriterOfOneFileConflict) {
    civtest::WriteFile(Ram("a.txt"), "x");
    s3eFileHandle r1 = s3eFileOpen("ram://a.txt", "rb");
    s3eFileHandle r2 = s3eFileOpen("ram://a.txt", "rb");
    EXPECT_NE(0, r1);
    EXPECT_NE(0, r2);
    uint32_t before = AssertCount();
    // The name differs in case and no such file exists, yet it counts as the file being read: the
    // conflict check ignores letter case and comes before anything is created.
    EXPECT_EQ(0, s3eFileOpen("ram://A.txt", "ab"));
    EXPECT_EQ(S3E_FILE_ERR_ACCESS, s3eFileGetError());
    EXPECT_EQ(before + 1, AssertCount());
    // A bare path hashes differently from its prefixed form.
    s3eFileHandle w = s3eFileOpen("a.txt", "ab");
    EXPECT_NE(0, w);
    s3eFileClose(w);
    s3eFileClose(r1);
    s3eFileClose(r2);
}

TEST_F(FileInterface, ModeTexts) {
    civtest::WriteFile(Ram("m.txt"), "abc");
    // Update mode keeps the content: one byte written at the start turns "abc" into "Zbc".
    s3eFileHandle h = s3eFileOpen("ram://m.txt", "rb+");
    ASSERT_NE(0, h);
    EXPECT_EQ(1u, s3eFileWrite("Z", 1, 1, h));
    s3eFileClose(h);
    EXPECT_EQ("Zbc", civtest::ReadFile(Ram("m.txt")));
    for (const char* ok : {"r", "rt", "rb", "rU", "rbU", "r+b", "r+t"}) {
        s3eFileHandle k = s3eFileOpen("ram://m.txt", ok);
        EXPECT_NE(0, k) << ok;
        s3eFileClose(k);
    }
    // The mode must begin with its main letter, and neither a repeated plus nor an unknown letter
    // after it is accepted.
    for (const char* bad : {"x", "rw", "", "r+b+", "r+bx", "br"}) {
        EXPECT_EQ(0, s3eFileOpen("ram://m.txt", bad)) << bad;
        EXPECT_EQ(S3E_FILE_ERR_INVALID_MODE, s3eFileGetError()) << bad;
    }
    // A null argument is a parameter error, unlike an unreadable mode or a path that is too long,
    // which have their own codes.
    EXPECT_EQ(0, s3eFileOpen("ram://m.txt", nullptr));
    EXPECT_EQ(S3E_FILE_ERR_PARAM, s3eFileGetError());
    EXPECT_EQ(0, s3eFileOpen(nullptr, "rb"));
    EXPECT_EQ(S3E_FILE_ERR_PARAM, s3eFileGetError());
    EXPECT_EQ(0, s3eFileOpen(std::string(300, 'a').c_str(), "rb"));
    EXPECT_EQ(S3E_FILE_ERR_INVALID_PATH, s3eFileGetError());
}

TEST_F(FileInterface, TextModeReadsLineEnds) {
    civtest::WriteFile(Ram("t.txt"), std::string("a\r\nb\r", 5));
    // The pair \r\n becomes \n, and a lone \r at the very end of the file is dropped.
    EXPECT_EQ("a\nb", Slurp("ram://t.txt", "r"));
    EXPECT_EQ(std::string("a\r\nb\r", 5), Slurp("ram://t.txt", "rb"));
    civtest::WriteFile(Ram("u.txt"), std::string("x\ry\r\n", 5));
    // A lone \r inside the text is kept, so just the pair and the final \r are treated specially.
    EXPECT_EQ("x\ry\n", Slurp("ram://u.txt", "rt"));
    s3eFileHandle h = s3eFileOpen("ram://t.txt", "r");
    EXPECT_EQ('a', s3eFileGetChar(h));
    EXPECT_EQ('\n', s3eFileGetChar(h));
    EXPECT_EQ('b', s3eFileGetChar(h));
    // One byte is still left here, the final \r, but it yields no character, so the end is
    // reported.
    EXPECT_EQ(-1, s3eFileGetChar(h));
    EXPECT_EQ(S3E_FILE_ERR_EOF, s3eFileGetError());
    s3eFileClose(h);
    // Writing never converts.
    ASSERT_TRUE(WriteAll("ram://w.txt", "w", "a\nb\r\n"));
    EXPECT_EQ("a\nb\r\n", civtest::ReadFile(Ram("w.txt")));
}

TEST_F(FileInterface, ShortReadsSetTheEndUntilASeek) {
    civtest::WriteFile(Ram("ten.bin"), "0123456789");
    s3eFileHandle h = s3eFileOpen("ram://ten.bin", "rb");
    char buf[16];
    EXPECT_EQ(0, s3eFileEOF(h));
    // Ten bytes hold two whole items of four, so the result is 2. The two remaining bytes are
    // consumed as well, which is why the position is 10 and not 8.
    EXPECT_EQ(2u, s3eFileRead(buf, 4, 3, h));
    EXPECT_EQ(1, s3eFileEOF(h));
    EXPECT_EQ(S3E_FILE_ERR_EOF, s3eFileGetError());
    EXPECT_EQ(10, s3eFileTell(h));
    EXPECT_EQ(0, s3eFileSeek(h, 0, S3E_FILESEEK_SET));
    // The seek clears the end mark; moving back is what makes further reading possible.
    EXPECT_EQ(0, s3eFileEOF(h));
    EXPECT_EQ(0u, s3eFileRead(buf, 0, 3, h));
    EXPECT_EQ(0u, s3eFileRead(nullptr, 1, 3, h));
    EXPECT_EQ(S3E_FILE_ERR_PARAM, s3eFileGetError());
    // Seeks: bad origin, negative targets, from the end.
    EXPECT_EQ(1, s3eFileSeek(h, 0, 3));
    EXPECT_EQ(1, s3eFileSeek(h, -1, S3E_FILESEEK_SET));
    // With a size of 10, -11 from the end would be position -1 and is refused. An offset of -3
    // gives position 7, so the next read returns "789".
    EXPECT_EQ(1, s3eFileSeek(h, -11, S3E_FILESEEK_END));
    EXPECT_EQ(0, s3eFileSeek(h, -3, S3E_FILESEEK_END));
    EXPECT_EQ(3u, s3eFileRead(buf, 1, 3, h));
    EXPECT_EQ("789", std::string(buf, 3));
    EXPECT_EQ(10, s3eFileGetSize(h));
    // Asking for the size must not move the position.
    EXPECT_EQ(10, s3eFileTell(h));
    s3eFileClose(h);
    // On a closed handle the end query answers 1, so a loop that reads until the end still stops.
    EXPECT_EQ(1, s3eFileEOF(h));
    EXPECT_EQ(-1, s3eFileTell(h));
    EXPECT_EQ(-1, s3eFileGetSize(h));
}

TEST_F(FileInterface, ReadStringLines) {
    civtest::WriteFile(Ram("l.txt"), "abcdefgh\nab\n");
    s3eFileHandle h = s3eFileOpen("ram://l.txt", "rb");
    char buf[20];
    // The size includes the closing zero, so 5 gives four characters and the rest of the line
    // stays for the next call. The newline is kept as part of the string.
    EXPECT_STREQ("abcd", s3eFileReadString(buf, 5, h));
    EXPECT_STREQ("efgh\n", s3eFileReadString(buf, 20, h));
    // With room for just the zero, the result is an empty string and nothing is consumed. This
    // differs from the null at the end of the file or for a size of 0.
    EXPECT_STREQ("", s3eFileReadString(buf, 1, h));
    EXPECT_STREQ("ab\n", s3eFileReadString(buf, 20, h));
    EXPECT_EQ(nullptr, s3eFileReadString(buf, 20, h));
    EXPECT_EQ(nullptr, s3eFileReadString(buf, 0, h));
    EXPECT_EQ(nullptr, s3eFileReadString(nullptr, 5, h));
    s3eFileClose(h);
}

// Mixed small and large transfers on two files that take the shared buffer
// from each other must give the same bytes as a plain model.
TEST_F(FileInterface, BufferedTransfersMatchAModel) {
    // The fixed seed repeats the same sequence in each run, so a failing step can be reproduced.
    std::mt19937 rng(7);
    std::string modelA, modelB;
    s3eFileHandle a = s3eFileOpen("ram://a.bin", "w+b");
    s3eFileHandle b = s3eFileOpen("ram://b.bin", "wb");
    ASSERT_NE(0, a);
    ASSERT_NE(0, b);
    for (int step = 0; step < 200; ++step) {
        // About a quarter of the writes are 300 to 1199 bytes and the rest 1 to 60, which mixes
        // small and large transfers in one file.
        uint32_t n = (rng() % 4 == 0) ? 300 + rng() % 900 : 1 + rng() % 60;
        std::string chunk(n, '\0');
        for (char& c : chunk) c = (char)('a' + rng() % 26);
        bool toA = rng() % 2;
        ASSERT_EQ(1u, s3eFileWrite(chunk.data(), n, 1, toA ? a : b));
        (toA ? modelA : modelB) += chunk;
        // The position must count bytes already accepted, whether or not they have reached the
        // host file.
        ASSERT_EQ((int32_t)(toA ? modelA : modelB).size(), s3eFileTell(toA ? a : b));
    }
    EXPECT_EQ((int32_t)modelA.size(), s3eFileGetSize(a));
    // Read back a with random sizes and seeks.
    for (int step = 0; step < 100; ++step) {
        // The position is below the size, so at least one byte can be read. Reads running past the
        // end are expected to be cut there, as the minimum below allows.
        uint32_t pos = rng() % modelA.size();
        uint32_t n = (rng() % 3 == 0) ? 512 + rng() % 700 : 1 + rng() % 100;
        ASSERT_EQ(0, s3eFileSeek(a, (int32_t)pos, S3E_FILESEEK_SET));
        std::string got(n, '\0');
        uint32_t read = s3eFileRead(got.data(), 1, n, a);
        ASSERT_EQ(std::min<size_t>(n, modelA.size() - pos), read);
        ASSERT_EQ(modelA.substr(pos, read), got.substr(0, read)) << "step " << step;
    }
    // An overwrite in the middle, then a read after seeking back.
    ASSERT_EQ(0, s3eFileSeek(a, 10, S3E_FILESEEK_SET));
    ASSERT_EQ(1u, s3eFileWrite("XYZ", 3, 1, a));
    modelA.replace(10, 3, "XYZ");
    // The seek follows the overwrite with nothing in between, so the three new bytes must survive
    // the move.
    ASSERT_EQ(0, s3eFileSeek(a, 0, S3E_FILESEEK_SET));
    s3eFileClose(a);
    s3eFileClose(b);
    // Compared after both files are closed, since written bytes may sit in the buffer until then.
    EXPECT_EQ(modelA, civtest::ReadFile(Ram("a.bin")));
    EXPECT_EQ(modelB, civtest::ReadFile(Ram("b.bin")));
}

TEST_F(FileInterface, ReadAfterWriteWithoutSeekKeepsTheWrite) {
    s3eFileHandle h = s3eFileOpen("ram://rw.bin", "w+b");
    ASSERT_EQ(1u, s3eFileWrite("hello", 5, 1, h));
    char c;
    // The position is at the end after the write, so there is nothing to read. What matters is
    // that switching from writing to reading does not lose the five bytes.
    EXPECT_EQ(0u, s3eFileRead(&c, 1, 1, h));
    s3eFileClose(h);
    EXPECT_EQ("hello", civtest::ReadFile(Ram("rw.bin")));
}

TEST_F(FileInterface, PutCharAndWriteOnReadOnlyDrive) {
    civtest::WriteFile(Rom("r.txt"), "r");
    s3eFileHandle h = s3eFileOpen("rom://r.txt", "rb");
    EXPECT_EQ(-1, s3eFilePutChar('x', h));
    EXPECT_EQ(S3E_FILE_ERR_READ_ONLY, s3eFileGetError());
    EXPECT_EQ(0u, s3eFileWrite("x", 1, 1, h));
    EXPECT_EQ(S3E_FILE_ERR_READ_ONLY, s3eFileGetError());
    s3eFileClose(h);
    h = s3eFileOpen("ram://p.txt", "wb");
    // The result is the byte as an unsigned value, 233. As a signed char it would be negative and
    // could be mistaken for the -1 of a failure.
    EXPECT_EQ(0xE9, s3eFilePutChar((char)0xE9, h));
    s3eFileClose(h);
    EXPECT_EQ("\xE9", civtest::ReadFile(Ram("p.txt")));
}

TEST_F(FileInterface, ListingsMergeDrives) {
    civtest::WriteFile(Rom("dir/b.txt"), "");
    civtest::WriteFile(Rom("dir/a.txt"), "");
    civtest::WriteFile(Ram("dir/a.txt"), "");
    civtest::WriteFile(Ram("dir/C.txt"), "");
    std::filesystem::create_directories(Rom("dir/sub"));
    // "a.txt" exists on two drives but is listed once. Names are sorted by byte value, so the
    // capital C comes before the small letters, and folders stand among the files.
    EXPECT_EQ((std::vector<std::string>{"C.txt", "a.txt", "b.txt", "sub"}), List("dir"));
    EXPECT_EQ((std::vector<std::string>{"a.txt", "b.txt", "sub"}), List("rom://dir"));
    // A null path lists the drives themselves.
    EXPECT_EQ((std::vector<std::string>{"ram://", "rom://", "tmp://"}), List(nullptr));
    EXPECT_EQ((std::vector<std::string>{"<none>"}), List("nothere"));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());

    s3eFileSetKeepCase(false);
    // Without kept case the names come back in small letters, and they are sorted in that form:
    // "C.txt" is now last.
    EXPECT_EQ((std::vector<std::string>{"a.txt", "c.txt"}), List("ram://dir"));
    s3eFileSetKeepCase(true);

    s3eFileList* lists[4];
    // Four listings may be open at once. The fifth fails with a report until one is closed.
    for (auto& l : lists) ASSERT_NE(nullptr, l = s3eFileListDirectory("dir"));
    uint32_t before = AssertCount();
    EXPECT_EQ(nullptr, s3eFileListDirectory("dir"));
    EXPECT_EQ(S3E_FILE_ERR_TOO_MANY, s3eFileGetError());
    EXPECT_EQ(before + 1, AssertCount());
    for (auto* l : lists) EXPECT_EQ(0, s3eFileListClose(l));
    before = AssertCount();
    // A second close is recognised and fails, and so does reading on from a closed listing.
    EXPECT_EQ(1, s3eFileListClose(lists[0]));
    EXPECT_EQ(S3E_FILE_ERR_PARAM, s3eFileGetError());
    char buf[8];
    EXPECT_EQ(1, s3eFileListNext(lists[0], buf, sizeof(buf)));
}

TEST_F(FileInterface, FileIntProperties) {
    civtest::WriteFile(Rom("cfg/only.yaml"), "12345");
    std::filesystem::create_directories(Ram("d"));
    EXPECT_EQ(1, s3eFileGetFileInt("cfg/only.yaml", S3E_FILE_ISFILE));
    EXPECT_EQ(0, s3eFileGetFileInt("cfg/only.yaml", S3E_FILE_ISDIR));
    EXPECT_EQ(1, s3eFileGetFileInt("d", S3E_FILE_ISDIR));
    EXPECT_EQ(5, s3eFileGetFileInt("cfg/only.yaml", S3E_FILE_SIZE));
    EXPECT_EQ(0, s3eFileGetFileInt("rom://cfg/only.yaml", S3E_FILE_ISWRITABLE));
    EXPECT_FALSE(civtest::FileExists(Ram("cfg/only.yaml")));
    // The writable query on a bare path copies the file to "ram://".
    EXPECT_EQ(1, s3eFileGetFileInt("cfg/only.yaml", S3E_FILE_ISWRITABLE));
    EXPECT_EQ("12345", civtest::ReadFile(Ram("cfg/only.yaml")));
    EXPECT_EQ(-1, s3eFileGetFileInt("missing", S3E_FILE_ISWRITABLE));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());
    EXPECT_EQ(-1, s3eFileGetFileInt("missing", S3E_FILE_SIZE));
    EXPECT_EQ(-1, s3eFileGetFileInt(nullptr, S3E_FILE_SIZE));
    // An unknown property number is a parameter error even though the folder exists.
    EXPECT_EQ(-1, s3eFileGetFileInt("d", 7));
    EXPECT_EQ(S3E_FILE_ERR_PARAM, s3eFileGetError());

    // The free space of "rom://" is 0; "ram://" reports something, and so
    // does a bare folder found in the working folder.
    EXPECT_EQ(0, s3eFileGetFileInt("rom://cfg", S3E_FILE_SPACE_FREE));
    std::filesystem::create_directories(Rom("romdir"));
    EXPECT_GT(s3eFileGetFileInt("romdir", S3E_FILE_SPACE_FREE), 0);
    EXPECT_EQ(0, s3eFileGetFileInt("rom://romdir", S3E_FILE_SPACE_FREE));
    EXPECT_GT(s3eFileGetFileInt("ram://d", S3E_FILE_SPACE_TOTAL), 0);
    EXPECT_EQ(1, s3eFileGetInt(S3E_FILE_ROM_EXISTS));
    EXPECT_GT(s3eFileGetInt(S3E_FILE_TOTAL_SPACE), 0);
    EXPECT_EQ(-1, s3eFileGetInt(9));

    // Sets the modification time to zero seconds since 1970. Zero is then a real answer, distinct
    // from the -1 that reports a failure.
    struct timespec times[2] = {{0, 0}, {0, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, Ram("d").c_str(), times, 0));
    EXPECT_EQ(0, s3eFileGetFileInt("ram://d", S3E_FILE_MODIFIED_DATE));
}

TEST_F(FileInterface, DeleteRenameAndMakeDirectory) {
    civtest::WriteFile(Ram("a.txt"), "a");
    civtest::WriteFile(Ram("b.txt"), "b");
    civtest::WriteFile(Rom("r.txt"), "r");
    // Renaming does not replace an existing target; both files stay as they are.
    EXPECT_EQ(1, s3eFileRename("ram://a.txt", "ram://b.txt"));
    EXPECT_EQ(S3E_FILE_ERR_EXISTS, s3eFileGetError());
    EXPECT_EQ(1, s3eFileRename("ram://none.txt", "ram://c.txt"));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());
    // A path that climbs out of its drive with ".." is refused.
    EXPECT_EQ(1, s3eFileRename("tmp://../x", "ram://c.txt"));
    // The source lies on the read-only drive, and a rename would have to remove it there.
    EXPECT_EQ(1, s3eFileRename("rom://r.txt", "ram://c.txt"));
    EXPECT_EQ(S3E_FILE_ERR_ACCESS, s3eFileGetError());
    EXPECT_EQ(0, s3eFileRename("ram://a.txt", "ram://c.txt"));
    EXPECT_EQ("a", civtest::ReadFile(Ram("c.txt")));
    // Renaming a file to its own name succeeds, although the target exists.
    EXPECT_EQ(0, s3eFileRename("ram://c.txt", "ram://c.txt"));

    EXPECT_EQ(0, s3eFileDelete("ram://c.txt"));
    EXPECT_FALSE(civtest::FileExists(Ram("c.txt")));
    EXPECT_EQ(1, s3eFileDelete("ram://c.txt"));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());
    EXPECT_EQ(1, s3eFileDelete("rom://r.txt"));
    EXPECT_EQ(S3E_FILE_ERR_ACCESS, s3eFileGetError());
    EXPECT_EQ(1, s3eFileDelete("r.txt"));  // bare deletes look on "ram://" only
    EXPECT_TRUE(civtest::FileExists(Rom("r.txt")));

    EXPECT_EQ(0, s3eFileMakeDirectory("new"));
    EXPECT_EQ(1, s3eFileGetFileInt("ram://new", S3E_FILE_ISDIR));
    EXPECT_EQ(1, s3eFileMakeDirectory("new"));
    EXPECT_EQ(S3E_FILE_ERR_EXISTS, s3eFileGetError());
    // The parent folder is missing and is not made along the way.
    EXPECT_EQ(1, s3eFileMakeDirectory("ram://x/y"));
    EXPECT_EQ(S3E_FILE_ERR_NOT_FOUND, s3eFileGetError());
    EXPECT_TRUE(s3eFileCheckExists("ram://b.txt"));
    // The existence check is for files: the folder "new" is there but does not count.
    EXPECT_FALSE(s3eFileCheckExists("ram://new"));
}

TEST_F(FileInterface, RomNamesMatchAnyLetterCase) {
    civtest::WriteFile(Rom("Data/Cards/CivilCards.yaml"), "cards");
    EXPECT_EQ("cards", Slurp("rom://data/cards/civilcards.yaml"));
    EXPECT_EQ("cards", Slurp("DATA/cards/CIVILCARDS.yaml"));
    EXPECT_EQ(1, s3eFileGetFileInt("data/CARDS", S3E_FILE_ISDIR));
    // The folder is found in any letter case, but the listing shows names as they are stored.
    EXPECT_EQ((std::vector<std::string>{"CivilCards.yaml"}), List("rom://data/cards"));
    // With kept case off the request is altered before the lookup, and the file with capitals must
    // still be found.
    s3eFileSetKeepCase(false);
    EXPECT_EQ("cards", Slurp("Data/Cards/CivilCards.yaml"));
    s3eFileSetKeepCase(true);
    // "ram://" is the user's own folder: its names are exact.
    civtest::WriteFile(Ram("Saved.txt"), "s");
    EXPECT_EQ("<none>", Slurp("ram://saved.txt"));
    // A file added later is still found.
    civtest::WriteFile(Rom("Data/Cards/Later.yaml"), "later");
    EXPECT_EQ("later", Slurp("rom://data/cards/later.yaml"));
}

TEST_F(FileInterface, RemovingADriveClosesItsFiles) {
    civtest::WriteFile(Tmp("t.txt"), "t");
    s3eFileHandle h = s3eFileOpen("tmp://t.txt", "rb");
    s3eFileHandle w = s3eFileOpen("tmp://w.txt", "wb");
    ASSERT_EQ(1u, s3eFileWrite("w", 1, 1, w));
    ASSERT_EQ(2, s3eFileOpenCount());
    EXPECT_EQ(0, s3eFileRemoveDrive(4));
    EXPECT_EQ(0, s3eFileOpenCount());
    EXPECT_EQ("w", civtest::ReadFile(Tmp("w.txt")));
    EXPECT_EQ(1, s3eFileClose(h));
    EXPECT_EQ(-1, s3eFileGetDriveIndex("tmp://t.txt"));
    uint32_t before = AssertCount();
    EXPECT_EQ(1, s3eFileRemoveDrive(4));
    EXPECT_EQ(before + 1, AssertCount());
}

TEST_F(FileInterface, NullFolderRemovesABuiltInDrive) {
    uint32_t before = AssertCount();
    EXPECT_EQ(0, s3eFileSetDrivePath("tmp://", nullptr));
    EXPECT_EQ(before, AssertCount());
    EXPECT_EQ(-1, s3eFileGetDriveIndex("tmp://a"));
    // A drive that is not there cannot be removed: the removal asserts.
    EXPECT_EQ(1, s3eFileSetDrivePath("tmp://", nullptr));
    EXPECT_EQ(1, s3eFileSetDrivePath("rst://", nullptr));
    EXPECT_EQ(before + 2, AssertCount());
    EXPECT_EQ(1, s3eFileSetDrivePath("zzz://", nullptr));
    EXPECT_EQ(before + 2, AssertCount());
}

TEST_F(FileInterface, HostTruncateErrors) {
    civtest::WriteFile(Ram("t.bin"), "0123456789");
    std::filesystem::create_directories(Ram("dir"));
    // The function is taken from the drive's type and called directly, so the drive has to be
    // passed along with the full path.
    s3eFileDrive* ram = &g_s3eFileGlobals.m_Drives[S3E_FILE_DRIVE_RAM];
    auto truncate = ram->m_Type->m_Truncate;
    ASSERT_NE(nullptr, truncate);
    EXPECT_EQ(0, truncate(ram, "ram://t.bin", 4));
    EXPECT_EQ("0123", civtest::ReadFile(Ram("t.bin")));
    struct Case {
        const char* path;
        int64_t length;
        int error;
    } cases[] = {
        {"ram://missing.bin", 0, S3E_FILE_ERR_NOT_FOUND},  // cannot be opened
        {"ram://dir", 0, S3E_FILE_ERR_NOT_FOUND},          // a folder does not open as a file
        {"ram://t.bin", -1, S3E_FILE_ERR_DEVICE},          // cannot move there
    };
    for (const Case& c : cases) {
        // Clears the error left by the previous case, so the code checked below belongs to this
        // one.
        s3eFileGetError();
        EXPECT_EQ(1, truncate(ram, c.path, c.length)) << c.path;
        EXPECT_EQ(c.error, s3eFileGetError()) << c.path;
    }
}

TEST_F(FileInterface, RawDrivePassesNativePaths) {
    civtest::WriteFile(Tmp("raw.txt"), "raw");
    // Everything after the prefix is the host path itself, so an absolute path gives three slashes
    // in a row.
    std::string raw = "raw://" + Tmp("raw.txt");
    EXPECT_EQ("raw", Slurp(raw.c_str()));
    char out[512];
    ASSERT_NE(nullptr, s3eFileGetFileString(raw.c_str(), S3E_FILE_REAL_PATH, out, sizeof(out)));
    EXPECT_EQ(Tmp("raw.txt"), out);
}

TEST(FileModule, OpenBeforeStartFails) {
    // Ends the module in case another test left it running.
    s3eFileTerminate();
    EXPECT_EQ(0, s3eFileOpen("ram://x", "rb"));
    EXPECT_EQ(S3E_FILE_ERR_UNINITIALISED, s3eFileGetError());
}

// --- drive set-up ------------------------------------------------------------

std::map<std::string, std::string> g_settings;
// Stands in for the configuration lookup: 0 means found and 1 means absent. The caller must
// provide 1024 bytes; longer values are cut to fit.
int FakeString(const char* name, char* out) {
    auto it = g_settings.find(name);
    if (it == g_settings.end()) return 1;
    std::snprintf(out, 1024, "%s", it->second.c_str());
    return 0;
}
// The default applies just when the name is absent. A present value other than "1" is false.
bool FakeBool(const char* name, bool def) {
    auto it = g_settings.find(name);
    return it == g_settings.end() ? def : it->second == "1";
}

TEST_F(FileInterface, ExtraDrivesFromTheConfiguration) {
    civtest::TempDir extra;
    std::filesystem::create_directories(extra / "e0");
    std::filesystem::create_directories(extra / "e1");
    civtest::WriteFile(extra / "e1/x.txt", "e1");
    g_settings = {{"FileExtraDrive0ID", "ext0://"},     {"FileExtraDrive0Prefix", extra / "e0"},
                  {"FileExtraDrive1ID", "ext1://"},     {"FileExtraDrive1Prefix", extra / "e1"},
                  {"FileExtraDrive3ID", "ext3://"},     {"FileExtraDrive3Prefix", extra / "e0"},
                  {"FileUseCase", "0"}};
    // Drives are numbered without gaps: entry 2 is missing, so entry 3 is not read although it is
    // complete. The first two land in slots 6 and 7, after the built-in drives.
    s3eFileReadDriveConfig(FakeString, FakeBool);
    EXPECT_EQ(6, s3eFileGetDriveIndex("ext0://a"));
    // Drive prefixes match in any letter case.
    EXPECT_EQ(7, s3eFileGetDriveIndex("EXT1://a"));
    EXPECT_EQ(-1, s3eFileGetDriveIndex("ext3://a"));
    EXPECT_FALSE(s3eFileGetKeepCase());
    // "FileUseCase" is "0", so the requested name is turned into small letters and finds "x.txt".
    EXPECT_EQ("e1", Slurp("ext1://X.TXT"));
    // Bare paths stay on the built-in drives.
    EXPECT_EQ("<none>", Slurp("x.txt"));

    // Slots 8..10 fill up; the sixth extra drive finds none.
    for (const char* p : {"a://", "b://", "c://"}) EXPECT_EQ(0, s3eFileAddExtraDrive(p, (extra / "e0").c_str()));
    uint32_t before = AssertCount();
    // Slots 6 to 10 now hold the two configured drives and the three added by hand, so this one is
    // refused with a report.
    g_settings = {{"FileExtraDrive0ID", "f://"}, {"FileExtraDrive0Prefix", extra / "e0"}};
    s3eFileReadDriveConfig(FakeString, FakeBool);
    EXPECT_EQ(before + 1, AssertCount());
    EXPECT_EQ(1, s3eFileAddExtraDrive("g://", "/no/such/folder"));

    before = AssertCount();
    // The entry has an ID but no Prefix, which gives one report.
    g_settings = {{"FileExtraDrive0ID", "h://"}};
    s3eFileReadDriveConfig(FakeString, FakeBool);
    EXPECT_EQ(before + 1, AssertCount());
}

TEST_F(FileInterface, DataDirIsRam) {
    civtest::WriteFile(Rom("a.txt"), "a");
    g_settings = {{"DataDirIsRAM", "1"}};
    s3eFileReadDriveConfig(FakeString, FakeBool);
    EXPECT_EQ("a", Slurp("ram://a.txt"));
    EXPECT_EQ(-1, s3eFileGetDriveIndex("rom://a.txt"));
    EXPECT_TRUE(s3eFileGetKeepCase());
}

TEST(FileModule, DataPathsAndPrivateTempDrive) {
    civtest::TempDir work, tmpRoot;
    // The working folder and TMPDIR belong to the whole process, so both are saved here and put
    // back at the end.
    std::string oldCwd = std::filesystem::current_path();
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because the text behind the pointer may change with setenv. Later the pointer is just
    // compared with null, to tell an unset variable from one that was set.
    std::string savedTmp = oldTmp ? oldTmp : "";
    // Has to be set before the temporary drive is set up, which picks its place from it.
    setenv("TMPDIR", tmpRoot.Path().c_str(), 1);
    std::filesystem::current_path(work.Path());

    s3eFileInit();
    EXPECT_TRUE(s3eFileSetUpDataDrives());
    s3eFileSetupTempDrive();
    EXPECT_EQ(work.Path(), s3eFileGetDriveRoot(0));
    EXPECT_EQ(work / "data_ram", s3eFileGetDriveRoot(1));
    EXPECT_TRUE(std::filesystem::is_directory(work / "data_ram"));
    std::string temp = s3eFileGetDriveRoot(4);
    // rfind with start 0 returns 0 exactly when the text begins with the given folder.
    EXPECT_EQ(0u, temp.rfind(tmpRoot.Path() + "/", 0)) << temp;
    struct stat st;
    ASSERT_EQ(0, stat(temp.c_str(), &st));
    EXPECT_EQ(0700u, st.st_mode & 0777);
    // The file used to test whether the folder can be written must not be left behind.
    EXPECT_FALSE(civtest::FileExists(temp + "/_velk_temp_test_"));
    ASSERT_TRUE(WriteAll("tmp://scratch.bin", "wb", "s"));
    EXPECT_EQ("s", FileDrivesTest::Slurp("scratch.bin"));
    s3eFileTerminate();
    // Ending the module deletes the temporary folder together with the scratch file in it.
    EXPECT_FALSE(std::filesystem::exists(temp));

    // Leaves the work folder before its TempDir object is destroyed.
    std::filesystem::current_path(oldCwd);
    if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
    else unsetenv("TMPDIR");
}

// The data folder is its user's alone whatever the umask: made 0700, and one
// an older build made readable by others is closed to them at start.
TEST(FileModule, TheDataFolderIsPrivate) {
    civtest::CommonUmask umask;
    civtest::TempDir made, older;
    std::filesystem::create_directory(older / "data_ram");
    // The mode is set with chmod because the one given at creation is reduced by the umask; this
    // way the older folder starts at exactly 0755.
    ASSERT_EQ(0, chmod((older / "data_ram").c_str(), 0755));
    const std::string oldCwd = std::filesystem::current_path();
    // The first pass lets the module create "data_ram"; the second finds one already there with
    // wider permissions. Both must end at 0700.
    for (const civtest::TempDir* work : {&made, &older}) {
        std::filesystem::current_path(work->Path());
        s3eFileInit();
        EXPECT_TRUE(s3eFileSetUpDataDrives());
        s3eFileTerminate();
        EXPECT_EQ(0700, civtest::PermissionsOf(*work / "data_ram")) << (work == &made ? "made" : "older");
    }
    std::filesystem::current_path(oldCwd);
}

}  // namespace

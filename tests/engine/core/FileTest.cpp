/*
 * Exercises the file class on temporary drives and, through replaceable hooks, on web addresses.
 * Local files go through open, read, write and close, with errors and the count of open handles
 * checked along the way. For web addresses FakeNet plays the network: Open starts a request,
 * Update is pumped until CompleteDownload hands over a body file, and reading then works as for a
 * local file. The hooks are static state, so the test that installs them also removes them.
 */
#include "engine/core/File.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/FileDrivesFixture.h"

namespace {

using EngineFile = FileDrivesTest;

TEST(EngineFileUrl, WebAddressTest) {
    struct Case {
        const char* text;
        bool url;
    } cases[] = {
        {"http://a.b", true},       {"http://a.", false},   {"https://x.org", true}, {"HTTP://abc", true},
        {"Http://abc.org", false},  {"ftp://abc.org", false}, {"httpxx://abc.org", false}, {"https:abcde", true}, {"profiles/a.yaml", false},
    };
    // The scheme may be all lowercase or all uppercase but not mixed, and "https:abcde" shows that
    // the slashes are not required.
    for (const Case& c : cases) EXPECT_EQ(c.url, Vesk::File::IsUrl(c.text, (int)std::strlen(c.text))) << c.text;
    EXPECT_FALSE(Vesk::File::IsUrl(nullptr, 12));
}

TEST_F(EngineFile, OpenReadWriteClose) {
    civtest::WriteFile(Ram("a.bin"), std::string(100, 'x'));
    Vesk::File withPath("ram://a.bin");
    int calls = 0;
    // Runs once, inside Open, and returns 0 because the file is already open by then.
    withPath.SetCompletionCallback([](Vesk::File* f, void* user) { ++*static_cast<int*>(user); return f->IsOpen() ? 0 : 1; },
                                   &calls);
    // A null path falls back to the one given to the constructor; the object without one fails
    // with kNoPath further down.
    ASSERT_TRUE(withPath.Open(nullptr, "rb", false));
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(withPath.IsDone());
    EXPECT_EQ(100, withPath.GetSize());
    int32_t handle = withPath.GetHandle();
    // A refused second open must leave the current handle in place, or the first file would leak.
    EXPECT_FALSE(withPath.Open("ram://a.bin", "rb", false));
    EXPECT_EQ(Vesk::File::kAlreadyOpen, withPath.GetError());
    EXPECT_EQ(handle, withPath.GetHandle());

    char buf[100];
    ASSERT_TRUE(withPath.Read(buf, 60));
    // A read that cannot be filled closes the file, which is why the size turns to -1 and even a
    // one-byte read fails afterwards.
    EXPECT_FALSE(withPath.Read(buf, 100));  // only 40 left
    EXPECT_FALSE(withPath.IsOpen());
    EXPECT_EQ(-1, withPath.GetSize());
    EXPECT_FALSE(withPath.Read(buf, 1));

    Vesk::File none;
    EXPECT_FALSE(none.Open(nullptr, "rb", false));
    EXPECT_EQ(Vesk::File::kNoPath, none.GetError());
    EXPECT_FALSE(none.Open("ram://a.bin", nullptr, false));
    EXPECT_EQ(Vesk::File::kNoMode, none.GetError());
    EXPECT_FALSE(none.Open("ram://missing.bin", "rb", false));
    EXPECT_EQ(Vesk::File::kOpenFailed, none.GetError());

    {
        Vesk::File out;
        // A path without a drive is written to the ram drive.
        ASSERT_TRUE(out.Open("saved.bin", "wb", false));
        EXPECT_TRUE(out.Write("abc", 3));
        EXPECT_FALSE(none.Write("abc", 3));
    }  // closed by the destructor
    EXPECT_EQ("abc", civtest::ReadFile(Ram("saved.bin")));
    EXPECT_EQ(0, s3eFileOpenCount());
}

TEST_F(EngineFile, StaticHelpers) {
    civtest::WriteFile(Ram("d.txt"), "d");
    EXPECT_TRUE(Vesk::File::Exists("d.txt"));
    // The result is true on failure: the first call removes the file and returns false, the second
    // finds nothing and returns true.
    EXPECT_FALSE(Vesk::File::Delete("ram://d.txt"));
    EXPECT_FALSE(Vesk::File::Exists("d.txt"));
    EXPECT_TRUE(Vesk::File::Delete("ram://d.txt"));

    Vesk::File::CreateEmpty("ram://marker");
    EXPECT_TRUE(civtest::FileExists(Ram("marker")));
    EXPECT_EQ("", civtest::ReadFile(Ram("marker")));

    // A path that exists nowhere maps to the ram drive, where it could be created; one found only
    // on the rom drive maps there.
    EXPECT_EQ(Ram("profiles/new.yaml"), std::string(Vesk::File::NativePath("profiles/new.yaml").CStr()));
    civtest::WriteFile(Rom("shipped.yaml"), "s");
    EXPECT_EQ(Rom("shipped.yaml"), std::string(Vesk::File::NativePath("shipped.yaml").CStr()));
}

// A stand-in for the networking side: the download finishes on the third
// update with its body in a "ram://" file.
struct FakeNet {
    static inline int updates = 0;
    static inline int destroyed = 0;
    static inline Vesk::File* pending = nullptr;
    static Vesk::HttpRequest* Start(Vesk::File& file, Vesk::HttpRequest* existing) {
        pending = &file;
        // Any non-null pointer serves as the request here, since the fake never dereferences it.
        return existing ? existing : reinterpret_cast<Vesk::HttpRequest*>(&pending);
    }
    static void Update() {
        if (++updates == 3 && pending) {
            // The File takes over this handle; the open count of 0 at the end of the test shows
            // that it gets closed.
            pending->CompleteDownload(0, s3eFileOpen("ram://body.bin", "rb"));
            pending = nullptr;
        }
    }
    static void Destroy(Vesk::HttpRequest*) { ++destroyed; }
};

TEST_F(EngineFile, WebAddressesGoThroughTheDownloadSeam) {
    {
        Vesk::File web;
        EXPECT_FALSE(web.Open("https://example.org/a", "rb", true));  // no networking: fails, never hangs
        EXPECT_EQ(Vesk::File::kOpenFailed, web.GetError());
    }
    civtest::WriteFile(Ram("body.bin"), "payload");
    // Installed by address, so the table is static and outlives its use.
    static const Vesk::File::DownloadHooks hooks = {FakeNet::Start, FakeNet::Update, FakeNet::Destroy};
    Vesk::File::SetDownloadHooks(&hooks);
    {
        Vesk::File web("https://example.org/a");
        // Unlike a local file, a web address needs no mode. Open returns after the third Update
        // has delivered the body.
        ASSERT_TRUE(web.Open(nullptr, nullptr, true));
        EXPECT_EQ(3, FakeNet::updates);
        EXPECT_NE(nullptr, web.GetRequest());
        char buf[7];
        ASSERT_TRUE(web.Read(buf, 7));
        EXPECT_EQ("payload", std::string(buf, 7));
    }
    EXPECT_EQ(1, FakeNet::destroyed);
    // Left installed, the hooks would reach into later tests.
    Vesk::File::SetDownloadHooks(nullptr);
    EXPECT_EQ(0, s3eFileOpenCount());
}

}  // namespace

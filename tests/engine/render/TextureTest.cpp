// Textures: regions and their coordinates, GPU textures, file and web
// address loading, the heaps' free pages given back off the frame.
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/File.h"
#include "engine/core/RefCount.h"
#include "engine/app/resources/ResTexture.h"
#include "tools/imagegen/ImageFiles.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Vesk;
using civtest::SolidImage;

namespace {

// Fixture that makes a recording device the global render device, so each texture a test creates
// leaves its pixels, format and live count in memory for checking.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { SetRenderDevice(&device); }
    // The global pointer is cleared while the device member still exists, and after the test
    // body's own textures have gone.
    void TearDown() override { SetRenderDevice(nullptr); }
    RecordingRenderDevice device;
};

TEST_F(TextureTest, AtlasRegionBoundsAndCoordinates)
{
    SolidImage img(256, 256, 0xFFFFFFFF);
    RefPtr<Texture> atlas = new Texture(img.desc);
    // A region of 30 x 40 at (10, 20) ends at 10 + 30 = 40 and 20 + 40 = 60. Rotation swaps only
    // top and bottom, 60 and 20; width and height are reported unrotated.
    struct Case {
        bool rotated;
        uint32_t left, top, right, bottom;
    } const cases[] = {{false, 10, 20, 40, 60}, {true, 10, 60, 40, 20}};
    for (const Case& c : cases) {
        RefPtr<Texture> region = new Texture(atlas, 10, 20, 30, 40, c.rotated);
        EXPECT_EQ(c.left, region->GetLeft());
        EXPECT_EQ(c.top, region->GetTop());
        EXPECT_EQ(c.right, region->GetRight());
        EXPECT_EQ(c.bottom, region->GetBottom());
        EXPECT_EQ(c.rotated, region->IsRotated());
        EXPECT_EQ(30, region->GetWidth());
        EXPECT_EQ(40, region->GetHeight());
        // A region shares its atlas's GPU-side object and must not count as its owner, or that
        // object would have two.
        EXPECT_EQ(atlas->GetNative(), region->GetNative());
        EXPECT_FALSE(region->OwnsNative());
    }
    RefPtr<Texture> region = new Texture(atlas, 0, 0, 128, 64, false);
    const Vec2* uv = region->GetUVs();
    // A tenth of a texel of the 256 wide atlas: 1 / 256 / 10. Region coordinates are pulled in by
    // this much on each side, so the right edge is 128 / 256 - t and the bottom edge 64 / 256 - t.
    const float t = 1.0f / 2560;
    EXPECT_FLOAT_EQ(t, uv[0].x);
    EXPECT_FLOAT_EQ(t, uv[0].y);
    EXPECT_FLOAT_EQ(0.5f - t, uv[2].x);
    EXPECT_FLOAT_EQ(0.25f - t, uv[2].y);
    // The corners run round the rectangle: 0 is left top, 1 right top, 2 right bottom, 3 left
    // bottom.
    EXPECT_FLOAT_EQ(uv[2].x, uv[1].x);
    EXPECT_FLOAT_EQ(uv[0].y, uv[1].y);
    EXPECT_FLOAT_EQ(uv[0].x, uv[3].x);
    EXPECT_FLOAT_EQ(uv[2].y, uv[3].y);
}

TEST_F(TextureTest, ARegionKeepsItsAtlasAlive)
{
    SolidImage img(8, 8, 0xFFFFFFFF);
    Texture* atlas = new Texture(img.desc);
    RefPtr<Texture> hold = atlas;
    RefPtr<Texture> region = new Texture(atlas, 0, 0, 4, 4, false);
    // Only the region's own reference holds the atlas from here on. The raw pointer above is not
    // used again, since the atlas goes with the region.
    hold.Reset();
    EXPECT_EQ(1u, device.LiveTextureCount());
    EXPECT_EQ(8, region->GetNative()->GetWidth());
    // Letting go of the region drops the last reference to the atlas, and with it the one GPU
    // texture.
    region.Reset();
    EXPECT_EQ(0u, device.LiveTextureCount());
}

TEST_F(TextureTest, TexturesMadeInMemory)
{
    // Three bytes of one RGB pixel, pitch 0: the upload takes width x height pixels.
    uint8_t rgb[3] = {1, 2, 3};
    ImageDesc one;
    one.Fill(1, 1, 0, kPixelRGB8, rgb);
    RefPtr<Texture> t = new Texture(one);
    const RecordedTexture* r = device.GetTexture(t->GetNative()->GetHandle());
    ASSERT_NE(nullptr, r);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3}), r->pixels);
    EXPECT_EQ(s3eRender::TextureFormat::RGB8, r->format);
    EXPECT_EQ(0, t->GetNative()->GetByteSize());  // pitch x height
    EXPECT_FALSE(t->GetNative()->IsFilledFromFile());
    EXPECT_EQ(kPixelRGB8, t->GetNative()->GetFormat());

    // Padded rows are read at their pitch.
    uint8_t padded[16] = {1, 2, 3, 4, 9, 9, 9, 9, 5, 6, 7, 8, 9, 9, 9, 9};
    ImageDesc two;
    // One RGBA pixel is 4 bytes but each row takes 8, so the second pixel starts at byte 8. The
    // nines are padding and must not reach the upload.
    two.Fill(1, 2, 8, kPixelRGBA8, padded);
    RefPtr<Texture> p = new Texture(two);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), device.GetTexture(p->GetNative()->GetHandle())->pixels);

    // A texture made from a size alone, with true as the last argument, comes with a frame buffer
    // to draw into.
    RefPtr<Texture> blank = new Texture(64, 32, true);
    r = device.GetTexture(blank->GetNative()->GetHandle());
    ASSERT_NE(nullptr, r);
    EXPECT_TRUE(r->hasFrameBuffer);
    EXPECT_EQ(s3eRender::TextureFormat::RGBA8, r->format);
    EXPECT_EQ(64 * 32 * 4, blank->GetNative()->GetByteSize());
    // The same tenth of a texel inset as for regions, here 1 / 64 / 10.
    EXPECT_FLOAT_EQ(1.0f / 640, blank->GetUVs()[0].x);

    // A compressed format has no texture the device can sample.
    ImageDesc etc;
    etc.Fill(4, 4, 0, kPixelETC1, rgb);
    RefPtr<Texture> e = new Texture(etc);
    // The GPU-side object still exists for such a format; it is its handle that is invalid, so
    // callers have to check the handle and not just the pointer.
    EXPECT_FALSE(s3eRender::IsValid(e->GetNative()->GetHandle()));
}

// The heaps' free pages go back on a thread of their own, not in the frame
// that asks; asks while a return runs make one more, not one each.
std::atomic<int> g_returns{0};
// Set if a return ever runs on the asking thread; nothing resets it, so one such run is enough to
// fail the test.
std::atomic<bool> g_returnedHere{false};
// Not atomic, so it has to be written before SlowReturn is installed and left alone while returns
// may run.
std::thread::id g_asker;
// Sleeps long enough for a burst of asks to arrive during one return, and counts itself only at
// the end, so the counter shows finished returns.
void SlowReturn()
{
    if (std::this_thread::get_id() == g_asker) g_returnedHere = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++g_returns;
}

TEST(FreedMemoryTest, IsReturnedOffTheAskingThreadAndAsksWhileItRunsMakeOneMore)
{
    g_asker = std::this_thread::get_id();
    // Lets any return already under way finish before the function it uses is replaced.
    Texture::WaitForFreedMemory();
    Texture::SetFreedMemoryReturner(&SlowReturn);
    const int start = g_returns.load();
    // The first ask starts a return and the later ones fall within its 20 ms, so they share one
    // follow-up. Five asks therefore give one or two returns, not five.
    for (int i = 0; i < 5; ++i) Texture::ReturnFreedMemory();
    Texture::WaitForFreedMemory();
    EXPECT_FALSE(g_returnedHere.load());
    EXPECT_GE(g_returns.load() - start, 1);
    EXPECT_LE(g_returns.load() - start, 2);
    const int before = g_returns.load();
    Texture::ReturnFreedMemory();
    Texture::WaitForFreedMemory();
    EXPECT_EQ(before + 1, g_returns.load()) << "an ask after the last return is done makes a return of its own";
    // Taken out only after the wait above, when no return is running SlowReturn any more.
    Texture::SetFreedMemoryReturner(nullptr);
}

TEST_F(TextureTest, UpdatingRegionsOfATexture)
{
    SolidImage img(4, 4, 0);
    RefPtr<Texture> t = new Texture(img.desc);
    SolidImage patch(2, 1, MakeColor(9, 8, 7, 6));
    // The 2 x 1 patch lands on pixels (1, 3) and (2, 3) of the 4 x 4 texture.
    t->GetNative()->UpdateRegion(1, 3, patch.desc);
    const std::vector<uint8_t>& px = device.GetTexture(t->GetNative()->GetHandle())->pixels;
    // Byte offset is (y * width + x) * 4. This is the red byte of (1, 3), then the alpha byte of
    // (2, 3), then the red byte of (3, 3), which lies just past the patch and must stay 0.
    EXPECT_EQ(9, px[(3 * 4 + 1) * 4]);
    EXPECT_EQ(6, px[(3 * 4 + 2) * 4 + 3]);
    EXPECT_EQ(0, px[(3 * 4 + 3) * 4]);
}

// Fixture for textures that come from files or web addresses. It puts a small picture in the rom
// folder and replaces the download hooks, so that no network is needed.
class TextureFileTest : public civtest::RecordedFilesTest {
protected:
    void SetUp() override
    {
        // The base part goes first because the picture is written into its m_rom folder.
        RecordedFilesTest::SetUp();
        imagegen::PngLayout s;
        s.colorType = PNG_COLOR_TYPE_RGBA;
        // Sixteen bytes of 255 are four opaque white RGBA pixels, the 2 x 2 picture the tests
        // below measure.
        s.rows.assign(16, 255);
        ASSERT_TRUE(imagegen::WritePngFile(m_rom / "img.png", s));
        File::SetDownloadHooks(&kHooks);
        // The recorded downloads and the planned result are static and outlive a test, so each
        // test starts by resetting them.
        g_started.clear();
        g_completion = {0, ""};
    }
    void TearDown() override
    {
        File::SetDownloadHooks(nullptr);
        RecordedFilesTest::TearDown();
    }

    // A stand-in for the networking side: records each download and, at its
    // first update, finishes it with the given error and file.
    struct Completion {
        int error;
        // Path of the file handed over as the downloaded body; empty means no file, and the handle
        // passed on is 0.
        std::string bodyPath;
    };
    // Remembers the file for the coming update. The returned pointer is only a non-null token,
    // never read as a request, which is why Destroy has nothing to free.
    static HttpRequest* Start(File& file, HttpRequest*)
    {
        g_started.push_back(file.GetPath().CStr());
        g_file = &file;
        return reinterpret_cast<HttpRequest*>(&g_file);
    }
    static void Update()
    {
        if (!g_file) return;
        File* f = g_file;
        // Forgotten before the completion call, so a download is completed once, even if updates
        // go on.
        g_file = nullptr;
        int32_t handle = g_completion.bodyPath.empty() ? 0 : s3eFileOpen(g_completion.bodyPath.c_str(), "rb");
        f->CompleteDownload(g_completion.error, handle);
    }
    static void Destroy(HttpRequest*) {}
    // Static because SetDownloadHooks is given its address, which has to stay valid while the
    // hooks are installed.
    static inline const File::DownloadHooks kHooks = {Start, Update, Destroy};
    static inline std::vector<std::string> g_started;
    static inline File* g_file = nullptr;
    static inline Completion g_completion;
};

TEST_F(TextureFileTest, APathTextureDrawsWithTheWholeSquareAndLoadsOnce)
{
    RefPtr<Texture> t = new Texture("img.png");
    // Making a texture from a path only notes the path; the GPU-side object appears with
    // EnsureLoaded.
    EXPECT_EQ(nullptr, t->GetNative());
    EXPECT_STREQ("img.png", t->GetPendingPath());
    // The second pass must find everything in place: still one live texture and the same
    // coordinates, exactly 0 to 1 without the inset that regions get.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(t->EnsureLoaded(true, true));
        EXPECT_EQ(0, t->GetUVs()[0].x);
        EXPECT_EQ(1, t->GetUVs()[2].y);
        EXPECT_EQ(2u, t->GetRight());
        EXPECT_EQ(1u, device.LiveTextureCount());
    }
}

TEST_F(TextureFileTest, ARegionLoadsItsAtlasFirst)
{
    RefPtr<Texture> atlas = new Texture("img.png");
    // Making the region loads the atlas, whose size is needed to work out the coordinates.
    RefPtr<Texture> region = new Texture(atlas, 1, 0, 1, 2, false);
    ASSERT_NE(nullptr, atlas->GetNative());
    EXPECT_EQ(atlas->GetNative(), region->GetNative());
    // The region starts at texel 1 of 2, so at 0.5, plus the inset of a tenth of a texel, 1 / 2 /
    // 10 = 0.05.
    EXPECT_FLOAT_EQ(0.5f + 1.0f / 20, region->GetUVs()[0].x);
}

TEST_F(TextureFileTest, AFilePictureGivesBackItsGpuTextureAndIsDecodedAgainWhenNeeded)
{
    RefPtr<Texture> picture = new Texture("img.png");
    EXPECT_FALSE(picture->ReleasePixels()) << "nothing to give back before the first decode";
    ASSERT_TRUE(picture->EnsureLoaded(true, true));
    // A copy, not a reference, because the recorded texture goes away when the pixels are
    // released.
    const std::vector<uint8_t> pixels = device.GetTexture(picture->GetNative()->GetHandle())->pixels;
    RefPtr<Texture> region = new Texture(picture, 1, 0, 1, 2, false);
    EXPECT_EQ(1u, device.LiveTextureCount());

    EXPECT_TRUE(picture->ReleasePixels());
    // The second call has nothing left to give back, so it answers false.
    EXPECT_FALSE(picture->ReleasePixels());
    EXPECT_EQ(0u, device.LiveTextureCount());
    EXPECT_EQ(2, picture->GetWidth()) << "the size stays for the layout";
    // Drawing the region brings its parent's pixels back, on the same GPU-side object.
    EXPECT_TRUE(region->RequestLoad(true));
    EXPECT_EQ(1u, device.LiveTextureCount());
    // Release and reload keep the same GPU-side object, so the pointer the region shares stays
    // good; only the texture behind its handle is made anew.
    ASSERT_EQ(picture->GetNative(), region->GetNative());
    EXPECT_EQ(pixels, device.GetTexture(picture->GetNative()->GetHandle())->pixels);
    EXPECT_FLOAT_EQ(0.5f + 1.0f / 20, region->GetUVs()[0].x);

    // Pictures that could not be made again keep theirs.
    SolidImage memory(2, 2, 0xFFFFFFFF);
    RefPtr<Texture> inMemory = new Texture(memory.desc);
    RefPtr<Texture> target = new Texture(4, 4, true);
    civtest::WriteFile(m_rom / "text.png", "this is not an image");
    RefPtr<Texture> damaged = new Texture("text.png");
    damaged->EnsureLoaded(true, true);
    // The first two have no file to decode again, the region has no pixels of its own, and the
    // damaged file never gave any.
    for (Texture* kept : {inMemory.Get(), target.Get(), region.Get(), damaged.Get()}) EXPECT_FALSE(kept->ReleasePixels());
    EXPECT_TRUE(s3eRender::IsValid(target->GetNative()->GetHandle()));
}

// A picture the resource manager gives out is laid out at its size at once
// and decoded only when first drawn: one never shown costs no memory.
TEST_F(TextureFileTest, APictureOfTheResourcesIsDecodedWhenFirstDrawn)
{
    ResTexture resource("img.png", true);
    Texture* picture = resource.GetTexture();
    // The size is known while there is still no GPU-side object, so layout does not need the
    // decode.
    EXPECT_EQ(2, picture->GetWidth());
    EXPECT_EQ(2, picture->GetHeight());
    EXPECT_EQ(nullptr, picture->GetNative());
    EXPECT_EQ(0u, device.LiveTextureCount());
    // Drawn (a draw asks for the pixels as RequestLoad does).
    EXPECT_TRUE(picture->RequestLoad(picture->GetPremultiply()));
    ASSERT_NE(nullptr, picture->GetNative());
    EXPECT_EQ(1u, device.LiveTextureCount());
    EXPECT_EQ(2, picture->GetNative()->GetWidth());
    EXPECT_TRUE(picture->GetPremultiply());
    // A file whose size cannot be read is tried at once, as before: no size, no pixels.
    civtest::WriteFile(m_rom / "text.png", "this is not an image");
    ResTexture damaged("text.png", true);
    EXPECT_EQ(0, damaged.GetTexture()->GetWidth());
    // Still just the one texture of the good picture; the damaged file added none.
    EXPECT_EQ(1u, device.LiveTextureCount());
}

TEST_F(TextureFileTest, WebAddressesAreFetchedOnlyOverHttps)
{
    // The completion is what the fake download will deliver; started tells whether Start should be
    // called at all, loaded whether a texture should result.
    struct Case {
        const char* path;
        Completion completion;
        bool started, loaded;
    };
    const std::string body = "rom://img.png";
    // The scheme is matched without regard to case. Plain http is refused before any download
    // starts, although a good body is ready for it; the last row starts but ends with error 2 and
    // no file.
    const Case cases[] = {
        {"http://example.org/a.png", {0, body}, false, false},
        {"HTTP://example.org/a.png", {0, body}, false, false},
        {"https://example.org/a.png", {0, body}, true, true},
        {"HTTPS://example.org/a.png", {0, body}, true, true},
        {"https://example.org/a.png", {2, ""}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each row so that the count below belongs to this address alone.
        g_started.clear();
        g_completion = c.completion;
        RefPtr<Texture> t = new Texture(c.path);
        EXPECT_EQ(c.loaded, t->EnsureLoaded(true, true));
        EXPECT_EQ(c.started ? 1u : 0u, g_started.size());
        // A refused or failed address leaves no GPU-side object behind.
        EXPECT_EQ(c.loaded, t->GetNative() != nullptr);
        if (c.loaded) {
            EXPECT_EQ(2, t->GetNative()->GetWidth());
        }
    }
}

}  // namespace

// The glyph page packer: placements, guillotine leftovers, the order of the
// free rectangles, uploads, new pages, and images that fit no page.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/render/Texture.h"
#include "engine/app/text/GlyphPagePacker.h"

using namespace Vesk;
using Rect = GlyphPagePacker::Rect;
using FreeRect = GlyphPagePacker::FreeRect;

namespace {

// Packs images into 1024 x 1024 pages on a recording device and checks where each lands, which
// free rectangles remain and which bytes reach the texture. The fixture registers its device
// before a page can be opened, and most tests then go through its Insert helper. By the expected
// numbers, a w x h image takes a box of w + 20 by h + 20 from a usable area of 1004 x 1004 that
// starts at (10, 10), and lies at the box's top-left corner. The order of the free list decides
// which piece the next image gets.
struct Image {
    std::vector<uint8_t> pixels;
    ImageDesc desc;
    Image(int w, int h, uint8_t value = 0x7F)
    {
        // All four channels get the same value, so the alpha byte alone tells a written pixel
        // (0x7F) from a cleared one (0).
        pixels.assign(size_t(w) * size_t(h) * 4, value);
        desc.Fill(w, h, w * 4, kPixelRGBA8, pixels.data());
    }
};

// The page index is compared too, because pieces on different pages can have the same coordinates.
bool Same(const FreeRect& a, const FreeRect& b)
{
    return a.page == b.page && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class Packer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A page can be opened only while a device is registered, so this comes before any
        // insertion. TearDown withdraws the pointer before the members are destroyed.
        SetRenderDevice(&device);
        packer.SetPageSize(1024, 1024, 3);
    }
    void TearDown() override { SetRenderDevice(nullptr); }
    // The check is an EXPECT because a function that returns a value cannot use ASSERT. After a
    // failure the caller goes on with whatever the rectangle holds.
    Rect Insert(int w, int h, Texture** page = nullptr)
    {
        Image image(w, h);
        Rect rect;
        Texture* placed = nullptr;
        EXPECT_TRUE(packer.Insert(image.desc, rect, placed)) << w << "x" << h;
        if (page) *page = placed;
        return rect;
    }
    std::vector<FreeRect> Free() const { return {packer.GetFreeRects().begin(), packer.GetFreeRects().end()}; }

    // Declared before the packer and so destroyed after it: the device object still exists while
    // the packer's pages go.
    RecordingRenderDevice device;
    GlyphPagePacker packer;
};

TEST_F(Packer, FirstGlyphOpensAPageAndSplitsTheRestGuillotineWise)
{
    Texture* page = nullptr;
    Rect r = Insert(30, 40, &page);
    EXPECT_EQ(10, r.x);
    EXPECT_EQ(10, r.y);
    EXPECT_EQ(30, r.width);
    EXPECT_EQ(40, r.height);
    ASSERT_EQ(1u, packer.GetPages().size());
    EXPECT_EQ(packer.GetPages()[0].Get(), page);
    EXPECT_EQ(1024, page->GetWidth());
    // rw = 1004 - 50 = 954 > rh = 1004 - 60 = 944: the right piece takes the
    // full height, the piece below the box's width; ordered by shorter side.
    std::vector<FreeRect> expected = {{0, 10, 70, 50, 944}, {0, 60, 10, 954, 1004}};
    std::vector<FreeRect> got = Free();
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(expected[i], got[i])) << i;

    // The next glyph takes the first piece it fits: the one below (50 wide).
    Rect second = Insert(30, 20);
    // The box needs 30 + 20 = 50 pixels, exactly the width of that piece, so an exact fit counts.
    // The image takes the piece's own corner.
    EXPECT_EQ(10, second.x);
    EXPECT_EQ(70, second.y);
}

// The box is 120 x 40, which leaves 1004 - 120 = 884 to the right and 1004 - 40 = 964 below. The
// right piece is only as high as the box, and comes first because 40 is less than 964.
TEST_F(Packer, TallLeftoverGivesTheFullWidthPieceBelow)
{
    Insert(100, 20);  // rw = 884 < rh = 964: below is full width
    std::vector<FreeRect> expected = {{0, 130, 10, 884, 40}, {0, 10, 50, 1004, 964}};
    std::vector<FreeRect> got = Free();
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(expected[i], got[i])) << i;
}

// A height of 981 takes 1001 pixels and leaves 3, equal to the minimum given to SetPageSize, so
// that piece goes. A height of 980 leaves 4, which stays. The 884-wide piece on the right survives
// in both cases.
TEST_F(Packer, LeftoversNoLargerThanTheMinimumAreDropped)
{
    struct Case {
        int height;
        size_t freeCount;
    } const cases[] = {{981, 1}, {980, 2}};  // pieces below of 3 and 4 pixels
    for (const Case& c : cases) {
        // Each case needs its own packer, or the free rectangles of the case before would be
        // counted as well.
        GlyphPagePacker p;
        p.SetPageSize(1024, 1024, 3);
        Image image(100, c.height);
        Rect rect;
        Texture* page = nullptr;
        ASSERT_TRUE(p.Insert(image.desc, rect, page));
        EXPECT_EQ(c.freeCount, p.GetFreeRects().size()) << c.height;
    }
}

// The first box is 999 x 964 and leaves 5 and 40 pixels. The second, 992 x 1001, fits neither
// piece and so opens page 1, where it leaves 12 and 3. The list then runs 5, 12, 40 by shorter
// side, with the pages mixed: an older page can come after a newer one.
TEST_F(Packer, TheSmallestFreeRectangleThatFitsIsTaken)
{
    // Page 0: 979 x 944 leaves a right piece 5 wide and a piece below 40 high.
    Insert(979, 944);
    // Page 1: 972 x 981 leaves a right piece 12 wide (the 3-pixel piece
    // below is dropped).
    Insert(972, 981);
    ASSERT_EQ(2u, packer.GetPages().size());
    std::vector<FreeRect> got = Free();
    ASSERT_EQ(3u, got.size());
    EXPECT_TRUE(Same({0, 1009, 10, 5, 964}, got[0]));
    EXPECT_TRUE(Same({1, 1002, 10, 12, 1004}, got[1]));
    EXPECT_TRUE(Same({0, 10, 974, 1004, 40}, got[2]));

    // Needing 30 x 30, the glyph passes the pieces of 5 and 12.
    Texture* page = nullptr;
    Rect r = Insert(10, 10, &page);
    EXPECT_EQ(packer.GetPages()[0].Get(), page);
    EXPECT_EQ(10, r.x);
    // The piece below the first box starts at 10 + 964 = 974.
    EXPECT_EQ(974, r.y);
    EXPECT_EQ(2u, packer.GetPages().size());
}

TEST_F(Packer, PixelsAreUploadedAtThePlaceOnAClearedPage)
{
    Texture* page = nullptr;
    Rect r = Insert(3, 2, &page);
    const RecordedTexture* t = device.GetTexture(page->GetNative()->GetHandle());
    ASSERT_NE(nullptr, t);
    ASSERT_EQ(size_t(1024) * 1024 * 4, t->pixels.size());
    // Reads the alpha byte, the fourth of the pixel.
    auto at = [&](int x, int y) { return t->pixels[(size_t(y) * 1024 + size_t(x)) * 4 + 3]; };
    EXPECT_EQ(0x7F, at(r.x, r.y));
    EXPECT_EQ(0x7F, at(r.x + 2, r.y + 1));
    // The pixels just past the right and lower edges must be zero, as must (5, 5), which lies in
    // the page's margin.
    EXPECT_EQ(0, at(r.x + 3, r.y));
    EXPECT_EQ(0, at(r.x, r.y + 2));
    EXPECT_EQ(0, at(5, 5));

    // The next page, of another font, is as clear: the pixels it starts from are never written.
    GlyphPagePacker other;
    other.SetPageSize(1024, 1024, 3);
    Image wide(40, 1);
    Rect placed;
    Texture* second = nullptr;
    ASSERT_EQ(GlyphPagePacker::Result::kPlaced, other.Place(wide.desc, placed, second));
    const RecordedTexture* cleared = device.GetTexture(second->GetNative()->GetHandle());
    ASSERT_NE(nullptr, cleared);
    size_t set = 0;
    // Steps from alpha byte to alpha byte over the whole page. The 40 x 1 image accounts for
    // exactly 40 of them, so any other non-zero pixel shows up in the count.
    for (size_t i = 3; i < cleared->pixels.size(); i += 4) set += cleared->pixels[i] != 0;
    EXPECT_EQ(40u, set) << "only the new glyph's pixels";
}

TEST_F(Packer, AnImageThatFitsNoPageIsRefusedWithoutOpeningPages)
{
    // 984 + 20 = 1004 fills the usable area exactly, while 985 needs 1005 and fails in either
    // direction on its own.
    struct Case {
        int w, h;
        bool fits;
    } const cases[] = {{984, 984, true}, {985, 10, false}, {10, 985, false}, {4000, 4000, false}};
    for (const Case& c : cases) {
        GlyphPagePacker p;
        p.SetPageSize(1024, 1024, 3);
        Image image(c.w, c.h);
        Rect rect;
        Texture* page = nullptr;
        EXPECT_EQ(c.fits ? GlyphPagePacker::Result::kPlaced : GlyphPagePacker::Result::kTooLarge,
                  p.Place(image.desc, rect, page))
            << c.w << "x" << c.h;
        EXPECT_EQ(c.fits ? 1u : 0u, p.GetPages().size());
        if (!c.fits) {
            EXPECT_FALSE(p.Insert(image.desc, rect, page));
        }
    }
}

TEST_F(Packer, NoPageWithoutARenderDevice)
{
    SetRenderDevice(nullptr);  // the window's device, which is not running
    Image image(10, 10);
    Rect rect;
    Texture* page = nullptr;
    // Place tells the reasons for a refusal apart, while Insert reduces them to false. Neither may
    // leave a page or a free rectangle behind.
    EXPECT_EQ(GlyphPagePacker::Result::kNoPage, packer.Place(image.desc, rect, page));
    EXPECT_FALSE(packer.Insert(image.desc, rect, page));
    EXPECT_TRUE(packer.GetPages().empty());
    EXPECT_TRUE(packer.GetFreeRects().empty());
}

}  // namespace

TEST_F(Packer, OneChannelPagesHoldOneBytePerPixelAndRefuseImagesOfAnotherFormat)
{
    GlyphPagePacker grey;
    grey.SetPageSize(1024, 1024, 3);
    grey.SetPageFormat(kPixelI8);
    Rect rect;
    Texture* page = nullptr;
    // Four channels where the pages hold one: refused, nothing opened.
    Image rgba(4, 4);
    EXPECT_EQ(GlyphPagePacker::Result::kOtherFormat, grey.Place(rgba.desc, rect, page));
    EXPECT_TRUE(grey.GetPages().empty());

    std::vector<uint8_t> pixels = {10, 20, 30, 40, 50, 60};
    ImageDesc one;
    // The row stride is 3 bytes, one per pixel, so the second row starts at the value 40 and ends
    // at 60.
    one.Fill(3, 2, 3, kPixelI8, pixels.data());
    ASSERT_EQ(GlyphPagePacker::Result::kPlaced, grey.Place(one, rect, page));
    EXPECT_EQ(kPixelI8, page->GetNative()->GetFormat());
    EXPECT_EQ(1024 * 1024, page->GetNative()->GetByteSize());
    const RecordedTexture* t = device.GetTexture(page->GetNative()->GetHandle());
    ASSERT_NE(nullptr, t);
    ASSERT_EQ(size_t(1024) * 1024, t->pixels.size());
    auto at = [&](int x, int y) { return t->pixels[size_t(y) * 1024 + size_t(x)]; };
    EXPECT_EQ(10, at(rect.x, rect.y));
    EXPECT_EQ(60, at(rect.x + 2, rect.y + 1));
    EXPECT_EQ(0, at(rect.x + 3, rect.y));
    // Read back, the byte is every channel.
    std::vector<uint8_t> read;
    int w = 0, h = 0;
    ASSERT_TRUE(device.ReadTexture(page->GetNative()->GetHandle(), read, w, h));
    // ReadTexture returns four bytes per pixel although the texture stores one, hence the factor 4
    // that the lambda above does not have. The pixel at (0, 1) of the image holds 40.
    const uint8_t* p = &read[(size_t(rect.y + 1) * 1024 + size_t(rect.x)) * 4];
    EXPECT_EQ((std::vector<uint8_t>{40, 40, 40, 40}), std::vector<uint8_t>(p, p + 4));
}

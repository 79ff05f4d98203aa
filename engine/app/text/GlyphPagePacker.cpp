/*
 * Finds room for glyph images on shared texture pages and uploads them there. An image is checked
 * for size and format, then offered to the free rectangles, and a new page is opened only when
 * none of them takes it. Whichever rectangle is chosen is cut around the image, and its leftovers
 * go back into the sorted list. Space is never merged or handed back, so pages only fill up. The
 * page size must be set first, since with the initial zero size every image is too large.
 */
#include "engine/app/text/GlyphPagePacker.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/app/render/Texture.h"

namespace Vesk {

namespace {

std::atomic<int64_t> g_pagesOpened{0};

// Cleared pixels for new pages, kept for the next page. Memory from calloc
// is the system's untouched zero pages: nothing is written to clear it, and
// the upload only reads it.
const uint8_t* ClearPixels(size_t bytes)
{
    static void* pixels = nullptr;
    static size_t size = 0;
    // The buffer only grows, and growing frees the old one, so a returned pointer lasts until the
    // next larger request. After a failed allocation the size is 0 and the next call tries again.
    if (bytes > size) {
        std::free(pixels);
        pixels = std::calloc(bytes, 1);
        size = pixels ? bytes : 0;
    }
    return static_cast<const uint8_t*>(pixels);
}

}  // namespace

GlyphPagePacker::~GlyphPagePacker() = default;

int64_t GlyphPagePacker::GetPagesOpenedEver() { return g_pagesOpened.load(); }

void GlyphPagePacker::SetPageSize(int32_t width, int32_t height, int32_t minFreeSize)
{
    m_pageWidth = width;
    m_pageHeight = height;
    m_minFreeSize = minFreeSize;
}

bool GlyphPagePacker::FitsEmptyPage(int32_t width, int32_t height) const
{
    // The sums are 64-bit so that a huge width cannot overflow. A page 256 wide has 236 inside its
    // borders and takes images up to 216 wide.
    return width >= 0 && height >= 0 && int64_t(width) + kMargin <= int64_t(m_pageWidth) - 2 * kBorder &&
           int64_t(height) + kMargin <= int64_t(m_pageHeight) - 2 * kBorder;
}

bool GlyphPagePacker::Insert(const ImageDesc& image, Rect& outRect, Texture*& outPage)
{
    return Place(image, outRect, outPage) == Result::kPlaced;
}

GlyphPagePacker::Result GlyphPagePacker::Place(const ImageDesc& image, Rect& outRect, Texture*& outPage)
{
    // An image that cannot fit an empty page would open pages for ever.
    if (!FitsEmptyPage(image.width, image.height)) return Result::kTooLarge;
    // Its rows would be read at the page's pixel size.
    if (image.pixels && image.format != m_format) return Result::kOtherFormat;
    int32_t needW = image.width + kMargin;
    int32_t needH = image.height + kMargin;
    // The list is in ascending order, so the first match has the smallest shorter side of those
    // that fit.
    for (auto it = m_free.begin(); it != m_free.end(); ++it) {
        if (it->width >= needW && it->height >= needH) {
            // Copied before the erase, because placing the image inserts leftovers into the same
            // deque.
            FreeRect chosen = *it;
            m_free.erase(it);
            PlaceIn(chosen, image, needW, needH, outRect, outPage);
            return Result::kPlaced;
        }
    }
    if (!OpenPage()) return Result::kNoPage;
    FreeRect fresh{int32_t(m_pages.size() - 1), kBorder, kBorder, m_pageWidth - 2 * kBorder,
                   m_pageHeight - 2 * kBorder};
    PlaceIn(fresh, image, needW, needH, outRect, outPage);
    return Result::kPlaced;
}

bool GlyphPagePacker::OpenPage()
{
    if (m_pageWidth <= 0 || m_pageHeight <= 0) return false;
    // Made from cleared pixels: the margins around glyphs must read as
    // transparent when the sampler reaches past a glyph's edge.
    const int32_t bytesPerPixel = GetBytesPerPixel(m_format);
    if (bytesPerPixel <= 0) return false;
    const uint8_t* clear = ClearPixels(size_t(m_pageWidth) * size_t(m_pageHeight) * size_t(bytesPerPixel));
    if (!clear) return false;
    ImageDesc blank;
    blank.Fill(m_pageWidth, m_pageHeight, m_pageWidth * bytesPerPixel, m_format, const_cast<uint8_t*>(clear));
    RefPtr<Texture> page = new Texture(blank);
    NativeTexture* native = page->GetNative();
    // The page joins the list only once its texture is valid, so a failure leaves the packer as it
    // was.
    if (!native || !s3eRender::IsValid(native->GetHandle())) return false;
    m_pages.push_back(page);
    ++g_pagesOpened;
    return true;
}

void GlyphPagePacker::PlaceIn(const FreeRect& f, const ImageDesc& image, int32_t nw, int32_t nh, Rect& outRect,
                              Texture*& outPage)
{
    Texture* page = m_pages[size_t(f.page)];
    outRect = Rect{f.x, f.y, image.width, image.height};
    outPage = page;
    // An image without pixels, or with an empty side, still takes its space but uploads nothing.
    if (image.pixels && image.width > 0 && image.height > 0) page->GetNative()->UpdateRegion(f.x, f.y, image);

    int32_t rw = f.width - nw;
    int32_t rh = f.height - nh;
    FreeRect below{f.page, f.x, f.y + nh, 0, rh};
    FreeRect right{f.page, f.x + nw, f.y, rw, 0};
    // The larger leftover decides the cut. Taking 30x40 from 100x60 leaves 70 across and 20 down,
    // so the right piece gets the full height (70x60) and the lower one is 30x20. The pieces never
    // overlap.
    if (rh >= rw) {
        below.width = f.width;
        right.height = nh;
    } else {
        below.width = nw;
        right.height = f.height;
    }
    KeepPiece(below);
    KeepPiece(right);
}

void GlyphPagePacker::KeepPiece(const FreeRect& piece)
{
    // A piece this thin is dropped, and its space is lost for good.
    if (piece.width <= 0 || piece.height <= 0 || ShorterSide(piece) <= m_minFreeSize) return;
    auto it = m_free.begin();
    while (it != m_free.end() && ShorterSide(*it) < ShorterSide(piece)) ++it;
    m_free.insert(it, piece);
}

}  // namespace Vesk

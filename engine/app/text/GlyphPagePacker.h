#pragma once
// Places glyph images into texture pages: a list of free rectangles across
// the pages, kept in ascending order of their shorter side, is searched for
// the first that takes the image plus a 20-pixel margin; the chosen
// rectangle is split guillotine-wise and the image uploaded into its page. A
// new page is opened when nothing fits. Pages hold one pixel format (RGBA by
// default), and only images of that format are placed.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/app/image/ImageDesc.h"
#include "engine/core/RefCount.h"

namespace Vesk {

class Texture;

class GlyphPagePacker {
public:
    // Room kept to the right of and below every glyph, and around a page.
    static constexpr int32_t kMargin = 20;
    static constexpr int32_t kBorder = 10;

    struct Rect {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };
    struct FreeRect {
        int32_t page = 0;
        int32_t x = 0, y = 0, width = 0, height = 0;
    };
    enum class Result { kPlaced, kNoPage, kTooLarge, kOtherFormat };

    GlyphPagePacker() = default;
    ~GlyphPagePacker();
    GlyphPagePacker(const GlyphPagePacker&) = delete;
    GlyphPagePacker& operator=(const GlyphPagePacker&) = delete;

    void SetPageSize(int32_t width, int32_t height, int32_t minFreeSize);
    // Before the first page opens.
    void SetPageFormat(PixelFormat format) { m_format = format; }
    PixelFormat GetPageFormat() const { return m_format; }

    // True when the image is placed: outRect is (x, y, image width, image
    // height) on outPage, whose pixels now hold the image. False when a new
    // page could not be made, or when the image cannot fit even an empty
    // page or is not in the pages' format (see Place below); nothing changes
    // then.
    bool Insert(const ImageDesc& image, Rect& outRect, Texture*& outPage);
    // The same, telling why nothing was placed.
    Result Place(const ImageDesc& image, Rect& outRect, Texture*& outPage);
    // Whether an image of this size can fit an empty page.
    bool FitsEmptyPage(int32_t width, int32_t height) const;

    // Pages opened by every packer since the program started: what text
    // costs in texture memory, for figures and tests.
    static int64_t GetPagesOpenedEver();

    const std::deque<FreeRect>& GetFreeRects() const { return m_free; }
    const std::vector<RefPtr<Texture>>& GetPages() const { return m_pages; }
    int32_t GetPageWidth() const { return m_pageWidth; }
    int32_t GetPageHeight() const { return m_pageHeight; }

private:
    static int32_t ShorterSide(const FreeRect& r) { return r.width < r.height ? r.width : r.height; }
    void PlaceIn(const FreeRect& free, const ImageDesc& image, int32_t neededWidth, int32_t neededHeight,
                 Rect& outRect, Texture*& outPage);
    void KeepPiece(const FreeRect& piece);
    bool OpenPage();

    std::deque<FreeRect> m_free;
    std::vector<RefPtr<Texture>> m_pages;
    int32_t m_pageWidth = 0;
    int32_t m_pageHeight = 0;
    int32_t m_minFreeSize = 3;
    PixelFormat m_format = kPixelRGBA8;
};

}  // namespace Vesk

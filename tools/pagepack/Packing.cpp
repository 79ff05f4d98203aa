/*
 * Fills pages row by row, tallest pieces first. Each piece goes to the right of the last one; when
 * the row or the page is full the next one opens, and earlier ones are not tried again.
 */
#include "tools/pagepack/Packing.h"

#include <algorithm>

namespace pagepack {

std::vector<PageSize> Pack(std::vector<Piece>& pieces, int pageWidth, int pageHeight, int border)
{
    // Pointers let the sort leave the caller's vector in its own order while the results land in
    // it.
    std::vector<Piece*> order;
    for (Piece& piece : pieces) {
        piece.page = -1;
        if (piece.width > 0 && piece.height > 0 && piece.width + 2 * border <= pageWidth &&
            piece.height + 2 * border <= pageHeight)
            order.push_back(&piece);
    }
    std::sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) {
        if (a->height != b->height) return a->height > b->height;
        if (a->width != b->width) return a->width > b->width;
        return a->name < b->name;
    });
    std::vector<PageSize> pages;
    int x = 0, rowTop = 0, rowHeight = 0;
    for (Piece* piece : order) {
        const int w = piece->width + 2 * border, h = piece->height + 2 * border;
        if (pages.empty()) pages.push_back({pageWidth, 0});
        // With border 2 on a 256 page, 100x50 pictures take 104x54: two end at 208, a third would
        // end at 312, so it starts a row at 54.
        if (x + w > pageWidth) {  // the row is full: a new one below
            rowTop += rowHeight;
            x = rowHeight = 0;
        }
        if (rowTop + h > pageHeight) {  // the page is full: a new one
            pages.push_back({pageWidth, 0});
            x = rowTop = rowHeight = 0;
        }
        piece->page = int(pages.size()) - 1;
        piece->x = x + border;
        piece->y = rowTop + border;
        x += w;
        rowHeight = std::max(rowHeight, h);
        pages.back().height = std::max(pages.back().height, rowTop + rowHeight);
    }
    // Rows a multiple of four pixels high keep every row's start aligned.
    for (PageSize& page : pages) page.height = std::min(pageHeight, (page.height + 3) / 4 * 4);
    return pages;
}

}  // namespace pagepack

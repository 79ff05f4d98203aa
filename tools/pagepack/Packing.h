#pragma once
// Places rectangles on pages of a fixed width and at most a fixed height:
// rows of pictures sorted by height, each picture with a border around it.
#include <string>
#include <vector>

namespace pagepack {

struct Piece {
    std::string name;
    int width = 0, height = 0;
    // Where the picture itself goes (inside its border), filled by Pack.
    int page = -1, x = 0, y = 0;
};

struct PageSize {
    int width = 0, height = 0;  // the height is cut to what the pieces use
};

// Places every piece that fits a page with its border; pieces that do not
// keep page -1. Pieces are placed in order of height, then width, then name,
// so the result depends only on the pieces. Answers the pages' sizes.
std::vector<PageSize> Pack(std::vector<Piece>& pieces, int pageWidth, int pageHeight, int border);

}  // namespace pagepack

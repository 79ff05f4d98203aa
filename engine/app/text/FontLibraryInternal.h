#pragma once
// The FreeType library object behind FontLibrary.h (for the font sources only).
#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/app/text/FontLibrary.h"

namespace Vesk {

class FontLibrary {
public:
    FT_Library handle = nullptr;
    FT_Memory memory = nullptr;  // the platform's record; released after the library
    int holders = 0;
};

}  // namespace Vesk

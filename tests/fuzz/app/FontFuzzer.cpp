// Font files, with a few glyphs made.
#include <cstddef>
#include <cstdint>

#include "engine/app/text/FontFT.h"
#include "tests/fuzz/AppFuzzSupport.h"

// Writes the input out as a font file, makes it the single face added to a set, and requests five
// glyphs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    appfuzz::WriteInput("ram://fuzz_font.ttf", data, size);
    Vesk::FreeTypeFontSet set("fuzz", false);
    set.AddFace("ram://fuzz_font.ttf", 24, 0);
    // Without a font no glyph is requested; the last key, 0x1F600, needs more than 16 bits.
    if (Vesk::FontFT* font = set.GetFont())
        for (int32_t key : {int32_t('A'), int32_t('g'), 0x20AC, 0x4E2D, 0x1F600}) font->GetGlyph(key);
    return 0;
}

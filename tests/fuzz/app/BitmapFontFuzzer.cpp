// Bitmap font descriptors.
#include <cstddef>
#include <cstdint>

#include "engine/app/text/BitmapFont.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    appfuzz::WriteInput("ram://fuzz_font.xml", data, size);
    Vesk::BitmapFontFile font("ram://fuzz_font.xml");
    return 0;
}

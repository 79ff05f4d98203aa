// PNG and JPEG images, decoded as the program decodes pictures.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/app/image/ImageLoader.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // The first byte chooses the file's name: the loader goes by the bytes.
    if (size < 1) return 0;
    const char* name = data[0] & 1 ? "ram://fuzz_image.jpg" : "ram://fuzz_image.png";
    appfuzz::WriteInput(name, data + 1, size - 1);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    Vesk::DecodeImageRGBA(name, rgba, width, height);
    return 0;
}

// Texture atlas descriptions, cutting a picture of the source tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/app/render/TextureAtlas.h"
#include "tests/engine/render/FakeTextureRegistry.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // The reader cuts an image: a PNG of the source tree.
    static const bool imageCopied = appfuzz::CopyHostFile(CIV_FUZZ_ATLAS_IMAGE, "ram://fuzz_atlas.png");
    if (!imageCopied) std::abort();
    appfuzz::WriteInput("ram://fuzz_atlas.txt", data, size);
    civtest::FakeTextureRegistry registry;
    Vesk::LoadTextureAtlas(registry, "ram://fuzz_atlas.txt", "ram://fuzz_atlas.png", true);
    for (const auto& [name, texture] : registry.textures) texture->IsRotated();
    return 0;
}

// Particle effect libraries.
#include <cstddef>
#include <cstdint>

#include "engine/app/particles/ResParticleLib.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    appfuzz::WriteInput("ram://fuzz_particles.xml", data, size);
    Vesk::ResParticleLib::EffectsLibrary library;
    library.Load("ram://fuzz_particles.xml", false);
    return 0;
}

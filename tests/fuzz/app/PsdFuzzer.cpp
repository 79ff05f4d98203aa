// Layered images.
#include <cstddef>
#include <cstdint>

#include "engine/app/image/Psd.h"
#include "tests/fuzz/AppFuzzSupport.h"

// Parses straight from the input's memory; no file is written under the name given here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    Vesk::ResPSD psd("fuzz.psd");
    psd.ParseDocument(data, size);
    return 0;
}

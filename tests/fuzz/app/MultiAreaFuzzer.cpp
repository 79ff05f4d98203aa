// Multi-area descriptions.
#include <cstddef>
#include <cstdint>

#include "framework/ui/display/MultiArea.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    appfuzz::WriteInput("ram://fuzz_multiarea.yaml", data, size);
    Vesk::RefPtr<Duv::MultiArea> area(new Duv::MultiArea("ram://fuzz_multiarea.yaml"));
    area->SetSize(100, 50);
    return 0;
}

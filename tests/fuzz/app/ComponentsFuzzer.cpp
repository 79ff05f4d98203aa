// Component descriptions, loaded under a root of the design size and laid out.
#include <cstddef>
#include <cstdint>

#include "framework/ui/core/Area.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    appfuzz::WriteInput("ram://fuzz_components.yaml", data, size);
    Vesk::RefPtr<Duv::Area> root(new Duv::Area);
    root->SetSize(2048, 1536);
    Duv::ComponentsLoader loader;
    loader.SetRoot(root);
    loader.Load("ram://fuzz_components.yaml");
    loader.ApplyGeometry(true);
    return 0;
}

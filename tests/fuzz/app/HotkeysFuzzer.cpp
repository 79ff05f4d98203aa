// Key bindings, as the hotkey manager reads them.
#include <cstddef>
#include <cstdint>

#include "framework/app/hotkeys/HotkeyManager.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    appfuzz::WriteInput("ram://fuzz_hotkeys.yaml", data, size);
    Duv::HotkeyManager hotkeys("ram://fuzz_hotkeys.yaml");
    return 0;
}

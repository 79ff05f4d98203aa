// Options files, in their binary and their YAML form.
#include <cstddef>
#include <cstdint>

#include "engine/app/options/Options.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // The first byte chooses the binary form or the YAML form.
    if (size < 1) return 0;
    s3eFileDelete("ram://fuzz_options");
    s3eFileDelete("ram://fuzz_options.yaml");
    appfuzz::WriteInput(data[0] & 1 ? "ram://fuzz_options" : "ram://fuzz_options.yaml", data + 1, size - 1);
    Vesk::RefPtr<Vesk::Options> options(new Vesk::Options);
    options->Load("ram://fuzz_options");
    options->GetLanguage();
    options->GetMusicVolume();
    options->GetSoundVolume();
    return 0;
}

// The sound table, with a name looked up in it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/ui/sound/SoundLoader.h"
#include "tests/fuzz/AppFuzzSupport.h"

namespace {

class TableSounds : public Duv::SoundLoader {
public:
    Vesk::String GetConfigPath() const override { return "ram://fuzz_sounds.yaml"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // Up to the first zero byte: the name looked up; the rest: the table.
    const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    std::string name = zero ? std::string(reinterpret_cast<const char*>(data), size_t(zero - data)) : "click";
    const uint8_t* table = zero ? zero + 1 : data;
    appfuzz::WriteInput("ram://fuzz_sounds.yaml", table, size - size_t(table - data));
    TableSounds sounds;
    sounds.ResolveSound(name.c_str());
    sounds.ResolveSound("click");
    return 0;
}

// String table files, with texts expanded.
#include <cstddef>
#include <cstdint>

#include "engine/core/StringManager.h"
#include "tests/fuzz/AppFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    appfuzz::StartOnce();
    // A language's table file, then the texts of the keys it names
    // expanded (the part before a zero byte names a key too).
    auto [key, table] = appfuzz::SplitAtZero(data, size);
    appfuzz::WriteInput("ram://fuzz_strings.yaml", reinterpret_cast<const uint8_t*>(table.data()), table.size());
    Vesk::RefPtr<Vesk::StringManager> strings(new Vesk::StringManager);
    strings->SetLanguage("EN");
    if (!strings->LoadFile("ram://fuzz_strings.yaml")) return 0;
    Vesk::TextArgs args;
    args.n[0] = 3;
    args.s[0] = "x";
    strings->Expand(strings->Lookup(key.c_str()), args);
    int expanded = 0;
    for (const auto& [name, text] : strings->texts) {
        if (++expanded > 64) break;
        strings->Expand(text, args);
    }
    return 0;
}

// libFuzzer entry points, one program per reader form (selected by CIV_FUZZ_FORM).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Config.h"

namespace {

// YAML aliases share nodes, and the writers expand them; skip trees whose
// expansion is large so a run measures the readers, not the writers.
bool Expanded(const Vesk::Config& node, long& budget)
{
    if (--budget < 0) return false;
    for (const auto& [k, child] : node.GetMap())
        if (!Expanded(*child, budget)) return false;
    for (const auto& child : node.GetItems())
        if (!Expanded(*child, budget)) return false;
    return true;
}

// Writing what was read exercises the writers on every accepted tree.
void Exercise(const Vesk::RefPtr<Vesk::Config>& root)
{
    if (!root) return;
    long budget = 100000;
    if (!Expanded(*root, budget)) return;
    Vesk::String out;
    root->ToBinary(out, 0);
    Vesk::RefPtr<Vesk::Config> back = Vesk::FromBinary(out, 0);
    if (!back) __builtin_trap();  // anything we write must read back
    if (root->IsMapping() || root->IsSequence()) root->ToJson(out, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    const char* text = reinterpret_cast<const char*>(data);
#if CIV_FUZZ_FORM == 0
    Exercise(Vesk::ParseYaml(text, int(size)));
#elif CIV_FUZZ_FORM == 1
    Exercise(Vesk::ParseXml(text, int(size)));
#else
    // First byte picks the encoding; the rest is the stored document.
    if (size < 1) return 0;
    Vesk::String bytes;
    bytes.Assign(text + 1, int(size - 1));
    Exercise(Vesk::FromBinary(bytes, data[0] & 3));
#endif
    return 0;
}

// libFuzzer entry point for reading a set-up record. The first byte picks the
// form (binary data tree, the older stored YAML text of saved games, or a
// YAML scenario file); a record that reads is written and read again, and
// from then on must stay the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/NameTables.h"
#include "game/rules/cards/CardTexts.h"
#include "game/session/config/SessionConfig.h"

// What the reader reaches beyond the data tree, without the platform layer.
namespace Vesk {
String GetColorName(int color)
{
    return color == 1 ? String("red") : String("none");
}
int ParseColor(const String& name)
{
    return name == "red" ? 1 : 0;
}
}  // namespace Vesk
uint64_t s3eTimerGetMs()
{
    return 0;
}

namespace {

std::string Binary(const Zov::SessionConfig& record)
{
    Vesk::String out;
    record.ToConfig()->ToBinary(out, 0);
    return std::string(out.CStr(), size_t(out.Length()));
}

Zov::SessionConfigRef ReadBack(const std::string& bytes)
{
    Vesk::String data;
    data.Assign(bytes.data(), int(bytes.size()));
    Vesk::RefPtr<Vesk::Config> tree = Vesk::FromBinary(data, 0);
    if (!tree) __builtin_trap();  // anything written must read back
    Zov::SessionConfigRef record(new Zov::SessionConfig());
    record->LoadFromConfig(tree.Get(), false);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16)) return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    Vesk::RefPtr<Vesk::Config> tree;
    switch (data[0] % 3) {
    case 0: {
        Vesk::String bytes;
        bytes.Assign(body.data(), int(body.size()));
        tree = Vesk::FromBinary(bytes, 0);
        break;
    }
    case 1:
        tree = Zov::DecodeStoredYaml(body);
        break;
    default:
        tree = Vesk::ParseYaml(body.data(), int(body.size()));
        break;
    }
    if (!tree) return 0;

    Zov::SessionConfigRef record(new Zov::SessionConfig());
    record->LoadFromConfig(tree.Get(), true);
    record->CountsForRecords();
    for (const auto& seat : record->players) seat->GetDisplayName();
    record->AssignDefaultColours(data[0]);

    // The first pass may drop what the reader refuses; after it the record
    // is what it writes.
    const std::string once = Binary(*ReadBack(Binary(*record)));
    if (Binary(*ReadBack(once)) != once) __builtin_trap();
    return 0;
}

/*
 * Inline helpers that move integers, text and integer lists between C++ fields and the keys of a
 * Config mapping; none but IsMap tests the mapping for null, so a caller checks that first.
 */
#pragma once
// Fields of a message's data-tree mapping: written always, read only when
// present, so a field the sender left out keeps its default.
#include <cstdint>
#include <vector>

#include "engine/core/Config.h"

namespace Vesk::messagefields {

inline bool IsMap(const Config* mapping) { return mapping && mapping->IsMapping(); }

inline void PutInt(Config* mapping, const char* key, int32_t value)
{
    mapping->Set(key, new ConfigScalar(int(value)));
}

inline void PutText(Config* mapping, const char* key, const String& value)
{
    mapping->Set(key, new ConfigScalar(value));
}

inline void TakeInt(const Config* mapping, const char* key, int32_t& field)
{
    if (mapping->Has(key)) field = mapping->GetInt(key, field);
}

inline void TakeText(const Config* mapping, const char* key, String& field)
{
    if (mapping->Has(key)) field = mapping->GetString(key, "");
}

inline void PutInts(Config* mapping, const char* key, const std::vector<int32_t>& values)
{
    // An empty list writes no key, so TakeInts on the other side leaves its vector as it was.
    if (values.empty()) return;
    RefPtr<Config> list(new ConfigSequence);
    for (int32_t value : values) list->Append(new ConfigScalar(int(value)));
    mapping->Set(key, list.Get());
}

inline void TakeInts(const Config* mapping, const char* key, std::vector<int32_t>& values)
{
    // A present sequence replaces the old values, even when it is empty.
    if (!mapping->HasSequence(key)) return;
    values.clear();
    // A null item becomes 0, which keeps the later items at their positions.
    for (const Config* item : mapping->GetItemsOf(key)) values.push_back(item ? item->AsInt() : 0);
}

}  // namespace Vesk::messagefields

#pragma once
// A data event whose class is told apart by its type name alone (an
// interned constant, compared by identity); the payload is the subclass's.
#include "engine/core/DataProvider.h"

namespace Duv {

template <const char* Name>
class NamedDataEvent : public Vesk::DataEvent {
public:
    static constexpr const char* kTypeName = Name;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == Name || Vesk::DataEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return Name; }
};

}  // namespace Duv

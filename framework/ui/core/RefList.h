#pragma once
// Lookups in the ordered lists of counted components that decks, hands and
// banks keep.
#include <vector>

#include "engine/core/RefCount.h"

namespace Duv {

// Null outside 0 .. size - 1.
template <class T>
T* ElementAt(const std::vector<Vesk::RefPtr<T>>& list, int index)
{
    return index >= 0 && index < int(list.size()) ? list[size_t(index)].Get() : nullptr;
}

// -1 when absent.
template <class T>
int IndexOfElement(const std::vector<Vesk::RefPtr<T>>& list, const T* item)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == item) return int(i);
    return -1;
}

}  // namespace Duv

#pragma once
// The game's one shuffle, shared by the table's decks and the card
// components: for i from 1 to n - 1, j = trunc(next float * (i + 1))
// computed in single precision, then entries i and j swap. Replays depend on
// this exact order of draws. A generator value of exactly 1.0 would name the
// entry past the end on the last step; that one draw keeps the entry in
// place instead.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Vesk {

template <class T>
void ShuffleInDrawOrder(std::vector<T>& entries, Random& random)
{
    const size_t n = entries.size();
    for (size_t i = 1; i < n; ++i) {
        const float product = random.NextFloat() * static_cast<float>(i + 1);
        size_t j = static_cast<size_t>(product);
        if (j >= n) j = i;
        if (j != i) std::swap(entries[i], entries[j]);
    }
}

}  // namespace Vesk

#pragma once
// The seeded shuffle that seats the players of a game (the lobby's users of
// an online game, the set-up record's seats). Every client of one game
// shuffles the same list with the same seed and so seats alike.
#include <vector>

#include "engine/core/Random.h"
#include "game/tablemodel/DeckModel.h"

namespace Zov {

// For i from 1 to n - 1: j = trunc(next float * (i + 1)) in single
// precision, then entries i and j swap; exactly n - 1 draws. A draw of
// exactly 1.0 at the last entry keeps it in place, the rule every deck
// shuffle of the table follows.
template <class T>
void RandomShuffle(std::vector<T>& entries, Vesk::Random& random)
{
    ShuffleDeckOrder(entries, random);
}

}  // namespace Zov

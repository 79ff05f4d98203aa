#pragma once
// Whether the force a colonisation winner sends can come from his board. The
// sacrifice event lists units and cards by identifier; a peer could name units
// he does not have, more units than stand on a card, points of a leader he
// lacks or cards that are not in his hand. Such a force is refused as a whole.
#include <vector>

#include "engine/core/String.h"

namespace Zov {

class PlayerImage;
struct TechSlot;

// The board's unit slot in play whose card has that identifier, or null.
const TechSlot* FindUnitSlotById(const PlayerImage& board, const Vesk::String& id);
TechSlot* FindUnitSlotById(PlayerImage& board, const Vesk::String& id);

enum class ColonisationForceFault {
    None = 0,
    UnknownUnit,       // a unit of a technology he does not have in play
    TooManyUnits,      // more units of a card than stand on it
    LeaderPoints,      // points bought without the leader, beyond three, or unpaid
    CardNotInHand,     // a card he does not hold (as often as it is given)
    CardNotAllowed,    // a card that may not go with colonists
};

// Unit identifiers that name no unit technology are left alone (they are
// ignored when the force is counted). Non-bonus cards go only with the leader
// TORBIS_FELNOR, and at most two of them.
ColonisationForceFault CheckColonisationForce(const PlayerImage& board, const std::vector<Vesk::String>& units,
                                              const std::vector<Vesk::String>& cards);

// The force a checked sacrifice sends, as its log and trace count it: the
// units' strength, the armies they form, the cards, the board's colonisation
// modifier and the leader points. The board is left as it was.
int CountColonisationForce(PlayerImage& board, const std::vector<Vesk::String>& units,
                           const std::vector<Vesk::String>& cards);

// The soft-assertion text of a fault ("" for None).
const char* DescribeColonisationForceFault(ColonisationForceFault fault);

}  // namespace Zov

/*
 * Tests a proposed colonisation force against a player's board and adds up what such a force is
 * worth. CheckColonisationForce runs the unit test and then the card test, both read-only, and
 * answers the first fault found. CountColonisationForce expects lists that have already passed, as
 * it does not compare them with the board's unit counts itself. Both resolve unit identifiers
 * through FindUnitSlotById, and both read the KOSTRELA identifier among the units as one leader
 * point.
 */
#include "game/session/rules/checks/ColonisationForceCheck.h"

#include <cstdint>
#include <map>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/session/events/BaseGameEvent.h"

namespace Zov {

namespace {

constexpr int kMaxLeaderPoints = 3;
constexpr int kMaxNonBonusCards = 2;

// Asks the card definitions, not the board, which lets CheckUnits tell a unit technology missing
// from play from an identifier it may ignore. An unknown identifier gives false.
bool NamesUnitTechnology(const Vesk::String& id)
{
    const CardDefinition* card = FindCivilCardById(id);
    return card && card->IsMilitaryUnitTech();
}

ColonisationForceFault CheckUnits(const PlayerImage& board, const std::vector<Vesk::String>& units)
{
    std::map<const TechSlot*, int> sent;
    int points = 0;
    for (const Vesk::String& id : units) {
        if (id == CardIds::KOSTRELA) {
            ++points;
            continue;
        }
        const TechSlot* slot = FindUnitSlotById(board, id);
        if (!slot) {
            if (NamesUnitTechnology(id)) return ColonisationForceFault::UnknownUnit;
            continue;
        }
        // Counts every mention of a slot, so with two units on the card the third mention gives 3
        // > 2 and is refused.
        if (++sent[slot] > slot->count) return ColonisationForceFault::TooManyUnits;
    }
    // Points are judged as a total after the loop, because TriangularBonus prices them together. A
    // unit fault is therefore reported first.
    if (points > 0) {
        if (!board.HasLeader(CardKey::KOSTRELA) || points > kMaxLeaderPoints ||
            board.resources < TriangularBonus(points))
            return ColonisationForceFault::LeaderPoints;
    }
    return ColonisationForceFault::None;
}

ColonisationForceFault CheckCards(const PlayerImage& board, const std::vector<Vesk::String>& cards)
{
    // Copies of one card share a counter. It stays in the map at zero, so naming a card three
    // times while holding two goes 2, 1, 0 and the third is refused as not in hand.
    std::map<const MilitaryCardDefinition*, int> held;
    for (const MilitaryHandEntry& entry : board.militaryHand)
        if (entry.card) ++held[entry.card];
    int nonBonus = 0;
    for (const Vesk::String& id : cards) {
        const MilitaryCardDefinition* card = nullptr;
        for (const auto& entry : held)
            if (entry.first->IdRef() == id) card = entry.first;
        if (!card || held[card] == 0) return ColonisationForceFault::CardNotInHand;
        --held[card];
        if (card->IsBonus()) continue;
        // The counter rises only for a holder of the leader; his third non-bonus card makes 3 > 2.
        // Bonus cards never get here.
        if (!board.HasLeader(CardKey::TORBIS_FELNOR) || ++nonBonus > kMaxNonBonusCards)
            return ColonisationForceFault::CardNotAllowed;
    }
    return ColonisationForceFault::None;
}

}  // namespace

const TechSlot* FindUnitSlotById(const PlayerImage& board, const Vesk::String& id)
{
    for (int area = Area::Infantry; area <= Area::AirForce; ++area)
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& slot = board.Slot(area, age);
            if (slot.inPlay && slot.card && slot.card->IdRef() == id) return &slot;
        }
    return nullptr;
}

TechSlot* FindUnitSlotById(PlayerImage& board, const Vesk::String& id)
{
    // The cast only gives back the write access the caller's board already had.
    return const_cast<TechSlot*>(FindUnitSlotById(static_cast<const PlayerImage&>(board), id));
}

ColonisationForceFault CheckColonisationForce(const PlayerImage& board, const std::vector<Vesk::String>& units,
                                              const std::vector<Vesk::String>& cards)
{
    const ColonisationForceFault fault = CheckUnits(board, units);
    return fault != ColonisationForceFault::None ? fault : CheckCards(board, cards);
}

int CountColonisationForce(PlayerImage& board, const std::vector<Vesk::String>& units,
                           const std::vector<Vesk::String>& cards)
{
    // The selection marks are borrowed for the count and given back.
    uint8_t kept[Area::AirForce + 1][kAgeCount] = {};
    // Marks left from an earlier selection would otherwise be counted as part of the force.
    for (int area = Area::Infantry; area <= Area::AirForce; ++area)
        for (int age = 0; age < kAgeCount; ++age) {
            TechSlot& slot = board.Slot(area, age);
            kept[area][age] = slot.selected;
            slot.selected = 0;
        }
    int force = board.colonizationBonus;
    for (const Vesk::String& id : units) {
        if (id == CardIds::KOSTRELA)
            ++force;
        else if (TechSlot* slot = FindUnitSlotById(board, id))
            ++slot->selected;
    }
    for (int area = Area::Infantry; area <= Area::AirForce; ++area)
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& slot = board.Slot(area, age);
            const int c = slot.GetCount(UnitSelection::Selected);
            if (c > 0 && slot.card) force += c * slot.card->GetStrength();
        }
    // Armies are formed from the marks set above, so this must come before they are restored.
    if (!board.GetTacticArmies(UnitSelection::Selected).empty())
        force += board.GetTacticStrength(UnitSelection::Selected, false);
    for (const Vesk::String& id : cards)
        for (const MilitaryHandEntry& entry : board.militaryHand)
            if (entry.card && entry.card->IdRef() == id) {
                // A bonus card of age 2 adds 2, any other card adds 1. The break stops a second
                // copy in hand from being counted for a single mention.
                force += entry.card->IsBonus() ? entry.card->GetAge() : 1;
                break;
            }
    for (int area = Area::Infantry; area <= Area::AirForce; ++area)
        for (int age = 0; age < kAgeCount; ++age) board.Slot(area, age).selected = kept[area][age];
    return force;
}

const char* DescribeColonisationForceFault(ColonisationForceFault fault)
{
    switch (fault) {
    case ColonisationForceFault::UnknownUnit:
        return "COLONISTS: UNIT NOT IN PLAY";
    case ColonisationForceFault::TooManyUnits:
        return "COLONISTS: MORE UNITS THAN ON THE CARD";
    case ColonisationForceFault::LeaderPoints:
        return "COLONISTS: LEADER POINTS NOT AVAILABLE";
    case ColonisationForceFault::CardNotInHand:
        return "COLONISTS: CARD NOT IN HAND";
    case ColonisationForceFault::CardNotAllowed:
        return "COLONISTS: CARD NOT ALLOWED";
    default:
        return "";
    }
}

}  // namespace Zov

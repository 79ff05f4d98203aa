/*
 * Keeps a sacrifice choice as marks on a private copy of the player's board: a selected count on
 * each tech slot and a flag on each military hand entry. The strength queries run the board's own
 * formulas over those marks, so nothing is tallied separately. Describe and Apply carry a choice
 * from one trial to another, and FillEvent turns it into card ids for the event.
 */
#include "game/table/dialogs/SacrificeTrial.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/ColonisationDialogs.h"

namespace Zov {

namespace {

// Matches by card pointer among the slots in play; a null unit or a card not on the board gives
// null, which callers treat as nothing to give.
TechSlot* SlotOf(PlayerImage& image, const CardDefinition* unit)
{
    if (!unit) return nullptr;
    for (TechSlot& slot : image.techSlots)
        if (slot.inPlay && slot.card == unit) return &slot;
    return nullptr;
}

constexpr int kOthers = 1;
constexpr int kSelected = 0;

}  // namespace

SacrificeTrial::SacrificeTrial(const PlayerImage& live) : m_trial(new PlayerImage(live)) {}

SacrificeTrial::~SacrificeTrial() = default;

bool SacrificeTrial::SacrificeUnit(const CardDefinition* unit)
{
    TechSlot* slot = SlotOf(*m_trial, unit);
    // Keeps selected between 0 and count: with two units of a card, the third call returns false
    // and changes nothing.
    if (!slot || slot->selected >= slot->count) return false;
    ++slot->selected;
    return true;
}

bool SacrificeTrial::ReturnUnit(const CardDefinition* unit)
{
    TechSlot* slot = SlotOf(*m_trial, unit);
    if (!slot || slot->selected == 0) return false;
    --slot->selected;
    return true;
}

int SacrificeTrial::GetSacrificed(const CardDefinition* unit) const
{
    const TechSlot* slot = SlotOf(*m_trial, unit);
    return slot ? slot->selected : 0;
}

bool SacrificeTrial::SelectHandCard(int index, bool selected)
{
    if (index < 0 || index >= int(m_trial->militaryHand.size())) return false;
    // On this copy the flag serves as the mark for a picked card.
    m_trial->militaryHand[size_t(index)].takenThisTurn = selected;
    return true;
}

void SacrificeTrial::Reset()
{
    for (TechSlot& slot : m_trial->techSlots) slot.selected = 0;
    for (MilitaryHandEntry& entry : m_trial->militaryHand) entry.takenThisTurn = false;
}

int SacrificeTrial::GetStrengthKept() { return m_trial->ComputeStrength(false, kOthers); }

int SacrificeTrial::GetStrengthGiven() { return m_trial->ComputeStrength(false, kSelected); }

int SacrificeTrial::GetColonisationForce() const { return m_trial->GetColonizationStrength(false, false); }

int SacrificeTrial::GetColonisationForceWith(const CardDefinition* unit) const
{
    // Tried on a second copy so that the question leaves the choice untouched. If no such unit is
    // left, the result equals the current force.
    PlayerImage with(*m_trial);
    TechSlot* slot = SlotOf(with, unit);
    if (slot && slot->selected < slot->count) ++slot->selected;
    return with.GetColonizationStrength(false, false);
}

ColonisationTrial SacrificeTrial::Describe() const
{
    ColonisationTrial choice;
    // A card is listed once for each unit given up, so two warriors of one card make two entries.
    for (const TechSlot& slot : m_trial->techSlots)
        for (int i = 0; slot.card && i < slot.selected; ++i) choice.units.push_back(slot.card);
    for (size_t i = 0; i < m_trial->militaryHand.size(); ++i)
        if (m_trial->militaryHand[i].takenThisTurn) choice.handCards.push_back(int(i));
    return choice;
}

void SacrificeTrial::Apply(const ColonisationTrial& choice)
{
    // Adds to what is already marked, so call Reset first to get exactly this choice. Units the
    // board lacks and hand positions out of range are refused by the two methods and skipped.
    for (const CardDefinition* unit : choice.units) SacrificeUnit(unit);
    for (int index : choice.handCards) SelectHandCard(index, true);
}

void SacrificeTrial::FillEvent(EventSacrificeUnits& event) const
{
    for (const TechSlot& slot : m_trial->techSlots)
        for (int i = 0; slot.card && i < slot.selected; ++i) event.unitCardIds.push_back(slot.card->GetId());
    for (const MilitaryHandEntry& entry : m_trial->militaryHand)
        if (entry.takenThisTurn && entry.card) event.militaryCardIds.push_back(entry.card->GetId());
}

}  // namespace Zov

// Whether the rules model still agrees with the player's parts of the table,
// and a readable report of where the hands differ.
#include <string>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/PlayerTable.h"

namespace Zov {

namespace {
// The table when it has the player's seat, else null.
const PlayerTable* TableOf(const Player* player)
{
    const PlayerTable& table = GetPlayerTable();
    if (!player) return nullptr;
    const int seat = player->GetSeatIndex();
    // A seat outside the table counts as no table, which makes MatchesTable return true and leaves
    // the reports empty.
    return seat >= 0 && seat < table.GetSeatCount() ? &table : nullptr;
}

int Bank(const PlayerTable& table, int seat, int bank) { return table.GetBankCount(seat, bank); }

// Accepts null and a card with neither definition and gives an empty name, so the reports can
// print an empty place.
Vesk::String NameOf(const CardInstance* card)
{
    if (!card) return Vesk::String("");
    if (card->GetCivil()) return card->GetCivil()->GetName();
    if (card->GetMilitary()) return card->GetMilitary()->GetName();
    return Vesk::String("");
}

Vesk::String PlayerName(const Player* player) { return player ? player->GetName() : Vesk::String(""); }
}  // namespace

// Compares ids, not addresses, so two definition objects with the same id agree. Two empty places
// agree as well, while a table card without a civil definition matches nothing.
bool PlayerImage::SameCard(const CardDefinition* card, const CardInstance* tableCard)
{
    if (!card && !tableCard) return true;
    if (!card || !tableCard || !tableCard->GetCivil()) return false;
    return tableCard->GetCivil()->IdRef() == card->IdRef();
}

// An empty place on the table needs only a slot that is not in play; the slot may still hold a
// card, as RemoveFromPlay leaves it there. Otherwise card, blue tokens and yellow tokens, the
// latter being the workers, must all agree.
bool PlayerImage::SlotMatches(const TechSlot& slot, const CardInstance* tableCard) const
{
    if (!tableCard) return !slot.inPlay;
    if (!slot.inPlay || !slot.card || !tableCard->GetCivil()) return false;
    return tableCard->GetCivil()->IdRef() == slot.card->IdRef() && tableCard->GetBlueTokens() == slot.tokens &&
           tableCard->GetYellowTokens() == slot.count;
}

// More than a query: it also overwrites the special technologies with those on the table, which is
// why it is not const. Most differences only set the result and let the checks go on. The military
// hand is not compared here.
bool PlayerImage::MatchesTable()
{
    const PlayerTable* table = TableOf(player);
    if (!table) return true;  // nothing on the table to disagree with
    const int seat = player->GetSeatIndex();
    bool result = true;

    for (int i = 0; i < kSlotCount; ++i) {
        if (!SlotMatches(techSlots[i], table->GetTechSlotCard(seat, i))) {
            result = false;
            // Leaves only this loop. Returning here would skip the update of the special
            // technologies below.
            break;
        }
    }
    // The table is the authority on special technologies.
    for (int i = 0; i < kSpecialTechCount; ++i) {
        CardInstance* face = table->GetSpecialTechCard(seat, i);
        // An empty place on the table clears the model's entry too, so a special technology never
        // makes the result false.
        specialTechs[i] = face ? face->GetCivil() : nullptr;
    }
    if (!SameCard(government, table->GetGovernmentCard(seat))) result = false;
    if (!SameCard(leader, table->GetLeaderCard(seat))) result = false;
    CardInstance* wonder = table->GetWonderInProgress(seat);
    if (!SameCard(unfinishedWonder, wonder)) result = false;
    // A wonder in progress carries one blue token per built stage, so the token count must equal
    // the model's stages.
    if (unfinishedWonder && wonder && wonderStagesBuilt != wonder->GetBlueTokens()) result = false;
    const int wonders = table->GetCompletedWonderCount(seat);
    // The sizes are compared first, since the loop indexes both sides with one counter.
    if ((int)completedWonders.size() != wonders) {
        result = false;
    } else {
        for (int i = 0; i < wonders; ++i) {
            if (!SameCard(completedWonders[i], table->GetCompletedWonder(seat, i))) result = false;
        }
    }
    if (blueBank != Bank(*table, seat, PlayerBank::Blue) || yellowBank != Bank(*table, seat, PlayerBank::Yellow) ||
        freeWorkers != Bank(*table, seat, PlayerBank::Workers)) {
        result = false;
    }
    const int civilCount = table->GetHandCount(seat, false);
    // Hands of different size settle the answer, and everything that had to be updated has been by
    // now.
    if ((int)civilHand.size() != civilCount) return false;
    for (int i = 0; i < civilCount; ++i) {
        const CardInstance* card = table->GetHandCard(seat, false, i);
        // Asks only whether the model holds the card somewhere, so a different order in the hand
        // is no mismatch. ReportHandDifferences is stricter and goes by position.
        if (!card->GetCivil() || !HasCardInHand(card->GetCivil())) result = false;
    }
    return result;
}

// Appends a line per differing slot and one for the three banks, with the table's values before
// the model's. Government, leader and wonders are not reported, so the text can stay empty
// although MatchesTable returned false.
void PlayerImage::ReportBoardDifferences(Vesk::String& report) const
{
    const PlayerTable* table = TableOf(player);
    if (!table) return;
    const int seat = player->GetSeatIndex();
    const Vesk::String name = PlayerName(player);
    for (int i = 0; i < kSlotCount; ++i) {
        const TechSlot& slot = techSlots[i];
        const CardInstance* tableCard = table->GetTechSlotCard(seat, i);
        if (SlotMatches(slot, tableCard)) continue;
        report += Vesk::String::Format(
            "Player %s - slot %d inconsistency (%s %d workers %d blue vs %s %d workers %d blue) <br />", name.CStr(),
            i, NameOf(tableCard).CStr(), tableCard ? tableCard->GetYellowTokens() : 0,
            tableCard ? tableCard->GetBlueTokens() : 0,
            slot.inPlay && slot.card ? slot.card->GetName().CStr() : "", slot.count, slot.tokens);
    }
    const int blue = Bank(*table, seat, PlayerBank::Blue);
    const int yellow = Bank(*table, seat, PlayerBank::Yellow);
    const int workers = Bank(*table, seat, PlayerBank::Workers);
    if (blueBank != blue || yellowBank != yellow || freeWorkers != workers)
        report += Vesk::String::Format(
            "Player %s - banks inconsistency (%d blue %d yellow %d workers vs %d blue %d yellow %d workers) <br />",
            name.CStr(), blue, yellow, workers, blueBank, yellowBank, freeWorkers);
}

// Goes by position and compares definition pointers, not ids as SameCard does. The civil hand is
// finished before the military part, which can end early.
void PlayerImage::ReportHandDifferences(Vesk::String& report) const
{
    const PlayerTable* table = TableOf(player);
    if (!table) return;
    const int seat = player->GetSeatIndex();
    const Vesk::String name = PlayerName(player);

    const int civilCount = table->GetHandCount(seat, false);
    // Positions are compared only for hands of equal size. After one missing card all later places
    // would be shifted and reported as well.
    if (civilCount == (int)civilHand.size()) {
        for (int i = 0; i < civilCount; ++i) {
            CardInstance* tableCard = table->GetHandCard(seat, false, i);
            const CardDefinition* modelCard = civilHand[i]->card;
            if (tableCard->GetCivil() == modelCard) continue;
            report += Vesk::String::Format("Player %s - civil card %d inconsistecy (%s vs %s) <br />", name.CStr(), i,
                                           NameOf(tableCard).CStr(),
                                           modelCard ? modelCard->GetName().CStr() : "");
        }
    } else {
        report += Vesk::String::Format("Player %s - civil hand size inconsistency (%d vs %d) <br />", name.CStr(),
                                       civilCount, (int)civilHand.size());
    }

    const int militaryCount = table->GetHandCount(seat, true);
    for (int i = 0; i < militaryCount; ++i) {
        const CardInstance* card = table->GetHandCard(seat, true, i);
        // One special card in the military hand on the table ends the report without a line, even
        // for the size. The civil lines already written remain.
        if (card->GetMilitary() && card->GetMilitary()->IsSpecial()) return;
    }
    if (militaryCount != (int)militaryHand.size()) {
        report += Vesk::String::Format("Player %s - military hand size inconsistency (%d vs %d) <br />", name.CStr(),
                                       militaryCount, (int)militaryHand.size());
        return;
    }
    for (int i = 0; i < militaryCount; ++i) {
        CardInstance* tableCard = table->GetHandCard(seat, true, i);
        const MilitaryCardDefinition* modelCard = militaryHand[i].card;
        if (tableCard->GetMilitary() == modelCard) continue;
        report += Vesk::String::Format("Player %s - military card %d inconsistency (%s vs %s) <br />", name.CStr(), i,
                                       NameOf(tableCard).CStr(), modelCard ? modelCard->GetName().CStr() : "");
    }
}

}  // namespace Zov

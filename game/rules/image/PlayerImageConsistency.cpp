// Whether the rules model still agrees with the player's parts of the table,
// and a readable report of where the hands differ.
#include <string>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImage.h"
#include "game/context/GameContext.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {
TableModel* TableOf(const Player* player)
{
    GameContext* context = GameContext::GetCurrent();
    TableModel* table = context ? context->GetTable() : nullptr;
    if (!player || !table) return nullptr;
    const int seat = player->GetSeatIndex();
    return seat >= 0 && seat < table->GetPlayerCount() ? table : nullptr;
}

Vesk::String NameOf(const CardInstance* card)
{
    if (!card) return Vesk::String("");
    if (card->GetCivil()) return card->GetCivil()->GetName();
    if (card->GetMilitary()) return card->GetMilitary()->GetName();
    return Vesk::String("");
}

Vesk::String PlayerName(const Player* player) { return player ? player->GetName() : Vesk::String(""); }
}  // namespace

bool PlayerImage::SameCard(const CardDefinition* card, const CardInstance* tableCard)
{
    if (!card && !tableCard) return true;
    if (!card || !tableCard || !tableCard->GetCivil()) return false;
    return tableCard->GetCivil()->IdRef() == card->IdRef();
}

bool PlayerImage::SlotMatches(const TechSlot& slot, const CardInstance* tableCard) const
{
    if (!tableCard) return !slot.inPlay;
    if (!slot.inPlay || !slot.card || !tableCard->GetCivil()) return false;
    return tableCard->GetCivil()->IdRef() == slot.card->IdRef() && tableCard->GetBlueTokens() == slot.tokens &&
           tableCard->GetYellowTokens() == slot.count;
}

bool PlayerImage::MatchesTable()
{
    TableModel* table = TableOf(player);
    if (!table) return true;  // nothing on the table to disagree with
    const int seat = player->GetSeatIndex();
    PlayerBoardModel& board = table->GetBoard(seat);
    bool result = true;

    for (int i = 0; i < kSlotCount; ++i) {
        if (!SlotMatches(techSlots[i], board.GetTechSlot(i))) {
            result = false;
            break;
        }
    }
    // The table is the authority on special technologies.
    for (int i = 0; i < kSpecialTechCount; ++i) {
        CardInstance* face = board.GetSpecialTechSlot(i);
        specialTechs[i] = face ? face->GetCivil() : nullptr;
    }
    if (!SameCard(government, board.GetGovernmentSlot())) result = false;
    if (!SameCard(leader, board.GetLeaderSlot())) result = false;
    if (!SameCard(unfinishedWonder, board.GetWonderInProgress())) result = false;
    if (unfinishedWonder && board.GetWonderInProgress() &&
        wonderStagesBuilt != board.GetWonderInProgress()->GetBlueTokens()) {
        result = false;
    }
    const std::vector<CardInstanceRef>& wonders = board.GetCompletedWonders();
    if (completedWonders.size() != wonders.size()) {
        result = false;
    } else {
        for (size_t i = 0; i < wonders.size(); ++i) {
            if (!SameCard(completedWonders[i], wonders[i].Get())) result = false;
        }
    }
    const TokenBanksModel& banks = table->GetTokenBanks(seat);
    if (blueBank != banks.GetBlueTokenCount() || yellowBank != banks.GetYellowTokenCount() ||
        freeWorkers != banks.GetWorkerCount()) {
        result = false;
    }
    const HandModel& hand = table->GetHand(seat);
    if ((int)civilHand.size() != hand.GetCivilCardCount()) return false;
    for (const CardInstanceRef& card : hand.GetCivilCards()) {
        if (!card->GetCivil() || !HasInHand(card->GetCivil()->IdRef())) result = false;
    }
    return result;
}

void PlayerImage::ReportBoardDifferences(Vesk::String& report) const
{
    TableModel* table = TableOf(player);
    if (!table) return;
    const int seat = player->GetSeatIndex();
    const PlayerBoardModel& board = table->GetBoard(seat);
    const Vesk::String name = PlayerName(player);
    for (int i = 0; i < kSlotCount; ++i) {
        const TechSlot& slot = techSlots[i];
        const CardInstance* tableCard = board.GetTechSlot(i);
        if (SlotMatches(slot, tableCard)) continue;
        report += Vesk::String::Format(
            "Player %s - slot %d inconsistency (%s %d workers %d blue vs %s %d workers %d blue) <br />", name.CStr(),
            i, NameOf(tableCard).CStr(), tableCard ? tableCard->GetYellowTokens() : 0,
            tableCard ? tableCard->GetBlueTokens() : 0,
            slot.inPlay && slot.card ? slot.card->GetName().CStr() : "", slot.count, slot.tokens);
    }
    const TokenBanksModel& banks = table->GetTokenBanks(seat);
    if (blueBank != banks.GetBlueTokenCount() || yellowBank != banks.GetYellowTokenCount() ||
        freeWorkers != banks.GetWorkerCount())
        report += Vesk::String::Format(
            "Player %s - banks inconsistency (%d blue %d yellow %d workers vs %d blue %d yellow %d workers) <br />",
            name.CStr(), banks.GetBlueTokenCount(), banks.GetYellowTokenCount(), banks.GetWorkerCount(), blueBank,
            yellowBank, freeWorkers);
}

void PlayerImage::ReportHandDifferences(Vesk::String& report) const
{
    TableModel* table = TableOf(player);
    if (!table) return;
    const HandModel& hand = table->GetHand(player->GetSeatIndex());
    const Vesk::String name = PlayerName(player);

    const int civilCount = hand.GetCivilCardCount();
    if (civilCount == (int)civilHand.size()) {
        for (int i = 0; i < civilCount; ++i) {
            CardInstance* tableCard = hand.GetCivilCard(i);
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

    for (const CardInstanceRef& card : hand.GetMilitaryCards()) {
        if (card->GetMilitary() && card->GetMilitary()->IsSpecial()) return;
    }
    const int militaryCount = hand.GetMilitaryCardCount();
    if (militaryCount != (int)militaryHand.size()) {
        report += Vesk::String::Format("Player %s - military hand size inconsistency (%d vs %d) <br />", name.CStr(),
                                       militaryCount, (int)militaryHand.size());
        return;
    }
    for (int i = 0; i < militaryCount; ++i) {
        CardInstance* tableCard = hand.GetMilitaryCard(i);
        const MilitaryCardDefinition* modelCard = militaryHand[i].card;
        if (tableCard->GetMilitary() == modelCard) continue;
        report += Vesk::String::Format("Player %s - military card %d inconsistency (%s vs %s) <br />", name.CStr(), i,
                                       NameOf(tableCard).CStr(), modelCard ? modelCard->GetName().CStr() : "");
    }
}

}  // namespace Zov

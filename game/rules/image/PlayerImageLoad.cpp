// Filling the image from the player's board on the table, and the small
// model operations that are not rules questions.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/PlayerTable.h"

namespace Zov {

namespace {
// Passes null through, so an empty table position becomes a null definition in the image.
const CardDefinition* CivilOf(const CardInstance* card) { return card ? card->GetCivil() : nullptr; }
}  // namespace

// Without a player or with a seat outside the table, the image keeps its previous contents. Hands,
// colonies, pacts and the remaining action totals are not loaded here.
void PlayerImage::LoadFromTable()
{
    const PlayerTable& table = GetPlayerTable();
    if (!player) return;
    const int seat = player->GetSeatIndex();
    if (seat < 0 || seat >= table.GetSeatCount()) return;

    for (int i = 0; i < kSlotCount; ++i) {
        TechSlot& slot = techSlots[i];
        if (CardInstance* face = table.GetTechSlotCard(seat, i)) {
            slot.inPlay = true;
            // An empty position, or a face without a civil definition, leaves the slot's earlier
            // card in place, so inPlay rather than card tells whether something lies there.
            if (face->GetCivil()) slot.card = face->GetCivil();
            slot.tokens = (uint8_t)face->GetBlueTokens();
            slot.count = (uint8_t)face->GetYellowTokens();
        } else {
            slot.inPlay = false;
            slot.tokens = 0;
            slot.count = 0;
        }
    }
    for (int i = 0; i < kSpecialTechCount; ++i) specialTechs[i] = CivilOf(table.GetSpecialTechCard(seat, i));
    government = CivilOf(table.GetGovernmentCard(seat));
    usedCivilActions = 0;
    usedMilitaryActions = 0;
    leader = CivilOf(table.GetLeaderCard(seat));
    CardInstance* wonder = table.GetWonderInProgress(seat);
    unfinishedWonder = CivilOf(wonder);
    // Blue tokens lying on the wonder mark its built stages, matching AddWonderStages, which takes
    // one from blueBank per stage.
    wonderStagesBuilt = wonder ? wonder->GetBlueTokens() : 0;
    completedWonders.clear();
    for (int i = 0; i < table.GetCompletedWonderCount(seat); ++i)
        completedWonders.push_back(CivilOf(table.GetCompletedWonder(seat, i)));

    blueBank = table.GetBankCount(seat, PlayerBank::Blue);
    yellowBank = table.GetBankCount(seat, PlayerBank::Yellow);
    freeWorkers = table.GetBankCount(seat, PlayerBank::Workers);
}

// Farms are left out, and the copy has its own fields, so SaveTokenState2 does not overwrite it.
void PlayerImage::SaveMineAndLabTokenState()
{
    for (int age = 0; age < kAgeCount; ++age) {
        for (int area : {Area::Mine, Area::Lab}) {
            TechSlot& s = Slot(area, age);
            s.savedTokens = s.tokens;
        }
    }
    savedBlueBank = blueBank;
}

void PlayerImage::SaveTokenState2()
{
    for (int age = 0; age < kAgeCount; ++age) {
        for (int area : {Area::Farm, Area::Mine, Area::Lab}) {
            TechSlot& s = Slot(area, age);
            s.savedTokens2 = s.tokens;
        }
    }
    savedBlueBank2 = blueBank;
}

// Needs an earlier SaveTokenState2. Slot tokens and blueBank go back together, as restoring only
// one would change the total of blue tokens; yellow counts stay as they are.
void PlayerImage::RestoreTokenState2()
{
    for (int age = 0; age < kAgeCount; ++age) {
        for (int area : {Area::Farm, Area::Mine, Area::Lab}) {
            TechSlot& s = Slot(area, age);
            s.tokens = s.savedTokens2;
        }
    }
    blueBank = savedBlueBank2;
}

void PlayerImage::UseCivilAction()
{
    // While substitution is active, the cost comes from its own counter, and neither civilActions
    // nor usedCivilActions moves.
    if (substituteActive) {
        --substituteCivilActions;
    } else if (civilActions > 0) {
        --civilActions;
        ++usedCivilActions;
    }
}

void PlayerImage::UseMilitaryAction()
{
    // With none left the call does nothing, so the used count rises only for actions really
    // deducted.
    if (militaryActions > 0) {
        --militaryActions;
        ++usedMilitaryActions;
    }
}

void PlayerImage::SetUnfinishedWonder(const CardDefinition* card)
{
    // The stage count belongs to the previous wonder, so it restarts; blueBank is not adjusted.
    unfinishedWonder = card;
    wonderStagesBuilt = 0;
}

void PlayerImage::MarkLeaderAge(const CardDefinition* leaderCard, bool set)
{
    if (!leaderCard) return;
    int bit = leaderCard->GetAge();
    // Expansion leaders get the upper four bits under this option: age 2 gives bit 6, mask 64,
    // instead of bit 2, mask 4.
    if (image_detail::Env().HasOption("leadersMixRule") && leaderCard->IsExpansionCard()) bit += 4;
    if (bit < 0 || bit > 7) return;
    if (set) {
        leaderAgeUsed = (uint8_t)(leaderAgeUsed | (1u << bit));
    } else {
        leaderAgeUsed = (uint8_t)(leaderAgeUsed & ~(1u << bit));
    }
}

void PlayerImage::RemoveCivilHandEntry(int index, const CardDefinition* card)
{
    // Index and card must both agree, so an index gone stale after the hand shifted removes
    // nothing.
    if (index < 0 || index >= (int)civilHand.size() || civilHand[index]->card != card) return;
    civilHand.erase(civilHand.begin() + index);
}

}  // namespace Zov

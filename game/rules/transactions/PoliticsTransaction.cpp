// Small moves of the turn: passing the political action, the ocean liner's
// worker, and cancelling the pact this player offered.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/rules/transactions/TurnRulesEnvironment.h"

namespace Zov {

namespace {
// The politics-and-actions sub-phase of VAUDREL_QUENDRAS's second political action
constexpr int kSecondPoliticalStep = 6;
// The liner's worker counts for TOSELDA_GUNDRELL from this version on
constexpr int kRulesLinerToselda = 266;
}  // namespace

// Passing changes nothing in the game: it only writes a log line and a trace, so without explain
// the transaction goes back untouched.
Transaction& PlayerImage::PoliticsPassTransaction(Transaction& transaction, bool explain)
{
    if (!explain) return transaction;

    const bool quendras = HasLeader(CardKey::VAUDREL_QUENDRAS) || HasLeader(CardKey::VAUDREL_QUENDRAS_2);
    // With the second political action already used, a pass by VAUDREL_QUENDRAS reads like anyone
    // else's.
    if (!quendras || secondPoliticalActionUsed) {
        transaction.AddLine(FormatGameText("log-politics-pass", GameTextArgs().P(player)));
    } else if (GetPlayerSession().GetPhaseStep() != kSecondPoliticalStep) {
        transaction.AddLine(FormatGameText("log-politics-pass-double-quendras",
                                           GameTextArgs().P(player).S(leader->GetColoredName())));
    } else {
        transaction.AddLine(FormatGameText("log-politics-pass-quendras", GameTextArgs().P(player)));
    }

    // Counts the military hand for the trace, with events and territories together. Two events, a
    // territory and a war give 3, 0, 1, 0, 0. An entry without a card counts among the others.
    int eventsAndTerritories = 0, aggressions = 0, wars = 0, pactCards = 0, others = 0;
    for (const MilitaryHandEntry& entry : militaryHand) {
        const int type = entry.card ? entry.card->GetType() : MilitaryUnknown;
        if (type == MilitaryEvent || type == MilitaryTerritory) {
            ++eventsAndTerritories;
        } else if (type == MilitaryAggression) {
            ++aggressions;
        } else if (type == MilitaryWar) {
            ++wars;
        } else if (type == MilitaryPact) {
            ++pactCards;
        } else {
            ++others;
        }
    }
    transaction.AddTrace("P_PASS", {eventsAndTerritories, aggressions, wars, pactCards, others});
    return transaction;
}

Transaction& PlayerImage::LinerTransaction(Transaction& transaction, bool explain)
{
    const bool hasLiner = HasWonder(CardKey::OCEAN_LINER_SERVICE) || HasWonder(CardKey::OCEAN_LINER_SERVICE_2);
    // The liner works once until linerUsed is cleared, and it needs a yellow token in the bank to
    // turn into a worker.
    GetTransactionEnvironment().SoftAssert(hasLiner && !linerUsed && yellowBank > 0,
                                           "LinerTransaction - performing action that should not be possible");

    transaction.AddItem(ChangeKind::SetLinerUsed);
    // No action and no food is recorded for this worker; the mark-up below shows 0 of both kinds
    // of action to match.
    transaction.AddRaisePopulation(1);
    if (explain) {
        const CardDefinition* liner = FindCompletedWonder(CardKey::OCEAN_LINER_SERVICE);
        // The name is looked up in the completed wonders, then among the civil cards, and at last
        // falls back to the raw id.
        if (!liner) liner = image_detail::Env().FindCivilCard(CardIds::OCEAN_LINER_SERVICE);
        const Vesk::String name = liner ? liner->GetColoredName() : Vesk::String(CardIds::OCEAN_LINER_SERVICE);
        Vesk::String cost;
        FormatActionCost(cost, 0, 0);
        transaction.AddLine(cost + FormatGameText("log-a-liner", GameTextArgs().P(player).S(name)));
        transaction.AddTrace("A_LINER", {GetPopulationCost(), yellowBank});
    }
    // Stands outside the explain block because the bonus belongs to the move itself, not to its
    // texts.
    if (image_detail::Rules() >= kRulesLinerToselda) AddToseldaBonus(transaction, explain);
    return transaction;
}

Transaction& PlayerImage::PactCancellationTransaction(Transaction& transaction, bool explain)
{
    Pact* pact = FindOwnPact();
    // Callers ask only while an own pact exists; without one there is nothing to cancel.
    if (!pact) return transaction;
    Player* partner = pact->GetPartner(player);
    // The side decides the signs below and goes into the record as 1 or 0.
    const bool sideA = pact->sideA == player;
    transaction.AddCancelPact(pact->card, partner, sideA ? 1 : 0);

    if (pact->IsCard(CardKey::NAVAL_TRADE_AGREEMENT)) {
        // Side A gets 1 blue token back and side B gives up 2. If this player is side B, the
        // numbers turn round: -2 here and 1 for the partner.
        AddBlueBankChange(transaction, sideA ? 1 : -2, explain);
        PlayerImage* partnerImage = partner ? image_detail::Env().GetImageOf(partner) : nullptr;
        // A partner without an image, or one removed from the game, gets no change; this player's
        // own change stands all the same.
        if (partnerImage && !GetTurnRulesEnvironment().IsRemovedFromGame(partner)) {
            // The partner's change must lie between the switch and the switch back, or it would be
            // booked to this player.
            transaction.AddSwitchPlayer(partner);
            partnerImage->AddBlueBankChange(transaction, sideA ? -2 : 1, explain);
            transaction.AddSwitchBack();
        }
    }
    return transaction;
}

}  // namespace Zov

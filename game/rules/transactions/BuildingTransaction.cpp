// Building: one free worker onto a developed farm, mine or urban building, or
// one unit raised on a developed unit technology. A build may use a civil
// action card, PRETOLIN's once-a-turn discount and the trade-routes exchange.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;


// Records one build in steps that depend on each other: the checks, the action, the price after
// discounts, the pools and the remaining payment, the worker, the log, and last the action card.
// The log comes late because it needs the final cost and what each pool gave. Without an action
// card, handIndex has no influence on the build.
Transaction& PlayerImage::BuildingTransaction(Transaction& transaction, const CardDefinition* card,
                                              const CardDefinition* actionCard, int handIndex, bool throughLeader,
                                              bool withLog, bool tradeRoute)
{
    TransactionEnvironment& session = GetTransactionEnvironment();

    // The flag is raised on the image only while the checks below run, so that CanBuildWith judges
    // the build with the leader's discount in force. It is lowered again before the early return,
    // so neither way out of the method leaves it set.
    if (throughLeader) buildDiscount = true;
    // A build without an action card always suits. Otherwise ActionRichLand goes with production
    // technologies and ActionUrbanGrowth with urban ones, and another pairing is reported.
    const bool suits = !actionCard || (card && ((card->IsProductionTech() && actionCard->IsActionKind(ActionRichLand)) ||
                                                (card->IsUrbanTech() && actionCard->IsActionKind(ActionUrbanGrowth))));
    session.SoftAssert(suits, Vesk::String("BuildingTransaction - incorrect action type"));
    session.SoftAssert(card && HasTechnology(card) && card->IsBuildableTech(),
                       Vesk::String("BuildingTransaction - tech not buildable or developed"));
    // With no action card this comparison may come out either way, which is why both places that
    // use it test actionCard first.
    const bool indexNamesCard = GetCivilHandCard(handIndex) == actionCard;
    session.SoftAssert(!actionCard || indexNamesCard,
                       Vesk::String("BuildingTransaction - action card index inconsistency"));
    session.SoftAssert(card && CanBuildWith(card, actionCard, false),
                       Vesk::String("BuildingTransaction - performing action that should not be possible"));
    buildDiscount = false;
    // The card and the index arrive in an event: nothing is built from a
    // missing card or an index that holds another card
    if (!card || (actionCard && !indexNamesCard)) return transaction;

    // Actions, with the mark-up read before the payment
    Vesk::String markup;
    if (card->IsMilitaryUnitTech()) {
        transaction.AddUseMilitaryActions(1);
        if (withLog) FormatMilitaryActionCost(markup, 1);
    } else {
        // The leader's build costs no civil action. The mark-up for 0 is then two blanks and the
        // no-action image, and the discount is recorded as used.
        const int actions = throughLeader ? 0 : 1;
        if (throughLeader) transaction.AddPretolinDiscountUsed();
        // The mark-up depends on the actions still left: with none left and 1 asked, it can show a
        // military ball in place of the civil one. Reading it after the payment could show the
        // wrong ball.
        if (withLog) FormatCivilActionCost(markup, actions);
        SpendCivilActions(transaction, actions, withLog);
    }

    // Resources: the action card's and the leader's discounts, then the pools
    int cost = GetBuildCost(card);
    // The discounts stop at zero. A cost of 5 with a card worth 2 and SILK_ROAD becomes 2, and the
    // leader then makes it 1. A cost of 2 would come to -1, is held at 0, and the leader's step is
    // skipped.
    if (actionCard) cost = std::max(0, cost - actionCard->GetFirstGenericEffect() - (CanUseSilkRoad() ? 1 : 0));
    if (throughLeader && cost > 0) cost -= 1;
    // The pools and the payment work on remaining, while cost stays whole for the log and the
    // trace. The order counts: unit pool first, then the urban pool, and the player's own
    // resources cover what is left.
    int remaining = cost;
    const int unitUsed = SpendUnitResourcePool(transaction, card, remaining, tradeRoute);
    // Kept for the log: the urban pool's lines are set against the bill as it stood when that pool
    // was reached, not against the full cost.
    const int beforeUrbanPool = remaining;
    const int urbanUsed = SpendUrbanResourcePool(transaction, card, remaining, tradeRoute);
    PayResourcesWithExchange(transaction, remaining, tradeRoute);
    transaction.AddMoveWorkers(card, 1);

    int leaderCulture = 0;
    // Under earlier rules leaderCulture stays 0, which also silences the culture lines in the log
    // below.
    if (throughLeader && Rules() >= kRulesPretolinCulture) {
        leaderCulture = leader ? leader->GetGenericEffect(2) : 0;
        transaction.AddCulture(leaderCulture);
    }

    if (withLog) {
        const Vesk::String leaderName = Name(leader);
        const int cardValue = TraceValue(card);
        Vesk::String costText;
        FormatResourceCost(costText, cost, tradeRoute);
        // The main line takes one of three forms. With an action card it names that card, and the
        // building and its cost move to a detail line. Otherwise it names the building directly,
        // with or without the leader.
        if (actionCard) {
            transaction.AddLine(markup + FormatGameText("log-a-action", GameTextArgs().P(player).S(Name(actionCard))));
            Detail(transaction, "log-ada-build-discount",
                   GameTextArgs().P(player).S(card->GetAccusativeName()).S(costText));
            if (CanUseSilkRoad()) {
                Detail(transaction, "log-ada-silk-discount", GameTextArgs().S(DatabaseName(CardIds::SILK_ROAD)));
            }
            if (throughLeader) {
                Detail(transaction, "log-use-pretolin", GameTextArgs().P(player).S(leaderName));
                if (leaderCulture > 0) {
                    Detail(transaction, "log-ad-pretolin", GameTextArgs().P(player).N(leaderCulture).S(leaderName));
                }
                transaction.AddTrace("PRELU_BLD", {cardValue, TraceValue(actionCard)});
                transaction.AddPlayerFlag(Vesk::String("pretolinCult"));
            }
        } else if (throughLeader) {
            transaction.AddLine(markup + FormatGameText("log-a-build-prelu", GameTextArgs()
                                                                                  .P(player)
                                                                                  .S(card->GetAccusativeName())
                                                                                  .S(costText)
                                                                                  .S(leaderName)));
            if (leaderCulture > 0) {
                Detail(transaction, "log-ad-pretolin", GameTextArgs().P(player).N(leaderCulture).S(leaderName));
            }
            transaction.AddTrace("PRELU_BLD", {cardValue, 0});
            transaction.AddPlayerFlag(Vesk::String("pretolinCult"));
        } else {
            transaction.AddLine(markup + FormatGameText("log-a-build", GameTextArgs()
                                                                            .P(player)
                                                                            .S(card->GetAccusativeName())
                                                                            .S(costText)));
        }
        if (tradeRoute) transaction.AddTrace("PC_TR_R");
        // The cost traced here is the price after the discounts but before the pools, so it can be
        // higher than what the player's own resources paid.
        transaction.AddTrace("A_BLD", {cardValue, TraceValue(actionCard), cost});
        if (card->IsUrbanTech()) {
            PlayerSession& live = GetPlayerSession();
            // This counter is changed on the player session at once and is not an item of the
            // record. A caller that only tries out a build must therefore leave withLog off.
            if (card->GetAge() == 3 && live.IsTrackedPlayerLive(player)) {
                live.ChangeAchievementCounter(Vesk::String("first_age_3_urban"), Vesk::String(""), 1);
            }
            const int area = card->GetBuildingKind();
            const int limit = GetUrbanLimit();
            // The trace marks the building that fills its area: with a limit of 3 it is written
            // when the count is 2.
            if (HasWonder(CardKey::ACROPOLIS) && CountInArea(area) == limit - 1) {
                transaction.AddTrace("ACR_LIM", {cardValue, area, limit});
            }
        }
        // This line and the next one only tell where a saving came from. Nothing is taken off the
        // cost here.
        if (CanUseTraskellPairing(card)) {
            Detail(transaction, "log-ad-leader-res",
                   GameTextArgs().P(player).N(leader ? leader->GetGenericEffect(0) : 0).S(leaderName));
            transaction.AddTrace("TRASO_RES", {cardValue});
        }
        const int bresko = GetBreskoDiscount(card);
        if (bresko > 0) {
            Detail(transaction, "log-ad-leader-res", GameTextArgs().P(player).N(bresko).S(leaderName));
            transaction.AddTrace("BRESKO_RES", {bresko, cardValue, -1});
        }
        // Each pool is mentioned only if it gave something, and each with the bill it was applied
        // to: the full cost for units, beforeUrbanPool for urban buildings.
        if (unitUsed > 0) AddUnitPoolLines(transaction, unitUsed, cost);
        if (urbanUsed > 0) AddUrbanPoolLines(transaction, urbanUsed, beforeUrbanPool);
    }

    // The card is played whether or not a log is wanted. Its discount was already taken when the
    // cost was formed.
    if (actionCard) {
        PlayActionCardOfMove(*this, transaction, actionCard, handIndex, withLog, -1);
    }
    return transaction;
}

}  // namespace Zov

// YOSTRAM_VELMORA's special build: one military action raises one worker and
// sets it at once as a unit, one food and one resource cheaper.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/transactions/ChangeItem.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

// Records one combined move: a military action is spent, a worker is raised for food and placed at
// once on a unit card for resources, each price being one lower than usual. The trade-route
// exchange may shift one unit of the price from one good to the other before anything is paid. The
// unit resource pool then covers what it can and ordinary resources pay the rest. Failed checks
// are reported, but the method has no early return of its own.
Transaction& PlayerImage::VelmoraTransaction(Transaction& transaction, const CardDefinition* card, bool withLog,
                                             bool tradeRoute)
{
    TransactionEnvironment& env = GetTransactionEnvironment();
    env.SoftAssert(card && HasTechnology(card) && card->IsMilitaryUnitTech(),
                   "VelmoraTransaction - non unit or not developed tech");
    // The legality test never counts the exchange, whatever the caller chose.
    env.SoftAssert(CanUseVelmoraOn(card, false, false),
                   "VelmoraTransaction - performing action that should not be possible");

    transaction.AddUseMilitaryActions(1);

    const int food = GetPopulationCost() - 1;
    const int resources = (card ? GetBuildCost(card) : 0) - 1;
    int foodToPay = food;
    int resourcesToPay = resources;
    // The exchange prefers to replace food. A price of 3 food and 2 resources becomes 2 and 3 if
    // food can be paid with a resource, otherwise 4 and 1.
    const bool foodWithResource = tradeRoute && CanPayFoodWithResource();
    if (tradeRoute) {
        if (foodWithResource) {
            foodToPay = food - 1;
            resourcesToPay = resources + 1;
        } else {
            foodToPay = food + 1;
            resourcesToPay = resources - 1;
        }
        transaction.AddItem(ChangeKind::SetTradeRouteUsed);
    }
    // Kept because the pool lowers resourcesToPay, while the pool's log lines need the amount due
    // before that.
    const int resourcesAfterExchange = resourcesToPay;

    if (foodToPay > 0) AddFoodPayment(transaction, foodToPay);
    // The raise must come before the placement below, which needs the new worker.
    transaction.AddRaisePopulation(1);
    const int covered = SpendUnitResourcePool(transaction, card, resourcesToPay, tradeRoute);
    if (resourcesToPay > 0) AddResourcePayment(transaction, resourcesToPay);
    transaction.AddMoveWorkers(card, 1);

    if (withLog) {
        Vesk::String cost;
        FormatMilitaryActionCost(cost, 1);
        const Vesk::String leaderName = leader ? leader->GetColoredName() : Vesk::String("");
        transaction.AddLine(cost + FormatGameText("log-a-velmora", GameTextArgs().P(player).S(leaderName)));
        Vesk::String price;
        // The text and the trace get the price before the exchange; the flag tells the formatter
        // that one took place.
        FormatFoodAndResourceCost(price, food, resources, tradeRoute);
        const Vesk::String unitName = card ? card->GetAccusativeName() : Vesk::String("");
        transaction.AddDetailLine(
            FormatGameText("log-ad-velmora-unit", GameTextArgs().P(player).S(unitName).S(price)));
        // "PC_TR_F" marks food replaced by a resource, "PC_TR_R" the reverse.
        if (tradeRoute) transaction.AddTrace(foodWithResource ? "PC_TR_F" : "PC_TR_R");
        transaction.AddTrace("A_VELMU", {TraceValue(card), food, resources});
        if (covered > 0) AddUnitPoolLines(transaction, covered, resourcesAfterExchange);
    }
    return transaction;
}

}  // namespace Zov

// Increasing the population: one yellow token becomes a free worker for one
// civil action and the population cost in food (one of which the trade-routes
// pact may pay with a resource). The frugality card gives food back.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

namespace {

// From this version the frugality food is placed after the cost is paid
constexpr int kRulesFrugalityAfterPayment = 233;

}  // namespace

Transaction& PlayerImage::PopulationIncreasingTransaction(Transaction& transaction, const CardDefinition* actionCard,
                                                          int actionCardIndex, bool explain, bool useTradeRoutes)
{
    TransactionEnvironment& session = GetTransactionEnvironment();
    const int cost = GetPopulationCost();

    session.SoftAssert(!actionCard || actionCard->IsActionKind(ActionFrugality),
                       Vesk::String("PopulationIncreasingTransaction - only frugality can be used as action card"));
    session.SoftAssert(HasCivilActions(1) && yellowBank >= 1 && CanPayFood(cost),
                       Vesk::String("PopulationIncreasingTransaction - performing action that should not be possible"));
    // The index arrives in an event: one that does not hold the card builds nothing
    if (actionCard && GetCivilHandCard(actionCardIndex) != actionCard) {
        session.SoftAssert(false, Vesk::String("PopulationIncreasingTransaction - action card index inconsistency"));
        return transaction;
    }

    const int yellowBefore = yellowBank;
    SpendCivilActions(transaction, 1, explain);
    if (cost > 0) {
        if (useTradeRoutes) {
            AddFoodPayment(transaction, cost - 1);
            AddResourcePayment(transaction, 1);
            transaction.AddItem(ChangeKind::SetTradeRouteUsed);
        } else {
            AddFoodPayment(transaction, cost);
        }
    }
    transaction.AddRaisePopulation(1);

    const bool silk = CanUseSilkRoad();
    int cardFood = 0;
    int gained = 0;
    if (actionCard) {
        cardFood = actionCard->GetFirstGenericEffect() + (silk ? 1 : 0);
        // The payment on trial, undone below.
        SaveTokenState2();
        if (cost > 0) {
            if (useTradeRoutes) {
                SpendFood(cost - 1);
                SpendResources(1);
            } else {
                SpendFood(cost);
            }
        }
        if (Rules() < kRulesFrugalityAfterPayment) {
            // The gain does not see the tokens the payment frees, but it can
            // place no token that the payment's change took from the bank.
            const int bankAfterPayment = blueBank;
            RestoreTokenState2();
            const int bankBefore = blueBank;
            blueBank = std::min(bankBefore, bankAfterPayment);
            gained = AddFoodGain(transaction, cardFood);
            blueBank = bankBefore;
        } else {
            // The gain sees the tokens that the payment frees
            gained = AddFoodGain(transaction, cardFood);
            RestoreTokenState2();
        }
    }

    if (explain) {
        if (useTradeRoutes) transaction.AddTrace("PC_TR_F");
        transaction.AddTrace("A_POP", {TraceValue(actionCard), cost, gained, yellowBefore});
        if (session.IsTrackedPlayer(player, true)) {
            transaction.AddAchievementCounter(Vesk::String("n_people"), Vesk::String(""), 1);
        }
        Vesk::String markup;
        FormatActionCost(markup, 1, 0);
        Vesk::String costText;
        FormatPopulationCost(costText, cost, useTradeRoutes);
        if (actionCard) {
            transaction.AddLine(markup + FormatGameText("log-a-action", GameTextArgs().P(player).S(Name(actionCard))));
            Detail(transaction, "log-ada-frugality", GameTextArgs().P(player).N(cardFood).S(costText));
            if (silk) {
                const CardDefinition* road = Env().FindCivilCard(CardIds::SILK_ROAD);
                Detail(transaction, "log-ada-silk-effect",
                       GameTextArgs().S(road ? road->GetColoredName() : Vesk::String(CardIds::SILK_ROAD)));
            }
            if (gained < cardFood) Detail(transaction, "log-shortage-food-gain", GameTextArgs().N(gained));
        } else {
            transaction.AddLine(markup + FormatGameText("log-a-population", GameTextArgs().P(player).S(costText)));
        }
        if (IsLeaderZumeldo()) {
            Detail(transaction, "log-ad-zumeldo", GameTextArgs().P(player).S(Name(leader)));
            transaction.AddTrace("ZUMELDO_FOOD");
        }
    }

    if (actionCard) {
        PlayActionCardOfMove(*this, transaction, actionCard, actionCardIndex, explain, -1);
    }
    AddToseldaBonus(transaction, explain);
    return transaction;
}

}  // namespace Zov

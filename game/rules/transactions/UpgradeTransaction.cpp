// Upgrading: one worker or unit moves from a developed card to a developed
// card of the same kind and a higher level, for the difference of their build
// costs. Units cost a military action, everything else a civil one.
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

namespace {

// Plans an upgrade as entries in a transaction: it checks the request, records the action and the
// price, moves one worker from source to target, and adds log lines, traces and counters when
// explain is set. The soft assertions only report; after them, just a missing card or a hand index
// that names another card ends the move with nothing recorded. The price is worked out once, and
// special resource pools pay their part before ordinary resources do. A played action card is
// recorded last, after the upgrade it belongs to.
bool Buildable(const PlayerImage& image, const CardDefinition* card)
{
    return card && image.HasTechnology(card) && card->IsBuildableTech();
}

}  // namespace

// Production technologies and urban buildings each accept their own action kind plus
// ActionEfficientUpgrade; every other target accepts none. The target is dereferenced, so callers
// must test it for null first.
bool ActionSuitsUpgrade(const CardDefinition* target, int actionKind)
{
    if (target->IsProductionTech()) return actionKind == ActionRichLand || actionKind == ActionEfficientUpgrade;
    if (target->IsUrbanTech()) return actionKind == ActionUrbanGrowth || actionKind == ActionEfficientUpgrade;
    return false;
}

Transaction& PlayerImage::UpgradingTransaction(Transaction& transaction, const CardDefinition* source,
                                               const CardDefinition* target, const CardDefinition* actionCard,
                                               int actionCardIndex, bool useLeaderAbility, bool explain,
                                               bool useTradeRoutes)
{
    TransactionEnvironment& session = GetTransactionEnvironment();

    // Raised before the legality test so that CanUpgradeWith runs with the flag set, and lowered
    // again right after it.
    if (useLeaderAbility) buildDiscount = true;
    // Without an action card this check passes. With a card but no target it fails, and a card
    // that is not an action card counts as ActionNone, which ActionSuitsUpgrade does not accept.
    bool fits = !actionCard;
    if (actionCard && target)
        fits = ActionSuitsUpgrade(target, actionCard->IsActionCard() ? actionCard->GetActionKind() : ActionNone);
    session.SoftAssert(fits, Vesk::String("UpgradingTransaction - incorrect action type"));
    session.SoftAssert(Buildable(*this, source),
                       Vesk::String("UpgradingTransaction - source tech not buildable or developed"));
    session.SoftAssert(Buildable(*this, target),
                       Vesk::String("UpgradingTransaction - target tech not buildable or developed"));
    // Looked up even when no action card is played; both uses of the result first ask whether
    // there is a card.
    const bool indexNamesCard = GetCivilHandCard(actionCardIndex) == actionCard;
    session.SoftAssert(!actionCard || indexNamesCard,
                       Vesk::String("UpgradingTransaction - action card index inconsistency"));
    // The null tests come first in the condition, so CanUpgradeWith never receives a missing
    // source or target.
    session.SoftAssert(source && target && CanUpgradeWith(source, target, actionCard, false),
                       Vesk::String("UpgradingTransaction - performing action that should not be possible"));
    // Lowered before the early return below, so a move that records nothing does not leave the
    // flag raised on the image.
    buildDiscount = false;
    // The cards and the index arrive in an event: nothing is built from a
    // missing card or an index that holds another card
    if (!source || !target || (actionCard && !indexNamesCard)) return transaction;

    // Actions, with the mark-up read before the payment
    Vesk::String markup;
    const bool unit = target->IsMilitaryUnitTech();
    // The unit test comes first, so a unit is charged a military action in any case. For other
    // cards the leader ability takes the place of the civil action: its use is recorded and the
    // mark-up shows a cost of zero actions.
    if (unit) {
        transaction.AddUseMilitaryActions(1);
        if (explain) FormatMilitaryActionCost(markup, 1);
    } else if (useLeaderAbility) {
        transaction.AddPretolinDiscountUsed();
        if (explain) FormatActionCost(markup, 0, 0);
    } else {
        if (explain) FormatCivilActionCost(markup, 1);
        SpendCivilActions(transaction, 1, explain);
    }

    // Only the difference of the two build costs is due. With costs 3 and 8, an action card worth
    // 2 and Silk Road, the price is 8 - 3 - 2 - 1 = 2, and the leader ability lowers it to 1.
    int cost = GetBuildCost(target) - GetBuildCost(source);
    // Silk Road's extra resource counts only together with an action card.
    if (actionCard) cost -= actionCard->GetFirstGenericEffect() + (CanUseSilkRoad() ? 1 : 0);
    if (buildDiscount) cost -= 1;
    // A discount larger than the difference makes the upgrade free; without the clamp the price
    // would turn negative.
    cost = std::max(0, cost);
    // Taken after the clamp and only from a positive price, so the result cannot fall below zero.
    if (useLeaderAbility && cost > 0) cost -= 1;
    // The full price stays in cost for the log and trace, while remaining is what the pools leave
    // to be paid from ordinary resources.
    int remaining = cost;
    int unitUsed = 0;
    int urbanUsed = 0;
    // The pools must be drawn before PayResourcesWithExchange, or the resources they cover would
    // be charged as well. The amounts used are kept for the log lines at the end.
    if (unit) unitUsed = SpendUnitResourcePool(transaction, target, remaining, useTradeRoutes);
    if (target->IsUrbanTech()) urbanUsed = SpendUrbanResourcePool(transaction, target, remaining, useTradeRoutes);
    PayResourcesWithExchange(transaction, remaining, useTradeRoutes);
    // The two entries belong together: one worker leaves the source card and one joins the target,
    // so the number of workers stays the same.
    transaction.AddMoveWorkers(source, -1);
    transaction.AddMoveWorkers(target, 1);

    // LODVAN_KORMAVEL_GROMPEL lets an urban building become another kind
    const bool different = source->IsUrbanTech() && target->GetBuildingKind() != source->GetBuildingKind();
    if (different) transaction.AddCrossUpgradeDone();

    int leaderCulture = 0;
    // Before this rules version the ability gives only the discount. The amount comes from the
    // leader card's generic effect 2 and is zero without a leader, in which case the log leaves
    // the culture line out.
    if (useLeaderAbility && Rules() >= kRulesPretolinCulture) {
        leaderCulture = leader ? leader->GetGenericEffect(2) : 0;
        transaction.AddCulture(leaderCulture);
    }

    if (explain) {
        const Vesk::String leaderName = Name(leader);
        const int sourceValue = TraceValue(source);
        const int targetValue = TraceValue(target);
        if (useTradeRoutes) transaction.AddTrace("PC_TR_R");
        transaction.AddTrace("A_UPG", {sourceValue, targetValue, TraceValue(actionCard), cost});
        PlayerSession& live = GetPlayerSession();
        // This counter goes straight to the live session instead of into the transaction, so it
        // changes while the move is being planned with explain set.
        if (target->IsUrbanTech() && target->GetAge() == 3 && live.IsTrackedPlayerLive(player)) {
            live.ChangeAchievementCounter(Vesk::String("first_age_3_urban"), Vesk::String(""), 1);
        }
        Vesk::String costText;
        FormatResourceCost(costText, cost, useTradeRoutes);
        // Within one kind, the source's name and the target's age are enough to describe the
        // upgrade. The "different" texts name both cards, because the age alone would not tell
        // which building results.
        const Vesk::String ageLetter = CardDefinition::GetAgeNumeral(target->GetAge());
        // With an action card, the card's play is the main line and the upgrade a detail under it;
        // without one, the upgrade is the main line itself.
        if (actionCard) {
            transaction.AddLine(markup + FormatGameText("log-a-action", GameTextArgs().P(player).S(Name(actionCard))));
            if (different) {
                Detail(transaction, "log-ada-upgrade-discount-different",
                       GameTextArgs().P(player).S(source->GetAccusativeName()).S(target->GetAccusativeName()).S(costText));
            } else {
                Detail(transaction, "log-ada-upgrade-discount",
                       GameTextArgs().P(player).S(source->GetAccusativeName()).S(ageLetter).S(costText));
            }
            if (CanUseSilkRoad()) {
                Detail(transaction, "log-ada-silk-discount", GameTextArgs().S(DatabaseName(CardIds::SILK_ROAD)));
            }
            if (useLeaderAbility) {
                Detail(transaction, "log-use-pretolin", GameTextArgs().P(player).S(leaderName));
                if (leaderCulture > 0) {
                    Detail(transaction, "log-ad-pretolin", GameTextArgs().P(player).N(leaderCulture).S(leaderName));
                }
                transaction.AddTrace("PRELU_UPG", {sourceValue, targetValue, TraceValue(actionCard)});
                transaction.AddPlayerFlag(Vesk::String("pretolinCult"));
            }
        } else if (different) {
            transaction.AddLine(markup + FormatGameText("log-a-upgrade-different", GameTextArgs()
                                                                                        .P(player)
                                                                                        .S(source->GetAccusativeName())
                                                                                        .S(target->GetAccusativeName())
                                                                                        .S(costText)));
        } else if (!useLeaderAbility) {
            transaction.AddLine(markup + FormatGameText("log-a-upgrade", GameTextArgs()
                                                                              .P(player)
                                                                              .S(source->GetAccusativeName())
                                                                              .S(ageLetter)
                                                                              .S(costText)));
        } else {
            transaction.AddLine(markup + FormatGameText("log-a-upgrade-prelu", GameTextArgs()
                                                                                    .P(player)
                                                                                    .S(source->GetAccusativeName())
                                                                                    .S(ageLetter)
                                                                                    .S(costText)
                                                                                    .S(leaderName)));
            if (leaderCulture > 0) {
                Detail(transaction, "log-ad-pretolin", GameTextArgs().P(player).N(leaderCulture).S(leaderName));
            }
            // The last value is the place of the action card's id, which is 0 here because this
            // branch is reached only without one.
            transaction.AddTrace("PRELU_UPG", {sourceValue, targetValue, 0});
            transaction.AddPlayerFlag(Vesk::String("pretolinCult"));
        }
        if (different) {
            Detail(transaction, "log-ad-upgrade-grompel", GameTextArgs().P(player).S(leaderName));
            transaction.AddTrace("GROMPEL_USED", {sourceValue, targetValue});
        }
        const int bresko = GetBreskoDiscount(target);
        // Shows what the leader saves on the upgrade, not on the whole building: a discount of 3
        // on the target and 1 on the source is logged as 2.
        if (bresko > 0) {
            Detail(transaction, "log-ad-leader-res",
                   GameTextArgs().P(player).N(bresko - GetBreskoDiscount(source)).S(leaderName));
            transaction.AddTrace("BRESKO_RES", {target->GetAge() - source->GetAge(), targetValue, sourceValue});
        }
        // The pool lines receive the full price along with the part the pool paid, not the
        // remainder.
        if (unitUsed > 0) AddUnitPoolLines(transaction, unitUsed, cost);
        if (urbanUsed > 0) AddUrbanPoolLines(transaction, urbanUsed, cost);
    }

    if (actionCard) {
        PlayActionCardOfMove(*this, transaction, actionCard, actionCardIndex, explain, -1);
    }
    return transaction;
}

}  // namespace Zov

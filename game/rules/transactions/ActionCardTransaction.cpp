// Playing an action card from the civil hand on its own: one civil action,
// and the card's effect at once.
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

// From this rules version the boost cards count their printed value per
// stronger player, and SILK_ROAD adds one once instead of once per player.
constexpr int kRulesBoostGenericValue = 288;

// The rate that CountPlayersAbove compares. ActionMilitaryBuildUp asks by strength and
// ActionEndowmentForTheArts by culture.
enum class Ranking { Strength, Culture };

// The other players whose rate is higher than this image's, in seat order.
int CountPlayersAbove(const PlayerImage& image, Ranking ranking)
{
    // The comparison is strict, so a tied player does not count: with a strength of 5 against 5, 7
    // and 9 the result is 2. A seat without a player or an image is passed over. The image's own
    // seat is ruled out twice, by player and by address.
    const PlayerImageEnvironment& env = Env();
    int count = 0;
    for (int seat = 0; seat < env.GetPlayerCount(); ++seat) {
        Player* other = env.GetPlayerAt(seat);
        if (!other || other == image.player) continue;
        const PlayerImage* o = env.GetImageOf(other);
        if (!o || o == &image) continue;
        if (ranking == Ranking::Strength ? o->strength > image.strength : o->culture > image.culture) ++count;
    }
    return count;
}

}  // namespace

// Adds the whole move to the record in a fixed order: the civil action, the effect chosen by the
// card's kind, then the playing of the card itself. With explain off the same effects are recorded
// without their text and trace lines. takeFood matters to the effect of ActionReserves only.
Transaction& PlayerImage::ActionCardTransaction(Transaction& transaction, const CardDefinition* actionCard,
                                                int actionCardIndex, bool explain, bool takeFood)
{
    // The card and the index arrive in an event (from another client online):
    // a bad one must not reach the record, nor one that holds another card
    // (the card would stay in the hand while its effect is given).
    if (!actionCard || GetCivilHandCard(actionCardIndex) != actionCard) {
        // The soft assertion reports the mismatch, and the return is what keeps the record as it
        // came in. It has to stay ahead of SpendCivilActions, or a refused card would still cost
        // an action.
        GetTransactionEnvironment().SoftAssert(false, Vesk::String("ActionCardTransaction - incorrect hand index"));
        return transaction;
    }

    SpendCivilActions(transaction, 1, explain);
    if (explain) {
        // FormatActionCost with 1 and 0 gives three images: 3 - 1 - 0 = 2 blanks, then one civil
        // ball.
        Vesk::String cost;
        FormatActionCost(cost, 1, 0);
        transaction.AddLine(cost +
                            FormatGameText("log-a-action", GameTextArgs().P(player).S(actionCard->GetColoredName())));
    }

    // SILK_ROAD's extra is worked out once here and added where the amounts are formed. A new kind
    // of card has to add plus itself, or take its amount from v, to profit from it.
    const bool silk = CanUseSilkRoad();
    const int plus = silk ? 1 : 0;
    const int v = actionCard->GetFirstGenericEffect() + plus;
    const int value0 = GetActionCardEffect(actionCard, 0);
    const int value1 = GetActionCardEffect(actionCard, 1);
    const int card = TraceValue(actionCard);
    const int kind = actionCard->GetActionKind();

    switch (kind) {
    case ActionRevolutionaryIdea:
        transaction.AddScience(v);
        if (explain) {
            Detail(transaction, "log-ada-science", GameTextArgs().P(player).N(v));
            transaction.AddTrace("A_ASC", {card, v, 0});
        }
        break;
    case ActionPatriotism: {
        transaction.AddExtraUnitResources(v);
        // SILK_ROAD raises both halves of this card. With a printed 2 it gives v = 3 unit
        // resources and n = 2 military actions, instead of 2 and 1.
        const int n = silk ? 2 : 1;
        // The boost keeps the extra military actions out of the military hand limit
        transaction.AddMilitaryBoost(n);
        transaction.AddMilitaryActions(n);
        if (explain) {
            Detail(transaction, "log-ada-patriotism", GameTextArgs().P(player).N(n).N(v));
            transaction.AddTrace("A_AMR", {card, v});
        }
        break;
    }
    case ActionMilitaryBuildUp:
    case ActionEndowmentForTheArts: {
        const bool military = kind == ActionMilitaryBuildUp;
        const int players = Env().GetPlayerCount();
        // The printed value depends on the size of the table: two players read effect 0, three
        // read effect 1 and four read effect 2.
        const int k = players - 2;
        const int m = CountPlayersAbove(*this, military ? Ranking::Strength : Ranking::Culture);
        // From version 288 on, a printed 2 with three players ahead and SILK_ROAD gives 2 * 3 + 1
        // = 7. With nobody ahead the product is 0, and SILK_ROAD still gives its 1.
        const int value = Rules() < kRulesBoostGenericValue ? GetActionCardEffect(actionCard, k) * m
                                                            : actionCard->GetGenericEffect(k) * m + plus;
        if (military) {
            transaction.AddExtraUnitResources(value);
        } else {
            transaction.AddCulture(value);
        }
        if (explain) {
            Detail(transaction, military ? "log-ada-mil-boost" : "log-ada-cult-boost",
                   GameTextArgs().P(player).N(value).N(m));
            transaction.AddTrace(military ? "A_AMB" : "A_ACB", {card, value, m, players});
        }
        break;
    }
    case ActionCulturalHeritage:
        if (explain) {
            Detail(transaction, "log-ada-science+culture", GameTextArgs().P(player).N(value0).N(value1));
            transaction.AddTrace("A_ASC", {card, value0, value1});
        }
        transaction.AddCulture(actionCard->GetGenericEffect(0) + plus);
        transaction.AddScience(actionCard->GetGenericEffect(1) + plus);
        break;
    case ActionStockPile:
        AddFoodAndResourceGain(transaction, actionCard->GetGenericEffect(0) + plus,
                               actionCard->GetGenericEffect(1) + plus, nullptr, nullptr);
        if (explain) {
            Detail(transaction, "log-ada-resources+food", GameTextArgs().P(player).N(value0).N(value1));
            transaction.AddTrace("A_ARF", {card, value1, value0, value1, value0});
        }
        break;
    case ActionReserves: {
        // Only the chosen side is filled in and the other pair stays 0, which is how the trace
        // tells food from resources. The gain helpers return what could be placed: 3 resources
        // asked with 2 placed trace as 3, 0, 2, 0 after the card, and the log adds a shortage
        // line.
        int resourcesAsked = 0, foodAsked = 0, resourcesPlaced = 0, foodPlaced = 0;
        if (takeFood) {
            foodAsked = value1;
            foodPlaced = AddFoodGain(transaction, foodAsked);
            if (explain) {
                Detail(transaction, "log-ada-food", GameTextArgs().P(player).N(foodAsked));
                if (foodPlaced < foodAsked) Detail(transaction, "log-shortage-food-gain", GameTextArgs().N(foodPlaced));
            }
        } else {
            resourcesAsked = value0;
            resourcesPlaced = AddResourceGain(transaction, resourcesAsked);
            if (explain) {
                Detail(transaction, "log-ada-resources", GameTextArgs().P(player).N(resourcesAsked));
                if (resourcesPlaced < resourcesAsked) {
                    Detail(transaction, "log-shortage-res-gain", GameTextArgs().N(resourcesPlaced));
                }
            }
        }
        if (explain) transaction.AddTrace("A_ARF", {card, resourcesAsked, foodAsked, resourcesPlaced, foodPlaced});
        break;
    }
    // A kind without a case gets no effect here, but its civil action is already spent and the
    // card is still played below.
    default:
        break;
    }

    // Text only, since plus is already part of the amounts. If the card cannot be found, its id
    // stands in for the name.
    if (explain && silk) {
        const CardDefinition* silkRoad = Env().FindCivilCard(CardIds::SILK_ROAD);
        const Vesk::String name = silkRoad ? silkRoad->GetColoredName() : Vesk::String(CardIds::SILK_ROAD);
        // These three kinds hand out two amounts each, so their line uses the plural text.
        const bool several = kind == ActionPatriotism || kind == ActionCulturalHeritage || kind == ActionStockPile;
        Detail(transaction, several ? "log-ada-silk-effects" : "log-ada-silk-effect", GameTextArgs().S(name));
    }

    // Every accepted card ends here, whatever its kind, with the index that was checked at the
    // top. The last argument carries the food choice as 1 or 0, while BuildingTransaction passes
    // -1 because it has no such choice.
    PlayActionCardOfMove(*this, transaction, actionCard, actionCardIndex, explain, takeFood ? 1 : 0);
    return transaction;
}

}  // namespace Zov

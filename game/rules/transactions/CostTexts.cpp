// Short cost texts of the transactions' log lines (food, resources or both,
// with the note of the trade-routes pact when it paid one unit with the other
// good) and the lines that tell how much of a special resource pool a payment
// used.
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

namespace {

// The pact note: the coloured name of the trade-routes pact in play
Vesk::String TradeRoutesNote(const PlayerImage& image)
{
    // The name comes from the pact's card; if the pact or its card is not found, the raw card id
    // stands in, so the note is still written.
    const Pact* pact = image.FindPact(CardKey::TRADE_ROUTES_AGREEMENT);
    Vesk::String name = pact && pact->card ? pact->card->GetColoredName() : Vesk::String(CardIds::TRADE_ROUTES_AGREEMENT);
    return FormatGameText("log-using-trade-routes", GameTextArgs().S(name));
}

// The numbers fill the text in the order given, so the caller must match the key: food first for
// gen-food-and-res, resources first for gen-res-and-food.
Vesk::String Amounts(const char* key, int a, int b)
{
    return FormatGameText(key, GameTextArgs().N(a).N(b));
}

// Picks one of three lines by comparing the pool with the cost. With a pool of 3, a cost of 2
// gives the "more" line with 1 left over, a cost of 3 the "exactly" line without a number, and a
// cost of 5 the "partially" line with the 3 the pool could give.
void AddPoolLine(const PlayerImage& image, Transaction& transaction, int pool, int cost, const char* more,
                 const char* exactly, const char* partially)
{
    if (cost < pool) {
        transaction.AddDetailLine(FormatGameText(more, GameTextArgs().P(image.player).N(pool - cost)));
    } else if (cost == pool) {
        transaction.AddDetailLine(FormatGameText(exactly, GameTextArgs().P(image.player)));
    } else {
        transaction.AddDetailLine(FormatGameText(partially, GameTextArgs().P(image.player).N(pool)));
    }
}

}  // namespace

Vesk::String& PlayerImage::FormatPopulationCost(Vesk::String& out, int food, bool useTradeRoutes) const
{
    // One food is shown as one resource: a cost of 3 reads as 2 food and 1 resource. A cost of 0
    // has no unit to swap and gets the plain text.
    if (useTradeRoutes && food > 0) {
        out = Amounts("gen-food-and-res", food - 1, 1) + TradeRoutesNote(*this);
    } else {
        out = FormatGameText("gen-food", GameTextArgs().N(food));
    }
    return out;
}

Vesk::String& PlayerImage::FormatResourceCost(Vesk::String& out, int resources, bool useTradeRoutes) const
{
    // The mirror case: a cost of 4 resources reads as 3 resources and 1 food.
    if (useTradeRoutes && resources > 0) {
        out = Amounts("gen-res-and-food", resources - 1, 1) + TradeRoutesNote(*this);
    } else {
        out = FormatGameText("gen-res", GameTextArgs().N(resources));
    }
    return out;
}

Vesk::String& PlayerImage::FormatFoodAndResourceCost(Vesk::String& out, int food, int resources,
                                                     bool useTradeRoutes) const
{
    // The pact swaps in one direction, and food for a resource is tried first. A cost of 2 food
    // and 3 resources reads as 3 and 2 here, or as 1 and 4 in the next branch. If neither fits,
    // the amounts stay as they are and no note is added.
    if (useTradeRoutes && CanPayResourceWithFood() && resources > 0) {
        out = Amounts("gen-food-and-res", food + 1, resources - 1) + TradeRoutesNote(*this);
    } else if (useTradeRoutes && CanPayFoodWithResource() && food > 0) {
        out = Amounts("gen-food-and-res", food - 1, resources + 1) + TradeRoutesNote(*this);
    } else {
        out = Amounts("gen-food-and-res", food, resources);
    }
    return out;
}

Vesk::String& PlayerImage::FormatCostText(Vesk::String& out, int food, int resources, bool useTradeRoutes) const
{
    if (food > 0 && resources == 0) return FormatPopulationCost(out, food, useTradeRoutes);
    // Takes the costs with both goods, and also 0 and 0, which reads as a combined text with two
    // zeros. Only a pure resource cost gets past this line.
    if (resources <= 0 || food != 0) return FormatFoodAndResourceCost(out, food, resources, useTradeRoutes);
    return FormatResourceCost(out, resources, useTradeRoutes);
}

void PlayerImage::AddUnitPoolLines(Transaction& transaction, int used, int cost) const
{
    (void)used;
    // The pool is read from the image as it stands at this call, and it is compared with the whole
    // cost.
    AddPoolLine(*this, transaction, extraUnitResources, cost, "log-ad-extra-military-res-more",
                "log-ad-extra-military-res-exactly", "log-ad-extra-military-res-partially");
}

void PlayerImage::AddUrbanPoolLines(Transaction& transaction, int used, int cost) const
{
    (void)used;
    AddPoolLine(*this, transaction, extraUrbanResources, cost, "log-ad-extra-urban-res-more",
                "log-ad-extra-urban-res-exactly", "log-ad-extra-urban-res-partially");
}

}  // namespace Zov

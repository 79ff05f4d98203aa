// Payments, gains and losses of a player image turned into change items.
// A payment or gain runs on the image on trial (the tokens and the blue bank
// are saved first and restored after), and the slots whose tokens moved
// become token items; the image is unchanged afterwards.
#include <algorithm>
#include <initializer_list>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

namespace {

// Turns one slot's signed token change into the item for its area. Whatever is neither Farm nor
// Mine is written as a lab change, so callers may pass only the three areas that hold blue tokens.
void AppendTokens(Transaction& tx, int area, int age, int tokens)
{
    if (area == Area::Farm) {
        tx.AddFarmTokens(age, tokens);
    } else if (area == Area::Mine) {
        tx.AddMineTokens(age, tokens);
    } else {
        tx.AddLabTokens(age, tokens);
    }
}

// Picks the sign of the changes to write. A payment walks the slots twice, once per sign, while a
// gain takes them in one pass with All.
enum class Moves { Removals, Additions, All };

// One item per slot of the areas whose tokens differ from the saved copy,
// areas in the order given and ages A to III within an area.
void AppendTokenChanges(const PlayerImage& image, Transaction& tx, std::initializer_list<int> areas, Moves moves)
{
    for (int area : areas) {
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& s = image.Slot(area, age);
            // tokens is an unsigned byte, so both sides are widened to int before subtracting;
            // otherwise the sign would rest on implicit promotion. A slot saved with 3 tokens and
            // now holding 1 gives -2, a removal.
            const int d = int(s.tokens) - int(s.savedTokens);
            if (d == 0) continue;
            if ((moves == Moves::Removals && d > 0) || (moves == Moves::Additions && d < 0)) continue;
            AppendTokens(tx, area, age, d);
        }
    }
}

// Removals before additions, so that applying the items in order never needs
// more tokens in the bank than it holds.
void AppendPayment(const PlayerImage& image, Transaction& tx, std::initializer_list<int> areas)
{
    // A payment can do both at once: paying 1 with a token worth 3 removes that token and places
    // up to 2 back as change in smaller ones. The removed token must reach the bank before the
    // change is taken out of it.
    AppendTokenChanges(image, tx, areas, Moves::Removals);
    AppendTokenChanges(image, tx, areas, Moves::Additions);
}

}  // namespace

// --- actions ---------------------------------------------------------------------------

void PlayerImage::SpendCivilActions(Transaction& transaction, int n, bool withTrace) const
{
    const int available = GetCivilActions();
    // The swap covers a shortage of exactly one action. With 2 civil actions left and a cost of 3,
    // the items take 2 civil and 1 military action and mark the swap as used. Any other n, even
    // one larger than what is left, is written in full as civil actions, so the caller checks
    // beforehand that it can be paid.
    if (n == available + 1 && IsLeaderTolvarekAny() && militaryActions >= 1 && !militaryForCivilUsed) {
        transaction.AddUseCivilActions(n - 1);
        transaction.AddUseMilitaryActions(1);
        transaction.AddMilitaryForCivilUsed();
        if (withTrace) transaction.AddTrace("TOLVY_USED");
    } else {
        transaction.AddUseCivilActions(n);
    }
}

void PlayerImage::AddCivilActions(int n)
{
    // A gain adds fresh actions and leaves the used count alone; zero falls through to a loop that
    // does not run.
    if (n > 0) {
        civilActions += n;
        return;
    }
    // A loss eats actions already used before free ones, so it costs the player as little as
    // possible this turn. With 1 used and 3 free, a loss of 2 leaves 0 used and 2 free.
    for (int i = 0; i < -n; ++i) {
        if (usedCivilActions > 0) {
            --usedCivilActions;
        } else {
            --civilActions;
        }
    }
}

void PlayerImage::AddMilitaryActions(int n)
{
    if (n > 0) {
        militaryActions += n;
        return;
    }
    // Same rule as for civil actions: used ones go first, and only the rest of the loss lowers
    // what can still be spent.
    for (int i = 0; i < -n; ++i) {
        if (usedMilitaryActions > 0) {
            --usedMilitaryActions;
        } else {
            --militaryActions;
        }
    }
}

// --- payments ----------------------------------------------------------------------------

void PlayerImage::AddResourcePayment(Transaction& transaction, int n)
{
    // Save, spend, compare and restore must stay in this order: the items are read from the
    // difference to the saved copy, and the restore wipes that difference. What SpendResources
    // really found is not passed on, so the caller has to know that the image can pay n.
    SaveTokenState();
    SpendResources(n);
    // Labs are compared too, because SpendResources also draws on tokens lying there.
    AppendPayment(*this, transaction, {Area::Mine, Area::Lab});
    RestoreTokenState();
}

void PlayerImage::AddFoodPayment(Transaction& transaction, int n)
{
    SaveTokenState();
    SpendFood(n);
    // Food lies on farms only, so no other area can differ after SpendFood.
    AppendPayment(*this, transaction, {Area::Farm});
    RestoreTokenState();
}

void PlayerImage::PayResourcesWithExchange(Transaction& transaction, int n, bool exchange)
{
    if (n <= 0) return;
    if (exchange) {
        // The exchange pays one of the n resources with one food. For n = 1 the resource part is 0
        // and writes no item. Each of the two payments starts from the restored image, and since
        // they touch different areas their slot items do not overlap.
        AddResourcePayment(transaction, n - 1);
        AddFoodPayment(transaction, 1);
        transaction.AddItem(ChangeKind::SetTradeRouteUsed);
    } else {
        AddResourcePayment(transaction, n);
    }
}

// --- gains -----------------------------------------------------------------------------------

int PlayerImage::AddResourceGain(Transaction& transaction, int n)
{
    SaveTokenState();
    // May be less than n: the bank can run out, or no slot in play may have a token small enough
    // for the rest. The value has to be kept before the restore and is what the caller can report
    // as gained.
    const int gained = GainResourceTokens(n);
    // A gain only adds tokens, so the split into removals and additions is not needed.
    AppendTokenChanges(*this, transaction, {Area::Mine, Area::Lab}, Moves::All);
    RestoreTokenState();
    return gained;
}

int PlayerImage::AddFoodGain(Transaction& transaction, int n)
{
    SaveTokenState();
    const int gained = GainFoodTokens(n);
    AppendTokenChanges(*this, transaction, {Area::Farm}, Moves::All);
    RestoreTokenState();
    return gained;
}

void PlayerImage::AddFoodAndResourceGain(Transaction& transaction, int food, int resources, int* foodGained,
                                         int* resourcesGained)
{
    // Both gains share one trial because they draw on the same blue bank. Two separate trials
    // would each start with the full bank and could promise the same token twice.
    SaveTokenState();
    // Resources come first and so have first call on a thin bank: with one token left and 1 of
    // each to gain, the resource is placed and the food goes without.
    const int r = GainResourceTokens(resources);
    const int f = GainFoodTokens(food);
    AppendTokenChanges(*this, transaction, {Area::Mine, Area::Lab, Area::Farm}, Moves::All);
    RestoreTokenState();
    // Either result pointer may be null when the caller does not need that amount.
    if (foodGained) *foodGained = f;
    if (resourcesGained) *resourcesGained = r;
}

// --- losses ----------------------------------------------------------------------------------

int PlayerImage::AddBlueTokenLoss(Transaction& transaction, int n, int* foodLost, int* resourcesLost) const
{
    int food = 0;
    int resources = 0;
    // Counts tokens, not their worth. Within each step the farm of an age goes first, then the lab
    // one age higher, then the mine of the age, so low ages are emptied before high ones. Each
    // slot is read once and the image is not changed, so no trial is needed here.
    int left = std::max(0, n);
    for (int age = 0; age < kAgeCount && left > 0; ++age) {
        const TechSlot& farm = Slot(Area::Farm, age);
        int k = std::min(left, int(farm.tokens));
        if (k > 0) {
            food += k * farm.GetTokenValue();
            transaction.AddFarmTokens(age, -k);
            left -= k;
        }
        // The lab of the first age is never visited, and the last step has no lab above it;
        // without the bound the slot index would leave the area.
        if (left > 0 && age + 1 < kAgeCount) {
            const TechSlot& lab = Slot(Area::Lab, age + 1);
            k = std::min(left, int(lab.tokens));
            if (k > 0) {
                // A token on a lab is worth the age of the card, unlike farms and mines, which ask
                // the slot for its token value.
                resources += k * (lab.card ? lab.card->GetAge() : age + 1);
                transaction.AddLabTokens(age + 1, -k);
                left -= k;
            }
        }
        if (left > 0) {
            const TechSlot& mine = Slot(Area::Mine, age);
            k = std::min(left, int(mine.tokens));
            if (k > 0) {
                resources += k * mine.GetTokenValue();
                transaction.AddMineTokens(age, -k);
                left -= k;
            }
        }
    }
    if (foodLost) *foodLost = food;
    if (resourcesLost) *resourcesLost = resources;
    // The number of tokens that could not be found on the cards; AddBlueBankChange lowers its bank
    // loss by it.
    return left;
}

void PlayerImage::AddBlueBankChange(Transaction& transaction, int n, bool withLog) const
{
    // When the bank cannot cover a loss, the rest comes off the cards first. For n = -5 and a bank
    // of 3, two tokens are taken from cards, whose items return them to the bank, and the bank
    // item then takes all 5. If only one is found, missing is 1 and the item takes 4. The bank
    // ends at 0 either way, provided the token items come before the bank item.
    if (n < 0 && -n > blueBank) {
        int food = 0;
        int resources = 0;
        const int missing = AddBlueTokenLoss(transaction, -n - blueBank, &food, &resources);
        n += missing;
        if (withLog) {
            const Vesk::String taken = FormatGameText("gen-food-and-res", GameTextArgs().N(food).N(resources));
            Detail(transaction, "log-blue-loss-shortage", GameTextArgs().S(taken));
        }
    }
    transaction.AddBlueBank(n);
}

void PlayerImage::AddYellowBankChange(Transaction& transaction, int n, bool withLog) const
{
    if (n < 0 && -n > yellowBank) {
        // A yellow loss stops at what the bank holds and nothing is taken from elsewhere: n = -3
        // with 1 token left becomes -1.
        n = -yellowBank;
        if (withLog) {
            if (yellowBank <= 0) {
                Detail(transaction, "log-yellow-loss-shortage-0", GameTextArgs());
            } else {
                Detail(transaction, "log-yellow-loss-shortage", GameTextArgs().N(yellowBank));
            }
        }
    }
    transaction.AddYellowBank(n);
}

// --- resource pools ------------------------------------------------------------------------

namespace {

// The pool rule shared by the unit and the urban pool.
int CoverFromPool(int counter, int& cost, bool exchangeOpen)
{
    // Takes what it can from cost, which the caller goes on to pay. A pool of 3 against a cost of
    // 5 leaves 2 and covers 3; against a cost of 2 it leaves 0 and covers 2. With the exchange
    // open, that second case becomes a cost of 1 and 1 covered. A negative counter counts as an
    // empty pool.
    const int pool = counter > 0 ? counter : 0;
    int covered = 0;
    if (pool > 0 && cost < pool) {
        covered = cost;
        cost = 0;
    } else if (pool > 0) {
        cost -= pool;
        covered = pool;
    }
    // One resource is left to the exchange, which pays it with food
    if (cost == 0 && exchangeOpen) {
        cost = 1;
        covered -= 1;
    }
    return covered;
}

}  // namespace

int PlayerImage::SpendUnitResourcePool(Transaction& transaction, const CardDefinition* card, int& cost,
                                       bool exchange) const
{
    // A card of the wrong kind leaves cost untouched and returns 0. Otherwise cost is lowered at
    // once, while the pool itself only shrinks through the item, so a second call before that item
    // is applied would see the full pool again.
    if (!card || !card->IsMilitaryUnitTech()) return 0;
    const int covered = CoverFromPool(extraUnitResources, cost, exchange && CanPayFoodWithResource());
    if (covered > 0) transaction.AddExtraUnitResources(-covered);
    return covered;
}

int PlayerImage::SpendUrbanResourcePool(Transaction& transaction, const CardDefinition* card, int& cost,
                                        bool exchange) const
{
    // Wonders share this pool with urban cards, except those for which IsRedCross holds.
    if (!card || !(card->IsUrbanTech() || (card->IsWonder() && !card->IsRedCross()))) return 0;
    const int covered = CoverFromPool(extraUrbanResources, cost, exchange && CanPayResourceWithFood());
    if (covered > 0) transaction.AddExtraUrbanResources(-covered);
    return covered;
}

// --- action cards and the kidnapping bonus ------------------------------------------------

namespace {

// The five flags of the "SILKR_USE" trace by the played card's action kind.
void SilkRoadFlags(int actionKind, int choice, int flags[5])
{
    // The caller passes an uninitialised array, so it is cleared here; action kinds not listed
    // below keep all five flags at 0.
    for (int i = 0; i < 5; ++i) flags[i] = 0;
    switch (actionKind) {
    case ActionRichLand:
    case ActionEngineeringGenius:
    case ActionEfficientUpgrade:
    case ActionMilitaryBuildUp:
    case ActionUrbanGrowth:
        flags[0] = 1;
        break;
    case ActionRevolutionaryIdea:
    case ActionBreakthrough:
        flags[2] = 1;
        break;
    case ActionPatriotism:
        flags[0] = flags[4] = 1;
        break;
    case ActionFrugality:
        flags[1] = 1;
        break;
    case ActionEndowmentForTheArts:
        flags[3] = 1;
        break;
    case ActionCulturalHeritage:
        flags[2] = flags[3] = 1;
        break;
    case ActionStockPile:
        flags[0] = flags[1] = 1;
        break;
    case ActionReserves:
        // The only kind whose flag depends on the player's choice: 0 sets the first flag, any
        // other value the second.
        flags[choice == 0 ? 0 : 1] = 1;
        break;
    default:
        break;
    }
}

}  // namespace

void PlayerImage::AddActionCardPlay(Transaction& transaction, const CardDefinition* actionCard, int handIndex,
                                    bool withLog, int choice) const
{
    transaction.AddPlayActionCard(actionCard, handIndex);
    // The bonus belongs to the play itself and is added with or without a log; only the traces
    // below depend on withLog.
    AddKidnappingBonus(transaction, actionCard, withLog);
    if (!withLog) return;
    const bool takenThisTurn =
        handIndex >= 0 && handIndex < (int)civilHand.size() && civilHand[handIndex] && civilHand[handIndex]->takenThisTurn;
    if (takenThisTurn && HasWonder(CardKey::HARVARD) && !harvardUsed) {
        transaction.AddTrace("HARV_USE", {TraceValue(actionCard)});
    }
    if (CanUseSilkRoad()) {
        int f[5];
        SilkRoadFlags(actionCard ? actionCard->GetActionKind() : ActionNone, choice, f);
        transaction.AddTrace("SILKR_USE", {TraceValue(actionCard), f[0], f[1], f[2], f[3], f[4]});
    }
}

void PlayerImage::AddKidnappingBonus(Transaction& transaction, const CardDefinition* card, bool withLog) const
{
    // The null test also keeps a null card from matching an empty kidnappedCard, which would pay
    // the bonus and then read the card's name.
    if (!card || card != kidnappedCard) return;
    const MilitaryCardDefinition* kidnapping = Env().FindMilitaryCard(CardIds::KIDNAPPING);
    transaction.AddCulture(kidnapping ? kidnapping->GetFirstGenericEffect() : 0);
    // Clears the mark, so the bonus is not paid again once the items are applied.
    transaction.AddKidnappedCard(nullptr);
    if (!withLog) return;
    Detail(transaction, "log-kidnapping-culture",
           GameTextArgs().P(player).S(card->GetColoredName()).S(kidnapping ? kidnapping->GetColoredName()
                                                                           : Vesk::String(CardIds::KIDNAPPING)));
    transaction.AddTrace("AGGR_KIDN_C", {TraceValue(kidnapping), TraceValue(card)});
}

}  // namespace Zov

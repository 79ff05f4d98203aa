// Whether this player may do something now: actions, payments, building,
// upgrading, wonders, cards from the hand, aggressions and wars. A predicate
// that tries a variant (a leader discount, a temporary bonus) sets the field
// for the question and restores it on every return path.
#include <algorithm>

#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

namespace {

// Sets a field for the duration of a question; the old value is back when
// the trial goes out of scope, whichever way the predicate returns.
template <class T>
class FieldTrial {
public:
    // The old value is copied before the new one is assigned. Several trials in one function are
    // undone in reverse order, so two trials on the same field still end at the original value.
    FieldTrial(T& field, T value) : m_field(field), m_old(field) { field = value; }
    ~FieldTrial() { m_field = m_old; }
    // Copying is forbidden because a second object would write the saved value back a second time,
    // possibly after the field had changed again.
    FieldTrial(const FieldTrial&) = delete;
    FieldTrial& operator=(const FieldTrial&) = delete;

private:
    T& m_field;
    T m_old;
};

// Matches an action card with the kind of building being upgraded: ActionRichLand covers farms and
// mines, ActionUrbanGrowth urban buildings, ActionEfficientUpgrade both. Military units match none
// of them.
bool IsUpgradeActionFor(const CardDefinition* action, const CardDefinition* from)
{
    if (!action || !from) return false;
    switch (action->GetActionKind()) {
    case ActionRichLand: return from->IsProductionTech();
    case ActionEfficientUpgrade: return from->IsProductionOrUrbanTech();
    case ActionUrbanGrowth: return from->IsUrbanTech();
    default: return false;
    }
}

}  // namespace

// --- action counters ----------------------------------------------------------

bool PlayerImage::HasCivilActions(int n) const
{
    // While substitute actions are active they are the only source; neither the discount nor the
    // military replacement is added to them.
    if (substituteActive) return substituteCivilActions >= n;
    // The discount covers one action, so asking for 2 needs just 1, and asking for 1 succeeds with
    // none left. FieldTrial users set buildDiscount to obtain exactly this effect.
    const int need = buildDiscount ? n - 1 : n;
    // These leaders let one military action stand in for a civil one, once until the flag is
    // cleared. It adds to the discount: with both, n = 3 needs a single civil action.
    if (IsLeaderTolvarekAny() && militaryActions >= 1 && !militaryForCivilUsed) return civilActions + 1 >= need;
    return civilActions >= need;
}

bool PlayerImage::CanUseMilitaryActionAsCivil() const
{
    return IsLeaderTolvarekAny() && militaryActions > 0 && !militaryForCivilUsed;
}

bool PlayerImage::HasExtraPoliticalAction() const
{
    return (HasLeader(CardKey::VAUDREL_QUENDRAS) || HasLeader(CardKey::VAUDREL_QUENDRAS_2)) && !secondPoliticalActionUsed;
}

// A revolution takes all actions of one kind, so the test compares what is left with the full
// total, left plus used. It normally holds only while none has been used.
bool PlayerImage::CanSpendRevolutionActions() const
{
    if (HasLeader(CardKey::DEBRANIL_SELMARDO)) {
        const int boost = Rules() >= kRulesMilitaryBoostOwnLimit ? militaryBoost : 0;
        // This reduces to used <= boost. Under the newer rules, up to militaryBoost used actions
        // do not prevent the revolution; under the older ones a single used action does.
        return militaryActions >= usedMilitaryActions + militaryActions - boost;
    }
    // Going through HasCivilActions keeps its allowances: with the discount set, one used civil
    // action still passes.
    return HasCivilActions(usedCivilActions + civilActions);
}

// --- payments -------------------------------------------------------------------

bool PlayerImage::CanUseTradeRoutes() const
{
    // Common condition for both directions of the trade: the pact is in force, the route is
    // available, and it has not been used yet. The two methods below add the side of the pact and
    // the goods to give away.
    return tradeRouteAvailable && !tradeRouteUsed && HasPact(CardKey::TRADE_ROUTES_AGREEMENT);
}

// Side B may replace one food by one resource, side A the reverse, so a player can pass only the
// check that fits his side of the pact.
bool PlayerImage::CanPayFoodWithResource() const
{
    return CanUseTradeRoutes() && IsPactSideB(CardKey::TRADE_ROUTES_AGREEMENT) && resources > 0;
}

bool PlayerImage::CanPayResourceWithFood() const
{
    return CanUseTradeRoutes() && IsPactSideA(CardKey::TRADE_ROUTES_AGREEMENT) && food > 0;
}

bool PlayerImage::CanPayFood(int n) const
{
    // The trade covers one missing food: a cost of 3 is met with 2 food and at least 1 resource.
    if (CanPayFoodWithResource()) return food >= n - 1;
    return food >= n;
}

bool PlayerImage::CanPayResources(int n, const CardDefinition* card) const
{
    // Resources reserved for this kind of card are added to the general stock first. The reserve
    // depends on the card, which is why callers pass the card they want to pay for.
    const int have = GetExtraPoolFor(card) + resources;
    if (CanPayResourceWithFood()) return have >= n - 1;
    return have >= n;
}

bool PlayerImage::CanPayFoodAndResources(int f, int r, const CardDefinition* card, bool noPlain) const
{
    const int have = GetExtraPoolFor(card) + resources;
    // Tries three ways to pay: directly, with one resource in place of a food, and with one food
    // in place of a resource. Setting noPlain skips the first, which asks whether the trade route
    // payment works.
    if (!noPlain && food >= f && have >= r) return true;
    // The two amounts must be checked together, since the traded resource is missing from the
    // other payment. For 2 food and 3 resources, this way needs 1 food and 4 resources.
    if (CanPayFoodWithResource() && food >= f - 1 && have >= r + 1) return true;
    return CanPayResourceWithFood() && food >= f + 1 && have >= r - 1;
}

bool PlayerImage::CanPayScience(const CardDefinition* card, bool revolution) const
{
    // The extra science applies to military unit technologies alone. CanPlayCivilCard raises it
    // temporarily for DERVANT_HALSTREN.
    const int extra = card && card->IsMilitaryUnitTech() ? extraMilitaryScience : 0;
    return science + extra >= GetScienceCost(card, revolution, false);
}

// --- building and destroying -------------------------------------------------------

bool PlayerImage::IsActionAvailableFor(const CardDefinition* card) const
{
    // Farms, mines and urban buildings use a civil action, with every allowance of
    // HasCivilActions; units need a real military action. Any other card, and null, gives false.
    if (!card) return false;
    if (card->IsProductionOrUrbanTech()) return HasCivilActions(1);
    if (card->IsMilitaryUnitTech()) return militaryActions >= 1;
    return false;
}

bool PlayerImage::CanBuildWith(const CardDefinition* card, const CardDefinition* actionCard, bool ignoreCost) const
{
    // Action, free worker and urban limit are required even when ignoreCost is set; that flag
    // lifts only the resource payment.
    if (!IsActionAvailableFor(card) || freeWorkers < 1 || !IsUnderUrbanLimit(card)) return false;
    if (ignoreCost) return true;
    int cost = GetBuildCost(card);
    // An action card lowers the cost by its own effect, and the silk road by 1 more. A cost of 5
    // with an effect of 3 and the silk road becomes 1; the floor of 0 keeps a large reduction from
    // turning into a gain.
    if (actionCard) cost = std::max(0, cost - actionCard->GetFirstGenericEffect() - (CanUseSilkRoad() ? 1 : 0));
    return CanPayResources(cost, card);
}

bool PlayerImage::CanBuildIncludingActionCards(const CardDefinition* card, bool ignoreCost)
{
    if (!card) return false;
    const bool halstren = card->IsMilitaryUnitTech() && HasHalstrenUnitBonus();
    // The three extra resources exist only during this question. Adding zero in the other case
    // keeps the trial unconditional, so one object covers every return.
    FieldTrial<int> pool(extraUnitResources, extraUnitResources + (halstren ? 3 : 0));
    if (CanBuildWith(card, nullptr, ignoreCost)) return true;
    // If the plain build fails, each usable action card in the hand is tried in turn. Only the
    // card's reduction is considered, and it must match the building: ActionRichLand for
    // production, ActionUrbanGrowth for urban.
    for (const CivilHandEntryRef& e : civilHand) {
        const CardDefinition* action = e->card;
        if (!action || !action->IsActionCard() || !IsHandEntryUsable(*e)) continue;
        const bool fits = (card->IsProductionTech() && action->GetActionKind() == ActionRichLand) ||
                          (card->IsUrbanTech() && action->GetActionKind() == ActionUrbanGrowth);
        if (fits && CanBuildWith(card, action, ignoreCost)) return true;
    }
    return false;
}

bool PlayerImage::CanBuildAnything(bool ignoreCost)
{
    // Goes through every developed card until one can be built. The plain attempts come first; the
    // leader's lab discount is then tried separately, and its trial ends before the next card is
    // examined.
    for (int area = Area::Farm; area <= Area::AirForce; ++area) {
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& s = Slot(area, age);
            if (!s.inPlay || !s.card) continue;
            if (CanBuildIncludingActionCards(s.card, ignoreCost)) return true;
            if (IsUrbanArea(area) && CanUseLeaderLabDiscount(s.card)) {
                FieldTrial<bool> discount(buildDiscount, true);
                if (CanBuildWith(s.card, nullptr, ignoreCost)) return true;
            }
        }
    }
    return false;
}

bool PlayerImage::IsUnderUrbanLimitForArea(int area) const
{
    // The range check protects the count from a building kind that is not an area. Being under the
    // limit means there is room for at least one more.
    if (area < 0 || area >= kAreaCount) return false;
    return CountInArea(area) < GetUrbanLimit();
}

bool PlayerImage::IsUnderUrbanLimit(const CardDefinition* card) const
{
    // Only urban buildings are limited, so farms, mines, units and a null card pass. The building
    // kind of an urban card doubles as its area index.
    if (!card || !card->IsUrbanTech()) return true;
    return IsUnderUrbanLimitForArea(card->GetBuildingKind());
}

bool PlayerImage::CanDestroy(const CardDefinition* card) const
{
    // Taking down needs the same kind of action as building, and at least one worker on the card.
    if (!IsActionAvailableFor(card)) return false;
    const TechSlot* slot = GetTechSlot(card);
    return slot && slot->inPlay && slot->count >= 1;
}

bool PlayerImage::CanIncreasePopulation(bool ignoreFood) const
{
    // The yellow bank must hold a token and an action must be left even with ignoreFood; only the
    // food price can be waived.
    return HasCivilActions(1) && yellowBank > 0 && (ignoreFood || CanPayFood(GetPopulationCost()));
}

// --- upgrading -----------------------------------------------------------------

bool PlayerImage::CanUpgradeWith(const CardDefinition* from, const CardDefinition* to,
                                 const CardDefinition* actionCard, bool ignoreCost) const
{
    // The action is checked for the card being upgraded, not the target. Passing null or the same
    // card twice gives false.
    if (!from || !to || from == to || !IsActionAvailableFor(from)) return false;
    const TechSlot* slot = GetTechSlot(from);
    if (!slot || !slot->inPlay || slot->count < 1) return false;
    if (from->GetCategory() != to->GetCategory()) return false;
    bool theaterException = false;
    // A change of building kind is allowed in one case only: from an urban building to a theater,
    // using the leader's cross upgrade. As this adds a theater, the theater limit must leave room;
    // an ordinary upgrade stays within its area and needs no such check.
    if (from->GetBuildingKind() != to->GetBuildingKind()) {
        if (!from->IsUrbanTech()) return false;
        if (!(to->IsTheater() && CanUseGrompelUpgrade() && IsUnderUrbanLimitForArea(Area::Theater))) return false;
        theaterException = true;
    }
    if (to->GetAge() < from->GetAge()) return false;
    // An upgrade must go to a later age, except that the cross upgrade may stay in the same age: a
    // lab of age 1 may become a theater of age 1, but not one of age 0.
    if (to->GetAge() == from->GetAge() && !theaterException) return false;
    return ignoreCost || CanPayResources(GetUpgradeCost(from, to, actionCard), to);
}

bool PlayerImage::CanUpgradeFromWith(const CardDefinition* card, const CardDefinition* actionCard,
                                     bool ignoreCost) const
{
    if (!IsActionAvailableFor(card)) return false;
    const int area = card->GetBuildingKind();
    if (area < 0 || area >= kAreaCount) return false;
    // Ordinary targets lie in the same area, starting one age later. Cards skipped in between do
    // not matter, so age 0 can go directly to age 2.
    for (int age = card->GetAge() + 1; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(area, age);
        if (s.inPlay && CanUpgradeWith(card, s.card, actionCard, ignoreCost)) return true;
    }
    if (CanUseGrompelUpgrade()) {
        // The theater search starts at the card's own age, because the cross upgrade accepts equal
        // ages. Clamping to 0 keeps a negative age from being used as a slot index.
        for (int age = std::max(card->GetAge(), 0); age < kAgeCount; ++age) {
            const TechSlot& s = Slot(Area::Theater, age);
            if (s.inPlay && CanUpgradeWith(card, s.card, actionCard, ignoreCost)) return true;
        }
    }
    return false;
}

bool PlayerImage::CanUpgradeFrom(const CardDefinition* card, bool ignoreCost) const
{
    return CanUpgradeFromWith(card, nullptr, ignoreCost);
}

// Asks the reverse of CanUpgradeFrom: whether some older card in the same area can become this
// one. The source needs a worker, which CanUpgradeWith checks.
bool PlayerImage::CanUpgradeTo(const CardDefinition* card, bool ignoreCost) const
{
    if (!IsActionAvailableFor(card)) return false;
    const int area = card->GetBuildingKind();
    if (area < 0 || area >= kAreaCount) return false;
    for (int age = 0; age < card->GetAge() && age < kAgeCount; ++age) {
        const TechSlot& s = Slot(area, age);
        if (s.inPlay && CanUpgradeWith(s.card, card, nullptr, ignoreCost)) return true;
    }
    return false;
}

bool PlayerImage::CanUpgradeIncludingActionCards(const CardDefinition* from, const CardDefinition* to,
                                                 bool ignoreCost)
{
    if (!from || !to) return false;
    // The bonus follows the target card here, as the target is what gets paid for. It must be in
    // place before the plain attempt and stay through the action card attempts.
    const bool halstren = to->IsMilitaryUnitTech() && HasHalstrenUnitBonus();
    FieldTrial<int> pool(extraUnitResources, extraUnitResources + (halstren ? 3 : 0));
    if (CanUpgradeWith(from, to, nullptr, ignoreCost)) return true;
    for (const CivilHandEntryRef& e : civilHand) {
        if (!e->card || !e->card->IsActionCard() || !IsHandEntryUsable(*e)) continue;
        if (IsUpgradeActionFor(e->card, from) && CanUpgradeWith(from, to, e->card, ignoreCost)) return true;
    }
    return false;
}

bool PlayerImage::CanUpgradeFromIncludingActionCards(const CardDefinition* card, bool ignoreCost)
{
    if (!card) return false;
    const bool halstren = card->IsMilitaryUnitTech() && HasHalstrenUnitBonus();
    FieldTrial<int> pool(extraUnitResources, extraUnitResources + (halstren ? 3 : 0));
    // The inner block limits the discount to this one attempt. The plain attempt and the action
    // cards after it are judged without the discount, but still with the unit bonus.
    if (CanUseLeaderLabDiscount(card)) {
        FieldTrial<bool> discount(buildDiscount, true);
        if (CanUpgradeFrom(card, ignoreCost)) return true;
    }
    if (CanUpgradeFrom(card, ignoreCost)) return true;
    for (const CivilHandEntryRef& e : civilHand) {
        if (!e->card || !e->card->IsActionCard() || !IsHandEntryUsable(*e)) continue;
        if (IsUpgradeActionFor(e->card, card) && CanUpgradeFromWith(card, e->card, ignoreCost)) return true;
    }
    return false;
}

// --- wonders -----------------------------------------------------------------------

bool PlayerImage::CanBuildWonderStage(const CardDefinition* actionCard, bool ignoreCost) const
{
    // The order protects the payment check: without an unfinished wonder nothing is priced.
    return unfinishedWonder && HasCivilActions(1) &&
           (ignoreCost || CanPayWonderStages(unfinishedWonder, 1, actionCard));
}

bool PlayerImage::CanBuildWonderStages(int n, bool ignoreCost) const
{
    if (!unfinishedWonder || GetWonderStagesLeft() < n) return false;
    // Rounds up to whole actions: with 2 stages for an action, 3 stages need (3 - 1) / 2 + 1 = 2
    // actions, and 2 stages need 1.
    if (!HasCivilActions((n - 1) / GetStagesPerAction() + 1)) return false;
    if (ignoreCost) return true;
    const int cost = GetWonderStagesCost(n);
    // RED_CROSS is paid in food and every other wonder in resources.
    return IdIs(unfinishedWonder, CardKey::RED_CROSS) ? CanPayFood(cost) : CanPayResources(cost, unfinishedWonder);
}

bool PlayerImage::CanPayWonderStages(const CardDefinition* wonder, int n, const CardDefinition* actionCard) const
{
    int cost = GetWonderStagesCost(n);
    const bool redCross = IdIs(wonder, CardKey::RED_CROSS);
    // An action card's reduction is never applied to RED_CROSS, whose price is in food. For the
    // others the price stops at 0: a stage of 2 with an effect of 3 is free.
    if (actionCard && !redCross) {
        cost = std::max(0, cost - actionCard->GetFirstGenericEffect() - (CanUseSilkRoad() ? 1 : 0));
    }
    return redCross ? CanPayFood(cost) : CanPayResources(cost, unfinishedWonder);
}

bool PlayerImage::IsUnusedRedCross(const CardDefinition* card) const
{
    return IdIs(card, CardKey::RED_CROSS) && !redCrossUsed;
}

// --- cards from the hand ------------------------------------------------------------

bool PlayerImage::CanDevelopTechnology(const CardDefinition* card, bool revolution, bool ignoreCost,
                                       bool ignoreCooperation) const
{
    if (!card) return false;
    if (IsSessionOption("cardsDelay") && !IsUsableInHand(card)) return false;
    // A revolution needs a full set of actions, an ordinary development just one. This holds even
    // with ignoreCost, which skips only the checks below.
    if (revolution ? !CanSpendRevolutionActions() : !HasCivilActions(1)) return false;
    if (ignoreCost) return true;
    if (!ignoreCooperation) {
        // Under this pact the partner must hold at least 1 science, or the card cannot be
        // developed, however much science this player has. ignoreCooperation leaves this condition
        // out.
        if (const Pact* pact = FindPact(CardKey::SCIENTIFIC_COOPERATION)) {
            const PlayerImage* partner = Env().GetImageOf(pact->GetPartner(player));
            if (partner && partner->science < 1) return false;
        }
    }
    return CanPayScience(card, revolution);
}

// Leaders have no price: the civil action is all that is checked, plus the waiting time in the
// hand when that option is on.
bool PlayerImage::CanPlayLeader(const CardDefinition* card) const
{
    if (IsSessionOption("cardsDelay") && !IsUsableInHand(card)) return false;
    return HasCivilActions(1);
}

// Sends the card to the check for its category, and sets up the leader bonus that applies to it
// for that one question. Unknown categories are not playable.
bool PlayerImage::CanPlayCivilCard(const CardDefinition* card, int handIndex, bool ignoreCost)
{
    if (!card) return false;
    switch (card->GetCategory()) {
    case CategoryUrbanTech:
        // For a lab or library the leader's discount stands in for the civil action. If a discount
        // is already set, no second one is tried.
        if (!buildDiscount && CanUseLeaderLabDiscount(card)) {
            FieldTrial<bool> discount(buildDiscount, true);
            return CanDevelopTechnology(card, false, ignoreCost, false);
        }
        return CanDevelopTechnology(card, false, ignoreCost, false);
    case CategoryProductionTech:
    case CategorySpecialTech:
        return CanDevelopTechnology(card, false, ignoreCost, false);
    case CategoryMilitaryUnitTech: {
        // DERVANT_HALSTREN lends 3 science: a unit technology costing 5 passes with 2 in stock.
        FieldTrial<int> extra(extraMilitaryScience, extraMilitaryScience + (HasHalstrenUnitBonus() ? 3 : 0));
        return CanDevelopTechnology(card, false, ignoreCost, false);
    }
    case CategoryLeader:
        return CanPlayLeader(card);
    // A government is playable if either way works. The two differ in actions and in science cost,
    // so one may succeed where the other fails.
    case CategoryGovernment:
        return CanDevelopTechnology(card, false, ignoreCost, false) ||
               CanDevelopTechnology(card, true, ignoreCost, false);
    case CategoryActionCard:
        return CanPlayActionCard(card, handIndex, ignoreCost);
    default:
        return false;
    }
}

bool PlayerImage::CanPlayUrbanSlotBuild(int area, int age, bool ignoreCost)
{
    const TechSlot& s = Slot(area, age);
    if (!s.inPlay || !s.card) return false;
    // The or keeps a discount that the caller has already set; assigning only the leader's answer
    // would switch it off during the trial.
    FieldTrial<bool> discount(buildDiscount, buildDiscount || CanUseLeaderLabDiscount(s.card));
    return CanBuildWith(s.card, nullptr, ignoreCost);
}

bool PlayerImage::CanPlayUrbanSlotUpgrade(int area, int age, bool ignoreCost)
{
    const TechSlot& s = Slot(area, age);
    if (!s.inPlay || !s.card) return false;
    FieldTrial<bool> discount(buildDiscount, buildDiscount || CanUseLeaderLabDiscount(s.card));
    return CanUpgradeFrom(s.card, ignoreCost);
}

bool PlayerImage::CanPlayActionCard(const CardDefinition* actionCard, int handIndex, bool ignoreCost)
{
    if (!actionCard) return false;
    // A negative index means that the position is unknown, so the card is looked up in the hand.
    // Otherwise that exact entry is checked, which matters when two copies were taken at different
    // times.
    if (handIndex < 0) {
        if (!IsUsableInHand(actionCard)) return false;
    } else {
        if (handIndex >= (int)civilHand.size()) return false;
        if (!IsHandEntryUsable(*civilHand[handIndex])) return false;
    }
    const int kind = actionCard->GetActionKind();
    // Must come before the civil action check: this revolution is paid with military actions, so
    // it remains possible with no civil action left.
    if (kind == ActionBreakthrough && CanRevoltWithSelmardo(ignoreCost)) return true;

    // Without a civil action PRETOLIN's discount may still pay for the action;
    // it then stays set for the rest of the question.
    bool onlyDiscount = false;
    // The trial starts with the present value and changes nothing yet. It exists so that the
    // direct assignment below is undone on every return.
    FieldTrial<bool> discount(buildDiscount, buildDiscount);
    if (!HasCivilActions(1)) {
        if (!HasLeader(CardKey::PRETOLIN) || pretolinDiscountUsed || buildDiscount) return false;
        buildDiscount = true;
        // Asked again because the discount does not always help: while substitute actions are
        // active, HasCivilActions ignores it.
        if (!HasCivilActions(1)) return false;
        onlyDiscount = true;
    }

    const bool raisesResources = kind == ActionRichLand || kind == ActionIdealBuildingSite ||
                                 kind == ActionEfficientUpgrade || kind == ActionUrbanGrowth;
    // For these four kinds the card's effect is lent to the resource stock instead of being taken
    // off each price. That is why the checks below pass a null action card; passing the card as
    // well would count it twice.
    const int bonus = raisesResources ? actionCard->GetFirstGenericEffect() + (CanUseSilkRoad() ? 1 : 0) : 0;
    FieldTrial<int> pool(resources, resources + bonus);

    auto anyUrbanBuild = [&]() {
        // No building is possible without a free worker, so the whole slot search is skipped.
        if (freeWorkers <= 0) return false;
        for (int area = Area::Lab; area <= Area::Arena; ++area) {
            for (int age = 0; age < kAgeCount; ++age) {
                if (CanPlayUrbanSlotBuild(area, age, ignoreCost)) return true;
            }
        }
        return false;
    };
    auto anyProductionUpgrade = [&]() {
        for (int area = Area::Farm; area <= Area::Mine; ++area) {
            for (int age = 0; age < kAgeCount; ++age) {
                const TechSlot& s = Slot(area, age);
                if (s.inPlay && CanUpgradeFrom(s.card, ignoreCost)) return true;
            }
        }
        return false;
    };
    auto anyUrbanUpgrade = [&]() {
        for (int area = Area::Lab; area <= Area::Arena; ++area) {
            for (int age = 0; age < kAgeCount; ++age) {
                if (CanPlayUrbanSlotUpgrade(area, age, ignoreCost)) return true;
            }
        }
        return false;
    };

    switch (kind) {
    case ActionRichLand:
        // Farms, mines, wonder stages and population gain nothing from the lab discount, so these
        // kinds fail if the discount was the only source of an action.
        if (onlyDiscount) return false;
        for (int area = Area::Farm; area <= Area::Mine; ++area) {
            for (int age = 0; age < kAgeCount; ++age) {
                const TechSlot& s = Slot(area, age);
                if (s.inPlay && CanBuildWith(s.card, nullptr, ignoreCost)) return true;
            }
        }
        return anyProductionUpgrade();
    case ActionIdealBuildingSite:
        return anyUrbanBuild();
    case ActionEngineeringGenius:
        // This kind is not in the list that raises resources, so the card itself is passed on and
        // lowers the stage price.
        return !onlyDiscount && CanBuildWonderStage(actionCard, ignoreCost);
    case ActionFrugality:
        return !onlyDiscount && CanIncreasePopulation(ignoreCost);
    case ActionBreakthrough:
        for (size_t i = 0; i < civilHand.size(); ++i) {
            const CardDefinition* c = civilHand[i]->card;
            if (!c || !c->IsTechnology()) continue;
            // The discount is decided anew for each technology in the hand, so a lab does not hand
            // its discount on to the next card.
            FieldTrial<bool> lab(buildDiscount, buildDiscount || CanUseLeaderLabDiscount(c));
            if (CanDevelopTechnology(c, false, ignoreCost, false)) return true;
            if (c->IsGovernment() && CanDevelopTechnology(c, true, ignoreCost, false)) return true;
        }
        return false;
    case ActionEfficientUpgrade:
        return anyProductionUpgrade() || anyUrbanUpgrade();
    case ActionUrbanGrowth:
        return anyUrbanBuild() || anyUrbanUpgrade();
    default:
        return !onlyDiscount;
    }
}

bool PlayerImage::CanRevoltWithSelmardo(bool ignoreCost) const
{
    if (!HasLeader(CardKey::DEBRANIL_SELMARDO)) return false;
    const bool delay = IsSessionOption("cardsDelay");
    // Looks for one government that passes every test: usable in the hand, actions unspent, a
    // partner with science to give, and science enough for the revolution price. A failed test
    // moves on to the next card.
    for (const CivilHandEntryRef& e : civilHand) {
        const CardDefinition* c = e->card;
        if (!c || !c->IsGovernment()) continue;
        if (delay && !IsHandEntryUsable(*e)) continue;
        if (!CanSpendRevolutionActions()) continue;
        if (ignoreCost) return true;
        if (const Pact* pact = FindPact(CardKey::SCIENTIFIC_COOPERATION)) {
            const PlayerImage* partner = Env().GetImageOf(pact->GetPartner(player));
            if (partner && partner->science < 1) continue;
        }
        if (science >= GetScienceCost(c, true)) return true;
    }
    return false;
}

bool PlayerImage::CanPlayMilitaryCard(const MilitaryCardDefinition* card, bool ignoreCost) const
{
    // QUELMARO makes any military card playable, whatever its type and target, so this comes
    // before all other tests.
    if (HasLeader(CardKey::QUELMARO)) return true;
    if (!card) return false;
    const PlayerImageEnvironment& env = Env();
    switch (card->GetType()) {
    case MilitaryEvent:
    case MilitaryTerritory:
    case MilitaryPact:
    case MilitarySpecial:
        return true;
    case MilitaryAggression:
    case MilitaryWar: {
        // A hostile card is playable if at least one opponent is a legal target; the player
        // himself and seats without an image are skipped.
        const int n = env.GetPlayerCount();
        for (int seat = 0; seat < n; ++seat) {
            Player* other = env.GetPlayerAt(seat);
            if (!other || other == player) continue;
            const PlayerImage* target = env.GetImageOf(other);
            if (!target) continue;
            const bool legal = card->GetType() == MilitaryAggression ? CanPlayAggression(card, target, ignoreCost)
                                                                      : CanDeclareWar(card, target, ignoreCost);
            if (legal) return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// --- leader and wonder one-shots ------------------------------------------------------

bool PlayerImage::CanUseLeaderLabDiscount(const CardDefinition* card) const
{
    return card && HasLeader(CardKey::PRETOLIN) && !pretolinDiscountUsed && (card->IsLab() || card->IsLibrary());
}

bool PlayerImage::CanUseGrompelUpgrade() const { return HasLodvanGrompel(*this) && !crossUpgradeDone; }

bool PlayerImage::HasHalstrenUnitBonus() const { return HasLeader(CardKey::DERVANT_HALSTREN) && halstrenOption <= 0; }

bool PlayerImage::CanUseHarvard() const { return HasWonder(CardKey::HARVARD) && !harvardUsed; }

bool PlayerImage::CanUseOceanLiner() const
{
    return (HasWonder(CardKey::OCEAN_LINER_SERVICE) || HasWonder(CardKey::OCEAN_LINER_SERVICE_2)) && !linerUsed && yellowBank > 0;
}

bool PlayerImage::CanUseLouvre() const
{
    // The used flag blocks a second use only under older rules; from kRulesLouvreAnyTime on, the
    // tokens are the only limit.
    return louvreTokens >= 1 && HasWonder(CardKey::LOUVRE) && !(Rules() < kRulesLouvreAnyTime && louvreUsed);
}

// The pairing needs a worked building of the opposite kind: a library for a theater, a theater for
// a library. Its age is irrelevant.
bool PlayerImage::CanUseTraskellPairing(const CardDefinition* card) const
{
    if (!card || !HasOsperinTraskell(*this)) return false;
    int partnerArea;
    if (card->IsTheater()) {
        partnerArea = Area::Library;
    } else if (card->IsLibrary()) {
        partnerArea = Area::Theater;
    } else {
        return false;
    }
    for (int age = 0; age < kAgeCount; ++age) {
        const TechSlot& s = Slot(partnerArea, age);
        if (s.inPlay && s.count >= 1) return true;
    }
    return false;
}

bool PlayerImage::IsUnderHandLimit() const
{
    // The limit is the total of civil actions, left and used together, so spending actions during
    // a turn does not shrink the hand. With 4 in total and LIBRARY_OF_ALEXANDRIA, a fifth card may
    // be taken but not a sixth.
    return (int)civilHand.size() < civilActions + usedCivilActions + (HasWonder(CardKey::LIBRARY_OF_ALEXANDRIA) ? 1 : 0);
}

bool PlayerImage::CanTakeCard(const CardDefinition* card) const
{
    if (!card) return false;
    if (card->IsWonder()) {
        // One unfinished wonder at a time. Normally a wonder ignores the hand limit; with the
        // delay option it needs room in the hand, and no other wonder may be waiting there.
        if (unfinishedWonder || HasStartSetting("noWonders")) return false;
        return !IsSessionOption("cardsDelay") || (IsUnderHandLimit() && !HasWonderInHand());
    }
    if (!IsUnderHandLimit()) return false;
    if (card->IsLeader()) {
        // Normally one leader for each age is allowed, whether or not he is still in play; the
        // start setting reduces this to one for the whole game.
        if (HasStartSetting("oneLeader")) return !HasAnyLeaderBeenPlayed();
        return !HasLeaderOfAgeBeenPlayed(card);
    }
    if (card->IsActionCard()) return !(card->GetActionKind() == ActionEngineeringGenius && HasStartSetting("noWonders"));
    // A technology may be owned once, so a copy in the hand or already developed rules it out.
    return !HasCardInHand(card) && !HasTechnology(card);
}

bool PlayerImage::CanGainFully(int foodAmount, int resourceAmount, int* foodGained, int* resourcesGained)
{
    // Keeps its own copy of the tokens: a payment trial of the caller may hold
    // the saved-token scratch at this moment.
    uint8_t tokens[kSlotCount];
    for (int i = 0; i < kSlotCount; ++i) tokens[i] = techSlots[i].tokens;
    const int bank = blueBank;
    // Performs the gain on the real tokens and then puts them back, which is why both the slots
    // and the bank were saved. Resources go first: if the bank cannot cover both, it is the food
    // that falls short.
    const int r = GainResourceTokens(resourceAmount);
    const int f = GainFoodTokens(foodAmount);
    for (int i = 0; i < kSlotCount; ++i) techSlots[i].tokens = tokens[i];
    blueBank = bank;
    if (foodGained) *foodGained = f;
    if (resourcesGained) *resourcesGained = r;
    // True only if both amounts arrived in full; the optional outputs report how much was really
    // gained.
    return f >= foodAmount && r >= resourceAmount;
}

// --- aggressions and wars ----------------------------------------------------------

bool PlayerImage::CanPlayHostileCard(const MilitaryCardDefinition* card, const PlayerImage* target,
                                     bool ignoreCost) const
{
    if (!card) return false;
    if (card->GetType() == MilitaryAggression) return CanPlayAggression(card, target, ignoreCost);
    if (card->GetType() == MilitaryWar) return CanDeclareWar(card, target, ignoreCost);
    return false;
}

bool PlayerImage::CanPlayAggression(const MilitaryCardDefinition* card, const PlayerImage* target,
                                    bool ignoreCost) const
{
    if (!card || !target) return false;
    const int attack = GetAggressionStrength(target, nullptr) + GetHimejiDefenceBonus(true);
    const int defence = target->GetDefenceStrength(this, false);
    // The attacker must be strictly stronger: 10 against 10 is refused, 11 against 10 is allowed.
    // Defence cards the target might play are not considered here.
    if (defence >= attack) return false;
    const int cost = GetAggressionCost(card, target);
    // A non-aggression pact protects only its partner; other targets remain open.
    for (const PactRef& p : pacts) {
        if (p->card && p->card->IsNonAggressionPact() && p->GetPartner(player) == target->player) return false;
    }
    if (HasLeader(CardKey::TIRAKUN_OSTREFO) || HasLeader(CardKey::TIRAKUN_OSTREFO_2)) return false;

    // From here on the target must have something for the card to act on. Cards not named below
    // have no such condition.
    const Vesk::String& id = card->IdRef();
    if (IdStartsWith(id, CardIds::kRaidPrefix)) {
        bool found = false;
        for (int area = Area::Lab; area <= Area::Arena && !found; ++area) {
            for (int age = 0; age < kAgeCount; ++age) {
                const TechSlot& s = target->Slot(area, age);
                // A raid reaches only buildings up to its own age, so an age 1 raid finds nothing
                // if the target's worked buildings are all of age 2.
                if (s.inPlay && s.card && s.count >= 1 && s.card->GetAge() <= card->GetAge()) {
                    found = true;
                    break;
                }
            }
        }
        if (!found) return false;
    } else if (IdStartsWith(id, CardIds::kPlunderPrefix)) {
        if (target->resources == 0 && target->food == 0) return false;
    } else if (id == CardIds::ANNEX) {
        if (target->colonies.empty()) return false;
    } else if (id == CardIds::INFILTRATE) {
        if (!target->leader && !target->unfinishedWonder) return false;
    } else if (id == CardIds::SPY) {
        if (target->science == 0) return false;
    } else if (id == CardIds::ARMED_INTERVENTION) {
        if (target->culture == 0) return false;
    } else if (id == CardIds::KIDNAPPING) {
        // The stolen card goes to this player, so he needs room in his hand and must be allowed to
        // take at least one of the target's cards.
        if (!IsUnderHandLimit()) return false;
        bool any = false;
        for (const CivilHandEntryRef& e : target->civilHand) {
            if (CanTakeCard(e->card)) {
                any = true;
                break;
            }
        }
        if (!any) return false;
    }
    return ignoreCost || militaryActions >= cost;
}

bool PlayerImage::CanDeclareWar(const MilitaryCardDefinition* card, const PlayerImage* target, bool ignoreCost) const
{
    if (!card || !target) return false;
    // Strength plays no part in declaring a war, unlike an aggression. What blocks it is a war of
    // his own already running, the TIRAKUN_OSTREFO leaders, or a pact.
    if (FindOwnWar()) return false;
    if (HasLeader(CardKey::TIRAKUN_OSTREFO) || HasLeader(CardKey::TIRAKUN_OSTREFO_2)) return false;
    if (target->IsPactSideB(CardKey::LOSS_OF_SOVEREIGNITY)) return false;
    for (const PactRef& p : pacts) {
        if (p->card && p->card->IsNonAggressionPact() && p->GetPartner(player) == target->player) return false;
    }
    return ignoreCost || militaryActions >= GetAggressionCost(card, target);
}

// Asks whether the card would be affordable with the full set of military actions. Cost is waived
// in the inner call, since that would count only the actions still left, and is then tested
// against left plus used.
bool PlayerImage::CanPlayAggressionWithAllActions(const MilitaryCardDefinition* card, const PlayerImage* target) const
{
    return CanPlayAggression(card, target, true) &&
           militaryActions + usedMilitaryActions >= GetAggressionCost(card, target);
}

bool PlayerImage::CanDeclareWarWithAllActions(const MilitaryCardDefinition* card, const PlayerImage* target) const
{
    return CanDeclareWar(card, target, true) &&
           militaryActions + usedMilitaryActions >= GetAggressionCost(card, target);
}

bool PlayerImage::CanReachDefence(const PlayerImage* attacker, int needed, bool anyCard) const
{
    // Reaching the needed strength exactly is enough, which matches the strict comparison in
    // CanPlayAggression.
    return GetDefenceStrength(attacker, false) + GetDefenceCardBonus(anyCard) + GetHimejiDefenceBonus(false) >=
           needed;
}

bool PlayerImage::CanDefendAgainst(const PlayerImage* attacker, const MilitaryCardDefinition* card,
                                   bool anyCard) const
{
    // Without an attacker there is nothing to defend against, so the answer is yes. Otherwise the
    // needed strength is that of the attack made with this very card.
    if (!attacker) return true;
    return CanReachDefence(attacker, attacker->GetAggressionStrength(this, card), anyCard);
}

// --- YOSTRAM_VELMORA -------------------------------------------------------------------

bool PlayerImage::CanUseVelmoraOn(const CardDefinition* card, bool ignoreCost, bool tradeRoute) const
{
    if (!HasLeader(CardKey::YOSTRAM_VELMORA) || militaryActions <= 0) return false;
    if (Env().GetTableYellowTokenCount(player) < 1) return false;
    if (ignoreCost) return true;
    // The leader takes 1 off both the population and the building price, and both are paid
    // together: prices of 3 food and 4 resources become 2 and 3. tradeRoute asks whether the
    // payment works by trading.
    return CanPayFoodAndResources(GetPopulationCost() - 1, GetBuildCost(card) - 1, card, tradeRoute);
}

bool PlayerImage::CanUseVelmoraAnywhere(bool ignoreCost) const
{
    if (!HasLeader(CardKey::YOSTRAM_VELMORA) || militaryActions <= 0) return false;
    if (Env().GetTableYellowTokenCount(player) < 1) return false;
    // Slots from the first infantry to the end are the military units, so farms, mines and urban
    // buildings are left out. The first affordable unit settles the answer.
    for (int i = SlotIndex(Area::Infantry, 0); i < kSlotCount; ++i) {
        const TechSlot& s = techSlots[i];
        if (!s.inPlay) continue;
        if (ignoreCost) return true;
        if (CanPayFoodAndResources(GetPopulationCost() - 1, GetBuildCost(s.card) - 1, s.card, false)) return true;
    }
    return false;
}

bool PlayerImage::IsSessionOption(const char* name) const { return Env().HasOption(name); }

}  // namespace Zov

// The potential gains: population growth from food, the technologies the
// science pays for, the wonders, buildings and units wanted, and the sharing
// of workers and resources among those wishes.
#include <algorithm>
#include <cmath>

#include "game/ai/eval/BankTables.h"
#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/PotentialGainsWork.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov::AI {

using namespace SummaryField;
using image_detail::IdIs;

namespace {

// These indices select entries in groups, needs and counts. Values 0 to 2 stand for new builds,
// the same value plus 3 for upgrades of that kind (so 4 is farm and mine upgrades), and 6 for
// wonders. AllocationPhase relies on this layout when it pairs needs such as 1 with 4.
constexpr int kUnits = 0;
constexpr int kFarmsAndMines = 1;
constexpr int kUrban = 2;
constexpr int kWonders = 6;

// Whole-token reading of a fractional bank count
int WholeTokens(float tokens) { return (int)std::lround(tokens); }

bool IsLabOrLibrary(const CardDefinition* card) { return card && (card->IsLab() || card->IsLibrary()); }

// Whatever is neither a military unit nor a production technology falls through to urban, so
// callers pass building and unit technologies here, not cards of other types.
int GroupOf(const CardDefinition* card)
{
    if (card->IsMilitaryUnitTech()) return kUnits;
    if (card->IsProductionTech()) return kFarmsAndMines;
    return kUrban;
}

// The fields from firstField on must be one per age and lie next to each other in the summary, as
// Farms and Mines do.
float SumOverAges(const PlayerSummary& s, int firstField)
{
    float sum = 0.0f;
    for (int i = 0; i < kAgeCount; ++i) sum += s[firstField + i];
    return sum;
}

// What a one-card build or upgrade adds besides its printed effects: one unit
// or building at its place, and the action it takes
void AddBuiltThing(PlayerSummary& s, const CardDefinition* card, float k)
{
    const int kind = card->GetBuildingKind();
    // The age is used as an offset into the per-age fields, so it is clamped to keep a card
    // outside the range from writing into a neighbouring field.
    const int age = std::clamp(card->GetAge(), 0, kAgeCount - 1);
    if (card->IsMilitaryUnitTech()) {
        // Air forces are kept in one field for all ages, while land units and buildings have one
        // field per age.
        if (kind == Area::AirForce) {
            s[AirForces] += k;
        } else {
            s[LandUnits + age] += k;
        }
    } else if (SummaryFieldOfArea(kind) >= 0) {
        // A kind without per-age fields adds nothing here; its printed effects are still counted
        // by AddBuildEffects.
        s[SummaryFieldOfArea(kind) + age] += k;
    }
}

// Printed effects as builds and upgrades count them: no tokens, a unit's
// strength is unit strength, any other strength other strength
void AddBuildEffects(PlayerSummary& s, const CardDefinition* card, float k)
{
    AddPrintedEffects(s, card, k, card->IsMilitaryUnitTech() ? UnitStrength : OtherStrength, false);
}

// The demand is assigned, not added, so it must run after the effects have been summed. In
// EffectDifference this makes an upgrade cost one full action instead of the difference between
// the two cards.
void AddActionDemand(PlayerSummary& s, const CardDefinition* card, float labLibraryDiscount)
{
    if (card->IsMilitaryUnitTech()) {
        s[MilitaryActionDemand] = 1.0f;
        return;
    }
    s[CivilActionDemand] = 1.0f;
    if (IsLabOrLibrary(card)) {
        // A discount on labs and libraries removes that part of the action and pays two culture
        // points per unit of discount: a discount of 0.5 leaves 0.5 actions and adds 1 culture
        // point.
        s[CivilActionDemand] -= labLibraryDiscount;
        s[CulturePoints] += 2.0f * labLibraryDiscount;
    }
}

// Moves amount out of two needs in proportion to their sizes
void Relieve(float& a, float& b, float amount)
{
    // With needs of 4 and 2 and an amount of 3, the first loses 2 and the second 1. An amount
    // above the sum drives both below zero; AllocationPhase clamps them once the reliefs are done.
    // An empty pair is left alone, which also avoids dividing by zero.
    const float sum = a + b;
    if (sum == 0.0f) return;
    const float ka = a / sum;
    const float kb = b / sum;
    a -= amount * ka;
    b -= amount * kb;
}

}  // namespace

// --- helpers --------------------------------------------------------------------------

float ProjectFoodGrowth(const PlayerSummary& summary, const PlayerImage& image, float food, float rounds,
                        float costDiscount, float growthCards, int age)
{
    // Plays the coming rounds one after another: buy as many population increases as the food
    // allows, then add production and subtract consumption. The result is the number of increases,
    // later ones weighing less, plus the fraction of the next one that the leftover food would pay
    // for.
    float g = summary[YellowBank];
    // The value of the growth cards is paid back once, after the first increase has been bought.
    // It therefore cannot help to afford that first increase.
    float bonus = growthCards;
    float factor = 1.0f;
    float increases = 0.0f;
    const bool offered = image.IsPactSideA(CardKey::TRADE_ROUTES_AGREEMENT);
    const bool partner = image.IsPactSideB(CardKey::TRADE_ROUTES_AGREEMENT);
    // A fractional number of rounds is rounded up by this loop: 2.5 rounds run three times.
    for (int r = 0; (float)r < rounds; ++r) {
        // Until age 3 the pact moves 0.75 food a round from side A to side B; BuildingPhase
        // handles its resource side.
        if (age < 3) {
            if (offered) food -= 0.75f;
            if (partner) food += 0.75f;
        }
        while (g > 0.0f) {
            // The price is looked up again for every increase because it depends on how many
            // tokens remain in the yellow bank.
            const float cost = (float)PlayerImage::PopulationCostFor(WholeTokens(g)) - costDiscount;
            if (food < cost) break;
            food -= cost;
            food += bonus;
            bonus = 0.0f;
            increases += factor;
            g -= 1.0f;
        }
        // An increase bought a round later is worth 3 percent less: one in the first round and one
        // in the second count as 1 + 0.97 = 1.97.
        factor *= 0.97f;
        // Production arrives after the purchases, so the first round spends just the stock passed
        // in. Consumption is taken at the reduced bank and can push food below zero, which then
        // lowers the returned growth.
        food += summary[FoodProduction] - (float)PlayerImage::FoodConsumptionFor(WholeTokens(g));
    }
    return food / (float)PlayerImage::PopulationCostFor(WholeTokens(g)) * factor + increases;
}

// One action builds as many stages as the construction technology's age plus one, and the division
// rounds up. With an age 2 technology k is 3, so 4 stages take (4 + 2) / 3 = 2 actions; zero
// stages take none.
int ActionsForStages(const PlayerImage& image, int stages)
{
    const CardDefinition* construction = image.specialTechs[SpecialConstruction];
    const int k = 1 + (construction ? construction->GetAge() : 0);
    return (stages + k - 1) / std::max(k, 1);
}

// Gives what changes when card replaces other. Without other the card counts as newly added, and
// without card the result is empty.
PlayerSummary EffectDifference(const CardDefinition* card, const CardDefinition* other, float labLibraryDiscount)
{
    PlayerSummary d;
    d.Clear();
    if (!card) return d;
    AddBuildEffects(d, card, 1.0f);
    AddBuiltThing(d, card, 1.0f);
    if (other) {
        AddBuildEffects(d, other, -1.0f);
        AddBuiltThing(d, other, -1.0f);
    }
    AddActionDemand(d, card, labLibraryDiscount);
    // Construction technology has a value beyond its printed effects, in proportion to the ages
    // gained. Going from age 1 to age 3 adds 1.0 resource production and 0.1 civil actions.
    if (card->IsSpecialTech() && card->GetSpecialTechType() == SpecialConstruction) {
        const float ages = (float)(card->GetAge() - (other ? other->GetAge() : 0));
        d[ResourceProduction] += 0.5f * ages;
        d[CivilActions] += 0.05f * ages;
    }
    return d;
}

// A technology of this kind already in play at the given age or later makes the chance certain.
// Otherwise the chances of the available cards are added and capped at 1, so 0.6 and 0.7 give 1.
float ChanceOfKind(const PlayerImage& image, const AvailabilityMap& availability, int kind, int age)
{
    for (int a = std::max(age, 0); a < kAgeCount; ++a) {
        if (image.Slot(kind, a).inPlay) return 1.0f;
    }
    float sum = 0.0f;
    for (const auto& [card, p] : availability) {
        if (card->IsBuildableTech() && card->GetBuildingKind() == kind && card->GetAge() >= age) sum += p;
    }
    return std::min(sum, 1.0f);
}

namespace {

void BuildValue(const PlayerImage& image, int age, const CardDefinition* card, float p, float count,
                PlayerSummary& group, float& need, float& number, float labLibraryDiscount)
{
    // The weight falls by a quarter for every age the card lags behind. A card of age 1 in age 3
    // with p 0.5 and count 2 gets (1 - 3 + 4) * 0.25 * 0.5 * 2 = 0.5.
    const float weight = (float)(card->GetAge() - age + 4) * 0.25f * p * count;
    PlayerSummary s;
    s.Clear();
    AddBuildEffects(s, card, 1.0f);
    AddBuiltThing(s, card, 1.0f);
    AddActionDemand(s, card, labLibraryDiscount);
    group.AddScaled(s, weight);
    // Effects, resource need and number share the same weight, so AllocationPhase can later scale
    // all three by one share and keep them consistent.
    need += weight * ((float)image.GetBuildCost(card) - (IsLabOrLibrary(card) ? labLibraryDiscount : 0.0f));
    number += weight;
}

// Values replacing what stands on the older technologies of the same kind. No number is collected,
// unlike in BuildValue, because an upgrade reuses a worker that is already placed.
void UpgradeValue(const PlayerImage& image, const PlayerSummary& summary, const CardDefinition* card, float p,
                  PlayerSummary& group, float& need, float labLibraryDiscount)
{
    const int kind = card->GetBuildingKind();
    if (kind < 0 || kind >= kAreaCount) return;
    // Stops below the card's own age, so a card is not compared with itself or with a newer one.
    for (int i = 0; i < card->GetAge() && i < kAgeCount; ++i) {
        const TechSlot& slot = image.Slot(kind, i);
        if (!slot.inPlay || !slot.card) continue;
        float count = 0.0f;
        if (card->IsMilitaryUnitTech()) {
            // Air forces have no per-age count in the summary, so their upgrades are left out.
            if (kind == Area::AirForce || slot.count == 0) continue;
            count = std::min(summary[LandUnits + i], (float)slot.count);
        } else if (SummaryFieldOfArea(kind) >= 0) {
            count = summary[SummaryFieldOfArea(kind) + i];
        }
        if (count <= 0.0f) continue;
        // At most three upgrades are counted per older technology: five buildings with p 0.5 give
        // 1.5, not 2.5.
        const float d = std::min(count, 3.0f) * p;
        group.AddScaled(EffectDifference(card, slot.card, labLibraryDiscount), d);
        // A negative upgrade cost counts as free, so it cannot reduce the need that other upgrades
        // have built up.
        const int cost = std::max(image.GetUpgradeCost(slot.card, card, nullptr), 0);
        need += d * ((float)cost - (IsLabOrLibrary(card) ? labLibraryDiscount : 0.0f));
    }
}

}  // namespace

// --- phase "food" -------------------------------------------------------------------------

void GainsWork::FoodPhase()
{
    ProfileScope timing(node.profiler, ProfileCategory::Food);
    // Food and resources are compared over three rounds, with a free worker worth three food. The
    // outcome decides which side a Reserves card is credited to: food in this phase, or resources
    // in BuildingPhase, so that it is not counted twice.
    resourcesIn3 = summary[ResourceProduction] * 3.0f + summary[StoredResources];
    netFood = summary[FoodProduction] - FoodConsumptionAt(summary[YellowBank]);
    foodIsAmple = summary[FreeWorkers] * 3.0f + summary[StoredFood] + netFood * 3.0f >= resourcesIn3;
    foodStock = summary[StoredFood] + node.Personality(11);
    for (const auto& [card, p] : availability) {
        if (!card->IsActionCard()) continue;
        switch (card->GetActionKind()) {
        case ActionBountifulHarvest: foodStock += p * ActionValue(card); break;
        case ActionStockPile: foodStock += p * ActionValue(card, 1); break;
        case ActionReserves:
            if (!foodIsAmple) foodStock += p * ActionValue(card, 1);
            break;
        case ActionFrugality: growthDiscountCards += p * ActionValue(card); break;
        default: break;
        }
    }
    // Uses the stock after the action cards above have been added. Frugality is passed separately
    // because it pays back on an increase instead of adding to the stock.
    growth = ProjectFoodGrowth(summary, image, foodStock, rounds, populationCostDiscount, growthDiscountCards, age);
    if (HasWonderKey(image, CardKey::OCEAN_LINER_SERVICE) || HasWonderKey(image, CardKey::OCEAN_LINER_SERVICE_2)) growth += rounds;
    // Growth cannot exceed the tokens left in the yellow bank; the cap comes last so that it also
    // covers the wonder's extra increase per round.
    growth = std::min(growth, summary[YellowBank]);
    workers = growth + summary[FreeWorkers] - (session.GetRound() == 1 ? 1.0f : 0.0f);
    if (growthPointsShare > 0.0f) {
        summary[SciencePoints] += growth * growthPointsShare;
        summary[CulturePoints] += growth * growthPointsShare;
    }
    if (militaryOnly && workers < 1.0f && !acting) workers = 1.0f;
    // Required happiness is read at the bank as it will be after growth, since growing empties it.
    // The shortfall is ignored at level 0, weighs a fifth at level 1 and counts fully above that:
    // needing 3 with 1 present gives 0.4 at level 1. AllocationPhase turns it into idle workers.
    const float required = (float)image.GetRequiredHappinessAt(summary[YellowBank] - growth);
    const float f = level <= 0 ? 0.0f : (level == 1 ? 0.2f : 1.0f);
    unhappiness = std::max(0.0f, (required - summary[Happiness] - result[Happiness]) * f);
    // Missing workers become lost culture points, and the count returns to zero because
    // AllocationPhase splits it into shares that must not be negative.
    if (workers < 0.0f) {
        result[CulturePoints] += workers;
        workers = 0.0f;
    }
}

// --- phase "science" -------------------------------------------------------------------------

void GainsWork::SciencePhase()
{
    ProfileScope timing(node.profiler, ProfileCategory::Science);
    // Two amounts are kept: science is the total expected over the rounds ahead, while
    // scienceForTimeline is what is at hand early and decides how long a technology has to wait.
    science = summary[ScienceRate] * roundsAhead + summary[SciencePoints];
    scienceForTimeline = node.Personality(9) * 2.0f + summary[SciencePoints];

    // A partner in SCIENTIFIC_COOPERATION takes its share of the science
    if (age <= 3) {
        const Pact* pact = image.FindPact(CardKey::SCIENTIFIC_COOPERATION);
        const PlayerImage* partner = pact ? ImageAt(node.SeatOfPlayer(pact->GetPartner(image.player))) : nullptr;
        if (partner) {
            // The deduction is the number of technologies the partner could pay for: its expected
            // science divided by an average cost. Hand cards weigh three times as much as cards
            // from civilList. With 30 science and an average cost of 10, science drops by 3.
            float sum = 0.0f;
            int n = 0;
            if (!laterAge) {
                for (const CivilHandEntryRef& e : partner->civilHand) {
                    if (!e->card || !e->card->IsTechnology()) continue;
                    sum += 3.0f * (float)partner->GetScienceCost(e->card, false);
                    n += 3;
                }
            }
            for (const CardDefinition* c : civilList) {
                if (!c || !c->IsTechnology() || IsUnwantedTechnology(laterAge, *partner, c)) continue;
                sum += (float)partner->GetScienceCost(c, false);
                ++n;
            }
            if (n > 0 && sum > 0.0f) {
                science -= ((float)partner->scienceRate * roundsAhead + (float)partner->science) / (sum / (float)n);
            }
        }
    }

    for (const auto& [card, p] : availability) {
        if (!card->IsActionCard()) continue;
        switch (card->GetActionKind()) {
        case ActionRevolutionaryIdea:
            science += p * ActionValue(card);
            scienceForTimeline += p * ActionValue(card);
            break;
        // Breakthrough raises the total but not the early amount, so it does not shorten the wait
        // computed below.
        case ActionBreakthrough: science += p * ActionValue(card); break;
        case ActionCulturalHeritage:
            science += p * ActionValue(card, 1);
            scienceForTimeline += p * ActionValue(card, 1);
            break;
        default: break;
        }
    }
    scienceGain = science - summary[SciencePoints];

    float total = 0.0f;
    // Cards may be erased during the walk, so the iterator advances by hand; erase already returns
    // the next entry.
    for (auto it = availability.begin(); it != availability.end();) {
        const CardDefinition* c = it->first;
        if (!c->IsTechnology()) {
            ++it;
            continue;
        }
        float cost = age == 4 ? (float)c->GetScienceCost() : (float)image.GetScienceCost(c, false);
        if (IsLabOrLibrary(c)) cost -= labLibraryDiscount;
        // A government's price is a mix of its normal and its revolution cost. With costs of 10
        // and 4 and a share of 0.5 it becomes 7.
        if (c->IsGovernment() && revolutionShare > 0.0f) {
            const float revolution = age == 4 ? (float)c->GetRevolutionCost() : (float)image.GetScienceCost(c, true);
            cost = (1.0f - revolutionShare) * cost + revolutionShare * revolution;
        }
        // A technology from an earlier age that even the whole expected science cannot pay for is
        // dropped from the map, so later phases do not plan buildings for it. Level 0 keeps it.
        if (c->GetAge() < age && cost > science && level > 0) {
            it = availability.erase(it);
            continue;
        }
        // Each round of waiting for science multiplies the chance by 0.85. With 4 at hand, a rate
        // of 3 and a cost of 9, the amount reaches 7 and then 10, so two rounds pass and the
        // factor is 0.7225. The limit on rounds ends the loop even when the rate is zero.
        if (cost > scienceForTimeline) {
            float timeline = scienceForTimeline;
            int passed = 0;
            do {
                it->second *= 0.85f;
                ++passed;
                timeline += summary[ScienceRate];
            } while ((float)passed <= rounds && timeline < cost);
        }
        total += it->second * cost;
        ++it;
    }
    // Affordable is the share of the expected cost that the science covers. Nothing wanted counts
    // as fully affordable, and no science as not affordable; both cases are settled before the
    // division.
    if (total == 0.0f) {
        affordable = 1.0f;
    } else if (science <= 0.0f) {
        affordable = 0.0f;
    } else {
        affordable = std::min(1.0f, science / total);
    }
    scienceSpent = affordable * total;
    // Starts the resource stock that BuildingPhase goes on adding to, so this phase has to run
    // first.
    resources = summary[StoredResources];

    for (auto& entry : availability) {
        const CardDefinition* c = entry.first;
        if (!c->IsTechnology()) continue;
        const float p = std::min(1.0f, entry.second * affordable);
        // The reduced chance is written back to the map. From here on an entry means the chance
        // that the technology is really developed: 0.8 with a share of 0.5 becomes 0.4, and
        // BuildingPhase weighs its builds with that.
        entry.second = p;
        result[CivilActionDemand] += p;
        if (IsLabOrLibrary(c)) {
            result[CivilActionDemand] -= p * labLibraryDiscount;
            result[CulturePoints] += 2.0f * labLibraryDiscount * p;
        }
        result[CulturePoints] += 4.0f * techCultureShare4 * p + 3.0f * techCultureShare3 * p;
        resources -= p * techCultureShare4;
        technologyCount += p;
        if (c->IsSpecialTech()) {
            // A special technology is valued against the one of the same type already owned, or as
            // a fresh gain when that place is empty.
            const int type = c->GetSpecialTechType();
            const CardDefinition* own = type >= 0 && type < kSpecialTechCount ? image.specialTechs[type] : nullptr;
            result.AddScaled(EffectDifference(c, own, labLibraryDiscount), p);
        } else if (c->IsGovernment()) {
            PlayerSummary d;
            d.Clear();
            d[MilitaryActionDemand] += revolutionShare * summary[MilitaryActions];
            d[CulturePoints] += 3.0f * revolutionShare;
            // A government found in newerGovernments is measured against the average of that list,
            // itself included, instead of the current one. Being found means the list is not
            // empty, so the division is defined.
            const bool newer = std::find(newerGovernments.begin(), newerGovernments.end(), c) != newerGovernments.end();
            if (newer) {
                const float k = 1.0f / (float)newerGovernments.size();
                for (const CardDefinition* g : newerGovernments) d.AddScaled(EffectDifference(c, g, 0.0f), k);
            } else {
                d.Add(EffectDifference(c, image.government, 0.0f));
            }
            result.AddScaled(d, p);
        }
    }

    bool golstav = node.golstav;
    if (age >= 3) {
        for (const PlayerImage* other : node.images) golstav = golstav || (other && HasLeaderKey(*other, CardKey::GOLSTAV));
    }
    // Technologies beyond one per round earn 4 culture points each: 5 technologies in 3 rounds add
    // 8.
    if (golstav && technologyCount > rounds) result[CulturePoints] += (technologyCount - rounds) * 4.0f;

    // Hand cards join the map after the science has been shared out, so they neither use up
    // science here nor get scaled by affordable. Their chance comes from the summary's own share
    // and action factor.
    if (laterAge) {
        const float carried = summary[AffordableShare] * summary[CivilActionFactor];
        for (const CivilHandEntryRef& e : image.civilHand) {
            const CardDefinition* c = e->card;
            if (!c || !PassesFilters(c) || !c->IsBuildableTech()) continue;
            AddAvailability(availability, c, carried);
            if (age != 4) continue;
            // In age 4 every hand card that passes the filters also adds a small chance to the
            // buildable cards of civilList. With 6 civil actions the factor is 6 * 0.32 / 1.5 /
            // 13, about 0.098 of the carried chance.
            const float spread = carried * (summary[CivilActions] * 0.32f / 1.5f / 13.0f);
            for (const CardDefinition* d : civilList) {
                if (d && PassesFilters(d) && d->IsBuildableTech()) AddAvailability(availability, d, spread);
            }
        }
    }
}

// --- phase "building" ----------------------------------------------------------------------------

void GainsWork::BuildingPhase()
{
    ProfileScope timing(node.profiler, ProfileCategory::Building);
    const int round = session.GetRound();
    // 1. Civil actions of leaders, wonders and action cards
    float wonders = (float)image.CountWonders();
    // Technologies are not charged here because SciencePhase has already added their actions.
    for (const auto& [c, p] : availability) {
        float cost = 0.0f;
        if (c->IsLeader() && c != image.leader) {
            cost = 1.0f;
        } else if (c->IsWonder()) {
            // A wonder costs one action per wonder already owned, and likely wonders count towards
            // the next one. With 2 owned and p 0.5, the first adds 0.5 * 2 = 1 action and the
            // following one is priced at 2.5.
            cost = wonders;
            wonders += p;
        } else if (c->IsActionCard()) {
            switch (c->GetActionKind()) {
            case ActionMineralDeposits:
            case ActionBountifulHarvest:
            case ActionRevolutionaryIdea:
            case ActionWorkOfArt:
            case ActionEndowmentForTheArts:
            case ActionMilitaryBuildUp:
            case ActionPatriotism:
            case ActionCulturalHeritage:
            case ActionStockPile:
            case ActionReserves: cost = 1.0f; break;
            // Kinds not listed, such as Rich Land and Urban Growth, demand no action of their own;
            // those two lower resource needs in AllocationPhase.
            default: break;
            }
        }
        result[CivilActionDemand] += p * cost;
    }
    // 2. Resources from action cards
    for (const auto& [c, p] : availability) {
        if (!c->IsActionCard()) continue;
        const int kind = c->GetActionKind();
        if (kind == ActionMineralDeposits || kind == ActionStockPile || (kind == ActionReserves && foodIsAmple)) {
            resources += p * ActionValue(c);
        } else if (kind == ActionEngineeringGenius) {
            // Engineering is kept apart from the general resources because it can pay for wonder
            // stages but not for buildings or units.
            engineering += p * ActionValue(c);
        }
    }
    if (round <= 2 && engineering >= 2.0f) result[CultureRate] += 0.5f;
    // 3. The budget
    resourceBudget = (summary[ResourceProduction] + (round == 1 ? 1.0f : 0.0f)) * roundsAhead + resources +
                     node.Personality(10) * 2.0f;
    if (!laterAge && HasWonderKey(image, CardKey::LOUVRE)) resourceBudget += 2.0f * (float)image.louvreTokens;
    if (age < 3) {
        if (image.IsPactSideA(CardKey::TRADE_ROUTES_AGREEMENT)) resources += 0.75f * roundsAhead;
        if (image.IsPactSideB(CardKey::TRADE_ROUTES_AGREEMENT)) resources -= 0.75f * roundsAhead;
    }
    // Taken before corruption is deducted from the budget, so the final resourcesSpent counts
    // corruption as spent.
    resourcesNet = resourceBudget - summary[StoredResources];
    // 4. Corruption
    const CardDefinition* wonder = image.unfinishedWonder;
    float blue = summary[BlueBank];
    // For a later age, tokens lying on the unfinished wonder flow back to the blue bank. For a
    // recent wonder they count by the chance of completion, so 3 stages at 0.5 return 1.5; for an
    // older one they count in full.
    if (laterAge && wonder) {
        float built = (float)image.wonderStagesBuilt;
        if (wonder->GetAge() >= age - 1) built *= summary[WonderChance];
        blue += built;
    }
    int productionTokens = 0;
    for (int area : {Area::Farm, Area::Mine}) {
        for (int a = 0; a < kAgeCount; ++a) productionTokens += image.Slot(area, a).tokens;
    }
    // Each round production takes tokens out of the bank, 6 come back, and corruption is read at
    // that level. A bank of 10 with 4 production tokens is read at 12. The tokens lost to
    // corruption return to the bank and soften the next round.
    for (int r = 0; (float)r < roundsAhead; ++r) {
        if (!(skipFirstCorruption && r == 0)) blue -= (float)productionTokens;
        const float x = blue + 6.0f;
        const float c = (float)PlayerImage::CorruptionFor(WholeTokens(x));
        resourceBudget -= c;
        blue = x + c;
    }
    // 5. The wonder under construction
    const bool skipWonder = !wonder || (militaryOnly && !IsMilitaryRelevant(wonder)) || wonder->GetAge() < age - 1;
    // Without a wonder worth finishing, half of the building discount moves to engineering and
    // half stays for ordinary buildings.
    if (skipWonder) {
        buildingResourceDiscount *= 0.5f;
        engineering += buildingResourceDiscount;
    } else {
        // From here q is the chance that the wonder gets finished; it scales the gains, cost and
        // actions below.
        float q = 1.0f - summary[LeaderLost];
        if (wonder->GetAge() == 3) {
            const float score = (float)image.ScoreCompletedWonder(nullptr, wonder, false);
            // A weak age 3 wonder is pursued less eagerly: a score of 3 multiplies the chance by
            // 3/7, and a score of zero or less rules it out.
            if (score < 7.0f) q *= std::max(score, 0.0f) / 7.0f;
        }
        const int stages = image.GetWonderStagesLeft();
        float cost = (float)image.GetWonderStagesCost(stages);
        // The discount applies once per stage, so no more than the remaining stages moves to
        // engineering. What is left relieves buildings in AllocationPhase.
        const float discount = std::min(buildingResourceDiscount, (float)stages);
        engineering += discount;
        buildingResourceDiscount -= discount;
        if (laterAge) cost *= 1.0f - summary[WonderChance];
        const bool redCross = KeyIs(wonder, CardKey::RED_CROSS);
        // Red Cross is charged in food at half its cost and with half the actions, so it skips the
        // wait for resources.
        if (!redCross) {
            const float rest = cost - engineering;
            float stock = resources;
            int passed = 0;
            // Without production the rest is never covered: no gain.
            while (rest > stock && q > 0.0f) {
                if (summary[ResourceProduction] <= 0.0f || passed >= 200) {
                    q = 0.0f;
                    break;
                }
                // As with science, a round of waiting costs 15 percent. With a rest of 10, a stock
                // of 4 and production of 3, two rounds are needed and q falls to 0.7225 of its
                // value.
                q *= 0.85f;
                stock += summary[ResourceProduction];
                ++passed;
                // A wonder from an earlier age must be covered within the remaining rounds, while
                // one of the current age may take longer.
                if ((float)passed > rounds && wonder->GetAge() < age) {
                    q = 0.0f;
                    break;
                }
            }
        }
        if (q > 0.0f) {
            float actions = (float)ActionsForStages(image, stages) * q;
            if (redCross) {
                result[StoredFood] -= cost * q * 0.5f;
                actions *= 0.5f;
            } else {
                wonderResources = cost * q;
            }
            PlayerSummary& g = groups[kWonders];
            CardGains(node, g, image, wonder, age, militaryList, expectedMilitaryCards, true, wonderResourceBonus);
            g[Happiness] += wonderHappinessBonus;
            g.Scale(q);
            // Set after scaling by q so that the chance itself is not reduced by it. The following
            // scale for a later age does apply: with 0.4 already in the summary, 0.6 remains.
            g[WonderChance] = 1.0f;
            if (laterAge) g.Scale(1.0f - summary[WonderChance]);
            // These actions go straight into the result, so the wonder group's later scaling by
            // its resource allocation leaves them untouched.
            result[CivilActionDemand] += actions;
        }
    }
    // 6. Wonders that may be taken
    PlayerSummary gains;
    for (const auto& [c, p] : availability) {
        if (!c->IsWonder()) continue;
        CardGains(node, gains, image, c, age, militaryList, expectedMilitaryCards, true, wonderResourceBonus);
        // Here the actions are part of the gains, so they shrink with p and with the share of
        // resources wonders receive.
        gains[CivilActionDemand] += (float)ActionsForStages(image, c->GetWonderStageCount());
        const float total = (float)c->GetWonderTotalCost();
        if (KeyIs(c, CardKey::RED_CROSS)) {
            result[StoredFood] -= p * total * 0.5f;
            gains[CivilActionDemand] *= 0.5f;
        } else {
            wonderResources += p * total;
        }
        groups[kWonders].AddScaled(gains, p);
    }
    // 7. New buildings, units and upgrades of the map's technologies
    const float urbanLimit = (float)image.GetUrbanLimit();
    // Room is how many more of a kind are wanted: one for units, up to 2 farms, up to 3.25 mines,
    // and up to the urban limit for other buildings. Three mines leave room for 0.25 more.
    const auto room = [&](const CardDefinition* c) {
        const int kind = c->GetBuildingKind();
        if (c->IsMilitaryUnitTech()) return 1.0f;
        if (kind == Area::Farm) return 2.0f - SumOverAges(summary, Farms);
        if (kind == Area::Mine) return 3.25f - SumOverAges(summary, Mines);
        return urbanLimit - SumOverAges(summary, SummaryFieldOfArea(kind));
    };
    for (const auto& [c, p] : availability) {
        if (!c->IsBuildableTech()) continue;
        const int g = GroupOf(c);
        const float r = room(c);
        // A full area rules out new buildings but not upgrades, which is why the upgrade call
        // below has no such condition.
        if (r > 0.0f) BuildValue(image, age, c, p, r, groups[g], needs[g], counts[g], labLibraryDiscount);
        UpgradeValue(image, summary, c, p, groups[g + 3], needs[g + 3], labLibraryDiscount);
        const int kind = c->GetBuildingKind();
        // Sums the chance that a new technology of this kind arrives; step 8 gives the remaining
        // chance to the developed one.
        if (kind >= 0 && kind < kAreaCount) newTechChance[kind] += p;
    }
    // 8. The developed technologies
    for (int kind = 0; kind < kAreaCount; ++kind) {
        const CardDefinition* c = nullptr;
        // Searches from the latest age down, so new builds use the most advanced technology in
        // play.
        for (int a = kAgeCount - 1; a >= 0 && !c; --a) {
            if (image.Slot(kind, a).inPlay) c = image.Slot(kind, a).card;
        }
        if (!c || !PassesFilters(c)) continue;
        // With a chance of 0.7 for a new technology, the developed one counts with 0.3; at 1 or
        // more it is left out.
        const float t = 1.0f - newTechChance[kind];
        if (t <= 0.0f) continue;
        float r = room(c);
        // Temples give way to theaters or arenas, and labs to libraries, of the same or a later
        // age. The larger of the two chances is used for temples, so they are not pushed out
        // twice.
        if (kind == Area::Temple) {
            r *= 1.0f - std::max(ChanceOfKind(image, availability, Area::Theater, c->GetAge()),
                                 ChanceOfKind(image, availability, Area::Arena, c->GetAge()));
        } else if (kind == Area::Lab) {
            r *= 1.0f - ChanceOfKind(image, availability, Area::Library, c->GetAge());
        }
        const int g = GroupOf(c);
        if (r > 0.0f) BuildValue(image, age, c, t, r, groups[g], needs[g], counts[g], labLibraryDiscount);
        UpgradeValue(image, summary, c, t, groups[g + 3], needs[g + 3], labLibraryDiscount);
    }
}

// --- the allocation of workers and resources -------------------------------------------------

void GainsWork::AllocationPhase()
{
    ProfileScope timing(node.profiler, ProfileCategory::Food);
    // 1. Workers for the new buildings and units
    float share[3] = {};
    // Farms and mines take up to half the workers, urban buildings up to half of the rest, and
    // units whatever remains. With 4 workers and wishes of 3 and 2, the split is 2, 1 and 1. The
    // unit share is not capped, so it can exceed 1 when few units are wished for.
    const float m1 = std::min(workers * 0.5f, counts[kFarmsAndMines]);
    share[kFarmsAndMines] = counts[kFarmsAndMines] == 0.0f ? 0.0f : m1 / counts[kFarmsAndMines];
    float rest = workers - m1;
    const float m2 = std::min(rest * 0.5f, counts[kUrban]);
    share[kUrban] = counts[kUrban] == 0.0f ? 0.0f : m2 / counts[kUrban];
    rest -= m2;
    if (unitActionShare > 0.0f) {
        // The extra workers are added to growth as well, so the last line of this method charges
        // an action for them.
        const float extra = rest * 0.333f * unitActionShare;
        growth += extra;
        rest += extra;
        result[CivilActionDemand] -= rest * unitActionShare;
    }
    share[kUnits] = counts[kUnits] == 0.0f ? 0.0f : rest / counts[kUnits];
    // Upgrade groups are skipped because they need no new workers.
    for (int g = 0; g < 3; ++g) {
        groups[g].Scale(share[g]);
        needs[g] *= share[g];
        counts[g] *= share[g];
    }
    // 2. Action cards that relieve resource needs
    std::vector<int> strengths;
    for (const PlayerImage* other : node.images) {
        if (other && other != &image) strengths.push_back(other->strength);
    }
    for (const auto& [c, p] : availability) {
        if (!c->IsActionCard()) continue;
        const float v = p * ActionValue(c);
        switch (c->GetActionKind()) {
        // The reliefs pair new builds with upgrades of the same kind, three apart in needs. Ideal
        // Building Site lowers new urban buildings alone, and Efficient Upgrade spreads over the
        // two building upgrade needs.
        case ActionRichLand: Relieve(needs[1], needs[4], v); break;
        case ActionUrbanGrowth: Relieve(needs[2], needs[5], v); break;
        case ActionPatriotism: Relieve(needs[0], needs[3], v); break;
        case ActionIdealBuildingSite: needs[2] -= v; break;
        // An upgrade discount: the upgrade needs of buildings
        case ActionEfficientUpgrade: Relieve(needs[4], needs[5], v); break;
        case ActionMilitaryBuildUp: {
            float bonus = image.CanUseSilkRoad() ? 1.0f : 0.0f;
            for (int s : strengths) {
                // The card pays for every rival who is stronger, with the amount chosen by player
                // count: four players read effect 0, two players effect 2.
                if (s > image.strength) bonus += (float)c->GetGenericEffect(4 - playerCount);
            }
            Relieve(needs[0], needs[3], p * bonus);
            break;
        }
        default: break;
        }
    }
    // 3. Leaders' discounts
    Relieve(needs[0], needs[3], unitResourceDiscount * rounds);
    Relieve(needs[2], needs[5], buildingResourceDiscount);
    needs[kWonders] = std::max(0.0f, wonderResources - engineering);
    // Reliefs can exceed a need. A negative need would hand the sharing loop more budget than was
    // allotted, so it is cut to zero first.
    for (float& n : needs) n = std::max(n, 0.0f);
    // 4. How much the wonder under construction comes first
    float priority = 1.0f;
    if (const CardDefinition* w = image.unfinishedWonder; w && w->GetAge() >= age - 1) {
        // A wonder left over from the previous age is more urgent than a current one and gets the
        // higher weight.
        priority = w->GetAge() == age - 1 ? 3.0f : 2.0f;
    }
    // 5. The budget shared out until every bucket that can be is filled
    const float built = summary[WonderChance];
    bool filled[7] = {};
    float allocation[7] = {};
    float budget = resourceBudget;
    // Every open bucket gets an equal part, and what a bucket does not need is shared again among
    // those still open. With a budget of 14, needs of 1 and 5 and five empty buckets, each gets 2;
    // the next pass offers 11 to the bucket needing 5, and 8 stay unspent. A pass that fills
    // nothing leaves the budget at zero and ends the loop.
    while (budget > 0.0f) {
        float k = 0.0f;
        for (bool f : filled) k += f ? 0.0f : 1.0f;
        if (k == 0.0f) break;
        const bool wonderOpen = !filled[kWonders];
        // The wonder is already counted once in k, so just the surplus is added. With priority 3
        // and nothing built, k is 9 and the wonder gets three ninths. The weight must match the
        // one used in the sharing below.
        if (wonderOpen && priority > 1.0f) k += priority - 1.0f - built;
        if (k <= 0.0f) break;
        const float each = budget / k;
        for (int b = 0; b < 7; ++b) {
            if (filled[b]) continue;
            allocation[b] += b == kWonders && priority > 1.0f ? (priority - built) * each : each;
        }
        budget = 0.0f;
        for (int b = 0; b < 7; ++b) {
            if (filled[b] || allocation[b] < needs[b]) continue;
            filled[b] = true;
            budget += allocation[b] - needs[b];
            allocation[b] = needs[b];
        }
    }
    // 6. Each group gets what its allocation pays for
    resourcesSpent = summary[ResourceProduction] + resourcesNet - budget;
    float happiness = 0.0f;
    workersNeeded = 0.0f;
    for (int g = 0; g < 7; ++g) {
        // A group without a need is free and keeps its full value. The others get the paid part;
        // if corruption has used up the whole budget, the loop did not run and they get nothing.
        const float fraction = needs[g] == 0.0f ? 1.0f : allocation[g] / needs[g];
        groups[g].Scale(fraction);
        happiness += groups[g][Happiness];
        if (g < 3) workersNeeded += counts[g] * fraction;
    }
    // 7. Workers that unhappiness keeps idle
    const float idle = std::max(0.0f, unhappiness - happiness);
    const float r = workersNeeded > 0.0f ? std::min(1.0f, std::max(0.0f, workers - idle) / workersNeeded) : 1.0f;
    for (int g = 0; g < 3; ++g) {
        groups[g].Scale(r);
        resourcesSpent *= r;
    }
    workersNeeded *= r;
    // 8.
    for (const PlayerSummary& g : groups) result.Add(g);
    // Every population increase costs one civil action, including the extra growth added for units
    // above.
    result[CivilActionDemand] += growth;
}

}  // namespace Zov::AI

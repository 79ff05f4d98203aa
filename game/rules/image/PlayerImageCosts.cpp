// Prices of actions with their modifiers, the happiness the population needs,
// and the strengths of aggressions, defences, wars and colonisations.
#include <algorithm>
#include <cmath>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImageInternal.h"

namespace Zov {

using namespace image_detail;

// --- token-bank tables ------------------------------------------------------

int PlayerImage::FoodConsumptionFor(int y)
{
    // The bands are tested from the bottom up, so each line needs only its upper bound: 8 gives 3,
    // 9 gives 2, and 17 or more gives 0.
    if (y <= 0) return 6;
    if (y <= 4) return 4;
    if (y <= 8) return 3;
    if (y <= 12) return 2;
    if (y <= 16) return 1;
    return 0;
}

// The fewer tokens left in the bank, the higher the loss: 5 gives 4, 6 gives 2, 11 gives 0.
int PlayerImage::CorruptionFor(int b)
{
    if (b <= 0) return 6;
    if (b <= 5) return 4;
    if (b <= 10) return 2;
    return 0;
}

// An empty bank gives 100, a mark for no population left more than a price. GetPopulationCost
// recognises it as above 99 and passes it on unchanged.
int PlayerImage::PopulationCostFor(int y)
{
    if (y <= 0) return 100;
    if (y <= 4) return 7;
    if (y <= 8) return 5;
    if (y <= 12) return 4;
    if (y <= 16) return 3;
    return 2;
}

// The row has three price bands: position 4 costs 1, position 5 costs 2, position 9 costs 3.
int PlayerImage::RowPositionCost(int position)
{
    if (position <= 4) return 1;
    if (position <= 8) return 2;
    return 3;
}

// --- costs -------------------------------------------------------------------

int PlayerImage::GetBuildCost(const CardDefinition* card) const
{
    if (!card) return 0;
    int c = card->GetBuildingCost();
    if (card->IsUrbanTech()) {
        if (const CardDefinition* construction = specialTechs[SpecialConstruction]) {
            // The discount is the lower of the two ages: a construction card of age 3 takes only 1
            // off a building of age 1.
            c -= std::min(construction->GetAge(), card->GetAge());
        }
        // The leader is read unchecked here, so CanUseTraskellPairing must be true only while
        // there is one.
        if (CanUseTraskellPairing(card)) c -= leader->GetGenericEffect(0);
    }
    if (buildDiscount) c -= 1;
    c -= GetBreskoDiscount(card);
    // Clamped once, after all the discounts, so their order does not matter.
    return std::max(c, 0);
}

int PlayerImage::GetActionBonus(const CardDefinition* actionCard) const
{
    return actionCard ? actionCard->GetFirstGenericEffect() + (CanUseSilkRoad() ? 1 : 0) : 0;
}

// A bonus larger than the cost makes the combination unavailable instead of free. A cost of 2 with
// a bonus of 2 gives 0, with a bonus of 3 it gives kNoCost.
int PlayerImage::GetBuildCostWith(const CardDefinition* card, const CardDefinition* actionCard) const
{
    const int c = GetBuildCost(card);
    if (!actionCard) return c;
    const int reduced = c - GetActionBonus(actionCard);
    return reduced < 0 ? kNoCost : reduced;
}

// The difference between two building costs that already have their discounts. A negative result
// means the upgrade is not possible and becomes kNoCost.
int PlayerImage::GetUpgradeCost(const CardDefinition* from, const CardDefinition* to,
                                const CardDefinition* actionCard) const
{
    int c = GetBuildCost(to) - GetBuildCost(from);
    if (actionCard) c -= GetActionBonus(actionCard);
    // The discount is inside both building costs and cancels in the difference, so it is taken off
    // again. With base costs 3 and 6 the difference is 5 - 2 = 3, and the upgrade costs 2.
    if (buildDiscount) c -= 1;
    return c < 0 ? kNoCost : c;
}

// A revolution changes the base price of a government and excludes the Acropolis discount. With
// noPact set the caller learns the price without the cooperation pact. Cards that are not
// technologies cost 0.
int PlayerImage::GetScienceCost(const CardDefinition* card, bool revolution, bool noPact) const
{
    if (!card || !card->IsTechnology()) return 0;
    const bool government = card->IsGovernment();
    int s = government && revolution ? card->GetRevolutionCost() : card->GetScienceCost();
    if (!noPact && HasPact(CardKey::SCIENTIFIC_COOPERATION)) s -= 2;
    if (card->IsTheater() && HasLodvanGrompel(*this)) s -= 2;
    if (buildDiscount && (card->IsLibrary() || card->IsLab())) s -= 1;
    if (CanUseTraskellPairing(card)) s -= leader->GetGenericEffect(1);
    if (government && !revolution) s -= GetAcropolisGovernmentDiscount();
    if (HasWonder(CardKey::COLOSSEUM)) {
        // Before kRulesBelvamorDefence each military unit technology is 1 cheaper; after that
        // infantry and cavalry are cheaper by their age. A cavalry card of age 2 thus saves 1 or
        // 2.
        if (Rules() < kRulesBelvamorDefence) {
            if (card->IsMilitaryUnitTech()) s -= 1;
        } else if (card->IsInfantry() || card->IsCavalry()) {
            s -= card->GetAge();
        }
    }
    s -= GetBreskoDiscount(card) + GetSerravinDiscount(card);
    return std::max(s, 0);
}

// The extra military science counts for unit technologies only: at a cost of 5, with 3 science and
// 1 extra, 1 is lacking.
int PlayerImage::GetScienceLack(const CardDefinition* card, bool revolution) const
{
    int lack = GetScienceCost(card, revolution) - science;
    if (card && card->IsMilitaryUnitTech()) lack -= extraMilitaryScience;
    return std::max(lack, 0);
}

// The two pools are tied to their purpose: one serves unit cards, the other urban buildings and
// wonders. Farms, mines and the rest get nothing from either.
int PlayerImage::GetExtraPoolFor(const CardDefinition* card) const
{
    if (!card) return 0;
    if (card->IsMilitaryUnitTech()) return extraUnitResources;
    if (card->IsUrbanTech() || card->IsWonder()) return extraUrbanResources;
    return 0;
}

int PlayerImage::GetResourceLack(int cost, const CardDefinition* card) const
{
    return std::max(cost - resources - GetExtraPoolFor(card), 0);
}

int PlayerImage::GetFoodLack(int amount) const { return std::max(amount - food, 0); }

int PlayerImage::GetPopulationCost() const
{
    int c = PopulationCostFor(yellowBank);
    // The mark for an empty bank must get past the percentage and the leader, either of which
    // could turn it into a payable price.
    if (c > 99) return c;
    const int p = CardDatabase::GetFoodCostPercentage();
    // Adding 50 before the division rounds to the nearest whole number: 5 with 50 percent more is
    // (750 + 50) / 100 = 8. The leader's reduction follows, so it is not scaled.
    if (p != 0) c = (c * (p + 100) + 50) / 100;
    if (c <= 99 && HasLeader(CardKey::ZUMELDO)) c -= 1;
    return c;
}

int PlayerImage::GetFoodConsumption() const { return FoodConsumptionFor(yellowBank); }

// Starts from the price of the row position, then applies the rule for the kind of card.
// Reductions may exceed the price, so the result is held at 0 or above.
int PlayerImage::GetCardTakingCost(const CardDefinition* card, int rowPosition) const
{
    int c = RowPositionCost(rowPosition);
    if (!card) return c;
    if (card->IsWonder()) {
        // Under this option only wonders of the same group, expansion or not, raise the price.
        // With one completed wonder of each group and none in progress, the surcharge is 1 instead
        // of 2. The HasOrmestil exemption applies only without the option.
        if (Env().HasOption("wondersMixRule")) {
            const bool expansion = card->IsExpansionCard();
            for (const CardDefinition* w : completedWonders) {
                if (w && w->IsExpansionCard() == expansion) ++c;
            }
            if (unfinishedWonder && unfinishedWonder->IsExpansionCard() == expansion) ++c;
        } else if (!HasOrmestil(*this)) {
            c += (int)completedWonders.size() + (unfinishedWonder ? 1 : 0);
        }
        if (leaderReplaced && IdIs(card, CardKey::TAJ_MAHAL)) c -= 2;
        if (HasStartSetting("wonderCA")) c += Env().GetStartSettingValue(player, "wonderCA");
    } else if (card->IsLeader()) {
        if (HasLeader(CardKey::TOLVAREK)) c -= 1;
        // The card's own value is added only while happiness meets the need, the condition under
        // which GetUnhappyWorkers returns 0.
        if ((IdIs(card, CardKey::OMBRIEL_VOLKARN) || IdIs(card, CardKey::ABRETH_KELOTRA)) &&
            GetRequiredHappiness() - happiness <= 0) {
            c += card->GetGenericEffect(0);
        }
    } else if (card->IsTechnology() && HasLeader(CardKey::FORNAVEL)) {
        // This reduction stops at a price of 1, while the one of TOLVAREK for leaders can reach 0.
        if (c > 1) c -= 1;
    }
    return std::max(c, 0);
}

// Without a government the limit is 2, to which ACROPOLIS adds 1.
int PlayerImage::GetUrbanLimit() const
{
    return (government ? government->GetBuildLimit() : 2) + (HasWonder(CardKey::ACROPOLIS) ? 1 : 0);
}

// From kRulesHeskuPlus on the discount is the number of urban buildings. Before that it is a flat
// 3 as soon as one urban area reaches the limit, which includes the wonder's own extra place: with
// a government limit of 2, three buildings of one kind are needed.
int PlayerImage::GetAcropolisGovernmentDiscount() const
{
    if (!HasWonder(CardKey::ACROPOLIS)) return 0;
    if (Rules() >= kRulesHeskuPlus) return CountUrbanBuildings();
    const int limit = (government ? government->GetBuildLimit() : 2) + 1;
    for (int area = Area::Lab; area <= Area::Arena; ++area) {
        if (CountInArea(area) >= limit) return 3;
    }
    return 0;
}

// Serves building and science costs alike, so a farm or mine is cheaper in both. Older rules take
// off the card's age; later ones take 2 at age 2, 4 at age 3 and nothing at other ages.
int PlayerImage::GetBreskoDiscount(const CardDefinition* card) const
{
    if (!card || !(card->IsFarm() || card->IsMine()) || !HasLeader(CardKey::BRESKO)) return 0;
    if (Rules() < kRulesHeskuPlus) return card->GetAge();
    if (card->GetAge() == 2) return 2;
    if (card->GetAge() == 3) return 4;
    return 0;
}

// Three rule stages: first no discount, then 2 if the card's own area has nothing in play, then 1
// for each other urban area with a building. In the last stage two labs and one theater make a
// library 2 cheaper, since areas count and not buildings.
int PlayerImage::GetSerravinDiscount(const CardDefinition* card) const
{
    if (!card || !card->IsUrbanTech() || !HasLeader(CardKey::SERRAVIN)) return 0;
    const int rules = Rules();
    if (rules < kRulesSerravinGap) return 0;
    const int own = card->GetBuildingKind();
    if (rules < kRulesBelvamorDefence) {
        if (own < 0 || own >= kAreaCount) return 0;
        for (int age = 0; age < kAgeCount; ++age) {
            if (Slot(own, age).inPlay) return 0;
        }
        return 2;
    }
    int areas = 0;
    for (int area = Area::Lab; area <= Area::Arena; ++area) {
        if (area != own && CountInArea(area) > 0) ++areas;
    }
    return areas;
}

// The same value as the bonus the menus and costs read.
int PlayerImage::GetActionCardValue(const CardDefinition* actionCard) const { return GetActionBonus(actionCard); }

// Reads any effect of the card by index, where GetActionBonus reads only the first; both add 1 if
// CanUseSilkRoad holds.
int PlayerImage::GetActionCardEffect(const CardDefinition* card, int index) const
{
    if (!card) return 0;
    return card->GetGenericEffect(index) + (CanUseSilkRoad() ? 1 : 0);
}

// --- happiness ----------------------------------------------------------------

int PlayerImage::RequiredHappinessFor(int y)
{
    if (y <= 0) return 8;
    // The formula below would already give 0 at 15 and 16, so this band needs its own line ahead
    // of it.
    if (y <= 16 && y >= 13) return 1;
    if (y > 16) return 0;
    return 8 - (y + 1) / 2;  // 1-2: 7, 3-4: 6, ... 11-12: 2
}

int PlayerImage::GetRequiredHappiness() const
{
    int r = RequiredHappinessFor(yellowBank);
    if (Rules() >= kRulesForbiddenCity && HasWonder(CardKey::FORBIDDEN_CITY)) r = std::max(r - 2, 0);
    return r;
}

// Interpolates between neighbouring whole banks. For 10.5 the needs at 11 and 10 are 2 and 3, so
// the result is 2.5. A whole number gives the table value itself.
double PlayerImage::GetRequiredHappinessAt(double y) const
{
    const int c = (int)std::ceil(y);
    const double d = RequiredHappinessFor(c);
    double r = d + (RequiredHappinessFor(c - 1) - d) * (c - y);
    if (r > 0 && HasWonder(CardKey::FORBIDDEN_CITY)) r = std::max(r - 2.0, 0.0);
    return r;
}

int PlayerImage::GetUnhappyWorkers() const { return std::max(GetRequiredHappiness() - happiness, 0); }

// Measured against the table's need without the FORBIDDEN_CITY reduction, so that wonder does not
// enlarge the surplus. With a yellow bank of 12 the need is 2, and a happiness of 5 leaves 3.
int PlayerImage::GetHappinessSurplus() const { return std::max(happiness - RequiredHappinessFor(yellowBank), 0); }

// A base effect plus another for each point of surplus happiness. If the card is not found it
// returns false and leaves the output untouched.
bool PlayerImage::GetOmbrielValue(int* value) const
{
    const CardDefinition* card = Env().FindCivilCard(CardIds::OMBRIEL_VOLKARN);
    if (!card) return false;
    int v = card->GetGenericEffect(1);
    const int surplus = GetHappinessSurplus();
    if (surplus > 0) v += card->GetGenericEffect(2) * surplus;
    if (value) *value = v;
    return true;
}

Vesk::String PlayerImage::GetLeaderCultureHint() const
{
    const PlayerImageEnvironment& env = Env();
    if (HasLeader(CardKey::TARVUSH_UDRIM)) {
        int stronger = 0;
        const int n = env.GetPlayerCount();
        for (int seat = 0; seat < n; ++seat) {
            const PlayerImage* image = env.GetImageOf(env.GetPlayerAt(seat));
            // Only strictly stronger players count, so a tie favours this player. With two players
            // he must be unbeaten; with more, second place is enough: among 10, 8 and 5, the
            // player with 8 still gets the +3 hint.
            if (image && image != this && image->player != player && image->strength > strength) ++stronger;
        }
        return Vesk::String(stronger == 0 || (stronger == 1 && n > 2) ? "+3?" : "+0?");
    }
    if (HasHalstrenUnitBonus() || (HasLeader(CardKey::DERVANT_HALSTREN) && env.GetFirstPlayer() != player)) {
        return Vesk::String("+3?");
    }
    if (HasLeader(CardKey::ABRETH_KELOTRA)) return Vesk::String::Format("+%d?", GetHappinessSurplus());
    return Vesk::String("");
}

// --- strength ---------------------------------------------------------------

int PlayerImage::GetAggressionStrength(const PlayerImage* defender, const MilitaryCardDefinition* card) const
{
    int s = strength;
    const Player* target = defender ? defender->player : nullptr;
    for (const PactRef& p : pacts) {
        const Player* partner = p->GetPartner(player);
        if (p->IsCard(CardKey::OPEN_BORDERS_AGREEMENT) && partner == target) {
            s += 2;
        } else if (p->IsCard(CardKey::MILITARY_ALLIANCE) && partner == target) {
            s -= 3;
        } else if (p->IsCard(CardKey::PROMISE_OF_MILITARY_PROTECTION) && p->sideB == player && p->sideA == target) {
            s -= 4;
        }
    }
    if (card) {
        s += card->GetStrength();
        if (Rules() < kRulesAggressionCardPlain) s += 2;
    }
    return s;
}

// Applies the same reductions as the attack, but an open border adds nothing to a defence. With
// plain set, the bonus of BELVAMOR is left out.
int PlayerImage::GetDefenceStrength(const PlayerImage* attacker, bool plain) const
{
    int s = strength;
    const Player* from = attacker ? attacker->player : nullptr;
    for (const PactRef& p : pacts) {
        if (p->IsCard(CardKey::MILITARY_ALLIANCE) && p->GetPartner(player) == from) {
            s -= 3;
        } else if (p->IsCard(CardKey::PROMISE_OF_MILITARY_PROTECTION) && p->sideB == player && p->sideA == from) {
            s -= 4;
        }
    }
    if (!plain && HasLeader(CardKey::BELVAMOR) && Rules() >= kRulesBelvamorDefence) s += 3;
    return s;
}

int PlayerImage::GetStrengthAgainst(const Player* other) const
{
    return strength + (HasOpenBordersWith(other) ? 2 : 0);
}

// The bonus applies if anyone but the opponent has DANTREVO, this player included. It is added
// once and the search ends there.
int PlayerImage::GetWarStrength(const Player* opponent) const
{
    const PlayerImageEnvironment& env = Env();
    const int n = env.GetPlayerCount();
    for (int seat = 0; seat < n; ++seat) {
        Player* p = env.GetPlayerAt(seat);
        if (!p || p == opponent) continue;
        const PlayerImage* image = env.GetImageOf(p);
        if (image && image->HasLeader(CardKey::DANTREVO)) return strength + 5;
    }
    return strength;
}

int PlayerImage::GetColonizationStrength(bool all, bool byAge) const
{
    const int mode = all ? UnitSelection::All : UnitSelection::Selected;
    const int units = ComputeUnitStrength(mode);
    // A colony needs at least one unit of some strength, so cards and bonuses alone give 0.
    if (units == 0) return 0;
    // The tactic computations set and restore scratch fields only.
    PlayerImage& self = const_cast<PlayerImage&>(*this);
    int s = units + GetColonizationCardBonus(all, byAge);
    // Under HORMAK the plain strength is used, so farms do not form armies here.
    s += HasLeader(CardKey::HORMAK) ? self.GetPlainTacticStrength(mode) : self.GetTacticStrength(mode, false);
    s += colonizationBonus;
    // Counted only in the estimate with everything. The thresholds 1, 3 and 6 buy 1, 2 and 3
    // points, so 5 resources give 2.
    if (all && HasLeader(CardKey::KOSTRELA)) {
        if (resources >= 6) {
            s += 3;
        } else if (resources >= 3) {
            s += 2;
        } else if (resources >= 1) {
            s += 1;
        }
    }
    return s;
}

// With byAge each card in hand counts by its age, whatever its type or selection. Otherwise bonus
// cards count by age and TORBIS_FELNOR lets up to two others add 1 each: a bonus card of age 2 and
// three others give 4.
int PlayerImage::GetColonizationCardBonus(bool all, bool byAge) const
{
    int bonus = 0;
    int others = 0;
    const bool torbis = HasLeader(CardKey::TORBIS_FELNOR);
    for (const MilitaryHandEntry& e : militaryHand) {
        if (!e.card) continue;
        if (byAge) {
            bonus += e.card->GetAge();
            continue;
        }
        if (!all && !e.takenThisTurn) continue;
        if (e.card->GetType() == MilitaryBonus) {
            bonus += e.card->GetAge();
        } else if (torbis && others < 2) {
            ++others;
            bonus += 1;
        }
    }
    return bonus;
}

// Each card takes one action. The highest ages go first at twice their age, then leftover actions
// add 1 per remaining card. With 3 actions, bonus cards of ages 3 and 1 and two other cards, it is
// 6 + 2 + 1 = 9.
int PlayerImage::GetDefenceCardBonus(bool allCards) const
{
    int actions = GetUsableMilitaryActions();
    if (actions == 0) return 0;
    int bonus = 0;
    int used = 0;
    for (int age = 3; age >= 1 && actions > 0; --age) {
        for (const MilitaryHandEntry& e : militaryHand) {
            if (actions == 0) break;
            if (!e.card || e.card->GetAge() != age) continue;
            if (!allCards && e.card->GetType() != MilitaryBonus) continue;
            bonus += 2 * age;
            --actions;
            ++used;
        }
    }
    const int rest = std::min(actions, (int)militaryHand.size() - used);
    return bonus + std::max(rest, 0);
}

// The target's leader sets the surcharge: a card of cost 2 costs 4 when doubled and 5 with the
// flat addition.
int PlayerImage::GetAggressionCost(const MilitaryCardDefinition* card, const PlayerImage* target) const
{
    if (!card) return 0;
    int cost = card->GetPcValue();
    if (target) {
        if (target->HasLeader(CardKey::TIRAKUN_OSTREFO)) {
            cost *= 2;
        } else if (target->HasLeader(CardKey::TIRAKUN_OSTREFO_2)) {
            cost += 3;
        }
    }
    return cost;
}

int PlayerImage::GetHimejiDefenceBonus(bool rulesFlag) const
{
    if (!HasWonder(CardKey::HIMEJI_CASTLE)) return 0;
    int highest = 0;
    for (int i = SlotIndex(Area::Infantry, 0); i < kSlotCount; ++i) {
        const TechSlot& s = techSlots[i];
        // Only the strongest unit type with a worker counts, not the sum. Without one there is no
        // bonus at all, not even the flat part.
        if (s.inPlay && s.count > 0 && s.card) highest = std::max(highest, s.card->GetStrength());
    }
    return highest > 0 ? highest + GetHimejiBonus(rulesFlag) : 0;
}

// The order of the tests matters: rulesFlag has no effect under the oldest rules, and the card's
// own value is used only from kRulesLouvreAnyTime on.
int GetHimejiBonus(bool rulesFlag)
{
    const int rules = Rules();
    if (rules < kRulesHimejiPlain) return 2;
    if (rulesFlag) return 0;
    if (rules < kRulesLouvreAnyTime) return 2;
    const CardDefinition* himeji = Env().FindCivilCard(CardIds::HIMEJI_CASTLE);
    return himeji ? himeji->GetGenericEffect(0) : 0;
}

// Settings 1 and 2 give one and two thirds, rounded to the nearest whole number. The parts add up
// again: 11 splits into 12 / 3 = 4 and 23 / 3 = 7. Any setting above 2 keeps everything.
int ThirdedCulture(int culture, int setting)
{
    if (setting == 0) return 0;
    if (setting == 1) return (culture + 1) / 3;
    if (setting == 2) return (2 * culture + 1) / 3;
    return culture;
}

// Defined for 1 to 3 only; 4 gives 0 and not the next sum, 10.
int TriangularBonus(int n)
{
    switch (n) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 6;
    default: return 0;
    }
}

// The chosen opponent stays stored without this leader, so reading it through here keeps an old
// choice from taking effect.
Player* PlayerImage::GetDravokOpponent() const { return HasLeader(CardKey::YORL_DRAVOK) ? chosenOpponent : nullptr; }

}  // namespace Zov

/*
 * Estimates what event and territory cards would do to each seat's summary. EvaluateEvents first
 * has ComputeEventShares turn strength, culture and colonising power into soft shares of being
 * first or last, then runs EvaluateEvent for each possible card and weights the deltas by the
 * card's chance. Most events are handled by one rule per seat, found by card key; events that
 * compare all seats directly are worked out before that. The sums are added to the totals in
 * PositionState, so the shares and every delta are read from the totals as they stood before this
 * pass.
 */
#include "game/ai/eval/EventEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/ai/eval/BankTables.h"
#include "game/ai/eval/CardGains.h"
#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/MilitaryExpectations.h"
#include "game/ai/eval/PlayerValue.h"
#include "game/ai/eval/PositionState.h"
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

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Scales the values to a sum of 1. If nobody has a share the zeros stay, which avoids a division
// by zero.
void NormaliseFamily(float* values, int n)
{
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += values[i];
    if (sum <= 0.0f) return;
    for (int i = 0; i < n; ++i) values[i] /= sum;
}

// Sorted reference values of one comparison
struct Ranking {
    float value[kMaxSeats] = {};
    int n = 0;
    // At most kMaxSeats values: the insertion sort std::sort itself uses for so few.
    void Sort()
    {
        const int count = std::min(n, kMaxSeats);
        for (int i = 1; i < count; ++i) {
            const float v = value[i];
            int j = i;
            for (; j > 0 && v < value[j - 1]; --j) value[j] = value[j - 1];
            value[j] = v;
        }
    }
    float Lowest() const { return value[0]; }
    float Highest() const { return value[n - 1]; }
    // With a single value, both second places fall back to that value instead of reading outside
    // the array.
    float SecondLowest() const { return value[std::min(1, n - 1)]; }
    float SecondHighest() const { return value[std::max(n - 2, 0)]; }
};

}  // namespace

// Builds three values per seat (colonising power, strength, culture), ranks them, and turns each
// seat's distance from the first or last place into a share. Arrays indexed by k follow the turn
// order; only the final loop moves them to seat indices.
void ComputeEventShares(const PositionState& st, const EventPass& pass, EventShares& shares)
{
    shares = EventShares();
    const int n = st.n;
    if (n <= 0) return;
    const float softness = pass.softness * LevelFactor(st.level);
    const int b = pass.age;
    const DefenceOdds odds = DefenceCardOdds(st.node, b);

    float col[kMaxSeats] = {};
    float str[kMaxSeats] = {};
    float cul[kMaxSeats] = {};
    bool belvamor[kMaxSeats] = {};
    for (int k = 0; k < n; ++k) {
        const int seat = st.order[k];
        const PlayerSummary& t = st.totals[seat];
        const PlayerImage& image = st.Image(seat);
        col[k] = t[UnitStrength] * 0.5f + t[ColonisationModifier];
        str[k] = t.TotalStrength();
        // Culture is projected ahead: 20 points at a rate of 4 over a horizon of 3 count as 32.
        cul[k] = (float)image.cultureRate * pass.cultureHorizon + (float)image.culture;
        belvamor[k] = HasLeaderKey(image, CardKey::BELVAMOR);
        // Counts the hand cards already credited as bonus cards, so that TORBIS_FELNOR below adds
        // only for the remaining ones.
        float used = 0.0f;
        if (seat == st.me) {
            const int limit = image.GetMilitaryHandLimit();
            int cards = 0;
            // The searching player's own hand is known, so its real bonus cards count. The walk
            // starts at the back of the hand, so when the limit applies it is the cards at the
            // front that are left out.
            for (auto it = image.militaryHand.rbegin(); it != image.militaryHand.rend(); ++it) {
                if (pass.cultureHorizon > 0.0f && cards >= limit) break;
                const MilitaryCardDefinition* card = it->card;
                if (!card || !card->IsBonus()) continue;
                const bool old = card->GetAge() < st.sessionAge;
                // A card older than the current age counts only in part: an age 2 card with a
                // factor of 0.5 adds 1 to the power and 0.5 to used.
                col[k] += (float)card->GetAge() * (old ? pass.oldCardFactor : 1.0f);
                used += old ? pass.oldCardFactor : 1.0f;
                ++cards;
            }
        } else {
            // A rival's hand is estimated from the odds: 3 cards of age 2, with 4 bonus cards
            // among 20 unknown, make 0.6 expected cards and 1.2 power. The checks on the unknown
            // counts also prevent a division by zero.
            float x = 0.0f;
            float y = 0.0f;
            if (b <= 3 && odds.unknown > 0) {
                x = (float)image.CountMilitaryCardsOfAge(b) * ((float)odds.bonus / (float)odds.unknown);
                col[k] += (float)b * x;
            }
            // Cards of the age below are estimated in the same way, reduced by the factor for old
            // cards. Age 0 is left out, as its cards would add nothing when multiplied by their
            // age.
            if (b > 1 && odds.unknownBelow > 0) {
                y = (float)image.CountMilitaryCardsOfAge(b - 1) * ((float)odds.bonusBelow / (float)odds.unknownBelow) *
                    pass.oldCardFactor;
                col[k] += (float)(b - 1) * y;
            }
            used = x + y;
        }
        if (HasLeaderKey(image, CardKey::TORBIS_FELNOR)) col[k] += std::min(2.0f, (float)image.militaryHand.size() - used);
        if (HasLeaderKey(image, CardKey::KOSTRELA)) col[k] += 1.5f;
    }

    Ranking colRank, culRank, strRank;
    colRank.n = culRank.n = strRank.n = n;
    for (int k = 0; k < n; ++k) {
        colRank.value[k] = col[k];
        culRank.value[k] = cul[k];
        strRank.value[k] = str[k];
    }
    colRank.Sort();
    culRank.Sort();
    strRank.Sort();
    // BELVAMOR counts as 2 stronger when its holder would be (nearly) the weakest
    for (int k = 0; k < n; ++k) {
        if (!belvamor[k]) continue;
        int ref = -1;
        // Exact comparison works here because the ranking holds plain copies of str.
        if (str[k] == strRank.Lowest()) {
            ref = 0;
        } else if (n >= 3 && str[k] == strRank.value[1]) {
            ref = 1;
        }
        if (ref < 0) continue;
        // With strengths 5, 6 and 9 and the holder at 5, the ranking becomes 6, 7, 9, so the
        // lowest is now a rival's 6. The cap at the highest value keeps the top of the ranking,
        // and with it the strongest shares, unchanged.
        strRank.value[ref] = std::min(strRank.value[ref] + 2.0f, strRank.Highest());
        strRank.Sort();
    }

    float strongest[kMaxSeats], weakest[kMaxSeats], most[kMaxSeats], least[kMaxSeats], coloniser[kMaxSeats];
    float top[kMaxSeats], bottom[kMaxSeats];
    for (int k = 0; k < n; ++k) {
        // The holder's own value gets the same 2 points, but only where being weak is measured;
        // strongest and top use the plain strength.
        const float own = str[k] + (belvamor[k] ? 2.0f : 0.0f);
        // A share is 1 at the reference and falls to 0 one softness away. With softness 4,
        // strengths 10 and 7 give 1 and 0.25, which NormaliseFamily turns into 0.8 and 0.2.
        strongest[k] = Clamp01(1.0f - (strRank.Highest() - str[k]) / softness);
        weakest[k] = Clamp01(1.0f - (own - strRank.Lowest()) / softness);
        most[k] = Clamp01(1.0f - (culRank.Highest() - cul[k]) / softness);
        least[k] = Clamp01(1.0f - (cul[k] - culRank.Lowest()) / softness);
        coloniser[k] = Clamp01(1.0f - (colRank.Highest() - col[k]) / softness);
        // Measured against second place, so the leader can exceed 1; the room up to 2 keeps that
        // lead until the rescaling below.
        top[k] = std::clamp(1.0f - (strRank.SecondHighest() - str[k]) / softness, 0.0f, 2.0f);
        bottom[k] = std::clamp(1.0f - (own - strRank.SecondLowest()) / softness, 0.0f, 2.0f);
    }
    for (float* family : {strongest, weakest, most, least, coloniser}) NormaliseFamily(family, n);
    for (int k = 0; k < n; ++k) {
        // Tilts the odds against the searching player. Its chance of being strongest is squared
        // (0.8 becomes 0.64) and its chance of being weakest is raised by the root (0.25 becomes
        // 0.5), while rivals get the reverse. From here on these two families need not sum to 1.
        if (st.order[k] == st.me) {
            strongest[k] = strongest[k] * strongest[k];
            weakest[k] = std::sqrt(weakest[k]);
        } else {
            strongest[k] = std::sqrt(strongest[k]);
            weakest[k] = weakest[k] * weakest[k];
        }
    }
    if (n >= 3) {
        for (float* family : {top, bottom}) {
            // Two places are shared out, so the values are divided by half their clamped sum. With
            // softness 4, strengths 10, 8 and 5 give 1.5, 1 and 0.25; half is 1.125, and the
            // results are 1, 0.89 and 0.22.
            float half = 0.0f;
            for (int k = 0; k < n; ++k) half += Clamp01(family[k]);
            half *= 0.5f;
            for (int k = 0; k < n; ++k) family[k] = half > 0.0f ? Clamp01(family[k] / half) : 0.0f;
        }
    } else {
        // With fewer than three seats the two-place shares are simply the shares of the strongest
        // and weakest, tilt included.
        for (int k = 0; k < n; ++k) {
            top[k] = strongest[k];
            bottom[k] = weakest[k];
        }
    }
    for (int k = 0; k < n; ++k) {
        const int seat = st.order[k];
        shares.strongest[seat] = strongest[k];
        shares.weakest[seat] = weakest[k];
        shares.topTwo[seat] = top[k];
        shares.bottomTwo[seat] = bottom[k];
        shares.mostCulture[seat] = most[k];
        shares.leastCulture[seat] = least[k];
        shares.bestColoniser[seat] = coloniser[k];
    }
}

namespace {

// What one seat's rule reads
struct SeatEvent {
    const PositionState& st;
    const MilitaryCardDefinition* card;
    const PlayerImage& image;
    const PlayerSummary& s;  // the seat's total
    PlayerSummary& d;        // its delta
    float q, r, T, W, mc, lc, bc;
    int seatCount;

    // Uses the yellow bank of the running total rather than the board's, so gains already added to
    // the total are taken into account.
    float RequiredHappiness() const { return (float)image.GetRequiredHappinessAt(s[YellowBank]); }
};

using SeatRule = void (*)(SeatEvent&);

// Counts areas, not cards: an area from first to last, both included, adds 1 however many of its
// ages are in play.
int CountDevelopedKinds(const PlayerImage& image, int first, int last)
{
    int kinds = 0;
    for (int area = first; area <= last; ++area) {
        for (int age = 0; age < kAgeCount; ++age) {
            if (image.Slot(area, age).inPlay) {
                ++kinds;
                break;
            }
        }
    }
    return kinds;
}

void WisdomOfTheAncestors(SeatEvent& e)
{
    for (const CardDefinition* w : e.image.completedWonders) {
        if (w) e.d[SciencePoints] += w->GetAge() == 0 ? 2.0f : 1.0f;
    }
    if (e.image.unfinishedWonder) e.d[StoredResources] += e.image.unfinishedWonder->GetAge() == 0 ? 2.0f : 1.0f;
}

// Which old wonder would be lost is not decided here, so the rule charges the average loss over
// all completed wonders of age 0 or 1.
void RavagesOfTime(SeatEvent& e)
{
    int ravaged = 0;
    PlayerSummary gains;
    static const MilitaryCardList none;
    for (const CardDefinition* w : e.image.completedWonders) {
        if (!w || w->GetAge() > 1) continue;
        CardGains(e.st.node, gains, e.image, w, 3, none, 0, false, 0.0f);
        e.d.AddScaled(gains, -1.0f);
        ++ravaged;
    }
    if (ravaged == 0) return;
    // Scales the whole delta, so it must hold nothing but these losses. The 2 culture is added
    // afterwards to keep it out of the average: losses of 1 and 3 culture rate average to -2 and
    // end at 0.
    e.d.Scale(1.0f / (float)ravaged);
    e.d[CultureRate] += 2.0f;
}

void IndependenceDeclaration(SeatEvent& e)
{
    const int n = (int)e.image.colonies.size();
    if (n == 0) return;
    PlayerSummary one;
    for (const MilitaryCardDefinition* colony : e.image.colonies) {
        ColonyGains(one, colony);
        // One colony is lost by the weakest seat, so each colony is charged at the chance of being
        // weakest divided by the number of colonies.
        e.d.AddScaled(one, -e.r / (float)n);
    }
}

void ImpactOfHappiness(SeatEvent& e)
{
    const float h = std::min((float)(int)(2.0f * e.s[Happiness]), 16.0f);
    // Only whole missing faces count. Happiness 3 with 5 required gives 6 points less 2 times 2,
    // so 2 remain; the result may also go below zero.
    const int x = (int)(e.RequiredHappiness() - e.s[Happiness]);
    e.d[CulturePoints] = x < 1 ? h : h - 2.0f * (float)x;
}

void ImpactOfModernization(SeatEvent& e)
{
    int sum = 0;
    for (const TechSlot& slot : e.image.techSlots) {
        if (!slot.inPlay || !slot.card) continue;
        // Three workers on age 2 cards and two on age 3 cards make 3 + 4 = 7 points.
        if (slot.card->GetAge() == 2) sum += slot.count;
        if (slot.card->GetAge() == 3) sum += 2 * slot.count;
    }
    e.d[CulturePoints] = (float)sum;
}

void ImpactOfBalance(SeatEvent& e)
{
    // Each rate is cut to a whole number before the comparison: 5.9, 4, 6 and 3.7 give a minimum
    // of 3 and 6 points.
    const int m = std::min({(int)e.s[ScienceRate], (int)e.s[CultureRate], (int)e.s[FoodProduction],
                            (int)e.s[ResourceProduction]});
    e.d[CulturePoints] = 2.0f * (float)m;
}

struct NamedRule {
    const char* id;
    SeatRule rule;
};

// By card identifier; any other event changes nothing
const NamedRule kSeatRules[] = {
    {CardIds::DEVELOPMENT_OF_SETTLEMENT, [](SeatEvent& e) { e.d[FreeWorkers] = 1.0f, e.d[YellowBank] = -1.0f; }},
    {CardIds::DEVELOPMENT_OF_SCIENCE, [](SeatEvent& e) { e.d[SciencePoints] = 2.0f; }},
    {CardIds::DEVELOPMENT_OF_CRAFTS, [](SeatEvent& e) { e.d[StoredResources] = 2.0f; }},
    {CardIds::DEVELOPMENT_OF_AGRICULTURE, [](SeatEvent& e) { e.d[StoredFood] = 2.0f; }},
    {CardIds::DEVELOPMENT_OF_WARFARE,
     [](SeatEvent& e) {
         // Without a free worker there is nobody to turn into a unit, so the event changes
         // nothing.
         if (e.s[FreeWorkers] < 1.0f) return;
         e.d[UnitStrength] = 1.0f;
         e.d[FreeWorkers] = -1.0f;
         e.d[LandUnits + 0] = 1.0f;
     }},
    {CardIds::DEVELOPMENT_OF_RELIGION,
     [](SeatEvent& e) {
         if (e.s[FreeWorkers] < 1.0f) return;
         e.d[Happiness] = 1.0f;
         e.d[CultureRate] = 1.0f;
         e.d[FreeWorkers] = -1.0f;
         e.d[Temples + 0] = 1.0f;
     }},
    {CardIds::DEVELOPMENT_OF_POLITICS, [](SeatEvent&) {}},
    {CardIds::DEVELOPMENT_OF_MARKETS, [](SeatEvent& e) { e.d[StoredFood] = 0.5f, e.d[StoredResources] = 1.5f; }},
    {CardIds::DEVELOPMENT_OF_TRADE_ROUTES,
     [](SeatEvent& e) { e.d[StoredFood] = 1.0f, e.d[StoredResources] = 1.0f, e.d[SciencePoints] = 1.0f; }},
    {CardIds::DEVELOPMENT_OF_CIVIL_LIFE,
     [](SeatEvent& e) {
         // A negative demand is a gain: EvaluateEvents subtracts demand from the action count when
         // it converts.
         e.d[CivilActionDemand] = -1.0f;
         e.d[StoredFood] = e.d[StoredResources] = e.d[SciencePoints] = 0.333f;
     }},
    {CardIds::RATS, [](SeatEvent& e) { e.d[StoredFood] = -e.s[StoredFood]; }},
    {CardIds::PESTILENCE, [](SeatEvent& e) { e.d[FreeWorkers] = -1.0f, e.d[YellowBank] = 1.0f; }},
    {CardIds::RAIDERS, [](SeatEvent& e) { e.d[StoredFood] = -e.W, e.d[StoredResources] = -e.W; }},
    {CardIds::BARBARIANS, [](SeatEvent& e) { e.d[FreeWorkers] = -(e.W * e.mc), e.d[YellowBank] = e.W * e.mc; }},
    {CardIds::FORAY, [](SeatEvent& e) { e.d[StoredFood] = 1.5f * e.T, e.d[StoredResources] = 1.5f * e.T; }},
    {CardIds::REIGN_OF_TERROR, [](SeatEvent& e) { e.d[FreeWorkers] = -e.r, e.d[YellowBank] = e.r; }},
    {CardIds::UNCERTAIN_BORDERS, [](SeatEvent& e) { e.d[YellowBank] = e.q - e.r; }},
    {CardIds::BORDER_CONFLICT,
     [](SeatEvent& e) { e.d[StoredResources] = 3.0f * (e.q - e.r), e.d[CivilActionDemand] = e.r; }},
    {CardIds::CRUSADES, [](SeatEvent& e) { e.d[CulturePoints] = 4.0f * (e.q - e.r); }},
    {CardIds::REBELLION,
     [](SeatEvent& e) {
         // Each missing happy face costs two civil actions: 4 required with 2.5 present asks for 3
         // more.
         const float x = e.RequiredHappiness() - e.s[Happiness];
         if (x > 0.0f) e.d[CivilActionDemand] = 2.0f * x;
     }},
    {CardIds::SCIENTIFIC_BREAKTHROUGH, [](SeatEvent& e) { e.d[SciencePoints] += e.s[ScienceRate]; }},
    {CardIds::GOOD_HARVEST, [](SeatEvent& e) { e.d[StoredFood] += e.s[FoodProduction]; }},
    {CardIds::NEW_DEPOSITS, [](SeatEvent& e) { e.d[StoredResources] += e.s[ResourceProduction]; }},
    {CardIds::CULTURAL_INFLUENCE, [](SeatEvent& e) { e.d[CulturePoints] = e.s[CultureRate] + e.d[CulturePoints]; }},
    {CardIds::DARK_AGES,
     [](SeatEvent& e) {
         // Half of what exceeds 4 is lost, rounded up: 9 science points lose 3.
         if (e.s[SciencePoints] > 4.0f) e.d[SciencePoints] = -std::ceil((e.s[SciencePoints] - 4.0f) * 0.5f);
     }},
    {CardIds::WISDOM_OF_THE_ANCESTORS, WisdomOfTheAncestors},
    {CardIds::CALL_TO_ARMS,
     [](SeatEvent& e) {
         // For three or more seats the two terms add up to W, so the two weakest pay; for two
         // seats only r applies.
         e.d[CivilActionDemand] += e.r;
         if (e.seatCount >= 3) e.d[CivilActionDemand] += e.W - e.r;
     }},
    {CardIds::ICONOCLASM,
     [](SeatEvent& e) {
         if (e.image.leader && e.image.leader->GetAge() < e.st.sessionAge) e.d[CultureRate] = -1.0f;
     }},
    {CardIds::RAVAGES_OF_TIME, RavagesOfTime},
    {CardIds::TERRORISM,
     [](SeatEvent& e) {
         // Everyone but the seat with the least culture is hit. A share of 0.25 leaves k at 0.75,
         // costing 6 resources and 2.25 culture.
         const float k = 1.0f - e.lc;
         e.d[StoredResources] = -8.0f * k;
         e.d[CulturePoints] = -3.0f * k;
         e.d[CivilActionDemand] = k;
     }},
    {CardIds::CIVIL_UNREST,
     [](SeatEvent& e) { e.d[CulturePoints] = -4.0f * std::max(0.0f, e.RequiredHappiness() - e.s[Happiness]); }},
    {CardIds::NATIONAL_PRIDE, [](SeatEvent& e) { e.d[CulturePoints] = 5.0f * e.mc; }},
    {CardIds::CRIME_WAVE, [](SeatEvent& e) { e.d[CulturePoints] = -3.0f * e.W, e.d[ResourceProduction] = -0.333f * e.W; }},
    {CardIds::INDEPENDENCE_DECLARATION, IndependenceDeclaration},
    {CardIds::EMIGRATION,
     [](SeatEvent& e) {
         // Half a worker returns to the yellow bank for each missing happy face; what leaves one
         // field enters the other, so no token is lost.
         const float x = std::max(0.0f, e.RequiredHappiness() - e.s[Happiness]);
         e.d[YellowBank] = 0.5f * x;
         e.d[FreeWorkers] = -0.5f * x;
     }},
    {CardIds::COLD_WAR, [](SeatEvent& e) { e.d[SciencePoints] = 6.0f * e.T; }},
    {CardIds::REFUGEES,
     [](SeatEvent& e) {
         // A likely strongest seat gains and a likely weakest one loses. Workers move against the
         // yellow bank, so the two changes cancel out.
         e.d[CulturePoints] = 3.0f * e.q - 3.0f * e.r;
         e.d[FreeWorkers] = e.q - e.r;
         e.d[YellowBank] = e.r - e.q;
     }},
    {CardIds::INTERNATIONAL_AGREEMENT, [](SeatEvent& e) { e.d[CivilActionDemand] = -5.0f * e.q; }},
    {CardIds::ECONOMIC_PROGRESS,
     [](SeatEvent& e) {
         // Food is net of consumption and may turn negative, while resources count in full.
         e.d[StoredFood] = e.s[FoodProduction] - FoodConsumptionAt(e.s[YellowBank]);
         e.d[StoredResources] = e.s[ResourceProduction];
     }},
    {CardIds::POPULARIZATION_OF_SCIENCE,
     [](SeatEvent& e) { e.d[CulturePoints] = e.s[ScienceRate] + e.d[CulturePoints]; }},
    {CardIds::POLITICS_OF_STRENGTH, [](SeatEvent& e) { e.d[CulturePoints] = 5.0f * e.q - 3.0f * e.r; }},
    {CardIds::PROSPERITY, [](SeatEvent& e) { e.d[StoredFood] += std::min(e.s[Happiness], 8.0f); }},
    {CardIds::INTERNATIONAL_NEGOTIATIONS,
     [](SeatEvent& e) {
         e.d[StoredFood] += e.q - e.r;
         e.d[StoredResources] += e.q - e.r;
         e.d[SciencePoints] += e.q - e.r;
     }},
    {CardIds::IMPACT_OF_INDUSTRY,
     [](SeatEvent& e) { e.d[CulturePoints] = e.d[CulturePoints] + e.s[ResourceProduction]; }},
    {CardIds::IMPACT_OF_AGRICULTURE,
     [](SeatEvent& e) {
         e.d[CulturePoints] = e.s[FoodProduction];
         // The extra 4 points need a real surplus; production equal to consumption does not earn
         // them.
         if (e.s[FoodProduction] > FoodConsumptionAt(e.s[YellowBank])) e.d[CulturePoints] += 4.0f;
     }},
    {CardIds::IMPACT_OF_COMPETITION,
     [](SeatEvent& e) {
         e.d[CulturePoints] =
             (float)(e.image.SumAgeWeightedCount(Area::Arena) + e.image.SumAgeWeightedUnits());
     }},
    {CardIds::IMPACT_OF_PROGRESS,
     [](SeatEvent& e) {
         // A board without a government counts as having one of age 0, which adds nothing.
         const int government = e.image.government ? e.image.government->GetAge() : 0;
         e.d[CulturePoints] = 2.0f * (float)(government + e.image.SumSpecialTechAges());
     }},
    {CardIds::IMPACT_OF_WONDERS,
     [](SeatEvent& e) {
         int sum = 0;
         // Older wonders score more: age 0 gives 5 points and age 3 gives 2.
         for (const CardDefinition* w : e.image.completedWonders) sum += w ? 5 - w->GetAge() : 0;
         e.d[CulturePoints] = (float)sum;
     }},
    {CardIds::IMPACT_OF_POPULATION,
     [](SeatEvent& e) {
         const int p = e.image.GetEffectivePopulation();
         // Only population above 10 scores: 13 gives 6 points.
         if (p > 10) e.d[CulturePoints] = 2.0f * (float)(p - 10);
     }},
    {CardIds::IMPACT_OF_COLONIES, [](SeatEvent& e) { e.d[CulturePoints] = 3.0f * (float)e.image.colonies.size(); }},
    {CardIds::IMPACT_OF_GOVERNMENT,
     [](SeatEvent& e) { e.d[CulturePoints] = 2.0f * e.s[CivilActions] + e.s[MilitaryActions]; }},
    {CardIds::IMPACT_OF_ARCHITECTURE, [](SeatEvent& e) { e.d[CulturePoints] = (float)e.image.SumAgeWeightedUrban(); }},
    {CardIds::IMPACT_OF_STRENGTH, [](SeatEvent& e) { e.d[CulturePoints] = 7.0f * (e.q - e.r) + 7.0f; }},
    {CardIds::IMPACT_OF_HAPPINESS, ImpactOfHappiness},
    {CardIds::IMPACT_OF_TECHNOLOGY,
     [](SeatEvent& e) {
         // Takes the highest age from the session's setting, so a shorter game scores its own last
         // age instead of age 3.
         e.d[CulturePoints] = 4.0f * (float)e.image.CountTechnologiesOfAge(e.st.session.GetAgesToPlay());
     }},
    {CardIds::IMPACT_OF_BALANCE, ImpactOfBalance},
    {CardIds::IMPACT_OF_VARIETY,
     [](SeatEvent& e) {
         // The area ranges rely on the order of the Area values; inserting or moving an area would
         // change what is counted.
         const int kinds = CountDevelopedKinds(e.image, Area::Infantry, Area::AirForce) +
                           CountDevelopedKinds(e.image, Area::Lab, Area::Arena) + e.image.CountSpecialTechs();
         e.d[CulturePoints] = 2.0f * (float)kinds;
     }},
    {CardIds::IMPACT_OF_MODERNIZATION, ImpactOfModernization},
    {CardIds::IMPACT_OF_HARMONY,
     [](SeatEvent& e) {
         // The smallest of the three counts decides, so a seat lacking any one of them scores
         // nothing.
         const int m = std::min({e.image.CountUnits(), e.image.CountProductionWorkers(),
                                 e.image.CountUrbanBuildings()});
         e.d[CulturePoints] = (float)e.card->GetFirstGenericEffect() * (float)m;
     }},
};

// Gives the rule for a card, or null when the table has none. The table is indexed by key and
// built on the first call, so later calls do no string comparison.
SeatRule FindSeatRule(const MilitaryCardDefinition* card)
{
    // The rules by key, the first of an identifier named twice winning
    static const std::vector<SeatRule> byKey = [] {
        std::vector<SeatRule> rules;
        for (const NamedRule& named : kSeatRules) {
            const int key = int(KeyOfId(named.id));
            if (key < 0) continue;
            // New places are filled with null, so keys between two named events answer that there
            // is no rule.
            if (size_t(key) >= rules.size()) rules.resize(size_t(key) + 1, nullptr);
            if (!rules[size_t(key)]) rules[size_t(key)] = named.rule;
        }
        return rules;
    }();
    const int key = int(KeyOf(card));
    return key >= 0 && size_t(key) < byKey.size() ? byKey[size_t(key)] : nullptr;
}

// A territory: the colony's effects with one more yellow token, less the
// units of its age given up (KOSTRELA pays 2 resources more)
void TerritoryEffect(SeatEvent& e)
{
    PlayerSummary x;
    ColonyGains(x, e.card);
    x[YellowBank] += 1.0f;
    if (HasLeaderKey(e.image, CardKey::KOSTRELA)) x[StoredResources] -= 2.0f;
    x[UnitStrength] -= (float)e.card->GetAge();
    // The whole colony, its costs included, is weighted by the seat's chance of winning it.
    e.d.AddScaled(x, e.bc);
}

// IMPACT_OF_SCIENCE and IMPACT_OF_CULTURE: 14 points spread from the lowest
// rate to the highest, 7 each when all are equal
void AddImpactBetweenRates(const PositionState& st, int field, PlayerSummary* deltas)
{
    float low = 0.0f;
    float high = 0.0f;
    for (int k = 0; k < st.n; ++k) {
        // The first seat sets both bounds; otherwise the initial 0 would count as a rate nobody
        // has.
        const float v = st.totals[st.order[k]][field];
        if (k == 0 || v < low) low = v;
        if (k == 0 || v > high) high = v;
    }
    for (int k = 0; k < st.n; ++k) {
        const int seat = st.order[k];
        // Rates of 2, 5 and 8 give 0, 7 and 14 points. Equal rates are handled apart because the
        // spread would divide by zero.
        deltas[seat][CulturePoints] =
            high == low ? 7.0f : 14.0f * (st.totals[seat][field] - low) / (high - low);
    }
}

}  // namespace

// Adds one card's effect to the deltas. They must be zero on entry, since some rules assign,
// others add, and a few scale whatever is already there.
void EvaluateEvent(const PositionState& st, const MilitaryCardDefinition* card, const EventShares& shares,
                   PlayerSummary* deltas)
{
    if (!card) return;
    ProfileScope timing(st.node.profiler, ProfileCategory::SingleEvent);
    if (KeyIs(card, CardKey::IMMIGRATION)) {
        float best = 0.0f;
        for (int k = 0; k < st.n; ++k) {
            // Happiness may be fractional, so it is rounded before comparing: 3.4 and 3.0 tie at
            // 3, and every tied seat gains the worker.
            const float h = std::round(st.totals[st.order[k]][Happiness]);
            if (k == 0 || h > best) best = h;
        }
        for (int k = 0; k < st.n; ++k) {
            const int seat = st.order[k];
            if (std::round(st.totals[seat][Happiness]) != best) continue;
            deltas[seat][FreeWorkers] += 1.0f;
            deltas[seat][YellowBank] -= 1.0f;
        }
        return;
    }
    if (KeyIs(card, CardKey::IMPACT_OF_SCIENCE)) AddImpactBetweenRates(st, ScienceRate, deltas);
    if (KeyIs(card, CardKey::IMPACT_OF_CULTURE)) AddImpactBetweenRates(st, CultureRate, deltas);
    if (KeyIs(card, CardKey::ARMS_INDUSTRY)) {
        for (int area = Area::Infantry; area <= Area::Artillery; ++area) {
            int newest = -1;
            for (int k = 0; k < st.n; ++k) newest = std::max(newest, st.Image(st.order[k]).GetHighestDevelopedAge(area));
            // Without this check, an area that nobody has developed would tie all seats at -1 and
            // pay every one of them.
            if (newest < 0) continue;
            for (int k = 0; k < st.n; ++k) {
                const int seat = st.order[k];
                if (st.Image(seat).GetHighestDevelopedAge(area) == newest) deltas[seat][StoredResources] += 2.0f;
            }
        }
    }

    const bool eventOrTerritory = card->IsEvent() || card->IsTerritory();
    // Looked up once per card, since the rule is the same for all seats.
    const SeatRule rule = eventOrTerritory && !card->IsTerritory() ? FindSeatRule(card) : nullptr;
    for (int k = 0; k < st.n; ++k) {
        const int seat = st.order[k];
        // The values are matched to the members by position. The seven shares are all floats, so
        // swapping two would still compile but feed the rules wrong chances.
        SeatEvent e{st,
                    card,
                    st.Image(seat),
                    st.totals[seat],
                    deltas[seat],
                    shares.strongest[seat],
                    shares.weakest[seat],
                    shares.topTwo[seat],
                    shares.bottomTwo[seat],
                    shares.mostCulture[seat],
                    shares.leastCulture[seat],
                    shares.bestColoniser[seat],
                    st.n};
        if (!eventOrTerritory) {
            // A card that is neither an event nor a territory counts as a flat 1 science point for
            // every seat.
            e.d[SciencePoints] = 1.0f;
        } else if (card->IsTerritory()) {
            TerritoryEffect(e);
        } else if (rule) {
            rule(e);
        }
    }

    int multiplier = 0;
    // Applied last, so that it covers the culture from the seat rules and from the comparisons
    // between seats alike. IMMIGRATION has already returned by this point.
    if (card->GetAge() == 3 && st.session.GetImpactMultiplier(multiplier)) {
        for (int k = 0; k < st.n; ++k) deltas[st.order[k]][CulturePoints] *= (float)multiplier;
    }
}

// Sums the deltas of all possible cards, each times its chance, and scales the sum by the weight
// of the pass. The totals change only after every card has been evaluated, so the order of the
// cards does not feed back into the rules.
void EvaluateEvents(PositionState& st, const EventProbabilityMap& events, const EventPass& pass,
                    PlayerSummary* results)
{
    ProfileScope timing(st.node.profiler, ProfileCategory::Events);
    for (int seat = 0; seat < kMaxSeats; ++seat) results[seat].Clear();
    EventShares shares;
    ComputeEventShares(st, pass, shares);
    PlayerSummary deltas[kMaxSeats];
    for (const auto& [card, p] : events) {
        for (PlayerSummary& d : deltas) d.Clear();
        EvaluateEvent(st, card, shares, deltas);
        for (int k = 0; k < st.n; ++k) {
            const int seat = st.order[k];
            results[seat].AddScaled(deltas[seat], p);
        }
    }
    for (int k = 0; k < st.n; ++k) results[st.order[k]].Scale(pass.weight);
    // The searching seat's total takes its results before conversion; the rivals' totals are
    // updated at the end and take the converted ones.
    st.totals[st.me].Add(results[st.me]);
    if (pass.convert) {
        const float x = (float)std::max(20 - st.session.GetRound(), 1);
        // Turns a one-time gain into a lasting rate. In round 1, x is 19 and o is 9.64; in round
        // 10 it is 6.94; from round 19 on it is 1. So o does not drop below 1 and the divisions
        // hold.
        const float o = 0.88f * x - 0.02f * x * x + 0.14f;
        for (int k = 0; k < st.n; ++k) {
            const int seat = st.order[k];
            PlayerSummary& r = results[seat];
            // The stock fields keep their values; the rate is added beside them. In round 10, 6.94
            // stored food adds 1 to food production.
            r[FoodProduction] += r[StoredFood] / o;
            r[ScienceRate] += r[SciencePoints] / o;
            r[ResourceProduction] += r[StoredResources] / o;
            // Free workers count as the food it would cost to raise them at the seat's current
            // yellow bank.
            r[FoodProduction] += PopulationCostAt(st.totals[seat][YellowBank]) * r[FreeWorkers] / o;
            // Demand is subtracted, so an event that saves actions, with a negative demand, raises
            // the count.
            r[CivilActions] -= r[CivilActionDemand] / o;
            r[MilitaryActions] -= r[MilitaryActionDemand] / o;
        }
    }
    for (int k = 0; k < st.n; ++k) {
        const int seat = st.order[k];
        if (seat != st.me) st.totals[seat].Add(results[seat]);
    }
}

}  // namespace Zov::AI

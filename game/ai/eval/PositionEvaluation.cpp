/*
 * Scores a position for the searching seat by projecting the summaries of the seats forward and
 * comparing the results. EvaluatePosition runs the steps in a fixed order on one shared
 * PositionState: horizon, summaries, military and political expectations, likely events, then
 * growth up to and beyond the horizon. The totals are changed in place along the way, and a
 * snapshot in base separates what is expected soon from what is projected. ProjectBeyond blends
 * the two into final, from which the seat values are computed. The opponents' values are then
 * subtracted and corrections from the searching player's own board are added.
 */
#include "game/ai/eval/PositionEvaluation.h"

#include <algorithm>
#include <cmath>

#include "game/ai/eval/BankTables.h"
#include "game/ai/eval/CardLookups.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/EventEvaluation.h"
#include "game/ai/eval/MilitaryExpectations.h"
#include "game/ai/eval/PlayerValue.h"
#include "game/ai/eval/PositionState.h"
#include "game/ai/eval/PotentialGains.h"
#include "game/ai/eval/Resignation.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

using namespace SummaryField;

namespace {

// T(k) = k (k + 1) / 2, 0 below 1
float Triangle(float k) { return k < 1.0f ? 0.0f : k * (k + 1.0f) * 0.5f; }

float ByLevel(int level, float l0, float l1, float l2) { return level <= 0 ? l0 : (level == 1 ? l1 : l2); }

bool OwnsOceanLiner(const PlayerImage& image)
{
    return HasWonderKey(image, CardKey::OCEAN_LINER_SERVICE) || HasWonderKey(image, CardKey::OCEAN_LINER_SERVICE_2);
}

// The event shares and the deck maps of steps 5 to 7
struct EventPlan {
    // Shares of the current and future event decks counted in the first pass; the second pass
    // takes 1 minus each.
    float sc = 0.0f;
    float sf = 0.0f;
    float g = 0.0f;
    float k = 0.0f;  // current event cards known
    float m = 0.0f;  // future event cards known
    EventProbabilityMap future;  // the future deck with the hand's events added
    PlayerSummary secondCurrent[kMaxSeats];
    PlayerSummary secondFuture[kMaxSeats];
    // ProjectBeyond reads a second result array only if its flag is set, since a pass with no
    // weight left is skipped and leaves its array unfilled.
    bool ranCurrent = false;
    bool ranFuture = false;
};

const EventProbabilityMap& Events(const EventProbabilityMap* map)
{
    // A shared empty map stands in for a null pointer, so callers can hold a reference without
    // copying.
    static const EventProbabilityMap none;
    return map ? *map : none;
}

// Step 1: the horizon
void ComputeHorizon(PositionState& st)
{
    st.rounds = EstimateRoundsLeft(false) + (st.beforeActions ? 1.0f : 0.0f);
    st.evalAge = st.sessionAge;
    // Taken before rounds may be replaced below, so it stays 0 when the evaluation moves into a
    // new age. Older event cards then lose their weight in AddPoliticalShare.
    st.roundsCap = std::min(st.rounds, 1.0f);
    // Cannot happen before the actions, where the extra round above keeps rounds at 1 or more.
    if (st.rounds == 0.0f && st.sessionAge < 4) {
        st.evalAge = st.sessionAge + 1;
        st.rounds = EstimateRoundsLeft(true);
        st.newAge = true;
    }
    // One round per eight cards: 40 cards make 5 rounds.
    st.nextAgeRounds = st.evalAge < 3 ? 0.125f * (float)st.session.GetCivilDeckSize(st.evalAge + 1) : 1.0f;
}

// Step 3: the summaries and the strength each seat can soon add
void BuildSummaries(PositionState& st)
{
    for (int k = 0; k < st.n; ++k) {
        const int seat = st.order[k];
        PlayerImage& image = st.Image(seat);
        PlayerSummary built;
        built.Build(image);
        // Step 2 has already written a demand into the totals, which the assignment below would
        // erase.
        const float demand = st.totals[seat][MilitaryActionDemand];
        st.totals[seat] = built;
        st.totals[seat][MilitaryActionDemand] += demand;
        if (st.newAge && st.sessionAge >= 1 && st.level >= 1) st.totals[seat][YellowBank] -= 2.0f;

        // The index k - 1 relies on the searching seat being first in the order, so that opponents
        // start at k = 1.
        OpponentCache* cache = seat != st.me && st.node.opponentCache ? &st.node.opponentCache[k - 1] : nullptr;
        const uint8_t wonder = image.unfinishedWonder ? 1 : 0;
        // A hit needs the same summary, leader and wonder state. After a miss the gain is computed
        // again but stored only under refreshCache, so an ordinary evaluation leaves the cache as
        // it was.
        if (cache && !st.refreshCache && cache->summary.Equals(built) && cache->leader == image.leader &&
            cache->hadUnfinishedWonder == wonder) {
            st.strengthGain[seat] = cache->strengthGain;
            continue;
        }
        // Starts from the built summary rather than the adjusted totals, so that the cached gain
        // depends on the same data as the cache key.
        const PlayerSummary gains = EstimatePotentialGains(st.node, built, image, st.node.cardRow, 1.0f, st.evalAge,
                                                           false, st.beforeActions, true);
        st.strengthGain[seat] = (int)std::lround(gains.TotalStrength());
        if (cache && st.refreshCache) {
            cache->summary = built;
            cache->strengthGain = st.strengthGain[seat];
            cache->leader = image.leader;
            cache->hadUnfinishedWonder = wonder;
        }
    }
    // Only when the evaluation has moved to a later age; AddHorizon makes the shift for the age
    // after that.
    if (st.sessionAge < st.evalAge) ShiftRomanRoadsYield(st.totals, kMaxSeats, st.evalAge);
}

// Step 5: the searching player's own political options
void AddPoliticalShare(PositionState& st, const PoliticalOptions& options, EventPlan& plan)
{
    // Must come before the return below, because the event passes read this copy in the final
    // round too.
    plan.future = Events(st.node.futureEvents);
    if (st.session.IsFinalRound()) return;
    PlayerImage& me = st.Mine();
    // Spreads one political action evenly over the options, with 3 added to their count. With
    // options.count at 2 and two events of the current age in hand, each option gets 1/7, or 2/7
    // with an extra political action.
    float count = options.count + 3.0f;
    for (const MilitaryHandEntry& e : me.militaryHand) {
        if (!e.card || !(e.card->IsEvent() || e.card->IsTerritory())) continue;
        count += e.card->GetAge() >= st.evalAge ? 1.0f : st.roundsCap;
    }
    float v = 1.0f / count;
    if (me.HasExtraPoliticalAction()) v = std::min(1.0f, 2.0f / count);
    if (!st.session.AreEventsResolvedBeforePlayerTurn() && me.substituteActive) v *= 0.5f;
    for (int k = 0; k < st.n; ++k) st.totals[st.order[k]].AddScaled(options.deltas[st.order[k]], v);
    for (const MilitaryHandEntry& e : me.militaryHand) {
        if (!e.card || !(e.card->IsEvent() || e.card->IsTerritory())) continue;
        // Playing an event puts it into the future deck with this probability and earns its age in
        // culture: at 0.2, an age II card adds 0.4.
        const float p = e.card->GetAge() >= st.evalAge ? v : v * st.roundsCap;
        plan.future[e.card] += p;
        st.totals[st.me][CulturePoints] += p * (float)e.card->GetAge();
    }
}

// Step 6: which shares of the event decks are revealed before the next decision
void PlanEvents(PositionState& st, EventPlan& plan)
{
    // The number of event cards expected to be revealed. Before the actions, each seat from the
    // active one to the searching one counts half a card; if the walk never arrives, the count is
    // 0.
    float t = 0.0f;
    if (st.beforeActions) {
        const int active = st.session.GetActiveSeat();
        int seat = active;
        for (int steps = 0; seat != st.me && steps < kMaxSeats; ++steps) {
            t += 0.5f;
            seat = st.NextSeat(seat);
        }
        if (seat != st.me) t = 0.0f;
    } else {
        // For example, 6 rounds with 3 players give 3 cards.
        t = st.rounds * (float)st.n / 6.0f;
    }
    if (st.outsideOwnTurn) t += 1.0f;
    plan.k = (float)st.node.currentEventCount;
    plan.m = (float)st.node.futureEventCount;
    // The current deck is used up first and the rest spills into the future deck. With t = 4, 3
    // current and 5 future cards, the shares are 1 and 0.2; with t = 2 and 4 current cards, they
    // are 0.5 and 0.
    if (t > plan.k) {
        plan.sc = 1.0f;
        plan.sf = plan.m > 0.0f ? std::min(1.0f, (t - plan.k) / plan.m) : 0.0f;
    } else {
        plan.sc = plan.k > 0.0f ? t / plan.k : 0.0f;
        plan.sf = 0.0f;
    }
    // How far the remaining rounds reach into both decks. With 3 current and 4 future cards, 3
    // players and 4 rounds, u is 1, the span is 6 and the result 0.5. If less than one round is
    // left, it stays 0.
    if (st.roundsCap >= 1.0f && st.n > 0) {
        const float u = plan.k / (float)st.n;
        const float span = plan.k + plan.m - u;
        plan.g = span > 0.0f ? std::clamp((st.rounds - u) / span, 0.0f, 1.0f) : 0.0f;
    }
}

void FirstEventPass(PositionState& st, EventPlan& plan)
{
    // The results per seat are dropped here, so this pass counts only through what it does to st;
    // the second pass keeps its results for the blend.
    PlayerSummary ignored[kMaxSeats];
    // The floor of 0.5 keeps the softness above 0 in age A.
    const float softAge = std::max((float)st.evalAge, 0.5f);
    const float n = (float)std::max(st.n, 1);
    if (plan.sc > 0.0f) {
        EventPass pass;
        pass.age = st.evalAge;
        pass.weight = plan.sc;
        pass.softness = st.outsideOwnTurn ? 0.1f : softAge;
        pass.cultureHorizon = st.outsideOwnTurn ? 0.0f : 1.0f;
        pass.oldCardFactor = st.outsideOwnTurn ? 1.0f : st.roundsCap;
        EvaluateEvents(st, Events(st.node.currentEvents), pass, ignored);
    }
    if (plan.sf > 0.0f) {
        EventPass pass;
        pass.age = st.evalAge;
        pass.weight = plan.sf;
        // Future events come after the current ones, so both settings grow with the current deck:
        // 3 cards double the softness, and 4 cards with 4 players raise the culture horizon from 1
        // to 3.
        pass.softness = softAge * (1.0f + plan.k / 3.0f);
        pass.cultureHorizon = 1.0f + plan.k / (0.5f * n);
        pass.oldCardFactor = plan.g;
        EvaluateEvents(st, plan.future, pass, ignored);
    }
}

void SecondEventPass(PositionState& st, EventPlan& plan)
{
    const float softAge = std::max((float)st.evalAge, 0.5f) * 3.0f;
    const float n = (float)std::max(st.n, 1);
    // Covers the share the first pass left out. With sc at 1 nothing remains and the flag stays
    // false.
    if (1.0f - plan.sc > 0.0f) {
        EventPass pass;
        pass.age = st.evalAge;
        pass.weight = 1.0f - plan.sc;
        pass.softness = softAge;
        pass.cultureHorizon = 1.0f;
        pass.convert = true;
        pass.oldCardFactor = plan.g;
        EvaluateEvents(st, Events(st.node.currentEvents), pass, plan.secondCurrent);
        plan.ranCurrent = true;
    }
    if (1.0f - plan.sf > 0.0f) {
        EventPass pass;
        pass.age = st.evalAge;
        pass.weight = 1.0f - plan.sf;
        pass.softness = softAge;
        pass.cultureHorizon = plan.k / (0.5f * n) + 2.0f;
        pass.convert = true;
        pass.oldCardFactor = plan.g;
        EvaluateEvents(st, plan.future, pass, plan.secondFuture);
        plan.ranFuture = true;
    }
}

float BlendWeight(const PositionState& st)
{
    const float low = 0.35f / (float)std::max(st.evalAge, 1);
    return ByLevel(st.level, low, low + (0.9f - low) * 0.2f, 0.9f);
}

// Step 7: seat corrections and the production of the horizon
void AddHorizon(PositionState& st)
{
    for (int k = 0; k < st.n; ++k) {
        const int seat = st.order[k];
        PlayerImage& image = st.Image(seat);
        PlayerSummary& total = st.totals[seat];
        float held = (float)st.session.GetFendroskTokens(seat);
        const bool inPlay = HasLeaderKey(image, CardKey::FENDROSK);
        const bool inHand = HasInHandKey(image, CardKey::FENDROSK);
        if (inPlay || inHand) {
            if (st.sessionAge == 0) {
                held = 3.0f;
            } else {
                // One token per round, less the round added before the actions and less one while
                // the leader is still in hand. One token held and 3 rounds, before the actions and
                // with the leader in hand, give 1 + 3 - 1 - 1 = 2.
                held += st.rounds - (st.beforeActions ? 1.0f : 0.0f) - (inHand && !inPlay ? 1.0f : 0.0f);
                held = std::min(held, 3.0f);
            }
            // Makes up for part of the 2 yellow tokens BuildSummaries took at the change of age.
            // The rest can drop below 0, which is why later uses test for more than 0.
            if (st.newAge && st.level >= 1 && held > 0.0f) {
                total[YellowBank] += std::min(held, 1.0f);
                held -= 1.0f;
            }
        }
        st.heldTokens[seat] = held;
        if (HasLeaderKey(image, CardKey::OSMINDRA)) {
            // The size is cast before subtracting, so a hand below the limit gives a negative
            // amount: 5 cards at a limit of 3 add 2 culture, 1 card takes 2 away.
            total[CulturePoints] += (float)((int)image.militaryHand.size() - image.GetMilitaryHandLimit());
        }
        for (const UnresolvedActionRef& war : image.wars) {
            if (war && war->card && war->card->IdRef() == CardIds::WAR_HYBRID) {
                total[Happiness] += 2.0f;
                // The bonus is given once, however many such wars there are.
                break;
            }
        }
    }
    if (st.node.golstav && st.Mine().specialTechCounter >= 2) st.totals[st.me][CulturePoints] += 4.0f;

    if (st.rounds > 0.0f) {
        for (int k = 0; k < st.n; ++k) {
            const int seat = st.order[k];
            PlayerSummary& total = st.totals[seat];
            const PlayerSummary gains = EstimatePotentialGains(st.node, total, st.Image(seat), st.node.cardRow,
                                                               st.rounds, st.evalAge, false, st.beforeActions, false);
            total.Add(gains);
            // Half of rounds times gain is what a rate growing evenly from 0 would yield: 4 rounds
            // with a gain of 2 add 4 resources.
            total[StoredResources] += st.rounds * gains[ResourceProduction] * 0.5f;
            total[StoredFood] = st.rounds * gains[FoodProduction] * 0.5f;
            total[SciencePoints] += st.rounds * gains[ScienceRate] * 0.5f;
            // Cleared so that the projection in ProjectBeyond does not meet the same demands
            // again.
            total[CivilActionDemand] = 0.0f;
            total[MilitaryActionDemand] = 0.0f;
            if (st.level >= 1) {
                // The next change of age also costs 2 yellow tokens, again partly covered by a
                // held token.
                total[YellowBank] -= 2.0f;
                if (st.heldTokens[seat] > 0.0f) {
                    total[YellowBank] += std::min(st.heldTokens[seat], 1.0f);
                    st.heldTokens[seat] -= 1.0f;
                }
            }
        }
    }
    ShiftRomanRoadsYield(st.totals, kMaxSeats, st.evalAge + 1);
}

// Step 8: beyond the horizon, and the blend
void ProjectBeyond(PositionState& st, const EventPlan& plan, float w)
{
    st.roundsLeftInGame = st.rounds;
    // Later ages count a round per eight cards. In age II with 4 rounds, before the actions and
    // with 40 cards in the age III deck, this comes to 4 + 5 + 1.5 - 1 = 9.5.
    for (int a = st.evalAge + 1; a <= 3; ++a) st.roundsLeftInGame += 0.125f * (float)st.session.GetCivilDeckSize(a);
    if (st.evalAge < 4) st.roundsLeftInGame += 1.5f;
    if (st.beforeActions) st.roundsLeftInGame -= 1.0f;

    if (st.evalAge < 4) {
        // The less time is left in this age, the more the next one counts. With 5 rounds in the
        // next age and 3 left in this one, f is 3/6; it stays between 0.05 and 1.
        float f = std::min(1.0f, (1.0f + st.nextAgeRounds - st.rounds) / (1.0f + st.nextAgeRounds));
        if (f < 0.05f) f = 0.05f;
        for (int k = 0; k < st.n; ++k) {
            const int seat = st.order[k];
            // Opponents are projected past the horizon only for the resignation test.
            if (seat != st.me && !st.resignationTest) continue;
            PlayerSummary& total = st.totals[seat];
            // The full projection is run only if it would carry at least a tenth of the weight;
            // otherwise stocks are turned into rates below.
            if (w * f >= 0.1f) {
                PlayerSummary gains = EstimatePotentialGains(st.node, total, st.Image(seat), st.node.cardRow,
                                                             st.nextAgeRounds, st.evalAge + 1, true,
                                                             st.beforeActions, false);
                gains.Scale(f);
                if (st.evalAge != 3) {
                    if (!st.resignationTest) {
                        gains[UnitStrength] *= 0.66f;
                        gains[TacticStrength] *= 0.66f;
                        gains[OtherStrength] *= 0.66f;
                    }
                    total.Add(gains);
                } else {
                    // After age III there is no further age to build for, so only the culture part
                    // of the gains is kept.
                    total[CultureRate] += gains[CultureRate];
                    total[CulturePoints] += gains[CulturePoints];
                }
            } else if (st.roundsLeftInGame > 0.0f) {
                const float left = st.roundsLeftInGame;
                // Spreads the stocks over the remaining rounds as extra rates; free workers count
                // as the food their population cost stands for.
                total[ScienceRate] += f * total[SciencePoints] / left;
                total[ResourceProduction] += f * total[StoredResources] / left;
                total[FoodProduction] +=
                    f * (PopulationCostAt(total[YellowBank]) * total[FreeWorkers] + total[StoredFood]) / left;
                if (st.heldTokens[seat] > 0.0f) {
                    total[YellowBank] += st.heldTokens[seat] * ByLevel(st.level, 0.75f, 0.65f, 0.25f);
                }
            }
        }
    }

    for (int k = 0; k < st.n; ++k) {
        const int seat = st.order[k];
        const PlayerSummary& base = st.base[seat];
        const PlayerSummary& total = st.totals[seat];
        PlayerSummary& fin = st.final[seat];
        for (int i = 0; i < Count; ++i) {
            const float proj = total[i] - base[i];
            // Base counts in full, the projection by w, and the second event pass by 1 - w.
            float v = base[i] + w * proj;
            if (plan.ranCurrent) v += (1.0f - w) * plan.secondCurrent[seat][i];
            if (plan.ranFuture) v += (1.0f - w) * plan.secondFuture[seat][i];
            // Limits projected strength to a weight of 0.6: at w = 0.9, a base of 10 and a
            // projection of 10 give 19 - 3 = 16.
            if (w > 0.6f && (i == UnitStrength || i == TacticStrength || i == OtherStrength)) v -= (w - 0.6f) * proj;
            fin[i] = v;
        }
        fin[LeaderLost] = std::min(fin[LeaderLost], 1.0f);
    }
}

float OpponentWeight(const PositionState& st)
{
    // The weight of each opponent. With 4 players it is 0.1, 0.25, 0.3 or 1/3 as k goes from 0 to
    // 3, so at the top the opponents' plain average is subtracted. The check for a single player
    // prevents a division by zero.
    const int k = st.level + (st.beforeActions ? 1 : 0);
    const float n = (float)st.n;
    if (k <= 0) return 0.4f / n;
    if (k == 1) return 1.0f / n;
    if (st.n <= 1) return 0.0f;
    return (k == 2 ? 0.9f : 1.0f) / (n - 1.0f);
}

// Step 10: the hand-tuned corrections on the searching player's own board
float Corrections(const PositionState& st, bool losingWar)
{
    const PlayerImage& me = st.Mine();
    const int level = st.level;
    const float civilLeft = (float)me.GetCivilActions();
    float c = 0.0f;
    if (st.session.IsFinalRound()) {
        c -= 0.1f * civilLeft;
        if (!st.beforeActions && me.unfinishedWonder) c -= 2.0f * (float)me.wonderStagesBuilt;
    } else {
        if (!st.beforeActions) {
            c -= civilLeft * ByLevel(level, 1.5f, 1.3f, 0.5f);
            // Whole pairs count, so 5 paid make k = 2, and Triangle(2) / 3 is a penalty of 1
            // before the level factor.
            const int k = (me.corruptionPaidResources + me.corruptionPaidFood) / 2;
            c -= LevelFactor(level) * Triangle((float)k) / 3.0f;
            if (!me.IsContent()) c -= 10.0f;
            for (int area = 0; area < kAreaCount; ++area) {
                // Only the newest technology in play in each area is checked, and it costs
                // something when nothing stands on it. Age A is left out.
                for (int age = 3; age >= 1; --age) {
                    const TechSlot& slot = me.Slot(area, age);
                    if (!slot.inPlay || !slot.card) continue;
                    if (slot.count == 0) {
                        if (slot.card->IsMilitaryUnitTech()) c -= 1.0f;
                        if (slot.card->IsProductionTech() || slot.card->IsUrbanTech()) c -= 1.2f;
                    }
                    break;
                }
            }
            if (st.evalAge == 1 || st.evalAge == 2) {
                const PlayerSummary& fin = st.final[st.me];
                c += 0.2f * (fin[Mines + 1] + fin[Mines + 2]) / (float)st.evalAge;
            }
            if (HasLeaderKey(me, CardKey::UMBREVA)) {
                const int categories = me.CountHandCategories();
                // One category gives 0.5, two give 1.5, and three or more give 2.5.
                if (categories >= 1) c += (float)std::min(categories, 3) - 0.5f;
            }
            if (HasLeaderKey(me, CardKey::SORIVANE) && me.extraUrbanResources <= 0) c += ByLevel(level, 0.0f, 0.06f, 0.3f);
        }
        if (!st.node.colonisationChoice) {
            if (me.GetFoodConsumption() >= me.foodRate && !OwnsOceanLiner(me)) c -= 1.0f;
            const int infantry = me.CountInArea(Area::Infantry);
            const int oldInfantry = me.Slot(Area::Infantry, 0).GetCount(2) + me.Slot(Area::Infantry, 1).GetCount(2);
            // The first two infantry are free. Four infantry, three of them from ages A and I,
            // give min(2, 3) = 2 and a penalty of 1. Triangle returns 0 below 1, so negative
            // counts cost nothing.
            c -= Triangle((float)std::min(infantry - 2, oldInfantry)) / 3.0f;
            int mines = me.CountInArea(Area::Mine);
            if (!HasWonderKey(me, CardKey::TRANSCONTINENTAL_RAILROAD) && !HasWonderKey(me, CardKey::TRANSCONTINENTAL_RAILROAD_2))
                mines -= 1;
            if (mines >= 3) c -= Triangle((float)(mines - 2)) / 3.0f;
            const int farms = me.CountInArea(Area::Farm);
            if (farms >= 3) c -= Triangle((float)(farms - 2)) / 3.0f;
            const int temples = me.Slot(Area::Temple, 0).GetCount(2);
            // Old temples cost only as far as happiness exceeds the need by more than 1: happiness
            // 5 with 2 required and two temples costs 1.
            c -= Triangle((float)std::min(temples, me.happiness - me.GetRequiredHappiness() - 1)) / 3.0f;
        }
        if (HasLeaderKey(me, CardKey::VORDANIK_THE_GREAT) && st.sessionAge == 1) c -= 2.0f / (EstimateRoundsLeft(false) + 1.0f);
        // The penalty grows with the square of the gap: a rate of 2 costs 1, a rate of 0 costs 9.
        if (me.resourceRate < 3) c -= (float)((3 - me.resourceRate) * (3 - me.resourceRate));
        if (me.foodRate < 2) c -= (float)((2 - me.foodRate) * (2 - me.foodRate));
    }
    if (me.substituteActive && me.substituteCivilActions == 5) c -= 2.0f;
    if (!st.beforeActions && OwnsOceanLiner(me) && !me.linerUsed) c -= 0.5f;
    if (st.sessionAge < 3) {
        const float f = (2.5f - 0.5f * (float)st.evalAge) * ByLevel(level, 0.1f, 0.26f, 0.9f);
        c += f * (float)me.completedWonders.size();
        // The chance comes from the totals, where the projection left it. The root favours small
        // chances, so 0.25 earns half the worth of a finished wonder; the floor at 0 keeps the
        // root defined.
        if (me.unfinishedWonder) c += f * std::sqrt(std::max(st.totals[st.me][WonderChance], 0.0f));
        if (HasWonderKey(me, CardKey::LIBRARY_OF_ALEXANDRIA)) c += 0.5f;
    }
    const auto hadLeaderOfAge = [&me](int age) {
        // Each age has two bits, one in each half of the low byte: age 2 is bit 2 or bit 6. The
        // range check comes first so that the shift stays valid.
        return age >= 0 && age < 4 && (((me.leaderAgeUsed >> age) & 1) || ((me.leaderAgeUsed >> (age + 4)) & 1));
    };
    const int round = st.session.GetRound();
    if (me.HasStartSetting("oneLeader")) {
        if (hadLeaderOfAge(0)) c -= 2.0f;
        if (hadLeaderOfAge(1)) c -= 1.0f;
    } else if (round == 1 && hadLeaderOfAge(st.sessionAge)) {
        c += 2.5f;
    }
    for (int age = std::max(st.sessionAge - 1, 0); age <= st.sessionAge; ++age) {
        if (!hadLeaderOfAge(age) || round < 2) continue;
        // Applies to a leader used in this age or the previous one with no leader at least as
        // recent now in play; it costs 0.5, 0.42 or 0.1 by level.
        if (!me.leader || me.leader->GetAge() < age) c -= 0.5f - ByLevel(level, 0.0f, 0.08f, 0.4f);
    }
    c -= 0.5f * Triangle((float)me.extraUnitResources) / 3.0f;
    if (losingWar) c -= 10.0f;
    return c;
}

}  // namespace

// Step 9's walk: every seat's value with its rounds, in turn order from the
// round's start player
void ValueSeats(const PositionState& st, const EvaluationParameters& params, float* values)
{
    // Cut to whole rounds, so 9.5 counts as 9.
    const int rounds = (int)st.roundsLeftInGame;
    const int active = st.session.GetActiveSeat();
    const int start = st.session.GetRoundStartSeat();
    bool raised = false;
    int seat = start;
    for (int steps = 0; steps < st.PlayerCount(); ++steps) {
        if (seat == active) {
            // Seats after the active one have one more turn in this round. With start seat 0,
            // active seat 2 and 5 rounds, seats 0 and 1 get 5 and seat 3 gets 6; the active seat
            // gets 6 only before its actions. The divisor is the same for each seat.
            if (st.beforeActions) raised = true;
        }
        if (seat >= 0 && seat < kMaxSeats && st.node.images[seat]) {
            values[seat] =
                ComputePlayerValue(params, st.final[seat], st.Image(seat), rounds + (raised ? 1 : 0), rounds);
        }
        if (seat == active) raised = true;
        seat = st.NextSeat(seat);
    }
}

float EvaluatePosition(const EvaluationNode& node, bool outsideOwnTurn, bool beforeActions, bool refreshCache,
                       bool resignationTest)
{
    ProfileScope timing(node.profiler, ProfileCategory::Evaluate);
    // A missing searching seat scores 0, before any state is built on its image.
    if (node.searchingSeat < 0 || node.searchingSeat >= kMaxSeats || !node.images[node.searchingSeat]) return 0.0f;
    PositionState st(node, outsideOwnTurn, beforeActions, refreshCache, resignationTest);

    // Must run first, because the later steps read the evaluated age and the rounds set here.
    ComputeHorizon(st);
    // Step 2: the extra military actions are already spoken for
    if (beforeActions) st.totals[st.me][MilitaryActionDemand] = (float)st.Mine().militaryBoost;
    st.drawsNext = st.Mine().GetArmyActionLimit();
    BuildSummaries(st);

    PoliticalOptions options;
    AddMilitaryExpectations(st, options);
    EventPlan plan;
    AddPoliticalShare(st, options, plan);

    // Makes equal strength count as slightly behind; done before the event passes so that they see
    // it.
    st.totals[st.me][OtherStrength] -= 0.5f;
    PlanEvents(st, plan);
    FirstEventPass(st, plan);
    // The snapshot holds the expectations so far. Whatever later steps add to the totals becomes
    // the projection that ProjectBeyond scales by w.
    for (int seat = 0; seat < kMaxSeats; ++seat) st.base[seat] = st.totals[seat];

    AddHorizon(st);
    SecondEventPass(st, plan);
    const float w = BlendWeight(st);
    ProjectBeyond(st, plan, w);

    const EvaluationParameters params(st.evalAge, node, beforeActions);
    // The resignation test has its own score and skips the comparison and corrections below.
    if (resignationTest) return ResignationScore(st, params);

    if (st.level <= 1) {
        const float mine = st.final[st.me].TotalStrength();
        float best = -1e30f;
        for (int k = 1; k < st.n; ++k) best = std::max(best, st.final[st.order[k]].TotalStrength());
        // The lower levels get little credit for a lead in strength. With 20 against a best
        // opponent of 14, level 0 loses 5.1 of the lead and level 1 loses 2.1.
        if (st.n > 1 && mine > best) st.final[st.me][OtherStrength] -= (mine - best) * (0.85f - 0.5f * (float)st.level);
    }
    float values[kMaxSeats] = {};
    ValueSeats(st, params, values);
    const float weight = OpponentWeight(st);
    float value = values[st.me];
    for (int k = 1; k < st.n; ++k) value -= weight * values[st.order[k]];
    value *= LevelFactor(st.level);
    // The corrections are added after the level factor, so their size does not shrink with it.
    return value + Corrections(st, options.losingWarDeclared);
}

}  // namespace Zov::AI

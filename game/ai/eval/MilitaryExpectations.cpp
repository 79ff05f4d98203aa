/*
 * Prices aggressions and wars before they are played, as changes to per-seat summaries. Strength
 * comparisons decide which attacks could work, card odds stand in for hidden hands, and two shared
 * evaluators turn a single card into gains and losses for both sides. Attacks by opponents and
 * wars already declared go straight into the state's totals, while the searching player's own
 * possible attacks collect in the options. The totals must already hold the land unit counts when
 * the loops start, because castle sacrifices look for units there and take them out, so an earlier
 * loop changes what a later one finds.
 */
#include "game/ai/eval/MilitaryExpectations.h"

#include <algorithm>
#include <cmath>

#include "game/ai/eval/CardGains.h"
#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/PositionState.h"
#include "game/ai/eval/Probability.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/questions/WarDeclaration.h"

namespace Zov::AI {

using namespace SummaryField;
using image_detail::IdIs;
using image_detail::IdStartsWith;

namespace {

// The clamp keeps the result usable as an index into the per-age counts: a session age of 4 reads
// as 3.
int SessionAgeForCards(const EvaluationSession& session) { return std::clamp(session.GetAge(), 0, 3); }

const MilitaryCardList& Unseen(const EvaluationNode& node, int age)
{
    return GetEvaluationSession().GetUnseenMilitaryCards(node.searchingSeat, age);
}

int CountBonusCards(const MilitaryCardList& list)
{
    int n = 0;
    for (const MilitaryCardDefinition* c : list) n += c && c->IsBonus() ? 1 : 0;
    return n;
}

// Strength of one land unit of an age as the expectations count it
float LandUnitStrength(int age) { return age >= 3 ? 5.0f : (float)(age + 1); }

// The player whose board can see the other's military hand (YORL_DRAVOK)
bool SeesHandOf(const PlayerImage& viewer, const PlayerImage& other)
{
    // Without the first test, two null pointers would compare equal and a hidden hand would count
    // as visible.
    return other.player && viewer.GetDravokOpponent() == other.player;
}

}  // namespace

int DefencePotential(const PlayerImage& image, int extraCards)
{
    // Military actions limit how many cards can be played, so a large hand with few actions adds
    // little. Extra cards raise the number of usable cards but are not searched for bonuses, so
    // they add 1 apiece.
    int k = std::min(image.GetMilitaryActionsTotal(), (int)image.militaryHand.size() + extraCards);
    if (k <= 0) return 0;
    const int startAge = SessionAgeForCards(GetEvaluationSession());
    int bonus = 0;
    int used = 0;
    // Going from the newest age down spends the limited plays on the highest bonuses first. With 3
    // plays, session age 2 and a hand of one age 2 bonus, one age 1 bonus and two other cards, the
    // result is 4 + 2 + 1 = 7.
    for (int age = startAge; age >= 1 && used < k; --age) {
        for (const MilitaryHandEntry& e : image.militaryHand) {
            if (used >= k) break;
            if (!e.card || !e.card->IsBonus() || e.card->GetAge() != age) continue;
            bonus += 2 * age;
            ++used;
        }
    }
    return bonus + (k - used);
}

int UnknownMilitaryCards(const EvaluationNode& node, int age)
{
    const EvaluationSession& session = GetEvaluationSession();
    // For an age other than the session's, the unseen list is the count. For the current age the
    // cards are counted where they are: in the deck and in the hands of the other seats. The
    // searching seat is left out because it knows its own hand.
    if (age != session.GetAge()) return (int)Unseen(node, age).size();
    std::vector<const MilitaryCardDefinition*> deck;
    session.GetMilitaryDeck(age, deck);
    int n = (int)deck.size();
    for (int seat = 0; seat < kMaxSeats; ++seat) {
        if (seat != node.searchingSeat && node.images[seat]) n += node.images[seat]->CountMilitaryCardsOfAge(age);
    }
    return n;
}

DefenceOdds DefenceCardOdds(const EvaluationNode& node, int age)
{
    DefenceOdds odds;
    // An age out of range gives all zeros, so callers see neither unknown cards nor bonus cards.
    if (age < 0 || age > 3) return odds;
    odds.unknown = UnknownMilitaryCards(node, age);
    odds.bonus = CountBonusCards(Unseen(node, age));
    // The fields for the age below stay 0 for ages 0 and 1, since a bonus card of age 0 adds no
    // more than any other card.
    if (age > 1) {
        odds.unknownBelow = UnknownMilitaryCards(node, age - 1);
        odds.bonusBelow = CountBonusCards(Unseen(node, age - 1));
    }
    return odds;
}

float AggressionSuccessChance(const EvaluationNode& node, int attack, int defence, const PlayerImage& attacker,
                              const PlayerImage& defender, int extraCards)
{
    // With the hand visible the answer is certain, so it is 1 or 0 and the extra cards are
    // ignored. A tie goes to the defender.
    if (SeesHandOf(attacker, defender)) return DefencePotential(defender, 0) < attack - defence ? 1.0f : 0.0f;
    const int h = std::min(defender.GetMilitaryActionsTotal(), (int)defender.militaryHand.size() + extraCards);
    // The margin is what remains after every usable card has added 1. A bonus card of age j
    // therefore contributes only 2j - 1 on top of that. Attack 14 against defence 7 with 3 usable
    // cards leaves 4 to cover.
    const int margin = attack - defence - h;
    if (margin <= 0) return 0.0f;

    int counts[kAgeCount] = {};
    for (const MilitaryHandEntry& e : defender.militaryHand) {
        if (e.card && e.card->GetAge() >= 0 && e.card->GetAge() < kAgeCount) ++counts[e.card->GetAge()];
    }
    // Cards still to be drawn are counted as cards of the session's age, which can also make that
    // age the newest one held.
    counts[SessionAgeForCards(GetEvaluationSession())] += extraCards;
    int i = 3;
    while (i > 0 && counts[i] == 0) --i;

    // The most the usable cards could add, none of them of age A
    int bound = 0;
    int left = h;
    for (int j = i; j >= 1 && left > 0; --j) {
        const int take = std::min(left, counts[j]);
        bound += take * (2 * j + 1);
        left -= take;
    }
    // Below this line i is at least 1: if all the cards were of age 0, the bound would be 0, and
    // the margin is known to be positive. The divisions and odds that follow rely on that.
    if (bound < margin) return 1.0f;

    const DefenceOdds odds = DefenceCardOdds(node, i);
    // The search starts with as many bonus cards of age i as can be played. Here e is the margin
    // those cards leave open, and hLeft is the number of plays left for cards one age older.
    int n = std::min(h, counts[i]);
    int hLeft = h - n;
    int e = margin - n * (2 * i - 1);
    float c = 0.0f;
    // Each pass plans one newest bonus card fewer and covers the gap with older ones. Take margin
    // 4, 3 plays, two age 2 cards and one age 1 card. First n = 2 and e = -2, so two age 2 bonuses
    // suffice. Then n = 1 and e = 1, so one bonus of each age is needed. Then n = 0 and e = 4
    // needs four age 1 bonuses, which the hand cannot hold, and the loop ends.
    while (n >= 0) {
        float r = AtLeastProbability(counts[i], n, odds.bonus, odds.unknown);
        if (e > 0) {
            // Age 1 has no older bonus cards to fall back on, and the divisor below would be
            // negative. Leaving the loop is final here and at the next break: a further pass opens
            // the gap by 2i - 1, while the freed play closes at most 2i - 3.
            if (i < 2) break;
            const int needed = (int)std::ceil((float)e / (float)(2 * i - 3));
            if (std::min(hLeft, counts[i - 1]) < needed) break;
            r *= AtLeastProbability(counts[i - 1], needed, odds.bonusBelow, odds.unknownBelow);
        }
        // A pass that is likelier than the chance so far replaces it. Otherwise the two are joined
        // as if independent: 0.5 followed by 0.2 gives 0.5 + 0.5 * 0.2 = 0.6. The result stays
        // between 0 and 1.
        c = r > c ? r : c + (1.0f - c) * r;
        ++hLeft;
        --n;
        e += 2 * i - 1;
    }
    return 1.0f - c;
}

void EvaluateAggression(const PlayerImage& attacker, const PlayerImage& victim, const MilitaryCardDefinition* card,
                        PlayerSummary& attackerDeltas, PlayerSummary& victimDeltas, float weight)
{
    if (weight <= 0.0f || !card) return;
    // The effect is built at full size in local summaries and scaled once at the end, so the plain
    // assignments below cannot overwrite what the caller has already gathered. A card matching no
    // branch still costs its military actions.
    PlayerSummary a;
    PlayerSummary v;
    a.Clear();
    v.Clear();
    a[MilitaryActionDemand] = (float)attacker.GetAggressionCost(card, &victim);
    const Vesk::String& id = card->IdRef();
    const CardKey key = KeyOf(card);
    const int age = card->GetAge();
    if (IdStartsWith(id, CardIds::kRaidPrefix)) {
        int b = 0;
        // One building cost is added for each age step up to the card's age. Costs of 3 and 4 make
        // b = 7: the victim loses 7 and the attacker gains half rounded up, 4.
        for (int d = 1; d <= age; ++d) {
            const TechSlot* s = victim.FindCostliestUrbanSlot(d);
            if (s && s->card) b += s->card->GetBuildingCost();
        }
        a[StoredResources] += std::ceil((float)b * 0.5f);
        v[StoredResources] -= (float)b;
        v[CivilActionDemand] = (float)age;
    } else if (IdStartsWith(id, CardIds::kPlunderPrefix)) {
        // The total of 2 * age + 1 is split evenly between resources and food, as the actual split
        // is open. An age 2 card moves 2.5 of each.
        const float c = (float)(2 * age + 1) * 0.5f;
        a[StoredResources] += c;
        a[StoredFood] += c;
        v[StoredResources] -= c;
        v[StoredFood] -= c;
    } else if (key == CardKey::ENSLAVE_1) {
        a[StoredResources] += 2.0f;
        a[StoredFood] += 2.0f;
        v[FreeWorkers] -= 1.0f;
        // With no free worker to give up, the victim is charged a further 2 resources and a civil
        // action.
        if (victim.freeWorkers <= 0) {
            v[StoredResources] -= 2.0f;
            v[CivilActionDemand] = 1.0f;
        }
    } else if (key == CardKey::SPY) {
        const float m = (float)std::min(5, victim.science);
        a[SciencePoints] += m;
        v[SciencePoints] -= m;
    } else if (key == CardKey::ANNEX) {
        // Which colony changes hands is open, so the average over all of them is used: with three
        // colonies each counts a third. The test also prevents a division by zero.
        if (!victim.colonies.empty()) {
            PlayerSummary sum;
            PlayerSummary one;
            sum.Clear();
            for (const MilitaryCardDefinition* colony : victim.colonies) {
                ColonyGains(one, colony);
                sum.Add(one);
            }
            const float k = 1.0f / (float)victim.colonies.size();
            a.AddScaled(sum, k);
            v.AddScaled(sum, -k);
        }
    } else if (key == CardKey::INFILTRATE) {
        // The attacker's culture follows the higher age of the leader and the unfinished wonder. A
        // leader of age 1 and a wonder of age 2 give 6; with neither it is 0.
        int g = victim.leader ? victim.leader->GetAge() : 0;
        if (victim.unfinishedWonder) g = std::max(g, victim.unfinishedWonder->GetAge());
        a[CulturePoints] += 3.0f * (float)g;
        v[LeaderLost] = 1.0f;
        if (attacker.HasStartSetting("oneLeader")) v[CultureRate] -= 2.0f;
    } else if (key == CardKey::ARMED_INTERVENTION) {
        a[CulturePoints] += 7.0f;
        v[CulturePoints] -= 7.0f;
    } else if (key == CardKey::KIDNAPPING) {
        a[CulturePoints] += 3.0f;
        v[SciencePoints] -= 2.0f;
    } else if (key == CardKey::EXPLOITING) {
        // The two arrays are read in parallel, so their entries must stay in the same order. Up to
        // 3 of each stock moves, and a stock of 2 gives just 2.
        const int fields[4] = {CulturePoints, SciencePoints, StoredResources, StoredFood};
        const int amounts[4] = {victim.culture, victim.science, victim.resources, victim.food};
        for (int k = 0; k < 4; ++k) {
            const float m = (float)std::min(3, amounts[k]);
            a[fields[k]] += m;
            v[fields[k]] -= m;
        }
    }
    attackerDeltas.AddScaled(a, weight);
    victimDeltas.AddScaled(v, weight);
}

namespace {

// A side with HIMEJI_CASTLE gives up its newest land unit for the bonus
void AddCastleSacrifice(PlayerSummary& deltas, const PlayerImage& model, bool attacker, float w)
{
    if (model.GetHimejiDefenceBonus(attacker) <= 0) return;
    for (int age = kAgeCount - 1; age >= 0; --age) {
        // Units are read from the same summary that is changed, not from the board. A fractional
        // weight can leave less than one whole unit, and the next call then passes on to an older
        // age.
        if (deltas[LandUnits + age] < 1.0f) continue;
        deltas[LandUnits + age] -= w;
        deltas[UnitStrength] -= LandUnitStrength(age) * w;
        // The sacrificed unit's worker returns to the bank, which partly makes up for the lost
        // strength.
        deltas[YellowBank] += w;
        if (attacker) deltas[CulturePoints] += 3.0f * w;
        return;
    }
}

}  // namespace

void EvaluateWar(const MilitaryCardDefinition* card, int strengthA, int strengthB, PlayerSummary& deltasA,
                 PlayerSummary& deltasB, const PlayerImage& modelA, const PlayerImage& modelB, bool aIsAttacker,
                 float weight)
{
    if (!card) return;
    const float w = weight;
    // A positive x means side A wins, a negative one that side B does, and the branches below keep
    // this sign. Side A being the attacker matters only for the castle.
    const int x = GetWarSpoilsFor(card, strengthA, strengthB);
    AddCastleSacrifice(deltasA, modelA, aIsAttacker, w);
    AddCastleSacrifice(deltasB, modelB, !aIsAttacker, w);
    if (KeyIs(card, CardKey::WAR_OVER_TERRITORY)) {
        // The loser cannot give more than its bank holds: with banks of 4 for A and 3 for B, x = 5
        // becomes 3 and x = -6 becomes -4. The inner max keeps the upper limit from falling below
        // the lower one, which std::clamp does not allow.
        const float h = (float)std::clamp(x, -modelA.yellowBank, std::max(modelB.yellowBank, -modelA.yellowBank));
        deltasA[YellowBank] += h * w;
        deltasB[YellowBank] -= h * w;
    } else if (KeyIs(card, CardKey::WAR_OVER_TECHNOLOGY)) {
        const PlayerImage& loser = x > 0 ? modelB : modelA;
        // Special technologies can be taken as well as science, so their costs raise the limit. A
        // loser with 4 science and one special technology of cost 6 can lose up to 10, all of it
        // booked as science points.
        int l = loser.science;
        for (const CardDefinition* special : loser.specialTechs) {
            if (special) l += special->GetScienceCost();
        }
        l = std::max(l, 0);
        const float h = (float)std::clamp(x, -l, l);
        deltasA[SciencePoints] += h * w;
        deltasB[SciencePoints] -= h * w;
    } else if (KeyIs(card, CardKey::WAR_OVER_CULTURE) || KeyIs(card, CardKey::WAR_HYBRID)) {
        const float h = (float)std::clamp(x, -modelA.culture, std::max(modelB.culture, -modelA.culture));
        deltasA[CulturePoints] += h * w;
        deltasB[CulturePoints] -= h * w;
    }
}

// --- the expectation loops ---------------------------------------------------

namespace {

// Visits the seats in turn order from the one after the player on turn until
// the walk comes back to it; optionally stops at the round's start player
template <class Visit>
void WalkAfterActive(const PositionState& st, bool stopAtRoundStart, Visit visit)
{
    // The seat on turn is not visited itself, which is why callers handle its strength gain before
    // the walk. A return inside the visitor skips that one seat without ending the walk. The step
    // limit bounds the loop even if the walk does not come back.
    const int active = st.session.GetActiveSeat();
    const int roundStart = st.session.GetRoundStartSeat();
    int seat = st.NextSeat(active);
    for (int steps = 0; seat != active && steps < kMaxSeats; ++steps) {
        if (stopAtRoundStart && seat == roundStart) break;
        visit(seat);
        seat = st.NextSeat(seat);
    }
}

void OpponentsAggressions(PositionState& st)
{
    PlayerImage& me = st.Mine();
    const bool finalRound = st.session.IsFinalRound();
    // Counts how often the player's expected strength gain applies. It starts at 1 when its own
    // turn still lies ahead, and grows when the walk passes its seat, so opponents acting later
    // meet a stronger defence.
    int count = st.beforeActions && st.session.GetActiveSeat() == st.me ? 1 : 0;
    const int myPotential = DefencePotential(me, st.drawsNext);
    WalkAfterActive(st, finalRound, [&](int seat) {
        if (seat == st.me) {
            ++count;
            return;
        }
        if (!st.IsOpponent(seat)) return;
        const PlayerImage& opp = st.Image(seat);
        const int attack = opp.GetAggressionStrength(&me, nullptr) + opp.GetHimejiDefenceBonus(true);
        const int defence = me.GetDefenceStrength(&opp, false) + st.strengthGain[st.me] * count + myPotential;
        if (attack <= defence) return;

        const int margin = attack - defence;
        const bool sacrifice = margin <= me.GetHimejiDefenceBonus(false);
        PlayerSummary sacrificeDelta;
        sacrificeDelta.Clear();
        if (sacrifice) {
            const int castle = GetHimejiBonus(false);
            // Ages run upwards so that the weakest unit that still closes the margin is given up.
            // With a margin of 6 and a castle bonus of 4, an age 0 unit reaches 5 and is passed
            // over, while an age 1 unit reaches 6 and is taken if the totals hold one.
            for (int age = 0; age < kAgeCount; ++age) {
                const float s = LandUnitStrength(age);
                if (s + (float)castle < (float)margin || st.totals[st.me][LandUnits + age] < 1.0f) continue;
                sacrificeDelta[LandUnits + age] -= 1.0f;
                sacrificeDelta[UnitStrength] -= s;
                sacrificeDelta[YellowBank] += 1.0f;
                break;
            }
        }

        PlayerSummary mine;
        PlayerSummary theirs;
        mine.Clear();
        theirs.Clear();
        int applicable = 0;
        if (!SeesHandOf(me, opp)) {
            for (int age = 1; age <= 3; ++age) {
                const int held = opp.CountMilitaryCardsOfAge(age);
                if (held == 0) continue;
                const MilitaryCardList& list = Unseen(st.node, age);
                for (const MilitaryCardDefinition* card : list) {
                    if (!card || !card->IsAggression() || !opp.CanPlayAggression(card, &me, false)) continue;
                    if (!sacrifice) EvaluateAggression(opp, me, card, theirs, mine, 1.0f);
                    ++applicable;
                }
                if (applicable < 1) continue;
                // The deltas and the count carry over to the next age.
                if (sacrifice) mine.Add(sacrificeDelta);
                // The number of draws is capped at the list size, so the odds are not asked for
                // more cards than exist.
                const int draws = std::min(2 * held, (int)list.size());
                const float p = draws < 1 ? 0.0f : AtLeastProbability(draws, 1, applicable, (int)list.size());
                // Without a sacrifice the summaries hold the sum over all playable cards, so
                // dividing by their number gives an average card, weighted by the chance of
                // holding one. With p = 0.4 and 4 cards, each counts 0.1. A sacrifice is a single
                // reply whatever the card is, so it takes p undivided.
                const float scale = sacrifice ? p : p / (float)applicable;
                mine.Scale(scale);
                theirs.Scale(scale);
                // This comes after the scaling because the 7 points already carry the probability.
                if (me.olympicGames) theirs[CulturePoints] -= 7.0f * p;
                st.totals[st.me].Add(mine);
                st.totals[seat].Add(theirs);
            }
        } else {
            // The hand is visible, so the cards are certain and the average is taken with no
            // probability.
            for (const MilitaryHandEntry& e : opp.militaryHand) {
                if (!e.card || !e.card->IsAggression() || !opp.CanPlayAggression(e.card, &me, false)) continue;
                if (!sacrifice) EvaluateAggression(opp, me, e.card, theirs, mine, 1.0f);
                ++applicable;
            }
            if (applicable < 1) return;
            if (sacrifice) {
                mine.Add(sacrificeDelta);
            } else {
                mine.Scale(1.0f / (float)applicable);
                theirs.Scale(1.0f / (float)applicable);
            }
            st.totals[st.me].Add(mine);
            st.totals[seat].Add(theirs);
        }
    });
}

float CardWeightByAge(const PositionState& st, int cardAge)
{
    return cardAge >= st.sessionAge ? 1.0f : st.roundsCap;
}

void OwnAggressions(PositionState& st, PoliticalOptions& options)
{
    if (st.level < 1 || st.session.IsFinalRound()) return;
    PlayerImage& me = st.Mine();
    const MilitaryCardList& drawable = Unseen(st.node, SessionAgeForCards(st.session));
    // The chance of drawing one particular card of the list, used below as the weight of each
    // drawable card.
    const float q = AtLeastProbability(st.drawsNext, 1, 1, (int)drawable.size());
    float m = 0.0f;
    for (int k = 1; k < st.n; ++k) {
        const int seat = st.order[k];
        const PlayerImage& opp = st.Image(seat);
        int attack = me.GetAggressionStrength(&opp, nullptr) + me.GetHimejiDefenceBonus(true);
        const int defence = opp.GetDefenceStrength(&me, false) + opp.GetHimejiDefenceBonus(false);
        const float p1 =
            AggressionSuccessChance(st.node, attack, defence + st.strengthGain[seat], me, opp, 1);
        // This has to follow p1. The first estimate gives the defender its expected gain and one
        // more card; the second gives the attacker its own gain, if its actions are still ahead,
        // and the defender two more cards. Their mean is s.
        if (st.beforeActions) attack += st.strengthGain[st.me];
        const float p2 = AggressionSuccessChance(st.node, attack, defence, me, opp, 2);
        const float s = (p1 + p2) * 0.5f;
        if (s <= 0.0f) continue;
        for (const MilitaryHandEntry& e : me.militaryHand) {
            if (!e.card || !e.card->IsAggression() || !me.CanPlayAggression(e.card, &opp, false)) continue;
            const float c = CardWeightByAge(st, e.card->GetAge());
            EvaluateAggression(me, opp, e.card, options.deltas[st.me], options.deltas[seat], c * s);
            // The count grows by the card's weight alone, without the success chance.
            options.count += c;
        }
        if (st.level >= 2 && st.drawsNext >= 1) {
            for (const MilitaryCardDefinition* card : drawable) {
                if (!card || !card->IsAggression() || !me.CanPlayAggression(card, &opp, false)) continue;
                EvaluateAggression(me, opp, card, options.deltas[st.me], options.deltas[seat], q * s);
                options.count += q;
            }
        }
        m += std::min(2.0f * s, 1.0f);
    }
    // Caps the expected number of own aggressions at one. Success chances of 0.75 and 0.4 add 1 +
    // 0.8, so everything is divided by 1.8. This scales the whole options, so they must not yet
    // contain war declarations.
    if (m > 1.0f) {
        for (PlayerSummary& d : options.deltas) d.Scale(1.0f / m);
        options.count /= m;
    }
}

int SeatOfWarOpponent(const PositionState& st, const UnresolvedAction& war)
{
    const Player* mine = st.Mine().player;
    // The player may be on either side of the war; the result is the seat of the other side.
    return st.node.SeatOfPlayer(war.owner == mine ? war.target : war.owner);
}

void DeclaredWars(PositionState& st, PoliticalOptions& options)
{
    PlayerImage& me = st.Mine();
    for (const UnresolvedActionRef& war : me.wars) {
        if (!war) continue;
        const int seat = SeatOfWarOpponent(st, *war);
        if (!st.IsOpponent(seat)) continue;
        const PlayerImage& opp = st.Image(seat);
        const bool declared = war->owner == me.player;
        int mine;
        int theirs;
        if (declared) {
            mine = me.GetStrengthAgainst(opp.player) + me.GetHimejiDefenceBonus(true);
            // An opponent who defends gets its expected strength gain added. In the other case
            // both sides are taken at their current strength.
            theirs = opp.GetWarStrength(me.player) + st.strengthGain[seat] + opp.GetHimejiDefenceBonus(false);
        } else {
            mine = me.GetWarStrength(opp.player) + me.GetHimejiDefenceBonus(false);
            theirs = opp.GetStrengthAgainst(me.player) + opp.GetHimejiDefenceBonus(true);
        }
        EvaluateWar(war->card, mine, theirs, st.totals[st.me], st.totals[seat], me, opp, declared, 1.0f);
        // Equal strength counts as held by the defender, so a tie sets the flag too.
        if (declared && theirs >= mine) options.losingWarDeclared = true;
    }
}

void OwnWarDeclarations(PositionState& st, PoliticalOptions& options)
{
    if (st.level < 1 || st.session.IsFinalRound() || st.session.IsFinalRoundAnnounced()) return;
    PlayerImage& me = st.Mine();
    const MilitaryCardList& drawable = Unseen(st.node, SessionAgeForCards(st.session));
    const float q = AtLeastProbability(st.drawsNext, 1, 1, (int)drawable.size());
    for (int k = 1; k < st.n; ++k) {
        const int seat = st.order[k];
        const PlayerImage& opp = st.Image(seat);
        const int attack = me.GetAggressionStrength(&opp, nullptr) + me.GetHimejiDefenceBonus(true) +
                           (st.beforeActions ? st.strengthGain[st.me] / 2 : 0);
        const int defence =
            opp.GetDefenceStrength(&me, true) + opp.GetHimejiDefenceBonus(false) + 2 * st.strengthGain[seat];
        // Unlike an aggression, a war is not weighted by a success chance: the strengths either
        // allow it or rule it out.
        if (defence >= attack) continue;
        for (const MilitaryHandEntry& e : me.militaryHand) {
            if (!e.card || !e.card->IsWar() || !me.CanDeclareWar(e.card, &opp, false)) continue;
            const float c = CardWeightByAge(st, e.card->GetAge());
            EvaluateWar(e.card, attack, defence, options.deltas[st.me], options.deltas[seat], me, opp, true, c);
            options.count += c;
        }
        if (st.level >= 2 && st.drawsNext >= 1) {
            for (const MilitaryCardDefinition* card : drawable) {
                if (!card || !card->IsWar() || !me.CanDeclareWar(card, &opp, false)) continue;
                EvaluateWar(card, attack, defence, options.deltas[st.me], options.deltas[seat], me, opp, true, q);
                options.count += q;
            }
        }
    }
}

void OpponentsWarDeclarations(PositionState& st)
{
    if (st.session.IsFinalRound()) return;
    PlayerImage& me = st.Mine();
    // Before its own actions on its own turn the player counts its gain twice, since the walk will
    // not pass its seat. Otherwise it starts with one gain and receives a second when the walk
    // reaches it.
    const int mult = st.beforeActions && st.session.GetActiveSeat() == st.me ? 2 : 1;
    int myGain = mult * st.strengthGain[st.me];
    WalkAfterActive(st, st.evalAge == 4, [&](int seat) {
        if (seat == st.me) {
            myGain += st.strengthGain[st.me];
            return;
        }
        if (!st.IsOpponent(seat)) return;
        const PlayerImage& opp = st.Image(seat);
        const int myDef = me.GetDefenceStrength(&opp, true) + me.GetHimejiDefenceBonus(false) + myGain;
        const int itsAtt = opp.GetAggressionStrength(&me, nullptr) + opp.GetHimejiDefenceBonus(true) +
                           st.strengthGain[seat];
        if (myDef >= itsAtt) return;
        float share = 1.0f;
        if (st.PlayerCount() >= 3) {
            // An attacker with several weaker targets is assumed to choose by margin. If it leads
            // this player by 4 and another by 12, the share is 4 / 16 = 0.25. The sum starts with
            // a positive margin, so it cannot be zero.
            const float margin = (float)(itsAtt - myDef);
            float sum = margin;
            for (int k = 1; k < st.n; ++k) {
                const int other = st.order[k];
                if (other == seat) continue;
                const PlayerImage& x = st.Image(other);
                const int d = x.GetDefenceStrength(&opp, true) + x.GetHimejiDefenceBonus(false) +
                              st.strengthGain[other];
                if (d < itsAtt) sum += (float)(itsAtt - d);
            }
            share = margin / sum;
        }
        if (!SeesHandOf(me, opp)) {
            for (int age = 2; age <= 3; ++age) {
                const int held = opp.CountMilitaryCardsOfAge(age);
                if (held == 0) continue;
                const MilitaryCardList& list = Unseen(st.node, age);
                const float pr = AtLeastProbability(held, 1, 1, (int)list.size()) * share;
                float running = 0.0f;
                for (const MilitaryCardDefinition* card : list) {
                    if (!card || !card->IsWar() || !opp.CanDeclareWar(card, &me, false)) continue;
                    running += pr;
                    float weight = pr;
                    // In age 3 the expected wars from one card age are limited to the rounds left,
                    // and the last card is trimmed to fit. With 1 round and pr = 0.4, the third
                    // card takes running to 1.2 and keeps a weight of 0.2.
                    const bool last = st.evalAge == 3 && running > st.rounds;
                    if (last) weight -= running - st.rounds;
                    EvaluateWar(card, myDef, itsAtt, st.totals[st.me], st.totals[seat], me, opp, false, weight);
                    if (last) break;
                }
                if (me.olympicGames) st.totals[seat][CulturePoints] -= 7.0f * std::min(running, 1.0f);
            }
        } else {
            int valued = 0;
            for (const MilitaryHandEntry& e : opp.militaryHand) {
                if (!e.card || !e.card->IsWar() || !opp.CanDeclareWar(e.card, &me, false)) continue;
                // The same limit for a visible hand, counted in whole cards. These cards are
                // known, so they take a fixed weight of 0.8 in place of drawing odds.
                if (st.evalAge == 3 && (float)valued >= st.rounds) break;
                EvaluateWar(e.card, myDef, itsAtt, st.totals[st.me], st.totals[seat], me, opp, false, 0.8f);
                ++valued;
            }
        }
    });
}

}  // namespace

void AddMilitaryExpectations(PositionState& st, PoliticalOptions& options)
{
    // Options left over from an earlier call must go first, because the loops only add to them.
    for (PlayerSummary& d : options.deltas) d.Clear();
    options.count = 0.0f;
    options.losingWarDeclared = false;
    OpponentsAggressions(st);
    // Own aggressions must come before own war declarations, since their final scaling covers
    // everything gathered in the options so far.
    OwnAggressions(st, options);
    // In other ages the war loops are skipped, and losingWarDeclared stays false.
    const bool warAge = st.sessionAge == 2 || st.sessionAge == 3;
    if (!warAge) return;
    DeclaredWars(st, options);
    OwnWarDeclarations(st, options);
    OpponentsWarDeclarations(st);
}

}  // namespace Zov::AI

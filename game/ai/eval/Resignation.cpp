/*
 * Scores how hopeless the searching player's position is. ResignationScore gathers a
 * ResignationStanding from two views, the projected final summaries and the boards as they stand,
 * and ResignationFromStanding turns it into a number. CountingOpponents decides whose values are
 * compared, while military strength is measured against the strongest of all opponents. The
 * projection must have filled the state's final summaries first. A failed gate gives 0, so a
 * positive score needs a deficit in value and in strength in both views.
 */
#include "game/ai/eval/Resignation.h"

#include <algorithm>
#include <cmath>

#include "game/ai/eval/EvaluationSession.h"
#include "game/ai/eval/MilitaryExpectations.h"
#include "game/ai/eval/PlayerValue.h"
#include "game/ai/eval/PositionState.h"
#include "game/ai/eval/PotentialGains.h"
#include "game/rules/image/PlayerImage.h"

namespace Zov::AI {

// The first pass must finish before the flags are set, since one person among the opponents
// excludes all the others. Every seat is cleared first because the caller passes an uninitialised
// array.
void CountingOpponents(const PositionState& st, bool* counting)
{
    bool anyPerson = false;
    for (int k = 1; k < st.n; ++k) anyPerson = anyPerson || st.session.IsPerson(st.order[k]);
    for (int seat = 0; seat < kMaxSeats; ++seat) counting[seat] = false;
    for (int k = 1; k < st.n; ++k) counting[st.order[k]] = !anyPerson || st.session.IsPerson(st.order[k]);
}

// The gates run in order and the first that fails gives 0, leaving the debug line untouched.
float ResignationFromStanding(const ResignationStanding& s, Vesk::String* debugLine)
{
    float base = s.minOpponent - s.myValue;
    // The gap must exceed 15 but enters the score less 10, so a gap of 20 counts as 10.
    if (base <= 15.0f) return 0.0f;
    base -= 10.0f;
    if (s.myNow >= s.minNow) return 0.0f;
    const float dLeft = s.roundsLeftInGame + 1.0f;
    // The margin grows as the game runs out: 5 rounds left give (20 - 6) * 0.5 + 4 = 11, none left
    // gives 13.5.
    const float margin = (20.0f - dLeft) * 0.5f + 4.0f;
    const float baseShort = s.minNow - s.myNow;
    // The present deficit can lower the average but not raise it: base 30 with a present deficit
    // of 10 gives 20, with one of 50 it stays 30.
    const float average = (base + std::min(base, baseShort)) * 0.5f;
    if (s.strength <= margin || s.strengthFuture <= margin) return 0.0f;
    if (debugLine) {
        *debugLine = Vesk::String::Format("\nAI RESIGNATION PARAMS - baseShort:%.2f, base:%.2f, str:%.2f, strFut:%.2f",
                                          baseShort, base, s.strength, s.strengthFuture);
    }
    // Late in a long game the margin could reach 0; the ratio stays finite.
    const float ratio = (std::min(s.strength, s.strengthFuture) + s.strengthFuture) / (2.0f * std::max(margin, 0.5f));
    // With 5 rounds left this is 6.6 + 55 - 7.92 = 53.68. Strengths of 15 now and 22 later against
    // margin 11 give a ratio of 1.68, and with an average of 20 the score is about 0.55. The floor
    // of 20 stops the square term from driving the divisor to zero or below.
    const float divisor = std::max(1.1f * dLeft + 55.0f - 0.22f * dLeft * dLeft, 20.0f);
    return std::pow(std::max(ratio, 0.0f), 0.75f) * average / divisor;
}

float ResignationScore(PositionState& st, const EvaluationParameters& params)
{
    PlayerImage& me = st.Mine();
    bool counting[kMaxSeats];
    CountingOpponents(st, counting);
    ResignationStanding standing;
    standing.roundsLeftInGame = st.roundsLeftInGame;

    float values[kMaxSeats] = {};
    ValueSeats(st, params, values);
    standing.myValue = values[st.me];
    standing.minOpponent = 999999.0f;
    for (int k = 1; k < st.n; ++k) {
        if (counting[st.order[k]]) standing.minOpponent = std::min(standing.minOpponent, values[st.order[k]]);
    }
    // The same gate as in ResignationFromStanding, taken early to save building the present
    // boards.
    if (standing.minOpponent - standing.myValue <= 15.0f) return 0.0f;

    // The present standing on the node's boards
    PlayerSummary fresh[kMaxSeats];
    for (int k = 0; k < st.n; ++k) fresh[st.order[k]].Build(st.Image(st.order[k]));
    // Only the searching player's board gets one round of potential gains; the opponents are taken
    // as they are.
    fresh[st.me].Add(EstimatePotentialGains(st.node, fresh[st.me], me, st.node.cardRow, 1.0f, st.sessionAge, false,
                                            false, me.HasWars()));
    // Wars are weighed after every summary is built and before any present value is computed from
    // them.
    for (const UnresolvedActionRef& war : me.wars) {
        if (!war) continue;
        const int seat = st.node.SeatOfPlayer(war->owner == me.player ? war->target : war->owner);
        if (!st.IsOpponent(seat)) continue;
        const PlayerImage& opp = st.Image(seat);
        const bool declared = war->owner == me.player;
        const int mine = me.GetHimejiDefenceBonus(declared) + (int)fresh[st.me].TotalStrength();
        const int theirs = opp.GetStrengthAgainst(me.player) + opp.GetHimejiDefenceBonus(!declared);
        EvaluateWar(war->card, mine, theirs, fresh[st.me], fresh[seat], me, opp, declared, 1.0f);
    }
    const int d = (int)st.roundsLeftInGame;
    standing.myNow = ComputePlayerValue(params, fresh[st.me], me, d, d);
    standing.minNow = 999999.0f;
    // Starting this low makes the strength gates fail when there is no opponent at all.
    float strongest = -1e30f;
    float strongestFuture = -1e30f;
    for (int k = 1; k < st.n; ++k) {
        const int seat = st.order[k];
        strongest = std::max(strongest, (float)st.Image(seat).strength);
        strongestFuture = std::max(strongestFuture, st.final[seat].TotalStrength());
        if (counting[seat]) {
            standing.minNow = std::min(standing.minNow, ComputePlayerValue(params, fresh[seat], st.Image(seat), d, d));
        }
    }
    standing.strength = strongest - (float)me.strength;
    standing.strengthFuture = strongestFuture - st.final[st.me].TotalStrength();

    Vesk::String line;
    const float score = ResignationFromStanding(standing, &line);
    // The line is filled only when the last gate has passed, so nothing is written for a standing
    // that scored 0 at a gate.
    if (!line.IsEmpty()) st.session.WriteDebug(line);
    return score;
}

}  // namespace Zov::AI

// The snapshot of one player's board in the game trace: rates, stores,
// actions, tokens, happiness, the cards in play and the tactic; at the end
// of a turn also the leaders, wonders and pacts worth checking afterwards,
// at the end of the game the cards left in hand. The trace is rebuilt on
// every replay, so the snapshot only reads the board.
#include <algorithm>
#include <initializer_list>
#include <optional>

#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

// Writes a board into the GameTrace as a run of keyed lines, each a key with a fixed list of
// values. GameSession::TraceBoard is the entry: it writes the common lines, one line per area, the
// tactic, and then either the end-of-turn card checks or the remaining hands. BoardTracer carries
// the trace and the player through the helpers. Many card lines split a bonus into the part used
// and the part left, worked out from what remains on the board, so they only make sense before
// those leftovers are reset. The area keys below are indexed by area number and must stay in that
// order.
constexpr const char* kAreaKeys[kAreaCount] = {"ET_FARM", "ET_MINE", "ET_LAB", "ET_TMPL", "ET_LIB",  "ET_THTR",
                                               "ET_ARN",  "ET_INF",  "ET_CAV", "ET_ART",  "ET_AIR"};
// The special technologies in the order the state line lists them.
constexpr int kSpecialTechOrder[kSpecialTechCount] = {1, 2, 3, 0};
// The three leaders whose rules add to the tactic's armies.
constexpr const char* kArmyLeaders[][2] = {{CardIds::TARVUSH_UDRIM, "TARBU_STR"},
                                           {CardIds::HORMAK, "HORMI_STR"},
                                           {CardIds::OBRIMA_SPORNAL, "SPOVA_STR"}};

// Holds references only and is meant to live for a single TraceBoard call.
class BoardTracer {
public:
    BoardTracer(GameTrace& trace, Player& player) : m_trace(trace), m_player(player) {}

    void Line(const char* key, std::initializer_list<TraceArg> values) { m_trace.Add(key, values); }
    void ActorLine(const char* key, std::initializer_list<TraceArg> values)
    {
        // The actor has to be set before the line is added, so that the line is written with this
        // player as actor.
        m_trace.SetActorPlayer(&m_player);
        m_trace.Add(key, values);
    }

private:
    GameTrace& m_trace;
    Player& m_player;
};

// Military actions left: none, one to three, or more than three.
void ActionsLeftLine(BoardTracer& t, const char* key, int m)
{
    // For m of 0 or more exactly one flag is set: 2 gives {0, 1, 0} and 4 gives {0, 0, 1}.
    t.Line(key, {m == 0 ? 1 : 0, m >= 1 && m <= 3 ? 1 : 0, m > 3 ? 1 : 0});
}

// Counts kinds, not units: three infantry and one artillery make 2. The loop depends on the unit
// areas being numbered consecutively from Infantry to AirForce.
int CountUnitKinds(const PlayerImage& board)
{
    int kinds = 0;
    for (int area = Area::Infantry; area <= Area::AirForce; ++area) kinds += board.CountInArea(area) > 0 ? 1 : 0;
    return kinds;
}

void TraceTactic(BoardTracer& t, PlayerImage& board)
{
    const MilitaryCardDefinition* tactic = board.tactic;
    if (!tactic) {
        // The line is written even without a tactic, filled with zeros. Of the army leaders only
        // this one gets a zero line too; the others are left out.
        t.Line("ET_TACTIC", {0, 0, 0, 0, 0, 0});
        if (board.HasLeader(CardKey::TARVUSH_UDRIM)) t.Line("TARBU_STR", {0, 0, 0});
        return;
    }
    const int improved = board.tacticImproved ? 1 : 0;
    UnitTable table;
    // The unit table must be filled first, since both the armies and the strength are worked out
    // from it.
    board.BuildUnitTable(tactic, UnitSelection::All, table);
    Armies armies;
    board.FormArmies(tactic, improved, table, armies);
    const int strength = board.ComputeTacticStrength(tactic, improved, table, false);
    // The sign carries the improved state: the same tactic is logged as a negative number once
    // improved.
    const int id = improved ? -tactic->GetStatId() : tactic->GetStatId();
    const int* a = armies.count;
    const int* c = armies.air;
    // The counters are read differently in the two branches. Here the four entries are separate
    // groups, so the total is their sum; in the other branch a[0] already includes a[1], so a[0] =
    // 3 and a[1] = 1 are logged as 1 and 2.
    if (IsAgeDependentTacticValue(tactic->GetTacticSecondValue())) {
        const int allArmies = a[0] + a[1] + a[2] + a[3];
        const int allAir = c[0] + c[1] + c[2] + c[3];
        t.Line("ET_TACTIC", {id, strength, allArmies, 0, allAir, 0});
        t.Line("ET_TACT_HUS", {strength, a[3], a[2], a[1], a[0], allAir});
    } else {
        t.Line("ET_TACTIC", {id, strength, a[1], a[0] - a[1], c[1], c[0] - c[1]});
    }
    for (const auto& leader : kArmyLeaders) {
        if (!board.HasLeader(leader[0])) continue;
        // The leader's share is the difference from the plain strength: 12 with him and 8 without
        // logs 4, then 12.
        const int withoutLeader = board.GetPlainTacticStrength(UnitSelection::All);
        t.Line(leader[1], {id, strength - withoutLeader, strength});
    }
}

void TraceCommonLines(BoardTracer& t, PlayerImage& board, bool endOfGame)
{
    t.Line("ET_RATES", {board.scienceRate, board.cultureRate, board.strength, board.colonizationBonus});
    t.Line("ET_STUFF", {board.science, board.culture, board.food, board.resources});
    const int turnMilitary = board.militaryBoost;
    // The turn's boost is taken out of the military total, so the line shows the standing number,
    // while the last two values are the actions still available.
    t.Line("ET_ACT", {board.GetCivilActionsTotal(), board.GetMilitaryActionsTotal() - turnMilitary,
                      board.GetCivilActions(), board.GetMilitaryActions()});
    if (!endOfGame) {
        // The turn's extra military actions that were used.
        const int used = std::max(0, turnMilitary - std::min(turnMilitary, board.GetMilitaryActions()));
        if (used > 0 || board.extraUnitResources > 0 || board.extraMilitaryScience > 0)
            t.Line("ET_EXMIL", {used, board.extraUnitResources, board.extraMilitaryScience, board.extraUrbanResources});
    }
    const int units = board.CountUnits();
    const int workers = board.CountProductionWorkers();
    const int urban = board.CountUrbanBuildings();
    // The first value is the sum of the five that follow: 6 in the bank, 1 free, 3 units, 6
    // workers and 2 urban make 18.
    t.Line("ET_YTOK", {board.yellowBank + board.freeWorkers + units + workers + urban, board.yellowBank,
                       board.freeWorkers, units, workers, urban});
    const int blue = board.CountBlueTokens();
    // Built stages count as blue tokens only while the wonder is unfinished; otherwise the share
    // is 0.
    const int wonderBlue = board.HasUnfinishedWonder() ? board.wonderStagesBuilt : 0;
    // The third value is what remains after bank and wonder: 16 tokens with 9 banked and 2 on the
    // wonder leave 5.
    t.Line("ET_BTOK", {blue, board.blueBank, blue - board.blueBank - wonderBlue, wonderBlue});
    t.Line("ET_HAPPY", {board.ComputeHappiness(false), board.happiness, board.GetRequiredHappiness(),
                        board.GetUprisingMargin()});
    // Skipped at the end of the game, where TraceBoard lists the hand card by card instead.
    if (!endOfGame) t.Line("ET_CHAND", {int(board.civilHand.size()), board.GetCivilHandLimit()});
    int specialAges[kSpecialTechCount] = {};
    for (int i = 0; i < kSpecialTechCount; ++i) {
        const CardDefinition* special = board.specialTechs[kSpecialTechOrder[i]];
        // An empty slot logs 0, the same value as a technology of age 0.
        specialAges[i] = special ? special->GetAge() : 0;
    }
    t.Line("ET_STATE", {board.leader, board.government, specialAges[0], specialAges[1], specialAges[2],
                        specialAges[3]});
}

void TraceAreas(GameTrace& trace, const PlayerImage& board)
{
    for (int area = 0; area < kAreaCount; ++area) {
        // An unset entry means no card in play for that age, which differs from a card in play
        // with a count of 0. A line is added for each area even when all its entries are unset.
        std::optional<int> slots[kAgeCount];
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& slot = board.Slot(area, age);
            if (slot.inPlay && slot.card) slots[age] = slot.count;
        }
        trace.AddSlotValuesLine(kAreaKeys[area], slots);
    }
}

void TraceEndOfTurnCards(GameSession& session, BoardTracer& t, Player& player, PlayerImage& board)
{
    const int unitResources = board.extraUnitResources;
    // The pair is used, then left: no unit resources remaining gives {1, 0}, any remaining gives
    // {0, 1}.
    if (board.sulkiroBonusGranted && board.HasLeader(CardKey::SULKIRO))
        t.Line("SULKIRO_RES", {unitResources < 1 ? 1 : 0, unitResources > 0 ? 1 : 0});
    if (board.HasLeader(CardKey::VORDANIK_THE_GREAT)) t.Line("VORDO_STR", {board.CountUnits()});
    if (board.sorivaneBonusGranted && board.HasLeader(CardKey::SORIVANE)) {
        const int urban = board.extraUrbanResources;
        t.Line("SORIL_RES", {urban < 1 ? 1 : 0, urban > 0 ? 1 : 0});
    }
    // The leader's start-of-actions effect is applied in every actions phase he leads.
    if (board.HasLeader(CardKey::TRENWYTH)) {
        // Splits a bonus of 2 into used and left. One remaining gives {1, 1}; three remaining are
        // capped at the bonus and give {0, 2}, so that resources from elsewhere are not credited
        // to this leader.
        if (unitResources < 2)
            t.Line("TRENU_RES", {2 - unitResources, unitResources});
        else
            t.Line("TRENU_RES", {0, 2});
    }
    if (const int granted = board.gundrellResources; granted > 0) {
        // The same split with a variable bonus, repeated as the third value: 3 granted and 1
        // remaining gives {2, 1, 3}, and 5 remaining gives {0, 3, 3}.
        if (unitResources < granted)
            t.Line("TOSGU_RES", {granted - unitResources, unitResources, granted});
        else
            t.Line("TOSGU_RES", {0, granted, granted});
    }
    session.TraceScienceBonuses(board);
    session.TraceCultureBonuses(board);
    const int militaryLeft = board.GetMilitaryActions();
    if (board.HasLeader(CardKey::IRMESTA_OF_TULM)) {
        t.Line("IRMESTA_STR", {board.ComputeIrmestaStrength(false)});
        ActionsLeftLine(t, "IRMESTA_MA", militaryLeft);
    }
    if (board.HasLeader(CardKey::VAUDREL_QUENDRAS) || board.HasLeader(CardKey::VAUDREL_QUENDRAS_2))
        ActionsLeftLine(t, "QUENDRAS_MA", militaryLeft);
    if (board.HasLeader(CardKey::DEBRANIL_SELMARDO)) ActionsLeftLine(t, "SELMU_MA", militaryLeft);
    if (board.HasLeader(CardKey::KEMBRALT_HORVANTE) || board.HasLeader(CardKey::KEMBRALT_HORVANTE_2)) {
        t.Line("KEMBO_STR", {2 * CountUnitKinds(board)});
        const int m = militaryLeft;
        // Divides two actions over three values that add up to 2. With m = 1 the line is {1, 1,
        // 0}, with 2 or 3 it is {0, 2, 0}, with 4 it is {0, 1, 1}, and from 5 on {0, 0, 2}.
        const int a = m < 2 ? 2 - m : 0;
        const int b = m <= 2 ? m : m == 3 ? 2 : m == 4 ? 1 : 0;
        t.Line("KEMBO_MA", {a, b, 2 - a - b});
    }
    if (board.halstrenOption == 1) {
        // Both bonuses are capped at 3 before the split: 5 unit resources and 1 science remaining
        // give {0, 3, 2, 1}.
        const int a = std::min(unitResources, 3);
        const int b = std::min(board.extraMilitaryScience, 3);
        t.Line("HALSU_RS_USE", {3 - a, a, 3 - b, b});
    }
    if (board.HasLeader(CardKey::TIRAKUN_OSTREFO) || board.HasLeader(CardKey::TIRAKUN_OSTREFO_2)) {
        // Stays at -999 when no other player has an image. A negative result otherwise means the
        // owner is stronger than all those compared.
        int greatest = -999;
        // Games under an earlier rules revision keep comparing with everyone in GetPlayers(), so
        // replaying them produces the same line as before.
        const bool seatedOnly = IsRulesRevisionAtLeast(session.GetRulesRevision(), kRevisionOstrefoTraceSeatedOnly);
        for (Player* other : seatedOnly ? session.GetSeatedPlayers() : session.GetPlayers())
            if (other != &player && other->GetImage())
                greatest = std::max(greatest, other->GetImage()->strength - board.strength);
        t.Line("OSTREFO_DIFF", {greatest});
    }
    if ((board.HasWonder(CardKey::OCEAN_LINER_SERVICE) || board.HasWonder(CardKey::OCEAN_LINER_SERVICE_2)) &&
        !board.linerUsed)
        t.Line("LINER_UNU", {board.yellowBank == 0 ? 1 : 0});
    if (board.HasWonder(CardKey::GREAT_WALL)) {
        const int infantry = board.CountInArea(Area::Infantry);
        const int artillery = board.CountInArea(Area::Artillery);
        t.Line("WALL_STR", {infantry + artillery, infantry, artillery});
    }
    if (board.HasLeader(CardKey::ESTRIVA_LOSKENDE)) t.Line("LOSKENDE_STR", {board.GetHighestAge(Area::Lab)});
    if (board.HasWonder(CardKey::FORBIDDEN_CITY)) {
        // d is the surplus of happiness over the need, negative when short. Happiness 2 against a
        // need of 5 with one free worker gives d = -3 and u = 3, logged as {2, 3, 1, 2, -3}: the
        // shortage capped at 2, the shortage, the free workers, the shortage they do not cover,
        // and d.
        const int d = board.happiness - PlayerImage::RequiredHappinessFor(board.yellowBank);
        const int u = std::max(-d, 0);
        const int w = board.freeWorkers;
        t.Line("FORC_HF", {std::min(u, 2), u, w, std::max(u - w, 0), d});
    }
    if (board.HasLeader(CardKey::FORNAVEL)) t.Line("FORVU_HF", {board.CountInArea(Area::Temple)});
    const bool basilica = board.HasWonder(CardKey::ST_PETERS_BASILICA) || board.HasWonder(CardKey::ST_PETERS_BASILICA_2);
    if (board.HasLeader(CardKey::PENDRIK_WOLTRIM)) {
        const int h = board.GetHighestAge(Area::Lab);
        // The basilica adds one only when there is something to add to: a highest lab age of 2
        // logs {2, 3}, while 0 logs {0, 0}.
        t.Line("WOLTRIM_HF", {h, h >= 1 && basilica ? h + 1 : h});
    }
    if (board.HasPact(CardKey::MILITARY_ALLIANCE)) t.ActorLine("PC_MA_STR", {3});
    // Only side B of this pact gets the line, whereas the alliance above is logged for any holder.
    if (board.IsPactSideB(CardKey::PROMISE_OF_MILITARY_PROTECTION)) t.ActorLine("PC_POMP_STR", {4});
    if (basilica) {
        const int n = board.CountHappinessSources();
        const int produced = board.ComputeHappiness(false);
        // Happiness beyond 8 is taken off the basilica's share: 4 sources with 10 produced leave
        // 2, and the share never drops below 0.
        t.Line("BASIL_HF", {n, produced <= 8 ? n : std::max(0, n - produced + 8)});
    }
}

}  // namespace

void GameSession::TraceBoard(Player* player, bool endOfGame)
{
    PlayerImage* board = player ? player->GetImage() : nullptr;
    // A missing player or board writes nothing and leaves the trace context untouched.
    if (!board) return;
    GameTrace& trace = GetTrace();
    // Must precede the first line, so that the whole final snapshot is filed under the scoring
    // age. At the end of a turn the context already set in the trace is kept.
    if (endOfGame) trace.SetContext(GameTrace::kScoringAge, GetRound(), player->GetSeatIndex());
    BoardTracer t(trace, *player);
    TraceCommonLines(t, *board, endOfGame);
    TraceAreas(trace, *board);
    const int completed = int(board->completedWonders.size());
    const int colonies = int(board->colonies.size());
    const int pacts = int(board->pacts.size());
    if (completed + colonies + pacts > 0 || board->HasUnfinishedWonder())
        t.Line("ET_OTH", {board->unfinishedWonder, completed, colonies, pacts});
    TraceTactic(t, *board);
    if (!endOfGame) {
        TraceEndOfTurnCards(*this, t, *player, *board);
        return;
    }
    // An empty hand entry still gets its line, with a null card.
    for (const CivilHandEntryRef& entry : board->civilHand) t.Line("EOG_CC", {entry ? entry->card : nullptr});
    for (const MilitaryHandEntry& entry : board->militaryHand) t.Line("EOG_MC", {entry.card});
}

}  // namespace Zov

// The impact events: the culture each formula gives over small boards, the
// rank scores with ties broken by turn order, the option's multiplier, and
// what applying the gains writes and changes.
#include <functional>

#include "game/rules/cards/CardIds.h"
#include "tests/game/session/EndRulesSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Each statId comes back in the trace lines that applying a gain writes: the 911 of
// IMPACT_OF_HAPPINESS is expected there. GOOD_HARVEST is loaded as an event for which no formula
// exists, and NEW_LANDS only serves as a colony to put on a board.
const char kImpactCards[] =
    "- {id: IMPACT_OF_INDUSTRY, age: 3, type: E, statId: 901}\n"
    "- {id: IMPACT_OF_AGRICULTURE, age: 3, type: E, statId: 902}\n"
    "- {id: IMPACT_OF_COMPETITION, age: 3, type: E, statId: 903}\n"
    "- {id: IMPACT_OF_PROGRESS, age: 3, type: E, statId: 904}\n"
    "- {id: IMPACT_OF_WONDERS, age: 3, type: E, statId: 905}\n"
    "- {id: IMPACT_OF_POPULATION, age: 3, type: E, statId: 906}\n"
    "- {id: IMPACT_OF_COLONIES, age: 3, type: E, statId: 907}\n"
    "- {id: IMPACT_OF_GOVERNMENT, age: 3, type: E, statId: 908}\n"
    "- {id: IMPACT_OF_ARCHITECTURE, age: 3, type: E, statId: 909}\n"
    "- {id: IMPACT_OF_STRENGTH, age: 3, type: E, statId: 910}\n"
    "- {id: IMPACT_OF_HAPPINESS, age: 3, type: E, statId: 911}\n"
    "- {id: IMPACT_OF_SCIENCE, age: 3, type: E, statId: 912}\n"
    "- {id: IMPACT_OF_TECHNOLOGY, age: 3, type: E, statId: 913}\n"
    "- {id: IMPACT_OF_BALANCE, age: 3, type: E, statId: 914}\n"
    "- {id: IMPACT_OF_VARIETY, age: 3, type: E, statId: 915}\n"
    "- {id: IMPACT_OF_MODERNIZATION, age: 3, type: E, statId: 916}\n"
    "- {id: IMPACT_OF_HARMONY, age: 3, type: E, statId: 917, effect: {generic_effects: [2]}}\n"
    "- {id: IMPACT_OF_CULTURE, age: 3, type: E, statId: 918}\n"
    "- {id: GOOD_HARVEST, age: 1, type: E, statId: 919}\n"
    "- {id: NEW_LANDS, age: 1, type: N, statId: 920}\n";

// Calls that set up seats come first in a test: ResetBoards and Resolve both work on the players
// that PlainBoards has created.
class ImpactTest : public EndRulesTest {
protected:
    void SetUp() override { LoadMilitaryCards(kImpactCards); }

    // Fresh boards for every seat.
    void ResetBoards()
    {
        // The same new image goes to the player and to the table. If only one of them got it, the
        // table and the player would look at different boards. Anything kept outside the image,
        // such as a player's flags, is left as it was.
        for (int seat = 0; seat < int(players.size()); ++seat) {
            P(seat).SetImage(new PlayerImage());
            Board(seat).yellowBank = 18;
            session->GetTable()->SetPlayerImage(seat, P(seat).GetImage());
        }
    }
    // With apply left false this only computes the gains. The result holds the culture in the
    // order of the gains, and each gain is checked to belong to the seat of its index, so the
    // expected lists can be read by seat. An event without a formula yields an empty list, not a
    // list of zeros.
    std::vector<int> Resolve(const char* id, bool apply = false)
    {
        GameSession::ImpactGains gains;
        session->ResolveImpactEvent(gains, Military(id), apply);
        std::vector<int> culture;
        for (size_t i = 0; i < gains.size(); ++i) {
            EXPECT_EQ(gains[i].player, &P(int(i))) << "seat order";
            culture.push_back(gains[i].culture);
        }
        return culture;
    }
    void Wonder(int seat, const char* id, int age) { Board(seat).completedWonders.push_back(Card(id, "W", age)); }
};

// Declared ahead because the setup function in FormulaCase takes a FormulaTest by reference before
// that class is defined.
class FormulaTest;

// One row of a formula table: the card, what to put on the fresh boards, and the culture expected
// for each seat in order. An empty culture list means that the card gives no gains at all.
struct FormulaCase {
    const char* card;
    std::function<void(FormulaTest&)> setUp;
    std::vector<int> culture;
};

class FormulaTest : public ImpactTest {
protected:
    // The boards are renewed before every case, so a case never sees the cards or workers of the
    // one before it. The card id is printed on failure because all the cases share this one
    // expectation.
    void Check(const std::vector<FormulaCase>& cases)
    {
        for (const FormulaCase& c : cases) {
            ResetBoards();
            c.setUp(*this);
            EXPECT_EQ(Resolve(c.card), c.culture) << c.card;
        }
    }

public:
    // What the cases set up their boards with.
    using ImpactTest::Board;
    using ImpactTest::Card;
    using ImpactTest::Develop;
    using ImpactTest::Military;
    using ImpactTest::Wonder;
};

TEST_F(FormulaTest, EveryMeasureOfThreeBoards)
{
    // Three seats must exist before Check, which replaces the boards of existing players but
    // creates no players.
    PlainBoards(3);
    Check({
        {CardIds::IMPACT_OF_INDUSTRY,
         [](FormulaTest& t) {
             // Seat 0 has two workers making 1 and one making 2, so 2 x 1 + 1 x 2 = 4.
             t.Develop(0, t.Card("BRONZE", "mine", 0, ", effect: {R: 1}"), 2);
             t.Develop(0, t.Card("IRON", "mine", 1, ", effect: {R: 2}"), 1);
             // The railroad counts one more mine in the highest slot in use.
             t.Develop(2, t.Card("COAL", "mine", 2, ", effect: {R: 3}"), 1);
             // The single worker on COAL makes 3 and the railroad adds another 3, hence 6 for seat
             // 2.
             t.Wonder(2, CardIds::TRANSCONTINENTAL_RAILROAD, 2);
         },
         {4, 0, 6}},
        {CardIds::IMPACT_OF_COMPETITION,
         [](FormulaTest& t) {
             // Arenas and military units count their age once per worker: 2 x 1 for the arena and
             // 1 x 2 for the infantry give 4. Four workers on an age 0 unit are still worth 0, and
             // one air force of age 3 is worth 3.
             t.Develop(0, t.Card("CIRCUS", "arena", 1), 2);
             t.Develop(0, t.Card("RIFLEMEN", "inf", 2), 1);
             t.Develop(1, t.Card("WARRIORS", "inf", 0), 4);
             t.Develop(2, t.Card("AIR_FORCES", "air", 3), 1);
         },
         {4, 0, 3}},
        {CardIds::IMPACT_OF_PROGRESS,
         [](FormulaTest& t) {
             // The ages of the government and the special technology are added and doubled: (2 +
             // 1) x 2 = 6. A government of age 0 adds nothing.
             t.Board(0).government = t.Card("REPUBLIC", "G", 2);
             t.Board(0).PutCardInPlay(t.Card("NAVIGATION", "expl", 1));
             t.Board(1).government = t.Card("DESPOTISM", "G", 0);
         },
         {6, 0, 0}},
        {CardIds::IMPACT_OF_WONDERS,
         [](FormulaTest& t) {
             // Older wonders are worth more. The figures fit 5 less the age for each wonder: 5 + 4
             // + 2 = 11 for seat 0, and 2 for the single age 3 wonder of seat 1.
             t.Wonder(0, "PYRAMIDS", 0);
             t.Wonder(0, "GREAT_LIBRARY", 1);
             t.Wonder(0, "INTERNET", 3);
             t.Wonder(1, "FAST_FOOD_CHAINS", 3);
         },
         {11, 2, 0}},
        {CardIds::IMPACT_OF_POPULATION,
         [](FormulaTest& t) {
             // Each worker above ten is worth 2. Exactly ten gives 0, the 9 free and 2 placed
             // workers of seat 1 make 11 and give 2, and fifteen give 10.
             t.Board(0).freeWorkers = 10;
             t.Board(1).freeWorkers = 9;
             t.Develop(1, t.Card("BRONZE", "mine", 0), 2);  // workers on the grid count too
             t.Board(2).freeWorkers = 15;
         },
         {0, 2, 10}},
        {CardIds::IMPACT_OF_COLONIES,
         [](FormulaTest& t) {
             // Three culture for each colony, and the same colony card held twice counts twice.
             t.Board(0).colonies = {t.Military("NEW_LANDS"), t.Military("NEW_LANDS")};
             t.Board(2).colonies = {t.Military("NEW_LANDS")};
         },
         {6, 0, 3}},
        {CardIds::IMPACT_OF_GOVERNMENT,
         [](FormulaTest& t) {
             // Spent actions count like the ones still available. A civil action is worth 2 and a
             // military action 1: seat 0 has (4 + 1) x 2 + 2 = 12.
             t.Board(0).civilActions = 4, t.Board(0).usedCivilActions = 1;
             t.Board(0).militaryActions = 2, t.Board(0).usedMilitaryActions = 0;
             t.Board(1).civilActions = 0, t.Board(1).militaryActions = 0;
             // One civil action and three spent military actions give 2 + 3 = 5, although no
             // military action is left.
             t.Board(2).civilActions = 1, t.Board(2).usedMilitaryActions = 3, t.Board(2).militaryActions = 0;
         },
         {12, 0, 5}},
        {CardIds::IMPACT_OF_ARCHITECTURE,
         [](FormulaTest& t) {
             // Age times workers over the urban buildings: 1 x 2 + 2 x 1 + 1 x 3 = 7. The three
             // workers of seat 1 stand on an age 0 temple and give 0.
             t.Develop(0, t.Card("SCIENTIFIC_METHOD", "lab", 2), 1);
             t.Develop(0, t.Card("THEOLOGY", "temple", 1), 2);
             t.Develop(0, t.Card("MOVIES", "theater", 3), 1);
             t.Develop(1, t.Card("RELIGION", "temple", 0), 3);
         },
         {7, 0, 0}},
        {CardIds::IMPACT_OF_BALANCE,
         [](FormulaTest& t) {
             // Only the lowest of the four rates matters, and it is doubled. Seat 0 has 3 as its
             // lowest and gets 6; seat 1 gets 4 from its science of 2, however high the other
             // three are.
             PlayerImage& b = t.Board(0);
             b.scienceRate = 5, b.cultureRate = 3, b.foodRate = 4, b.resourceRate = 6;
             t.Board(1).scienceRate = 2, t.Board(1).cultureRate = 9, t.Board(1).foodRate = 9;
             t.Board(1).resourceRate = 9;
             t.Board(2).scienceRate = 0;
         },
         {6, 4, 0}},
        {CardIds::IMPACT_OF_VARIETY,
         [](FormulaTest& t) {
             // Two culture for each kind: lab, temple, infantry and the special technology make
             // four kinds, so 8.
             t.Develop(0, t.Card("PHILOSOPHY", "lab", 0), 1);
             t.Develop(0, t.Card("RELIGION", "temple", 0), 1);
             t.Develop(0, t.Card("THEOLOGY", "temple", 1), 2);  // one kind
             t.Develop(0, t.Card("WARRIORS", "inf", 0), 1);
             t.Develop(0, t.Card("KNIGHTS", "cav", 1), 0);  // no unit: no kind
             t.Board(0).PutCardInPlay(t.Card("NAVIGATION", "expl", 1));
         },
         {8, 0, 0}},
        {CardIds::IMPACT_OF_MODERNIZATION,
         [](FormulaTest& t) {
             // Each worker gives the age of its card less one, on farms, units and urban buildings
             // alike: 3 x 1 + 2 x 2 + 5 x 0 = 7. The five workers on the age 1 lab therefore add
             // nothing.
             t.Develop(0, t.Card("SELECTIVE_BREEDING", "farm", 2), 3);
             t.Develop(0, t.Card("MODERN_INFANTRY", "inf", 3), 2);
             t.Develop(0, t.Card("ALCHEMY", "lab", 1), 5);
             t.Develop(1, t.Card("COMPUTERS", "lab", 3), 1);
         },
         {7, 2, 0}},
        {CardIds::IMPACT_OF_HARMONY,
         [](FormulaTest& t) {
             // The figures fit twice the smallest of the three groups of workers, here 3 military,
             // 5 farming and 2 urban: 2 x 2 = 4. Seat 1 has infantry only, so its smallest group
             // is empty and it gets 0.
             t.Develop(0, t.Card("WARRIORS", "inf", 0), 3);
             t.Develop(0, t.Card("AGRICULTURE", "farm", 0), 5);
             t.Develop(0, t.Card("PHILOSOPHY", "lab", 0), 2);
             t.Develop(1, t.Card("WARRIORS", "inf", 0), 3);
         },
         {4, 0, 0}},
        {CardIds::IMPACT_OF_TECHNOLOGY,
         [](FormulaTest& t) {
             // The age of the last age to play (III here): grid, special technologies, government.
             t.Develop(0, t.Card("OIL", "mine", 3), 0);
             // Four culture for each card of that age: the mine, the lab and the government give
             // 12. The mine counts without a worker on it, and the two workers of seat 1 on an age
             // 2 mine give nothing.
             t.Develop(0, t.Card("COMPUTERS", "lab", 3), 1);
             t.Board(0).government = t.Card("DEMOCRACY", "G", 3);
             t.Develop(1, t.Card("COAL", "mine", 2), 2);
         },
         {12, 0, 0}},
        {CardIds::GOOD_HARVEST, [](FormulaTest&) {}, {}},
    });
}

TEST_F(FormulaTest, RecalculatedMeasuresFollowTheCardsInPlay)
{
    PlainBoards(3);
    Check({
        // Food production, with 4 more when it exceeds the consumption.
        {CardIds::IMPACT_OF_AGRICULTURE,
         [](FormulaTest& t) {
             // Both seats produce 2 x 2 = 4 food. Seat 0 consumes less and gets 4 + 4 = 8; seat 1
             // consumes exactly 4, which does not exceed it, so it stays at 4.
             t.Develop(0, t.Card("IRRIGATION", "farm", 1, ", effect: {F: 2}"), 2);
             t.Develop(1, t.Card("IRRIGATION", "farm", 1, ", effect: {F: 2}"), 2);
             t.Board(1).yellowBank = 4;  // consumes 4
         },
         {8, 4, 0}},
        // Twice the happiness (at most 16) less twice the discontent workers.
        {CardIds::IMPACT_OF_HAPPINESS,
         [](FormulaTest& t) {
             // Two workers with 4 faces each make 8, which doubled is just the limit of 16.
             t.Develop(0, t.Card("THEOLOGY", "temple", 1, ", effect: {H: 4}"), 2);
             t.Board(1).yellowBank = 9;  // 3 happy faces wanted, none there
             // Two faces cover what a bank of 12 asks for, so nothing is deducted and seat 2 gets
             // 2 x 2 = 4. Seat 1 shows that a gain can be negative: 0 - 2 x 3 = -6.
             t.Develop(2, t.Card("RELIGION", "temple", 0, ", effect: {H: 1}"), 2);
             t.Board(2).yellowBank = 12;
         },
         {16, -6, 4}},
    });
}

// --- rank scores ---------------------------------------------------------------------------------

struct RankCase {
    int players;
    // The seat whose turn it is. Ties are settled by walking the seats from here, wrapping round
    // after the last.
    int turnSeat;
    const char* card;
    // One value for each seat; there must be as many as there are players, since the test indexes
    // them by seat.
    std::vector<int> values;
    std::vector<int> culture;
};

class RankTest : public ImpactTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankTest, HighestGetsTheTopValueAndTiesGoByTurnOrder)
{
    const RankCase& c = GetParam();
    PlainBoards(c.players);
    session->SetTurnPlayer(&P(c.turnSeat));
    for (int seat = 0; seat < c.players; ++seat) {
        PlayerImage& b = Board(seat);
        // The same value goes into all three ratings, so one test body serves the strength,
        // science and culture cards; the card decides which rating is read.
        b.strength = b.scienceRate = b.cultureRate = c.values[size_t(seat)];
    }
    EXPECT_EQ(Resolve(c.card), c.culture);
}

// The expected values go down in equal steps to 0 for the last rank: 14, 7, 0 with three players,
// 15, 10, 5, 0 with four and 10, 0 with two. When all four have 3 and seat 2 is on turn, the order
// is 2, 3, 0, 1, so seat 2 gets 15, seat 3 gets 10, seat 0 gets 5 and seat 1 nothing.
INSTANTIATE_TEST_SUITE_P(
    Ranks, RankTest,
    ::testing::Values(
        // The 9 gets 14; of the two 5s the one met first from the turn player is the higher.
        RankCase{3, 0, CardIds::IMPACT_OF_STRENGTH, {5, 5, 9}, {7, 0, 14}},
        RankCase{3, 1, CardIds::IMPACT_OF_STRENGTH, {5, 5, 9}, {0, 7, 14}},
        RankCase{3, 2, CardIds::IMPACT_OF_STRENGTH, {5, 5, 9}, {7, 0, 14}},
        RankCase{4, 3, CardIds::IMPACT_OF_SCIENCE, {1, 4, 3, 2}, {0, 15, 10, 5}},
        RankCase{4, 2, CardIds::IMPACT_OF_SCIENCE, {3, 3, 3, 3}, {5, 0, 15, 10}},
        RankCase{2, 1, CardIds::IMPACT_OF_CULTURE, {4, 4}, {0, 10}},
        RankCase{2, 0, CardIds::IMPACT_OF_CULTURE, {1, 6}, {0, 10}}));

// --- the multiplier and applying -----------------------------------------------------------------

TEST_F(ImpactTest, TheMultiplierScalesWhatIsShownAppliedAndJudged)
{
    config->ruleOptions = new Vesk::ConfigMapping();
    config->ruleOptions->Set("impactMultiplier", new Vesk::ConfigScalar(2));
    PlainBoards(2);
    // One worker above ten gives 2 and two give 4; the multiplier of 2 turns these into 4 and 8.
    Board(0).freeWorkers = 11;
    Board(1).freeWorkers = 12;
    Board(1).culture = 1;
    // The first call must leave the boards alone. Had it applied its gains too, seat 1 would end
    // at 1 + 8 + 8 = 17 instead of the 9 expected below.
    EXPECT_EQ(Resolve(CardIds::IMPACT_OF_POPULATION), (std::vector<int>{4, 8}));
    EXPECT_EQ(Resolve(CardIds::IMPACT_OF_POPULATION, true), (std::vector<int>{4, 8}));
    EXPECT_EQ(Board(0).culture, 4);
    EXPECT_EQ(Board(1).culture, 9);
    // The flag goes to the seat with the highest gain, whether or not it is the local player; the
    // achievement needs both.
    EXPECT_TRUE(P(1).HasFlag(Vesk::String("populationMatters")));
    EXPECT_FALSE(P(0).HasFlag(Vesk::String("populationMatters")));
    // The local player (seat 0) was not the best: no achievement.
    EXPECT_TRUE(outcome.With("inc first_impact_won").empty());
}

TEST_F(ImpactTest, ApplyingLogsTracesAndNeverTakesCultureBelowZero)
{
    PlainBoards(2);
    Board(0).yellowBank = 9;  // three discontent workers
    Board(0).culture = 4;
    Develop(1, Card("THEOLOGY", "temple", 1, ", effect: {H: 4}"), 1);
    Board(1).culture = 2;
    // Setting up the boards may write lines of its own, so only what comes after these counts is
    // compared.
    const int log = LogCount();
    const int trace = TraceCount();
    EXPECT_EQ(Resolve(CardIds::IMPACT_OF_HAPPINESS, true), (std::vector<int>{-6, 8}));
    // Four less six would be -2, but the board stops at 0.
    EXPECT_EQ(Board(0).culture, 0);
    EXPECT_EQ(Board(1).culture, 10);
    const std::string p0 = P(0).GetName().CStr(), p1 = P(1).GetName().CStr();
    // The log gives the full -6 even though only 4 culture could be taken. There is one line for
    // each seat, in seat order.
    EXPECT_EQ(LogFrom(log),
              (std::vector<std::string>{"log-event-gain-culture|" + p0 + "|-6", "log-event-gain-culture|" + p1 + "|8"}));
    // The fourth field is the seat, 911 is the statId of the card, and the last field is the same
    // unclipped gain as in the log.
    EXPECT_EQ(TraceFrom(trace), (std::vector<std::string>{"0 0 -1 0 E3_IMP 911 0 -6", "0 0 -1 1 E3_IMP 911 0 8"}));
}

TEST_F(ImpactTest, TheUniqueBestLocalPlayerEarnsTheAchievementOutsideHotSeatGames)
{
    PlainBoards(3);
    // The gains are 8, 4 and 0, so seat 0, the local player, is alone at the top.
    Board(0).freeWorkers = 14;
    Board(1).freeWorkers = 12;
    Resolve(CardIds::IMPACT_OF_POPULATION, true);
    EXPECT_EQ(outcome.With("inc first_impact_won").size(), 1u);
    EXPECT_TRUE(P(0).HasFlag(Vesk::String("populationMatters")));

    // A shared highest value: nobody is the best.
    ResetBoards();
    Board(0).freeWorkers = 14;
    Board(2).freeWorkers = 14;
    Resolve(CardIds::IMPACT_OF_POPULATION, true);
    // The recorded outcomes pile up over the whole test, so a count still at 1 means that this
    // round added none.
    EXPECT_EQ(outcome.With("inc first_impact_won").size(), 1u);
    // Seat 2 is checked because seat 0 already earned the flag in the first round, and new boards
    // do not take a player's flag away.
    EXPECT_FALSE(P(2).HasFlag(Vesk::String("populationMatters")));

    // Hot seat: no achievement for anyone.
    session->SetGameKind(GameSession::kHotSeat);
    ResetBoards();
    // Seat 0 is again the only best player, so the game kind alone keeps the count at 1.
    Board(0).freeWorkers = 14;
    Resolve(CardIds::IMPACT_OF_POPULATION, true);
    EXPECT_EQ(outcome.With("inc first_impact_won").size(), 1u);
}

// The culture counts in the feat's culture counter; games of older builds
// counted it as resources.
TEST_F(ImpactTest, ColoniesAlsoCountTowardsTheColonyFeat)
{
    // The last two rows stand on either side of the revision that moved the count. Two colonies at
    // 3 culture each make the 6, which must appear in exactly one of the two counters.
    const struct {
        int revision;
        int resources, culture;
    } cases[] = {
        {kNewestRulesRevision, 0, 6},
        {kRevisionImpactColonyCultureCounted, 0, 6},
        {kRevisionImpactColonyCultureCounted - 1, 6, 0},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.revision);
        // The fixture already provides a session for the first row. Later rows need a new one, or
        // the counters would carry over the 6 of the row before.
        if (!first) RenewSession();
        first = false;
        config->rulesRevision = c.revision;
        PlainBoards(2);
        Board(0).colonies = {Military("NEW_LANDS"), Military("NEW_LANDS")};
        Resolve(CardIds::IMPACT_OF_COLONIES, true);
        EXPECT_EQ(P(0).GetColonyCountA(), c.resources);
        EXPECT_EQ(P(0).GetColonyCountB(), c.culture);
        // Seat 1 holds no colony, so neither counter may move for it.
        EXPECT_EQ(P(1).GetColonyCountA() + P(1).GetColonyCountB(), 0);
    }
}

TEST_F(ImpactTest, AnUnknownCardGivesNothingAndLogsNothing)
{
    PlainBoards(2);
    const int log = LogCount();
    // The card itself is loaded; what it lacks is a formula. Even with apply set there is no gain
    // entry for any seat, and so nothing to log.
    EXPECT_TRUE(Resolve(CardIds::GOOD_HARVEST, true).empty());
    EXPECT_EQ(LogCount(), log);
}

}  // namespace
}  // namespace sessiontest

// The position evaluation as a whole: determinism, the opponent cache,
// the corrections and the resignation score.
#include <cmath>

#include "game/rules/cards/CardIds.h"
#include "game/ai/eval/PositionEvaluation.h"
#include "game/ai/eval/PositionState.h"
#include "game/ai/eval/Resignation.h"
#include "game/rules/image/PlayerImagePool.h"
#include "game/tablemodel/CardRowModel.h"
#include "tests/game/ai/eval/EvalTestSupport.h"

namespace evaltest {
namespace {

// A leader of the card data for each age's deck.
const char* const kDeckLeaders[] = {Zov::CardIds::TUTOR_A, Zov::CardIds::SERRAVIN, Zov::CardIds::BRESKO,
                                    Zov::CardIds::QUELMARO};

using Zov::AI::EvaluatePosition;
using Zov::AI::EventProbabilityMap;

// Runs EvaluatePosition on a complete two-seat position and checks properties of the result
// instead of exact totals. SetUp builds boards, hands, decks, event maps and a card row and hangs
// them on the node; Evaluate then runs the evaluation and insists on a finite value. The cases
// change the seats, session or node between two runs and compare the results, or look at what the
// run left in the opponent cache, the profiler and the debug text. With the last argument true,
// EvaluatePosition returns a resignation score, which is also tested alone through
// ResignationFromStanding and CountingOpponents.
class PositionEvaluationTest : public EvalTest {
protected:
    void SetUp() override
    {
        EvalTest::SetUp();
        // The grid has to exist before Board, which develops cards out of it, and Reset has to
        // come before Board so that it does not wipe the new values.
        MakeGrid();
        for (PlayerImage& im : seats) im.Reset();
        Board(seats[0], 2, 1);
        Board(seats[1], 3, 2);
        // Board gave this seat 4 culture and strength 2. Raising them puts it ahead of seat 0 and
        // gives it strength beyond its two infantry.
        seats[1].culture = 14;
        seats[1].strength = 9;

        session.age = 1;
        session.round = 4;
        session.active = 0;
        for (int age = 1; age <= 3; ++age) {
            std::vector<const CardDefinition*> deck;
            // The decks grow with age: 10, 14 and 18 action cards, and with the farm, wonder and
            // leader 13, 17 and 21 in all.
            for (int i = 0; i < 6 + 4 * age; ++i)
                deck.push_back(cards.Action(("DECK_" + std::to_string(age) + "_" + std::to_string(i)).c_str(), age, 1));
            deck.push_back(farm[age]);
            deck.push_back(cards.Wonder(("DECK_WONDER_" + std::to_string(age)).c_str(), age, "3, 3"));
            deck.push_back(cards.Leader(kDeckLeaders[age], age));
            session.civilDecks[age] = deck;
        }
        const MilitaryCardDefinition* spy = Mil("SPY", 1, "A", "PC: 1");
        session.unseen[{0, 1}] = {spy, Mil("DEFENCE_1", 1, "B"), Mil("RAIDERS", 1, "E"), Tactic("LEGION", 1, "2, 0, 0", 3, 1)};
        // The military deck holds the same four cards that are listed as unseen, so the two
        // sources agree.
        session.militaryDecks[1] = session.unseen[{0, 1}];
        seats[1].AddMilitaryCardToHand(Mil("DEFENCE_1", 1, "B"), -1);
        seats[0].AddMilitaryCardToHand(Mil("DEVELOPMENT_OF_SCIENCE", 0, "E"), -1);
        seats[0].AddCardToHand(lab[1], false, -1);
        seats[0].AddCardToHand(cards.Action("RICH_LAND_1", 1, 2), false, -1);

        current[Mil("DEVELOPMENT_OF_CRAFTS", 0, "E")] = 0.5f;
        current[Mil("RAIDERS", 1, "E")] = 0.25f;
        future[Mil("NEW_DEPOSITS", 1, "E")] = 0.4f;
        future[Mil("A_TERRITORY", 1, "N", "IC: 2")] = 0.3f;
        // The node stores addresses, which is why the maps, the row and the profiler are members
        // of the fixture and not locals of SetUp.
        node.currentEvents = &current;
        node.futureEvents = &future;
        node.currentEventCount = 2;
        node.futureEventCount = 3;
        row.SetCard(4, mine[1]);
        row.SetCard(7, cards.Wonder("ROW_WONDER", 1, "4, 4"));
        row.SetCard(9, cards.Leader("TASMIRO_DA_JOLBREK", 1));
        node.cardRow = &row;
        node.profiler = &profiler;
    }

    // Fills a small age 0 board. The food and resource rates equal the workers on farms and mines,
    // and the strength equals the infantry count, so the image agrees with its own cards.
    void Board(PlayerImage& im, int workers, int units)
    {
        Develop(im, farm[0], workers);
        Develop(im, mine[0], workers);
        Develop(im, lab[0], 1);
        Develop(im, temple[0], 1);
        Develop(im, inf[0], units);
        im.government = cards.Civil("{id: DESPOTISM, age: 0, type: G, effect: {I: 4, M: 2}}");
        im.resourceRate = workers;
        im.foodRate = workers;
        im.scienceRate = 1;
        im.cultureRate = 1;
        im.happiness = 1;
        im.strength = units;
        im.yellowBank = 12;
        im.blueBank = 14;
        im.freeWorkers = 1;
        im.resources = 3;
        im.food = 2;
        im.science = 2;
        im.culture = 4;
    }

    // Returns the ordinary value, not the resignation score. The finite check runs on each call,
    // so cases that ignore the result still test something.
    float Evaluate(bool outside = false, bool before = false, bool refresh = true)
    {
        const float v = EvaluatePosition(node, outside, before, refresh, false);
        EXPECT_TRUE(std::isfinite(v));
        return v;
    }

    EventProbabilityMap current;
    EventProbabilityMap future;
    Zov::CardRowImage row;
    CountingProfiler profiler;
};

TEST_F(PositionEvaluationTest, SameNodeSameValue)
{
    // All twelve combinations of the two flags and three levels are run twice. The first run
    // refreshes the opponent cache, so the second starts from a different cache and must still
    // match exactly.
    for (bool before : {false, true}) {
        for (bool outside : {false, true}) {
            for (int level : {0, 1, 2}) {
                node.level = level;
                const float a = Evaluate(outside, before);
                const float b = Evaluate(outside, before);
                EXPECT_EQ(a, b) << before << outside << level;
            }
        }
    }
}

TEST_F(PositionEvaluationTest, IndependentOfHowAndInWhichOrderBoardsWereCopied)
{
    const float original = Evaluate();
    // Copies made in the other seat order, one of them into a reused pooled image
    Zov::PlayerImagePool pool;
    // The pooled image is left dirty on purpose, with a scratch value and a leader that seat 1
    // does not have. Anything CopyFromPool failed to overwrite would change the value or the dump
    // below.
    PlayerImage* stale = new PlayerImage(seats[1]);
    stale->spornalScratch = 3;
    stale->leader = cards.Leader("FERNOT_PUVO", 2);
    pool.Put(stale);  // the pool holds the only reference
    Vesk::RefPtr<PlayerImage> source(new PlayerImage(seats[1]));
    Vesk::RefPtr<PlayerImage> second = PlayerImage::CopyFromPool(pool, source);
    // The same address proves that the image was reused and not newly allocated, without which the
    // stale contents would test nothing.
    EXPECT_EQ(second.Get(), stale);
    Vesk::RefPtr<PlayerImage> first(new PlayerImage(seats[0]));
    // Copying the node keeps its level, events, row and cache; the two board pointers are all that
    // differs.
    EvaluationNode copy = node;
    copy.images[0] = first.Get();
    copy.images[1] = second.Get();
    EXPECT_EQ(EvaluatePosition(copy, false, false, true, false), original);
    // The evaluation changed none of the boards it read
    EXPECT_EQ(imagetest::Dump(*copy.images[0]), imagetest::Dump(seats[0]));
    EXPECT_EQ(imagetest::Dump(*copy.images[1]), imagetest::Dump(seats[1]));
}

TEST_F(PositionEvaluationTest, EveryTimedPartIsClosed)
{
    Evaluate();
    EXPECT_EQ(profiler.begun[Zov::AI::ProfileCategory::Evaluate], 1);
    EXPECT_GT(profiler.begun[Zov::AI::ProfileCategory::Cards], 0);
    EXPECT_GT(profiler.begun[Zov::AI::ProfileCategory::Events], 0);
    // The open count of each category has to return to zero, so a part that begins and leaves
    // early without ending is caught.
    for (const auto& [category, open] : profiler.open) EXPECT_EQ(open, 0) << category;
}

TEST_F(PositionEvaluationTest, UnchangedOpponentReusesItsCachedStrengthEstimate)
{
    Evaluate(false, false, true);  // the root writes the cache
    // Slot 0 of the cache belongs to seat 1, the first opponent. Its summary has to equal one
    // built afresh from that seat's board.
    EXPECT_TRUE(caches[0].summary.Equals([this] {
        PlayerSummary s;
        s.Build(seats[1]);
        return s;
    }()));
    const int cachedGain = caches[0].strengthGain;

    profiler.begun.clear();
    Evaluate(false, false, false);
    // The number of timed card parts stands in for the work done. With a valid cache this is the
    // baseline; a discarded estimate adds exactly one.
    const int reused = profiler.begun[Zov::AI::ProfileCategory::Cards];

    // Changing only the opponent's leader forces a fresh estimate, and an
    // evaluation that does not refresh leaves the cache alone
    seats[1].leader = cards.Leader("HESKU_VORLU", 1);
    profiler.begun.clear();
    Evaluate(false, false, false);
    EXPECT_EQ(profiler.begun[Zov::AI::ProfileCategory::Cards], reused + 1);
    // The cache still shows no leader, as it did at the refresh, although the evaluation saw the
    // new one.
    EXPECT_EQ(caches[0].leader, nullptr);
    EXPECT_EQ(caches[0].strengthGain, cachedGain);
}

TEST_F(PositionEvaluationTest, CivilActionsLeftCostByLevelButNotInTheFinalRound)
{
    struct Case {
        int level;
        bool finalRound;
        float perAction;
    };
    // Level 1 again lies a fifth of the way between the others: 1.5 + 0.2 * (0.5 - 1.5) = 1.3. The
    // final round lowers the level 2 cost from 0.5 to 0.1.
    for (const Case& c : {Case{0, false, 1.5f}, Case{1, false, 1.3f}, Case{2, false, 0.5f}, Case{2, true, 0.1f}}) {
        node.level = c.level;
        session.finalRound = c.finalRound;
        seats[0].civilActions = 3;
        seats[0].usedCivilActions = 1;
        const float three = Evaluate();
        // Spending one keeps the total the summary reads: only the penalty moves
        seats[0].civilActions = 2;
        seats[0].usedCivilActions = 2;
        // An unspent action lowers the value, so moving one from left to used raises it by the
        // cost of a single action.
        EXPECT_NEAR(Evaluate() - three, c.perAction, 1e-3) << c.level << " " << c.finalRound;
    }
}

TEST_F(PositionEvaluationTest, FiniteForEmptyDecksAndLoneSeats)
{
    session.civilDecks.clear();
    session.militaryDecks.clear();
    session.unseen.clear();
    for (int age : {0, 1, 2, 3, 4}) {
        session.age = age;
        session.finalRound = age == 4;
        for (bool before : {false, true}) Evaluate(false, before);
    }
    UseSeats(1);
    // With a single seat there is no opponent to remember, and the evaluation has to cope with a
    // null cache. Age 4 and the final round remain set from the loop above.
    node.opponentCache = nullptr;
    for (int level : {0, 1, 2}) {
        node.level = level;
        Evaluate();
        Evaluate(true, true);
        EXPECT_TRUE(std::isfinite(EvaluatePosition(node, false, true, true, true)));
    }
}

TEST_F(PositionEvaluationTest, MoreCultureIsBetter)
{
    for (int level : {0, 1, 2}) {
        node.level = level;
        seats[0].culture = 4;
        const float before = Evaluate();
        seats[0].culture = 14;
        EXPECT_GT(Evaluate(), before) << level;
        // And an opponent's culture counts against
        seats[1].culture = 30;
        const float richer = Evaluate();
        // The culture goes back to 14 before the comparison, which also gives the next level the
        // same starting position.
        seats[1].culture = 14;
        EXPECT_LT(richer, Evaluate()) << level;
    }
}

// --- resignation -----------------------------------------------------------------

TEST(ResignationTest, GatesAndScore)
{
    using Zov::AI::ResignationFromStanding;
    using Zov::AI::ResignationStanding;
    ResignationStanding s;
    s.myValue = 0;
    s.minOpponent = 30;
    s.myNow = 0;
    s.minNow = 10;
    s.strength = 8;
    s.strengthFuture = 6;
    s.roundsLeftInGame = 19;  // D' = 20: margin 4, divisor max(22 + 55 - 88, 20) = 20
    Vesk::String line;
    // The strength factor is 1.5 to the power 0.75, about 1.355, and the mean of base and
    // baseShort is 15, which over the divisor gives 0.75. The score is about 1.02.
    const float expected = std::pow((6.0f + 6.0f) / 8.0f, 0.75f) * ((20.0f + 10.0f) * 0.5f) / 20.0f;
    EXPECT_NEAR(ResignationFromStanding(s, &line), expected, 1e-5);
    EXPECT_STREQ(line.CStr(), "\nAI RESIGNATION PARAMS - baseShort:10.00, base:20.00, str:8.00, strFut:6.00");

    struct Gate {
        const char* what;
        void (*change)(ResignationStanding&);
    };
    // Each change puts one value exactly on its limit, so the limits themselves must already give
    // 0. The strength margin is 4 for this standing.
    const Gate gates[] = {
        {"a gap of exactly 15", [](ResignationStanding& x) { x.minOpponent = 15; }},
        {"not behind now", [](ResignationStanding& x) { x.myNow = 10; }},
        {"strength deficit equal to the margin", [](ResignationStanding& x) { x.strength = 4; }},
        {"projected deficit equal to the margin", [](ResignationStanding& x) { x.strengthFuture = 4; }},
    };
    for (const Gate& g : gates) {
        // A fresh copy for each gate leaves the other conditions met, so the zero can be put down
        // to that gate. No text may be written either.
        ResignationStanding t = s;
        g.change(t);
        Vesk::String none;
        EXPECT_EQ(ResignationFromStanding(t, &none), 0.0f) << g.what;
        EXPECT_TRUE(none.IsEmpty()) << g.what;
    }
    // The margin grows as the game nears its end
    ResignationStanding late = s;
    late.roundsLeftInGame = 1;  // D' = 2: margin 13
    // The strength deficit of 8 passed the margin of 4 but not 13. The null pointer shows that the
    // text is optional.
    EXPECT_EQ(ResignationFromStanding(late, nullptr), 0.0f);
    // A very long game keeps the score finite
    ResignationStanding longGame = s;
    longGame.roundsLeftInGame = 40;
    EXPECT_TRUE(std::isfinite(ResignationFromStanding(longGame, nullptr)));
}

class ResignationSeatsTest : public EvalTest {};

// The player's own seat does not count. Computers count as long as no person is among the
// opponents; once seat 2 is a person, seat 1 drops out.
TEST_F(ResignationSeatsTest, OnlyPeopleCountWhenThereAreAny)
{
    UseSeats(3);
    bool counting[4];
    Zov::AI::PositionState computersOnly(node, false, true, true, true);
    Zov::AI::CountingOpponents(computersOnly, counting);
    EXPECT_FALSE(counting[0]);
    EXPECT_TRUE(counting[1]);
    EXPECT_TRUE(counting[2]);
    session.people[2] = true;
    Zov::AI::PositionState withPerson(node, false, true, true, true);
    Zov::AI::CountingOpponents(withPerson, counting);
    EXPECT_FALSE(counting[1]);
    EXPECT_TRUE(counting[2]);
}

TEST_F(PositionEvaluationTest, AHopelessPlayerResignsAndAnEvenOneDoesNot)
{
    node.level = 2;
    // The even position gives exactly 0 and leaves the debug text empty, so the text found at the
    // end must come from the second call.
    EXPECT_EQ(EvaluatePosition(node, false, true, true, true), 0.0f);
    EXPECT_TRUE(session.debug.empty());
    seats[1].culture = 150;
    seats[1].cultureRate = 12;
    seats[1].strength = 40;
    Develop(seats[1], inf[1], 10);
    seats[0].strength = 0;
    seats[0].culture = 0;
    const float score = EvaluatePosition(node, false, true, true, true);
    // The test takes a score of 1 or more as the wish to resign.
    EXPECT_GE(score, 1.0f);
    EXPECT_NE(session.debug.find("AI RESIGNATION PARAMS"), std::string::npos);
}

}  // namespace
}  // namespace evaltest

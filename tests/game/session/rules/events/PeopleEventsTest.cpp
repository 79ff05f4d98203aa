// The event cards of the E2 group on leaders, wonders, colonies, culture and
// population: who they pick, what they take or give, the questions they
// leave, and their lines, also by rules version and under the before-turn
// rule.
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "tests/game/session/rules/events/EventCardTestSupport.h"

namespace eventtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These tests set up leaders, wonders, colonies, culture and population, reveal a card and check
// who was hit and what is left. Where a card is removed or replaced, the test looks both at the
// rules' board and at the cards on the table, since the two must agree. An effect with one
// possible result is carried out during the reveal, while a real choice is left as a question on
// the player's board. Card numbers in the trace are mostly taken from the card definitions instead
// of being written out.
class PeopleEventsTest : public EventCardTest {};

// The three seats cover a leader from an earlier age, a leader of the current age and no leader at
// all.
TEST_F(PeopleEventsTest, IconoclasmRemovesLeadersOfEarlierAges)
{
    Start(3);
    // The age has to be set before the reveal, since it decides which leaders count as old. In age
    // II the leader of age A goes and the one of age II stays.
    session->SetAge(2);
    Leader(0, "ZUMELDO");    // age A
    Leader(1, "BELVAMOR");   // age II
    Reveal("ICONOCLASM");
    EXPECT_EQ(Board(0).leader, nullptr);
    EXPECT_EQ(session->GetTable()->GetBoard(0).GetLeaderSlot(), nullptr);
    EXPECT_EQ(Board(1).leader, Civil("BELVAMOR"));
    // Once the card has removed his leader, the player can no longer undo anything.
    EXPECT_FALSE(P(0).CanUndo());
    // The check must stop the test here, because reading the first line of an empty log is
    // undefined. Just that first line is compared, so further lines may follow it.
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "log-event-iconoclasm|P0|ZUMELDO");
    EXPECT_THAT(Info(), ElementsAre("einfo-iconoclasm|P0|ZUMELDO"));
    const std::string zumeldo = std::to_string(Civil("ZUMELDO")->GetStatId());
    // The last two numbers are the leader removed and the leader held before. They are equal for
    // seat 0, seat 1 has 0 and his own leader, and seat 2 has 0 twice.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1032", "0 E2_ICO 0 " + zumeldo + " " + zumeldo,
                                     "1 E2_ICO 0 0 " + std::to_string(Civil("BELVAMOR")->GetStatId()),
                                     "2 E2_ICO 0 0 0"));
}

// Seat 0 has one old wonder and loses it at once, seat 1 has two and must choose, and seat 2 holds
// a wonder that is already ravaged and does not count.
TEST_F(PeopleEventsTest, RavagesOfTimeRavageASingleOldWonderAndAskWhenThereAreMore)
{
    Start(3);
    CompletedWonder(0, "COLOSSUS");
    CompletedWonder(1, "PYRAMIDS");
    CompletedWonder(1, "HANGING_GARDENS");
    CompletedWonder(2, "COLOSSUS_RAVAGED");
    Reveal("RAVAGES_OF_TIME");
    // The wonder keeps its place in the list, but its definition is exchanged for the ravaged one.
    // The next check makes sure that the card on the table was exchanged too.
    EXPECT_EQ(Board(0).completedWonders[0], Civil("COLOSSUS_RAVAGED"));
    EXPECT_EQ(session->GetTable()->GetBoard(0).GetCompletedWonders()[0]->GetCivil(), Civil("COLOSSUS_RAVAGED"));
    EXPECT_FALSE(P(0).CanUndo());
    EXPECT_THAT(Questions(0), IsEmpty());
    EXPECT_THAT(Questions(1), ElementsAre("0 RAVAGES_OF_TIME"));
    EXPECT_THAT(Questions(2), IsEmpty());
    EXPECT_THAT(Log(), ElementsAre("log-event-ravage|P0|COLOSSUS"));
    EXPECT_THAT(Info(), ElementsAre("einfo-ravage-1|P0|COLOSSUS", "einfo-ravage-n|P1|2", "einfo-ravage-0|P2"));
    // Seat 1 has no line because his choice is still open. Seat 2 gets a line of zeros.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1033", "0 E2_RAV 0 " + std::to_string(Civil("COLOSSUS")->GetStatId()) + " 1",
                                     "2 E2_RAV 0 0 0"));
}

// Under rules 227 the wonder is ravaged and logged as usual, but the trace has no line for seat 0,
// only the zero line of seat 1. Replaying older games depends on such differences staying as they
// are.
TEST_F(PeopleEventsTest, RavagesOfTimeBeforeTheirRecordRavageAtOnce)
{
    Start(2, 227);
    CompletedWonder(0, "COLOSSUS");
    Reveal("RAVAGES_OF_TIME");
    EXPECT_EQ(Board(0).completedWonders[0], Civil("COLOSSUS_RAVAGED"));
    EXPECT_THAT(Log(), ElementsAre("log-event-ravage|P0|COLOSSUS"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1033", "1 E2_RAV 0 0 0"));
}

// Even a single wonder becomes a question under the before-turn rule, and it stays whole until the
// answer. The log then holds two lines, one postponing the effect for P0 and one saying that
// nobody is affected.
TEST_F(PeopleEventsTest, RavagesOfTimeUnderTheBeforeTurnRuleReportEachPlayer)
{
    Start(2, Zov::kNewestRulesVersion, true);
    CompletedWonder(0, "COLOSSUS");
    Reveal("RAVAGES_OF_TIME");
    EXPECT_EQ(Board(0).completedWonders[0], Civil("COLOSSUS"));
    EXPECT_THAT(Questions(0), ElementsAre("0 RAVAGES_OF_TIME"));
    EXPECT_THAT(Log(), ElementsAre("log-event-postponed-one|P0", "log-event-noone-affected"));
}

// Seat 1 has the least culture and becomes the one who chooses, so the question sits on his board
// and not on those of the possible victims.
TEST_F(PeopleEventsTest, TerrorismLetsTheLeastCulturedHitTheOthersInTurnOrder)
{
    Start(3);
    Load();
    Points(0, 5, 0);
    Points(1, 2, 0);
    Points(2, 9, 0);
    Reveal("TERRORISM");
    // This stops the test if the question is missing, because the next line reads the first
    // element.
    ASSERT_THAT(Questions(1), ElementsAre("0 TERRORISM"));
    const UnresolvedAction& question = *Board(1).questions[0];
    // The order matters, not just the members: starting after seat 1 the turn order gives seat 2
    // and then seat 0.
    EXPECT_THAT(question.players, ElementsAre(&P(2), &P(0)));
    EXPECT_THAT(Info(), ElementsAre("einfo-least-culture|P1"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1034", "1 E2_TER_W 0"));
    EXPECT_THAT(Log(), IsEmpty());
}

// The price is 4 culture per unhappy worker: seat 0 pays 4 and goes from 10 to 6, seat 1 pays 12
// and goes from 20 to 8. The player with the most unhappy workers also loses a blue token.
TEST_F(PeopleEventsTest, CivilUnrestCostsCultureAndTheMostUnhappyABlueToken)
{
    Start(3);
    Banks(0, 16, 16, 0);  // 1 unhappy worker
    Banks(1, 16, 10, 0);  // 3 unhappy workers
    Banks(2, 16, 18, 0);  // content
    Load();
    Points(0, 10, 0);
    Points(1, 20, 0);
    Reveal("CIVIL_UNREST");
    EXPECT_EQ(Board(0).culture, 6);
    EXPECT_EQ(Board(1).culture, 8);
    EXPECT_EQ(Board(0).blueBank, 16);
    EXPECT_EQ(Board(1).blueBank, 15);
    EXPECT_THAT(Log(), ElementsAre("log-event-civil-unrest|P0|4|1", "log-event-civil-unrest|P1|12|3",
                                   "log-event-civil-unrest-max|12|3|[P1]"));
    EXPECT_THAT(Info(), ElementsAre("einfo-discontent-n|P0|1", "einfo-discontent-n|P1|3", "einfo-discontent-0|P2"));
    // The last three numbers are unhappy workers, culture lost and blue tokens lost. The content
    // seat 2 is explained above but has no line here.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1035", "0 E2_UNR 0 1 4 0", "1 E2_UNR 0 3 12 1"));

    // The same game goes on with everyone content, which shows that the card then changes nothing
    // and says so in one line.
    Banks(0, 16, 18, 0);
    Banks(1, 16, 18, 0);
    Load();
    Reveal("CIVIL_UNREST");
    EXPECT_THAT(Log(), ElementsAre("log-event-noone-affected"));
}

// The two cards pick by different measures: the first by culture, where seat 2 leads with 7, the
// second by strength, where seats 1 and 2 are ahead.
TEST_F(PeopleEventsTest, CultureAndScienceForTheLeaders)
{
    StartWithUnits({1, 3, 2});
    Load();
    Points(2, 7, 0);
    Reveal("NATIONAL_PRIDE");
    EXPECT_EQ(Board(2).culture, 12);
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-culture|P2|5"));
    EXPECT_THAT(Info(), ElementsAre("einfo-most-culture|P2"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("NATIONAL_PRIDE"), "2 E2_PRIDE 0"));

    // With three players the two strongest gain 6 science each, in full and not shared. Seat 0
    // with one unit goes without.
    Reveal("COLD_WAR");
    EXPECT_EQ(Board(1).science, 6);
    EXPECT_EQ(Board(2).science, 6);
    EXPECT_EQ(Board(0).science, 0);
    EXPECT_THAT(Info(), ElementsAre("einfo-2strongest|P1|P2"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("COLD_WAR"), "1 E2_COLDW 0", "2 E2_COLDW 0"));
}

// Seats 0 and 2 are the two weakest. Each should lose 3 culture, but seat 0 has only 2 and stops
// at 0, while seat 2 goes from 8 to 5. The blue token is lost in full by both.
TEST_F(PeopleEventsTest, CrimeWaveCostsTheTwoWeakestCultureAndABlueToken)
{
    StartWithUnits({1, 3, 2});
    Load();
    Points(0, 2, 0);
    Points(2, 8, 0);
    Reveal("CRIME_WAVE");
    EXPECT_EQ(Board(0).culture, 0);
    EXPECT_EQ(Board(2).culture, 5);
    EXPECT_EQ(Board(0).blueBank, 15);
    EXPECT_EQ(Board(2).blueBank, 15);
    EXPECT_EQ(Board(1).blueBank, 16);
    EXPECT_THAT(Log(), ElementsAre("log-event-crime-wave|P0|2", "log-event-crime-wave|P2|3"));
    EXPECT_THAT(Info(), ElementsAre("einfo-2weakest|P0|P2"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("CRIME_WAVE"), "0 E2_CRIME 0 2", "2 E2_CRIME 0 3"));
}

// The version and the before-turn flag together decide whether a single colony is lost at once or
// asked for. The last field is the number of colonies right after the reveal, before any answer.
struct Independence {
    int colonies;
    int version;
    bool beforeTurn;
    bool asked;
    int coloniesLeft;
};

class IndependenceTest : public PeopleEventsTest, public ::testing::WithParamInterface<Independence> {};

TEST_P(IndependenceTest, TheWeakestLosesASingleColonyAtOnceOrChooses)
{
    const Independence& c = GetParam();
    StartWithUnits({1, 3}, c.version, c.beforeTurn);
    Load();
    // The two ids limit the colonies field of a case to 2. The first one is the colony expected in
    // every row with a single colony.
    const char* colonies[] = {"DEVELOPED_TERRITORY_1", "HISTORIC_TERRITORY_1"};
    for (int i = 0; i < c.colonies; ++i) Colony(0, colonies[i]);
    Reveal("INDEPENDENCE_DECLARATION");
    EXPECT_EQ(Questions(0), c.asked ? Strings{"0 INDEPENDENCE_DECLARATION"} : Strings{});
    EXPECT_EQ(int(Board(0).colonies.size()), c.coloniesLeft);
    // The colony cards on the table must match the board's list, also when the question leaves
    // everything in place.
    EXPECT_EQ(session->GetTable()->GetBoard(0).GetColonyCards().size(), size_t(c.coloniesLeft));
    const std::string statId = std::to_string(Military("DEVELOPED_TERRITORY_1")->GetStatId());
    const Strings info = Info();
    // The explanation depends on the number of colonies alone, so it is the same whether or not
    // the player is asked. The trace and the log are looked at where the effect is already
    // settled.
    if (c.colonies == 0) {
        EXPECT_THAT(info, ElementsAre("einfo-independence-0|P0"));
        EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("INDEPENDENCE_DECLARATION"), "0 E2_IND 0 0 0"));
    } else if (c.colonies == 1) {
        EXPECT_THAT(info, ElementsAre("einfo-independence-1|P0|DEVELOPED_TERRITORY_1"));
        if (!c.asked) {
            // Giving up this territory also takes a blue token, which brings the bank from 16 to
            // 15.
            EXPECT_EQ(Board(0).blueBank, 15);
            EXPECT_FALSE(P(0).CanUndo());
            EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("INDEPENDENCE_DECLARATION"), "0 E2_IND 0 " + statId + " 0"));
            ASSERT_FALSE(Log().empty());
            EXPECT_EQ(Log().front(), "log-event-independence|P0|DEVELOPED_TERRITORY_1");
        }
    } else {
        EXPECT_THAT(info, ElementsAre("einfo-independence-n|P0|2"));
    }
}

// The before-turn flag works in opposite ways around version 226. From 226 a single colony goes at
// once without the flag and is asked for with it; under 225 it is the other way round. Two
// colonies lead to a question in both versions, and none leads to no question.
INSTANTIATE_TEST_SUITE_P(ByRules, IndependenceTest,
                         ::testing::Values(Independence{0, 352, false, false, 0},
                                           Independence{1, 226, false, false, 0},
                                           Independence{1, 226, true, true, 1},
                                           Independence{1, 225, false, true, 1},
                                           Independence{1, 225, true, false, 0},
                                           Independence{2, 352, false, true, 2},
                                           Independence{2, 225, true, true, 2}));

// Half of the missing happiness is rounded up: 3 missing cost 2 workers, 1 missing costs 1, and
// none missing costs nothing. Each seat starts with 2 free workers, so nobody has to choose.
TEST_F(PeopleEventsTest, EmigrationTakesHalfTheMissingHappinessInWorkers)
{
    Start(3);
    Banks(0, 16, 10, 2);  // 3 missing
    Banks(1, 16, 16, 2);  // 1 missing
    Banks(2, 16, 18, 2);
    Reveal("EMIGRATION");
    EXPECT_EQ(Board(0).freeWorkers, 0);
    EXPECT_EQ(Board(1).freeWorkers, 1);
    EXPECT_EQ(Board(2).freeWorkers, 2);
    EXPECT_THAT(Log(), ElementsAre("log-event-lose-population-free-n|P0|2", "log-event-lose-population-free|P1"));
    EXPECT_THAT(Info(), ElementsAre("einfo-discontent-n|P0|3", "einfo-discontent-n|P1|1", "einfo-discontent-0|P2"));
    // The first line of a player carries his missing happiness, and one more line follows for each
    // worker he loses, two for seat 0 and one for seat 1.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("EMIGRATION"), "0 E2_EMI 0 3", "0 E2_EMI_L 0 0",
                                     "0 E2_EMI_L 0 0", "1 E2_EMI 0 1", "1 E2_EMI_L 0 0", "2 E2_EMI 0 0"));
}

// The strongest gains 3 culture and a worker. The weakest has only 2 culture to lose and drops to
// 0, and his one free worker goes without a question.
TEST_F(PeopleEventsTest, RefugeesMoveCultureAndPeopleFromTheWeakestToTheStrongest)
{
    StartWithUnits({1, 3});
    Banks(0, 16, 16, 1);
    Load();
    Points(0, 2, 0);
    Reveal("REFUGEES");
    EXPECT_EQ(Board(1).culture, 3);
    EXPECT_EQ(Board(1).freeWorkers, 1);
    EXPECT_EQ(Board(0).culture, 0);
    EXPECT_EQ(Board(0).freeWorkers, 0);
    EXPECT_THAT(Log(), ElementsAre("log-event-refugees-1|P1|3", "log-event-refugees-2|P0|2"));
    EXPECT_THAT(Info(), ElementsAre("einfo-strongest|P1", "einfo-weakest|P0"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("REFUGEES"), "1 E2_REFU_W 0 1", "0 E2_REFU_LC 0 2"));
}

// Only the people wait here, as a gain for seat 1 and a loss for seat 0. The free worker of seat 0
// therefore stays where it is.
TEST_F(PeopleEventsTest, RefugeesUnderTheBeforeTurnRuleQueueThePeople)
{
    StartWithUnits({1, 3}, Zov::kNewestRulesVersion, true);
    Banks(0, 16, 16, 1);
    Reveal("REFUGEES");
    EXPECT_EQ(Board(0).freeWorkers, 1);
    EXPECT_THAT(Questions(1), ElementsAre("5 REFUGEES"));
    EXPECT_THAT(Questions(0), ElementsAre("4 REFUGEES"));
    // The culture amounts are already final in these lines. The weakest had no culture, so his
    // loss is reported as 0.
    EXPECT_THAT(Log(), ElementsAre("log-event-refugees-1-postponed|P1|3", "log-event-refugees-2-postponed|P0|0"));
}

// The gain is a choice of the strongest, so the weakest is neither asked nor mentioned. With one
// player concerned, the log uses the postponed line for a single name.
TEST_F(PeopleEventsTest, InternationalAgreementAsksTheStrongest)
{
    StartWithUnits({1, 3}, Zov::kNewestRulesVersion, true);
    Reveal("INTERNATIONAL_AGREEMENT");
    EXPECT_THAT(Questions(1), ElementsAre("0 INTERNATIONAL_AGREEMENT"));
    EXPECT_THAT(Questions(0), IsEmpty());
    EXPECT_THAT(Log(), ElementsAre("log-event-postponed-one|P1"));
    EXPECT_THAT(Info(), ElementsAre("einfo-strongest|P1"));
}

// Two limits are shown. Happiness 9 counts as 8 and gives 8 food, and happiness 3 gives only 2
// food because seat 1 has 2 blue tokens.
TEST_F(PeopleEventsTest, ProsperityFeedsTheHappyAsFarAsTheBlueTokensGo)
{
    Start(2);
    Tech(0, "AGRICULTURE", 1);
    Tech(1, "AGRICULTURE", 1);
    Banks(1, 2, 16, 0);
    Load();
    Board(0).happiness = 9;
    Board(1).happiness = 3;
    Reveal("PROSPERITY");
    EXPECT_EQ(Board(0).food, 8);
    EXPECT_EQ(Board(1).food, 2);
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-food|P0|8", "log-event-gain-food|P1|3", " log-shortage-food-gain|2"));
    EXPECT_THAT(Info(), ElementsAre("einfo-happy|P0|8", "einfo-happy|P1|3"));
    // The last two numbers are the food due and the food received, equal for seat 0 and 3 against
    // 2 for seat 1.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("PROSPERITY"), "0 E2_PROSP 0 8 8", "1 E2_PROSP 0 3 2"));
}

// The rate is paid once as culture, so three workers on Philosophy bring 3. Seat 0 has no science
// rate and is still logged and traced with 0.
TEST_F(PeopleEventsTest, PopularizationOfScienceTurnsTheScienceRateIntoCulture)
{
    Start(2);
    Tech(1, "PHILOSOPHY", 3);
    Reveal("POPULARIZATION_OF_SCIENCE");
    EXPECT_EQ(Board(1).culture, 3);
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-culture|P0|0", "log-event-gain-culture|P1|3"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("POPULARIZATION_OF_SCIENCE"), "0 E2_POPSCI 0 0",
                                     "1 E2_POPSCI 0 3"));
}

}  // namespace
}  // namespace eventtest

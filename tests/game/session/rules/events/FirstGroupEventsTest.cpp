// The event cards of the E1 group with their numbers, the players they pick
// (weakest with the leader's bonus, strongest by strength alone, ties by
// turn order), their log, trace and explanation lines and the questions they
// leave, also by rules version and under the before-turn rule.
#include "tests/game/session/rules/events/EventCardTestSupport.h"

namespace eventtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test starts a game, puts stores, banks, technologies or points on the seats, reveals one
// card by its id and compares the outcome. The outcome is read from the board fields, from the
// questions queued for a seat, and from the Log, Info and Trace texts, which hold the lines of the
// latest reveal. Setup has to be complete before Reveal, and direct board values such as points or
// happiness are set after Load. The parameterized suites run one scenario over a table of stores
// or rules versions, with the expected result kept in the row.
class FirstGroupEventsTest : public EventCardTest {};

// Both players are reported even though seat 1 has nothing to lose: the log repeats the same line
// with 0, while the explanation switches to a separate text for the zero case.
TEST_F(FirstGroupEventsTest, RatsTakeAllStoredFood)
{
    Start(2);
    // The first number is what the technology yields in a production round, the second the goods
    // already stored on it. Rats take the stored 3 and leave the technology itself alone.
    Tech(0, "AGRICULTURE", 2, 3);
    Reveal("RATS");
    EXPECT_EQ(Board(0).food, 0);
    EXPECT_THAT(Log(), ElementsAre("log-event-rats|2", " log-event-lose-food|P0|3", " log-event-lose-food|P1|0"));
    EXPECT_THAT(Info(), ElementsAre("einfo-rats-player-n|P0|3", "einfo-rats-player-0|P1"));
    // The last number of each card line is the food lost, 3 and 0, so a seat without food still
    // gets its own trace line.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1026", "0 E1_RATS 0 3", "1 E1_RATS 0 0"));
}

// The two seats show the two branches of one card: a free worker is taken at once, and a player
// without one must choose, which leaves a question instead of a result.
TEST_F(FirstGroupEventsTest, PestilenceTakesAFreeWorkerOrAsksForOne)
{
    Start(2);
    // The numbers after the seat are blue tokens, yellow tokens and free workers. Seat 0 gets one
    // free worker here and seat 1 stays without any.
    Banks(0, 16, 15, 1);
    Reveal("PESTILENCE");
    EXPECT_EQ(Board(0).freeWorkers, 0);
    // The lost worker goes back to the yellow bank, so 15 becomes 16. Checking both fields catches
    // a loss that removes the worker without returning the token.
    EXPECT_EQ(Board(0).yellowBank, 16);
    EXPECT_THAT(Questions(0), IsEmpty());
    EXPECT_THAT(Questions(1), ElementsAre("4 PESTILENCE"));
    EXPECT_THAT(Log(), ElementsAre("log-event-pestilence|2", "log-event-lose-population-free|P0"));
    EXPECT_THAT(Info(), ElementsAre("einfo-pestilence-has-free|P0", "einfo-pestilence-no-free|P1"));
    // Seat 1 has no card line yet because nothing has been taken from him while his question is
    // open.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1027", "0 E1_PEST 0 0"));
}

// Seat 0 has a free worker as in the test above, but here it is not taken during the reveal. Both
// losses become questions, one postponed line replaces the per-player log, and no explanation is
// given.
TEST_F(FirstGroupEventsTest, PestilenceUnderTheBeforeTurnRuleQueuesEveryLoss)
{
    Start(2, Zov::kNewestRulesVersion, true);
    Banks(0, 16, 15, 1);
    Reveal("PESTILENCE");
    EXPECT_EQ(Board(0).freeWorkers, 1);
    EXPECT_THAT(Questions(0), ElementsAre("4 PESTILENCE"));
    EXPECT_THAT(Questions(1), ElementsAre("4 PESTILENCE"));
    EXPECT_THAT(Log(), ElementsAre("log-event-postponed-all"));
    EXPECT_THAT(Info(), IsEmpty());
}

// The first pair is the stock before the card and the second pair what remains. A null log means
// that no log line is expected, and a null trace that only the event line is.
struct Raid {
    int food, resources;
    int foodLeft, resourcesLeft;
    bool asked;
    const char* log;
    const char* trace;
};

class RaidersTest : public FirstGroupEventsTest, public ::testing::WithParamInterface<Raid> {};

// Seat 1 has one unit against two and is the weakest, so the whole case plays out on his stores.
// Seat 0 must stay without a question in every row.
TEST_P(RaidersTest, TheWeakestPaysWhatTheCardTakesOrChooses)
{
    const Raid& c = GetParam();
    StartWithUnits({2, 1});
    Tech(1, "AGRICULTURE", 2, c.food);
    Tech(1, "BRONZE", 2, c.resources);
    Reveal("RAIDERS");
    EXPECT_EQ(Board(1).food, c.foodLeft);
    EXPECT_EQ(Board(1).resources, c.resourcesLeft);
    // Comparing with a whole list also proves that there is exactly one question when he is asked
    // and none when he is not.
    EXPECT_EQ(Questions(1), c.asked ? Strings{"0 RAIDERS"} : Strings{});
    EXPECT_THAT(Questions(0), IsEmpty());
    Strings log = Log();
    // When the player has to choose, the log stays empty until he answers, so the null pointer
    // must not reach the matcher.
    if (c.log)
        EXPECT_THAT(log, ElementsAre(c.log));
    else
        EXPECT_THAT(log, IsEmpty());
    Strings trace = Trace();
    if (c.trace)
        EXPECT_THAT(trace, ElementsAre("0 EVENT 1013", c.trace));
    else
        EXPECT_THAT(trace, ElementsAre("0 EVENT 1013"));
    EXPECT_THAT(Info(), ElementsAre("einfo-weakest|P1"));
}

// The card takes two goods in total. With 1 food and 1 resource both go, with 5 resources and no
// food 2 go and 3 remain. With 1 food and 2 resources either 1+1 or 0+2 would do, so the player is
// asked. Empty stores leave nothing to choose, and the loss is still logged and traced with zeros.
INSTANTIATE_TEST_SUITE_P(
    Stores, RaidersTest,
    ::testing::Values(Raid{1, 1, 0, 0, false, "log-event-lose-food-and-resources|P1|1|1", "1 E1_RAID 0 1 1 1"},
                      Raid{0, 5, 0, 3, false, "log-event-lose-resources|P1|2", "1 E1_RAID 0 0 2 1"},
                      Raid{4, 0, 2, 0, false, "log-event-lose-food|P1|2", "1 E1_RAID 0 2 0 1"},
                      Raid{1, 2, 1, 2, true, nullptr, nullptr}, Raid{0, 0, 0, 0, false,
                                                                      "log-event-lose-food-and-resources|P1|0|0",
                                                                      "1 E1_RAID 0 0 0 1"}));

// With three players the card picks two victims instead of one. The before-turn rule turns both
// losses into questions, so the empty stores used here do not settle them at once.
TEST_F(FirstGroupEventsTest, RaidersWithThreePlayersTakeTheTwoWeakestInTurnOrder)
{
    // Seats 1 and 2 are equally weak; seat 1 comes first after the turn player.
    StartWithUnits({3, 1, 1}, Zov::kNewestRulesVersion, true);
    // The turn order is now seat 2, seat 0, seat 1. The postponed line lists the victims in that
    // order, while the explanation lists them from the weakest up, which gives P2, P1 in one and
    // P1, P2 in the other.
    session->SetTurnPlayer(&P(2));
    Reveal("RAIDERS");
    EXPECT_THAT(Questions(1), ElementsAre("0 RAIDERS"));
    EXPECT_THAT(Questions(2), ElementsAre("0 RAIDERS"));
    EXPECT_THAT(Log(), ElementsAre("log-event-postponed-more|[P2,P1]"));
    // The later one in turn order from the turn player is the weaker.
    EXPECT_THAT(Info(), ElementsAre("einfo-2weakest|P1|P2"));
}

// The card looks at the culture leader and strikes only if he is also weak. Seat 0 leads with 10
// culture but has the most units, so the log says why nothing happens.
TEST_F(FirstGroupEventsTest, BarbariansSpareACultureLeaderWhoIsNotWeak)
{
    StartWithUnits({3, 1, 2});
    Load();
    // Points takes the seat, then culture, then science. The other two seats stay behind with no
    // culture, which makes seat 0 the sole leader.
    Points(0, 10, 0);
    Reveal("BARBARIANS");
    EXPECT_THAT(Log(), ElementsAre("log-event-barbarians-not-weakest|P0|2"));
    EXPECT_THAT(Info(), ElementsAre("einfo-barbarians-not-weakest|P0|2"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1014", "0 E1_BARB 0"));
}

// Here the culture leader, seat 1, has the fewest units. His one free worker is taken without a
// question, as Pestilence does it.
TEST_F(FirstGroupEventsTest, BarbariansTakeAWorkerFromAWeakCultureLeader)
{
    StartWithUnits({3, 1, 2});
    Banks(1, 16, 15, 1);
    Load();
    Points(1, 10, 0);
    Reveal("BARBARIANS");
    EXPECT_EQ(Board(1).freeWorkers, 0);
    EXPECT_THAT(Log(), ElementsAre("log-event-lose-population-free|P1"));
    EXPECT_THAT(Info(), ElementsAre("einfo-barbarians-weakest|P1|2"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1014", "1 E1_BARB 0 0"));
}

// The blue field is the number of blue tokens in the bank of the strongest player, and asked tells
// whether a question is expected.
struct ForayCase {
    int version;
    bool beforeTurn;
    int blue;
    bool asked;
};

class ForayTest : public FirstGroupEventsTest, public ::testing::WithParamInterface<ForayCase> {};

// Skipping the question needs three things together: an empty blue bank, rules 245 or later in the
// tested pair, and the before-turn rule switched off. Changing any one of them brings the question
// back.
TEST_P(ForayTest, TheStrongestIsAskedUnlessHeHasNoBlueTokenToTake)
{
    const ForayCase& c = GetParam();
    StartWithUnits({1, 3}, c.version, c.beforeTurn);
    Banks(1, c.blue, 16, 0);
    Reveal("FORAY");
    EXPECT_EQ(Questions(1), c.asked ? Strings{"0 FORAY"} : Strings{});
    EXPECT_THAT(Questions(0), IsEmpty());
    // The shortage line replaces the question, so it is compared only in the row where nobody is
    // asked. The explanation below names the strongest in both outcomes.
    if (!c.asked) {
        EXPECT_THAT(Log(), ElementsAre("log-shortage-foray|P1|0|0"));
    }
    EXPECT_THAT(Info(), ElementsAre("einfo-strongest|P1"));
}

// The first row is the skip. The other rows each change one condition of it: the older version
// 244, the before-turn rule, and a bank with 1 blue token.
INSTANTIATE_TEST_SUITE_P(ByRules, ForayTest,
                         ::testing::Values(ForayCase{245, false, 0, false}, ForayCase{244, false, 0, true},
                                           ForayCase{245, true, 0, true}, ForayCase{245, false, 1, true}));

// Unlike Raiders, this card picks a single weakest player in a three-player game. He has no free
// worker after the start, so he must choose and gets a question.
TEST_F(FirstGroupEventsTest, ReignOfTerrorStrikesOnlyTheWeakest)
{
    StartWithUnits({1, 2, 3});
    Reveal("REIGN_OF_TERROR");
    EXPECT_THAT(Questions(0), ElementsAre("4 REIGN_OF_TERROR"));
    EXPECT_THAT(Questions(1), IsEmpty());
    EXPECT_THAT(Info(), ElementsAre("einfo-reign-of-terror-no-free|P0"));
}

// A tie for the highest happiness is not broken: with 3, 5, 5 and 2 both seats 1 and 2 gain a
// worker. Seat 0 with 3 is checked to make sure that a merely happy player gains nothing.
TEST_F(FirstGroupEventsTest, ImmigrationFavoursEveryHappiestPlayerInSeatOrder)
{
    Start(4);
    Load();
    const int happiness[] = {3, 5, 5, 2};
    // Happiness is written straight to the boards after Load, so no cards or workers are needed to
    // produce these values.
    for (int seat = 0; seat < 4; ++seat) Board(seat).happiness = happiness[seat];
    Reveal("IMMIGRATION");
    EXPECT_EQ(Board(1).freeWorkers, 1);
    EXPECT_EQ(Board(2).freeWorkers, 1);
    EXPECT_EQ(Board(0).freeWorkers, 0);
    EXPECT_THAT(Info(), ElementsAre("einfo-most-happy|[P1,P2]"));
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-population|P1|IMMIGRATION", "log-event-gain-population|P2|IMMIGRATION"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1017", "1 E1_IMMI_W 0 5 2", "1 E1_IMMI 0 1", "2 E1_IMMI_W 0 5 2",
                                     "2 E1_IMMI 0 1"));
}

// The gain and the loss are worked out separately. The strongest goes from 10 to 14, while the
// weakest has only 3 culture and ends at 0 instead of going below it.
TEST_F(FirstGroupEventsTest, CrusadesMoveCultureFromTheWeakestToTheStrongest)
{
    StartWithUnits({1, 3});
    Load();
    Points(0, 3, 0);
    Points(1, 10, 0);
    Reveal("CRUSADES");
    EXPECT_EQ(Board(1).culture, 14);
    EXPECT_EQ(Board(0).culture, 0);
    // The lost amount reported is what was really taken, 3, and not the 4 that the winner gained.
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-culture|P1|4", "log-event-lose-culture|P0|3"));
    EXPECT_THAT(Info(), ElementsAre("einfo-strongest|P1", "einfo-weakest|P0"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1018", "1 E1_CRUS_W 0", "0 E1_CRUS_L 0 3"));
}

// The test has two halves on one game: first the token moves, then the bank of the weakest is
// emptied and the same card is revealed again.
TEST_F(FirstGroupEventsTest, UncertainBordersMoveAYellowTokenWhenTheWeakestHasOne)
{
    StartWithUnits({1, 3});
    Reveal("UNCERTAIN_BORDERS");
    EXPECT_EQ(Board(0).yellowBank, 15);
    EXPECT_EQ(Board(1).yellowBank, 17);
    // The token must also have moved on the table, not just in the board's count, so the two are
    // compared with the same number.
    EXPECT_EQ(session->GetTable()->GetTokenBanks(1).GetYellowTokenCount(), 17);
    EXPECT_THAT(Log(), ElementsAre("log-event-uncertain-borders|P1|P0"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1019", "1 E1_UB_W 0 1", "0 E1_UB_L 0 -1"));

    // Only seat 0 is reset. Seat 1 keeps the 17 tokens of the first half, and that number must
    // still stand after the second reveal.
    Banks(0, 16, 0, 0);
    Load();
    Reveal("UNCERTAIN_BORDERS");
    EXPECT_EQ(Board(1).yellowBank, 17);
    EXPECT_THAT(Log(), ElementsAre("log-no-yellow-tokens-to-take|P1|P0"));
    EXPECT_THAT(Info(), ElementsAre("log-no-yellow-tokens-to-take|P1|P0"));
    // Both players are traced even when nothing moves, with 0 in place of the 1 and -1 seen above.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1019", "1 E1_UB_W 0 0", "0 E1_UB_L 0 0"));
}

// Three unhappy workers would cost 3 x 2 = 6 civil actions, but the player has 4, so he ends at 0.
// The log gives both the 4 actions taken and the 3 workers behind them.
TEST_F(FirstGroupEventsTest, RebellionTakesTwoActionsPerUnhappyWorkerAsFarAsThereAreAny)
{
    Start(2);
    Banks(0, 16, 10, 0);  // 3 unhappy workers
    Banks(1, 16, 18, 0);  // content
    Reveal("REBELLION");
    EXPECT_EQ(Board(0).GetCivilActions(), 0);
    EXPECT_EQ(Board(1).GetCivilActions(), 4);
    EXPECT_THAT(Log(), ElementsAre("log-event-rebellion|P0|4|3"));
    EXPECT_THAT(Info(), ElementsAre("einfo-discontent-n|P0|3", "einfo-discontent-0|P1"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1020", "0 E1_REB 0 4 3", "1 E1_REB 0 0 0"));

    // With seat 0 content as well, nobody matches the card and the log falls back to a single line
    // for that case.
    Banks(0, 16, 18, 0);
    Load();
    Reveal("REBELLION");
    EXPECT_THAT(Log(), ElementsAre("log-event-noone-affected"));
}

// Three cards are revealed in a row on one game, so the totals of a later check include what an
// earlier card gave.
TEST_F(FirstGroupEventsTest, RatesBecomeScienceAndCulture)
{
    Start(2);
    Tech(0, "PHILOSOPHY", 2);
    Tech(1, "DRAMA", 1);
    Load();
    Reveal("SCIENTIFIC_BREAKTHROUGH");
    EXPECT_EQ(Board(0).science, 2);
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-science|P0|2", "log-event-gain-science|P1|0"));
    EXPECT_THAT(Info(), ElementsAre("einfo-science-rating|P0|2", "einfo-science-rating|P1|0"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1021", "0 E1_SCI 0 2", "1 E1_SCI 0 0"));

    // This card adds the culture rate. One worker on the theater gives seat 1 a rate of 2, and
    // seat 0 has no culture rate at all.
    Reveal("CULTURAL_INFLUENCE");
    EXPECT_EQ(Board(1).culture, 2);
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1024", "0 E1_CULT 0 0", "1 E1_CULT 0 2"));

    // Here the culture rate is paid out as science. Seat 1 gets his 2, and seat 0 still shows the
    // 2 science from the first card because his culture rate is 0.
    Reveal("SPREADING_THE_KNOWLEDGE");
    EXPECT_EQ(Board(1).science, 2);
    EXPECT_EQ(Board(0).science, 2);
    EXPECT_THAT(Info(), ElementsAre("einfo-culture-rating|P0|0", "einfo-culture-rating|P1|2"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1029", "0 E1_SPRKN 0 0", "1 E1_SPRKN 0 2"));
}

// Food is made of blue tokens, so an empty bank limits the harvest. Seat 0 should get 2 but has a
// single token and gets 1, while seat 1 with enough tokens gets his full 2.
TEST_F(FirstGroupEventsTest, AHarvestShortOfBlueTokensSaysSo)
{
    Start(2);
    Tech(0, "AGRICULTURE", 2);
    Tech(1, "AGRICULTURE", 2);
    Tech(1, "BRONZE", 2);
    Banks(0, 1, 16, 0);
    Reveal("GOOD_HARVEST");
    EXPECT_EQ(Board(0).food, 1);
    EXPECT_EQ(Board(1).food, 2);
    EXPECT_THAT(Log(), ElementsAre("log-event-harvest-food|P0|1", " log-upkeep-food-blue-problem|2|1",
                                   "log-event-harvest-food|P1|2"));
    EXPECT_THAT(Info(), ElementsAre("einfo-good-harvest|P0|1", "einfo-good-harvest|P1|2"));
    // The last two numbers are the food due and the food received: 2 and 1 for the short player, 2
    // and 2 for the other.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1022", "0 E1_FOOD 0 2 1", "1 E1_FOOD 0 2 2"));

    // Seat 0 has no technology that yields resources, so he is logged with 0 rather than left out.
    Reveal("NEW_DEPOSITS");
    EXPECT_EQ(Board(1).resources, 2);
    EXPECT_THAT(Log(), ElementsAre("log-event-produce-resources|P0|0", "log-event-produce-resources|P1|2"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1023", "0 E1_RES 0 0 0", "1 E1_RES 0 2 2"));
}

// The two halves of the card end differently: the strongest is paid during the reveal, but the
// weakest is left with a question and therefore has no trace line.
TEST_F(FirstGroupEventsTest, BorderConflictPaysTheStrongestAndAsksTheWeakest)
{
    StartWithUnits({1, 3});
    Tech(1, "BRONZE", 1);
    // Two blue tokens against a gain of 3 make the payment fall short by one. The log first names
    // the full 3 and then, in its own line, the 2 that could be placed.
    Banks(1, 2, 16, 0);
    Reveal("BORDER_CONFLICT");
    EXPECT_EQ(Board(1).resources, 2);
    EXPECT_THAT(Questions(0), ElementsAre("0 BORDER_CONFLICT"));
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-resources|P1|3", " log-shortage-res-gain|2"));
    EXPECT_THAT(Info(), ElementsAre("einfo-strongest|P1", "einfo-weakest|P0"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1025", "1 E1_BC_W 0 3 2"));
}

// The lost field is the expected loss, so the science left over is science minus lost.
struct DarkAgesCase {
    int version, science, lost;
};

class DarkAgesTest : public FirstGroupEventsTest, public ::testing::WithParamInterface<DarkAgesCase> {};

// Only the excess over 4 counts, and half of it is lost. The rules version decides how an odd
// excess is rounded.
TEST_P(DarkAgesTest, ScienceAboveTheCardsValueIsHalvedByRulesVersion)
{
    const DarkAgesCase& c = GetParam();
    Start(2, c.version);
    Load();
    Points(0, 0, c.science);
    Reveal("DARK_AGES");
    EXPECT_EQ(Board(0).science, c.science - c.lost);
    const std::string line = "log-event-lose-science|P0|" + std::to_string(c.lost);
    // Just the first line is compared, because seat 1 may add lines of his own. Index 1 of the
    // trace is the first line after the event line.
    EXPECT_EQ(Log().front(), line);
    EXPECT_EQ(Info().front(), line);
    EXPECT_EQ(Trace()[1], "0 E1_DA 0 " + std::to_string(c.lost));
}

// With 9 science the excess is 5, and its half, 2.5, becomes 2 under rules 283 and 3 under 284.
// With 5 science the excess is 1, which costs 0 or 1. A stock of exactly 4 costs nothing.
INSTANTIATE_TEST_SUITE_P(Values, DarkAgesTest,
                         ::testing::Values(DarkAgesCase{283, 9, 2}, DarkAgesCase{284, 9, 3}, DarkAgesCase{284, 4, 0},
                                           DarkAgesCase{283, 5, 0}, DarkAgesCase{284, 5, 1}));

// The Colossus gives 2 and the Great Wall 1, so the sum is 3. The wonder still being built adds
// nothing.
TEST_F(FirstGroupEventsTest, WisdomOfTheAncestorsCountsOldWondersByRulesVersion)
{
    Start(2, 285);
    CompletedWonder(0, "COLOSSUS");
    CompletedWonder(0, "GREAT_WALL");
    WonderInProgress(0, "HANGING_GARDENS");
    Reveal("WISDOM_OF_THE_ANCESTORS");
    // The card's values are 2 per age A wonder and 1 per age I wonder.
    EXPECT_EQ(Board(0).science, 3);
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-science|P0|3", "log-event-gain-science|P1|0"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1030", "0 E1_WOA 3 1 1 0", "1 E1_WOA 0 0 0 -1"));
}

// The same wonders give the same 3 science one version later, and 2 resources on top. A player
// without a finished wonder now appears in the explanation but no longer in the log.
TEST_F(FirstGroupEventsTest, WisdomOfTheAncestorsFromItsNewRulesGivesScienceAndResources)
{
    Start(2, 286);
    CompletedWonder(0, "COLOSSUS");
    CompletedWonder(0, "GREAT_WALL");
    WonderInProgress(0, "HANGING_GARDENS");
    Tech(0, "BRONZE", 1);
    Reveal("WISDOM_OF_THE_ANCESTORS");
    EXPECT_EQ(Board(0).science, 3);
    EXPECT_EQ(Board(0).resources, 2);
    EXPECT_THAT(Log(), ElementsAre("log-event-koa-sci+res|P0|3|2"));
    EXPECT_THAT(Info(), ElementsAre("log-event-koa-sci+res|P0|3|2", "log-event-koa-nothing|P1"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1030", "0 E1_WOA 3 2 2", "1 E1_WOA 0 0 0"));
}

// With three players the card reaches the weakest and the second weakest. A card drawn costs one
// civil action, so the number drawn is limited both by the card and by the actions left.
TEST_F(FirstGroupEventsTest, CallToArmsDrawsForTheWeakestWithinTheirActions)
{
    StartWithUnits({1, 2, 3}, 289);
    // The first id of the list is the top of the deck: the trace shows seat 0 drawing 1013, which
    // is Raiders, and seat 1 drawing 1014, Barbarians.
    MilitaryDeck(0, {"RAIDERS", "BARBARIANS", "FORAY", "CRUSADES"});
    Load();
    // One action left is less than the 2 the card allows, which makes the action limit decide. It
    // is set after Load, directly on the board.
    Board(0).civilActions = 1;
    Reveal("CALL_TO_ARMS");
    // The weakest may use 2 of the card but has 1 action; the second uses 1.
    EXPECT_EQ(Board(0).GetCivilActions(), 0);
    EXPECT_EQ(Board(0).militaryHand.size(), 1u);
    EXPECT_EQ(Board(1).GetCivilActions(), 3);
    EXPECT_EQ(Board(1).militaryHand.size(), 1u);
    EXPECT_EQ(Board(2).militaryHand.size(), 0u);
    EXPECT_THAT(Log(), ElementsAre("log-call-to-arms|P0|1", "log-call-to-arms|P1|1"));
    EXPECT_THAT(Info(), ElementsAre("einfo-weakest|P0", "einfo-2nd-weakest|P1"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1031", "0 DRAW 1013", "0 E1_C2ARMS 0 2 1", "1 DRAW 1014",
                                     "1 E1_C2ARMS 0 1 1"));
}

// With two players only the weakest is picked. No cards are drawn in age 4, so his hand stays
// empty while the actions are still taken.
TEST_F(FirstGroupEventsTest, CallToArmsInATwoPlayerGameAfterTheLastAgeTakesActionsOnly)
{
    StartWithUnits({1, 2}, 288);
    session->SetAge(4);
    Load();
    Board(0).civilActions = 1;
    Reveal("CALL_TO_ARMS");
    // Below rules 289 the whole value is spent, as far as actions are left.
    EXPECT_EQ(Board(0).GetCivilActions(), 0);
    EXPECT_EQ(Board(0).militaryHand.size(), 0u);
    // The line names the full value 2 although one action was left to take, so it does not tell
    // how many were really spent.
    EXPECT_THAT(Log(), ElementsAre("log-call-to-arms-age4|P0|2"));
    EXPECT_THAT(Info(), ElementsAre("einfo-weakest|P0"));
}

}  // namespace
}  // namespace eventtest

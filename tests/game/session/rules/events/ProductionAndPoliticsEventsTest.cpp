// The event cards of the E2 group on production, politics, tactics and arms:
// the extra production round with its famine and corruption texts, the two
// transfers between the weakest and the strongest, the politics of strength,
// the two revolutions in warfare (with the seeded reshuffle) and the arms
// industry.
#include "game/context/GameContext.h"
#include "tests/game/session/rules/events/EventCardTestSupport.h"

namespace eventtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These tests cover cards that move goods, cards and tactics between players. The transfer helper
// prepares a weak seat 0 with chosen stores and a strong, empty seat 1, so what arrives at seat 1
// equals what seat 0 paid. Other tests stack the military deck in a known order, and the reshuffle
// is predicted by running the same shuffle on a copy of the game's generator before the reveal.
// Trace positions matter where draws and discards add lines of their own.
class PoliticsEventsTest : public EventCardTest {
protected:
    // The weakest (seat 0) and the strongest (seat 1) with their stores.
    void StartTransfer(int food, int resources, int science, bool beforeTurn = false)
    {
        // One unit against three makes seat 0 the weakest and seat 1 the strongest under either
        // way of counting strength.
        StartWithUnits({1, 3}, Zov::kNewestRulesVersion, beforeTurn);
        Tech(0, "AGRICULTURE", 0, food);
        Tech(0, "BRONZE", 0, resources);
        // Both technologies start without workers and goods, so seat 1 produces nothing himself
        // and any food or resources found there later came from the card.
        Tech(1, "AGRICULTURE", 0, 0);
        Tech(1, "BRONZE", 0, 0);
        Load();
        // Science is not a store on a technology like the other two, so it is set as points, after
        // Load.
        Points(0, 0, science);
    }
};

// Seat 0 has less culture and is handled first, which is why his lines come before those of seat 1
// in the log and the trace.
TEST_F(PoliticsEventsTest, EconomicProgressRunsAProductionRoundWithFamineLeastCultureFirst)
{
    Start(2);
    Tech(0, "AGRICULTURE", 1, 1);
    // The few yellow tokens left in the bank make the people of seat 0 eat 4 food, while the full
    // bank of seat 1 costs him nothing.
    Banks(0, 16, 4, 0);   // consumption 4
    Banks(1, 16, 18, 0);  // no consumption
    Load();
    Points(0, 10, 0);
    Points(1, 20, 0);
    Reveal("ECONOMIC_PROGRESS");
    // 1 food + 1 produced, 4 due: 2 paid, 2 short, 8 culture lost.
    EXPECT_EQ(Board(0).food, 0);
    EXPECT_EQ(Board(0).culture, 2);
    // The first line gives the net change of food, -1, as the stock falls from 1 to 0. The details
    // split it into 1 produced and 2 paid. The famine line adds the 2 missing and the 8 culture
    // they cost, 4 for each.
    EXPECT_THAT(Log(), ElementsAre("log-event-EP|P0|-1|+0", " log-event-EP-details|P0|log-event-EP-cor-0|+1|-2|+0",
                                   " log-event-EP-famine|P0|2|-8", "log-event-EP|P1|+0|+0",
                                   " log-event-EP-details|P1|log-event-EP-cor-0|+0|+0|+0"));
    EXPECT_THAT(Info(), ElementsAre("einfo-EP-famine|P0|-1|+0|-8", "einfo-EP|P1|+0|+0"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("ECONOMIC_PROGRESS"), "0 E2_ECON 0 -1 0 -8 0 0",
                                     "1 E2_ECON 0 0 0 0 0 0"));
}

// The text is the part of the detail line that tells what corruption took, including its amounts.
struct Corruption {
    int blue, resources, food;
    const char* text;
};

// Corruption depends on how few blue tokens are left in the bank, so the cases vary that number
// and the stores that pay for it.
class CorruptionTextTest : public PoliticsEventsTest, public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptionTextTest, TheDetailLineTellsWhatCorruptionTook)
{
    const Corruption& c = GetParam();
    Start(2);
    // No workers stand on either technology, so nothing is produced and the amounts seen come from
    // corruption alone.
    Tech(0, "AGRICULTURE", 0, c.food);
    Tech(0, "BRONZE", 0, c.resources);
    Banks(0, c.blue, 18, 0);
    Banks(1, 16, 18, 0);
    Load();
    // Seat 1 needs more culture than seat 0. That puts seat 0 first, so his detail line is found
    // at index 1 of the log.
    Points(1, 5, 0);
    Reveal("ECONOMIC_PROGRESS");
    // The length is checked first and ends the test on failure, since the next line reads index 1.
    ASSERT_GE(Log().size(), 2u);
    // The line is cut before the first +0 field, which is the food produced. For example, a line
    // with cor-r|-2 followed by |+0| keeps the -2 and loses the rest, so the row need not list the
    // later numbers.
    EXPECT_EQ(Log()[1].substr(0, Log()[1].find("|+0|")), std::string(" log-event-EP-details|P0|") + c.text);
}

// With 16 blue tokens nothing is taken, with 8 the loss is 2 and with 4 it is 4. Resources pay
// first and food covers what is missing: 3 resources and 5 food under a loss of 4 give up 3
// resources and 1 food.
INSTANTIATE_TEST_SUITE_P(Payments, CorruptionTextTest,
                         ::testing::Values(Corruption{16, 5, 5, "log-event-EP-cor-0"},
                                           Corruption{8, 5, 5, "log-event-EP-cor-r|-2"},
                                           Corruption{8, 0, 5, "log-event-EP-cor-f|-2"},
                                           Corruption{4, 3, 5, "log-event-EP-cor-rf|-3|-1"}));

// Seat 1 draws 5 of the 6 cards, and seat 0 has two cards, few enough to lose them all without a
// choice.
TEST_F(PoliticsEventsTest, PoliticsOfStrengthLetsTheStrongestDrawAndTheWeakestDiscard)
{
    StartWithUnits({1, 3});
    MilitaryDeck(0, {"RAIDERS", "BARBARIANS", "FORAY", "CRUSADES", "RATS", "PESTILENCE"});
    Load();
    MilitaryHand(0, "REBELLION");
    MilitaryHand(0, "DARK_AGES");
    Reveal("POLITICS_OF_STRENGTH");
    EXPECT_EQ(Board(1).militaryHand.size(), 5u);
    EXPECT_TRUE(Board(0).militaryHand.empty());
    // The hand on the table and the discard deck are checked besides the board, because the two
    // cards must have moved there and not just vanished from the list.
    EXPECT_EQ(session->GetTable()->GetHand(0).GetMilitaryCardCount(), 0);
    EXPECT_EQ(session->GetTable()->GetDeck(1).GetCardCount(), 2);
    EXPECT_THAT(Log(), ElementsAre("log-event-draw|P1|5|age1", "log-event-discard-all|P0|2"));
    EXPECT_THAT(Info(), ElementsAre("einfo-strongest|P1", "einfo-weakest|P0"));
    const Strings trace = Trace();
    // Ten lines are the event, five draws, one line per player and two discards. The fixed size
    // makes the indexes below valid, and the draws take the places 1 to 5.
    ASSERT_EQ(trace.size(), 10u);
    EXPECT_EQ(trace[6], "1 E2_PSTR_W 0 5 0");
    EXPECT_EQ(trace[7], "0 E2_PSTR_L 0 2 0");
    EXPECT_EQ(trace[8], "0 DISC " + Stat("REBELLION"));
    EXPECT_EQ(trace[9], "0 DISC " + Stat("DARK_AGES"));
}

// With five cards the weakest may choose what to lose, so his hand stays complete and the question
// waits.
TEST_F(PoliticsEventsTest, PoliticsOfStrengthAsksAWeakestWithMoreThanThreeCards)
{
    StartWithUnits({1, 3});
    Load();
    for (const char* id : {"REBELLION", "DARK_AGES", "RATS", "PESTILENCE", "FORAY"}) MilitaryHand(0, id);
    Reveal("POLITICS_OF_STRENGTH");
    EXPECT_EQ(Board(0).militaryHand.size(), 5u);
    EXPECT_THAT(Questions(0), ElementsAre("0 POLITICS_OF_STRENGTH"));
    EXPECT_EQ(Trace().back(), "0 E2_PSTR_L 0 5 0");
}

// The draw of the strongest is not postponed here, but the loss of the weakest becomes a mark that
// makes him skip a later draw. The mark must land on seat 0 alone.
TEST_F(PoliticsEventsTest, PoliticsOfStrengthUnderTheBeforeTurnRuleSkipsTheNextDraw)
{
    StartWithUnits({1, 3}, Zov::kNewestRulesVersion, true);
    MilitaryDeck(0, {"RAIDERS", "BARBARIANS", "FORAY", "CRUSADES", "RATS"});
    Reveal("POLITICS_OF_STRENGTH");
    EXPECT_TRUE(P(0).HasSkipDrawingMark());
    EXPECT_FALSE(P(1).HasSkipDrawingMark());
    EXPECT_THAT(Log(), ElementsAre("log-event-draw|P1|5|age1", "log-event-skip-drawing|P0"));
}

// In age 4 the card trades in culture instead of cards. The strongest gains 5, and the weakest,
// who has 2, loses just those. In the trace the card count becomes 0 and the culture moves to the
// last place.
TEST_F(PoliticsEventsTest, PoliticsOfStrengthAfterTheLastAgeMovesCulture)
{
    StartWithUnits({1, 3});
    session->SetAge(4);
    Load();
    Points(0, 2, 0);
    Reveal("POLITICS_OF_STRENGTH");
    EXPECT_EQ(Board(1).culture, 5);
    EXPECT_EQ(Board(0).culture, 0);
    EXPECT_THAT(Log(), ElementsAre("log-event-gain-culture|P1|5", "log-event-lose-culture|P0|2"));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("POLITICS_OF_STRENGTH"), "1 E2_PSTR_W 0 0 5",
                                     "0 E2_PSTR_L 0 0 2"));
}

// The first three numbers are what the weakest owns. The log stays null in the row where he is
// asked, because nothing is logged for comparison then.
struct Appeasement {
    int food, resources, science;
    int payment;  // -1 none, 0 food, 1 resources, 2 science; 9 asked
    const char* log;
};

class AppeasementTest : public PoliticsEventsTest, public ::testing::WithParamInterface<Appeasement> {};

// One kind of goods must cover the whole price of 4. Exactly one such kind is paid at once,
// several lead to a question, and none means that nothing is paid.
TEST_P(AppeasementTest, TheWeakestPaysTheOnlyPossibleFourOrChooses)
{
    const Appeasement& c = GetParam();
    StartTransfer(c.food, c.resources, c.science);
    Reveal("POLITICS_OF_APPEASEMENT");
    const bool asked = c.payment == 9;
    EXPECT_EQ(Questions(0), asked ? Strings{"0 POLITICS_OF_APPEASEMENT"} : Strings{});
    if (asked) {
        // The question remembers who will receive the payment, so the answer can be carried out
        // later without picking the strongest again.
        EXPECT_EQ(Board(0).questions[0]->target, &P(1));
        EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("POLITICS_OF_APPEASEMENT")));
        // The rest compares a finished payment and reads the log text, which is null in this case.
        return;
    }
    // At most one of the three entries is 4. For payment -1 all are 0, so the same checks also
    // prove that nothing moved.
    const int paid[3] = {c.payment == 0 ? 4 : 0, c.payment == 1 ? 4 : 0, c.payment == 2 ? 4 : 0};
    EXPECT_EQ(Board(0).food, c.food - paid[0]);
    EXPECT_EQ(Board(0).resources, c.resources - paid[1]);
    EXPECT_EQ(Board(0).science, c.science - paid[2]);
    EXPECT_EQ(Board(1).food, paid[0]);
    EXPECT_EQ(Board(1).resources, paid[1]);
    EXPECT_EQ(Board(1).science, paid[2]);
    EXPECT_THAT(Log(), ElementsAre(c.log));
    const std::string payment = std::to_string(c.payment);
    // The line of the weakest carries his stores from before the payment. The last number of the
    // other line is the amount received, 4, or 0 when nothing was paid.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("POLITICS_OF_APPEASEMENT"),
                                     "0 E2_POA_L 0 1 " + payment + " " + std::to_string(c.food) + " " +
                                         std::to_string(c.resources) + " " + std::to_string(c.science),
                                     "1 E2_POA_W 0 0 " + payment + " " + std::to_string(c.payment < 0 ? 0 : 4)));
}

// 5 food, 2 resources and 3 science leave food as the one way to pay. Three of each make 9 goods,
// but no kind reaches 4, so nothing is paid. 5 food and 4 science are two ways, and the player is
// asked.
INSTANTIATE_TEST_SUITE_P(Stores, AppeasementTest,
                         ::testing::Values(Appeasement{5, 2, 3, 0, "log-appeasement-food|P0|P1|4"},
                                           Appeasement{1, 6, 0, 1, "log-appeasement-res|P0|P1|4"},
                                           Appeasement{0, 0, 4, 2, "log-appeasement-sci|P0|P1|4"},
                                           Appeasement{3, 3, 3, -1, "log-appeasement-nothing|P0|P1"},
                                           Appeasement{5, 0, 4, 9, nullptr}));

// The two roles are picked by different counts, so one player can hold both. The card then has
// nobody to pay and ends with a line for the tie.
TEST_F(PoliticsEventsTest, AppeasementWhenTheStrongestIsAlsoTheWeakestDoesNothing)
{
    // Seat 1's leader bonus lifts him above seat 0, who is the strongest by
    // strength alone and the weakest with the bonus.
    StartWithUnits({3, 2});
    Leader(1, "BELVAMOR");
    Reveal("POLITICS_OF_APPEASEMENT");
    EXPECT_THAT(Log(), ElementsAre("log-appeasement-tie|P0"));
    EXPECT_THAT(Info(), ElementsAre("log-appeasement-tie|P0"));
    EXPECT_THAT(Questions(0), IsEmpty());
}

// The price is 3 of one kind. With 5 food, 1 resource and 1 science only food will do, so 5
// becomes 2 and seat 1 receives 3.
TEST_F(PoliticsEventsTest, NegotiationsPayTheOnlyPossibleAmountOrAskTheTurnPlayer)
{
    StartTransfer(5, 1, 1);
    Reveal("INTERNATIONAL_NEGOTIATIONS");
    EXPECT_EQ(Board(0).food, 2);
    EXPECT_EQ(Board(1).food, 3);
    EXPECT_THAT(Log(), ElementsAre("log-p-pays-food|P0|P1|3 log-negotiations-auto-reason|P0"));
    // These lines list the stores with food in the middle, as 1 5 1, and name food as kind 1 in
    // the payment. The appeasement lines put food first and call it 0, so the two formats must not
    // be mixed up.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("INTERNATIONAL_NEGOTIATIONS"), "0 E2_IN_HAS 0 1 5 1",
                                     "1 E2_IN_GOT 0 1 3 1 5 1"));

    // Two possible payments: the turn player decides, not the weakest.
    session->SetTurnPlayer(&P(1));
    // After the first payment 2 food are left, too few to pay again. With 4 resources and 4
    // science there are now two ways, which leads to a question.
    Board(0).resources = 4;
    Board(0).science = 4;
    Reveal("INTERNATIONAL_NEGOTIATIONS");
    // The question goes to seat 1 because he is the turn player, although the payment would come
    // from seat 0.
    EXPECT_THAT(Questions(1), ElementsAre("0 INTERNATIONAL_NEGOTIATIONS"));
    EXPECT_THAT(Questions(0), IsEmpty());
    EXPECT_THAT(Log(), ElementsAre("log-negotiations-decisions|P1|P1"));
}

// Two of each kind are below the price of 3, so no kind can pay. The trace still has a closing
// line, with kind -1 and amount 0 in front of the unchanged stores.
TEST_F(PoliticsEventsTest, NegotiationsWithNothingToPayTraceAnEmptyPayment)
{
    StartTransfer(2, 2, 2);
    Reveal("INTERNATIONAL_NEGOTIATIONS");
    EXPECT_THAT(Log(), ElementsAre("log-appeasement-nothing|P0|P1"));
    EXPECT_EQ(Trace().back(), "1 E2_IN_GOT 0 -1 0 2 2 2");
}

// The military deck after the discards are laid on it and it is shuffled
// with a copy of the game's generator: the cards from the top down.
Strings ShuffledTopDown(Strings deck, const Strings& discards, Vesk::Random random)
{
    // The deck list runs from the bottom up, so its end is the top. The discards are added from
    // last to first, which puts the first one listed on top. This order has to match the game's,
    // or the shuffle gives another result.
    for (auto it = discards.rbegin(); it != discards.rend(); ++it) deck.push_back(*it);
    // The generator was passed by value, so this shuffle leaves the one in the game where it was
    // and the reveal draws the same numbers again.
    Zov::ShuffleDeckOrder(deck, random);
    return Strings(deck.rbegin(), deck.rend());
}

// The discards are laid on the deck, everything is shuffled, and the cards are then looked at from
// the top until a tactic turns up. That tactic becomes common to all players.
TEST_F(PoliticsEventsTest, RevolutionInWarfareMakesTheFirstTacticOfTheReshuffledDeckCommon)
{
    Start(2);
    MilitaryDeck(0, {"RAIDERS", "BARBARIANS", "LEGION", "CRUSADES"});
    Zov::DeckModel& discards = session->GetTable()->GetDeck(1);
    // Foray is added last and lies on top of the discards, the same order as the list given to the
    // prediction below.
    for (const char* id : {"RATS", "FORAY"}) {
        CardInstanceRef face(new CardInstance(Military(id)));
        discards.AddCardOnTop(face.Get());
    }
    // Deck 1 serves as the discard deck of this age, so the age must be set before the reveal.
    session->SetAge(1);
    // The current deck is the one the table shows (age A here); the discards are the session age's.
    const Strings order = ShuffledTopDown({"CRUSADES", "LEGION", "BARBARIANS", "RAIDERS"}, {"RATS", "FORAY"},
                                          context.GetRandom());
    // The position counts from 1, as it stands for the number of cards looked at, the tactic
    // included. The prediction is made before the reveal because the reveal uses up the generator.
    const int looked = int(std::find(order.begin(), order.end(), "LEGION") - order.begin()) + 1;
    Reveal("REVOLUTION_IN_WARFARE");
    ASSERT_EQ(session->GetCommonTactics().size(), 1u);
    EXPECT_EQ(session->GetCommonTactics()[0]->GetId(), "LEGION");
    // Four cards and two discards make six, and the tactic has left the deck, so five remain.
    EXPECT_EQ(session->GetTable()->GetMilitaryDeck().GetCardCount(), 5);
    EXPECT_TRUE(discards.IsEmpty());
    // The new tactic is shown to the players in a dialog, and the count makes sure that it opens
    // once.
    EXPECT_TRUE(evaluation->IsDialogShown());
    EXPECT_EQ(shown.Count("dialog"), 1);
    EXPECT_THAT(Log(), ElementsAre("log-rev-warfare|LEGION", "log-rev-warfare-shuffle"));
    // After the tactic come the cards looked at, then 4 cards in the deck and 2 in the discards as
    // they were before the shuffle.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("REVOLUTION_IN_WARFARE"),
                                     "0 E2_RIWF " + Stat("LEGION") + " " + std::to_string(looked) + " 4 2 1"));
}

// Without a tactic both cards are looked at and none is found. No dialog opens, yet the shuffle is
// still done and logged.
TEST_F(PoliticsEventsTest, RevolutionInWarfareWithoutATacticStillReshuffles)
{
    Start(2);
    MilitaryDeck(0, {"RAIDERS", "BARBARIANS"});
    Reveal("REVOLUTION_IN_WARFARE");
    EXPECT_TRUE(session->GetCommonTactics().empty());
    EXPECT_FALSE(evaluation->IsDialogShown());
    EXPECT_THAT(Log(), ElementsAre("log-rev-warfare-none", "log-rev-warfare-shuffle"));
    EXPECT_THAT(Info(), ElementsAre("log-rev-warfare-none"));
    EXPECT_EQ(Trace().back(), "0 E2_RIWF 0 2 2 0 0");

    // After the last age the deck is left alone: the trace has -1 for the cards looked at instead
    // of a count.
    session->SetAge(4);
    Reveal("REVOLUTION_IN_WARFARE");
    EXPECT_THAT(Log(), ElementsAre("log-rev-warfare-age4"));
    EXPECT_EQ(Trace().back(), "0 E2_RIWF 0 -1 0 0 0");
}

// Seats 0 and 1 share a tactic and only the stronger, seat 1, draws for it. Seat 2 is the sole
// holder of his and draws with just 2 units. Seat 3 has no tactic.
TEST_F(PoliticsEventsTest, TheSecondRevolutionLetsTheStrongestHolderOfEachTacticDraw)
{
    StartWithUnits({1, 3, 2, 1});
    MilitaryDeck(0, {"RAIDERS", "BARBARIANS", "FORAY", "CRUSADES", "RATS"});
    Load();
    // The tactics are put on the boards after Load and before the reveal, which compares the
    // holders of each.
    Board(0).tactic = Military("LEGION");
    Board(1).tactic = Military("LEGION");
    Board(2).tactic = Military("FIGHTING_BAND");
    Reveal("REVOLUTION_IN_WARFARE_2");
    // The card lets each holder draw 2.
    EXPECT_EQ(Board(1).militaryHand.size(), 2u);
    EXPECT_EQ(Board(2).militaryHand.size(), 2u);
    EXPECT_EQ(Board(0).militaryHand.size(), 0u);
    EXPECT_THAT(Log(), ElementsAre("log-rev-warfare-draw|P2|2|FIGHTING_BAND", "log-rev-warfare-draw|P1|2|LEGION",
                                   "log-rev-warfare-no-cards|P0", "log-rev-warfare-no-cards|P3"));
    EXPECT_EQ(Plain(shown.eventText),
              "einfo-rev-warfare-best-tactic|P2|FIGHTING_BAND<br/>einfo-rev-warfare-best-tactic|P1|LEGION");
    EXPECT_THAT(Questions(1), ElementsAre("0 REVOLUTION_IN_WARFARE_2"));
    EXPECT_THAT(Questions(2), ElementsAre("0 REVOLUTION_IN_WARFARE_2"));
    // Each player must have a question of his own. A shared object would let the answer of one
    // player affect the other.
    EXPECT_NE(Board(1).questions[0].Get(), Board(2).questions[0].Get());
    const Strings trace = Trace();
    // The players are gone through from the weaker to the stronger end, beginning with seat 3. The
    // two draws of seat 2 fill the places 3 and 4, which puts the line of seat 1 at index 5.
    EXPECT_EQ(trace[1], "3 E2_RIW_D 0 0 0");
    EXPECT_EQ(trace[2], "2 E2_RIW_D 2 " + Stat("FIGHTING_BAND") + " 1");
    EXPECT_EQ(trace[5], "1 E2_RIW_D 2 " + Stat("LEGION") + " 2");
    EXPECT_EQ(trace.back(), "3 E2_RIW_P 0 0 0");
}

// There are no cards to draw in age 4, so the best holder gets none. The second part of the card
// still applies and is postponed for both players, the one without a tactic included.
TEST_F(PoliticsEventsTest, TheSecondRevolutionAfterTheLastAgeDrawsNothing)
{
    StartWithUnits({1, 3}, Zov::kNewestRulesVersion, true);
    session->SetAge(4);
    Load();
    Board(1).tactic = Military("LEGION");
    Reveal("REVOLUTION_IN_WARFARE_2");
    EXPECT_EQ(Board(1).militaryHand.size(), 0u);
    EXPECT_THAT(Log(), ElementsAre("log-rev-warfare-no-draw|age4", "log-rev-warfare-postponed-all"));
    EXPECT_THAT(Questions(0), ElementsAre("0 REVOLUTION_IN_WARFARE_2"));
    EXPECT_THAT(Questions(1), ElementsAre("0 REVOLUTION_IN_WARFARE_2"));
}

// For each unit type the players with the best unit gain 2 resources. Swordsmen beat Warriors, so
// seat 0 alone is paid for type 0. Both have Knights and both are paid for type 1, the tie not
// being split. That makes 4 and 2.
TEST_F(PoliticsEventsTest, ArmsIndustryPaysTheLeadersOfEachUnitType)
{
    Start(2);
    Tech(0, "SWORDSMEN");
    Tech(0, "KNIGHTS");
    Tech(0, "BRONZE", 1);
    Tech(1, "WARRIORS");
    Tech(1, "KNIGHTS");
    Tech(1, "BRONZE", 1);
    Reveal("ARMS_INDUSTRY");
    EXPECT_EQ(Board(0).resources, 4);
    EXPECT_EQ(Board(1).resources, 2);
    // A type that nobody has gets its own text instead of an empty list of names.
    EXPECT_THAT(Info(), ElementsAre("einfo-arms-industry|arms-industry-unit-type|0|[P0]",
                                    "einfo-arms-industry|arms-industry-unit-type|1|[P0,P1]",
                                    "einfo-arms-industry-none|arms-industry-unit-type|2"));
    EXPECT_THAT(Log(),
                ElementsAre("log-event-arms-industry|P0|4|[arms-industry-unit-type|0,arms-industry-unit-type|1]",
                            "log-event-arms-industry|P1|2|[arms-industry-unit-type|1]"));
    // The T lines give the unit type and the number of its leaders: 1, 2 and 0. The P lines follow
    // with the resources of each player, after all types have been counted.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat("ARMS_INDUSTRY"), "0 E2_ARMS_T 0 1", "0 E2_ARMS_T 1 2",
                                     "0 E2_ARMS_T 2 0", "0 E2_ARMS_P 4 4", "1 E2_ARMS_P 2 2"));
}

}  // namespace
}  // namespace eventtest

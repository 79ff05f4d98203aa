// The development events of age A: gains for everyone, population, the
// questions of the building events (and who is asked), the military draw,
// the shared planning cards, and the same cards under the before-turn rule.
#include "tests/game/session/rules/events/EventCardTestSupport.h"

namespace eventtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class DevelopmentEventsTest : public EventCardTest {};

struct Gain {
    const char* card;
    int food, resources, science;
    const char* log;
};

class DevelopmentGainTest : public EventCardTest, public ::testing::WithParamInterface<Gain> {};

// AGRICULTURE starts with one blue token and BRONZE with none, so a player begins with 1 food and
// 0 resources, while science starts at the seat number. With DEVELOPMENT_OF_TRADE_ROUTES seat 2
// ends with food 1 + 1 = 2, resources 1 and science 2 + 1 = 3.
TEST_P(DevelopmentGainTest, EveryPlayerGainsTheCardsAmounts)
{
    const Gain& c = GetParam();
    Start(3);
    for (int seat = 0; seat < 3; ++seat) {
        Tech(seat, "AGRICULTURE", 2, 1);
        Tech(seat, "BRONZE", 2, 0);
    }
    Load();
    // Points writes into the players' images, so Load has to come first; Reveal then skips its own
    // Load and the values stand.
    for (int seat = 0; seat < 3; ++seat) Points(seat, 0, seat);
    Reveal(c.card);
    for (int seat = 0; seat < 3; ++seat) {
        EXPECT_EQ(Board(seat).food, 1 + c.food);
        EXPECT_EQ(Board(seat).resources, c.resources);
        EXPECT_EQ(Board(seat).science, seat + c.science);
    }
    EXPECT_THAT(Log(), ElementsAre(c.log));
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT " + Stat(c.card)));
    EXPECT_THAT(Info(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cards, DevelopmentGainTest,
                         ::testing::Values(Gain{"DEVELOPMENT_OF_SCIENCE", 0, 0, 2, "log-event-dev-science|3"},
                                           Gain{"DEVELOPMENT_OF_CRAFTS", 0, 2, 0, "log-event-dev-resources|3"},
                                           Gain{"DEVELOPMENT_OF_AGRICULTURE", 2, 0, 0, "log-event-dev-food|3"},
                                           Gain{"DEVELOPMENT_OF_TRADE_ROUTES", 1, 1, 1, "log-event-dev-all|3"}));

TEST_F(DevelopmentEventsTest, SettlementRaisesThePopulationWhereTheBankHasAToken)
{
    Start(3);
    // Seat 1 alone gets an empty yellow bank. Start leaves the others 16 tokens, of which one
    // becomes the free worker, so 15 remain. The bank is set on the table before Reveal loads the
    // boards.
    Banks(1, 16, 0, 0);
    Reveal("DEVELOPMENT_OF_SETTLEMENT");
    EXPECT_THAT(Log(), ElementsAre("log-event-dev-people|3"));
    EXPECT_EQ(Board(0).freeWorkers, 1);
    EXPECT_EQ(Board(0).yellowBank, 15);
    EXPECT_EQ(Board(1).freeWorkers, 0);
    EXPECT_EQ(Board(2).freeWorkers, 1);
    // A gain without the log traces only when it happens.
    EXPECT_THAT(Trace(), ElementsAre("0 EVENT 1001", "0 EA_SETL 0 1", "2 EA_SETL 0 1"));
    EXPECT_EQ(session->GetTable()->GetTokenBanks(0).GetWorkerCount(), 1);
}

struct Postponed {
    const char* card;
    int type;
};

class DevelopmentBeforeTurnTest : public EventCardTest, public ::testing::WithParamInterface<Postponed> {};

// The third argument of Start turns on the before-turn rule. The card is then queued as a question
// for each seat and nothing is gained yet, so the free workers stay at 0 even for
// DEVELOPMENT_OF_SETTLEMENT.
TEST_P(DevelopmentBeforeTurnTest, EveryoneIsAskedOnHisTurn)
{
    const Postponed& c = GetParam();
    Start(2, Zov::kNewestRulesVersion, true);
    Reveal(c.card);
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_THAT(Questions(seat), ElementsAre(std::to_string(c.type) + " " + c.card));
        EXPECT_EQ(Board(seat).freeWorkers, 0);
    }
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "log-event-postponed-all");
}

// Settlement becomes a population question with its own type; the other six wait as plain event
// questions.
INSTANTIATE_TEST_SUITE_P(Cards, DevelopmentBeforeTurnTest,
                         ::testing::Values(Postponed{"DEVELOPMENT_OF_SETTLEMENT", UnresolvedAction::GainPopulation},
                                           Postponed{"DEVELOPMENT_OF_WARFARE", UnresolvedAction::Event},
                                           Postponed{"DEVELOPMENT_OF_RELIGION", UnresolvedAction::Event},
                                           Postponed{"DEVELOPMENT_OF_MARKETS", UnresolvedAction::Event},
                                           Postponed{"DEVELOPMENT_OF_CIVIL_LIFE", UnresolvedAction::Event},
                                           Postponed{"FREEDOM_OF_MOVEMENT", UnresolvedAction::Event},
                                           Postponed{"DEVELOPMENT_OF_PLANNING", UnresolvedAction::Event}));

// Seat 0 has a free worker and room to build, seat 1 has a free worker but no room for a temple,
// and seat 2 keeps the zero free workers from Start. As somebody can be asked, no "noone" line is
// logged.
TEST_F(DevelopmentEventsTest, BuildingEventsAskOnlyPlayersWhoCanBuild)
{
    Start(3);
    Banks(0, 16, 16, 1);
    Banks(1, 16, 16, 1);
    Tech(1, "RELIGION", 2);  // at the despotism's urban limit of 2
    Reveal("DEVELOPMENT_OF_RELIGION");
    EXPECT_THAT(Questions(0), ElementsAre("0 DEVELOPMENT_OF_RELIGION"));
    EXPECT_THAT(Questions(1), IsEmpty());
    EXPECT_THAT(Questions(2), IsEmpty());
    EXPECT_THAT(Log(), IsEmpty());

    Reveal("DEVELOPMENT_OF_WARFARE");
    // The urban limit does not hold back warriors, so seat 1 is asked now. Being passed over for
    // the temple left nothing in its queue.
    EXPECT_THAT(Questions(1), ElementsAre("0 DEVELOPMENT_OF_WARFARE"));
    EXPECT_THAT(Questions(2), IsEmpty());
}

TEST_F(DevelopmentEventsTest, NobodyWithAFreeWorkerIsToldWhatCouldNotBeBuilt)
{
    Start(2);
    Reveal("DEVELOPMENT_OF_WARFARE");
    EXPECT_THAT(Log(), ElementsAre("log-event-dev-warriors-noone|" +
                                   Plain(Civil("WARRIORS")->GetAccusativeName().CStr())));
    EXPECT_THAT(Questions(0), IsEmpty());
    Reveal("DEVELOPMENT_OF_RELIGION");
    EXPECT_THAT(Log(), ElementsAre("log-event-dev-temple-noone|RELIGION"));
}

TEST_F(DevelopmentEventsTest, EveryPlayerIsAskedTheSameQuestionOrOneOfHisOwn)
{
    Start(3);
    Reveal("DEVELOPMENT_OF_MARKETS");
    // Compared by address: the markets question is one object shared by the queues of seats 0 and
    // 2, so a change made to it shows at both. FREEDOM_OF_MOVEMENT gives neighbouring seats
    // separate objects instead.
    EXPECT_EQ(Board(0).questions[0].Get(), Board(2).questions[0].Get());
    Reveal("FREEDOM_OF_MOVEMENT");
    EXPECT_NE(Board(0).questions[1].Get(), Board(1).questions[1].Get());
    EXPECT_NE(Board(1).questions[1].Get(), Board(2).questions[1].Get());
    for (int seat = 0; seat < 3; ++seat)
        EXPECT_THAT(Questions(seat), ElementsAre("0 DEVELOPMENT_OF_MARKETS", "0 FREEDOM_OF_MOVEMENT"));
}

TEST_F(DevelopmentEventsTest, PoliticsDrawsThreeCardsEachUntilTheLastAgeIsOver)
{
    Start(2);
    // Seven cards cover two draws of three with one to spare. Deck 0 serves the draw although the
    // session's age is 1.
    MilitaryDeck(0, {"RAIDERS", "BARBARIANS", "FORAY", "CRUSADES", "RATS", "PESTILENCE", "REBELLION"});
    P(0).EnablePrivateLog();
    Reveal("DEVELOPMENT_OF_POLITICS");
    EXPECT_EQ(Board(0).militaryHand.size(), 3u);
    EXPECT_EQ(Board(1).militaryHand.size(), 3u);
    EXPECT_EQ(session->GetTable()->GetHand(1).GetMilitaryCardCount(), 3);
    EXPECT_THAT(Log(), ElementsAre("log-event-dev-mil-cards|P0|3", "log-event-dev-mil-cards|P1|3"));
    // One line covers all three cards, and seat 1's draw adds none to seat 0's private log.
    ASSERT_EQ(P(0).GetPrivateLog().size(), 1u);
    EXPECT_EQ(Plain(P(0).GetPrivateLog()[0].text.CStr()), "log-draw-n-cards-dravok|P0|3|age1|DEVELOPMENT_OF_POLITICS");

    session->SetAge(4);
    Reveal("DEVELOPMENT_OF_POLITICS");
    // The hand still holds the three cards of the first draw. At age 4 nothing more is drawn, and
    // the log is empty because Log() starts afresh at each Reveal.
    EXPECT_EQ(Board(0).militaryHand.size(), 3u);
    EXPECT_THAT(Log(), IsEmpty());
}

TEST_F(DevelopmentEventsTest, PlanningShowsEveryoneTheThreeCardsTheAnswersOffer)
{
    Start(2);
    // The first name lies on top, so the event shows RAIDERS, BARBARIANS and FORAY and leaves out
    // CRUSADES.
    MilitaryDeck(0, {"RAIDERS", "BARBARIANS", "FORAY", "CRUSADES"});
    // All four cards begin as unseen for both players, so what is left afterwards tells which ones
    // were shown.
    for (int seat = 0; seat < 2; ++seat)
        for (const char* id : {"RAIDERS", "BARBARIANS", "FORAY", "CRUSADES"})
            P(seat).AddUnseenMilitaryCard(Military(id));
    Reveal("DEVELOPMENT_OF_PLANNING");
    EXPECT_THAT(Log(), ElementsAre("log-dev-of-planning-list|[RAIDERS,BARBARIANS,FORAY]"));
    for (int seat = 0; seat < 2; ++seat) {
        ASSERT_EQ(P(seat).GetUnseenMilitaryCards(1).size(), 1u);
        EXPECT_EQ(P(seat).GetUnseenMilitaryCards(1)[0], Military("CRUSADES"));
        EXPECT_THAT(Questions(seat), ElementsAre("0 DEVELOPMENT_OF_PLANNING"));
    }
}

}  // namespace
}  // namespace eventtest

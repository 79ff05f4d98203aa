// The potential gains: card availability, leaders, food and science,
// buildings and their allocation, action limits, tactics and lapsing pacts.
#include <cmath>
#include <memory>

#include "game/ai/eval/PotentialGains.h"
#include "game/ai/eval/PotentialGainsWork.h"
#include "game/ai/eval/Probability.h"
#include "game/tablemodel/CardRowModel.h"
#include "tests/game/ai/eval/EvalTestSupport.h"

namespace evaltest {
namespace {

using Zov::AI::AddAvailability;
using Zov::AI::AvailabilityMap;
using Zov::AI::GainsWork;

// Tests the parts of the potential gains one at a time. A GainsWork carries the shared state:
// phases read the summary, the seat and the card availability, and add to result, which the action
// limits then scale down. CardsPhase fills the availability that later phases weigh their gains
// with, but many cases skip it and write the availability or budgets by hand to isolate one phase.
// The free functions that the phases build on, such as TacticValue and ProjectFoodGrowth, are also
// called directly.
class PotentialGainsTest : public EvalTest {
protected:
    void SetUp() override
    {
        EvalTest::SetUp();
        // A cleared summary means that a phase sees just these three values and whatever a case
        // adds, with no production or science unless it is set.
        summary.Clear();
        summary.civilActions() = 4;
        summary.militaryActions() = 2;
        summary.yellowBank() = 10;
    }
    // Builds a new work for the chosen seat and destroys the previous one, so a reference from an
    // earlier call must not be used afterwards. Cases set the summary, session and node before
    // calling it.
    GainsWork& Work(float rounds, int age, bool laterAge = false, bool militaryOnly = false, int seat = 0)
    {
        work.reset(new GainsWork(node, summary, seats[seat], &row, rounds, age, laterAge, false, militaryOnly));
        return *work;
    }
    PlayerSummary summary;
    Zov::CardRowImage row;
    std::unique_ptr<GainsWork> work;
};

TEST_F(PotentialGainsTest, AvailabilityCapsAllButActionCards)
{
    AvailabilityMap map;
    const CardDefinition* tech = cards.Tech("IRRIGATION", "farm", 1);
    const CardDefinition* action = cards.Action("RICH_LAND_1", 1, 1);
    // Weights of zero or below must not even create an entry, because the map is also asked which
    // cards it contains.
    AddAvailability(map, tech, 0.0f);
    AddAvailability(map, tech, -1.0f);
    EXPECT_TRUE(map.empty());
    AddAvailability(map, tech, 0.7f);
    AddAvailability(map, tech, 0.6f);
    AddAvailability(map, action, 0.7f);
    AddAvailability(map, action, 0.6f);
    // 0.7 + 0.6 = 1.3 is cut to 1 for a technology, which can be gained once, while the action
    // card keeps the whole 1.3.
    EXPECT_FLOAT_EQ(map[tech], 1.0f);
    EXPECT_FLOAT_EQ(map[action], 1.3f);
}

TEST_F(PotentialGainsTest, SmallHelpers)
{
    EXPECT_EQ(Zov::AI::ClampToRange(5, 3), 3);
    EXPECT_EQ(Zov::AI::ClampToRange(-1, 3), 0);
    EXPECT_EQ(Zov::AI::ClampToRange(2, 3), 2);
    node.level = 1;
    // Level 1 takes a fifth of the way from the first value to the second: 1 + 0.2 * 5 = 2.
    EXPECT_FLOAT_EQ(node.InterpolateByLevel(1, 6), 2.0f);
    struct Stages {
        int constructionAge, stages, actions;
    };
    // Without a construction technology an action builds one stage; with one of age n it builds n
    // + 1. The result rounds up: 3 stages at 2 each take 2 actions, and 5 stages at 4 each also
    // take 2.
    for (const Stages& c : {Stages{-1, 3, 3}, Stages{1, 3, 2}, Stages{2, 3, 1}, Stages{3, 5, 2}, Stages{-1, 0, 0}}) {
        seats[0].specialTechs[Zov::SpecialConstruction] =
            c.constructionAge < 0 ? nullptr
                                  : cards.Civil("{id: BUILD_" + std::to_string(c.constructionAge) +
                                                ", age: " + std::to_string(c.constructionAge) + ", type: build}");
        EXPECT_EQ(Zov::AI::ActionsForStages(seats[0], c.stages), c.actions) << c.constructionAge << "/" << c.stages;
    }
}

TEST_F(PotentialGainsTest, FiltersAndUnwantedTechnologies)
{
    MakeGrid();
    PlayerImage& im = seats[0];
    EXPECT_TRUE(Zov::AI::IsMilitaryRelevant(inf[2]));
    EXPECT_TRUE(Zov::AI::IsMilitaryRelevant(cards.Action("PATRIOTISM_1", 1, 1)));
    EXPECT_TRUE(Zov::AI::IsMilitaryRelevant(cards.Wonder("GREAT_WALL", 1, "2")));
    EXPECT_TRUE(Zov::AI::IsMilitaryRelevant(cards.Civil("{id: KEMBRALT_HORVANTE_2, age: 2, type: P, set: R1}")));
    EXPECT_FALSE(Zov::AI::IsMilitaryRelevant(farm[2]));
    EXPECT_FALSE(Zov::AI::IsMilitaryRelevant(cards.Leader("BRENKOTH", 1)));
    EXPECT_TRUE(Zov::AI::CountsInFinalRound(theater[2]));
    EXPECT_TRUE(Zov::AI::CountsInFinalRound(cards.Leader("DANTREVO", 3)));
    EXPECT_FALSE(Zov::AI::CountsInFinalRound(mine[3]));

    const CardDefinition* monarchy = cards.Civil("{id: MONARCHY, age: 1, type: G}");
    const CardDefinition* democracy = cards.Civil("{id: DEMOCRACY, age: 3, type: G}");
    im.government = cards.Civil("{id: THEOCRACY, age: 1, type: G}");
    Develop(im, mine[1], 1);
    im.specialTechs[Zov::SpecialCivil] = cards.Civil("{id: CIVIL_1, age: 1, type: civil}");
    im.AddCardToHand(lab[2], false, -1);
    struct Case {
        const CardDefinition* card;
        bool laterAge;
        bool unwanted;
    };
    const CardDefinition* civil2 = cards.Civil("{id: CIVIL_2, age: 2, type: civil}");
    const CardDefinition* civil3 = cards.Civil("{id: CIVIL_3, age: 3, type: civil}");
    // The later-age flag drops the checks of the government and the hand but keeps the one of the
    // developed cards, so MONARCHY and lab[2] become wanted while mine[2] stays unwanted.
    const Case cases[] = {
        {monarchy, false, true},   // the government in play is as new
        {monarchy, true, false},   // later ages judge only the grid
        {democracy, false, false},
        {mine[1], false, true},    // in play
        {lab[2], false, true},     // in hand
        {lab[2], true, false},
        {farm[1], false, false},   // ages A and I are always wanted
        {mine[2], true, true},     // the mine one age lower is developed
        {mine[3], true, false},
        {civil2, false, true},     // the civil technology one age lower is held
        {civil3, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zov::AI::IsUnwantedTechnology(c.laterAge, im, c.card), c.unwanted)
            << c.card->IdRef().CStr() << " " << c.laterAge;
    }
}

TEST_F(PotentialGainsTest, LeaderAndWonderRowValues)
{
    UseSeats(4);
    const CardDefinition* leader = cards.Leader("TUTOR_A", 2);
    // The used leader ages are a bit mask indexed by age, so bit 2 says that seat 1 has already
    // had its age 2 leader.
    seats[1].leaderAgeUsed = 1 << 2;
    // slots 6 - 1 = 5, open 2: (1 - 2/5) * (1/5) * 0.8
    EXPECT_NEAR(Zov::AI::LeaderRowValue(node, leader, seats[0]), 0.096f, 1e-6);

    const CardDefinition* wonder = cards.Wonder("SOME_WONDER", 2, "3");
    seats[1].unfinishedWonder = wonder;  // this one does not lower e
    seats[2].completedWonders.push_back(wonder);
    // e = 4 - 1 (seat 3) - 0.9 (seat 2)
    const float base = (1.0f - 1.0f / std::pow(3.0f, 2.1f)) * 0.25f;
    // 3 to the power 2.1 is about 10.05, which makes the base about 0.225.
    EXPECT_NEAR(Zov::AI::WonderRowValue(node, wonder, seats[0], 4, false), base, 1e-5);
    seats[0].unfinishedWonder = wonder;
    // A wonder already under construction at the own seat cuts the value to 0.375 of the base.
    // With the last argument true the factor is 0.9 instead.
    EXPECT_NEAR(Zov::AI::WonderRowValue(node, wonder, seats[0], 4, false), base * (1.5f / 4.0f), 1e-5);
    EXPECT_NEAR(Zov::AI::WonderRowValue(node, wonder, seats[0], 4, true), base * 0.9f, 1e-5);
    EXPECT_EQ(Zov::AI::WonderRowValue(node, wonder, seats[0], 0, false), 0.0f);
}

TEST_F(PotentialGainsTest, CardRowAndDeckWeightsFourPlayers)
{
    UseSeats(4);
    session.active = 3;  // seat 0 plays next: one turn away, T = 1
    const CardDefinition* a = cards.Action("WORK_OF_ART_1", 1, 2);
    const CardDefinition* b = cards.Action("ENDOWMENT_FOR_THE_ARTS_1", 1, 2);
    row.SetCard(0, cards.Action("GONE_1", 1, 1));  // position 0 leaves the row first
    row.SetCard(1, a);
    row.SetCard(4, b);
    // Ten actions keep the cap far above the demand of about 0.04, so the weights below are not
    // scaled down.
    summary.civilActions() = 10;
    GainsWork& w = Work(5, 1);
    w.CardsPhase();
    EXPECT_FLOAT_EQ(w.defaultCardValue, 0.15f);
    // The check uses count because reading through the brackets would insert the card it is
    // looking for.
    EXPECT_EQ(w.availability.count(row.GetCard(0)), 0u);
    // Cards numbered 1 and 2 from position 1: 1/13 and 2/13 of 0.15
    EXPECT_NEAR(w.availability[a], 1.0f / 13.0f * 0.15f, 1e-6);
    // The number counts cards and not slots: the card in slot 4 is the second one left, so it gets
    // 2/13.
    EXPECT_NEAR(w.availability[b], 2.0f / 13.0f * 0.15f, 1e-6);
    // The price of a card rises by a twelfth for each number after the first, and is weighted by
    // the card's availability.
    const float cost = ((1 - 1) / 12.0f + 1) * (0.15f / 13.0f) + ((2 - 1) / 12.0f + 1) * (0.3f / 13.0f);
    EXPECT_NEAR(w.result.civilActionDemand(), cost, 1e-6);
}

TEST_F(PotentialGainsTest, CivilActionsCapRowAndDeck)
{
    session.active = 1;
    std::vector<const CardDefinition*> deck;
    for (int i = 0; i < 20; ++i) deck.push_back(cards.Action(("DECK_" + std::to_string(i)).c_str(), 1, 1));
    session.civilDecks[1] = deck;
    summary.civilActions() = 1;
    GainsWork& w = Work(2, 1);
    w.CardsPhase();
    // 20 cards of 0.21 cost 1.5 * 4.2 = 6.3 actions; the cap is 1 * 2 * 0.32
    const float cap = 0.64f;
    EXPECT_NEAR(w.result.civilActionDemand(), cap, 1e-5);
    // The cap of 0.64 over a demand of 6.3 scales each weight by about 0.1, from 0.21 to about
    // 0.021, so the demand lands exactly on the cap.
    EXPECT_NEAR(w.availability[deck[0]], 0.21f * cap / 6.3f, 1e-5);
}

TEST_F(PotentialGainsTest, HandCardsAndTheLeaderInPlay)
{
    session.players = 2;
    const CardDefinition* old = cards.Leader("TUTOR_A", 0);
    const CardDefinition* sulkiro = cards.Leader("SULKIRO", 0);
    const CardDefinition* handLeader = cards.Leader("FERNOT_PUVO", 2);
    seats[0].AddCardToHand(handLeader, false, -1);
    seats[0].leader = old;
    // The chance that the leader is lost is taken off its weight: 1 - 0.25 = 0.75 for a leader in
    // play.
    summary.leaderLost() = 0.25f;

    node.level = 0;
    Work(3, 2).CardsPhase();
    EXPECT_FLOAT_EQ(work->availability[old], 0.75f);  // kept at level 0 despite its age
    EXPECT_FLOAT_EQ(work->availability[handLeader], 0.8f);
    seats[0].leader = sulkiro;
    Work(3, 2).CardsPhase();
    // Reading through the brackets gives 0 for a card that was never added as well, so this holds
    // whether the phase stores a zero or leaves the leader out.
    EXPECT_FLOAT_EQ(work->availability[sulkiro], 0.0f);  // leaves play at every level
    node.level = 2;
    seats[0].leader = old;
    Work(3, 2).CardsPhase();
    EXPECT_FLOAT_EQ(work->availability[old], 0.0f);

    // Projecting a later age: a hand leader only under the one-leader rule,
    // the leader in play at 0.8
    seats[0].leader = handLeader;
    Work(3, 3, true).CardsPhase();
    EXPECT_FLOAT_EQ(work->availability[handLeader], 0.6f);  // 0.8 * (1 - 0.25)
    seats[0].leader = nullptr;
    Work(3, 3, true).CardsPhase();
    // With no leader in play and no one-leader setting, the hand leader must be missing from the
    // map altogether, hence count.
    EXPECT_EQ(work->availability.count(handLeader), 0u);
    env.startSettings[{seats[0].player, "oneLeader"}] = 1;
    Work(3, 3, true).CardsPhase();
    EXPECT_FLOAT_EQ(work->availability[handLeader], 0.8f);
}

TEST_F(PotentialGainsTest, LeaderRulesDependOnRulesAndRounds)
{
    const CardDefinition* tovarik = cards.Leader("TOVARIK", 2);
    const CardDefinition* pradolet = cards.Civil("{id: PRADOLET, age: 3, type: P, effect: {C: 1}}");
    struct Case {
        const CardDefinition* leader;
        int rules;
        int age;
        float rounds;
        int field;
        float expected;
    };
    const Case cases[] = {
        {tovarik, 266, 2, 3, F::CivilActions, 0.75f},   // not in play: the expected choice
        {tovarik, 265, 2, 3, F::CivilActions, 0.0f},    // older rules: printed effects only
        {pradolet, 286, 4, 1, F::CulturePoints, 7.2f},  // the last round with rounds left
        {pradolet, 286, 4, 0, F::CulturePoints, 0.0f},
        {pradolet, 286, 3, 2, F::CulturePoints, 10.4f}, // 8 * (2 * 0.2 + 0.9)
        {pradolet, 286, 2, 6, F::CulturePoints, 8.0f},
    };
    for (const Case& c : cases) {
        env.rulesVersion = c.rules;
        GainsWork& w = Work(c.rounds, c.age);
        // The weight is set by hand to 1, so the phase can run without CardsPhase and the expected
        // values are the leader's full effect.
        w.availability[c.leader] = 1.0f;
        w.LeaderPhase();
        EXPECT_NEAR(w.result[c.field], c.expected, 1e-5) << c.leader->IdRef().CStr() << " " << c.rules;
        // The civil action to play it
        EXPECT_NEAR(w.result.civilActionDemand(), 1.0f, 1e-5);
        if (c.leader == pradolet) {
            // The printed culture of 1 counts in each PRADOLET row, even in the one where the
            // points are 0.
            EXPECT_NEAR(w.result.cultureRate(), 1.0f, 1e-5);
        }
    }
}

TEST_F(PotentialGainsTest, LeaderInPlayCountsOnlyTheChangeOfItsWeight)
{
    const CardDefinition* leader = cards.Civil("{id: PLAIN_LEADER, age: 1, type: P, effect: {C: 2, x: 1}}");
    seats[0].leader = leader;
    GainsWork& w = Work(3, 2);
    // The board already includes the leader at weight 1, so the gain is the change 0.25 - 1 =
    // -0.75: culture 2 * -0.75 = -1.5 and strength 1 * -0.75. No civil action is needed, as the
    // leader is in play.
    w.availability[leader] = 0.25f;  // likely to leave play
    w.LeaderPhase();
    EXPECT_NEAR(w.result.cultureRate(), -1.5f, 1e-5);
    EXPECT_NEAR(w.result.otherStrength(), -0.75f, 1e-5);
    EXPECT_EQ(w.result.civilActionDemand(), 0.0f);
}

TEST_F(PotentialGainsTest, TarvushSwapsTheLeaderOnlyForTheQuery)
{
    MakeGrid();
    PlayerImage& im = seats[0];
    Develop(im, inf[1], 2);
    // The cavalry is developed but has no workers. The tactic wants one infantry and one cavalry,
    // so by the ordinary count there is no army and the tactic strength starts from nothing.
    Develop(im, cav[1], 0);
    im.tactic = Tactic("MIXED", 1, "1, 1, 0", 3, 2);
    const CardDefinition* own = cards.Leader("BELVAMOR", 1, "0, 5");
    im.SetLeader(own);
    // A distinctive counter value shows whether the swap puts back the counter along with the
    // leader.
    im.leaderCounter = 9;
    const CardDefinition* tarvush = cards.Leader("TARVUSH_UDRIM", 1);
    GainsWork& w = Work(3, 1);
    w.availability[tarvush] = 1.0f;
    w.LeaderPhase();
    // With TARVUSH_UDRIM two infantry form an army of 3
    EXPECT_NEAR(w.result.tacticStrength(), 3.0f, 1e-5);
    EXPECT_EQ(im.leader, own);
    EXPECT_EQ(im.leaderCounter, 9);
}

TEST_F(PotentialGainsTest, FoodGrowthProjection)
{
    // 10 tokens (cost 4), 7 food, 3 produced, eating 2 at 9 to 12 tokens
    summary.yellowBank() = 10;
    summary.foodProduction() = 3;
    // The third argument is the food in stock and the fourth the number of rounds. Each round's
    // increase counts 0.97 of the one before, so two increases are worth 1 + 0.97.
    const float growth = Zov::AI::ProjectFoodGrowth(summary, seats[0], 7.0f, 2.0f, 0.0f, 0.0f, 1);
    // Round 0: one increase (7 -> 3), factor 0.97, food 3 + 3 - 2 = 4 (9 tokens: cost 4)
    // Round 1: one increase at 0.97 (4 -> 0), factor 0.9409, food 0 + 3 - 3 = 0 (8 tokens: eat 3)
    EXPECT_NEAR(growth, 0.0f / 5.0f * 0.9409f + 1.97f, 1e-5);
    // No rounds: only the stock's share of the next increase
    EXPECT_NEAR(Zov::AI::ProjectFoodGrowth(summary, seats[0], 2.0f, 0.0f, 0.0f, 0.0f, 1), 0.5f, 1e-5);
    // The first increase brings the growth cards' food
    EXPECT_NEAR(Zov::AI::ProjectFoodGrowth(summary, seats[0], 4.0f, 0.0f, 0.0f, 3.0f, 1), 1.0f, 1e-5);
    // The stock of 4 pays for the first increase. The cards' 3 food plus 3 produced less 2 eaten
    // then make 4, a full share of the next increase, which costs 4.
    EXPECT_NEAR(Zov::AI::ProjectFoodGrowth(summary, seats[0], 4.0f, 1.0f, 0.0f, 3.0f, 1),
                1.0f + (3.0f + 3.0f - 2.0f) / 4.0f * 0.97f, 1e-5);
}

TEST_F(PotentialGainsTest, NoWorkersInTheFirstRoundCostCulture)
{
    session.round = 1;
    // With no free workers and no growth to bring one, the worker count stays at 0, and in round 1
    // that costs one culture point.
    summary.freeWorkers() = 0;
    summary.yellowBank() = 0;       // nothing to grow from
    summary.foodProduction() = 6;   // and nothing eaten away
    GainsWork& w = Work(2, 1);
    w.FoodPhase();
    EXPECT_EQ(w.growth, 0.0f);
    EXPECT_EQ(w.workers, 0.0f);
    EXPECT_EQ(w.result.culturePoints(), -1.0f);
}

TEST_F(PotentialGainsTest, NoWantedTechnologyLeavesTheScienceUnspent)
{
    summary.scienceRate() = 3;
    summary.sciencePoints() = 4;
    GainsWork& w = Work(3, 1);
    w.SciencePhase();
    // No technology is wanted, so there is no total cost to divide by, and the affordable share is
    // defined as 1.
    EXPECT_EQ(w.affordable, 1.0f);
    EXPECT_EQ(w.scienceSpent, 0.0f);
    // The gain is the rate over the rounds after the first, 3 * (3 - 1) = 6. The 4 points already
    // in stock are not a gain.
    EXPECT_NEAR(w.scienceGain, 3.0f * 2.0f, 1e-5);
}

TEST_F(PotentialGainsTest, ScienceSharedOverWantedTechnologies)
{
    MakeGrid();
    summary.scienceRate() = 2;
    summary.sciencePoints() = 1;  // 1 + 2 * 2 = 5 science over three rounds
    GainsWork& w = Work(3, 1);
    w.availability[lab[1]] = 1.0f;   // costs 4: the timeline (1, 3, 5) needs two rounds
    w.availability[farm[1]] = 1.0f;  // costs 3: one round
    w.SciencePhase();
    // Each round of waiting multiplies the weight by 0.85, so the lab that needs two rounds gets
    // 0.7225.
    const float labWeight = 0.85f * 0.85f;
    const float farmWeight = 0.85f;
    // The weighted cost is 4 * 0.7225 + 3 * 0.85 = 5.44. The 5 science cover about 0.92 of it, and
    // both technologies are cut by that same share, so all the science is spent.
    const float total = 4.0f * labWeight + 3.0f * farmWeight;
    const float affordable = 5.0f / total;
    EXPECT_NEAR(w.affordable, affordable, 1e-5);
    EXPECT_NEAR(w.scienceSpent, 5.0f, 1e-4);
    EXPECT_NEAR(w.availability[lab[1]], labWeight * affordable, 1e-5);
    EXPECT_NEAR(w.technologyCount, (labWeight + farmWeight) * affordable, 1e-4);
    // Each technology takes one civil action to play, so the demand equals the expected number of
    // technologies, about 1.45.
    EXPECT_NEAR(w.result.civilActionDemand(), (labWeight + farmWeight) * affordable, 1e-4);
}

TEST_F(PotentialGainsTest, AWonderNeverPaidForWithoutProductionGivesNothing)
{
    const CardDefinition* wonder = cards.Wonder("SLOW_WONDER", 1, "5, 5", ", effect: {C: 3}");
    seats[0].unfinishedWonder = wonder;
    summary.resourceProduction() = 0;
    summary.storedResources() = 0;
    // Zero and negative production both mean that the cost of 10 is never reached. The phase has
    // to end with an empty wonder group instead of waiting on.
    for (float production : {0.0f, -2.0f}) {
        summary.resourceProduction() = production;
        GainsWork& w = Work(3, 1);
        w.BuildingPhase();
        EXPECT_EQ(w.wonderResources, 0.0f);
        EXPECT_TRUE(w.groups[6].Equals(PlayerSummary{}));
    }
    // With production the wonder is expected, its chance shrinking per round waited
    summary.resourceProduction() = 4;
    GainsWork& w = Work(3, 1);
    w.BuildingPhase();
    // Three rounds of 4 give 12, enough for the cost of 10, while two give 8. The chance is then
    // 0.85 cubed, about 0.614, and it scales both the resources spent and the culture gained.
    const float q = 0.85f * 0.85f * 0.85f;  // 10 resources take three rounds of 4
    EXPECT_NEAR(w.wonderResources, 10.0f * q, 1e-5);
    EXPECT_NEAR(w.groups[6].cultureRate(), 3.0f * q, 1e-5);
    // The chance field is expected at 1 and, unlike the wonder's other gains, is not multiplied by
    // q.
    EXPECT_NEAR(w.groups[6][F::WonderChance], 1.0f, 1e-5);
}

TEST_F(PotentialGainsTest, RedCrossIsPaidWithFood)
{
    seats[0].unfinishedWonder = cards.Wonder("RED_CROSS", 3, "4, 4");
    // One of the two stages is done, so a single stage of 4 remains. It shows up as 2 food taken
    // from the stock, and no resources are counted for it.
    seats[0].wonderStagesBuilt = 1;
    // It scores a point per colony: with 7 it is sure to be worth finishing
    for (int i = 0; i < 7; ++i) seats[0].colonies.push_back(Mil("COLONY", 1, "N"));
    GainsWork& w = Work(3, 3);
    w.BuildingPhase();
    EXPECT_NEAR(w.result.storedFood(), -2.0f, 1e-5);
    EXPECT_EQ(w.wonderResources, 0.0f);
    EXPECT_NEAR(w.result.civilActionDemand(), 0.5f, 1e-5);  // one stage, counted half
}

TEST_F(PotentialGainsTest, AnOldWonderGivesHalfTheBuildingDiscountToEngineering)
{
    seats[0].unfinishedWonder = cards.Wonder("OLD_WONDER", 0, "4");
    GainsWork& w = Work(3, 2);
    // The discount is set by hand, as an earlier phase might have left it. The age 0 wonder is not
    // built in age 2, and the 3 is split evenly into 1.5 and 1.5.
    w.buildingResourceDiscount = 3.0f;
    w.BuildingPhase();
    EXPECT_EQ(w.wonderResources, 0.0f);
    EXPECT_FLOAT_EQ(w.engineering, 1.5f);
    EXPECT_FLOAT_EQ(w.buildingResourceDiscount, 1.5f);
}

TEST_F(PotentialGainsTest, NoNeedsLeaveTheWholeBudget)
{
    GainsWork& w = Work(3, 1);
    w.resourceBudget = 12.0f;
    w.resourcesNet = 12.0f;
    summary.resourceProduction() = 2;
    // The production is set on both the fixture's summary and the work's own member, so the phase
    // sees 2 in either one.
    w.summary.resourceProduction() = 2;
    w.AllocationPhase();
    EXPECT_FLOAT_EQ(w.resourcesSpent, 2.0f);  // production + net - the whole budget
}

TEST_F(PotentialGainsTest, CivilActionsScaleEveryGain)
{
    summary.civilActions() = 2;
    GainsWork& w = Work(2, 1);
    // Two actions over two rounds carry 4 against a demand of 8, which gives a factor of 0.5 and
    // halves the culture from 3 to 1.5.
    w.result.civilActionDemand() = 8.0f;  // twice what 2 actions over 2 rounds carry
    w.result.cultureRate() = 3.0f;
    w.result.leaderLost() = 1.0f;
    w.CultureCardsAndCivilLimit();
    w.MilitaryLimit();
    EXPECT_FLOAT_EQ(w.result.cultureRate(), 1.5f);
    // The leader flag is not a quantity and must survive the scaling unchanged.
    EXPECT_FLOAT_EQ(w.result.leaderLost(), 1.0f);
    EXPECT_FLOAT_EQ(w.result[F::CivilActionFactor], 0.5f);
}

TEST_F(PotentialGainsTest, MilitaryActionsLimitUnitsAndTactics)
{
    summary.militaryActions() = 1;
    GainsWork& w = Work(2, 1);
    // One action over two rounds carries 2 of the 4 demanded, so unit and tactic strength are
    // halved. Other strength takes no military actions and stays at 5.
    w.result.militaryActionDemand() = 4.0f;
    w.result.unitStrength() = 6.0f;
    w.result.tacticStrength() = 2.0f;
    w.result.otherStrength() = 5.0f;
    w.MilitaryLimit();
    EXPECT_FLOAT_EQ(w.result.unitStrength(), 3.0f);
    EXPECT_FLOAT_EQ(w.result.tacticStrength(), 1.0f);
    EXPECT_FLOAT_EQ(w.result.otherStrength(), 5.0f);
}

TEST_F(PotentialGainsTest, LapsingPacts)
{
    struct Case {
        const char* id;
        bool offerer;
        int field;
        float expected;
    };
    // The expected values undo the pact: what it gave is lost and what it cost comes back. For
    // ACCEPTANCE_OF_SUPREMACY the offerer loses a resource and the other side regains one.
    const Case cases[] = {
        {"OPEN_BORDERS_AGREEMENT", true, F::MilitaryActions, -1},
        {"OPEN_BORDERS_AGREEMENT", false, F::MilitaryActions, -1},
        {"ACCEPTANCE_OF_SUPREMACY", true, F::ResourceProduction, -1},
        {"ACCEPTANCE_OF_SUPREMACY", false, F::ResourceProduction, 1},
        {"INTERNATIONAL_TRADE_AGREEMENT", true, F::ResourceProduction, -1},
        {"INTERNATIONAL_TRADE_AGREEMENT", false, F::FoodProduction, -1},
        {"PROMISE_OF_MILITARY_PROTECTION", true, F::CultureRate, -1},
        {"PROMISE_OF_MILITARY_PROTECTION", false, F::CultureRate, 1},
        {"PROMISE_OF_MILITARY_PROTECTION", false, F::OtherStrength, -4},
        {"PEACE_TREATY", true, F::CultureRate, 0},
    };
    for (const Case& c : cases) {
        seats[0].pacts.clear();
        // Seat 0 is the one being evaluated, so swapping the two players tests both sides of the
        // same pact.
        Zov::Player* a = c.offerer ? seats[0].player : seats[1].player;
        Zov::Player* b = c.offerer ? seats[1].player : seats[0].player;
        seats[0].pacts.emplace_back(new Zov::Pact(Mil(c.id, 1, "P"), a, b, a));
        for (int level : {0, 2}) {
            node.level = level;
            GainsWork& w = Work(2, 2);
            w.LapsingPacts();
            // Level 0 ignores lapsing pacts altogether, while level 2 counts them in full for an
            // age 1 pact seen from age 2.
            EXPECT_FLOAT_EQ(w.result[c.field], level == 0 ? 0.0f : c.expected) << c.id << " " << c.offerer;
        }
        // A pact of the current age does not lapse
        GainsWork& w = Work(2, 1);
        // The level is still 2 from the loop above, so the zero is due to the pact's age and not
        // to the level.
        w.LapsingPacts();
        EXPECT_FLOAT_EQ(w.result[c.field], 0.0f) << c.id;
    }
}

TEST_F(PotentialGainsTest, TacticValueOfAnOrdinaryTactic)
{
    MakeGrid();
    PlayerImage& im = seats[0];
    Develop(im, inf[1], 2);
    // The single cavalry limits the board to one army although there are two infantry.
    Develop(im, cav[1], 1);
    const MilitaryCardDefinition* tactic = Tactic("KNIGHTLY", 1, "1, 1, 0", 4, 2);
    AvailabilityMap none;
    PlayerSummary projected;
    projected.Clear();
    // One army now (tier 1 and tier 0): sqrt(1) each
    EXPECT_NEAR(Zov::AI::TacticValue(im, tactic, false, projected, none, false), 4.0f, 1e-5);
    // Improved: one more per army
    EXPECT_NEAR(Zov::AI::TacticValue(im, tactic, true, projected, none, false), 5.0f, 1e-5);
    // Projected units: one more cavalry of age I completes a second army
    projected.landUnits()[1] = 1.0f;
    // A second army does not double the value: it grows with the square root of the number of
    // armies, 4 * 1.414 = 5.66.
    EXPECT_NEAR(Zov::AI::TacticValue(im, tactic, false, projected, none, false), 4.0f * std::sqrt(2.0f), 1e-4);
    // Without any technology of a kind the tactic needs it is worth nothing
    EXPECT_EQ(Zov::AI::TacticValue(im, Tactic("GUNS", 2, "0, 0, 1", 5, 3), false, projected, none, false), 0.0f);
    // No tactic at all is a valid input and is worth 0.
    EXPECT_EQ(Zov::AI::TacticValue(im, nullptr, false, projected, none, false), 0.0f);
}

TEST_F(PotentialGainsTest, TacticNeedingNoUnitsEnds)
{
    // An army of no units: the projection must not spin on a zero step
    PlayerSummary projected;
    projected.Clear();
    // Projected units give the projection something to work through, and since the army uses none
    // of them, subtracting an army's needs would never bring the count down.
    projected.landUnits()[0] = 3.0f;
    AvailabilityMap none;
    const float v = Zov::AI::TacticValue(seats[0], Tactic("EMPTY", 1, "0, 0, 0", 2, 1), false, projected, none, false);
    EXPECT_TRUE(std::isfinite(v));
}

TEST_F(PotentialGainsTest, BetterTacticsFromTheTableAndTheDeck)
{
    MakeGrid();
    PlayerImage& im = seats[0];
    Develop(im, inf[1], 2);
    Develop(im, cav[1], 2);
    const MilitaryCardDefinition* weak = Tactic("WEAK", 1, "2, 0, 0", 1, 1);
    const MilitaryCardDefinition* strong = Tactic("STRONG", 1, "1, 1, 0", 3, 2);
    im.tactic = weak;
    // This matches the weak tactic in play, one army of two infantry at strength 1. The phase
    // reports the gain over this value, not the total.
    summary.tacticStrength() = 1.0f;
    session.adoptable = {{strong, false}};
    GainsWork& w = Work(2, 1);
    w.TacticsPhase();
    // Two armies of 3 (sqrt 2 each tier) against the weak one's 1
    const float best = 3.0f * std::sqrt(2.0f);
    // The two armies of the strong tactic are worth 4.24, so the gain is 3.24.
    EXPECT_NEAR(w.result.tacticStrength(), best - 1.0f, 1e-4);
    EXPECT_NEAR(w.result.militaryActionDemand(), 2.0f, 1e-5);  // adopting takes two actions

    // A better tactic only in the military deck: at level 2 its chance to be drawn
    session.adoptable.clear();
    const MilitaryCardDefinition* drawn = Tactic("DRAWN", 1, "1, 1, 0", 4, 2);
    // One of the three unseen cards is the wanted tactic, which gives the arguments 1, 1 and 3 of
    // the probability below.
    session.unseen[{0, 1}] = {drawn, Mil("FILLER", 1, "E"), Mil("FILLER2", 1, "E")};
    summary.militaryActions() = 2;
    GainsWork& w2 = Work(2, 1);
    w2.CardsPhase();
    w2.TacticsPhase();
    const float own = Zov::AI::TacticValue(im, weak, false, w2.result, w2.availability, false);
    const float v = 4.0f * std::sqrt(2.0f);
    const float p = Zov::AI::AtLeastProbability(w2.expectedMilitaryCards, 1, 1, 3);
    // The drawn tactic counts for its advantage over the own one, times the chance p of drawing it
    // and a further 0.85. A rise in the own tactic's value is added without that discount, and a
    // fall is ignored.
    EXPECT_NEAR(w2.result.tacticStrength(), (v - own) * p * 0.85f + (own - 1.0f > 0 ? own - 1.0f : 0.0f), 1e-4);
    // Level 0 does not count on tactics still to be drawn
    node.level = 0;
    GainsWork& w3 = Work(2, 1);
    w3.CardsPhase();
    w3.TacticsPhase();
    // What remains at level 0 is the own tactic's rise, the same second term as above.
    EXPECT_NEAR(w3.result.tacticStrength(), own - 1.0f > 0 ? own - 1.0f : 0.0f, 1e-4);
}

}  // namespace
}  // namespace evaltest

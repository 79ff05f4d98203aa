// Aggressions and wars: defence of a hand, success chances, the effect of one
// card on both sides and the expectation loops.
#include <cmath>

#include "game/ai/eval/MilitaryExpectations.h"
#include "game/ai/eval/PositionState.h"
#include "game/ai/eval/Probability.h"
#include "tests/game/ai/eval/EvalTestSupport.h"

namespace evaltest {
namespace {

using Zov::UnresolvedAction;
using Zov::AI::AggressionSuccessChance;
using Zov::AI::DefencePotential;
using Zov::AI::EvaluateAggression;
using Zov::AI::EvaluateWar;

class MilitaryTest : public EvalTest {
protected:
    void Hand(PlayerImage& im, std::initializer_list<const MilitaryCardDefinition*> list)
    {
        for (const MilitaryCardDefinition* c : list) im.AddMilitaryCardToHand(c, -1);
    }
    const MilitaryCardDefinition* Bonus(int age) { return Mil(("BONUS_" + std::to_string(age)).c_str(), age, "B"); }
    const MilitaryCardDefinition* Other(int age) { return Mil(("OTHER_" + std::to_string(age)).c_str(), age, "E"); }
};

TEST_F(MilitaryTest, DefencePotentialTable)
{
    struct Case {
        int sessionAge, actions, extra;
        std::vector<int> bonusAges, otherAges;
        int expected;
    };
    const std::vector<Case> cases = {
        {2, 3, 0, {2, 2}, {2}, 9},        // 4 + 4 + 1
        {2, 2, 0, {2, 2}, {2}, 8},        // two cards usable: both bonus cards
        {2, 6, 2, {2, 2}, {2}, 11},       // five cards: 4 + 4 + 3
        {2, 3, 0, {1}, {1, 1}, 4},        // an older bonus card: 2 + 1 + 1
        {1, 3, 0, {3}, {}, 1},            // a bonus card newer than the age counts 1
        {2, 0, 0, {2}, {}, 0},            // no military actions
        {2, 3, 0, {0}, {}, 1},            // age A bonus cards add nothing special
    };
    for (const Case& c : cases) {
        PlayerImage im;
        session.age = c.sessionAge;
        im.militaryActions = c.actions;
        for (int a : c.bonusAges) im.AddMilitaryCardToHand(Bonus(a), -1);
        for (int a : c.otherAges) im.AddMilitaryCardToHand(Other(a), -1);
        EXPECT_EQ(DefencePotential(im, c.extra), c.expected) << c.expected;
    }
}

TEST_F(MilitaryTest, UnknownCardsAndDefenceOdds)
{
    session.age = 1;
    session.militaryDecks[1] = {Other(1), Other(1), Other(1), Other(1), Other(1)};
    Hand(seats[1], {Other(1), Bonus(1), Other(2)});
    Hand(seats[0], {Other(1)});  // the searching player's own cards are known
    session.unseen[{0, 1}] = {Bonus(1), Other(1), Bonus(1)};
    session.unseen[{0, 0}] = {Bonus(0), Other(0)};
    session.unseen[{0, 2}] = {Other(2), Bonus(2), Bonus(2), Other(2)};
    EXPECT_EQ(Zov::AI::UnknownMilitaryCards(node, 1), 7);
    EXPECT_EQ(Zov::AI::UnknownMilitaryCards(node, 0), 2);
    EXPECT_EQ(Zov::AI::UnknownMilitaryCards(node, 2), 4);
    const Zov::AI::DefenceOdds odds = Zov::AI::DefenceCardOdds(node, 2);
    EXPECT_EQ(odds.unknown, 4);
    EXPECT_EQ(odds.bonus, 2);
    EXPECT_EQ(odds.unknownBelow, 7);
    EXPECT_EQ(odds.bonusBelow, 2);
    const Zov::AI::DefenceOdds first = Zov::AI::DefenceCardOdds(node, 1);
    EXPECT_EQ(first.unknownBelow, 0);
    EXPECT_EQ(first.bonusBelow, 0);
}

TEST_F(MilitaryTest, AggressionSuccessChance)
{
    session.age = 2;
    std::vector<const MilitaryCardDefinition*> unseen;
    for (int i = 0; i < 7; ++i) unseen.push_back(Other(2));
    for (int i = 0; i < 3; ++i) unseen.push_back(Bonus(2));
    session.unseen[{0, 2}] = unseen;
    session.militaryDecks[2] = std::vector<const MilitaryCardDefinition*>(8, Other(2));
    PlayerImage& defender = seats[1];

    // The margin is not above the usable cards: no chance
    defender.militaryActions = 5;
    Hand(defender, {Other(2), Other(2), Other(2), Other(2), Other(2)});
    EXPECT_EQ(AggressionSuccessChance(node, 10, 5, seats[0], defender, 0), 0.0f);

    // Only age-A cards and a positive margin: certain success
    defender.militaryHand.clear();
    defender.militaryActions = 2;
    Hand(defender, {Other(0), Other(0)});
    EXPECT_EQ(AggressionSuccessChance(node, 10, 5, seats[0], defender, 0), 1.0f);

    // Two unknown age-II cards against a margin of 3: the defence holds with at
    // least one bonus card among them (24 of 45 pairs from 10 cards with 3 bonus)
    defender.militaryHand.clear();
    Hand(defender, {Other(2), Other(2)});
    EXPECT_NEAR(AggressionSuccessChance(node, 10, 5, seats[0], defender, 0), 21.0f / 45.0f, 1e-5);

    // One card cannot reach a margin of 4 even as a bonus card
    defender.militaryHand.clear();
    defender.militaryActions = 1;
    Hand(defender, {Other(2)});
    EXPECT_EQ(AggressionSuccessChance(node, 10, 5, seats[0], defender, 0), 1.0f);

    // Extra unknown cards of the session's age count as hand cards: with two
    // actions one held and one extra card make two cards from the 9 unknown
    // ones (the deck's 8 and the held one), 3 of them bonus cards
    defender.militaryActions = 2;
    EXPECT_NEAR(AggressionSuccessChance(node, 10, 5, seats[0], defender, 1), 15.0f / 36.0f, 1e-5);
}

TEST_F(MilitaryTest, AttackerWhoSeesTheHandKnowsTheOutcome)
{
    session.age = 2;
    seats[0].leader = cards.Leader("YORL_DRAVOK", 2);
    seats[0].chosenOpponent = seats[1].player;
    seats[1].militaryActions = 2;
    Hand(seats[1], {Bonus(2), Other(2)});  // 4 + 1
    EXPECT_EQ(AggressionSuccessChance(node, 11, 5, seats[0], seats[1], 0), 1.0f);
    EXPECT_EQ(AggressionSuccessChance(node, 10, 5, seats[0], seats[1], 0), 0.0f);
}

TEST_F(MilitaryTest, AggressionEffectsOnBothSides)
{
    MakeGrid();
    PlayerImage& attacker = seats[0];
    PlayerImage& victim = seats[1];
    Develop(victim, temple[0], 2);   // cost 3, age A
    Develop(victim, theater[2], 1);  // cost 8, age II
    victim.freeWorkers = 1;
    victim.science = 7;
    victim.culture = 2;
    victim.resources = 1;
    victim.food = 0;
    victim.leader = cards.Leader("TUTOR_A", 1);
    victim.unfinishedWonder = cards.Wonder("SOME_WONDER", 2, "3");
    victim.colonies.push_back(Mil("COLONY_A", 1, "N", "IC: 2"));
    victim.colonies.push_back(Mil("COLONY_B", 1, "N", "IC: 4"));

    struct Case {
        const char* id;
        int age;
        std::map<int, float> attacker, victim;
    };
    const std::vector<Case> cases = {
        // two raids: the costliest urban building of age A (3), then of age II (8)
        {"RAID_2", 2, {{F::StoredResources, 3}}, {{F::StoredResources, -5.5f}, {F::CivilActionDemand, 1}}},
        {"PLUNDER_1", 1, {{F::StoredResources, 0.75f}, {F::StoredFood, 0.75f}},
         {{F::StoredResources, -0.75f}, {F::StoredFood, -0.75f}}},
        {"ENSLAVE_1", 1, {{F::StoredResources, 1}, {F::StoredFood, 1}}, {{F::FreeWorkers, -0.5f}}},
        {"SPY", 1, {{F::SciencePoints, 2.5f}}, {{F::SciencePoints, -2.5f}}},
        {"ANNEX", 2, {{F::CulturePoints, 1.5f}, {F::Colonies, 0.5f}},
         {{F::CulturePoints, -1.5f}, {F::Colonies, -0.5f}}},
        {"INFILTRATE", 2, {{F::CulturePoints, 3}}, {{F::LeaderLost, 1}}},
        {"ARMED_INTERVENTION", 3, {{F::CulturePoints, 3.5f}}, {{F::CulturePoints, -3.5f}}},
        {"KIDNAPPING", 2, {{F::CulturePoints, 1.5f}}, {{F::SciencePoints, -1}}},
        {"EXPLOITING", 3, {{F::CulturePoints, 1}, {F::SciencePoints, 1.5f}, {F::StoredResources, 0.5f}},
         {{F::CulturePoints, -1}, {F::SciencePoints, -1.5f}, {F::StoredResources, -0.5f}}},
        {"UNKNOWN_AGGRESSION", 1, {}, {}},
    };
    for (const Case& c : cases) {
        PlayerSummary a, v;
        a.Clear();
        v.Clear();
        EvaluateAggression(attacker, victim, Mil(c.id, c.age, "A", "PC: 2"), a, v, 0.5f);
        std::map<int, float> expectedA = c.attacker;
        expectedA[F::MilitaryActionDemand] = 1.0f;  // the card's 2 actions, halved
        for (int i = 0; i < F::Count; ++i) {
            EXPECT_NEAR(a[i], expectedA.count(i) ? expectedA.at(i) : 0.0f, 1e-5) << c.id << " attacker " << i;
            EXPECT_NEAR(v[i], c.victim.count(i) ? c.victim.at(i) : 0.0f, 1e-5) << c.id << " victim " << i;
        }
    }
}

TEST_F(MilitaryTest, AggressionVariants)
{
    PlayerSummary a, v;
    a.Clear();
    v.Clear();
    // No weight: nothing
    EvaluateAggression(seats[0], seats[1], Mil("SPY", 1, "A", "PC: 2"), a, v, 0.0f);
    EXPECT_TRUE(a.Equals(v));
    EXPECT_EQ(a.militaryActionDemand(), 0.0f);
    // A victim without free workers loses resources too and an action
    seats[1].freeWorkers = 0;
    EvaluateAggression(seats[0], seats[1], Mil("ENSLAVE_1", 1, "A"), a, v, 1.0f);
    EXPECT_EQ(v.storedResources(), -2.0f);
    EXPECT_EQ(v.civilActionDemand(), 1.0f);
    // TIRAKUN_OSTREFO doubles the actions an aggression costs
    a.Clear();
    seats[1].leader = cards.Leader("TIRAKUN_OSTREFO", 2);
    EvaluateAggression(seats[0], seats[1], Mil("SPY", 1, "A", "PC: 2"), a, v, 1.0f);
    EXPECT_EQ(a.militaryActionDemand(), 4.0f);
    // Under the one-leader rule an infiltration also costs culture per turn
    v.Clear();
    env.startSettings[{seats[0].player, "oneLeader"}] = 1;
    EvaluateAggression(seats[0], seats[1], Mil("INFILTRATE", 2, "A"), a, v, 1.0f);
    EXPECT_EQ(v.cultureRate(), -2.0f);
    EXPECT_EQ(v.leaderLost(), 1.0f);
}

TEST_F(MilitaryTest, WarResults)
{
    PlayerImage& a = seats[0];
    PlayerImage& b = seats[1];
    a.yellowBank = 1;
    b.yellowBank = 2;
    a.science = 9;
    b.science = 2;
    b.specialTechs[1] = cards.Civil("{id: CIVIL_TECH, age: 1, type: civil, technology_cost: [4]}");
    a.culture = 3;
    b.culture = 4;
    struct Case {
        const char* id;
        int strengthA, strengthB;
        int field;
        float deltaA;
    };
    const Case cases[] = {
        {"WAR_OVER_TERRITORY", 20, 8, F::YellowBank, 2},        // 3 won, B's bank holds 2
        {"WAR_OVER_TERRITORY", 8, 20, F::YellowBank, -1},       // 3 lost, A's bank holds 1
        {"WAR_OVER_TECHNOLOGY", 13, 8, F::SciencePoints, 5},    // B can pay 2 + 4
        {"WAR_OVER_TECHNOLOGY", 20, 8, F::SciencePoints, 6},
        {"WAR_OVER_TECHNOLOGY", 8, 12, F::SciencePoints, -4},   // A can pay 9
        {"WAR_OVER_CULTURE", 9, 8, F::CulturePoints, 4},        // 6 won, B holds 4
        {"WAR_HYBRID", 5, 8, F::CulturePoints, -3},
        {"WAR_OVER_CULTURE", 8, 8, F::CulturePoints, 0},        // equal strengths
        {"WAR_OF_NOTHING", 20, 8, F::CulturePoints, 0},
    };
    for (const Case& c : cases) {
        PlayerSummary da, db;
        da.Clear();
        db.Clear();
        EvaluateWar(Mil(c.id, 2, "W"), c.strengthA, c.strengthB, da, db, a, b, true, 0.5f);
        EXPECT_NEAR(da[c.field], c.deltaA * 0.5f, 1e-5) << c.id << " " << c.strengthA << ":" << c.strengthB;
        EXPECT_NEAR(db[c.field], -c.deltaA * 0.5f, 1e-5) << c.id;
    }
}

TEST_F(MilitaryTest, CastleSacrificeInAWar)
{
    MakeGrid();
    Develop(seats[0], inf[2], 1);
    Complete(seats[0], "HIMEJI_CASTLE", 1);
    PlayerSummary da, db;
    da.Clear();
    db.Clear();
    da.landUnits()[2] = 1;
    da.landUnits()[3] = 0.5f;  // less than a whole unit: not the one given up
    EvaluateWar(Mil("WAR_OVER_CULTURE", 2, "W"), 8, 8, da, db, seats[0], seats[1], true, 0.5f);
    EXPECT_NEAR(da.landUnits()[2], 0.5f, 1e-5);
    EXPECT_NEAR(da.unitStrength(), -1.5f, 1e-5);
    EXPECT_NEAR(da.yellowBank(), 0.5f, 1e-5);
    EXPECT_NEAR(da.culturePoints(), 1.5f, 1e-5);  // the attacker's castle sacrifice scores 3
    EXPECT_EQ(db.landUnits()[2], 0.0f);
    // As the defender no culture is scored
    da.Clear();
    da.landUnits()[2] = 1;
    EvaluateWar(Mil("WAR_OVER_CULTURE", 2, "W"), 8, 8, da, db, seats[0], seats[1], false, 1.0f);
    EXPECT_EQ(da.culturePoints(), 0.0f);
    EXPECT_EQ(da.landUnits()[2], 0.0f);
}

// --- the loops ----------------------------------------------------------------

class MilitaryLoopTest : public MilitaryTest {
protected:
    void SetUp() override
    {
        MilitaryTest::SetUp();
        session.age = 2;
        session.active = 0;
        session.roundStart = 0;
        seats[0].strength = 2;
        seats[1].strength = 10;
        seats[0].science = 4;
        seats[0].culture = 6;
        seats[1].culture = 3;
        seats[1].militaryActions = 3;
    }
    void Run(Zov::AI::PoliticalOptions& options, bool beforeActions = false)
    {
        state.reset(new Zov::AI::PositionState(node, false, beforeActions, true, false));
        state->evalAge = session.age;
        state->rounds = 3;
        state->roundsCap = 1;
        for (int k = 0; k < state->n; ++k) state->totals[state->order[k]].Clear();
        Zov::AI::AddMilitaryExpectations(*state, options);
    }
    std::unique_ptr<Zov::AI::PositionState> state;
};

TEST_F(MilitaryLoopTest, AStrongerOpponentsAggressionIsExpected)
{
    seats[1].AddMilitaryCardToHand(Other(1), -1);
    session.unseen[{0, 1}] = {Mil("SPY", 1, "A", "PC: 1"), Other(1)};
    Zov::AI::PoliticalOptions options;
    Run(options);
    // Two draws from two cards surely bring the spy
    EXPECT_NEAR(state->totals[0].sciencePoints(), -4.0f, 1e-5);
    EXPECT_NEAR(state->totals[1].sciencePoints(), 4.0f, 1e-5);
    EXPECT_NEAR(state->totals[1].militaryActionDemand(), 1.0f, 1e-5);

    // With the Olympic games the aggressor loses 7 culture times the chance
    seats[0].olympicGames = true;
    Run(options);
    EXPECT_NEAR(state->totals[1].culturePoints(), -7.0f, 1e-5);
}

TEST_F(MilitaryLoopTest, AWeakerOpponentIsNoThreat)
{
    seats[1].strength = 1;
    seats[1].AddMilitaryCardToHand(Other(1), -1);
    session.unseen[{0, 1}] = {Mil("SPY", 1, "A", "PC: 1")};
    Zov::AI::PoliticalOptions options;
    Run(options);
    EXPECT_EQ(state->totals[0].sciencePoints(), 0.0f);
    EXPECT_EQ(state->totals[1].sciencePoints(), 0.0f);
}

TEST_F(MilitaryLoopTest, OpponentsWarInATwoPlayerGameHasFullShare)
{
    seats[1].AddMilitaryCardToHand(Other(2), -1);
    session.unseen[{0, 2}] = {Mil("WAR_OVER_CULTURE", 2, "W"), Other(2)};
    Zov::AI::PoliticalOptions options;
    Run(options);
    // One card held out of two unseen: half a chance; the war is lost by 13 (8 + 5),
    // limited to my 6 culture
    EXPECT_NEAR(state->totals[0].culturePoints(), -3.0f, 1e-5);
    EXPECT_NEAR(state->totals[1].culturePoints(), 3.0f, 1e-5);
}

TEST_F(MilitaryLoopTest, ADeclaredWarThatIsLostIsFlagged)
{
    seats[0].wars.emplace_back(new UnresolvedAction(UnresolvedAction::War, Mil("WAR_OVER_TERRITORY", 2, "W"),
                                                    seats[0].player, seats[1].player, 0));
    seats[1].yellowBank = 4;
    seats[0].yellowBank = 3;
    Zov::AI::PoliticalOptions options;
    Run(options);
    EXPECT_TRUE(options.losingWarDeclared);
    // 8 behind: 8/5 + 1 = 2 tokens lost
    EXPECT_NEAR(state->totals[0].yellowBank(), -2.0f, 1e-5);
    EXPECT_NEAR(state->totals[1].yellowBank(), 2.0f, 1e-5);
}

TEST_F(MilitaryLoopTest, OwnAggressionsBecomeWeightedOptions)
{
    seats[0].strength = 20;
    seats[1].strength = 2;
    seats[1].science = 3;
    seats[0].militaryActions = 2;
    seats[0].AddMilitaryCardToHand(Mil("SPY", 2, "A", "PC: 1"), -1);
    Zov::AI::PoliticalOptions options;
    Run(options);
    // Success is certain (the victim holds no cards): one option of weight 1
    EXPECT_NEAR(options.count, 1.0f, 1e-5);
    EXPECT_NEAR(options.deltas[0].sciencePoints(), 3.0f, 1e-5);
    EXPECT_NEAR(options.deltas[1].sciencePoints(), -3.0f, 1e-5);
    // Level 0 has no own aggressions
    node.level = 0;
    Run(options);
    EXPECT_EQ(options.count, 0.0f);
}

}  // namespace
}  // namespace evaltest

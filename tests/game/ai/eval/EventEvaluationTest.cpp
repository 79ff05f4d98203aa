// Coming events as deltas per seat: the comparison shares and the cards.
#include <cmath>
#include <memory>

#include "game/ai/eval/EventEvaluation.h"
#include "game/ai/eval/PositionState.h"
#include "tests/game/ai/eval/EvalTestSupport.h"

namespace evaltest {
namespace {

using Zov::AI::EventPass;
using Zov::AI::EventShares;
using Zov::AI::PositionState;

// A test calls State() first, then edits totals or boards, and computes shares or deltas from
// them. Shares() runs the comparison between seats, while Evaluate() takes finished shares, so the
// card rules can be tested with shares chosen by hand.
class EventTest : public EvalTest {
protected:
    PositionState& State()
    {
        // Built from the node as it is now, so UseSeats has to come first. A second call destroys
        // the earlier state and with it any reference a test still holds.
        state.reset(new PositionState(node, false, false, false, false));
        // The age is copied here; a test that needs another one sets session.age before calling
        // State().
        state->evalAge = session.age;
        return *state;
    }
    // Totals with only the unit strength set
    void Strengths(PositionState& st, std::initializer_list<float> values)
    {
        // Values go to seats 0, 1, 2 in order; seats beyond the list keep their strength.
        int seat = 0;
        for (float v : values) st.totals[seat++].unitStrength() = v;
    }
    // Softness sets how large a lead must be to count as decisive; the horizon is the number of
    // rounds of culture rate added to the points.
    EventShares Shares(PositionState& st, float softness, float horizon = 0.0f)
    {
        EventPass pass;
        pass.age = session.age;
        pass.softness = softness;
        pass.cultureHorizon = horizon;
        EventShares shares;
        Zov::AI::ComputeEventShares(st, pass, shares);
        return shares;
    }
    // One card's deltas with the given shares
    void Evaluate(PositionState& st, const MilitaryCardDefinition* card, const EventShares& shares,
                  PlayerSummary* deltas)
    {
        // Cleared for each card, so one array can serve a whole table without one card's deltas
        // leaking into the next.
        for (int i = 0; i < 4; ++i) deltas[i].Clear();
        Zov::AI::EvaluateEvent(st, card, shares, deltas);
    }
    std::unique_ptr<PositionState> state;
};

// An even tie would be 0.5 each. The searching seat 0 gets 0.5 squared = 0.25 for the good place
// and the root of 0.5, about 0.71, for the bad one; its opponent gets the reverse. The shares of a
// tie therefore do not add up to 1.
TEST_F(EventTest, EqualSeatsAssumeTheWorseForTheSearchingPlayer)
{
    PositionState& st = State();
    Strengths(st, {5, 5});
    const EventShares s = Shares(st, 1.0f);
    EXPECT_NEAR(s.strongest[0], 0.25f, 1e-5);
    EXPECT_NEAR(s.strongest[1], std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(s.weakest[0], std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(s.weakest[1], 0.25f, 1e-5);
    // With two seats the two-strongest and two-weakest shares are those of the extremes
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_EQ(s.topTwo[seat], s.strongest[seat]);
        EXPECT_EQ(s.bottomTwo[seat], s.weakest[seat]);
    }
}

TEST_F(EventTest, ThreeSeatsHaveTopTwoAndBottomTwo)
{
    UseSeats(3);
    PositionState& st = State();
    Strengths(st, {10, 6, 2});
    // The strengths are 4 apart, as much as the softness, which already makes each comparison
    // certain. The middle seat belongs to both pairs, so the top-two and bottom-two shares add up
    // to 2 each.
    const EventShares s = Shares(st, 4.0f);
    EXPECT_NEAR(s.strongest[0], 1.0f, 1e-5);
    EXPECT_NEAR(s.strongest[1], 0.0f, 1e-5);
    EXPECT_NEAR(s.topTwo[0], 1.0f, 1e-5);
    EXPECT_NEAR(s.topTwo[1], 1.0f, 1e-5);
    EXPECT_NEAR(s.topTwo[2], 0.0f, 1e-5);
    EXPECT_NEAR(s.bottomTwo[0], 0.0f, 1e-5);
    EXPECT_NEAR(s.bottomTwo[1], 1.0f, 1e-5);
    EXPECT_NEAR(s.bottomTwo[2], 1.0f, 1e-5);
}

TEST_F(EventTest, BelvamorCountsTwoStrongerWhenWeakest)
{
    PositionState& st = State();
    Strengths(st, {4, 2});
    EventShares s = Shares(st, 1.0f);
    EXPECT_NEAR(s.weakest[0], 0.0f, 1e-5);
    EXPECT_NEAR(s.weakest[1], 1.0f, 1e-5);
    // The leader counts the strength of 2 twice, 2 + 2 = 4, which ties with seat 0 and brings back
    // the tie values of two equal seats. Only the weakest share is checked, as the doubling is for
    // that comparison.
    seats[1].leader = cards.Leader("BELVAMOR", 1);
    s = Shares(st, 1.0f);
    EXPECT_NEAR(s.weakest[0], std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(s.weakest[1], 0.25f, 1e-5);
}

TEST_F(EventTest, CultureAndColonisationShares)
{
    PositionState& st = State();
    seats[0].culture = 10;
    seats[0].cultureRate = 1;
    seats[1].culture = 8;
    seats[1].cultureRate = 3;
    // Without a horizon the points decide, with one round the rates join in
    EventShares s = Shares(st, 1.0f, 0.0f);
    EXPECT_NEAR(s.mostCulture[0], 1.0f, 1e-5);
    EXPECT_NEAR(s.leastCulture[1], 1.0f, 1e-5);
    // One round of rates gives 10 + 1 = 11 and 8 + 3 = 11. Unlike a tie in strength, this one is
    // split evenly, with no tilt against the searching player.
    s = Shares(st, 1.0f, 1.0f);
    EXPECT_NEAR(s.mostCulture[0], 0.5f, 1e-5);
    EXPECT_NEAR(s.mostCulture[1], 0.5f, 1e-5);
    // Half the unit strength and the modifier make the colonisation force
    st.totals[0].unitStrength() = 4;
    st.totals[1].colonisationModifier() = 3;
    s = Shares(st, 1.0f);
    EXPECT_NEAR(s.bestColoniser[0], 0.0f, 1e-5);
    EXPECT_NEAR(s.bestColoniser[1], 1.0f, 1e-5);
    // The searching player's bonus cards in hand add their age
    seats[0].AddMilitaryCardToHand(Mil("BONUS_2", 2, "B"), -1);
    s = Shares(st, 1.0f);
    EXPECT_NEAR(s.bestColoniser[0], 1.0f, 1e-5);
}

TEST_F(EventTest, ImmigrationGoesToEveryTiedHappiestSeat)
{
    UseSeats(3);
    PositionState& st = State();
    // 3.2 and 2.8 count as the same happiness, so both seats gain a worker in full rather than
    // sharing one. The worker comes out of the yellow bank, hence the -1 there.
    st.totals[0].happiness() = 3.2f;
    st.totals[1].happiness() = 2.8f;
    st.totals[2].happiness() = 1.4f;
    PlayerSummary d[4];
    Evaluate(st, Mil("IMMIGRATION", 1, "E"), EventShares(), d);
    EXPECT_EQ(d[0].freeWorkers(), 1.0f);
    EXPECT_EQ(d[1].freeWorkers(), 1.0f);
    EXPECT_EQ(d[1].yellowBank(), -1.0f);
    EXPECT_EQ(d[2].freeWorkers(), 0.0f);
}

TEST_F(EventTest, ImpactsBetweenTheLowestAndHighestRate)
{
    UseSeats(3);
    PositionState& st = State();
    // With equal rates there is no span between lowest and highest to divide by; every seat then
    // gets the middle value of 7.
    for (int seat = 0; seat < 3; ++seat) st.totals[seat].scienceRate() = 4;
    PlayerSummary d[4];
    Evaluate(st, Mil("IMPACT_OF_SCIENCE", 3, "E"), EventShares(), d);
    for (int seat = 0; seat < 3; ++seat) EXPECT_EQ(d[seat].culturePoints(), 7.0f);
    // The span runs from 2 to 6 and is worth 14 points: the rate 4 lies halfway, (4 - 2) / (6 - 2)
    // * 14 = 7.
    st.totals[0].cultureRate() = 2;
    st.totals[1].cultureRate() = 4;
    st.totals[2].cultureRate() = 6;
    Evaluate(st, Mil("IMPACT_OF_CULTURE", 3, "E"), EventShares(), d);
    EXPECT_EQ(d[0].culturePoints(), 0.0f);
    EXPECT_EQ(d[1].culturePoints(), 7.0f);
    EXPECT_EQ(d[2].culturePoints(), 14.0f);
    // The rules' impact multiplier scales age-III culture
    session.impactMultiplier = 2;
    Evaluate(st, Mil("IMPACT_OF_CULTURE", 3, "E"), EventShares(), d);
    EXPECT_EQ(d[2].culturePoints(), 28.0f);
}

// One board and one set of shares serve every card. The numbers are chosen to differ, so a rule
// that reads the wrong field or share mostly gives a visibly wrong result.
TEST_F(EventTest, SeatRulesTable)
{
    // Set before State(), which copies the age.
    session.age = 2;
    PositionState& st = State();
    PlayerSummary& s = st.totals[0];
    s.freeWorkers() = 1;
    s.storedFood() = 5;
    s.sciencePoints() = 9;
    s.scienceRate() = 3;
    s.resourceProduction() = 4;
    s.foodProduction() = 3;
    s.yellowBank() = 6;  // 5 happiness required
    // Three short of the 5 required. REBELLION then demands 3 * 2 = 6 civil actions and
    // CIVIL_UNREST costs 3 * 4 = 12 culture.
    s.happiness() = 2;
    // With the two military actions below, IMPACT_OF_GOVERNMENT gives 2 * 5 + 2 = 12.
    s.civilActions() = 5;
    s.militaryActions() = 2;
    // Filled by hand instead of by ComputeEventShares, so the expected values can be worked out
    // from them: UNCERTAIN_BORDERS is 0.8 - 0.1 = 0.7, CRUSADES 4 times that, and FORAY 1.5 * 0.9
    // = 1.35 of each stock.
    EventShares shares;
    shares.strongest[0] = 0.8f;
    shares.weakest[0] = 0.1f;
    shares.topTwo[0] = 0.9f;
    shares.bottomTwo[0] = 0.3f;
    shares.mostCulture[0] = 0.6f;
    shares.leastCulture[0] = 0.25f;
    struct Case {
        const char* id;
        std::map<int, float> fields;
    };
    // Only the fields a card changes are listed; the loop below expects 0 in all others. An empty
    // map thus demands that the card leaves seat 0 alone, which also covers an id without a rule.
    const std::vector<Case> cases = {
        {"DEVELOPMENT_OF_SETTLEMENT", {{F::FreeWorkers, 1}, {F::YellowBank, -1}}},
        {"DEVELOPMENT_OF_WARFARE", {{F::UnitStrength, 1}, {F::FreeWorkers, -1}, {F::LandUnits, 1}}},
        {"DEVELOPMENT_OF_RELIGION", {{F::Happiness, 1}, {F::CultureRate, 1}, {F::FreeWorkers, -1}, {F::Temples, 1}}},
        {"DEVELOPMENT_OF_CIVIL_LIFE",
         {{F::CivilActionDemand, -1}, {F::StoredFood, 0.333f}, {F::StoredResources, 0.333f}, {F::SciencePoints, 0.333f}}},
        {"RATS", {{F::StoredFood, -5}}},
        {"RAIDERS", {{F::StoredFood, -0.3f}, {F::StoredResources, -0.3f}}},
        {"BARBARIANS", {{F::FreeWorkers, -0.18f}, {F::YellowBank, 0.18f}}},
        {"FORAY", {{F::StoredFood, 1.35f}, {F::StoredResources, 1.35f}}},
        {"UNCERTAIN_BORDERS", {{F::YellowBank, 0.7f}}},
        {"BORDER_CONFLICT", {{F::StoredResources, 2.1f}, {F::CivilActionDemand, 0.1f}}},
        {"CRUSADES", {{F::CulturePoints, 2.8f}}},
        {"REBELLION", {{F::CivilActionDemand, 6}}},  // 5 required, 2 produced
        {"SCIENTIFIC_BREAKTHROUGH", {{F::SciencePoints, 3}}},
        {"DARK_AGES", {{F::SciencePoints, -3}}},     // (9 - 4) / 2 rounded up
        {"CALL_TO_ARMS", {{F::CivilActionDemand, 0.1f}}},
        {"TERRORISM", {{F::StoredResources, -6}, {F::CulturePoints, -2.25f}, {F::CivilActionDemand, 0.75f}}},
        {"CIVIL_UNREST", {{F::CulturePoints, -12}}},
        {"EMIGRATION", {{F::YellowBank, 1.5f}, {F::FreeWorkers, -1.5f}}},
        {"REFUGEES", {{F::CulturePoints, 2.1f}, {F::FreeWorkers, 0.7f}, {F::YellowBank, -0.7f}}},
        {"INTERNATIONAL_AGREEMENT", {{F::CivilActionDemand, -4}}},
        {"ECONOMIC_PROGRESS", {{F::StoredFood, 0}, {F::StoredResources, 4}}},  // 3 produced, 3 eaten
        {"POLITICS_OF_STRENGTH", {{F::CulturePoints, 3.7f}}},
        {"PROSPERITY", {{F::StoredFood, 2}}},
        {"IMPACT_OF_AGRICULTURE", {{F::CulturePoints, 3}}},
        {"IMPACT_OF_GOVERNMENT", {{F::CulturePoints, 12}}},
        {"IMPACT_OF_STRENGTH", {{F::CulturePoints, 11.9f}}},
        {"IMPACT_OF_HAPPINESS", {{F::CulturePoints, -2}}},  // 4 - 2 * 3
        {"IMPACT_OF_BALANCE", {{F::CulturePoints, 0}}},     // culture rate 0
        {"DEVELOPMENT_OF_POLITICS", {}},
        {"SOME_OTHER_EVENT", {}},
    };
    PlayerSummary d[4];
    for (const Case& c : cases) {
        Evaluate(st, Mil(c.id, 2, "E"), shares, d);
        // Going through every field also catches a rule that changes something it should not. The
        // tolerance leaves room for expected values cut to 0.333.
        for (int i = 0; i < F::Count; ++i) {
            EXPECT_NEAR(d[0][i], c.fields.count(i) ? c.fields.at(i) : 0.0f, 1e-4) << c.id << " field " << i;
        }
    }
    // Without a free worker the developments of warfare and religion do nothing
    s.freeWorkers() = 0.5f;
    Evaluate(st, Mil("DEVELOPMENT_OF_WARFARE", 0, "E"), shares, d);
    // Seat 3 does not take part, so its delta is still the cleared one and serves as the zero to
    // compare with.
    EXPECT_TRUE(d[0].Equals(d[3]));
}

TEST_F(EventTest, TerritoriesAndOtherCards)
{
    PositionState& st = State();
    EventShares shares;
    // An even chance of winning the colony, so each gain and cost appears halved: 3 resources
    // become 1.5. For seat 1 the payment comes off first, (3 - 2) * 0.5 = 0.5.
    shares.bestColoniser[0] = 0.5f;
    shares.bestColoniser[1] = 0.5f;
    seats[1].leader = cards.Leader("KOSTRELA", 1);
    PlayerSummary d[4];
    Evaluate(st, Mil("A_TERRITORY", 2, "N", "Y: 1, IR: 3, H: 2"), shares, d);
    EXPECT_NEAR(d[0].yellowBank(), 1.0f, 1e-5);       // Y + 1, halved
    EXPECT_NEAR(d[0].storedResources(), 1.5f, 1e-5);
    EXPECT_NEAR(d[1].storedResources(), 0.5f, 1e-5);  // KOSTRELA pays 2
    EXPECT_NEAR(d[0].happiness(), 1.0f, 1e-5);
    EXPECT_NEAR(d[0].colonies(), 0.5f, 1e-5);
    EXPECT_NEAR(d[0].unitStrength(), -1.0f, 1e-5);    // units of the card's age given up
    // A card that is neither an event nor a territory: 1 science point each
    Evaluate(st, Mil("A_TACTIC", 2, "T"), shares, d);
    EXPECT_EQ(d[0].sciencePoints(), 1.0f);
    EXPECT_EQ(d[1].sciencePoints(), 1.0f);
}

TEST_F(EventTest, EvaluateEventsWeighsAddsAndConverts)
{
    PositionState& st = State();
    // Maps each card to its chance of coming up. EvaluateEvents multiplies a card's deltas by that
    // chance and by the weight of the pass.
    Zov::AI::EventProbabilityMap events;
    PlayerSummary results[4];
    EventPass pass;
    pass.weight = 0.5f;
    // An empty map leaves every result at zero
    Zov::AI::EvaluateEvents(st, events, pass, results);
    for (int seat = 0; seat < 2; ++seat) {
        EXPECT_TRUE(results[seat].Equals(PlayerSummary{}));
        EXPECT_TRUE(st.totals[seat].Equals(PlayerSummary{}));
    }
    events[Mil("DEVELOPMENT_OF_CRAFTS", 0, "E")] = 0.8f;
    Zov::AI::EvaluateEvents(st, events, pass, results);
    // 2 resources, at a chance of 0.8, for half of the deck
    EXPECT_NEAR(results[0].storedResources(), 0.8f, 1e-5);
    EXPECT_NEAR(st.totals[0].storedResources(), 0.8f, 1e-5);
    EXPECT_NEAR(st.totals[1].storedResources(), 0.8f, 1e-5);

    // With the conversion from round 19 on stocks turn into rates one to one;
    // the searching seat's total takes its result before the conversion
    session.round = 19;
    // EvaluateEvents adds to the totals, so the 0.8 resources of the previous call have to go
    // before the next check.
    for (PlayerSummary& t : st.totals) t.Clear();
    pass.convert = true;
    Zov::AI::EvaluateEvents(st, events, pass, results);
    EXPECT_NEAR(results[0].resourceProduction(), 0.8f, 1e-5);
    EXPECT_NEAR(results[1].resourceProduction(), 0.8f, 1e-5);
    // Seat 0 got its 0.8 as stored resources, so its rate stays 0, while its entry in results
    // shows the converted rate. Code that needs the converted value for the searching seat has to
    // take it from results, not from the totals.
    EXPECT_EQ(st.totals[0].resourceProduction(), 0.0f);
    EXPECT_NEAR(st.totals[1].resourceProduction(), 0.8f, 1e-5);
}

}  // namespace
}  // namespace evaltest

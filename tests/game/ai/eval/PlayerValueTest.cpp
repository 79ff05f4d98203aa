// The value of a seat's summary, the age's parameters and the rounds left.
#include <cmath>

#include "game/ai/eval/PlayerValue.h"
#include "tests/game/ai/eval/EvalTestSupport.h"

namespace evaltest {
namespace {

using Zov::AI::ComputePlayerValue;
using Zov::AI::EstimateRoundsLeft;
using Zov::AI::EvaluationParameters;
using Zov::AI::SaturatingScore;

// Pins down the numbers behind a seat's value: the saturating score curve, the parameters for each
// age and level, ComputePlayerValue and EstimateRoundsLeft. The parameters are built first, either
// from explicit arguments or from a node, and then handed to ComputePlayerValue with a summary,
// the seat's image and two round counts. EstimateRoundsLeft takes a single flag and reads the age,
// players and decks from the session, so its cases set those before calling.
class PlayerValueTest : public EvalTest {
protected:
    // Makes n age 1 action cards whatever deck they go into, since the round estimate depends on
    // how many cards a deck holds.
    std::vector<const CardDefinition*> Deck(int n)
    {
        std::vector<const CardDefinition*> deck;
        for (int i = 0; i < n; ++i) deck.push_back(cards.Action(("CARD_" + std::to_string(i)).c_str(), 1, 1));
        return deck;
    }
};

TEST(SaturatingScoreTest, Table)
{
    struct Case {
        float x, w, expected;
    };
    // A positive x gives 2 * sqrt(x * w), so 9 and 1 give 6. A negative x falls in a straight
    // line, 2 * x * sqrt(w), so -2 and 4 give -8. A weight of zero or below gives 0 for either
    // sign and keeps the root defined.
    const Case cases[] = {
        {0, 4, 0},   {4, 4, 8},  {-2, 4, -8}, {1, 1, 2},   {9, 1, 6},
        {5, 0, 0},   {-5, 0, 0}, {3, -1, 0},  {-1, 3, -2.0f * std::sqrt(3.0f)},
    };
    for (const Case& c : cases) EXPECT_NEAR(SaturatingScore(c.x, c.w), c.expected, 1e-5) << c.x << " " << c.w;
    // Slope 1 at x = w
    EXPECT_NEAR((SaturatingScore(4.01f, 4) - SaturatingScore(3.99f, 4)) / 0.02f, 1.0f, 1e-2);
}

TEST(EvaluationParametersTest, LevelsAdjustScienceMilitaryCultureAndYellow)
{
    struct Case {
        int age, level;
        bool before;
        float p2, p4, p9, p10;
    };
    // Level 1 lies a fifth of the way from level 0 to level 2: p[2] is 5.0 + 0.2 * (6.5 - 5.0) =
    // 5.3, and p[4] and p[10] follow the same rule. Culture, p[9], does not: its age 1 values are
    // 0.3, 0.8 and 0.6 for levels 0, 1 and 2.
    const Case cases[] = {
        {1, 2, false, 6.5f, 2.5f, 0.6f, 1.0f},
        {1, 1, false, 5.3f, 2.1f, 0.8f, 0.6f},
        {1, 0, false, 5.0f, 2.0f, 0.3f, 0.5f},
        {2, 1, false, 4.8f, 2.1f, 0.9f, 0.45f},
        {3, 0, true, 2.0f, 2.0f, 1.0f, 0.2f},   // before the actions culture weighs 1
        {4, 2, false, 0.0f, 2.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const EvaluationParameters p(c.age, c.level, c.before, 10, false);
        EXPECT_NEAR(p[2], c.p2, 1e-5) << c.age << "/" << c.level;
        EXPECT_NEAR(p[4], c.p4, 1e-5) << c.age << "/" << c.level;
        EXPECT_NEAR(p[9], c.p9, 1e-5) << c.age << "/" << c.level;
        EXPECT_NEAR(p[10], c.p10, 1e-5) << c.age << "/" << c.level;
    }
}

TEST(EvaluationParametersTest, StrengthTargetByLevelWarsAndFirstRounds)
{
    // h = max(column, 0.5) * 0.35 / 3
    const float h1 = 0.35f / 3.0f;
    EXPECT_NEAR(EvaluationParameters(1, 0, false, 10, false)[5], 4.5f * h1, 1e-5);
    // Level 1 moves h a fifth of the way to 1: 0.1167 becomes 0.2933, and the target 4.5 * 0.2933
    // = 1.32. Level 2 uses the table value unscaled.
    EXPECT_NEAR(EvaluationParameters(1, 1, false, 10, false)[5], 4.5f * (h1 + (1 - h1) * 0.2f), 1e-5);
    // Age 0 falls under the floor of 0.5 in the formula above, which keeps the target at about
    // 0.26 instead of 0.
    EXPECT_NEAR(EvaluationParameters(0, 0, false, 10, false)[5], 4.5f * 0.5f * 0.35f / 3.0f, 1e-5);
    EXPECT_NEAR(EvaluationParameters(2, 2, false, 10, false)[5], 4.0f, 1e-5);
    // Wars pending: the table value plus 2 at any level
    EXPECT_NEAR(EvaluationParameters(2, 0, false, 10, true)[5], 6.0f, 1e-5);
    // Round 1 sets it to 1, round 2 halves its distance to 1, round 4 leaves it
    EXPECT_NEAR(EvaluationParameters(2, 2, false, 1, false)[5], 1.0f, 1e-5);
    EXPECT_NEAR(EvaluationParameters(2, 2, false, 2, false)[5], 2.5f, 1e-5);
    // Round 3 closes a third of the distance to 1: 4 - 3 / 3 = 3.
    EXPECT_NEAR(EvaluationParameters(2, 2, false, 3, false)[5], 3.0f, 1e-5);
    EXPECT_NEAR(EvaluationParameters(2, 2, false, 4, false)[5], 4.0f, 1e-5);
}

TEST_F(PlayerValueTest, NodeParametersReadTheLiveBoardsWars)
{
    PlayerImage live;
    live.player = imagetest::FakePlayer(0);
    session.live[0] = &live;
    // Round 8 is past the early rounds that pull the strength target towards 1, so a change in
    // p[5] can come from the war alone.
    session.round = 8;
    EXPECT_NEAR(EvaluationParameters(2, node, false)[5], 4.0f, 1e-5);
    // The war goes on the live board and not on seats[0], so the rise from 4 to 6 shows which
    // board the constructor reads.
    live.wars.emplace_back(new Zov::UnresolvedAction(Zov::UnresolvedAction::War, Mil("WAR_OVER_CULTURE", 2, "W"),
                                                     live.player, imagetest::FakePlayer(1), 0));
    EXPECT_NEAR(EvaluationParameters(2, node, false)[5], 6.0f, 1e-5);
}

TEST_F(PlayerValueTest, CultureOnlyWhenNoRoundsAreLeft)
{
    const EvaluationParameters params(1, 0, false, 10, false);
    PlayerSummary s = Filled(1.0f, 0.5f);
    s.cultureRate() = 3;
    s.culturePoints() = 40;
    // a = 0: only the points, divided by b, weight exactly 1
    EXPECT_NEAR(ComputePlayerValue(params, s, seats[0], 0, 4), 10.0f, 1e-4);
    // A divisor of 0 counts as 1, so the 40 points come through whole.
    EXPECT_NEAR(ComputePlayerValue(params, s, seats[0], 0, 0), 40.0f, 1e-4);

    // a = 1 and 2: the other terms count a/3, the culture weight moves a/3 of the way to P9
    PlayerSummary noCulture = s;
    noCulture.cultureRate() = 0;
    noCulture.culturePoints() = 0;
    // Three rounds are enough for full weight, so this is the value of the other terms before they
    // fade. The culture fields are zeroed in the copy to keep them out of g.
    const float g = ComputePlayerValue(params, noCulture, seats[0], 3, 3);
    for (int a : {1, 2}) {
        const float h = (float)a / 3.0f;
        // With a = 1 and P9 = 0.3 the weight is 0.3 / 3 + 2 / 3 = 0.767, applied to (3 + 40) / 5 =
        // 8.6.
        const float weight = params[9] * h + (1 - h);
        const float expected = (a * 3.0f + 40.0f) / 5.0f * weight + g * h;
        EXPECT_NEAR(ComputePlayerValue(params, s, seats[0], a, 5), expected, 1e-3) << a;
    }
}

TEST_F(PlayerValueTest, TermsOfTheEngine)
{
    const EvaluationParameters params(1, 2, false, 10, false);
    PlayerSummary s;
    s.Clear();
    s.foodProduction() = 4;
    s.resourceProduction() = 7;
    s.scienceRate() = 0;
    s.unitStrength() = 3;
    s.otherStrength() = 1.5f;
    s.colonisationModifier() = 2;
    s.happiness() = 1;
    s.civilActions() = 3;
    s.militaryActions() = 2;
    s.yellowBank() = 5;
    // The blue bank is read from the image, not from the summary, and brings the last term, 4 *
    // 0.2.
    seats[0].blueBank = 4;
    // Food, resources and strength sit exactly on their targets, where the score is twice the
    // target: 8, 14 and 9. Strength is the sum 3 + 1.5 = 4.5. Culture is zero and five rounds are
    // left, so nothing is faded.
    const float expected = SaturatingScore(4, 4) + SaturatingScore(7, 7) + 0 + SaturatingScore(4.5f, 4.5f) +
                           2 * 0.3f + SaturatingScore(1, 0.1f) + SaturatingScore(-1, 3) + 0 + 5 * 1.0f + 4 * 0.2f;
    EXPECT_NEAR(ComputePlayerValue(params, s, seats[0], 5, 5), expected, 1e-4);
    // An ocean liner counts as 4 more food
    Complete(seats[0], "OCEAN_LINER_SERVICE_2", 3);
    EXPECT_NEAR(ComputePlayerValue(params, s, seats[0], 5, 5) - expected, SaturatingScore(8, 4) - SaturatingScore(4, 4),
                1e-4);
}

TEST_F(PlayerValueTest, ValuingSeatsInAnyOrderGivesTheSameValues)
{
    const EvaluationParameters params(2, 1, false, 10, false);
    PlayerSummary s[4];
    for (int i = 0; i < 4; ++i) s[i] = Filled(0.3f * (float)i, 0.1f + 0.05f * (float)i);
    float first[4];
    for (int i = 0; i < 4; ++i) first[i] = ComputePlayerValue(params, s[i], seats[i], 4, 6);
    // Going backwards and comparing exactly shows up any state that one valuation would leave
    // behind for the next.
    for (int i = 3; i >= 0; --i) EXPECT_EQ(ComputePlayerValue(params, s[i], seats[i], 4, 6), first[i]);
}

TEST_F(PlayerValueTest, RoundsLeftTable)
{
    struct Case {
        int age, players, cards, nextCards;
        bool next, finalRound;
        float expected;
    };
    // Both quotients lose their fraction: 40 / 12 counts as 3 and 40 / 7.8 as 5, so three players
    // get 0.5 * 8 = 4.
    const Case cases[] = {
        {1, 3, 40, 0, false, false, 4.0f},   // 0.5 * (40/12 + trunc(40/7.8))
        {1, 2, 40, 0, false, false, 4.5f},   // 0.5 * (40/10 + trunc(40/6.8))
        {2, 4, 24, 0, false, false, 2.5f},   // 0.5 * (2 + trunc(24/6.8) = 3)
        {1, 2, 0, 0, false, false, 0.0f},    // an empty deck: no rounds
        {1, 2, 5, 30, true, false, 4.0f},    // both decks: 0.5 * (35/10 + trunc(35/6.8))
        {3, 2, 12, 30, true, false, 1.0f},   // after age III: one more round
        {3, 2, 12, 30, true, true, 0.0f},    // unless the final round is on
        {1, 0, 40, 0, false, false, 0.0f},   // no players stays finite
    };
    for (const Case& c : cases) {
        session.age = c.age;
        session.players = c.players;
        session.finalRound = c.finalRound;
        // The decks stay in the session between cases, so both the current and the next one are
        // replaced each time, with an empty deck where the count is 0.
        session.civilDecks[c.age] = Deck(c.cards);
        session.civilDecks[c.age + 1] = Deck(c.nextCards);
        const float r = EstimateRoundsLeft(c.next);
        EXPECT_TRUE(std::isfinite(r));
        EXPECT_NEAR(r, c.expected, 1e-5) << c.age << "/" << c.players << "/" << c.cards;
    }
}

TEST_F(PlayerValueTest, AgeAHasOneRoundWithoutReadingDecks)
{
    session.age = 0;
    session.civilDeckReads = 0;
    EXPECT_EQ(EstimateRoundsLeft(false), 1.0f);
    // The counter proves that the answer for age 0 comes before any look at the civil decks.
    EXPECT_EQ(session.civilDeckReads, 0);
}

}  // namespace
}  // namespace evaltest

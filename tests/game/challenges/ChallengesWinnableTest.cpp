// Every shipped challenge can be won whatever the deal (a challenge deals
// anew at every start): a computer player of the highest level takes the
// person's seat of the challenge's set-up and plays it to the end against
// the challenge's own opponents, over the deals of the seeds 1, 2, 3 and
// on until it ends one with the most culture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "game/challenges/ChallengeStart.h"
#include "game/session/config/ConfigPlayer.h"
#include "game/session/config/SessionConfig.h"
#include "tests/support/TestSupport.h"

namespace {

const char* const kChallenges[] = {
    "scenarios/classic_1",          "scenarios/classic_2",          "scenarios/classic_3",
    "scenarios/exp/frontier_1_exp", "scenarios/exp/frontier_2_exp", "scenarios/exp/frontier_3_exp",
    "scenarios/mix/crossroads_1_mix", "scenarios/mix/crossroads_2_mix", "scenarios/mix/crossroads_3_mix",
};

// Deals taken as they come (seeds 1, 2, ...), not picked for a win: at
// least this many, then on to the first win, up to the last. The strongest
// level wins from a quarter (against two opponents) to all of a challenge's
// deals, so twenty deals without a win mean the challenge cannot be won.
constexpr int32_t kFewestDeals = 3;
constexpr int32_t kMostDeals = 20;

// The challenge's game as the challenges screen makes it for a seed, with
// the person's seat played by the highest level; the seat's index in the
// record, -1 when it has none.
Zov::SessionConfigRef AsComputerGame(const char* path, int& personSeat, int32_t seed)
{
    const std::string whole = path;
    const std::string id = whole.substr(whole.rfind('/') + 1);
    const uint8_t set = whole.find("/exp/") != std::string::npos ? 2 : whole.find("/mix/") != std::string::npos ? 3 : 0;
    Zov::SessionConfigRef config = Zov::MakeChallengeConfig(id.c_str(), set, Zov::ChallengePerson{"Person", 0, "", 1}, seed);
    personSeat = -1;
    for (size_t i = 0; config && i < config->players.size(); ++i) {
        Zov::ConfigPlayer& seat = *config->players[i];
        if (!seat.isThisPlayer) continue;
        personSeat = int(i);
        seat.isThisPlayer = false;
        seat.isAI2 = true;
    }
    return config;
}

// One challenge game played to its end by computer players.
struct Outcome {
    bool over = false;
    bool won = false;  // ties count as won: the person's seat has the most culture
    int softAsserts = 0;
    std::string scores;
};

Outcome PlayChallenge(Zov::AI::SelfPlayEnvironment& environment, const char* path, int32_t seed)
{
    Outcome outcome;
    int person = -1;
    Zov::AI::SelfPlaySetup setup;
    setup.config = AsComputerGame(path, person, seed);
    setup.seed = uint32_t(seed);
    if (!setup.config || person < 0) return outcome;
    Zov::AI::SelfPlayGame game(environment, setup);
    outcome.over = game.Play();
    outcome.softAsserts = game.GetReport().live.softAsserts;
    const std::vector<int>& scores = game.GetReport().live.scores;
    outcome.won = outcome.over && size_t(person) < scores.size();
    for (size_t i = 0; i < scores.size(); ++i) {
        if (outcome.won) outcome.won = scores[i] <= scores[size_t(person)];
        outcome.scores += (i == size_t(person) ? "*" : "") + std::to_string(scores[i]) + " ";
    }
    return outcome;
}

class ChallengesWinnableTest : public ::testing::TestWithParam<const char*> {
protected:
    civtest::TempDir saves;
};

TEST_P(ChallengesWinnableTest, TheHighestLevelInThePersonsSeatWinsADealTakenAsItComes)
{
    Zov::AI::SelfPlayEnvironment environment(civtest::DataDir(), saves.Path());
    ASSERT_TRUE(environment.IsReady()) << environment.GetError();
    int won = 0;
    std::string games;
    for (int32_t seed = 1; seed <= kMostDeals && (seed <= kFewestDeals || won == 0); ++seed) {
        const Outcome outcome = PlayChallenge(environment, GetParam(), seed);
        ASSERT_TRUE(outcome.over) << GetParam() << " seed " << seed << " reached its end";
        EXPECT_EQ(0, outcome.softAsserts) << GetParam() << " seed " << seed;
        won += outcome.won ? 1 : 0;
        games += "\n  seed " + std::to_string(seed) + ": " + outcome.scores + (outcome.won ? "won" : "lost");
    }
    EXPECT_GT(won, 0) << GetParam() << " was never won:" << games;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ChallengesWinnableTest, ::testing::ValuesIn(kChallenges));

// CIV_CHALLENGE_SEEDS=<n> plays every challenge with the seeds 1 to n and
// prints the share of the deals the highest level wins in the person's seat
// (for authoring; CIV_CHALLENGE=<path> plays that challenge alone).
TEST(ChallengeSeeds, DISABLED_ShareWonOverSeeds)
{
    const char* count = std::getenv("CIV_CHALLENGE_SEEDS");
    const char* only = std::getenv("CIV_CHALLENGE");
    const int seeds = count ? std::atoi(count) : 10;
    civtest::TempDir saves;
    Zov::AI::SelfPlayEnvironment environment(civtest::DataDir(), saves.Path());
    ASSERT_TRUE(environment.IsReady()) << environment.GetError();
    for (const char* path : kChallenges) {
        if (only && std::string(only) != path) continue;
        int won = 0;
        const char* from = std::getenv("CIV_CHALLENGE_FIRST_SEED");
        const int32_t first = from ? std::atoi(from) : 1;
        for (int32_t seed = first; seed < first + seeds; ++seed) {
            const Outcome outcome = PlayChallenge(environment, path, seed);
            won += outcome.won ? 1 : 0;
            std::printf("%s seed %d: %s%s\n", path, seed, outcome.scores.c_str(),
                        !outcome.over ? "unfinished" : outcome.won ? "won" : "lost");
        }
        std::printf("%s: won %d of %d\n", path, won, seeds);
        std::fflush(stdout);
    }
}

}  // namespace

// Every shipped challenge can be won: a computer player of the highest level
// takes the person's seat of the challenge's set-up and plays it to the end
// against the challenge's own opponents, and ends with the most culture.
#include <gtest/gtest.h>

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

// The challenge's game as the challenges screen makes it, with the person's
// seat played by the highest level; the seat's index in the record, -1 when
// it has none. A seed other than 0 replaces the scenario's.
Zov::SessionConfigRef AsComputerGame(const char* path, int& personSeat, int32_t seed)
{
    Zov::SessionConfigRef config(new Zov::SessionConfig());
    config->LoadFromFile(path, false);
    if (seed) config->seed = seed;
    const std::string whole = path;
    const std::string id = whole.substr(whole.rfind('/') + 1);
    const uint8_t set = whole.find("/exp/") != std::string::npos ? 2 : whole.find("/mix/") != std::string::npos ? 3 : 0;
    Zov::CompleteChallengeConfig(*config, id.c_str(), set, Zov::ChallengePerson{"Person", 0, "", 1});
    personSeat = -1;
    for (size_t i = 0; i < config->players.size(); ++i) {
        Zov::ConfigPlayer& seat = *config->players[i];
        if (!seat.isThisPlayer) continue;
        personSeat = int(i);
        seat.isThisPlayer = false;
        seat.isAI2 = true;
    }
    return config;
}

class ChallengesWinnableTest : public ::testing::TestWithParam<const char*> {
protected:
    civtest::TempDir saves;
};

TEST_P(ChallengesWinnableTest, TheHighestLevelInThePersonsSeatWins)
{
    Zov::AI::SelfPlayEnvironment environment(civtest::DataDir(), saves.Path());
    ASSERT_TRUE(environment.IsReady()) << environment.GetError();
    int person = -1;
    Zov::SessionConfigRef config = AsComputerGame(GetParam(), person, 0);
    ASSERT_GE(person, 0) << GetParam() << " has a person's seat";
    ASSERT_GE(config->players.size(), 2u);
    Zov::AI::SelfPlaySetup setup;
    setup.seed = uint32_t(config->seed);
    setup.config = config;
    Zov::AI::SelfPlayGame game(environment, setup);
    ASSERT_TRUE(game.Play()) << GetParam() << " reached its end";
    EXPECT_EQ(0, game.GetReport().live.softAsserts);
    // Ties count as won: the seat's culture is the highest.
    const auto& scores = game.GetReport().live.scores;
    for (size_t i = 0; i < scores.size(); ++i)
        EXPECT_LE(scores[i], scores[size_t(person)]) << GetParam() << " seat " << i;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ChallengesWinnableTest, ::testing::ValuesIn(kChallenges));

// CIV_CHALLENGE_SEEDS=<path> tries seeds for a challenge and prints those
// the highest level wins in the person's seat (for authoring).
TEST(ChallengeSeeds, DISABLED_FindWinningSeeds)
{
    const char* path = std::getenv("CIV_CHALLENGE_SEEDS");
    if (!path) return;
    civtest::TempDir saves;
    Zov::AI::SelfPlayEnvironment environment(civtest::DataDir(), saves.Path());
    for (int32_t seed = 1000; seed < 1040; ++seed) {
        int person = -1;
        Zov::AI::SelfPlaySetup setup;
        setup.config = AsComputerGame(path, person, seed);
        setup.seed = uint32_t(seed);
        Zov::AI::SelfPlayGame game(environment, setup);
        const bool over = game.Play();
        const auto& scores = game.GetReport().live.scores;
        bool won = over && person >= 0;
        for (size_t i = 0; won && i < scores.size(); ++i) won = scores[i] <= scores[size_t(person)];
        std::string line;
        for (int s : scores) line += std::to_string(s) + " ";
        std::printf("seed %d %s scores %s\n", seed, won ? "WON" : "lost", line.c_str());
        if (won) break;
    }
}

}  // namespace

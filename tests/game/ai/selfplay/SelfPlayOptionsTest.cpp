// The self-play tool's command line: every bad argument is named, --seed
// and --players are required, --mixed draws unrelated set-ups for
// consecutive seeds, and an output folder that cannot take the games is
// found before any game is played.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/ai/selfplay/SelfPlayOptions.h"
#include "tests/support/TestSupport.h"

namespace {

using Zov::AI::SelfPlayOptions;

TEST(SelfPlayOptionsTest, EveryBadArgumentIsNamed)
{
    struct Case {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {{"--players", "3", "--seed", "7"}, nullptr},
        {{"--mixed", "--seed", "7"}, nullptr},
        {{"--players", "3"}, "--seed is missing"},
        {{"--seed", "7", "--levels", "0,1"}, "--players is missing"},
        {{}, "--seed is missing"},
        {{"--players", "5", "--seed", "7"}, "bad value for --players: '5'"},
        {{"--players", "3", "--seed", "x7"}, "bad value for --seed: 'x7'"},
        {{"--players", "3", "--seed", "-1"}, "bad value for --seed: '-1'"},
        {{"--players", "3", "--seed", "7", "--levels", "0,3"}, "bad value for --levels: '0,3'"},
        {{"--players", "3", "--seed", "7", "--levels", "1,"}, "bad value for --levels: '1,'"},
        {{"--players", "3", "--seed", "7", "--games", "0"}, "bad value for --games: '0'"},
        {{"--players", "3", "--seed", "7", "--ages", "4"}, "bad value for --ages: '4'"},
        {{"--players", "3", "--seed", "7", "--out", ""}, "bad value for --out: ''"},
        {{"--players", "3", "--seed", "7", "--game", "2"}, "unknown argument --game"},
        {{"--players", "3", "--seed"}, "--seed needs a value"},
        {{"--players", "3", "--seed", "7", "--rules", "0", "--cards", "mix"}, nullptr},
        {{"--players", "3", "--seed", "7", "--rules", "999"}, "bad value for --rules: '999'"},
        {{"--players", "3", "--seed", "7", "--cards", "4"}, "bad value for --cards: '4'"},
        {{"--players", "3", "--seed", "7", "--cards", "classic"}, "bad value for --cards: 'classic'"},
    };
    for (const Case& c : cases) {
        SelfPlayOptions options;
        std::string error;
        const bool accepted = Zov::AI::ParseSelfPlayOptions(c.args, options, error);
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        EXPECT_EQ(accepted, c.error == nullptr) << line;
        EXPECT_EQ(error, c.error ? c.error : "") << line;
    }
}

TEST(SelfPlayOptionsTest, SeatsAndLevelsFollowTheOptions)
{
    SelfPlayOptions options;
    std::string error;
    ASSERT_TRUE(Zov::AI::ParseSelfPlayOptions({"--players", "3", "--levels", "0,2", "--seed", "40", "--rotate",
                                               "--ages", "1", "--frame-limit", "500"},
                                              options, error))
        << error;
    const Zov::AI::SelfPlaySetup first = Zov::AI::MakeSelfPlaySetup(options, 0);
    const Zov::AI::SelfPlaySetup second = Zov::AI::MakeSelfPlaySetup(options, 1);
    EXPECT_EQ(first.seed, 40u);
    EXPECT_EQ(second.seed, 41u);
    EXPECT_EQ(first.levels, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(second.levels, (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(first.lastAge, 1);
    EXPECT_EQ(first.frameLimit, 500);
}

// Every game of the batch is set up with the rules version and card set
// asked for (by default the newest rules and the original cards).
TEST(SelfPlayOptionsTest, TheRulesVersionAndCardSetReachTheSetUpRecord)
{
    struct Case {
        std::vector<std::string> extra;
        int version, cardSet;
    };
    const Case cases[] = {
        {{}, Zov::kNewestRulesVersion, 0},
        {{"--rules", "0", "--cards", "expansion"}, 0, 2},
        {{"--rules", "250", "--cards", "3"}, 250, 3},
        {{"--cards", "rebalanced", "--mixed"}, Zov::kNewestRulesVersion, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--players", "2", "--seed", "9"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        SelfPlayOptions options;
        std::string error;
        ASSERT_TRUE(Zov::AI::ParseSelfPlayOptions(args, options, error)) << error;
        for (int game = 0; game < 2; ++game) {
            Zov::SessionConfigRef config = Zov::AI::MakeSelfPlayConfig(Zov::AI::MakeSelfPlaySetup(options, game));
            EXPECT_EQ(c.version, config->version);
            EXPECT_EQ(c.cardSet, int(config->cardSet));
        }
    }
}

TEST(SelfPlayOptionsTest, MixedBatchesDrawUnrelatedSetUpsForConsecutiveSeeds)
{
    SelfPlayOptions options;
    std::string error;
    ASSERT_TRUE(Zov::AI::ParseSelfPlayOptions({"--mixed", "--seed", "1"}, options, error)) << error;
    // Neighbouring seeds must not walk through the set-ups in step (the
    // generator's first draws for seeds two apart differ by under 3%): over
    // every other game of a batch the seat counts change often, and every
    // count and level turns up.
    std::set<int> counts;
    std::set<int> levels;
    int changes = 0;
    size_t previous = 0;
    for (int game = 0; game < 60; game += 2) {
        const Zov::AI::SelfPlaySetup setup = Zov::AI::MakeSelfPlaySetup(options, game);
        ASSERT_GE(setup.levels.size(), 2u);
        ASSERT_LE(setup.levels.size(), 4u);
        counts.insert(int(setup.levels.size()));
        for (int level : setup.levels) levels.insert(level);
        if (game > 0 && setup.levels.size() != previous) ++changes;
        previous = setup.levels.size();
    }
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2}));
    EXPECT_GE(changes, 10);
    // The scramble is one to one: distinct seeds stay distinct games.
    std::set<uint32_t> scrambled;
    for (uint32_t seed = 0; seed < 1000; ++seed) scrambled.insert(Zov::AI::ScrambleSeed(seed));
    EXPECT_EQ(scrambled.size(), 1000u);
}

TEST(SelfPlayOptionsTest, AnOutputFolderThatCannotBeWrittenIsNamed)
{
    civtest::TempDir dir;
    std::string error;
    EXPECT_TRUE(Zov::AI::CheckWritableFolder((dir / "new/games"), error)) << error;
    EXPECT_TRUE(civtest::FileExists(dir / "new/games"));

    // A folder below a plain file can never be made, whoever runs the test.
    civtest::WriteFile(dir / "plain", "x");
    const std::string blocked = dir / "plain/games";
    EXPECT_FALSE(Zov::AI::CheckWritableFolder(blocked, error));
    EXPECT_EQ(error, "the output folder " + blocked + " cannot be written");
}

}  // namespace

// The rank update record built from the server's reply after an online game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "game/rules/player/Player.h"
#include "game/session/session/RankUpdate.h"
#include "tests/game/session/SessionTestSupport.h"

namespace {

using namespace Zov;
using Vesk::RefPtr;

// Parses replies written as YAML text and checks the RankUpdate built from them: experience,
// ranks, the finish score, the opponents and the limits of the ranks. Opponents are found by
// matching the user ids in the criteria with a list of players, or with the running session when
// no list is given. A reply with parts missing must still give a usable record, with zeros and
// empty lists in their place.
RefPtr<Vesk::Config> Yaml(const std::string& text)
{
    return Vesk::ParseYaml(text.data(), int(text.size()));
}

// Three players with user ids 100 to 102. Both lists hold the same objects: one keeps the game's
// own type for comparing, the other has the base type that the constructor takes.
class RankUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int seat = 0; seat < 3; ++seat) {
            RefPtr<Player> p(new Player(seat, nullptr, nullptr));
            p->m_userId = 100 + seat;
            players.push_back(p);
            all.push_back(p);
        }
    }

    std::vector<RefPtr<Player>> players;
    std::vector<RefPtr<Vesk::Player>> all;
};

TEST_F(RankUpdateTest, CriteriaMakeTheGainAndNameTheOpponents)
{
    // The gain is the sum of the scores, 70, and not the difference between the new and old
    // experience, which would be 100.
    RankUpdate update(Yaml("playerInfoOld: {xp: 1200, rank: 3}\n"
                           "playerInfoNew: {xp: 1300, rank: 4}\n"
                           "criterions:\n"
                           "  - {name: finish, score: 30}\n"
                           "  - {name: defeat, score: 20, userID: 101, rank: 5}\n"
                           "  - {name: tie, score: 4, userID: 102, rank: 2}\n"
                           "  - {name: defeat, score: 7, userID: 999, rank: 1}\n"
                           "  - {name: streak, score: 9}\n"
                           "  - {name: defeat, userID: 100, rank: 1}\n")
                          .Get(),
                      all);
    EXPECT_EQ(1200, update.xpBefore);
    EXPECT_EQ(3, update.rankBefore);
    EXPECT_EQ(4, update.rankAfter);
    EXPECT_EQ(30, update.finishScore);
    // Every criterion with a score adds it, named or not, known user or not.
    EXPECT_EQ(30 + 20 + 4 + 7 + 9, update.xpGained);
    // User 999 adds his 7 points but matches no player, and the last criterion has no score, so
    // neither becomes an opponent.
    ASSERT_EQ(2u, update.opponents.size());
    EXPECT_EQ(players[1].Get(), update.opponents[0].player.Get());
    EXPECT_EQ(20, update.opponents[0].score);
    EXPECT_FALSE(update.opponents[0].tie);
    EXPECT_EQ(5, update.opponents[0].rank);
    EXPECT_EQ(players[2].Get(), update.opponents[1].player.Get());
    EXPECT_TRUE(update.opponents[1].tie);
    EXPECT_EQ(2, update.opponents[1].rank);
}

TEST_F(RankUpdateTest, LimitsOfTheRanksFromBeforeToOneAfter)
{
    struct Case {
        const char* ranks;
        std::vector<std::pair<int, int>> limits;
    };
    // The keys '05', 'x' and '4 ' only resemble ranks. They must be passed over: '05' may not
    // replace the 500 of rank 5, and '4 ' may not fill in for the missing rank 4.
    const std::string limits = "xp_limits: {'1': 100, '2': 200, '3': 300, '5': 500, '6': 600, '05': 55, 'x': 1,"
                               " '4 ': 44}\n";
    // The range runs from the old rank to one past the new one. From 3 to 4 it covers 3, 4 and 5,
    // and rank 4 has no entry. From 6 to 2 it is empty. The largest 32-bit rank must not overflow
    // when one is added, and a missing old rank counts as 0.
    for (const Case& c : {Case{"playerInfoOld: {rank: 3}\nplayerInfoNew: {rank: 4}\n", {{3, 300}, {5, 500}}},
                          Case{"playerInfoOld: {rank: 1}\nplayerInfoNew: {rank: 1}\n", {{1, 100}, {2, 200}}},
                          Case{"playerInfoOld: {rank: 6}\nplayerInfoNew: {rank: 2}\n", {}},
                          Case{"playerInfoOld: {rank: 5}\nplayerInfoNew: {rank: 2147483647}\n", {{5, 500}, {6, 600}}},
                          Case{"playerInfoNew: {rank: 0}\n", {{1, 100}}}}) {
        RankUpdate update(Yaml(std::string(c.ranks) + limits).Get(), all);
        std::vector<std::pair<int, int>> got(update.xpLimits.begin(), update.xpLimits.end());
        EXPECT_EQ(c.limits, got) << c.ranks;
    }
}

TEST_F(RankUpdateTest, EmptyOrMissingMessageGivesZeros)
{
    // A null message and an empty mapping are different inputs and have to give the same record.
    RankUpdate none(nullptr, all);
    RankUpdate empty(Yaml("{}\n").Get(), all);
    for (const RankUpdate* u : {&none, &empty}) {
        EXPECT_EQ(0, u->xpBefore);
        EXPECT_EQ(0, u->xpGained);
        EXPECT_EQ(0, u->rankBefore);
        EXPECT_EQ(0, u->rankAfter);
        EXPECT_EQ(0, u->finishScore);
        EXPECT_TRUE(u->opponents.empty());
        EXPECT_TRUE(u->xpLimits.empty());
    }
}

TEST_F(RankUpdateTest, RunningSessionLooksAtSeatedAndRemovedPlayers)
{
    RefPtr<sessiontest::TestSession> session(new sessiontest::TestSession());
    // Makes this session the running one, which the constructor without a player list looks at.
    sessiontest::CurrentSession current(session.Get());
    session->AddPlayer(players[0]);
    session->AddPlayer(players[1]);
    // A player who has left his seat can still appear in the reply, so removed players have to be
    // searched too.
    session->AddRemoved(players[2]);

    RankUpdate update(Yaml("criterions:\n  - {name: defeat, score: 1, userID: 102}\n"
                           "  - {name: defeat, score: 2, userID: 101}\n")
                          .Get());
    // The opponents keep the order of the criteria, so the removed player 102 comes before the
    // seated 101.
    ASSERT_EQ(2u, update.opponents.size());
    EXPECT_EQ(players[2].Get(), update.opponents[0].player.Get());
    EXPECT_EQ(players[1].Get(), update.opponents[1].player.Get());
}

}  // namespace

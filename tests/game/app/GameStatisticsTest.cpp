// The game object's statistics store follows the active profile: a game
// begun after a profile change is recorded in the new profile's folder,
// never in the one left behind.
#include <gtest/gtest.h>

#include "game/statistics/StatisticsStore.h"
#include "tests/game/app/GameObjectFixture.h"

namespace {

class GameStatisticsTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        game->StartServices();
    }
};

TEST_F(GameStatisticsTest, TheStoreIsTheActiveProfiles)
{
    Frame();
    ASSERT_TRUE(game->GetStatisticsStore());
    EXPECT_EQ(Vesk::String("profiles/Ann/"), game->GetStatisticsStore()->GetProfileFolder());
    EXPECT_TRUE(civtest::FileExists(Ram("profiles/Ann/stats/stored")));

    ASSERT_EQ(Duv::kProfileOk, game->GetProfiles()->AddProfile(new Duv::Profile("Bob")));
    ASSERT_EQ(Duv::kProfileOk, game->GetProfiles()->SetActiveProfileByName("Bob"));
    EXPECT_FALSE(game->GetStatisticsStore()) << "Ann's store is not handed out for Bob";
    Frame();
    ASSERT_TRUE(game->GetStatisticsStore());
    EXPECT_EQ(Vesk::String("profiles/Bob/"), game->GetStatisticsStore()->GetProfileFolder());
}

}  // namespace

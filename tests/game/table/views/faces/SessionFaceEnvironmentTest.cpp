// The card faces' environment over a real game session: players, the
// viewer the table shows, the dictator's strength and the age.
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/views/faces/SessionFaceEnvironment.h"
#include "tests/game/YamlCards.h"
#include "tests/game/session/GameSessionFixture.h"

namespace {

// Sets up one session of three players and compares what SessionFaceEnvironment answers with what
// the session and its players hold. The viewer and the dictator's strength change midway, so the
// same environment object has to give the new answer without being built again.
class SessionFaceEnvironmentTest : public sessiontest::SessionTest {};

TEST_F(SessionFaceEnvironmentTest, AnswersFromTheRunningSession)
{
    SetUpGame(3);
    Zov::SessionFaceEnvironment environment(session.Get(), nullptr);
    EXPECT_EQ(3, environment.GetPlayerCount());
    EXPECT_EQ(&P(0), environment.GetViewer()) << "the local player by default";
    environment.SetViewer(&P(1));
    EXPECT_EQ(&P(1), environment.GetViewer());
    EXPECT_EQ(&P(0), environment.GetCurrentPlayer());
    EXPECT_FALSE(environment.IsRaidLootChoiceOf(&P(1))) << "not in a loot choice";

    gametest::YamlCards cards;
    const Zov::CardDefinition* dictator = cards.Civil("{id: DICTATOR, age: 1, type: P}");
    EXPECT_EQ(0, environment.GetDictatorStrength());
    // The leader on the board image and the strength on the player are both set here: the
    // environment answered 0 before these two lines and answers 5 after them.
    P(2).GetImage()->leader = dictator;
    P(2).SetDictatorStrength(5);
    EXPECT_EQ(5, environment.GetDictatorStrength()) << "the last player holding the leader";
    EXPECT_EQ(session->GetAge(), environment.GetTableAge());
    EXPECT_FALSE(environment.IsReplaying());
}

}  // namespace

// The card atlases of the later ages, loaded ahead once per state before a
// card may be edited onto the table: all three later ages in age A, none in
// age III.
#include "game/session/states/BaseState.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;

class AtlasPresenter : public RecordingPresenter {
public:
    void PreloadAtlas(const char* description, const char* picture) override
    {
        shown.push_back(std::string(description) + " " + picture);
    }
};

class AtlasPreloadTest : public SessionTest {
protected:
    void SetUp() override
    {
        SetUpGame(2);
        session->SetPresenter(&atlases);
        Flow::BeginPlayerTurn(*session);
        // Only the atlases count here, not what the turn's start showed.
        atlases.shown.clear();
    }
    AtlasPresenter atlases;
};

TEST_F(AtlasPreloadTest, TheLaterAgesOnceForEachState)
{
    session->SetAge(0);
    GameSession::BaseState* state = session->GetCurrentGameState();
    ASSERT_TRUE(state);
    state->PreloadLaterAgeAtlases();
    state->PreloadLaterAgeAtlases();
    ASSERT_EQ(9u, atlases.shown.size()) << "once per state";
    EXPECT_EQ("Atlases/civil1.pack Atlases/civil1.jpg", atlases.shown[0]);
    EXPECT_EQ("Atlases/military1.pack Atlases/military1.png", atlases.shown[1]);
    EXPECT_EQ("Atlases/buildings1.pack Atlases/buildings1.png", atlases.shown[2]);
    EXPECT_EQ("Atlases/buildings3.pack Atlases/buildings3.png", atlases.shown[8]);
}

TEST_F(AtlasPreloadTest, NothingInTheLastAge)
{
    session->SetAge(3);
    session->GetCurrentGameState()->PreloadLaterAgeAtlases();
    EXPECT_TRUE(atlases.shown.empty());
    EXPECT_TRUE(session->GetCurrentGameState()->HasPreloadedAtlases());
}

}  // namespace
}  // namespace sessiontest

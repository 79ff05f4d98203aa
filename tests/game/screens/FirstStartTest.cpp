// A first start: no profile, so the menu opens the profile scene; a profile
// is made by taps and typed text, and the setup starts a four-seat game
// whose set-up record holds the seats chosen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/services/profiles/Profiles.h"
#include "platform/s3eIME.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/setup/SetupScene.h"
#include "tests/game/table/app/GameObjectFixture.h"

namespace {

class FirstStartTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        s_clock = 1000;
        router.Init();
        router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&router);
        withProfile = false;
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        for (int i = 0; i < 5; ++i) Frame();
    }
    void TearDown() override
    {
        EndGame();
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        GameObjectTest::TearDown();
    }
    bool Click(Duv::Component* component)
    {
        if (!component || !component->IsVisible()) return false;
        const Duv::Vec2f middle = component->LocalToWorld(component->GetWidth() * 0.5f, component->GetHeight() * 0.5f);
        const Vesk::ScreenPixel p = game->GetVirtualScreen()->DesignToDevicePixel(middle.x, middle.y);
        router.HandleButton(0, true, p.x, p.y);
        Frame();
        s_clock += 60;
        router.HandleButton(0, false, p.x, p.y);
        Frame();
        s_clock += 400;
        return true;
    }
    static inline uint64_t s_clock = 0;
    Vesk::GestureRouter router;
};

TEST_F(FirstStartTest, AProfileIsMadeThenTheSetupStartsTheSeatsChosen)
{
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    auto* profiles = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(profiles) << "a first start opens the profile scene";
    EXPECT_FALSE(profiles->GetCloseButton()->IsVisible());

    // An empty name is refused.
    ASSERT_TRUE(Click(profiles->GetCreateButton()));
    EXPECT_EQ(Vesk::String("profile_name_empty"), profiles->GetProblem());

    ASSERT_TRUE(Click(profiles->GetNameBox()));
    const char* typed = "Ann <b>Lee";
    // What the platform's text input reports: its whole text and the cursor.
    s3eIMESetText(typed);
    s3eIMESetInt(S3E_IME_CURSOR, int32_t(std::strlen(typed)));
    game->OnTextInput(Vesk::kTextBuffer, "", 0);
    EXPECT_EQ(Vesk::String(typed), profiles->GetNameBox()->GetText());
    ASSERT_TRUE(Click(profiles->GetCreateButton()));
    Frame();
    EXPECT_FALSE(game->FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(game->GetCurrentProfile());
    EXPECT_EQ(Vesk::String(typed), game->GetCurrentProfile()->GetName());
    EXPECT_EQ(Vesk::String("profiles/Ann%20%3cb%3eLee/"), game->GetCurrentProfile()->GetDirectory());

    ASSERT_TRUE(Click(menu->GetButton("custom_game")));
    auto* setup = dynamic_cast<Zov::SetupScene*>(game->FindScene(Zov::kSetupSceneTypeName));
    ASSERT_TRUE(setup);
    EXPECT_EQ(Vesk::String(typed), setup->GetSeatButton(0)->GetText());
    // Seat 2 from medium round to easy, seat 4 from medium to hard.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Click(setup->GetSeatButton(1)));
    ASSERT_TRUE(Click(setup->GetSeatButton(3)));
    ASSERT_TRUE(Click(setup->GetSeatButton(0)));
    EXPECT_EQ(Zov::SetupScene::kSeatPerson, setup->GetSeat(0));
    ASSERT_TRUE(Click(setup->GetStartButton()));

    Vesk::RefPtr<Zov::GameSession> session = game->GetSession();
    ASSERT_TRUE(session);
    Zov::SessionConfig* record = session->GetSessionConfig();
    ASSERT_TRUE(record);
    ASSERT_EQ(4u, record->players.size());
    EXPECT_EQ(Zov::kGameTypeSinglePlayer, record->gameType);
    struct Seat {
        bool person;
        int level;
    };
    const Seat seats[] = {{true, -1}, {false, 0}, {false, 1}, {false, 2}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seats[i].person, record->players[i]->isThisPlayer);
        EXPECT_EQ(!seats[i].person, record->players[i]->IsComputer());
        if (!seats[i].person) EXPECT_EQ(seats[i].level, record->players[i]->GetAILevel());
    }
    EXPECT_EQ(Vesk::String(typed), record->players[0]->name);
}

TEST_F(FirstStartTest, ChoosingTheActiveProfileAgainKeepsIt)
{
    auto* scene = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
    ASSERT_TRUE(scene);
    ASSERT_EQ(Duv::kProfileOk, scene->CreateProfile("Ann"));
    Duv::Profile* ann = game->GetCurrentProfile();
    ASSERT_TRUE(ann);
    const int64_t used = ann->GetUseTime();
    Vesk::RefPtr<Zov::ProfileScene> again(new Zov::ProfileScene());
    game->PushScene(again);
    Frame();
    ASSERT_TRUE(Click(again->GetProfileButton(0)));
    EXPECT_EQ(ann, game->GetCurrentProfile());
    EXPECT_EQ(used, ann->GetUseTime());
    EXPECT_FALSE(game->FindScene(Zov::kProfileSceneTypeName));
}

}  // namespace

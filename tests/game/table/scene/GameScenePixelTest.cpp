// The table drawn into a real window under the virtual display: the design
// screen shown at an eighth, read back, and a few regions checked (the card
// row, the person's board, the top bar, the open log).
#include <cstring>

#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"
#include "game/context/GameContext.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/session/config/SessionConfig.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/scene/GameScene.h"
#include "tests/engine/render/GlRenderTestSupport.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/session/SessionFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using Vesk::RefPtr;

// Plays a real three-player session until the first player is in his actions, then draws its scene
// into the window and reads single pixels back. SetUp sets the shared resource manager and the
// card database before the session starts, and TearDown detaches these links again before the
// members go. DrawTable must run before At, and again after a change to the scene, because At
// reads what was last drawn.
class GameScenePixelTest : public civtest::GlRendererTest {
protected:
    void SetUp() override
    {
        civtest::GlRendererTest::SetUp();
        // A skip in the base SetUp leaves only that function, so this one has to return too.
        // TearDown still runs then and finds no session.
        if (IsSkipped()) return;
        Vesk::SetResourceManager(&resources);
        // The log's frame: a solid image in place of the generated one.
        civtest::SolidImage frame(30, 30, 0xFF1E3C5A);  // (90, 60, 30)
        // The pixel value keeps red in its lowest byte: 0x5A is 90, 0x3C is 60 and 0x1E is 30, the
        // colour the log check expects.
        resources.Add(Vesk::CreateResTexture(RefPtr<Vesk::Texture>(new Vesk::Texture(frame.desc)), "GameScene/logBg.png"));

        context.SetCardDatabase(&database);
        const std::string folder = civtest::DataDir() + "/cards-src/";
        RefPtr<Vesk::Config> civil = Vesk::ParseYaml(Vesk::String(civtest::ReadFile(folder + "CivilCards.yaml").c_str()));
        RefPtr<Vesk::Config> military =
            Vesk::ParseYaml(Vesk::String(civtest::ReadFile(folder + "MilitaryCards.yaml").c_str()));
        ASSERT_TRUE(civil && military);
        database.LoadCivilCardsFromTree(civil.Get(), Zov::CardDatabase::kCivilCardsPath);
        database.LoadMilitaryCardsFromTree(military.Get(), Zov::CardDatabase::kMilitaryCardsPath);
        config->gameType = Zov::kGameTypeSinglePlayer;
        config->agesToPlay = 3;
        config->seed = 7;
        const char* names[] = {"Ann", "Bob", "Cid"};
        for (int i = 0; i < 3; ++i)
            config->AddPlayer(Vesk::String(names[i]), false, 0, Vesk::String(""), i + 1, i == 0, false, i != 0, false,
                              false, int32_t(i + 1), nullptr);
        session = new Zov::GameSession(&context);
        services.session = session.Get();
        // The launcher has to be the presenter before the start, since the scene is fetched from
        // it right after.
        session->SetPresenter(&launcher);
        session->StartFromConfig(config.Get());
        scene = launcher.GetScene();
        ASSERT_TRUE(scene && scene->GetRoot());
        // At most 3000 steps of 33 ms, 99 s of game time. The condition is tested first, so the
        // game stands still once the person may act.
        for (int i = 0; i < 3000 && !PersonToAct(); ++i) {
            session->Update(33);
            session->DrainEvents(33);
            scene->Update(33);
        }
        ASSERT_TRUE(PersonToAct());
    }
    void TearDown() override
    {
        if (session) {
            session->SetPresenter(nullptr);
            session->Deactivate();
        }
        scene.Reset();
        // Set from session.Get() in SetUp, so it is cleared while the session is still held.
        services.session = nullptr;
        session.Reset();
        // The manager is a member of this fixture, so the global pointer to it must not outlive
        // the test.
        Vesk::SetResourceManager(nullptr);
        civtest::GlRendererTest::TearDown();
    }
    bool PersonToAct() const
    {
        Zov::GameSession::PoliticsAndActions* turn = session->FindPoliticsAndActions();
        return turn && session->GetCurrentState() == turn && session->GetTurnPlayer() == session->GetPlayerAt(0) &&
               turn->IsInActions();
    }
    // The design screen drawn onto the window at an eighth.
    void DrawTable()
    {
        // No time passes here, so the log must already show in the first drawing after ToggleLog.
        scene->Update(0);
        renderer->ResetStates();
        renderer->BeginFrame(nullptr);
        renderer->SetProjectionMatrix(PixelProjection(Zov::GameScene::kDesignWidth, Zov::GameScene::kDesignHeight));
        renderer->ResetScissor();
        scene->Draw(renderer);
        End();
    }
    // The division truncates: (1000, 40) reads window pixel (125, 5), and (160, 300) reads (20,
    // 37).
    civtest::Rgba At(float designX, float designY) const { return Pixel(int(designX / 8), int(designY / 8)); }

    civtest::FakeServices services;
    Vesk::ResourceManager resources;
    Zov::GameContext context{4242};
    Zov::CardDatabase database;
    Zov::SessionConfigRef config{new Zov::SessionConfig()};
    Zov::GameTableLauncher launcher;
    // Declared after the services, context, database and launcher, so these two references are
    // released before those objects are destroyed.
    RefPtr<Zov::GameSession> session;
    RefPtr<Zov::GameScene> scene;
};

TEST_F(GameScenePixelTest, TheRowTheBoardTheBarAndTheLogShowWhereTheyStand)
{
    DrawTable();
    const struct {
        const char* what;
        float x, y;
        civtest::Rgba colour;
    } closed[] = {
        {"top bar", 1000, 40, {221, 198, 167, 255}},
        {"card row between two slots", 160, 300, {140, 110, 80, 255}},
        {"the person's board", 1000, 800, {84, 110, 70, 255}},
    };
    for (const auto& r : closed) EXPECT_TRUE(civtest::Near(r.colour, At(r.x, r.y), 4)) << r.what;

    scene->ToggleLog();
    DrawTable();
    EXPECT_TRUE(civtest::Near({90, 60, 30, 255}, At(400, 800), 4)) << "the log over the board";
    EXPECT_TRUE(civtest::Near({84, 110, 70, 255}, At(1700, 1100), 4)) << "the board right of the log";
    EXPECT_TRUE(civtest::Near({221, 198, 167, 255}, At(1000, 40), 4)) << "the top bar above the log";
}

}  // namespace

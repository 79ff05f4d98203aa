#pragma once
// The game's own game object on the platform modules: "rom://" is the
// shipped data folder, "ram://" a private one; a renderer that only counts
// lets the scenes be drawn without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/app/EngineServices.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/services/profiles/Profiles.h"
#include "game/session/config/SessionConfig.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/app/Game.h"
#include "game/app/PreLoadingScene.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "tests/engine/app/AppTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace gametest {

// A renderer that draws nothing.
class NullRenderer : public Vesk::AppRenderer {
public:
    void BeginFrame() override {}
    void EndFrame() override {}
};

// The game object with its queued notices written down.
class RecordingGame : public Zov::Game {
public:
    void QueuePopup(Duv::Area* notice, int32_t durationMs, const Vesk::String& name, Vesk::Config* data) override
    {
        durations.push_back(durationMs);
        Vesk::BaseScene* root = GetRootScene();
        notices.push_back({notice ? notice->GetTypeName() : "", root ? root->GetTypeName() : ""});
        Zov::Game::QueuePopup(notice, durationMs, name, data);
    }
    struct Notice {
        std::string kind;   // the notice's type name
        std::string shown;  // the root scene's type name when it was queued
    };
    std::vector<Notice> notices;
    // The texts of the announcements.
    using Zov::Game::ShowMessage;
    void ShowMessage(const Vesk::String& text, int32_t durationMs) override
    {
        messages.push_back(text.CStr());
        Zov::Game::ShowMessage(text, durationMs);
    }
    size_t CountMessages(const std::string& text) const { return size_t(std::count(messages.begin(), messages.end(), text)); }
    std::vector<std::string> messages;
    // Accounts handed to the account service for creation.
    void CreateOnlineAccount(Vesk::OnlineAccount* account) override { created.emplace_back(account); }
    std::vector<int32_t> durations;
    std::vector<Vesk::RefPtr<Vesk::OnlineAccount>> created;
};

class GameObjectTest : public apptest::PlatformTest {
protected:
    void SetUp() override
    {
        apptest::PlatformTest::SetUp();
        m_assert = s3eDebugGetInt(2);
        s3eDebugSetInt(2, 0);
        civtest::BeginOwnFileModule();
        ASSERT_EQ(0, s3eFileSetDrivePath("rom://", civtest::DataDir().c_str()));
        ASSERT_EQ(0, s3eFileSetDrivePath("ram://", ram.Path().c_str()));
        s3eFileSetKeepCase(true);
        Zov::PreLoadingScene::ResetDrawCount();
        // A 4:3 window without a window.
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{1024, 768, 1024, 768}; });
    }
    void TearDown() override
    {
        EndGame();
        Vesk::VirtualScreen::SetSizeSource(nullptr);
        civtest::EndOwnFileModule();
        s3eDebugSetInt(2, m_assert);
        apptest::PlatformTest::TearDown();
    }

    // A game object as the program makes it, started; with a profile
    // unless a test wants the first start.
    void StartGameObject()
    {
        if (withProfile) {
            Vesk::RefPtr<Duv::Profiles> profiles(new Duv::Profiles());
            ASSERT_EQ(Duv::kProfileOk, profiles->AddProfile(new Duv::Profile("Ann")));
        }
        game = new RecordingGame();
        game->LoadConfig("config");
        game->LoadOptions("options");
        game->SetRenderer(new NullRenderer());
        if (debugging) game->EnableDebugKeys(true);
        ASSERT_TRUE(game->Init());
    }
    void EndGame()
    {
        if (!game) return;
        game->SetShuttingDown();
        game->Shutdown();
        game->ReleaseAll();
        game.Reset();
    }
    // One frame: update, then draw.
    void Frame(float ms = 33)
    {
        game->Update(ms);
        game->Render(false);
    }
    std::string Ram(const std::string& name) const { return ram / name; }
    // Plays until the person in the last seat has to decide and nothing
    // happened for a while; false when that never came.
    bool PlayUntilThePersonDecides(Zov::GameSession& session)
    {
        size_t events = 0;
        int quiet = 0;
        for (int frame = 0; frame < 20000; ++frame) {
            game->Update(100);
            const size_t now = session.GetSaver().GetEvents().size();
            quiet = now == events ? quiet + 1 : 0;
            events = now;
            Zov::Player* deciding = session.GetDecidingPlayer();
            if (events > 0 && quiet > 50 && deciding && !deciding->HasAI() && !session.IsReplaying()) return true;
        }
        return false;
    }

    civtest::TempDir ram;
    Vesk::RefPtr<RecordingGame> game;
    bool withProfile = true;
    // A run with debugging enabled (the debug console).
    bool debugging = false;

private:
    int32_t m_assert = 1;
};

// Where a point of a component is on the window: through the camera it is
// drawn with, then the design screen's mapping.
inline Vesk::ScreenPoint OnWindow(Vesk::BaseGame& game, Duv::Component* c, float x, float y)
{
    const Duv::Vec2f world = c->DisplayedLocalToWorld(x, y);
    Vesk::Vec2 design{world.x, world.y};
    if (Vesk::Camera* camera = c->GetCamera()) design = camera->WorldToScreen(world.x, world.y, 0, true);
    return game.GetVirtualScreen()->DesignToDevice(design.x, design.y);
}

// Three computer players of the stand-in kind and one person in the last
// seat, so the game runs by itself until the person's first turn.
inline Zov::SessionConfigRef OnePersonAgainstComputers(int32_t seed)
{
    Zov::SessionConfigRef config(new Zov::SessionConfig());
    config->gameType = Zov::kGameTypeSinglePlayer;
    config->seed = seed;
    config->agesToPlay = 1;
    for (int seat = 0; seat < 3; ++seat)
        config->AddPlayer(Vesk::String::Format("Computer %d", seat + 1), false, 0, Vesk::String(""), 0, false,
                          false, true, false, false, seat, nullptr);
    config->AddPlayer("Ann", false, 1, Vesk::String(""), 0, true, false, false, false, false, 3, nullptr);
    config->AssignDefaultColours(0);
    return config;
}

}  // namespace gametest

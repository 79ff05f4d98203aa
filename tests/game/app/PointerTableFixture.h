#pragma once
// The game object at the design size with the real gesture router, the
// real opponents, a resource manager and a recording render device (images
// kept as they load), started with its services: where the pointer player
// plays whole games and screens around them.
#include <gtest/gtest.h>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/render/RecordingRenderDevice.h"
#include "engine/app/render/RenderDevice.h"
#include "engine/app/resources/ResourceManager.h"
#include "game/ai/session/SessionOpponents.h"
#include "tests/game/app/GameObjectFixture.h"
#include "tests/support/PointerPlayer.h"

namespace gametest {

class PointerTableTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        // The window shows the design screen one to one.
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{2048, 1536, 2048, 1536}; });
        router.Init();
        router.SetClock(&civtest::PointerPlayer::Now);
        Vesk::SetGestureRouter(&router);
        Zov::AI::UseSessionOpponents();
        Vesk::SetResourceManager(&resources);
        // Images load onto a device that records: without one none is kept
        // and every frame would read its pictures again.
        device.SetSurfaceSize(2048, 1536);
        device.SetDeviceSize(2048, 1536);
        Vesk::SetRenderDevice(&device);
        BeforeStart();
        ASSERT_NO_FATAL_FAILURE(StartGameObject());
        game->StartServices();
    }
    void TearDown() override
    {
        EndGame();
        AfterEnd();
        Vesk::SetResourceManager(nullptr);
        Vesk::SetRenderDevice(nullptr);
        Zov::AI::StopUsingSessionOpponents();
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        GameObjectTest::TearDown();
    }
    virtual void BeforeStart() {}
    virtual void AfterEnd() {}

    Vesk::GestureRouter router;
    Vesk::RecordingRenderDevice device;
    Vesk::ResourceManager resources;
};

}  // namespace gametest

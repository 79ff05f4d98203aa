#pragma once
// A started game object whose screens are driven by pointer input through
// the real gesture router.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/screen/VirtualScreen.h"
#include "game/screens/menu/MenuScene.h"
#include "game/table/views/panels/AvatarChooser.h"
#include "platform/s3eIME.h"
#include "tests/game/app/GameObjectFixture.h"

namespace screentest {

class ScreenTest : public gametest::GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        s_clock = 1000;
        router.Init();
        router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&router);
        BeforeStart();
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
    virtual void BeforeStart() {}

    // A press and a release over the middle of the component, in window
    // pixels; false when it is not shown.
    bool Click(Duv::Component* component)
    {
        if (!component || !component->IsVisible()) return false;
        const Duv::Vec2f middle = component->LocalToWorld(component->GetWidth() * 0.5f, component->GetHeight() * 0.5f);
        return ClickAt(middle.x, middle.y);
    }
    // The same at a point of the design screen.
    bool ClickAt(float x, float y)
    {
        const Vesk::ScreenPixel p = game->GetVirtualScreen()->DesignToDevicePixel(x, y);
        router.HandleButton(0, true, p.x, p.y);
        Frame();
        s_clock += 60;
        router.HandleButton(0, false, p.x, p.y);
        Frame();
        s_clock += 400;
        // A person goes on once the main menu's pages stopped moving.
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        for (int i = 0; i < 60 && menu && menu->IsPageMoving(); ++i) Frame();
        return true;
    }
    // A key pressed and released.
    void Key(int32_t key)
    {
        game->HandleKey(Vesk::KeyEvent{key, 1});
        game->HandleKey(Vesk::KeyEvent{key, 0});
        Frame();
    }
    // Taps the chooser's colour button until it shows the colour; false
    // when the colour is not offered.
    bool PickColour(Zov::AvatarChooser* chooser, int32_t colour)
    {
        if (!chooser || !chooser->HasColour(colour)) return false;
        for (int i = 0; i < 4 && chooser->colour != colour; ++i)
            if (!Click(chooser->GetColourButton())) return false;
        return chooser->colour == colour;
    }
    // What the platform's text input reports after typing: its whole text
    // and the cursor, handed to the focused widget.
    void Type(const char* text)
    {
        s3eIMESetText(text);
        s3eIMESetInt(S3E_IME_CURSOR, int32_t(std::strlen(text)));
        game->OnTextInput(Vesk::kTextBuffer, "", 0);
        Frame();
    }

    static inline uint64_t s_clock = 0;
    Vesk::GestureRouter router;
};

}  // namespace screentest

#pragma once
// The table widgets among the framework's game object: a design screen of a
// chosen height, the engine's gesture router with the scene dispatcher (so
// taps travel the way a mouse click does), and a sound loader that records
// what it would play.
#include <memory>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/input/SceneGestureDispatcher.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResTexture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "game/table/widgets/Sounds.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/framework/app/ShellFixture.h"

namespace widgettest {

using Vesk::RefPtr;

// What the sounds object hands to the sound manager.
class RecordingSounds : public Zov::Sounds {
public:
    struct Played {
        std::string path;
        float volume;
        float delayMs;
    };
    std::vector<Played> played;
    std::vector<std::string> Paths() const
    {
        std::vector<std::string> out;
        for (const Played& p : played) out.push_back(p.path);
        return out;
    }

protected:
    void PlayResolved(const Duv::ResolvedSound& sound, float delayMs) override
    {
        played.push_back({sound.path.CStr(), sound.volume, delayMs});
    }
};

class WidgetsTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        Vesk::SetResourceManager(&resources);
        s_clock = 1000;
        router.Init();
        router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&router);
        dispatcher = std::make_unique<Vesk::SceneGestureDispatcher>(game.Get());
        router.AddDispatcher(dispatcher.get());
    }
    void TearDown() override
    {
        Vesk::SetGestureRouter(nullptr);
        router.Shutdown();
        dispatcher.reset();
        if (screen) {
            game->SetVirtualScreen(nullptr);
            screen.Reset();
            Vesk::VirtualScreen::SetSizeSource(nullptr);
        }
        shelltest::ShellTest::TearDown();
        Vesk::SetResourceManager(nullptr);
        resources.ReleaseAll();
    }
    // A solid image of that size filed under the name.
    void Image(const char* name, int w, int h)
    {
        civtest::SolidImage pixels(w, h, 0xFFFFFFFF);
        RefPtr<Vesk::Texture> texture(new Vesk::Texture(pixels.desc));
        resources.Add(Vesk::CreateResTexture(texture, name));
    }
    // The game's "common" strings from a YAML text.
    void CommonStrings(const std::string& yaml)
    {
        civtest::WriteFile(rom / "common_EN.yaml", yaml);
        game->CreateStringTable("common", "rom://common_", "EN", "EN");
    }
    // A design screen 2048 wide and that high.
    void UseDesignHeight(int32_t height)
    {
        s_height = height;
        Vesk::VirtualScreen::SetSizeSource([] { return Vesk::ScreenSize{2048, s_height, 2048, s_height}; });
        screen = new Vesk::VirtualScreen;
        screen->Layout(2048, height, Vesk::kFitWidth, Vesk::kAlignTopLeft, Vesk::kAdaptNone);
        game->SetVirtualScreen(screen);
    }
    // A mouse click at a design point, through the router.
    void Click(float x, float y)
    {
        // Apart from the click before: never a double tap.
        s_clock += 1000;
        router.HandleButton(0, true, int32_t(x), int32_t(y));
        s_clock += 50;
        router.HandleButton(0, false, int32_t(x), int32_t(y));
        // Past the wait of a tap on something that also takes double taps.
        for (int i = 0; i < 12; ++i) Frame(33);
    }

    static inline uint64_t s_clock = 0;
    static inline int32_t s_height = 1536;
    Vesk::GestureRouter router;
    std::unique_ptr<Vesk::SceneGestureDispatcher> dispatcher;
    RefPtr<Vesk::VirtualScreen> screen;
    Vesk::ResourceManager resources;
};

}  // namespace widgettest

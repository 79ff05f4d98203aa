/*
 * Checks that installing the media factories is enough for a new BaseApp to bring up sound,
 * resources, emitters and debugging, and for a new game to get its music player. The factories sit
 * in a shared table that must be filled before the application is built. The application lives in
 * an inner scope, so the checks after it see what its destruction leaves behind.
 */
#include "engine/app/resources/MediaServices.h"

#include "engine/app/anim/TimelineCameraAnimator.h"
#include "engine/app/debug/DebugInterface.h"
#include "engine/app/particles/EmitterSet.h"
#include "engine/app/resources/FontResources.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/sound/MusicPlayer.h"
#include "engine/app/sound/SoundManager.h"
#include "tests/engine/app/AppTestSupport.h"

namespace {

using namespace Vesk;

class MediaServices : public apptest::PlatformTest {
protected:
    void TearDown() override
    {
        // The service table and the camera factory are global and would carry over into later
        // tests, so both go back to their defaults here.
        GetEngineServiceFactories() = EngineServiceFactories();
        SetCameraAnimatorFactory(nullptr);
        apptest::PlatformTest::TearDown();
    }
};

TEST_F(MediaServices, TheApplicationMakesAndDropsTheEngineMedia)
{
    InstallMediaServices(GetEngineServiceFactories());
    {
        RefPtr<BaseApp> app(new BaseApp);
        EXPECT_EQ(GetSoundService(), GetSoundManager());
        ASSERT_NE(nullptr, GetSoundManager());
        EXPECT_EQ(GetResourceService(), GetResourceManager());
        ASSERT_NE(nullptr, GetResourceManager());
        // The casts turn the manager into the base type each getter returns, as the address of a
        // base part may differ from that of the whole object.
        EXPECT_EQ(static_cast<TextureRegistry*>(GetResourceManager()), GetTextureRegistry());
        EXPECT_EQ(static_cast<TextResources*>(GetResourceManager()), GetTextResources());
        // Both kinds of font resource can be made.
        EXPECT_NE(nullptr, GetResourceManager()->GetFont("#merri"));
        EXPECT_NE(nullptr, dynamic_cast<ResFontFT*>(GetResourceManager()->Find("merri")));
        // The result is ignored: only the kind of resource filed under the name matters here.
        GetResourceManager()->GetFont("Fonts/none.fnt");
        EXPECT_NE(nullptr, dynamic_cast<ResFontBM*>(GetResourceManager()->Find("Fonts/none.fnt")));
        EXPECT_EQ(GetEmitterService(), GetEmitterRegistry());
        EXPECT_NE(nullptr, dynamic_cast<DebugInterfaceService*>(GetDebugService()));
        RefPtr<BaseGame> game(new NullGame);
        EXPECT_NE(nullptr, dynamic_cast<MusicPlayer*>(game->GetMusic()));
    }
    EXPECT_EQ(nullptr, GetSoundManager());
    EXPECT_EQ(nullptr, GetResourceManager());
    EXPECT_EQ(nullptr, GetEmitterRegistry());
    EXPECT_EQ(nullptr, GetTextureRegistry());
    EXPECT_EQ(nullptr, GetTextResources());

    // Cameras animate through timelines.
    struct Target : CameraAnimationTarget {
        void ApplyCameraValue(const char*, const float*, int) override {}
    } target;
    // Made after the application has gone, so creating a camera animator does not depend on a
    // living one.
    RefPtr<CameraAnimator> animator(CreateCameraAnimator(target));
    EXPECT_NE(nullptr, dynamic_cast<TimelineCameraAnimator*>(animator.Get()));
}

}  // namespace

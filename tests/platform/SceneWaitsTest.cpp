// Where the OpenGL device waits for a software renderer: before a view into
// a texture that follows draws, and at every two hundredth texture change
// within a view; never before anything was drawn since the last wait.
#include <gtest/gtest.h>

#include "platform/linux/SceneWaits.h"

namespace {

using s3eRender::SceneWaits;

TEST(SceneWaits, BeforeAViewIntoATextureThatFollowsDrawsAndEveryTwoHundredTextureChanges)
{
    SceneWaits waits;
    EXPECT_FALSE(waits.BeforeView(false));
    EXPECT_FALSE(waits.BeforeView(true)) << "nothing drawn yet";
    EXPECT_FALSE(waits.BeforeDraw(true));
    EXPECT_FALSE(waits.BeforeView(false)) << "the window's view waits for nothing";
    EXPECT_TRUE(waits.BeforeView(true));
    EXPECT_FALSE(waits.BeforeView(true)) << "waited already";

    // Changes of textures within a view: the two hundredth since the first
    // draw waits, and so does every two hundredth after it; draws of the
    // same textures count nothing.
    waits.Waited();
    int waited = 0;
    EXPECT_FALSE(waits.BeforeDraw(true)) << "the first draw after a wait";
    for (uint32_t change = 1; change <= 3 * SceneWaits::kTextureChangesPerScene; ++change) {
        EXPECT_FALSE(waits.BeforeDraw(false));
        if (waits.BeforeDraw(true)) {
            ++waited;
            EXPECT_EQ(0u, change % SceneWaits::kTextureChangesPerScene) << change;
        }
    }
    EXPECT_EQ(3, waited);

    // A shown frame waited for every scene: the count starts anew.
    for (uint32_t change = 0; change < SceneWaits::kTextureChangesPerScene - 1; ++change) waits.BeforeDraw(true);
    waits.Waited();
    EXPECT_FALSE(waits.BeforeView(true));
    EXPECT_FALSE(waits.BeforeDraw(true));
    EXPECT_FALSE(waits.BeforeDraw(true));
}

}  // namespace

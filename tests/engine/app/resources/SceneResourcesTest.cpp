// The scene's resources live in the group "default", which goes with it.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/app/BaseGame.h"
#include "engine/app/app/EngineServices.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/scene/BaseScene.h"

namespace {

using namespace Vesk;

// Counts itself in at construction and out at destruction, so the test can tell how many resources
// the manager still holds.
struct Counted : Resource {
    explicit Counted(const char* n, int& alive) : name(n), live(alive) { ++live; }
    ~Counted() override { --live; }
    const char* GetName() const override { return name.c_str(); }
    void AcquireDependencies() override {}
    void ReleaseDependencies() override {}
    std::string name;
    // A reference into the test body, so the last resource must be gone before the counter goes
    // out of scope; the ReleaseAll at the end of the test sees to that.
    int& live;
};

// A scene that loads one picture of its own and one the whole game shares.
struct LoadingScene : NullScene {
    ResourceManager& resources;
    int& alive;
    LoadingScene(ResourceManager& r, int& a) : resources(r), alive(a) {}
    void Build() override
    {
        BaseScene::Build();
        resources.Add(new Counted("scene/background.png", alive));
        // Add files a resource under the current group, so the group is switched for the shared
        // picture alone and the old id put back afterwards; otherwise whatever is added next would
        // land in the common group.
        const uint32_t previous = resources.GetCurrentGroupId();
        resources.SetCurrentGroup(kCommonResourceGroup);
        resources.Add(new Counted("ui/atlas.png", alive));
        resources.SetCurrentGroupId(previous);
    }
};

TEST(SceneResources, TheDefaultGroupLeavesWithTheScene)
{
    ResourceManager resources;
    SetResourceService(&resources);
    int alive = 0;
    {
        NullGame game;
        RefPtr<LoadingScene> scene(new LoadingScene(resources, alive));
        game.PushScene(scene);
        // Two alive means PushScene has already run Build.
        EXPECT_EQ(2, alive);
        resources.SetCurrentGroup(kPermanentFontGroup);  // a request left another group current

        game.RemoveScene(scene, false);
        EXPECT_EQ(1, alive) << "the scene's picture is gone, the shared one stays";
        EXPECT_EQ(nullptr, resources.Find("scene/background.png"));
        EXPECT_NE(nullptr, resources.Find("ui/atlas.png"));
        EXPECT_EQ(ResourceManager::HashName(kDefaultResourceGroup), resources.GetCurrentGroupId());
    }
    SetResourceService(nullptr);
    resources.ReleaseAll();
    EXPECT_EQ(0, alive);
}

}  // namespace

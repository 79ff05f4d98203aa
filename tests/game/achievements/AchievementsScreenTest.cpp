// The achievements screen from the main menu, by pointer through the gesture
// router: its categories as tabs, the overall progress, "first_achievements"
// completed on opening, tabs and swipes between categories, the cells of a
// category, the new-flags cleared on closing; and an empty screen when no
// achievement is visible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/input/GestureRouter.h"
#include "engine/app/render/Texture.h"
#include "engine/app/render/TextureAtlas.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/ui/core/Label.h"
#include "game/achievements/AchievementPopup.h"
#include "game/achievements/AchievementsScreen.h"
#include "game/achievements/GameAchievements.h"
#include "game/screens/menu/MenuScene.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

using Vesk::RefPtr;

Duv::Component* FindNamed(Duv::Component* root, const char* name)
{
    if (!root) return nullptr;
    if (root->GetName() == Vesk::String(name)) return root;
    for (const auto& child : root->GetChildren())
        if (Duv::Component* found = FindNamed(child.Get(), name)) return found;
    return nullptr;
}

class AchievementsScreenTest : public screentest::ScreenTest {
protected:
    Zov::AchievementsScene* Screen() const
    {
        return dynamic_cast<Zov::AchievementsScene*>(game->FindScene(Zov::kGameAchievementsSceneTypeName));
    }
    Zov::AchievementsScene* OpenFromTheMenu()
    {
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        if (!menu || !Click(menu->Find("arrowProfile")) || !Click(menu->GetButton("achievements"))) return nullptr;
        for (int i = 0; i < 10; ++i) Frame();
        return Screen();
    }
    // A quick stroke across the component, through the router.
    void Swipe(Duv::Component* over, float dx)
    {
        const Duv::Vec2f middle = over->LocalToWorld(over->GetWidth() * 0.5f, over->GetHeight() * 0.5f);
        const Vesk::ScreenPixel from = game->GetVirtualScreen()->DesignToDevicePixel(middle.x, middle.y);
        const Vesk::ScreenPixel to = game->GetVirtualScreen()->DesignToDevicePixel(middle.x + dx, middle.y);
        router.HandleButton(0, true, from.x, from.y);
        for (int step = 1; step <= 4; ++step) {
            s_clock += 20;
            router.HandleMotion(from.x + (to.x - from.x) * step / 4, from.y);
            Frame();
        }
        router.HandleButton(0, false, to.x, to.y);
        Frame();
        s_clock += 400;
    }
    // The queued pop-ups show for five seconds each.
    void WaitForThePopups()
    {
        for (int i = 0; i < 120; ++i) Frame(100);
    }
    static std::string TextOf(Duv::Component* component)
    {
        auto* label = dynamic_cast<Duv::BMLabel*>(component);
        return label ? label->GetText().CStr() : "";
    }
};

TEST_F(AchievementsScreenTest, OpensFromTheMenuWithItsCategoriesAndCountsTheFirstLook)
{
    Duv::Achievements* service = game->GetAchievements();
    ASSERT_TRUE(service);
    ASSERT_FALSE(service->GetAchievement("first_achievements")->IsComplete());
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    Zov::AchievementsScene* screen = OpenFromTheMenu();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_TRUE(menu->IsUpdateStopped()) << "the menu rests under the screen";
    ASSERT_TRUE(menu->GetAchievementsBadge());
    EXPECT_FALSE(menu->GetAchievementsBadge()->IsVisible()) << "looked at now";
    // Opening completes "first_achievements", announced by its pop-up.
    EXPECT_TRUE(service->GetAchievement("first_achievements")->IsComplete());
    ASSERT_FALSE(game->durations.empty());
    EXPECT_EQ(5000, game->durations.back());

    // One tab per category, in the order the categories first appear.
    const auto& categories = screen->GetCategories();
    ASSERT_EQ(6u, categories.size());
    EXPECT_EQ(Vesk::String("firsts"), categories[0]->GetCategoryName());
    EXPECT_EQ(categories.size(), screen->GetTabs().size());
    EXPECT_EQ(1, screen->GetCompletedCount());
    EXPECT_EQ(int32_t(service->GetInOrder().size()), screen->GetVisibleCount());
    const std::string progress = TextOf(FindNamed(screen->GetProgressPanel(), "overallProgressText"));
    EXPECT_EQ("1 of " + std::to_string(screen->GetVisibleCount()) + " achievements completed", progress);
    // The first tab counts its one new completed achievement.
    EXPECT_TRUE(FindNamed(screen->GetTabs()[0].Get(), "newCount"));
    EXPECT_FALSE(FindNamed(screen->GetTabs()[1].Get(), "newCount"));

    // The cells of the selected category show their texts; a long list
    // shows its scroll bar, 10 wide, 15 from the screen's right edge.
    ASSERT_TRUE(screen->GetList());
    EXPECT_EQ(categories[0].Get(), screen->GetList()->GetAdapter());
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_TRUE(screen->GetList()->HasScrollbar());
    ASSERT_TRUE(screen->GetList()->GetTrack());
    EXPECT_FLOAT_EQ(10, screen->GetList()->GetTrack()->GetWidth());
    const Duv::UIScrollList* list = screen->GetList();
    EXPECT_FLOAT_EQ(screen->GetRoot()->GetWidth() - 15 - 10 - list->GetX(), list->GetTrack()->GetX());
    Duv::Component* cell = FindNamed(screen->GetList(), "first_achievements");
    ASSERT_TRUE(cell);
    EXPECT_EQ("Trophy Room", TextOf(FindNamed(cell, "name")));
    EXPECT_TRUE(FindNamed(cell, "newBadge"));
    Duv::Component* unfinished = FindNamed(screen->GetList(), "win_game");
    ASSERT_TRUE(unfinished);
    EXPECT_FALSE(FindNamed(unfinished, "newBadge"));

    // Tabs and swipes between categories, once the pop-up over the tabs went.
    WaitForThePopups();
    ASSERT_TRUE(Click(screen->GetTabs()[2].Get()));
    EXPECT_EQ(2, screen->GetSelected());
    Swipe(screen->GetSwipeArea(), -400);
    EXPECT_EQ(3, screen->GetSelected());
    Swipe(screen->GetSwipeArea(), 400);
    EXPECT_EQ(2, screen->GetSelected());
    Swipe(screen->GetSwipeArea(), 50);
    EXPECT_EQ(2, screen->GetSelected()) << "too short";

    // Closing: the looked-at achievements are no longer new, and the menu is back.
    EXPECT_EQ(1, service->CountNewCompleted());
    ASSERT_TRUE(Click(screen->GetCloseButton()));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(Screen());
    EXPECT_EQ(0, service->CountNewCompleted());
    EXPECT_EQ(menu, dynamic_cast<Zov::MenuScene1*>(game->GetRootScene()));
    EXPECT_FALSE(menu->IsUpdateStopped()) << "the menu goes on";
    EXPECT_FALSE(menu->GetAchievementsBadge()->IsVisible());
}

TEST_F(AchievementsScreenTest, ABestResultBelowTheGoalIsShownOnTheBar)
{
    Duv::Achievements* service = game->GetAchievements();
    ASSERT_TRUE(service);
    service->GetAchievement("feat_game_score")->ReportValue(120);
    Zov::AchievementsScene* screen = OpenFromTheMenu();
    ASSERT_TRUE(screen);
    WaitForThePopups();
    ASSERT_TRUE(Click(screen->GetTabs()[2].Get()));
    EXPECT_EQ(Vesk::String("feats"), screen->GetCategories()[2]->GetCategoryName());
    for (int i = 0; i < 5; ++i) Frame();
    Duv::Component* cell = FindNamed(screen->GetList(), "feat_game_score");
    ASSERT_TRUE(cell);
    EXPECT_EQ("(best: 120/200)", TextOf(FindNamed(cell, "progressText")));
    EXPECT_TRUE(FindNamed(cell, "bestMark"));
    // The bar is at least 38 units and 0.08 inch high before the cell's scale.
    Duv::Component* bar = FindNamed(cell, "progressBar");
    ASSERT_TRUE(bar);
    Vesk::VirtualScreen* display = game->GetVirtualScreen();
    ASSERT_TRUE(display);
    // Cells are laid out at no less than 0.75 of the UI scale.
    const float unscaled = bar->GetHeight() / std::max(game->GetUIScale(), 0.75f);
    EXPECT_GE(unscaled + 0.01f, 38.0f);
    EXPECT_GE(display->DesignToInches(unscaled) + 0.001f, 0.08f);
}

// A screen over a service without visible achievements.
class EmptyScreen : public Zov::AchievementsScene {
public:
    EmptyScreen() : m_service(new Zov::Achievements(nullptr)) {}

protected:
    Duv::Achievements* GetService() const override { return m_service.Get(); }

private:
    RefPtr<Zov::Achievements> m_service;
};

TEST_F(AchievementsScreenTest, WithoutVisibleAchievementsTheScreenIsEmpty)
{
    RefPtr<EmptyScreen> screen(new EmptyScreen());
    game->PushScene(screen.Get());
    Frame();
    screen->OpenPanel();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_TRUE(screen->GetCategories().empty());
    EXPECT_TRUE(screen->GetTabs().empty());
    EXPECT_FALSE(screen->GetList()->GetAdapter());
    EXPECT_EQ("0 of 0 achievements completed", TextOf(FindNamed(screen->GetProgressPanel(), "overallProgressText")));
    Swipe(screen->GetSwipeArea(), -400);
    EXPECT_EQ(0, screen->GetSelected());
    ASSERT_TRUE(Click(screen->GetCloseButton()));
    Frame();
    EXPECT_FALSE(screen->IsOpen());
}

}  // namespace

namespace {

// The screen's pictures come from its two atlases: once it is open, the
// frames and bars, and the achievements' own pictures, are regions of them.
class AchievementsAtlasTest : public AchievementsScreenTest {
protected:
    // As the program's media services install it.
    void BeforeStart() override
    {
        Vesk::SetResourceManager(&resources);
        Vesk::SetTextureRegistry(&resources);
    }
    void TearDown() override
    {
        AchievementsScreenTest::TearDown();
        Vesk::SetTextureRegistry(nullptr);
        Vesk::SetResourceManager(nullptr);
    }
    Vesk::ResourceManager resources;
};

TEST_F(AchievementsAtlasTest, ThePicturesAreRegionsOfTheScreensAtlases)
{
    for (const char* atlas : {"Atlases/achievements_ui.png", "Atlases/achievements_images.png"})
        EXPECT_FALSE(resources.HasResource(atlas)) << atlas << ": not before the screen opens";
    ASSERT_TRUE(OpenFromTheMenu());
    for (const char* atlas : {"Atlases/achievements_ui.png", "Atlases/achievements_images.png"})
        EXPECT_TRUE(resources.HasResource(atlas)) << atlas;
    for (const char* picture : {"achievements/img_frame.png", "achievements/progressBarBig.png",
                                "achievements/images/ach.png"}) {
        SCOPED_TRACE(picture);
        Vesk::Texture* region = resources.FindTexture(picture);
        ASSERT_TRUE(region);
        const Vesk::Vec2* uv = region->GetUVs();
        ASSERT_TRUE(uv);
        // A part of its atlas's page, not a page of its own.
        EXPECT_GT(std::fabs(uv[2].x - uv[0].x), 0.0f);
        EXPECT_LT(std::fabs(uv[2].x - uv[0].x), 1.0f);
    }
}

// A completed achievement's pop-up files its pictures with the pop-ups, so
// they outlive the scene it was built over; that scene's group stays current.
TEST_F(AchievementsAtlasTest, ThePopupsPicturesBelongToThePopups)
{
    Duv::AchievementRef achievement = game->GetAchievements()->GetAchievement("first_achievements");
    ASSERT_TRUE(achievement);
    resources.SetCurrentGroup("table");
    const uint32_t table = resources.GetCurrentGroupId();
    RefPtr<Zov::AchievementPopup> popup(new Zov::AchievementPopup(achievement.Get()));
    EXPECT_EQ(table, resources.GetCurrentGroupId());
    const Vesk::ResourceManager::Group* popups = resources.GetGroup(Vesk::ResourceManager::HashName("popup"));
    ASSERT_TRUE(popups);
    for (const char* picture : {"achievements/achiev_bg.png", "achievements/img_frame.png", "achievements/separator.png"})
        EXPECT_TRUE(popups->count(Vesk::ResourceManager::HashName(picture))) << picture;
    const Vesk::ResourceManager::Group* own = resources.GetGroup(table);
    EXPECT_TRUE(!own || !own->count(Vesk::ResourceManager::HashName("achievements/achiev_bg.png")));
}

}  // namespace

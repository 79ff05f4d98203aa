// The saved-session picker: which files it lists, selecting a line, loading
// it, closing, and scrolling the list by dragging.
#include <algorithm>
#include <filesystem>

#include "framework/app/scenes/LoadScene.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/scroll/LogArea.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

class LoadSceneTest : public ShellTest {
protected:
    // Ann's folder has to hold its files before a test calls Show(), because that is when the
    // scene lists it.
    void BeforeGame() override
    {
        civtest::WriteFile(rom / "config.yaml", "savePath: saves/\n");
        std::filesystem::create_directories(ram / "profiles/Ann/saves");
        // Two names qualify, "a" and "b.c". The others fail by one detail each: "d.events.bak"
        // ends in bak, "e.EVENTS" differs in case, "f.info" has another ending, "g" has no dot and
        // "h.event" lacks the s.
        for (const char* name : {"a.events", "b.c.events", "d.events.bak", "e.EVENTS", "f.info", "g", "h.event"})
            civtest::WriteFile(ram / (std::string("profiles/Ann/saves/") + name), "x");
        // Bob has one file and Ann two that qualify, so the count alone tells which folder was
        // listed.
        std::filesystem::create_directories(ram / "profiles/Bob/saves");
        civtest::WriteFile(ram / "profiles/Bob/saves/bob.events", "x");
    }
    void SetUp() override
    {
        ShellTest::SetUp();
        scene = ShowScene(new Duv::LoadScene("win.png", "button.png", "close.png", nullptr));
    }
    void TearDown() override
    {
        // The scene reference goes before the base class tears down, so the fixture does not keep
        // the scene beyond that.
        scene.Reset();
        ShellTest::TearDown();
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const Vesk::String& n : scene->GetFileNames()) names.push_back(n.CStr());
        // Sorting keeps the comparison independent of the order in which the folder is read.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A tap in the middle of a component, through the game's dispatch.
    bool TapOn(Duv::Component* component)
    {
        // The frame runs before the position is read, so the tap uses the position as it stands
        // after an update.
        Frame(0);
        const Duv::Vec2f at = Duv::WorldPositionOf(component);
        return Tap(at.x + 10, at.y + 10);
    }
    // The event goes straight to the scene's OnEvent in the drag test, whereas TapOn goes through
    // the game's dispatch.
    RefPtr<Vesk::DragGestureEvent> Drag(const char* phase, float x, float y)
    {
        RefPtr<Vesk::DragGestureEvent> drag(new Vesk::DragGestureEvent);
        drag->SetType(phase);
        drag->x = x;
        drag->y = y;
        return drag;
    }

    RefPtr<Duv::LoadScene> scene;
};

TEST_F(LoadSceneTest, ItIsBuiltHiddenAndListsOnlyEventsFiles)
{
    EXPECT_FALSE(scene->GetRoot()->IsVisible());
    EXPECT_TRUE(scene->GetFileNames().empty());
    scene->Show();
    EXPECT_TRUE(scene->GetRoot()->IsVisible());
    EXPECT_TRUE(scene->GetWindow()->IsVisible());
    EXPECT_STREQ("profiles/Ann/saves/", scene->GetSaveFolder().CStr());
    EXPECT_EQ((std::vector<std::string>{"a", "b.c"}), Names())
        << "the text after the last dot must be exactly \"events\"";
    EXPECT_EQ(2, scene->GetFileList()->GetItemCount());
}

TEST_F(LoadSceneTest, TheFolderIsTakenOnceFromTheFirstListing)
{
    scene->Show();
    // The profile folder changes between two listings. A scene that asked again would show Bob's
    // one file instead of Ann's two.
    services.profileDir = "profiles/Bob/";
    scene->Show();
    EXPECT_STREQ("profiles/Ann/saves/", scene->GetSaveFolder().CStr());
    EXPECT_EQ(2u, scene->GetFileNames().size());
}

TEST_F(LoadSceneTest, WithoutAProfileNothingIsListed)
{
    // The profile is removed before the first Show(), since the folder is kept once a listing has
    // set it.
    services.hasProfile = false;
    scene->Show();
    EXPECT_TRUE(scene->GetSaveFolder().IsEmpty());
    EXPECT_EQ(0, scene->GetFileList()->GetItemCount());
}

TEST_F(LoadSceneTest, TheSelectedLineIsLoadedAndNothingWithoutASelection)
{
    scene->Show();
    TapOn(scene->GetLoadButton());
    EXPECT_TRUE(log.empty()) << "no selection, nothing loaded";
    Duv::ScrollItem* line = scene->GetFileList()->GetItem(1);
    ASSERT_NE(nullptr, line);
    TapOn(line);
    EXPECT_EQ(line, scene->GetFileList()->GetSelectedItem());
    EXPECT_FALSE(scene->GetSelectedName().IsEmpty());
    // The name is copied before the load button is tapped, so the expected log line does not
    // depend on the selection afterwards. It also spares the test from assuming which file is
    // second.
    const std::string chosen = scene->GetSelectedName().CStr();
    TapOn(scene->GetLoadButton());
    EXPECT_EQ(Log{"session from file " + chosen}, log);
}

TEST_F(LoadSceneTest, TheCloseButtonHidesTheWindow)
{
    scene->Show();
    TapOn(scene->GetCloseButton());
    EXPECT_FALSE(scene->GetWindow()->IsVisible());
    EXPECT_FALSE(scene->GetRoot()->IsVisible());
    EXPECT_EQ(0, scene->HandleCommand(Duv::LoadScene::kBrowseCommand)) << "other commands do nothing";
}

TEST_F(LoadSceneTest, DraggingTheListScrollsItWhileTheSceneDrags)
{
    scene->Show();
    Frame(0);
    Duv::TextScrollArea* list = scene->GetFileList();
    const Duv::Vec2f first = Duv::WorldPositionOf(list->GetItem(0));
    const float x = first.x + 20, y = first.y + 20;
    scene->OnEvent(list, Drag(Vesk::kDragStartGestureEvent, x, y));
    EXPECT_TRUE(scene->IsDragActive());
    // The pointer moves 50 down from where the drag began, and the first line must follow by the
    // same 50.
    scene->OnEvent(list, Drag(Vesk::kDragMoveGestureEvent, x, y + 50));
    EXPECT_NEAR(first.y + 50, Duv::WorldPositionOf(list->GetItem(0)).y, 0.5f);
    scene->OnEvent(list, Drag(Vesk::kDragEndGestureEvent, x, y + 50));
    EXPECT_FALSE(scene->IsDragActive());
    // If the drag were still active, this move would put the line at 200 below its start. It has
    // to stay at 50.
    scene->OnEvent(list, Drag(Vesk::kDragMoveGestureEvent, x, y + 200));
    EXPECT_NEAR(first.y + 50, Duv::WorldPositionOf(list->GetItem(0)).y, 0.5f) << "no drag, no move";
}

}  // namespace

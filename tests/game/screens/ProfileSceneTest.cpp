// The profile scene by taps and typed text: which names are taken, the list
// with its delete button, and which modes close on a tap beside the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/services/profiles/Profiles.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/table/scene/TableButtons.h"
#include "game/screens/setup/MenuPlayerSlot.h"
#include "tests/game/screens/ScreenFixture.h"

namespace {

// Drives the profile scene through taps and typed text on the running game that the base fixture
// sets up. Open pushes a scene in one of its modes, and Create and SelectRow act on that scene
// through the member they share. The tests then read the outcome from the scene, from the game's
// profiles or from the menu below. They count on the base fixture's one profile, "Ann", being
// there at the start.
class ProfileSceneTest : public screentest::ScreenTest {
protected:
    // Replaces the held scene without closing the former one, so a test closes a scene that is
    // still open before it opens the next.
    Zov::ProfileScene* Open(int mode)
    {
        scene = new Zov::ProfileScene(mode);
        game->PushScene(scene);
        Frame();
        return scene.Get();
    }
    // True means only that the taps landed. A refused name also returns true and leaves the scene
    // open, so callers check Shown() or the profiles for the result.
    bool Create(const char* name)
    {
        Open(Zov::ProfileScene::kModeAdd);
        if (!Click(scene->GetNameBox())) return false;
        Type(name);
        return Click(scene->GetConfirmButton());
    }
    // Only a row that has a view at the moment can be tapped. The list must also report the row as
    // selected afterwards, so a tap that lands without selecting counts as failure.
    bool SelectRow(int row)
    {
        const auto& views = scene->GetList()->GetActiveViews();
        const auto view = views.find(row);
        return view != views.end() && Click(view->second.Get()) && scene->GetList()->GetSelectedIndex() == row;
    }
    // Searches by type name, so a profile scene left over from an earlier step would count too.
    bool Shown() { return game->FindScene(Zov::kProfileSceneTypeName) != nullptr; }

    // The reference keeps the scene readable after the game has dropped it, as when a test looks
    // at its buttons after it closed.
    Vesk::RefPtr<Zov::ProfileScene> scene;
};

TEST(ProfileNameTest, OneToTwentyCharactersWithoutSpacesOrMarkUp)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // Length counts characters, not bytes: a to t is 20 and passes, a to u is 21 and fails, while
    // the accented case has 21 bytes but 20 characters and passes. Its literal is split because
    // the hex escape would otherwise swallow the letters b to f that follow.
    for (const Case& c : {Case{"", false}, Case{"a", true}, Case{"abcdefghijklmnopqrst", true},
                          Case{"abcdefghijklmnopqrstu", false}, Case{"\xc3\xa1" "bcdefghijklmnopqrst", true},
                          Case{"Ann Lee", false}, Case{"Ann/Lee", false}, Case{"a\\b", false}, Case{"<b>", false},
                          Case{"Ann&amp;Lee", true}})
        EXPECT_EQ(c.valid, Zov::ProfileScene::IsValidProfileName(c.name)) << c.name;
}

TEST_F(ProfileSceneTest, NamesAreCheckedBeforeAProfileIsMade)
{
    struct Case {
        const char* name;
        const char* problem;  // null: made
    };
    const Case cases[] = {
        {"Ann Lee", "prof_profile_name_err2"},
        {"ANN", "prof_profile_name_err1"},  // the fixture's "Ann" in other letters
        {"Nov\xc3\xa1k.J", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Create(c.name));
        EXPECT_EQ(c.problem == nullptr, !Shown());
        if (!c.problem) continue;
        EXPECT_EQ(Vesk::String(c.problem), scene->GetProblem());
        EXPECT_TRUE(scene->GetMessage()->IsVisible());
        // A refused scene stays open, and left there it would make Shown() true for the name that
        // is accepted.
        scene->Close();
        Frame();
    }
    ASSERT_TRUE(game->GetCurrentProfile());
    // In the folder name the two bytes of the accented letter become %c3%a1 and the dot becomes
    // %2e, while plain letters keep their case.
    EXPECT_EQ(Vesk::String("profiles/Nov%c3%a1k%2eJ/"), game->GetCurrentProfile()->GetDirectory());
    // The new profile's folder and its folder of saved games ("savePath")
    // are there at once, the user's alone.
    for (const char* folder : {"profiles/Nov%c3%a1k%2eJ", "profiles/Nov%c3%a1k%2eJ/saves"})
        EXPECT_EQ(0700, civtest::PermissionsOf(Ram(folder))) << folder;
}

TEST_F(ProfileSceneTest, TheListShowsTheLastUsedFirstAndDeletesTheSelectedProfile)
{
    ASSERT_TRUE(Create("Bea"));
    ASSERT_TRUE(Create("Cid"));
    Open(Zov::ProfileScene::kModeChoose);
    Zov::ProfileListAdapter* rows = scene->GetListAdapter();
    ASSERT_EQ(3, rows->GetCount());
    EXPECT_EQ(Vesk::String("Cid"), rows->GetNameAt(0));
    EXPECT_EQ(Vesk::String("Bea"), rows->GetNameAt(1));
    EXPECT_EQ(Vesk::String("Ann"), rows->GetNameAt(2));
    // One past the last row gives an empty name.
    EXPECT_EQ(Vesk::String(), rows->GetNameAt(3));
    Frame();
    EXPECT_FALSE(scene->GetConfirmButton()->IsEnabled()) << "nothing chosen yet";
    EXPECT_FALSE(rows->GetDeleteButton()->IsVisible());

    // Delete the active profile: the first in name order takes over.
    ASSERT_TRUE(SelectRow(0));
    Frame();
    EXPECT_TRUE(scene->GetConfirmButton()->IsEnabled());
    ASSERT_TRUE(rows->GetDeleteButton()->IsVisible());
    ASSERT_TRUE(Click(rows->GetDeleteButton()));
    ASSERT_TRUE(scene->GetDeleteConfirmation()->IsShown());
    // "No" and the close button keep the profile.
    ASSERT_TRUE(Click(scene->GetDeleteConfirmation()->GetNoButton()));
    EXPECT_FALSE(scene->GetDeleteConfirmation()->IsShown());
    EXPECT_TRUE(game->GetProfiles()->GetProfile("Cid"));
    // Refusing leaves the row selected, so the delete button can be tapped again without a new
    // SelectRow.
    ASSERT_TRUE(Click(rows->GetDeleteButton()));
    ASSERT_TRUE(Click(scene->GetDeleteConfirmation()->GetCloseButton()));
    EXPECT_FALSE(scene->GetDeleteConfirmation()->IsShown());
    EXPECT_TRUE(game->GetProfiles()->GetProfile("Cid"));
    ASSERT_TRUE(Click(rows->GetDeleteButton()));
    ASSERT_TRUE(Click(scene->GetDeleteConfirmation()->GetYesButton()));
    EXPECT_FALSE(game->GetProfiles()->GetProfile("Cid"));
    ASSERT_TRUE(game->GetCurrentProfile());
    // Ann and Bea remain. Bea was used more recently, so Ann shows that name order decides here,
    // not the order of the list.
    EXPECT_EQ(Vesk::String("Ann"), game->GetCurrentProfile()->GetName());
    ASSERT_EQ(2, rows->GetCount());

    // With one profile left, the selected row has no delete button.
    ASSERT_TRUE(SelectRow(0));
    ASSERT_TRUE(Click(rows->GetDeleteButton()));
    ASSERT_TRUE(Click(scene->GetDeleteConfirmation()->GetYesButton()));
    ASSERT_EQ(1, rows->GetCount());
    // The row is selected first because the button is also hidden while nothing is selected; now
    // only the count of one can explain its absence.
    ASSERT_TRUE(SelectRow(0));
    EXPECT_FALSE(rows->GetDeleteButton()->IsVisible());

    // The list's window: 100 lower than the scene, at most 1196 high.
    EXPECT_FLOAT_EQ(std::min(scene->GetRoot()->GetHeight() - 100, 1196.0f), scene->GetWindow()->GetHeight());
}

TEST_F(ProfileSceneTest, OnlyTheListAndThePictureCloseOnATapBesideTheWindow)
{
    struct Case {
        int mode;
        bool closes;
    };
    for (const Case& c : {Case{Zov::ProfileScene::kModeFirst, false}, Case{Zov::ProfileScene::kModeAdd, false},
                          Case{Zov::ProfileScene::kModeUpdate, true}, Case{Zov::ProfileScene::kModeChoose, true}}) {
        SCOPED_TRACE(c.mode);
        Open(c.mode);
        // The top left corner of the screen lies beside the window.
        const Vesk::ScreenPixel p = game->GetVirtualScreen()->DesignToDevicePixel(10, 10);
        // The press and release go straight to the router, since no control lies at this point for
        // Click to aim at. The clock moves on between them, and again before the next case's tap.
        router.HandleButton(0, true, p.x, p.y);
        Frame();
        s_clock += 60;
        router.HandleButton(0, false, p.x, p.y);
        Frame();
        s_clock += 400;
        EXPECT_EQ(!c.closes, Shown());
        EXPECT_EQ(c.mode != Zov::ProfileScene::kModeFirst, scene->GetCloseButton()->IsVisible());
        // The modes that ignored the tap are closed here, or Shown() would find them in the next
        // case.
        if (Shown()) scene->Close();
        Frame();
    }
}

TEST_F(ProfileSceneTest, ThePictureAndColourOfTheCurrentProfileChange)
{
    Open(Zov::ProfileScene::kModeUpdate);
    ASSERT_TRUE(PickColour(scene->GetChooser(), Zov::kSeatRed));
    ASSERT_TRUE(Click(scene->GetChooser()->GetGenderButton()));
    ASSERT_TRUE(Click(scene->GetConfirmButton()));
    EXPECT_FALSE(Shown());
    // Read from the game's profile rather than the chooser, so the checks prove that confirming
    // stored the choices.
    Duv::Profile* ann = game->GetCurrentProfile();
    ASSERT_TRUE(ann);
    EXPECT_EQ(Zov::kSeatRed, ann->GetFavouriteColour());
    EXPECT_EQ(1, ann->GetGender());
    EXPECT_EQ(Vesk::String("avatars/user/female1.png"), ann->GetAvatar());
}

// Nobody leaves the sign-in without a profile: its close button leads to
// making the first one. A picture change of a nameless profile is refused
// aloud.
TEST_F(ProfileSceneTest, WithoutAProfileTheSignInsCloseLeadsToTheFirstProfile)
{
    ASSERT_EQ(Duv::kProfileOk, game->GetProfiles()->RemoveProfile("Ann"));
    ASSERT_FALSE(game->GetCurrentProfile());
    Open(Zov::ProfileScene::kModeSignIn);
    ASSERT_TRUE(scene->GetCloseButton()->IsVisible());
    ASSERT_TRUE(Click(scene->GetCloseButton()));
    EXPECT_TRUE(Shown());
    // The same scene object changes its mode; no second scene is opened for the first profile.
    EXPECT_EQ(Zov::ProfileScene::kModeFirst, scene->GetMode());
    EXPECT_FALSE(scene->GetCloseButton()->IsVisible());
    scene->Close();
    Frame();

    Open(Zov::ProfileScene::kModeUpdate);
    ASSERT_TRUE(Click(scene->GetConfirmButton()));
    // The scene's refusal is looked for on the menu, the root scene beneath it, not in the scene's
    // own GetProblem().
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    EXPECT_EQ(Vesk::String("err_profile_empty"), menu->GetMessageKey());
    EXPECT_EQ(0, game->GetProfiles()->GetProfileCount()) << "nothing saved";
}

TEST_F(ProfileSceneTest, ATapNoControlTakesStopsAtThePanelAndNeverReachesTheMenu)
{
    // The menu's news button lies under the disabled confirm button.
    Open(Zov::ProfileScene::kModeFirst);
    scene->ReleaseInput();
    Frame();
    const uint32_t scenes = game->GetSceneCount();
    // An enabled button would take the tap itself, and the test would then prove nothing about the
    // panel.
    ASSERT_FALSE(scene->GetConfirmButton()->IsEnabled());
    // Click succeeds on a disabled button too: it tells that the tap was sent, not that the button
    // acted.
    ASSERT_TRUE(Click(scene->GetConfirmButton()));
    EXPECT_EQ(scenes, game->GetSceneCount());
    // The count alone would miss one scene being swapped for another, so the topmost scene is
    // compared as well.
    EXPECT_EQ(scene.Get(), game->GetScene(game->GetSceneCount() - 1));
    EXPECT_TRUE(Shown());
}

}  // namespace

// Pictures of the challenges' book at the window size the program runs in
// (1024 x 768), drawn by the real renderer on a window under the virtual
// display: the original set with its open and locked challenges, the
// expansion's, a won challenge with the next one open and the set's total
// dominance, and the question before a saved challenge is continued. Made
// only when CIV_CHALLENGES_SCREENSHOTS names a folder for them, to be looked
// at by a person.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/resources/ResourceManager.h"
#include "game/challenges/ChallengesStore.h"
#include "game/screens/challenges/ChallengesScene.h"
#include "game/session/session/GameServices.h"
#include "game/table/scene/TableButtons.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/game/screens/WindowPictures.h"

namespace {

class ChallengesScreenshotTest : public screentest::ScreenTest {
protected:
    void BeforeStart() override { Vesk::SetResourceManager(&resources); }
    void SetUp() override
    {
        const std::string folder = screentest::WindowPictures::FolderFrom("CIV_CHALLENGES_SCREENSHOTS");
        if (folder.empty()) GTEST_SKIP() << "CIV_CHALLENGES_SCREENSHOTS names no folder";
        ScreenTest::SetUp();
        pictures.Open(*game, folder);
    }
    void TearDown() override
    {
        if (game) {
            game->SetRootScene(nullptr);
            Frame();
        }
        ScreenTest::TearDown();
        pictures.Close();
        Vesk::SetResourceManager(nullptr);
    }
    Zov::ChallengesScene* Book() { return dynamic_cast<Zov::ChallengesScene*>(game->GetRootScene()); }
    void Settle(int frames = 40)
    {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Draws a frame and writes it as name.png into the folder.
    void Picture(const char* name)
    {
        Frame();
        pictures.Take(*game, name, ram.Path());
    }

    Vesk::ResourceManager resources;
    screentest::WindowPictures pictures;
};

TEST_F(ChallengesScreenshotTest, TheSetsAWonChallengeAndTheQuestionBeforeContinuing)
{
    game->RequestOriginalChallenges();
    Settle();
    ASSERT_TRUE(Book());
    Picture("challenges-original");

    ASSERT_TRUE(Click(Book()->GetTab(0)));
    Settle();
    Picture("challenges-expansion");
    ASSERT_TRUE(Click(Book()->GetTab(1)));
    ASSERT_TRUE(Click(Book()->GetTab(2)));
    Settle();

    // A won challenge: it lights up, the next one opens and is selected.
    Zov::GameServices& services = Zov::GetGameServices();
    services.StoreChallengeMargin(0, "classic_1", 9);
    services.OnChallengeImproved(0, "classic_1");
    game->RequestOriginalChallenges();
    Settle(8);
    Picture("challenges-win-light");
    Settle(120);
    Picture("challenges-unlocked");
    ASSERT_TRUE(Click(Book()->GetSlot("classic_1")));
    Settle();
    Picture("challenges-won-details");

    // A challenge in progress: the question before it is continued.
    const std::string saves = Ram("profiles/Ann/saves");
    std::filesystem::create_directories(saves);
    std::ofstream(saves + "/classic_2.events") << "x";
    game->RequestOriginalChallenges();
    Settle();
    ASSERT_TRUE(Click(Book()->GetSlot("classic_2")));
    Settle();
    Picture("challenges-in-progress");
    ASSERT_TRUE(Click(Book()->GetPlayButton()));
    Settle();
    Picture("challenges-continue");
}

}  // namespace

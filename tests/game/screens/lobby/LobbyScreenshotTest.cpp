// Pictures of the game's lobby at the window size the program runs in
// (1024 x 768), drawn by the real renderer on a window under the virtual
// display: the lobby with open, running and finished games and chat lines,
// the creation dialog, and the detail panels of an open and a running game.
// Made only when CIV_LOBBY_SCREENSHOTS names a folder for them, to be looked
// at by a person (the art replaces the placeholders now and then).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/lobby/MultiplayerLobby.h"
#include "framework/ui/lists/UIDropdown.h"
#include "game/screens/lobby/CreateZovSessionDialog.h"
#include "tests/game/screens/WindowPictures.h"
#include "tests/game/screens/lobby/LobbyScreensFixture.h"

namespace {

using lobbyscreens::LobbyScreensTest;
using lobbyscreens::User;
using Vesk::RefPtr;


class LobbyScreenshotTest : public LobbyScreensTest {
protected:
    void SetUp() override
    {
        const std::string folder = screentest::WindowPictures::FolderFrom("CIV_LOBBY_SCREENSHOTS");
        if (folder.empty()) GTEST_SKIP() << "CIV_LOBBY_SCREENSHOTS names no folder";
        LobbyScreensTest::SetUp();
        pictures.Open(*game, folder);
    }
    void TearDown() override
    {
        LobbyScreensTest::TearDown();
        pictures.Close();
    }
    // Draws a frame and writes it as name.png into the folder.
    void Picture(const char* name)
    {
        Frame();
        pictures.Take(*game, name, ram.Path());
    }

    screentest::WindowPictures pictures;
};

TEST_F(LobbyScreenshotTest, TheLobbyTheCreationDialogAndTheDetailPanels)
{
    host.active->rank = 12;
    const lobbytest::SampleLists lists = lobbytest::SampleSessionLists();
    List(lists.open, lists.running, lists.finished);
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    ASSERT_TRUE(scene);
    Apply<Duv::LobbyNumbersUpdate>("{users_online: 128, running_sessions: 41}");
    scene->AddLobbyChatText(game->FormatChatLine("bob", "Anyone for a game of tabletop rules tonight?"));
    scene->AddLobbyChatText(game->FormatChatLine("<img s='x'/>", "I'm in, <b>two</b> seats left"));
    Settle();
    Picture("lobby");

    ASSERT_TRUE(Click(scene->GetNewGameButton()));
    Settle();
    Picture("lobby-create");
    auto* dialog = dynamic_cast<Zov::CreateZovSessionDialog*>(scene->GetCreateDialog());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Click(dialog->GetSpeedDropdown()));
    Settle();
    Picture("lobby-create-speeds");
    dialog->CloseOpenPopup();
    ASSERT_TRUE(Click(dialog->GetSlotDropdown(2)));
    Settle();
    Picture("lobby-create-seat");
    dialog->CloseOpenPopup();
    ASSERT_TRUE(Click(dialog->GetRankButton()));
    Settle();
    Picture("lobby-create-ranks");
    dialog->CloseOpenPopup();
    dialog->Close(false);
    Settle();

    scene->OpenSessionDetail(71);
    Settle();
    Picture("lobby-detail-running");
    scene->OpenSessionDetail(51);
    Settle();
    Picture("lobby-detail-open");
}

}  // namespace

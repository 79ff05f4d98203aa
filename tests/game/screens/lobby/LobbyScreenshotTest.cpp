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
    const std::string others = User(2, "bob", "onlineStatus: 0, favoriteColor: 1") + ", " +
                               User(3, "cyrus", "onlineStatus: 1, online_sessionid: 71, favoriteColor: 4");
    List("{sessionID: 51, ownerID: 2, maxPlayers: 3, name: 'Bob''s evening game', auto_start: true,"
         " settings: {speed: asyncFaster, rules_events: boardgame, card_set: mix}, users: [" + User(2, "bob") + "],"
         " slots: [{user_id: 2}, {}, {}]},"
         "{sessionID: 52, ownerID: 3, maxPlayers: 4, name: 'Quick blitz, experienced players only',"
         " settings: {speed: liveBlitz, card_set: expansion}, is_live: true, users: [" + User(3, "cyrus") + ", " +
             User(4, "dora", "onlineStatus: 3") + "], slots: [{user_id: 3}, {user_id: 4}, {}, {}]},"
         "{sessionID: 53, ownerID: 4, maxPlayers: 2, name: 'Reserved for ann', users: [" + User(4, "dora") + "],"
         " slots: [{user_id: 4}, {}], reservations: {'1': ann}}",
         "{sessionID: 71, ownerID: 1, maxPlayers: 3, state: 1, name: 'Ann''s table', settings: {age: 1, situation: 1,"
         " speed: asyncStandard, turn_player: 1, leaders: '{\"1\": \"YORL_DRAVOK\"}'}, users: [" +
             User(1, "ann", "on_turn: true, timeout_in_seconds: 5400, time_reserve: 86400") + ", " + others +
             "], slots: [{user_id: 1}, {user_id: 2}, {user_id: 3}]},"
         "{sessionID: 72, ownerID: 2, maxPlayers: 3, state: 1, name: 'Bidding war', settings: {age: 2, situation: 2,"
         " turn_player: 2}, users: [" + User(1, "ann") + ", " + User(2, "bob", "on_turn: true") + ", " +
             User(3, "cyrus", "on_turn: true") + "], slots: [{user_id: 1}, {user_id: 2}, {user_id: 3}]},"
         "{sessionID: 73, ownerID: 3, maxPlayers: 2, state: 1, name: 'Last round', settings: {age: 3, situation: 8},"
         " users: [" + User(1, "ann") + ", " + User(3, "cyrus") + "], slots: [{user_id: 1}, {user_id: 3}]}",
         "{sessionID: 74, ownerID: 1, maxPlayers: 2, name: 'Won last week', settings: {age: 3, resigned: '[2]'},"
         " users: [" + User(1, "ann") + ", " + User(2, "bob") + "], slots: [{user_id: 1}, {user_id: 2}]}");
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

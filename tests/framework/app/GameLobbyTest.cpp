// The game object's lobby: registered as "LobbyData", asking for the
// session lists at sign-in through the game's link, and read by online
// sessions through the session services.
#include "engine/net/NetClient.h"
#include "framework/lobby/LobbyData.h"
#include "tests/framework/app/ShellFixture.h"

namespace shelltest {
namespace {

using GameLobbyTest = ShellTest;

TEST_F(GameLobbyTest, TheLobbyAsksForItsListsAtSignInAndServesTheSession)
{
    RefPtr<Vesk::DataProvider> provider = game->FindDataProvider(Duv::kLobbyDataTypeName);
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider.Get(), game->GetLobbyData());
    ASSERT_TRUE(game->GetLobby());
    EXPECT_EQ(game->GetLobby()->GetProvider(), provider.Get());
    EXPECT_NE(std::find(link.listeners.begin(), link.listeners.end(), "DUV_LobbyNewSessionUpdate:0"),
              link.listeners.end());

    link.account->userId = 7;
    link.account->onlineStatus = Vesk::kOnlineInLobby;
    Vesk::LoginResponse response;
    link.client->Notify(RefPtr<Vesk::DataEvent>(new Vesk::LoginEvent(&response)));
    ASSERT_FALSE(link.sent.empty());
    const Vesk::Config* body = link.sent.back()->GetBody();
    EXPECT_EQ(body->GetString("messageID", ""), Vesk::String("DUV_LobbyGetListRequest"));
    EXPECT_EQ(body->Get("data")->GetInt("finished_day_limit", 0), 7);
    EXPECT_TRUE(game->GetLobbyData()->IsRequestPending());

    // Frames do not ask again while the answer is out.
    const size_t sent = link.sent.size();
    Frames(3, 33);
    EXPECT_EQ(link.sent.size(), sent);
    EXPECT_FALSE(game->GetLobby()->HasSession(5));
}

// A live session the player joined starts: the game arms its timer to open
// it; a session of others starting does nothing.
TEST_F(GameLobbyTest, ALiveSessionStartingIsOpenedSoon)
{
    link.account->userId = 7;
    link.account->onlineStatus = Vesk::kOnlineInLobby;
    Vesk::LoginResponse response;
    link.client->Notify(RefPtr<Vesk::DataEvent>(new Vesk::LoginEvent(&response)));
    Duv::LobbyData* lobby = game->GetLobbyData();
    auto apply = [&](auto message, const char* yaml) {
        message->ReadFromConfig(Vesk::ParseYaml(Vesk::String(yaml)).Get());
        lobby->OnNetMessage(message.Get());
    };
    apply(RefPtr<Duv::LobbyGetListResponse>(new Duv::LobbyGetListResponse),
          "{session_list: {open_sessions: [{sessionID: 30, ownerID: 8, maxPlayers: 2, is_live: true, "
          "users: [{userID: 8}, {userID: 7}]}, {sessionID: 31, ownerID: 8, maxPlayers: 2, is_live: true, "
          "users: [{userID: 8}, {userID: 9}]}]}}");
    apply(RefPtr<Duv::LobbyStatusUpdate>(new Duv::LobbyStatusUpdate), "{sessionID: 31, status: 1}");
    EXPECT_FALSE(game->IsGameStartTimerArmed());
    apply(RefPtr<Duv::LobbyStatusUpdate>(new Duv::LobbyStatusUpdate), "{sessionID: 30, status: 1}");
    EXPECT_TRUE(game->IsGameStartTimerArmed());
    EXPECT_EQ(game->GetLiveSessionToOpen(), 30);
}

}  // namespace
}  // namespace shelltest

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

}  // namespace
}  // namespace shelltest

// The configuration the program ships ("config" in the data folder): the
// game object reads this game's id and newest version from it, signs in with
// them, and a signed-in client packs its messages at the newest version.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "game/rules/cards/RulesVersion.h"
#include "tests/game/app/GameObjectFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Vesk::RefPtr;

class ShippedConfigTest : public gametest::GameObjectTest {};

TEST_F(ShippedConfigTest, NamesThisGameItsNewestVersionTheSaveFolderAndTheLanguages)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    EXPECT_EQ(2, game->GetGameId());
    EXPECT_EQ(Zov::kNewestRulesVersion, game->GetVersion());
    Vesk::Config* config = game->GetConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(Vesk::String("saves/"), config->GetString("savePath", ""));
    ASSERT_TRUE(config->HasSequence("languages"));
    EXPECT_EQ(Vesk::String("EN"), config->Get("languages")->GetItem(0)->AsString());
    // Saved games go to the profile's saves folder.
    game->StartServices();
    EXPECT_EQ(Vesk::String("profiles/Ann/saves/autosavesingleplayer.events"), game->GetSaveFileName(1, true));
}

// The sign-in sends the game's id and version, and once the server says it
// knows a newer version the client packs at the game's own: the newest.
TEST_F(ShippedConfigTest, ASignedInClientPacksAtTheNewestVersion)
{
    ASSERT_NO_FATAL_FAILURE(StartGameObject());
    const civtest::TestCertificate certificate = civtest::TestCertificate::Make("127.0.0.1");
    civtest::LoopbackGameServer server;
    const Vesk::ConnectionKeys keys = server.IssueToken();
    civtest::LoopbackHttpsServer https(certificate, [&](const auto&) {
        return civtest::LoopbackHttpsServer::Reply{
            200, civtest::MakeSignInReply(keys, civtest::MakeSignInDocument(keys, server.Port(), true,
                                                                           "server_version: 400\n"))};
    });
    ASSERT_TRUE(https.Ok());
    Vesk::HttpRequestManager http;
    http.SetCertificates(certificate.certificatePem.c_str());
    Vesk::NetClientSettings settings;
    settings.accountServiceUrl = https.BaseUrl().c_str();
    civtest::TestEnvelope envelope;
    RefPtr<Vesk::NetClient> client(new Vesk::NetClient(game.Get(), &http, settings));
    client->SetCodec(&envelope);
    RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->SetLogin("ann");
    Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
    client->Login(account.Get(), 0);
    const auto pump = [&](auto done) {
        for (int i = 0; i < 2500; ++i) {
            http.Update();
            client->Update();
            server.Service();
            if (done()) return true;
            usleep(2000);
        }
        return false;
    };
    ASSERT_TRUE(pump([&] { return client->IsConnected(); }));
    ASSERT_EQ(1u, https.GetRequests().size());
    EXPECT_EQ("2", https.GetRequests()[0].form.at("gameid"));
    EXPECT_EQ(std::to_string(Zov::kNewestRulesVersion), https.GetRequests()[0].form.at("clientversion"));
    EXPECT_EQ(400, client->GetServerVersion());

    RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 1));
    message->GetBody()->Set("data", new Vesk::ConfigMapping);
    ASSERT_TRUE(client->SendConfig(message.Get(), "echo", nullptr, false));
    ASSERT_TRUE(pump([&] { return client->GetUnacknowledgedCount() == 0 && client->GetOutgoingCount() == 0; }));
    EXPECT_EQ(Zov::kNewestRulesVersion, envelope.lastVersion);
    client->Disconnect(true);
}

}  // namespace

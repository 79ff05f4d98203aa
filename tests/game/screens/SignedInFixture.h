#pragma once
// A started game object whose net client signs in to the loopback servers
// (an HTTPS account service and the game server with the services a test
// adds), driven frame by frame until what it waits for has happened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/EventFactory.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/LoopbackServer.h"

namespace screentest {

class SignedInScreenTest : public ScreenTest {
protected:
    // The game server's services, added before the client connects.
    virtual void AddServices(civtest::LoopbackGameServer& server) = 0;

    void SetUp() override
    {
        ScreenTest::SetUp();
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        std::ofstream(ram / "cacert.pem") << m_certificate.certificatePem;
        m_events = new Vesk::BaseEventFactory;
        m_serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, m_events.Get());
        m_server.UseEnvelope(m_serverEnvelope.get(), m_events.Get());
        AddServices(m_server);
        m_keys = m_server.IssueToken(1, "ann");
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(
            m_certificate, civtest::SignInHandler({"ann"}, {m_keys}, m_server.Port()));
        ASSERT_TRUE(m_https->Ok());
        m_http = std::make_unique<Vesk::HttpRequestManager>();
        m_http->LoadCertificates("ram://cacert.pem");
        Vesk::RefPtr<Duv::MessageFactory> factory(new Duv::MessageFactory);
        factory->RegisterEngineMessages();
        Vesk::NetClientSettings settings;
        settings.accountServiceUrl = m_https->BaseUrl().c_str();
        m_envelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), game->GetEventFactory());
        m_net = new Vesk::NetClient(game.Get(), m_http.get(), settings);
        m_net->SetCodec(m_envelope.get());
        m_net->SetEventFactory(game->GetEventFactory());
        m_previousLink = game->GetLink();
        game->AttachServerLink(m_net.Get());
    }
    void TearDown() override
    {
        if (game) {
            game->SetRootScene(nullptr);
            Frame();
            game->AttachServerLink(m_previousLink);
        }
        // The client may still have a request out (a sign-in after the
        // active profile changed): it goes before the manager does.
        EndGame();
        m_net = nullptr;
        m_http.reset();
        m_https.reset();
        ScreenTest::TearDown();
    }
    template <class Done>
    bool Pump(Done done, int rounds = 3000)
    {
        for (int i = 0; i < rounds; ++i) {
            m_http->Update();
            m_net->Update();
            m_server.Service();
            s_clock += 16;
            Frame(16);
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }
    void SignIn()
    {
        Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin("ann");
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        m_net->Login(account.Get(), 0);
        ASSERT_TRUE(Pump([&] { return m_net->IsConnected(); }));
    }

    civtest::TestCertificate m_certificate;
    Vesk::RefPtr<Vesk::BaseEventFactory> m_events;
    std::unique_ptr<Vesk::MessageEnvelope> m_serverEnvelope;
    civtest::LoopbackGameServer m_server;
    Vesk::ConnectionKeys m_keys;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    std::unique_ptr<Vesk::HttpRequestManager> m_http;
    std::unique_ptr<Vesk::MessageEnvelope> m_envelope;
    Vesk::RefPtr<Vesk::NetClient> m_net;
    Vesk::ServerLink* m_previousLink = nullptr;
};

}  // namespace screentest

// From the main menu into the online lobby against the loopback server, by
// pointer input through the gesture router: the program's player (ann)
// sees the open sessions, makes a live one through the dialog with taps and
// typed text, a second client (bob) joins it and both see his seat, then
// ann starts it and the game table opens for the live game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/EventFactory.h"
#include "framework/lobby/LinkLobbyHost.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/ui/widgets/WidgetShell.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "game/rules/player/Player.h"
#include "game/screens/lobby/OnlineLobbyScene.h"
#include "game/screens/menu/AchievSyncDialog.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/table/scene/GameScene.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Vesk::RefPtr;

// The other player's program as far as the lobby goes.
struct OtherClient : Vesk::NetClientHost {
    RefPtr<Vesk::NetClient> net;
    std::unique_ptr<Vesk::MessageEnvelope> envelope;
    std::unique_ptr<Duv::LinkLobbyHost> host;
    RefPtr<Duv::LobbyData> lobby;
    int32_t SignInClientVersion() override { return 360; }
};

class OnlineLobbyTest : public screentest::ScreenTest {
protected:
    const char* const m_logins[2] = {"ann", "bob"};

    void BeforeStart() override { Duv::SetWidgetClock([] { return s_clock; }); }
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        std::ofstream(ram / "cacert.pem") << m_certificate.certificatePem;
        m_events = new Vesk::BaseEventFactory;
        m_serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, m_events.Get());
        m_server.UseEnvelope(m_serverEnvelope.get(), m_events.Get());
        for (int i = 0; i < 2; ++i) m_keys[i] = m_server.IssueToken(i + 1, m_logins[i]);
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(
            m_certificate, civtest::SignInHandler({std::begin(m_logins), std::end(m_logins)},
                                                  {std::begin(m_keys), std::end(m_keys)}, m_server.Port()));
        ASSERT_TRUE(m_https->Ok());
        m_http = std::make_unique<Vesk::HttpRequestManager>();
        m_http->LoadCertificates("ram://cacert.pem");
        RefPtr<Duv::MessageFactory> factory(new Duv::MessageFactory);
        factory->RegisterEngineMessages();
        Vesk::NetClientSettings settings;
        settings.accountServiceUrl = m_https->BaseUrl().c_str();
        // Ann's client is the game object's link.
        m_annEnvelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), game->GetEventFactory());
        m_ann = new Vesk::NetClient(game.Get(), m_http.get(), settings);
        m_ann->SetCodec(m_annEnvelope.get());
        m_ann->SetEventFactory(game->GetEventFactory());
        m_previousLink = game->GetLink();
        game->AttachServerLink(m_ann.Get());
        // What the start-up does with the network service's link, and the
        // default font it names once the resource manager has the fonts.
        game->StartLobby();
        if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager(); hotkeys && !hotkeys->GetDefaultFontName())
            hotkeys->SetDefaultFontName("#merri");
        m_bob.envelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), m_events.Get());
        m_bob.net = new Vesk::NetClient(&m_bob, m_http.get(), settings);
        m_bob.net->SetCodec(m_bob.envelope.get());
        m_bob.net->SetEventFactory(m_events.Get());
        m_bob.host = std::make_unique<Duv::LinkLobbyHost>(m_bob.net.Get());
        m_bob.lobby = new Duv::LobbyData(m_bob.host.get(), false, true);
        m_bob.lobby->RegisterNetMessages(m_bob.net.Get());
    }
    void TearDown() override
    {
        if (game) {
            game->SetRootScene(nullptr);
            Frame();
            game->AttachServerLink(m_previousLink);
        }
        m_bob.lobby = nullptr;
        m_bob.net = nullptr;
        m_ann = nullptr;
        m_http.reset();
        m_https.reset();
        ScreenTest::TearDown();
        Duv::SetWidgetClock(nullptr);
    }
    // Network, models and frames until done.
    template <class Done>
    bool Pump(Done done, int rounds = 3000)
    {
        for (int i = 0; i < rounds; ++i) {
            m_http->Update();
            m_ann->Update();
            m_bob.net->Update();
            m_bob.lobby->Update();
            m_server.Service();
            s_clock += 16;
            Frame(16);
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }
    void SignIn(Vesk::NetClient& net, int i)
    {
        RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin(m_logins[i]);
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        net.Login(account.Get(), 0);
        ASSERT_TRUE(Pump([&] { return net.IsConnected(); })) << m_logins[i];
        // The menu asks once whether the profile keeps its achievements with
        // the account: declined by taps, twice as the dialog's steps go.
        if (auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene())) {
            for (int step = 0; step < 2 && menu->GetLinkDialog(); ++step) {
                Vesk::RefPtr<Zov::AchievSyncDialog> dialog = menu->GetLinkDialog();
                ASSERT_TRUE(Click(dialog->GetCancelButton()));
                Pump([] { return false; }, 30);
            }
            ASSERT_FALSE(menu->GetLinkDialog());
        }
    }
    Duv::MultiplayerLobbyV2* Lobby() { return dynamic_cast<Duv::MultiplayerLobbyV2*>(game->GetRootScene()); }

    civtest::TestCertificate m_certificate;
    civtest::LoopbackGameServer m_server;
    Vesk::ConnectionKeys m_keys[2];
    RefPtr<Vesk::BaseEventFactory> m_events;
    std::unique_ptr<Vesk::MessageEnvelope> m_serverEnvelope;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    std::unique_ptr<Vesk::HttpRequestManager> m_http;
    std::unique_ptr<Vesk::MessageEnvelope> m_annEnvelope;
    RefPtr<Vesk::NetClient> m_ann;
    Vesk::ServerLink* m_previousLink = nullptr;
    OtherClient m_bob;
};

TEST_F(OnlineLobbyTest, WithoutASignedInAccountTheOnlineEntryOpensTheProfilesInstead)
{
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    Duv::UITextButton* online = menu->GetButton("online_game");
    ASSERT_TRUE(online);
    EXPECT_TRUE(online->IsEnabled());
    ASSERT_TRUE(Click(online));
    Frame();
    EXPECT_EQ(menu, game->GetRootScene());
    EXPECT_TRUE(game->FindScene(Zov::kProfileSceneTypeName)) << "the profiles, where the account is chosen";
}

TEST_F(OnlineLobbyTest, TheLobbysCloseButtonReturnsToTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(SignIn(*m_ann, 0));
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Click(menu->GetButton("online_game")));
    ASSERT_TRUE(Pump([&] { return Lobby() != nullptr; }, 20));
    Pump([] { return false; }, 10);
    ASSERT_TRUE(Click(Lobby()->GetBackButton()));
    ASSERT_TRUE(Pump([&] { return game->GetRootScene()->IsKindOf(Zov::kMenuSceneTypeName); }, 20));
}

TEST_F(OnlineLobbyTest, APersonMakesALiveSessionInTheLobbyAnotherJoinsAndTheTableOpensWhenItStarts)
{
    ASSERT_NO_FATAL_FAILURE(SignIn(*m_ann, 0));
    ASSERT_NO_FATAL_FAILURE(SignIn(*m_bob.net, 1));
    m_bob.lobby->OnLogin(m_bob.net->GetCurrentAccount());
    Duv::LobbyData* model = game->GetLobbyData();
    ASSERT_TRUE(model);
    ASSERT_TRUE(Pump([&] { return model->AreListsReceived() && m_bob.lobby->AreListsReceived(); }));
    // Bob's session is open before ann comes.
    RefPtr<Duv::MultiplayerSession> bobs(new Duv::MultiplayerSession);
    bobs->SetName("Bob's game");
    bobs->maxPlayers = 3;
    m_bob.lobby->RequestCreate(bobs.Get());
    ASSERT_TRUE(Pump([&] { return model->GetOpenSessions().size() == 1; }));

    // The main menu's online entry opens the game's lobby, which lists it.
    auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Click(menu->GetButton("online_game")));
    ASSERT_TRUE(Pump([&] { return Lobby() != nullptr; }, 20));
    RefPtr<Duv::MultiplayerLobbyV2> lobby(Lobby());
    EXPECT_TRUE(dynamic_cast<Zov::MultiplayerLobbyV2*>(lobby.Get()));
    EXPECT_EQ(model, lobby->GetLobby());
    EXPECT_EQ(game->GetLobbyScreenServices(), lobby->GetServices());
    Pump([] { return false; }, 10);
    EXPECT_FALSE(lobby->GetConnectionOverlay()->IsVisible());
    ASSERT_EQ(1, lobby->GetOpenAdapter()->GetCount());
    EXPECT_TRUE(lobby->GetOpenList()->GetActiveView(0));

    // A live session through the dialog: the game type, the name, create.
    ASSERT_TRUE(Click(lobby->GetNewGameButton()));
    Pump([] { return false; }, 20);
    Duv::CreateSessionDialog* dialog = lobby->GetCreateDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->IsShown());
    Duv::UIDropdown* type = dialog->GetGameTypeDropdown();
    ASSERT_TRUE(Click(type));
    ASSERT_TRUE(type->IsOpen());
    Duv::Component* liveRow = type->GetList()->GetActiveView(0);
    ASSERT_TRUE(liveRow);
    ASSERT_TRUE(Click(liveRow));
    Pump([] { return false; }, 10);
    EXPECT_EQ(0, type->GetList()->GetSelectedIndex()) << "live";
    ASSERT_TRUE(Click(dialog->GetNameBox()));
    ASSERT_TRUE(dialog->GetNameBox()->IsInFocus());
    Type("Ann's <i>table</i>");
    ASSERT_TRUE(Click(dialog->GetSubmitButton()));
    int32_t id = -1;
    ASSERT_TRUE(Pump([&] {
        for (const auto& s : m_bob.lobby->GetOpenSessions())
            if (s->GetName() == Vesk::String("Ann's <i>table</i>")) id = s->sessionId;
        return id > 0 && lobby->GetSessionDetail() && lobby->GetOpenSessionID() == id;
    }));
    ASSERT_TRUE(m_bob.lobby->FindSession(id)->live);
    EXPECT_TRUE(Pump([&] { return !dialog->IsShown(); }, 100)) << "the dialog closes once its session is asked for";
    Duv::SessionDetail* panel = lobby->GetSessionDetail();
    EXPECT_FALSE(panel->GetStartButton()->IsVisible()) << "alone: not enough players";

    // Bob joins; both see his seat.
    m_bob.lobby->RequestJoin(id, -1);
    ASSERT_TRUE(Pump([&] {
        Duv::MultiplayerSession* mine = model->FindSession(id);
        Duv::MultiplayerSession* his = m_bob.lobby->FindSession(id);
        return mine && mine->FindSlotOf(2) && his && his->FindSlotOf(2) && lobby->GetSessionDetail();
    }));
    Pump([] { return false; }, 5);
    panel = lobby->GetSessionDetail();
    ASSERT_TRUE(panel);
    bool seen = false;
    for (int32_t r = 0; r < panel->GetRowCount(); ++r) seen |= panel->GetRowAvatar(r)->GetText() == Vesk::String("bob");
    EXPECT_TRUE(seen);
    EXPECT_EQ(m_bob.lobby->FindSession(id)->FindSlotOf(2)->number, model->FindSession(id)->FindSlotOf(2)->number);

    // Ann starts: the server runs it and the game table opens for it.
    ASSERT_TRUE(panel->GetStartButton()->IsVisible());
    ASSERT_TRUE(Click(panel->GetStartButton()));
    ASSERT_TRUE(Pump([&] {
        Vesk::BaseScene* root = game->GetRootScene();
        return game->GetSession() && root && root->IsKindOf(Zov::kGameSceneTypeName);
    })) << "server state " << (m_server.FindLobbySession(id) ? m_server.FindLobbySession(id)->state : -1);
    RefPtr<Zov::GameSession> session = game->GetSession();
    EXPECT_EQ(id, session->GetSessionId());
    EXPECT_TRUE(session->IsOnline());
    std::vector<Zov::Player*> players = session->GetSeatedPlayers();
    ASSERT_EQ(2u, players.size());
    EXPECT_NE(std::string::npos, std::string(players[0]->GetName().CStr()).find(">ann<"));
    EXPECT_NE(std::string::npos, std::string(players[1]->GetName().CStr()).find(">bob<"));
    // Ann's seat is played here, bob's by his own program.
    EXPECT_EQ(players[0], session->GetLocalGamePlayer());
    EXPECT_EQ(1, players[0]->m_localControl);
    EXPECT_EQ(0, players[1]->m_localControl);
    EXPECT_EQ(game->GetSession().Get(), session.Get());
}

}  // namespace

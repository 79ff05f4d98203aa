// Two players signed in to the loopback server, each with a lobby scene.
// Ann creates a session through the dialog with taps and typed text, bob
// finds it in his list and joins it with taps, and both panels show his
// seat; ann's chat line goes to the server as typed and comes back shown
// literally, mark-up and all, and bob's line reaches ann through the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/app/input/GestureRouter.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/session/EventFactory.h"
#include "framework/lobby/LinkLobbyHost.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/ui/widgets/WidgetShell.h"
#include "platform/s3eIME.h"
#include "tests/framework/app/ShellFixture.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/support/LoopbackServer.h"

namespace Duv {
namespace {

using Vesk::RefPtr;

// One player's program as far as the lobby goes: the client and the model.
struct Player : Vesk::NetClientHost {
    RefPtr<Vesk::NetClient> net;
    std::unique_ptr<Vesk::MessageEnvelope> envelope;
    std::unique_ptr<lobbytest::LinkTestHost> host;
    RefPtr<LobbyData> lobby;
    RefPtr<NullMultiplayerLobby> scene;
    int32_t SignInClientVersion() override { return 360; }
};

class LobbyScreensOnlineTest : public shelltest::ShellTest {
protected:
    const char* const m_logins[2] = {"ann", "bob"};

    void BeforeGame() override
    {
        s_clock = 1000;
        m_router.Init();
        m_router.SetClock([] { return s_clock; });
        Vesk::SetGestureRouter(&m_router);
        SetWidgetClock([] { return s_clock; });
    }
    void SetUp() override
    {
        shelltest::ShellTest::SetUp();
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        std::ofstream(rom / "cacert.pem") << m_certificate.certificatePem;
        m_events = new Vesk::BaseEventFactory;
        m_serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, m_events.Get());
        m_server.UseEnvelope(m_serverEnvelope.get(), m_events.Get());
        for (int i = 0; i < 2; ++i) m_keys[i] = m_server.IssueToken(i + 1, m_logins[i]);
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(
            m_certificate, civtest::SignInHandler({std::begin(m_logins), std::end(m_logins)},
                                                  {std::begin(m_keys), std::end(m_keys)}, m_server.Port()));
        ASSERT_TRUE(m_https->Ok());
        m_http = std::make_unique<Vesk::HttpRequestManager>();
        m_http->LoadCertificates("cacert.pem");
        RefPtr<MessageFactory> factory(new MessageFactory);
        factory->RegisterEngineMessages();
        Vesk::NetClientSettings settings;
        settings.accountServiceUrl = m_https->BaseUrl().c_str();
        for (Player& p : m_players) {
            p.envelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), m_events.Get());
            p.net = new Vesk::NetClient(&p, m_http.get(), settings);
            p.net->SetCodec(p.envelope.get());
            p.net->SetEventFactory(m_events.Get());
            p.host = std::make_unique<lobbytest::LinkTestHost>(p.net.Get());
            p.lobby = new LobbyData(p.host.get(), false, true);
            p.lobby->RegisterNetMessages(p.net.Get());
        }
        // Ann's client is the game object's link: her chat goes through it.
        game->AttachServerLink(m_players[0].net.Get());
    }
    void TearDown() override
    {
        game->AttachServerLink(&link);
        game->SetRootScene(nullptr);
        Frame(0);
        for (Player& p : m_players) {
            p.scene = nullptr;
            p.lobby = nullptr;
            p.net = nullptr;
        }
        m_http.reset();
        m_https.reset();
        SetWidgetClock(nullptr);
        shelltest::ShellTest::TearDown();
        Vesk::SetGestureRouter(nullptr);
        m_router.Shutdown();
    }
    // Network, models and frames until done (a frame is 16 ms of the clocks).
    template <class Done>
    bool Pump(Done done, int rounds = 3000)
    {
        for (int i = 0; i < rounds; ++i) {
            m_http->Update();
            for (Player& p : m_players) {
                p.net->Update();
                p.lobby->Update();
            }
            m_server.Service();
            s_clock += 16;
            Frame(16);
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }
    void SignIn(int i)
    {
        Player& p = m_players[i];
        RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin(m_logins[i]);
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        p.net->Login(account.Get(), 0);
        ASSERT_TRUE(Pump([&] { return p.net->IsConnected(); })) << m_logins[i];
        p.lobby->OnLogin(p.net->GetCurrentAccount());
        ASSERT_TRUE(Pump([&] { return p.lobby->AreListsReceived(); })) << m_logins[i];
    }
    // The player's lobby becomes the scene shown.
    void ShowLobby(int i)
    {
        Player& p = m_players[i];
        if (!p.scene) p.scene = new NullMultiplayerLobby(p.lobby);
        game->SetRootScene(p.scene);
        Frames(30, 16);
    }
    void Click(Component& c)
    {
        Frame(16);
        const Vec2f a = c.LocalToWorld(0, 0), b = c.LocalToWorld(c.GetWidth(), c.GetHeight());
        const int32_t x = int32_t((a.x + b.x) / 2), y = int32_t((a.y + b.y) / 2);
        m_router.HandleButton(0, true, x, y);
        s_clock += 50;
        m_router.HandleButton(0, false, x, y);
        s_clock += 1500;
        Frame(16);
    }
    // What the platform reports after typing, handed to the focused widget.
    void TypeText(const std::string& text)
    {
        s3eIMESetText(text.c_str());
        s3eIMESetInt(S3E_IME_CURSOR, int32_t(text.size()));
        game->OnTextInput(UIInputBox::kKeyTextChanged, "", 0);
    }
    const LobbySlot* SlotOf(MultiplayerSession* session, int32_t userId)
    {
        return session ? session->FindSlotOf(userId) : nullptr;
    }

    static inline uint64_t s_clock = 0;
    Vesk::GestureRouter m_router;
    civtest::TestCertificate m_certificate;
    civtest::LoopbackGameServer m_server;
    Vesk::ConnectionKeys m_keys[2];
    RefPtr<Vesk::BaseEventFactory> m_events;
    std::unique_ptr<Vesk::MessageEnvelope> m_serverEnvelope;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    std::unique_ptr<Vesk::HttpRequestManager> m_http;
    Player m_players[2];
};

TEST_F(LobbyScreensOnlineTest, ASessionMadeByTapsIsJoinedByAnotherPlayerAndChatShowsMarkupLiterally)
{
    ASSERT_NO_FATAL_FAILURE(SignIn(0));
    ASSERT_NO_FATAL_FAILURE(SignIn(1));
    Player& ann = m_players[0];
    Player& bob = m_players[1];

    // Ann creates a session with the dialog.
    ShowLobby(0);
    EXPECT_FALSE(ann.scene->GetConnectionOverlay()->IsVisible());
    Click(*ann.scene->GetNewGameButton());
    Frames(20, 16);
    CreateSessionDialog* dialog = ann.scene->GetCreateDialog();
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->IsShown());
    Click(*dialog->GetNameBox());
    ASSERT_TRUE(dialog->GetNameBox()->IsInFocus());
    TypeText("Ann's <i>table</i>");
    EXPECT_EQ(Vesk::String("Ann's <i>table</i>"), dialog->GetNameBox()->GetText());
    Click(*dialog->GetSubmitButton());
    // The server's new session reaches both lists; ann's panel opens by itself.
    ASSERT_TRUE(Pump([&] {
        return ann.lobby->GetOpenSessions().size() == 1 && bob.lobby->GetOpenSessions().size() == 1 &&
               ann.scene->GetSessionDetail();
    }));
    const int32_t id = ann.lobby->GetOpenSessions()[0]->sessionId;
    EXPECT_EQ(Vesk::String("Ann's <i>table</i>"), bob.lobby->GetOpenSessions()[0]->GetName());
    EXPECT_EQ(id, ann.scene->GetOpenSessionID());
    SessionDetail* annPanel = ann.scene->GetSessionDetail();
    EXPECT_TRUE(annPanel->GetDeleteButton()->IsVisible());
    EXPECT_FALSE(annPanel->GetStartButton()->IsVisible()) << "alone: not enough players";

    // Bob finds it in his list and joins it.
    ShowLobby(1);
    ASSERT_EQ(1, bob.scene->GetOpenAdapter()->GetCount());
    Component* row = bob.scene->GetOpenList()->GetActiveView(0);
    ASSERT_NE(nullptr, row);
    Click(*row);
    ASSERT_NE(nullptr, bob.scene->GetSessionDetail());
    SessionDetail* bobPanel = bob.scene->GetSessionDetail();
    ASSERT_TRUE(bobPanel->GetJoinButton()->IsVisible());
    Click(*bobPanel->GetJoinButton());
    ASSERT_TRUE(Pump([&] {
        return ann.lobby->FindSession(id) && ann.lobby->FindSession(id)->HasUser(2) && bob.lobby->FindSession(id) &&
               bob.lobby->FindSession(id)->HasUser(2);
    }));
    Frames(5, 16);
    // Both panels show bob seated, and ann may now start.
    annPanel = ann.scene->GetSessionDetail();
    bobPanel = bob.scene->GetSessionDetail();
    ASSERT_NE(nullptr, annPanel);
    ASSERT_NE(nullptr, bobPanel);
    ASSERT_NE(nullptr, SlotOf(annPanel->GetSession(), 2));
    EXPECT_TRUE(annPanel->GetStartButton()->IsVisible());
    EXPECT_TRUE(bobPanel->GetLeaveButton()->IsVisible());
    EXPECT_FALSE(bobPanel->GetJoinButton()->IsVisible());
    bool annSeesBob = false, bobSeesBob = false;
    for (int32_t r = 0; r < annPanel->GetRowCount(); ++r)
        annSeesBob |= annPanel->GetRowAvatar(r)->GetText() == Vesk::String("bob");
    for (int32_t r = 0; r < bobPanel->GetRowCount(); ++r)
        bobSeesBob |= bobPanel->GetRowAvatar(r)->GetText() == Vesk::String("bob");
    EXPECT_TRUE(annSeesBob);
    EXPECT_TRUE(bobSeesBob);

    // Ann leaves her seat for the waiting area with the panel's button: the
    // game object's request reaches the server with the game's id, version
    // and application, and both see her stand aside.
    ShowLobby(0);
    ann.scene->OpenSessionDetail(id);
    annPanel = ann.scene->GetSessionDetail();
    ASSERT_NE(nullptr, annPanel);
    auto seatOfAnn = [&](Player& p) {
        const LobbySlot* seat = SlotOf(p.lobby->FindSession(id).Get(), 1);
        return seat ? seat->number : -2;
    };
    ASSERT_EQ(0, seatOfAnn(ann));
    ASSERT_TRUE(annPanel->GetSeatLeaveButton()->IsVisible());
    const size_t before = m_server.GetReceivedQueries().size();
    Click(*annPanel->GetSeatLeaveButton());
    ASSERT_TRUE(Pump([&] { return seatOfAnn(ann) == -1 && seatOfAnn(bob) == -1; }))
        << seatOfAnn(ann) << " " << seatOfAnn(bob) << ", " << m_server.GetRefusedLobbyRequests() << " refused";
    Vesk::RefPtr<Vesk::Config> move;
    for (size_t i = before; i < m_server.GetReceivedQueries().size(); ++i)
        if (m_server.GetReceivedQueries()[i] == "move_to_slot") move = m_server.GetReceivedData()[i];
    ASSERT_TRUE(move);
    EXPECT_EQ(id, move->GetInt("sessionID", -1));
    EXPECT_EQ(1, move->GetInt("userID", -1));
    EXPECT_EQ(-1, move->GetInt("slotID", -2));
    EXPECT_EQ(game->GetGameId(), move->GetInt("gameID", -99));
    ASSERT_TRUE(move->Has("version"));
    EXPECT_EQ(Vesk::String(game->GetAppID()), move->GetString("appID", ""));

    // Ann's lobby chat: sent as typed, shown literally when it comes back.
    ShowLobby(0);
    ChatHolder* chat = ann.scene->GetChatHolder();
    ann.scene->CloseSessionDetail(-1);
    ASSERT_EQ(0, chat->GetCurrentTab());
    Click(*chat->GetInputBox());
    TypeText("<b>hi</b> & bye");
    Click(*chat->GetSendButton());
    ASSERT_TRUE(Pump([&] {
        for (const auto& data : m_server.GetReceivedData())
            if (data && data->GetString("msg", "") == Vesk::String("<b>hi</b> & bye")) return true;
        return false;
    }));
    EXPECT_TRUE(chat->GetInputBox()->GetText().IsEmpty());
    // The server hands the line to every signed-in user; ann's comes back to her.
    ChatAdapter* annLines = chat->GetTab(0)->GetAdapter();
    ASSERT_TRUE(Pump([&] { return annLines->GetCount() == 1; }));
    std::string shown = annLines->GetText(0).CStr();
    EXPECT_NE(std::string::npos, shown.find("&lt;b&gt;hi&lt;/b&gt; &amp; bye")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("<b>")) << "no tag of the player's reaches the mark-up";

    // Bob types a line in his lobby; it reaches ann through the server. The
    // one game object speaks through one client at a time: bob's while he
    // types, ann's while her lobby is shown.
    m_server.Pause(true);
    ann.net->UnregisterListener(game.Get());
    game->AttachServerLink(bob.net.Get());
    ShowLobby(1);
    bob.scene->CloseSessionDetail(-1);
    ChatHolder* bobChat = bob.scene->GetChatHolder();
    ASSERT_EQ(0, bobChat->GetCurrentTab());
    Click(*bobChat->GetInputBox());
    TypeText("<i>see</i> <img src=x/> you");
    Click(*bobChat->GetSendButton());
    Pump([] { return false; }, 20);
    bob.net->UnregisterListener(game.Get());
    game->AttachServerLink(ann.net.Get());
    ShowLobby(0);
    m_server.Pause(false);
    // Her lobby was built anew: its chat shows what came after.
    annLines = ann.scene->GetChatHolder()->GetTab(0)->GetAdapter();
    ASSERT_TRUE(Pump([&] { return annLines->GetCount() > 0; })) << m_server.GetRelayedChatLines() << " relayed";
    shown = annLines->GetText(annLines->GetCount() - 1).CStr();
    EXPECT_NE(std::string::npos, shown.find("bob")) << shown;
    EXPECT_NE(std::string::npos, shown.find("&lt;i&gt;see&lt;/i&gt; &lt;img src=x/&gt; you")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("<i>")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("<img")) << shown;
    EXPECT_EQ(2u, m_server.GetRelayedChatLines());
}

// A lobby chat line is relayed under the sender's own sign-in: one that
// claims another user's id is refused and reaches nobody.
TEST_F(LobbyScreensOnlineTest, AChatLineClaimingAnotherUserIsNotRelayed)
{
    ASSERT_NO_FATAL_FAILURE(SignIn(0));
    ASSERT_NO_FATAL_FAILURE(SignIn(1));
    ShowLobby(0);
    const size_t refused = m_server.GetRefusedLobbyRequests();
    game->SendLobbyChatMessage(game->GetGameId(), 2, "I am bob");
    ASSERT_TRUE(Pump([&] { return m_server.GetRefusedLobbyRequests() == refused + 1; }));
    game->SendLobbyChatMessage(game->GetGameId(), 1, "I am ann");
    ChatAdapter* lines = m_players[0].scene->GetChatHolder()->GetTab(0)->GetAdapter();
    ASSERT_TRUE(Pump([&] { return lines->GetCount() >= 1; }));
    Pump([] { return false; }, 10);
    ASSERT_EQ(1, lines->GetCount());
    EXPECT_NE(std::string::npos, std::string(lines->GetText(0).CStr()).find("I am ann"));
    EXPECT_EQ(1u, m_server.GetRelayedChatLines());
}

using LobbySceneShellTest = shelltest::ShellTest;

TEST_F(LobbySceneShellTest, ALobbyMadeWithoutAModelShowsTheGameObjects)
{
    ASSERT_NE(nullptr, game->GetLobbyData());
    RefPtr<MultiplayerLobbyV2> scene = ShowScene(new NullMultiplayerLobby);
    EXPECT_EQ(game->GetLobbyData(), scene->GetLobby());
    game->GetLobbyData()->OnNetMessage(lobbytest::Read<LobbyGetListResponse>(
                                           "{timestamp: \"5\", session_list: {open_sessions: [" +
                                           lobbytest::SessionYaml(5, 2, {2}) + "]}}")
                                           .Get());
    Frames(30, 16);
    EXPECT_EQ(1, scene->GetOpenAdapter()->GetCount());
    EXPECT_FALSE(scene->GetConnectionOverlay()->IsVisible());
    game->SetRootScene(nullptr);
    Frame(0);
}

}  // namespace
}  // namespace Duv

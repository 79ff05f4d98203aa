// From the main menu into the game's online lobby against the loopback
// server, by pointer input through the gesture router, with two programs:
// this one (ann) and a second one started as a process of its own (bob),
// each with its own game object, window-less screens and network client.
// Ann makes a session with changed settings (a closed seat, a range of
// ranks, the speed, started by hand), bob joins it from his open rows,
// both see its detail with their seats, chat in the lobby and in the
// session, ann starts it and both load it onto the table; back in the
// lobby both see their running rows follow the game: whose turn, bidding,
// the final results and the end, and the detail's leaders and colours.
//
// The two programs wait for each other through marker files in a folder
// they share; the server runs in this one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/text/Text.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/EventFactory.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/lobby/LinkLobbyHost.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/ui/lists/UIDropdown.h"
#include "framework/ui/widgets/WidgetShell.h"
#include "game/rules/player/Player.h"
#include "game/screens/lobby/CreateZovSessionDialog.h"
#include "game/screens/lobby/LobbyRows.h"
#include "game/screens/lobby/OnlineLobbyScene.h"
#include "game/screens/lobby/ZovLobbyChat.h"
#include "game/screens/lobby/ZovSessionDetail.h"
#include "game/screens/menu/AchievSyncDialog.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/panels/Avatar.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/LoopbackSessionChat.h"

extern char** environ;

namespace {

using Vesk::RefPtr;

constexpr char kPeerVariable[] = "CIV_LOBBY_PEER";
constexpr char kSessionName[] = "Ann's <i>table</i>";

// One person's program: the game object, whose link is a network client of
// the loopback account service and game server.
class LobbyPerson : public screentest::ScreenTest {
protected:
    void BeforeStart() override { Duv::SetWidgetClock([] { return s_clock; }); }
    void TearDown() override
    {
        if (game) {
            game->SetRootScene(nullptr);
            Frame();
            game->AttachServerLink(m_previousLink);
        }
        m_net = nullptr;
        m_http.reset();
        ScreenTest::TearDown();
        Duv::SetWidgetClock(nullptr);
    }
    // The game's link signs in at the account service (its certificate in PEM).
    void Connect(const std::string& accountService, const std::string& certificatePem)
    {
        std::ofstream(ram / "cacert.pem") << certificatePem;
        m_http = std::make_unique<Vesk::HttpRequestManager>();
        m_http->LoadCertificates("ram://cacert.pem");
        RefPtr<Duv::MessageFactory> factory(new Duv::MessageFactory);
        factory->RegisterEngineMessages();
        Vesk::NetClientSettings settings;
        settings.accountServiceUrl = accountService.c_str();
        m_envelope = std::make_unique<Vesk::MessageEnvelope>(factory.Get(), game->GetEventFactory());
        m_net = new Vesk::NetClient(game.Get(), m_http.get(), settings);
        m_net->SetCodec(m_envelope.get());
        m_net->SetEventFactory(game->GetEventFactory());
        m_previousLink = game->GetLink();
        game->AttachServerLink(m_net.Get());
        game->StartLobby();
        if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager(); hotkeys && !hotkeys->GetDefaultFontName())
            hotkeys->SetDefaultFontName("#merri");
    }
    // What the other end does between two frames (the server, in this program).
    virtual void ServiceOthers() {}
    // Network, models and frames until done.
    template <class Done>
    bool Pump(Done done, int rounds = 4000)
    {
        for (int i = 0; i < rounds; ++i) {
            m_http->Update();
            m_net->Update();
            ServiceOthers();
            s_clock += 16;
            Frame(16);
            if (done()) return true;
            usleep(1000);
        }
        return false;
    }
    // Frames until the fades of windows and lists are over (a fading window takes the taps).
    void Settle() { Pump([] { return false; }, 30); }
    void SignIn(const char* login)
    {
        RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin(login);
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        m_net->Login(account.Get(), 0);
        ASSERT_TRUE(Pump([&] { return m_net->IsConnected(); })) << login;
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
    Zov::MultiplayerLobbyV2* Lobby() { return dynamic_cast<Zov::MultiplayerLobbyV2*>(game->GetRootScene()); }
    // The main menu's online entry, by pointer; the lobby once its lists are in.
    void OpenLobbyFromTheMenu()
    {
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
        ASSERT_TRUE(Click(menu->GetButton("online_game")));
        ASSERT_TRUE(Pump([&] { return Lobby() && game->GetLobbyData()->AreListsReceived(); }));
        Settle();
    }
    // The shown row of a session in the list, once it is there.
    Duv::Component* RowOf(int32_t sessionId, bool open)
    {
        Zov::MultiplayerLobbyV2* lobby = Lobby();
        if (!lobby) return nullptr;
        Duv::SessionAdapter* adapter = open ? static_cast<Duv::SessionAdapter*>(lobby->GetOpenAdapter())
                                            : static_cast<Duv::SessionAdapter*>(lobby->GetRunningAdapter());
        const int32_t index = adapter->GetSessionIndexById(sessionId);
        Duv::LobbyList* list = open ? lobby->GetOpenList() : lobby->GetRunningList();
        return index < 0 ? nullptr : list->GetActiveView(index);
    }
    Zov::RunningZovSessionArea* RunningRow(int32_t sessionId)
    {
        return dynamic_cast<Zov::RunningZovSessionArea*>(RowOf(sessionId, false));
    }
    // The detail of the session, opened by a tap on its row.
    Zov::ZovSessionDetail* OpenDetail(int32_t sessionId, bool open)
    {
        Duv::Component* row = nullptr;
        if (!Pump([&] { return (row = RowOf(sessionId, open)) != nullptr; })) return nullptr;
        Settle();
        row = RowOf(sessionId, open);
        if (!Click(row)) return nullptr;
        Settle();
        auto* detail = dynamic_cast<Zov::ZovSessionDetail*>(Lobby()->GetSessionDetail());
        return detail && detail->GetSession()->sessionId == sessionId ? detail : nullptr;
    }
    // Types a line into the chat and sends it with "Send"; in a session's
    // tab once the server has told its chat group (as a person reads first).
    void Say(const char* text)
    {
        Duv::ChatHolder* chat = Lobby()->GetChatHolder();
        if (chat->GetCurrentTab() == 1) {
            const int32_t session = Lobby()->GetOpenSessionID();
            ASSERT_TRUE(Pump([&] { return game->GetLobbyScreenServices()->GetGroupOfSession(session) > 0; }))
                << "the session's chat group";
        }
        ASSERT_TRUE(Click(chat->GetInputBox()));
        Type(text);
        ASSERT_TRUE(Click(chat->GetSendButton()));
    }
    // A chat tab holds a line with the text.
    bool Heard(int32_t tab, const char* text)
    {
        Zov::MultiplayerLobbyV2* lobby = Lobby();
        Duv::ChatWidget* widget = lobby ? lobby->GetChatHolder()->GetTab(tab) : nullptr;
        if (!widget) return false;
        for (const Vesk::String& line : widget->GetAdapter()->GetTexts())
            if (std::string(line.CStr()).find(text) != std::string::npos) return true;
        return false;
    }
    // The open session's "Load Game", by pointer; true once its table is shown.
    bool LoadOntoTheTable(int32_t sessionId)
    {
        Zov::ZovSessionDetail* detail = nullptr;
        if (!Pump([&] {
                detail = Lobby() ? dynamic_cast<Zov::ZovSessionDetail*>(Lobby()->GetSessionDetail()) : nullptr;
                return detail && detail->GetLoadButton()->IsVisible();
            }))
            return false;
        Settle();
        if (!Click(detail->GetLoadButton())) return false;
        return Pump([&] {
            Vesk::BaseScene* root = game->GetRootScene();
            return game->GetSession() && game->GetSession()->GetSessionId() == sessionId && root &&
                   root->IsKindOf(Zov::kGameSceneTypeName);
        });
    }
    // From the table back to the lobby through the pause menu.
    void BackToTheLobby()
    {
        auto* table = dynamic_cast<Zov::GameScene*>(game->GetRootScene());
        ASSERT_TRUE(table);
        Zov::PauseScene* menu = table->GetPauseScene();
        ASSERT_TRUE(menu);
        ASSERT_TRUE(Click(menu->GetMenuButton()));
        ASSERT_TRUE(Pump([&] { return menu->IsMenuOpen(); }, 100));
        Settle();
        ASSERT_TRUE(Click(menu->GetMenuOrLobbyButton().area));
        ASSERT_TRUE(Pump([&] { return Lobby() != nullptr; }, 200));
        Settle();
    }
    // The running game's detail, once it shows ann's leader.
    Zov::ZovSessionDetail* DetailWithAnnsLeader(int32_t sessionId)
    {
        Zov::ZovSessionDetail* detail = OpenDetail(sessionId, false);
        if (!detail) return nullptr;
        const bool shown = Pump([&] {
            auto* ann = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(0));
            return ann && ann->GetPictureName() == Zov::Avatar::GetPicturePath("YORL_DRAVOK");
        });
        return shown ? detail : nullptr;
    }
    // A running row says the key, in the colour.
    bool RowSays(int32_t sessionId, const std::string& keyPrefix, Duv::Color4 colour)
    {
        Zov::RunningZovSessionArea* row = RunningRow(sessionId);
        if (!row || std::string(row->GetStatusKey().CStr()).rfind(keyPrefix, 0) != 0) return false;
        const Duv::Color4 shown = Duv::Color4::Unpack(row->GetStatusLabel()->GetTextObject().GetColour());
        return shown.r == colour.r && shown.g == colour.g && shown.b == colour.b;
    }

    std::unique_ptr<Vesk::HttpRequestManager> m_http;
    std::unique_ptr<Vesk::MessageEnvelope> m_envelope;
    RefPtr<Vesk::NetClient> m_net;
    Vesk::ServerLink* m_previousLink = nullptr;
};

// The rows' status colours (darkened to read on the rows' paper).
constexpr Duv::Color4 kBlue{38, 92, 140, 255}, kBlack{0, 0, 0, 255}, kGreen{0, 100, 0, 255}, kGrey{50, 50, 50, 255};

// The folder the two programs share, and its marker files.
struct Meeting {
    std::filesystem::path dir;
    void Mark(const char* name) const { std::ofstream(dir / name) << "1"; }
    bool Marked(const char* name) const { return std::filesystem::exists(dir / name); }
    std::string Read(const char* name) const
    {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// --- ann's program, with the server --------------------------------------------------------------

class OnlineLobbyTest : public LobbyPerson {
protected:
    const char* const m_logins[2] = {"ann", "bob"};

    void SetUp() override
    {
        LobbyPerson::SetUp();
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        m_events = new Vesk::BaseEventFactory;
        m_serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, m_events.Get());
        m_server.UseEnvelope(m_serverEnvelope.get(), m_events.Get());
        m_server.AddService(m_chat);
        for (int i = 0; i < 2; ++i) m_keys[i] = m_server.IssueToken(i + 1, m_logins[i]);
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(
            m_certificate, civtest::SignInHandler({std::begin(m_logins), std::end(m_logins)},
                                                  {std::begin(m_keys), std::end(m_keys)}, m_server.Port()));
        ASSERT_TRUE(m_https->Ok());
        Connect(m_https->BaseUrl(), m_certificate.certificatePem);
    }
    void TearDown() override
    {
        if (m_peer > 0) {
            kill(m_peer, SIGKILL);
            waitpid(m_peer, nullptr, 0);
        }
        LobbyPerson::TearDown();
        m_https.reset();
        if (!m_meeting.dir.empty()) std::filesystem::remove_all(m_meeting.dir);
    }
    void ServiceOthers() override
    {
        m_server.Service();
        if (m_peer > 0 && waitpid(m_peer, &m_peerStatus, WNOHANG) == m_peer) m_peer = -1;
    }
    // Bob's program: this test program again, running the peer's test.
    void StartPeer()
    {
        m_meeting.dir = std::filesystem::path(ram.Path()) / "meeting";
        std::filesystem::create_directories(m_meeting.dir);
        std::ofstream(m_meeting.dir / "service") << m_https->BaseUrl();
        std::ofstream(m_meeting.dir / "cacert.pem") << m_certificate.certificatePem;
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) variables.push_back(*e);
        variables.push_back(std::string(kPeerVariable) + "=" + m_meeting.dir.string());
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=OnlineLobbyPeer.*";
        char* argv[] = {self.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (m_meeting.dir / "peer.log").string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        ASSERT_EQ(0, posix_spawn(&m_peer, self.c_str(), &actions, nullptr, argv, envp.data()));
        posix_spawn_file_actions_destroy(&actions);
    }
    // Serves until bob's program marked the step (it tells why it did not).
    ::testing::AssertionResult Await(const char* marker, int rounds = 8000)
    {
        if (Pump([&] { return m_meeting.Marked(marker) || m_peer < 0; }, rounds) && m_meeting.Marked(marker))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "bob's program did not reach \"" << marker << "\""
                                             << (m_peer < 0 ? " (it ended)" : "") << "; its log:\n"
                                             << m_meeting.Read("peer.log");
    }
    int32_t FindSession(const char* name) const
    {
        for (int32_t id = 100; id < 120; ++id)
            if (const auto* s = m_server.FindLobbySession(id); s && s->name == name) return id;
        return -1;
    }
    // Ann's new session through the dialog, every change by pointer.
    void CreateTheSession()
    {
        ASSERT_TRUE(Click(Lobby()->GetNewGameButton()));
        Settle();
        auto* dialog = dynamic_cast<Zov::CreateZovSessionDialog*>(Lobby()->GetCreateDialog());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(dialog->IsShown());
        auto pick = [&](Duv::UIDropdown* dropdown, int32_t row) {
            ASSERT_TRUE(Click(dropdown));
            ASSERT_TRUE(dropdown->IsOpen());
            Settle();
            ASSERT_TRUE(Click(dropdown->GetList()->GetActiveView(row)));
            Settle();
            EXPECT_EQ(row, dropdown->GetList()->GetSelectedIndex());
        };
        pick(dialog->GetSlotDropdown(3), 3);   // the fourth seat closed
        pick(dialog->GetSpeedDropdown(), 3);   // "asyncFaster" for a rank below 10
        pick(dialog->GetStartDropdown(), 1);   // started by its owner
        ASSERT_TRUE(Click(dialog->GetRankButton()));
        Settle();
        Zov::RangeSelectionDialog* ranks = dialog->GetRankRangeDialog();
        ASSERT_TRUE(ranks && ranks->IsShown());
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(ranks->GetUpperPicker()->GetMinusButton()));
        EXPECT_EQ(47, ranks->GetUpper());
        ASSERT_TRUE(Click(ranks->GetSubmitButton()));
        Settle();
        ASSERT_TRUE(Click(dialog->GetNameBox()));
        Type(kSessionName);
        ASSERT_TRUE(Click(dialog->GetSubmitButton()));
    }

    civtest::TestCertificate m_certificate;
    civtest::LoopbackGameServer m_server;
    std::shared_ptr<civtest::LoopbackSessionChat> m_chat = std::make_shared<civtest::LoopbackSessionChat>();
    Vesk::ConnectionKeys m_keys[2];
    RefPtr<Vesk::BaseEventFactory> m_events;
    std::unique_ptr<Vesk::MessageEnvelope> m_serverEnvelope;
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    Meeting m_meeting;
    pid_t m_peer = -1;
    int m_peerStatus = 0;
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
    ASSERT_NO_FATAL_FAILURE(SignIn("ann"));
    ASSERT_NO_FATAL_FAILURE(OpenLobbyFromTheMenu());
    ASSERT_TRUE(Click(Lobby()->GetBackButton()));
    ASSERT_TRUE(Pump([&] { return game->GetRootScene()->IsKindOf(Zov::kMenuSceneTypeName); }, 20));
}

TEST_F(OnlineLobbyTest, TwoPeopleMakeJoinChatStartAndFollowAGameFromTheirLobbies)
{
    ASSERT_NO_FATAL_FAILURE(StartPeer());
    ASSERT_NO_FATAL_FAILURE(SignIn("ann"));
    ASSERT_NO_FATAL_FAILURE(OpenLobbyFromTheMenu());
    ASSERT_NO_FATAL_FAILURE(CreateTheSession());
    int32_t id = -1;
    ASSERT_TRUE(Pump([&] { return (id = FindSession(kSessionName)) > 0; }));
    const civtest::LoopbackGameServer::LobbySession* made = m_server.FindLobbySession(id);
    EXPECT_EQ(3, made->maxPlayers) << "the fourth seat is closed";
    EXPECT_EQ(47, made->maxRank);
    EXPECT_FALSE(made->autostart);
    ASSERT_TRUE(made->settings);
    EXPECT_EQ(Vesk::String("asyncFaster"), made->settings->GetString("speed", ""));
    EXPECT_FALSE(made->settings->Has("user_4"));
    std::ofstream(m_meeting.dir / "session") << id;
    m_meeting.Mark("a-created");

    // Ann's own session opens its detail; bob joins from his open rows.
    ASSERT_TRUE(Pump([&] { return Lobby()->GetOpenSessionID() == id; }));
    ASSERT_TRUE(Await("b-lobby-chat"));
    EXPECT_TRUE(Pump([&] { return Heard(0, "hello from bob"); })) << "the lobby's line reaches ann";
    ASSERT_TRUE(Await("b-joined"));
    Zov::ZovSessionDetail* detail = nullptr;
    ASSERT_TRUE(Pump([&] {
        detail = dynamic_cast<Zov::ZovSessionDetail*>(Lobby()->GetSessionDetail());
        if (!detail || detail->GetRowCount() < 2) return false;
        auto* second = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(1));
        return second && second->GetNameText() == Vesk::String("bob");
    })) << "ann sees bob in the second seat";
    EXPECT_EQ(3, detail->GetRowCount()) << "two seats taken and one optional";
    EXPECT_EQ(Vesk::String("ann"), dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(0))->GetNameText());

    // The session's chat: bob's line, then ann's answer.
    ASSERT_TRUE(Pump([&] { return Heard(1, "ready when you are"); })) << "bob's session line";
    ASSERT_NO_FATAL_FAILURE(Say("let's start"));
    ASSERT_TRUE(Await("b-session-chat"));
    EXPECT_EQ(0u, m_chat->GetRefused());

    // Ann starts it; both load it onto their tables.
    ASSERT_TRUE(Pump([&] { return detail->GetStartButton()->IsVisible(); }));
    Settle();
    ASSERT_TRUE(Click(detail->GetStartButton()));
    ASSERT_TRUE(LoadOntoTheTable(id)) << "ann's table";
    RefPtr<Zov::GameSession> session = game->GetSession();
    EXPECT_TRUE(session->IsOnline());
    ASSERT_EQ(2u, session->GetSeatedPlayers().size());
    EXPECT_EQ(1, session->GetLocalGamePlayer()->m_userId) << "ann's seat is played here";
    ASSERT_TRUE(Await("b-at-table"));

    // Back in the lobby: ann's turn, timed, in blue with her timer.
    ASSERT_NO_FATAL_FAILURE(BackToTheLobby());
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-you-", kBlue); })) << "ann's own turn";
    EXPECT_TRUE(RunningRow(id)->GetTimerLabel()->IsVisible());
    EXPECT_TRUE(RunningRow(id)->GetTimer()->running);
    m_meeting.Mark("a-own-turn");

    // The detail of the running game: each seat in its colour, ann's leader.
    m_server.SetLobbySetting(id, "leaders", "{\"1\":\"YORL_DRAVOK\",\"2\":\"\"}");
    Zov::ZovSessionDetail* running = DetailWithAnnsLeader(id);
    ASSERT_TRUE(running) << "ann's leader";
    EXPECT_NE(0, running->GetSeatColour(1));
    EXPECT_NE(0, running->GetSeatColour(2));
    EXPECT_NE(running->GetSeatColour(1), running->GetSeatColour(2));
    m_meeting.Mark("a-leaders");
    ASSERT_TRUE(Await("b-detail"));

    // Bob bids: ann sees another's bid in black.
    m_server.SetLobbyTurn(id, {2});
    m_server.SetLobbySetting(id, "situation", "2");
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-bid", kBlack); })) << "bob bids";
    EXPECT_NE(std::string::npos, std::string(RunningRow(id)->GetStatusLabel()->GetText().CStr()).find("bob"));
    EXPECT_FALSE(RunningRow(id)->GetTimerLabel()->IsVisible()) << "no timer on another's turn";
    m_meeting.Mark("a-bid");
    ASSERT_TRUE(Await("b-bid"));

    // The final results, then the end of the game.
    m_server.SetLobbySetting(id, "situation", "8");
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-final-results", kGreen); }));
    m_meeting.Mark("a-final");
    ASSERT_TRUE(Await("b-final"));
    m_server.FinishLobbySession(id);
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-game-over", kGrey); }));
    m_meeting.Mark("a-over");
    ASSERT_TRUE(Await("b-done"));
    ASSERT_TRUE(Pump([&] { return m_peer < 0; }, 4000)) << "bob's program ends";
    EXPECT_TRUE(WIFEXITED(m_peerStatus) && WEXITSTATUS(m_peerStatus) == 0) << m_meeting.Read("peer.log");
}

// --- bob's program -------------------------------------------------------------------------------

class OnlineLobbyPeer : public LobbyPerson {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv(kPeerVariable);
        if (!dir || !*dir) GTEST_SKIP() << "the second program of OnlineLobbyTest, started by it";
        m_meeting.dir = dir;
        LobbyPerson::SetUp();
        Connect(m_meeting.Read("service"), m_meeting.Read("cacert.pem"));
    }
    // Plays on until ann's program marked the step.
    bool Await(const char* marker) { return Pump([&] { return m_meeting.Marked(marker); }, 20000); }

    Meeting m_meeting;
};

TEST_F(OnlineLobbyPeer, BobJoinsFromTheOpenRowsChatsAndFollowsTheGame)
{
    ASSERT_NO_FATAL_FAILURE(SignIn("bob"));
    ASSERT_NO_FATAL_FAILURE(OpenLobbyFromTheMenu());
    ASSERT_TRUE(Await("a-created"));
    const int32_t id = std::stoi(m_meeting.Read("session"));
    ASSERT_NO_FATAL_FAILURE(Say("hello from bob"));
    m_meeting.Mark("b-lobby-chat");

    // The open row shows ann's session, its name as text.
    Zov::ZovSessionDetail* detail = OpenDetail(id, true);
    ASSERT_TRUE(detail) << "bob opens ann's session from his open rows";
    auto* row = dynamic_cast<Zov::OpenZovSessionArea*>(RowOf(id, true));
    ASSERT_TRUE(row);
    EXPECT_NE(std::string::npos, std::string(row->GetNameLabel()->GetText().CStr()).find("&lt;i&gt;"));
    EXPECT_TRUE(row->GetStartIcon()->IsVisible()) << "started by its owner";
    EXPECT_FALSE(row->GetSlotBox(3)->IsVisible()) << "three seats";
    ASSERT_TRUE(detail->GetJoinButton()->IsVisible());
    ASSERT_TRUE(Click(detail->GetJoinButton()));
    ASSERT_TRUE(Pump([&] {
        Duv::MultiplayerSession* s = game->GetLobbyData()->FindSession(id);
        if (!s || !s->HasUser(2) || !Lobby()->GetSessionDetail()) return false;
        auto* panel = dynamic_cast<Zov::ZovSessionDetail*>(Lobby()->GetSessionDetail());
        if (!panel || panel->GetRowCount() < 2) return false;
        auto* second = dynamic_cast<Zov::Avatar*>(panel->GetRowAvatar(1));
        return second && second->GetNameText() == Vesk::String("bob");
    })) << "bob sees himself seated";
    m_meeting.Mark("b-joined");
    ASSERT_NO_FATAL_FAILURE(Say("ready when you are"));
    // A player's line reaches the mark-up escaped.
    ASSERT_TRUE(Pump([&] { return Heard(1, "let&apos;s start"); }, 20000)) << "ann's answer in the session's chat";
    m_meeting.Mark("b-session-chat");

    // Ann starts the game: bob loads it too.
    ASSERT_TRUE(LoadOntoTheTable(id));
    Zov::Player* me = game->GetSession()->GetLocalGamePlayer();
    ASSERT_TRUE(me);
    EXPECT_EQ(2, me->m_userId) << "bob's seat is played here";
    m_meeting.Mark("b-at-table");
    ASSERT_TRUE(Await("a-own-turn"));
    ASSERT_NO_FATAL_FAILURE(BackToTheLobby());
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-", kBlack); })) << "ann's turn, in black";
    EXPECT_NE(std::string::npos, std::string(RunningRow(id)->GetStatusLabel()->GetText().CStr()).find("ann"));
    EXPECT_FALSE(RunningRow(id)->GetTimerLabel()->IsVisible());

    ASSERT_TRUE(Await("a-leaders"));
    Zov::ZovSessionDetail* running = DetailWithAnnsLeader(id);
    ASSERT_TRUE(running) << "ann's leader for bob too";
    EXPECT_NE(running->GetSeatColour(1), running->GetSeatColour(2));
    m_meeting.Mark("b-detail");

    ASSERT_TRUE(Await("a-bid"));
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-you-bid", kBlue); })) << "bob's own bid";
    EXPECT_TRUE(RunningRow(id)->GetTimerLabel()->IsVisible()) << "his own timed turn";
    m_meeting.Mark("b-bid");
    ASSERT_TRUE(Await("a-final"));
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-final-results", kGreen); }));
    m_meeting.Mark("b-final");
    ASSERT_TRUE(Await("a-over"));
    ASSERT_TRUE(Pump([&] { return RowSays(id, "gs-game-over", kGrey); }));
    m_meeting.Mark("b-done");
}

}  // namespace

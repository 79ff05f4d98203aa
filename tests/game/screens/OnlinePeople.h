#pragma once
// People playing online against the loopback server, each a program of his
// own: this test program holds the server and one person, and starts others
// as processes of their own (the same test program, running a peer's test),
// each with its own game object, window-less screens and network client.
// The programs wait for each other through marker files in a folder they
// share.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/EventFactory.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "framework/ui/widgets/WidgetShell.h"
#include "game/screens/lobby/OnlineLobbyScene.h"
#include "game/screens/menu/AchievSyncDialog.h"
#include "game/screens/menu/MenuScene.h"
#include "tests/game/screens/ScreenFixture.h"
#include "tests/support/LoopbackServer.h"

extern char** environ;

namespace online {

using Vesk::RefPtr;

// The folder the programs share, and its marker files.
struct Meeting {
    std::filesystem::path dir;
    void Mark(const char* name) const { std::ofstream(dir / name) << "1"; }
    bool Marked(const char* name) const { return std::filesystem::exists(dir / name); }
    void Write(const char* name, const std::string& text) const { std::ofstream(dir / name) << text; }
    std::string Read(const char* name) const
    {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The program with the server: the account service on the loopback HTTPS
// server, the game server speaking the real envelope with the services a
// test adds, a token for each login (user i + 1), and the other people's
// programs it starts. A person's fixture holds one and services it between
// its frames (ServiceOthers).
// The programs and the server share one machine, and a busy one stalls a
// program for many seconds while it loads a scene; the server lives in the
// first program and answers only between its frames. Connections here
// outlast such stalls (the real limits drop a peer after 7 to 15 s).
inline constexpr uint32_t kStallMinimumMs = 120000;
inline constexpr uint32_t kStallMaximumMs = 240000;
// How long one program waits for another's next step.
inline constexpr double kPeerWaitSeconds = 180;

class ServerHost {
public:
    ~ServerHost()
    {
        for (auto& [name, peer] : m_peers)
            if (peer > 0) {
                kill(peer, SIGKILL);
                waitpid(peer, nullptr, 0);
            }
        m_https.reset();
        if (!m_meeting.dir.empty()) std::filesystem::remove_all(m_meeting.dir);
    }
    // The server's services are added before the people sign in.
    ::testing::AssertionResult Start(const std::vector<std::string>& logins,
                                     const std::vector<std::shared_ptr<civtest::LoopbackService>>& services)
    {
        m_certificate = civtest::TestCertificate::Make("127.0.0.1");
        m_events = new Vesk::BaseEventFactory;
        m_serverEnvelope = std::make_unique<Vesk::MessageEnvelope>(nullptr, m_events.Get());
        m_server.UseEnvelope(m_serverEnvelope.get(), m_events.Get());
        m_server.SetPeerTimeouts(kStallMinimumMs, kStallMaximumMs);
        for (const auto& service : services) m_server.AddService(service);
        std::vector<Vesk::ConnectionKeys> keys;
        for (size_t i = 0; i < logins.size(); ++i) keys.push_back(m_server.IssueToken(int32_t(i + 1), logins[i]));
        // Signing in is what no other route takes.
        m_routes->Add("", civtest::SignInHandler(logins, keys, m_server.Port()));
        m_https = std::make_unique<civtest::LoopbackHttpsServer>(m_certificate,
                                                                 civtest::LoopbackHttpsRoutes::Of(m_routes));
        if (!m_https->Ok()) return ::testing::AssertionFailure() << "the account service did not start";
        return ::testing::AssertionSuccess();
    }
    // One step of the server; peers that ended are noted.
    void Service()
    {
        m_server.Service();
        for (auto& [name, peer] : m_peers)
            if (peer > 0 && waitpid(peer, &m_peerStatus[name], WNOHANG) == peer) peer = -1;
    }
    // Another person's program: this test program again, running the tests
    // the filter names, told the meeting folder through the variable.
    ::testing::AssertionResult StartPeer(const std::string& name, const std::string& filter, const char* variable,
                                         const std::string& folder)
    {
        if (m_meeting.dir.empty()) {
            m_meeting.dir = std::filesystem::path(folder) / "meeting";
            std::filesystem::create_directories(m_meeting.dir);
            m_meeting.Write("service", m_https->BaseUrl());
            m_meeting.Write("cacert.pem", m_certificate.certificatePem);
        }
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) variables.push_back(*e);
        variables.push_back(std::string(variable) + "=" + m_meeting.dir.string());
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string option = "--gtest_filter=" + filter;
        char* argv[] = {self.data(), option.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = (m_meeting.dir / (name + ".log")).string();
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return ::testing::AssertionFailure() << name << "'s program did not start";
        m_peers[name] = pid;
        m_peerStatus[name] = 0;
        return ::testing::AssertionSuccess();
    }
    bool HasEnded(const std::string& peer) { return m_peers[peer] < 0; }
    // Why a peer did not reach a marker, with its log.
    ::testing::AssertionResult Missed(const std::string& peer, const char* marker)
    {
        return ::testing::AssertionFailure() << peer << "'s program did not reach \"" << marker << "\""
                                             << (HasEnded(peer) ? " (it ended)" : "") << "; its log:\n"
                                             << m_meeting.Read((peer + ".log").c_str());
    }
    ::testing::AssertionResult EndedWell(const std::string& peer)
    {
        const int status = m_peerStatus[peer];
        if (HasEnded(peer) && WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << peer << "'s program did not end well; its log:\n"
                                             << m_meeting.Read((peer + ".log").c_str());
    }
    std::string ServiceUrl() const { return m_https->BaseUrl(); }
    const std::string& CertificatePem() const { return m_certificate.certificatePem; }
    civtest::LoopbackGameServer& GetServer() { return m_server; }
    // The account service's pages besides the sign-in, added before Start.
    civtest::LoopbackHttpsRoutes& GetRoutes() { return *m_routes; }
    const Meeting& GetMeeting() const { return m_meeting; }

private:
    civtest::TestCertificate m_certificate;
    civtest::LoopbackGameServer m_server;
    RefPtr<Vesk::BaseEventFactory> m_events;
    std::unique_ptr<Vesk::MessageEnvelope> m_serverEnvelope;
    std::shared_ptr<civtest::LoopbackHttpsRoutes> m_routes = std::make_shared<civtest::LoopbackHttpsRoutes>();
    std::unique_ptr<civtest::LoopbackHttpsServer> m_https;
    Meeting m_meeting;
    std::map<std::string, pid_t> m_peers;
    std::map<std::string, int> m_peerStatus;
};

// The side of a program a ServerHost started: it meets the host in the
// folder the variable names; none when run on its own (the test skips then).
struct PeerSide {
    explicit PeerSide(const char* variable)
    {
        const char* dir = std::getenv(variable);
        if (dir && *dir) meeting.dir = dir;
    }
    bool IsStarted() const { return !meeting.dir.empty(); }
    Meeting meeting;
};

// One person's program: the game object, whose link is a network client of
// the loopback account service and game server.
class OnlinePerson : public screentest::ScreenTest {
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
        settings.timeoutMinimum = kStallMinimumMs;
        settings.timeoutMaximum = kStallMaximumMs;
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
    // What the other end does between two frames (the server, in its program).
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
    // Waits on another program go by the clock, not by frames: a busy
    // machine slows the programs unequally.
    template <class Done>
    bool PumpFor(Done done, double seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline)
            if (Pump(done, 1)) return true;
        return false;
    }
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
    // The host's side: serves until the peer's program marked the step.
    ::testing::AssertionResult Await(ServerHost& host, const std::string& peer, const char* marker,
                                     double seconds = kPeerWaitSeconds)
    {
        if (PumpFor([&] { return host.GetMeeting().Marked(marker) || host.HasEnded(peer); }, seconds) &&
            host.GetMeeting().Marked(marker))
            return ::testing::AssertionSuccess();
        return host.Missed(peer, marker);
    }
    ::testing::AssertionResult AwaitEnd(ServerHost& host, const std::string& peer)
    {
        PumpFor([&] { return host.HasEnded(peer); }, kPeerWaitSeconds);
        return host.EndedWell(peer);
    }
    // A peer's side: plays on until the host's program marked the step.
    bool Await(const Meeting& meeting, const char* marker)
    {
        return PumpFor([&] { return meeting.Marked(marker); }, kPeerWaitSeconds);
    }
    // The main menu's online entry, by pointer; the lobby once its lists are in.
    void OpenLobbyFromTheMenu()
    {
        auto* menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
        ASSERT_TRUE(Click(menu->GetButton("online_game")));
        ASSERT_TRUE(Pump([&] { return Lobby() && game->GetLobbyData()->AreListsReceived(); }));
        Settle();
    }

    std::unique_ptr<Vesk::HttpRequestManager> m_http;
    std::unique_ptr<Vesk::MessageEnvelope> m_envelope;
    RefPtr<Vesk::NetClient> m_net;
    Vesk::ServerLink* m_previousLink = nullptr;
};

}  // namespace online

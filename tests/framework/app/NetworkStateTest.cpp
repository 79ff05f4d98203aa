// The game object's network state driven by a fake client: logins, lost
// connections and takeovers, sessions the server sends or resumes, server
// queries and lobby events, files from the server, linked accounts.
#include <cstring>

#include "engine/core/Config.h"
#include "framework/app/game/Reconnector.h"
#include "framework/app/scenes/PopupScene.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessages.h"
#include "framework/lobby/MultiplayerSession.h"
#include "framework/app/scenes/ReconnectScene.h"
#include "framework/ui/core/Label.h"
#include "tests/framework/app/ShellFixture.h"

namespace {

using namespace shelltest;

// A message known only by its type name (and the session it is about).
class NamedMessage : public Vesk::NetMessage {
public:
    // The type pointer is kept, not copied, so it has to outlive the message. The tests pass the
    // framework's type name constants.
    NamedMessage(const char* type, int32_t session) : m_type(type) { sessionId = session; }
    const char* GetTypeName() const override { return m_type; }
    bool IsKindOf(const char* typeName) const override { return std::strcmp(typeName, m_type) == 0; }

private:
    const char* m_type;
};

// A query message as the server sends it; the data is YAML.
RefPtr<Vesk::NetMessageConfig> Query(const char* query, const char* dataYaml)
{
    // The query name and the parsed data go into the body under separate keys, so a test can hand
    // over a list as well as a mapping.
    RefPtr<Vesk::NetMessageConfig> message(new Vesk::NetMessageConfig(-1, 0));
    message->GetBody()->Set("query", new Vesk::ConfigScalar(query));
    message->GetBody()->Set("data", Vesk::ParseYaml(dataYaml));
    return message;
}

// A server configuration message: {"data": start configuration}.
RefPtr<Vesk::Config> StartConfig(const char* yaml)
{
    RefPtr<Vesk::Config> message(new Vesk::ConfigMapping);
    message->Set("data", Vesk::ParseYaml(yaml));
    return message;
}

// The lobby scene, which takes the lines for its chat tab.
class LobbyScene : public TestScene, public Duv::LobbyLineTarget {
public:
    bool IsKindOf(const char* typeName) const override
    {
        // This compares the pointers, not the text, so it matches only when the caller passes this
        // very constant. Other names go to the base scene.
        return typeName == Duv::kMultiplayerLobbyTypeName || TestScene::IsKindOf(typeName);
    }
    // The text is copied, so the collected lines stay valid after the call.
    void ShowChatTab(const Vesk::String& line) override { lines.push_back(line.CStr()); }
    std::vector<std::string> lines;
};

// The text of the notice shown now, or "".
std::string ShownNotice(Duv::Game& game)
{
    // Gives an empty string in three cases: no popup scene, no notice shown, or a notice without a
    // label among its direct children. Otherwise the first such label counts.
    Duv::PopupScene* popups = game.GetPopupScene();
    Duv::Area* notice = popups ? popups->GetShownNotice() : nullptr;
    if (!notice) return "";
    for (const auto& child : notice->GetChildren())
        if (child->IsKindOf(Duv::kBMLabelTypeName)) return static_cast<Duv::BMLabel*>(child.Get())->GetText().CStr();
    return "";
}

// The start of a live session in which the local user plays as a guest.
// A session as the server describes it to the lobby: the local user (id 7)
// a member unless the text says otherwise.
RefPtr<Duv::MultiplayerSession> LobbySession(const std::string& yaml, int32_t list)
{
    RefPtr<Vesk::Config> data = Vesk::ParseYaml(yaml.c_str());
    return RefPtr<Duv::MultiplayerSession>(new Duv::MultiplayerSession(data, list));
}

// The lobby tells that a live session the local user plays in starts.
RefPtr<Vesk::DataEvent> LiveSessionStarts(int32_t sessionId = 0, const char* name = "", const char* extra = "")
{
    // The owner is user 8 and the local user 7 is only a member. The extra text is placed right
    // before the closing brace, so it must begin with a comma, as in ", state: 2".
    const std::string yaml = "{sessionID: " + std::to_string(sessionId) + ", ownerID: 8, name: '" + name +
                             "', is_live: true, users: [{userID: 7, login: ann}, {userID: 8, login: bob}]" + extra + "}";
    return RefPtr<Vesk::DataEvent>(new Duv::LobbySessionEvent(Duv::kLobbySessionMoved, LobbySession(yaml, Duv::kListRunning)));
}

class NetworkTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The id 7 is the local user in the YAML texts of this file, so the ownership and
        // membership checks depend on it.
        link.account->userId = 7;
        lobby = game->GetLobbyData();
        ASSERT_NE(nullptr, lobby);
    }
    // The lobby of the local user (id 7), signed in.
    void SignInToTheLobby()
    {
        lobby->OnLogin(link.account.Get());
        // Signing in to the lobby may leave entries of its own, so both records are emptied and a
        // test sees only what follows.
        link.log.clear();
        link.queries.clear();
    }
    // A lobby event as the lobby model hands it to its listeners.
    void Tell(Vesk::DataEvent* event) { game->OnDataEvent(RefPtr<Vesk::DataEvent>(event), lobby); }

    // A plain pointer obtained from the game in SetUp, not a reference that keeps the lobby data
    // alive.
    Duv::LobbyData* lobby = nullptr;
};

TEST_F(NetworkTest, WhileWaitingForASessionLoginDoesNothing)
{
    game->OnSessionLoadRequested(5);
    EXPECT_TRUE(game->IsWaitingForSession());
    ASSERT_NE(nullptr, game->GetReconnectScene()) << "the overlay shows while the client waits";
    EXPECT_TRUE(game->GetReconnectScene()->IsDialogOnLoss());
    EXPECT_TRUE(game->GetReconnectScene()->IsHoldingInput());
    // The log is emptied after the wait has begun, so the check below concerns the login alone.
    link.log.clear();
    game->Login(nullptr);
    EXPECT_TRUE(link.log.empty());
    // A lost connection ends the wait, and the same Login() call that did nothing before now
    // reaches the link.
    game->OnDisconnected();
    EXPECT_FALSE(game->IsWaitingForSession());
    game->Login(nullptr);
    EXPECT_EQ(Log{"login ann"}, link.log) << "the active profile's account";
    services.offline = true;
    game->Login(nullptr);
    EXPECT_EQ("login none", link.log.back()) << "an offline profile signs in without its account";
}

TEST_F(NetworkTest, ATakeoverByAnotherClientStopsReconnectionUntilReconnectNow)
{
    RefPtr<NamedMessage> takeover(new NamedMessage(Duv::kDisconnectByOtherClientMsgTypeName, -1));
    EXPECT_TRUE(game->OnNetMessage(takeover));
    EXPECT_EQ(Log{"disconnect"}, link.log);
    EXPECT_EQ(1, Count(log, "taken over"));
    EXPECT_TRUE(game->GetReconnector()->IsHeld());
    link.log.clear();
    // Sixty frames of one second give the reconnector a full minute in which to try, and the hold
    // must outlast it.
    Frames(60, 1000);
    EXPECT_TRUE(link.log.empty()) << "a minute later still disconnected";
    // An explicit request lifts the hold and signs in at once, with no further frame needed.
    game->ReconnectNow();
    EXPECT_EQ(Log{"login ann"}, link.log);
    EXPECT_FALSE(game->GetReconnector()->IsHeld());
}

TEST_F(NetworkTest, WithoutAutomaticReconnectionReconnectNowSignsInAtOnce)
{
    game->autoReconnect = false;
    // Connected, or a sign-in under way: nothing is started anew.
    for (int32_t state : {Vesk::kNetConnected, Vesk::kNetLoggingIn}) {
        link.state = state;
        game->ReconnectNow();
        EXPECT_TRUE(link.log.empty()) << state;
    }
    link.state = Vesk::kNetOffline;
    game->ReconnectNow();
    EXPECT_EQ(Log{"login ann"}, link.log);
}

TEST_F(NetworkTest, LoginAnswersSetTheProfileAndTheFlags)
{
    // Result 2 appears twice to show that the linked flag decides: a linked profile goes offline,
    // an unlinked one does not. Result 3 leaves the profile online and marks the client as
    // outdated.
    const struct {
        int32_t result;
        bool linked;
        bool offline;
        bool outdated;
    } cases[] = {{1, true, false, false}, {2, true, true, false}, {2, false, false, false},
                 {5, true, true, false},  {6, true, true, false}, {3, true, false, true}};
    for (const auto& c : cases) {
        services.linked = c.linked;
        // The previous case may have set the profile offline, so the flag is put back each time.
        // The game's outdated flag is not reset here, so a case added after result 3 would rely on
        // the game to clear it.
        services.offline = false;
        // Starting from 99 shows that the call itself writes -1, meaning no session to load,
        // instead of leaving the value untouched.
        int32_t toLoad = 99;
        game->OnLoggedIn(c.result, &toLoad);
        EXPECT_EQ(-1, toLoad) << c.result;
        EXPECT_EQ(c.offline, services.offline) << c.result;
        EXPECT_EQ(c.outdated, game->IsClientOutdated()) << c.result;
        EXPECT_EQ("save", services.log.back()) << "the profiles are saved in any case";
    }
}

TEST_F(NetworkTest, ASuccessfulLoginReloadsTheRequestedSession)
{
    services.offline = true;
    services.storeUser = 4242;
    link.account->userId = 31;
    // The request stays open until the login is answered, and OnLoggedIn then returns 9 as the
    // session to load.
    game->OpenOnlineSession(9);
    EXPECT_EQ((Log{"load 9"}), link.log);
    EXPECT_EQ(1, Count(log, "loading scene 9"));
    services.log.clear();
    int32_t toLoad = -1;
    game->OnLoggedIn(4, &toLoad);
    EXPECT_EQ(9, toLoad);
    EXPECT_TRUE(game->IsWaitingForSession()) << "the reload is asked for";
    EXPECT_NE(nullptr, game->GetReconnectScene());
    // The exact order matters: the account is assigned and saved first, then the offline mark is
    // removed and the profile is saved again.
    EXPECT_EQ((Log{"assign", "save", "offline off", "save"}), services.log);
    Vesk::Config* connect = link.LastQuery("connect_gamecenter");
    EXPECT_EQ(nullptr, connect) << "an offline profile links nothing";

    // The second half signs in with no profile at all. One is created first, and since it is not
    // offline, the store user gets linked this time.
    services.hasProfile = false;
    services.log.clear();
    // The disconnect drops the request for session 9. Without it the next login could report 9
    // again instead of -1.
    game->OnDisconnected();
    game->OnLoggedIn(0, &toLoad);
    EXPECT_EQ(-1, toLoad);
    EXPECT_EQ("new profile", services.log.front());
    connect = link.LastQuery("connect_gamecenter");
    ASSERT_NE(nullptr, connect) << "a signed-in store user is linked to the account";
    EXPECT_STREQ("jex", connect->GetString("service", "").CStr());
    EXPECT_STREQ("4242", connect->GetString("account", "").CStr());
    // The default "?" tells an empty display name apart from a missing one.
    EXPECT_STREQ("", connect->GetString("display", "?").CStr());
    EXPECT_EQ(31, connect->GetInt("userID", 0));
    // The link is recorded on the local account too, not only sent to the server.
    ASSERT_NE(nullptr, link.account->FindLinkedService(Vesk::kServiceJex));
    EXPECT_STREQ("4242", link.account->FindLinkedService(Vesk::kServiceJex)->id.CStr());
}

TEST_F(NetworkTest, OpeningASessionIsRefusedWhileAnotherIsAskedForOrWithoutAnAccount)
{
    game->OpenOnlineSession(9);
    // The request for 9 is still open, so 10 is refused and does not replace it.
    game->OpenOnlineSession(10);
    EXPECT_EQ(Log{"load 9"}, link.log);
    // Ending the first request leaves the missing account as the only reason for the refusal that
    // follows.
    game->OnDisconnected();
    link.log.clear();
    services.account.Reset();
    game->OpenOnlineSession(10);
    EXPECT_TRUE(link.log.empty());
    EXPECT_FALSE(game->IsSessionRequested());
}

TEST_F(NetworkTest, ALostConnectionClearsTheWaitsAndTellsTheOnlineSession)
{
    RefPtr<TestScene> scene = ShowScene();
    RefPtr<ShellSession> session = StartSession(8);
    session->SetOnline(true);
    session->AddSeat(0, 100, "ann");
    session->AddSeat(1, 101, "bob");
    // A current online session and a request for another one exist at the same time, so the
    // disconnect has to deal with both.
    game->OpenOnlineSession(9);
    game->OnDisconnected();
    EXPECT_EQ(1, Count(log, "connection lost")) << "the session asked for is lost";
    EXPECT_FALSE(game->IsSessionRequested());
    EXPECT_EQ(1, scene->disconnects);
    // Each of the two seats gets its own status with zeros, so the session learns that neither
    // player is connected.
    EXPECT_EQ(1, sessionLog.Count("LobbyStatus 0 0 0 0"));
    EXPECT_EQ(1, sessionLog.Count("LobbyStatus 1 0 0 0"));
}

TEST_F(NetworkTest, AStartConfigurationBuildsASessionThatTheNextSceneInstalls)
{
    // Set beforehand so that the check below shows the start configuration clearing it.
    lobby->outOfTime = true;
    game->OnServerConfig(StartConfig("{sessionID: 12, seed: 5, sessionName: duel}"));
    EXPECT_FALSE(lobby->outOfTime) << "no out-of-time notice waits for the lobby any more";
    // The start configuration is for session 12. A message about 13 is not taken, while the same
    // message about 12 is.
    RefPtr<NamedMessage> other(new NamedMessage(Duv::kPuppetMasterMsgTypeName, 13));
    EXPECT_FALSE(game->OnNetMessage(other)) << "a puppet-master message about another session";
    RefPtr<NamedMessage> master(new NamedMessage(Duv::kPuppetMasterMsgTypeName, 12));
    EXPECT_TRUE(game->OnNetMessage(master));
    Frame();
    // The puppet-master message was delivered before the frame, yet its line must come between the
    // creation of the session and the applied configuration.
    EXPECT_EQ((Log{"create session 12", "puppet master session", "config applied"}), log);
    ASSERT_NE(nullptr, game->GetPendingSession());
    EXPECT_TRUE(game->GetPendingSession()->IsOnline());
    // A new session catches up with the start data's list (empty here): nothing is resumed.
    EXPECT_TRUE(static_cast<ShellSession*>(game->GetPendingSession())->loads.empty());
    EXPECT_FALSE(game->GetPendingSession()->IsReplaying());
    EXPECT_EQ(1, link.LastQuery("set_client_online_state")->GetInt("client_online_state", -1));
    EXPECT_EQ(nullptr, game->GetPendingStartConfig());

    // The built session only waits until a scene is shown. That scene makes it the current one and
    // empties the pending place.
    ShowScene();
    EXPECT_EQ(nullptr, game->GetPendingSession());
    ASSERT_NE(nullptr, game->GetCurrentSession());
    EXPECT_EQ(12, game->GetCurrentSession()->GetSessionId());
}

TEST_F(NetworkTest, AStartConfigurationWithoutSessionIdWaits)
{
    game->OnServerConfig(StartConfig("{sessionName: duel}"));
    // Without an id no session can be built, so the configuration must survive the frames unused
    // instead of being dropped.
    Frames(3, 33);
    EXPECT_TRUE(log.empty());
    EXPECT_NE(nullptr, game->GetPendingStartConfig());
}

TEST_F(NetworkTest, TheCurrentSessionResumesFromTheServerAsTheAnswerSays)
{
    struct Case {
        bool waiting;
        const char* config;
        int loadAnswer;
        std::vector<bool> loads;
        Log links;
        Log hooks;
    };
    // With a reload under way, an answer the session accepts releases the held messages. Without
    // one, the answer is not loaded and the client disconnects. An error goes to the hook without
    // a load. When the load returns 3, it has been tried once and the session is then built anew.
    const Case cases[] = {
        {true, "{sessionID: 12, seed: 5, loadTimeStamp: 7}", ShellSession::kFrameworkLoad, {true}, {"release held"},
         {}},
        {false, "{sessionID: 12, seed: 5}", 0, {}, {"clear kept", "disconnect"}, {}},
        {true, "{sessionID: 12, seed: 5, error: stale}", 0, {}, {"clear kept"}, {"load error"}},
        {true, "{sessionID: 12, seed: 5}", 3, {true}, {"clear kept"}, {"create session 12", "config applied"}},
    };
    for (const Case& c : cases) {
        RefPtr<ShellSession> session = StartSession(12);
        session->loadAnswer = c.loadAnswer;
        link.Connect();
        // A value other than -1 is set so that the reset in the rebuilt case can be seen.
        link.lastMessage = 40;
        // The reload is requested only in the waiting cases, and this is what separates an awaited
        // answer from an unexpected one.
        if (c.waiting) game->OnSessionLoadRequested(12);
        EXPECT_EQ(c.waiting, session->IsReloadPending());
        // Both logs are emptied after the preparation, so connecting and asking for the load do
        // not count towards the expected lines.
        link.log.clear();
        log.clear();
        game->OnServerConfig(StartConfig(c.config));
        Frame(0);
        EXPECT_EQ(c.loads, session->loads) << c.config;
        EXPECT_EQ(c.links, link.log) << c.config << " waiting " << c.waiting;
        EXPECT_EQ(c.hooks, log) << c.config;
        EXPECT_FALSE(game->IsWaitingForSession());
        EXPECT_FALSE(session->IsReloadPending());
        if (!c.loads.empty()) {
            EXPECT_EQ(nullptr, game->GetReconnectScene()) << "the overlay goes with a resume";
        }
        if (c.loadAnswer == 3) {
            EXPECT_EQ(-1, link.lastMessage) << "the rebuilt session starts from the first message";
        }
        // The session and the overlay are removed, so the next case starts from a fresh session
        // 12.
        game->SetEventSession(nullptr, true);
        game->CloseReconnectScene();
    }
}

// Own moves the client still holds from before a reconnect: a reloaded list
// that also moves a seat this client plays is refused, and the session is
// built anew from it with those moves dropped; a list that does not mix with
// them is applied and the moves go out behind it.
TEST_F(NetworkTest, OwnMovesHeldOverAReconnectGoOutBehindTheReloadedListOrItIsBuiltAnew)
{
    struct Case {
        int32_t sender;  // the seat that sent the list's event
        Log links;
        Log hooks;
    };
    // Seat 0 is played by this client and seat 1 is not. An event from seat 0 therefore clashes
    // with the held moves, and one from seat 1 leaves them free to go out.
    const Case cases[] = {
        {0, {"clear kept"}, {"create session 12", "config applied"}},
        {1, {"release held"}, {}},
    };
    for (const Case& c : cases) {
        RefPtr<ShellSession> session = StartSession(12);
        // The session would accept the load in both cases, so the different outcomes come from the
        // sender alone.
        session->loadAnswer = ShellSession::kFrameworkLoad;
        session->AddSeat(0, 7, "ann")->m_localControl = 1;
        session->AddSeat(1, 8, "bob")->m_localControl = 0;
        link.Connect();
        link.lastMessage = 40;
        // Marks the link as holding own moves; without them there would be nothing for the
        // reloaded list to clash with.
        link.held = true;
        game->OnSessionLoadRequested(12);
        link.log.clear();
        log.clear();
        RefPtr<Vesk::EventChatMessage> move(new Vesk::EventChatMessage);
        move->text = "hi";
        move->senderPlayerId = c.sender;
        // The list is built as a real event list, not as YAML text, so that its event carries a
        // sender the framework can compare with the local seats.
        RefPtr<Vesk::Config> data = civtest::ServerList(41, {move.Get()});
        data->Set("sessionID", new Vesk::ConfigScalar(12));
        data->Set("seed", new Vesk::ConfigScalar(5));
        data->Set("loadTimeStamp", new Vesk::ConfigScalar(7));
        RefPtr<Vesk::Config> message(new Vesk::ConfigMapping);
        message->Set("data", data);
        game->OnServerConfig(message);
        Frame(0);
        EXPECT_EQ(c.links, link.log) << "sender " << c.sender;
        EXPECT_EQ(c.hooks, log) << "sender " << c.sender;
        game->SetEventSession(nullptr, true);
        game->CloseReconnectScene();
    }
}

TEST_F(NetworkTest, LobbyLinesReachOnlyTheLobbyAndTheirNamesAreEscaped)
{
    // Eight entries give six lines. The unknown identifier "weather" and the entry without an
    // identifier are skipped and do not stop the rest.
    RefPtr<Vesk::NetMessageConfig> info = Query("server_lobby_info",
                                               "messages:\n"
                                               "  - {identifier: user_rank_update, user_login: '<b>x', user_rank: 5}\n"
                                               "  - {identifier: session_started, session_name: 'S&1'}\n"
                                               "  - {identifier: session_finished, session_name: s, winner_login: w}\n"
                                               "  - {identifier: quick_duel_searching, user_login: q, rank_low: 1, "
                                               "rank_high: 9}\n"
                                               "  - {identifier: user_in_lobby, user_login: u}\n"
                                               "  - {identifier: lobby_chat, login: a, msg: '<i>hi</i>', userID: 4}\n"
                                               "  - {identifier: weather}\n"
                                               "  - {user_login: nobody}\n");
    // The message counts as handled even when the scene shown takes no lobby lines. The exact list
    // checked later also shows that those lines are not kept for a lobby opened afterwards.
    RefPtr<TestScene> elsewhere = ShowScene();
    EXPECT_TRUE(game->OnNetMessage(info));

    RefPtr<LobbyScene> lobby = ShowScene(new LobbyScene);
    EXPECT_TRUE(game->OnNetMessage(info));
    // Only the values from the server are escaped, so "<b>x" turns into "&lt;b&gt;x" while the
    // colour markup around the chat name stays as markup.
    const std::vector<std::string> expected = {
        "&lt;b&gt;x reached rank 5",
        "Session S&amp;1 started",
        "w won session s",
        "q is looking for quickDuel opponent between ranks 1 and 9",
        "u is in lobby",
        "<div color='ff8000'>a</div>: &lt;i&gt;hi&lt;/i&gt;",
    };
    EXPECT_EQ(expected, lobby->lines);

    // The table's texts take the place of the built-in ones. In the second, [s1] stands for the
    // winner and [s] for the session, so a translation may put them in either order. The file has
    // to exist before the table is created.
    civtest::WriteFile(rom / "lobbyEN.yaml", "info_UserInLobby: '[s] waits'\ninfo_SessionFinished: '[s1] beat all in [s]'\n");
    game->CreateStringTable("lobbyStrings", "lobby", "EN", "EN");
    lobby->lines.clear();
    // The batch query is read in the same way as the single one, and names put into a translated
    // text are escaped as well.
    game->OnNetMessage(Query("server_lobby_info_batch", "messages:\n  - {identifier: user_in_lobby, user_login: '<u>'}\n"
                                                       "  - {identifier: session_finished, session_name: s, winner_login: w}\n"));
    EXPECT_EQ((std::vector<std::string>{"&lt;u&gt; waits", "w beat all in s"}), lobby->lines);
}

TEST_F(NetworkTest, FilesFromTheServerStayInTheirFolder)
{
    // Only the plain name is written. The others try a parent folder, subfolders with both kinds
    // of slash, a scheme prefix, an absolute path, a drive letter and the bare parent name.
    game->OnNetMessage(Query("receive_files",
                             "- {fileName: ok.txt, fileData: fine}\n"
                             "- {fileName: ../escaped.txt, fileData: bad}\n"
                             "- {fileName: sub/inner.txt, fileData: bad}\n"
                             "- {fileName: 'sub\\inner2.txt', fileData: bad}\n"
                             "- {fileName: 'ram://top.txt', fileData: bad}\n"
                             "- {fileName: /tmp/absolute.txt, fileData: bad}\n"
                             "- {fileName: 'c:drive.txt', fileData: bad}\n"
                             "- {fileName: '..', fileData: bad}\n"));
    // The accepted file shows that the refused entries after it are turned down one by one, not
    // because the whole message failed.
    EXPECT_EQ("fine", civtest::ReadFile(ram / "server_files/ok.txt"));
    // Each path is looked up where it would land if the name were joined to a folder unchecked,
    // both in server_files and in the folder above.
    for (const char* path : {"../escaped.txt", "server_files/sub/inner.txt", "server_files/sub", "top.txt",
                             "server_files/c:drive.txt", "escaped.txt"})
        EXPECT_FALSE(civtest::FileExists(ram / path)) << path;
    EXPECT_FALSE(civtest::FileExists(ram.Path() + "/../escaped.txt"));
}

TEST_F(NetworkTest, LobbyEventsBecomeNoticesAndOpenLiveSessions)
{
    SignInToTheLobby();
    // Eve joins the local user's open live game, which is full now.
    RefPtr<Duv::MultiplayerSession> own = LobbySession(
        "{sessionID: 3, ownerID: 7, name: 'a&b', maxPlayers: 2, is_live: true, users: [{userID: 7, login: ann}, "
        "{userID: 9, login: '<b>eve'}]}",
        Duv::kListOpen);
    // The event names the user who joined, here the last one in the list. The first is the local
    // owner.
    Tell(new Duv::LobbyLiveSessionJoinEvent(own, own->users.back()));
    EXPECT_EQ("User &lt;b&gt;eve joind to your live game: a&amp;b and game is now full!", ShownNotice(*game));
    // Another's session tells the local user nothing.
    RefPtr<Duv::MultiplayerSession> other = LobbySession(
        "{sessionID: 4, ownerID: 8, name: c, maxPlayers: 4, is_live: true, users: [{userID: 8, login: bob}]}",
        Duv::kListOpen);
    // Taken after the first notice, so the later checks count only what is added from here on.
    const size_t queued = game->GetPopupScene()->GetQueueLength();
    Tell(new Duv::LobbyLiveSessionJoinEvent(other, other->users.back()));
    EXPECT_EQ(queued, game->GetPopupScene()->GetQueueLength());

    Tell(LiveSessionStarts(77, "duel").Get());
    EXPECT_TRUE(game->IsGameStartTimerArmed());
    EXPECT_EQ(77, game->GetLiveSessionToOpen());
    // The first start queued one notice and armed the timer. The repeated one must add neither a
    // notice nor a new countdown, so the length has grown by one in total.
    Tell(LiveSessionStarts(77, "duel").Get());
    EXPECT_EQ(queued + 1, game->GetPopupScene()->GetQueueLength()) << "an armed timer takes no second start";
    link.log.clear();
    // 49 frames of 100 ms make 4900 ms, just short of the delay. The single frame after them
    // reaches 5000 ms and triggers the load.
    Frames(49, 100);
    EXPECT_TRUE(link.log.empty());
    Frame(100);
    EXPECT_EQ(Log{"load 77"}, link.log) << "five seconds later the session is asked for";
    EXPECT_EQ(0, game->GetLiveSessionToOpen());

    // A status event about the local user's own id is copied into the account, both the state 1
    // and the session 6.
    RefPtr<Duv::LobbyUserEvent> status(new Duv::LobbyUserEvent(Duv::kLobbyUserStatus, 7));
    status->onlineState = 1;
    status->onlineSessionId = 6;
    Tell(status.Get());
    EXPECT_EQ(1, link.account->onlineStatus);
    EXPECT_EQ(6, link.account->statusValue);
}

TEST_F(NetworkTest, ASessionStartOfOnesOwnOrAFinishedSessionOpensNothing)
{
    SignInToTheLobby();
    // Each case changes one condition of a start that would arm the timer: the owner, the state,
    // the kind of event, the membership or the list. A failure therefore points to the one check
    // that is missing.
    const struct {
        const char* what;
        RefPtr<Vesk::DataEvent> event;
    } cases[] = {
        {"his own", RefPtr<Vesk::DataEvent>(new Duv::LobbySessionEvent(
                        Duv::kLobbySessionMoved,
                        LobbySession("{sessionID: 5, ownerID: 7, is_live: true, users: [{userID: 7, login: ann}]}",
                                     Duv::kListRunning)))},
        {"finished", LiveSessionStarts(5, "x", ", state: 2")},
        {"another change", RefPtr<Vesk::DataEvent>(new Duv::LobbySessionEvent(
                               Duv::kLobbySessionTurns,
                               LobbySession("{sessionID: 5, ownerID: 8, is_live: true, users: [{userID: 7, login: ann}]}",
                                            Duv::kListRunning)))},
        {"without him", RefPtr<Vesk::DataEvent>(new Duv::LobbySessionEvent(
                            Duv::kLobbySessionMoved,
                            LobbySession("{sessionID: 5, ownerID: 8, is_live: true, users: [{userID: 8, login: bob}]}",
                                         Duv::kListRunning)))},
        {"still open", RefPtr<Vesk::DataEvent>(new Duv::LobbySessionEvent(
                           Duv::kLobbySessionMoved,
                           LobbySession("{sessionID: 5, ownerID: 8, is_live: true, users: [{userID: 7, login: ann}]}",
                                        Duv::kListOpen)))},
    };
    for (const auto& c : cases) {
        Tell(c.event.Get());
        EXPECT_FALSE(game->IsGameStartTimerArmed()) << c.what;
    }
    // This start meets all the conditions, so only the switch keeps the timer unarmed. The notice
    // still appears, and the empty session name leaves two spaces in its text.
    game->autoOpenLiveSessions = false;
    Tell(LiveSessionStarts().Get());
    EXPECT_FALSE(game->IsGameStartTimerArmed()) << "shown, not opened";
    EXPECT_EQ("Game  will start in few seconds", ShownNotice(*game));
}

TEST_F(NetworkTest, TheTurnNoticeNamesTheSessionOrAnyRunningGame)
{
    // With an empty name there is nothing to put in the text, so the general wording is used. The
    // data is kept for later reading either way.
    game->OnNetMessage(Query("user_online_games_info", "{on_turn_sessionID: 4, on_turn_session_name: ''}"));
    EXPECT_EQ("Your turn started in one of your running games.", ShownNotice(*game));
    ASSERT_NE(nullptr, game->GetOnlineGamesInfo());
    EXPECT_EQ(4, game->GetOnlineGamesInfo()->GetInt("on_turn_sessionID", 0));

    const size_t queued = game->GetPopupScene()->GetQueueLength();
    // The lobby knows session 4 as a live one still open.
    RefPtr<Duv::LobbyNewSessionUpdate> open(new Duv::LobbyNewSessionUpdate);
    // The session belongs to user 8 and is still open, which is what makes the lobby's knowledge
    // of it silence the notice.
    open->ReadFromConfig(Vesk::ParseYaml("{sessionID: 4, sess_type: 0, sess_config: {sessionID: 4, ownerID: 8, "
                                         "is_live: true, users: [{userID: 8, login: bob}]}}"));
    lobby->OnNetMessage(open.Get());
    ASSERT_TRUE(lobby->FindSession(4));
    game->OnNetMessage(Query("user_online_games_info", "{on_turn_sessionID: 4, on_turn_session_name: x}"));
    // Session 5 becomes the current one, so the player already has it in front of him and needs no
    // notice about its turn.
    StartSession(5);
    game->OnNetMessage(Query("user_online_games_info", "{on_turn_sessionID: 5, on_turn_session_name: x}"));
    game->OnNetMessage(Query("user_online_games_info", "{on_turn_sessionID: 0}"));
    EXPECT_EQ(queued, game->GetPopupScene()->GetQueueLength()) << "an open live game, the current one, none";
    // Session 6 is neither known to the lobby nor current, so it does queue a notice. That shows
    // the three silent cases were not silent for some general reason.
    game->OnNetMessage(Query("user_online_games_info", "{on_turn_sessionID: 6, on_turn_session_name: '<x>'}"));
    EXPECT_EQ(queued + 1, game->GetPopupScene()->GetQueueLength());
}

TEST_F(NetworkTest, APushNotificationOpensItsSession)
{
    // The value of u is itself YAML in quotes, so it is read twice: first to get the text
    // "{sessionID: 31}" and then to get 31 from it.
    game->OnPushNotification("u: '{sessionID: 31}'");
    EXPECT_EQ(Log{"load 31"}, link.log);
    // The request for 31 would otherwise block any further one, and the checks below would pass
    // for the wrong reason.
    game->OnDisconnected();
    link.log.clear();
    game->pushNotificationsEnabled = false;
    game->OnPushNotification("u: '{sessionID: 32}'");
    // Notifications are switched on again so that the empty and the malformed text are refused for
    // their content and not by the switch.
    game->pushNotificationsEnabled = true;
    game->OnPushNotification("");
    game->OnPushNotification("not yaml: [");
    EXPECT_TRUE(link.log.empty());
}

TEST_F(NetworkTest, LinkedAccountsAreUploadedOnceAtATime)
{
    // Without a store user there is no linked account, so not even an empty list is posted.
    game->UploadConnectedAccounts();
    EXPECT_EQ(0, Count(services.log, "post /connected_accounts.php")) << "nothing to upload";
    services.storeUser = 12345;
    link.serverName = "test";
    game->UploadConnectedAccounts();
    // The first upload has not been answered yet, so the second call posts nothing.
    game->UploadConnectedAccounts();
    EXPECT_EQ(1, Count(services.log, "post /connected_accounts.php"));
    ASSERT_EQ(2u, services.formFields.size());
    EXPECT_STREQ("accounts", services.formFields[0].first.CStr());
    // The store user's number is sent as text inside a list, one entry for each linked account.
    EXPECT_STREQ("[{\"account\":\"12345\",\"service\":\"jex\"}]", services.formFields[0].second.CStr());
    EXPECT_STREQ("server", services.formFields[1].first.CStr());
    EXPECT_STREQ("test", services.formFields[1].second.CStr());

    // The body is a valid list of one, so only the status 500 can be the reason to drop it. The
    // answer also has to come before the next upload, which would be refused while this one is
    // open.
    services.reply(500, "[1]");
    EXPECT_EQ(0, Count(log, "accounts reply 1")) << "a failed request is dropped";
    game->UploadConnectedAccounts();
    // The request succeeded, but its body is a mapping instead of a list, so it does not reach the
    // hook either.
    services.reply(200, "{\"not\": \"a list\"}");
    game->UploadConnectedAccounts();
    services.reply(200, "[{\"service\": \"jex\"}, {\"service\": \"steam\"}]");
    // Only the last answer is passed on, and 2 is the number of its entries.
    EXPECT_EQ(Log{"accounts reply 2"}, log);
}

TEST_F(NetworkTest, NewsDataIsKeptInItsFile)
{
    game->OnNetMessage(Query("url_news_data", "{url: 'https://news.example/', count: 2}"));
    // Reading the file back, not the message, shows that the data was really written. The default
    // 0 differs from the stored 2, so a lost field would be noticed.
    RefPtr<Vesk::Config> news = Vesk::Config::LoadBinaryFile(Duv::kNewsDataFile, 1);
    ASSERT_TRUE(news);
    EXPECT_EQ(2, news->GetInt("count", 0));
}

TEST_F(NetworkTest, ThePopupTappedEventReachesTheGamesHook)
{
    RefPtr<Vesk::Config> data(new Vesk::ConfigMapping);
    data->Set("name", new Vesk::ConfigScalar("liveSessionJoin"));
    // The event comes with no sender, so it has to be recognised by its own type and not by where
    // it came from.
    game->OnDataEvent(new Duv::PopupTapedEvent(data), nullptr);
    EXPECT_EQ(Log{"popup tapped liveSessionJoin"}, log);
}

}  // namespace

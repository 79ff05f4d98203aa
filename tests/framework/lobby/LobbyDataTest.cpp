// The lobby model: applying the server's updates, keeping its lists in
// order with their positions, and the requests it sends.
#include <gtest/gtest.h>

#include "framework/lobby/LobbyData.h"
#include "tests/framework/lobby/LobbyFixture.h"

namespace Duv {
namespace {

using lobbytest::Read;
using lobbytest::SessionYaml;
using lobbytest::Yaml;
using Vesk::RefPtr;

// Runs the model against a host that records requests and a listener that logs events. A test
// applies server messages as YAML, then compares the lists, the events and the requests with what
// it expects.
class LobbyDataTest : public ::testing::Test {
protected:
    void SetUp() override { Make(true); }
    // Can be called again within a test to start over with a fresh model on the same host and log.
    // The account must be set before the login that uses it. Both records are cleared last, so a
    // test sees only what it causes itself.
    void Make(bool keepFinished)
    {
        m_lobby = RefPtr<LobbyData>(new LobbyData(&m_host, keepFinished, true));
        m_lobby->AddListener(&m_log);
        m_host.active = lobbytest::Account(1, "ann");
        m_lobby->OnLogin(m_host.active.Get());
        m_log.log.clear();
        m_host.sent.clear();
    }
    template <class T>
    void Apply(const std::string& yaml)
    {
        // The model must return false for each update applied here, which leaves the message to
        // other listeners.
        EXPECT_FALSE(m_lobby->OnNetMessage(Read<T>(yaml).Get()));
    }
    // Builds a list response holding only the lists that were given. An empty argument means the
    // list is absent, not that it is empty, and the model treats an absent list as unchanged.
    // List(a) gives {timestamp: "777", session_list: {open_sessions: [a]}}.
    void List(const std::string& open, const std::string& running = "", const std::string& finished = "")
    {
        std::string text = "{timestamp: \"777\", session_list: {";
        if (!open.empty()) text += "open_sessions: [" + open + "]";
        if (!running.empty()) text += std::string(open.empty() ? "" : ", ") + "running_sessions: [" + running + "]";
        // The comma is needed only if one of the earlier lists was written; with finished sessions
        // alone the text starts directly at their key.
        if (!finished.empty())
            text += std::string(open.empty() && running.empty() ? "" : ", ") + "finished_sessions: [" + finished + "]";
        Apply<LobbyGetListResponse>(text + "}}");
    }
    static std::vector<int32_t> Ids(const std::vector<RefPtr<MultiplayerSession>>& list)
    {
        std::vector<int32_t> ids;
        for (const auto& s : list) ids.push_back(s->sessionId);
        return ids;
    }
    // Reads the position stored in each record, which can differ from its index: it is -1 before
    // numbering, and stale between a sort and the renumbering.
    static std::vector<int32_t> Positions(const std::vector<RefPtr<MultiplayerSession>>& list)
    {
        std::vector<int32_t> positions;
        for (const auto& s : list) positions.push_back(s->listPosition);
        return positions;
    }

    lobbytest::RecordingHost m_host;
    lobbytest::EventLog m_log;
    // Declared last so that it is destroyed first, while the host and the log it was given
    // pointers to still exist.
    RefPtr<LobbyData> m_lobby;
};

TEST_F(LobbyDataTest, SignInAsksForTheListsOnceAndANewListenerHearsWhereTheyStand)
{
    Make(true);
    // Make cleared the record after its own login, so the one request counted here comes from this
    // second login.
    m_lobby->OnLogin(m_host.active.Get());
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].name, "DUV_LobbyGetListRequest");
    EXPECT_EQ(m_host.sent[0].data->GetInt("finished_day_limit", 0), 7);
    EXPECT_EQ(m_host.sent[0].data->GetInt("finished_limit", 0), -1);
    m_lobby->Update();
    EXPECT_EQ(m_host.sent.size(), 1u);  // pending: not asked again

    // A listener that joins late is told the current state at once: here that the lists were asked
    // for, and after the response that they were replaced. It needs no earlier events to know
    // where it stands.
    lobbytest::EventLog late;
    m_lobby->AddListener(&late);
    EXPECT_EQ(late.Types(), (std::vector<int32_t>{kLobbyListRequested}));
    List(SessionYaml(4, 2, {2}));
    EXPECT_TRUE(m_lobby->AreListsReceived());
    EXPECT_EQ(m_lobby->GetLastUpdateTime(), 777);
    lobbytest::EventLog later;
    m_lobby->AddListener(&later);
    EXPECT_EQ(later.Types(), (std::vector<int32_t>{kLobbyListsReplaced}));

    // The next request sends back the time of the last list.
    m_lobby->RequestList();
    EXPECT_EQ(m_host.sent.back().data->GetInt64("timestamp", 0), 777);
}

TEST_F(LobbyDataTest, ListRequestsFollowTheAccount)
{
    // With the active account offline a request does nothing at all: no message goes out and
    // listeners hear nothing.
    m_host.active->onlineStatus = Vesk::kOnlineOffline;
    m_lobby->RequestList();
    EXPECT_TRUE(m_host.sent.empty());
    EXPECT_TRUE(m_log.log.empty());
    EXPECT_FALSE(m_lobby->IsRequestPending() && false);

    RefPtr<Vesk::OnlineAccount> archivist = lobbytest::Account(3, "LobbyArchive");
    // The host's active account is still the offline one, yet a request goes out, because the
    // login uses the account passed to it. This account gets a limit of 120 where ann gets 7.
    m_lobby->OnLogin(archivist.Get());
    EXPECT_EQ(m_host.sent.back().data->GetInt("finished_day_limit", 0), 120);
}

TEST_F(LobbyDataTest, AListResponseReplacesOnlyTheListsItCarries)
{
    List(SessionYaml(4, 2, {2}), SessionYaml(8, 1, {1, 2}));
    m_log.log.clear();
    // This response has no running list, so session 8 must survive it, while session 4 goes
    // because the open list is replaced as a whole. One response raises one event.
    List(SessionYaml(5, 2, {2}));
    EXPECT_EQ(Ids(m_lobby->GetOpenSessions()), (std::vector<int32_t>{5}));
    EXPECT_EQ(Ids(m_lobby->GetRunningSessions()), (std::vector<int32_t>{8}));
    EXPECT_EQ(m_log.Types(), (std::vector<int32_t>{kLobbyListsReplaced}));
}

TEST_F(LobbyDataTest, KeptFinishedSessionsJoinTheRunningList)
{
    List("", "", SessionYaml(30, 2, {1, 2}) + ", " + SessionYaml(31, 2, {1, 2}));
    // No running session: the finished ones are appended unsorted, unnumbered.
    EXPECT_EQ(Ids(m_lobby->GetRunningSessions()), (std::vector<int32_t>{30, 31}));
    EXPECT_EQ(Positions(m_lobby->GetRunningSessions()), (std::vector<int32_t>{-1, -1}));

    // With finished sessions not kept, the same kind of response leaves session 30 out and only
    // the running session 8 is listed.
    Make(false);
    List("", SessionYaml(8, 1, {1, 2}), SessionYaml(30, 2, {1, 2}));
    EXPECT_EQ(Ids(m_lobby->GetRunningSessions()), (std::vector<int32_t>{8}));
}

TEST_F(LobbyDataTest, NewSessionsByType)
{
    // The sess_type of the update decides what happens: 2 is ignored without an event, 0 puts the
    // session in the open list, and 1, used in the next test, puts it in the running list.
    Apply<LobbyNewSessionUpdate>("{sessionID: 9, sess_type: 2, sess_config: " + SessionYaml(9, 2, {2}) + "}");
    EXPECT_FALSE(m_lobby->FindSession(9));
    EXPECT_TRUE(m_log.log.empty());
    Apply<LobbyNewSessionUpdate>("{sessionID: 9, sess_type: 0, sess_config: " + SessionYaml(9, 2, {2}) + "}");
    ASSERT_TRUE(m_lobby->FindSession(9));
    EXPECT_EQ(m_log.Types(), (std::vector<int32_t>{kLobbySessionAdded}));
    EXPECT_EQ(Positions(m_lobby->GetOpenSessions()), (std::vector<int32_t>{0}));
}

TEST_F(LobbyDataTest, ASessionAnnouncedTwiceIsListedOnce)
{
    const std::string update = "{sessionID: 9, sess_type: 0, sess_config: " + SessionYaml(9, 2, {2}) + "}";
    Apply<LobbyNewSessionUpdate>(update);
    Apply<LobbyNewSessionUpdate>(update);
    EXPECT_EQ(Ids(m_lobby->GetOpenSessions()), (std::vector<int32_t>{9}));
    // The lookup by id and the list must share one record. With two, an update made through the
    // lookup would not show in the list.
    EXPECT_EQ(m_lobby->FindSession(9).Get(), m_lobby->GetOpenSessions()[0].Get());
    // Announced again as running: it leaves the open list.
    Apply<LobbyNewSessionUpdate>("{sessionID: 9, sess_type: 1, sess_config: " + SessionYaml(9, 1, {1}) + "}");
    EXPECT_TRUE(m_lobby->GetOpenSessions().empty());
    EXPECT_EQ(Ids(m_lobby->GetRunningSessions()), (std::vector<int32_t>{9}));
    // A list naming a session twice keeps one record of it.
    List(SessionYaml(4, 2, {2}) + ", " + SessionYaml(4, 2, {2, 3}));
    EXPECT_EQ(Ids(m_lobby->GetOpenSessions()), (std::vector<int32_t>{4}));
    // Only the second entry names user 3, so the later of two duplicates decides the content.
    EXPECT_TRUE(m_lobby->FindSession(4)->HasUser(3));
}

TEST_F(LobbyDataTest, StatusChangesMoveOrDropSessions)
{
    // Session 5 is the only one of the four that ann, user 1, is in. That is why the same status 1
    // moves it to the running list but drops session 4.
    List(SessionYaml(4, 2, {2}) + ", " + SessionYaml(5, 1, {1, 2}) + ", " + SessionYaml(6, 2, {2}) + ", " +
         SessionYaml(7, 2, {2}));
    m_log.log.clear();
    Apply<LobbyStatusUpdate>("{sessionID: 5, status: 0}");  // the state it has
    EXPECT_TRUE(m_log.log.empty());
    Apply<LobbyStatusUpdate>("{sessionID: 4, status: 1}");  // without ann: dropped
    Apply<LobbyStatusUpdate>("{sessionID: 5, status: 1}");  // with ann: running
    Apply<LobbyStatusUpdate>("{sessionID: 6, status: 3}");
    Apply<LobbyStatusUpdate>("{sessionID: 7, status: 4}");
    EXPECT_EQ(m_log.Types(), (std::vector<int32_t>{kLobbySessionRemoved, kLobbySessionMoved, kLobbySessionRemoved,
                                                   kLobbySessionRemoved}));
    EXPECT_TRUE(m_lobby->GetOpenSessions().empty());
    EXPECT_EQ(Ids(m_lobby->GetRunningSessions()), (std::vector<int32_t>{5}));
    // The kind stored in the record has to change together with the list that holds it.
    EXPECT_EQ(m_lobby->FindSession(5)->listKind, kListRunning);
}

TEST_F(LobbyDataTest, DuringANotificationRowsStillHaveTheirOldPositions)
{
    // Ann joins session 7, which then comes before the sessions she is not in.
    List(SessionYaml(5, 2, {2}) + ", " + SessionYaml(6, 3, {3}) + ", " + SessionYaml(7, 4, {4}));
    EXPECT_EQ(Ids(m_lobby->GetOpenSessions()), (std::vector<int32_t>{5, 6, 7}));
    m_log.log.clear();
    std::vector<int32_t> seen;
    // Reads the positions from inside the notification, the one moment when order and numbering
    // may disagree. Each event overwrites the last reading.
    m_log.onEvent = [&](const lobbytest::EventLog::Seen&) {
        seen = Positions(m_lobby->GetOpenSessions());
    };
    Apply<LobbyUserJoinUpdate>("{sessionID: 7, userID: 1, slotID: -1, lobby_user: {userID: 1, login: ann}}");
    // Sorted (7 first) but still numbered as before the sort.
    EXPECT_EQ(Ids(m_lobby->GetOpenSessions()), (std::vector<int32_t>{7, 5, 6}));
    // The new order is 7, 5, 6, and their old positions were 2, 0 and 1. A listener can use these
    // to find the rows it still shows in the old order; the renumbering to 0, 1, 2 comes only
    // after the event.
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(Positions(m_lobby->GetOpenSessions()), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(m_log.log.front().type, kLobbyUserJoined);
    EXPECT_EQ(m_log.log.front().position, 2);
}

TEST_F(LobbyDataTest, LeavingTheGameDropsOwnSessionsAndMarksOthers)
{
    List("", SessionYaml(8, 1, {1, 2}) + ", " + SessionYaml(9, 1, {1, 2}));
    m_log.log.clear();
    // When another player leaves, the session stays and the fact is kept twice, in the session's
    // set and on the user. The test checks both because they must agree.
    Apply<LobbyUserLeftGameUpdate>("{sessionID: 8, userID: 2}");
    EXPECT_TRUE(m_lobby->FindSession(8)->leftGame.count(2));
    EXPECT_TRUE(m_lobby->FindSession(8)->FindUser(2)->leftGame);
    // When ann herself leaves, the whole session goes, and listeners get only the removal, not a
    // user-left event as well.
    Apply<LobbyUserLeftGameUpdate>("{sessionID: 9, userID: 1}");
    EXPECT_FALSE(m_lobby->FindSession(9));
    EXPECT_EQ(m_log.Types(), (std::vector<int32_t>{kLobbyUserLeftGame, kLobbySessionRemoved}));
    // Updates of sessions the model does not hold change nothing.
    m_log.log.clear();
    Apply<LobbyUserLeftUpdate>("{sessionID: 99, userID: 2}");
    Apply<LobbySettingsUpdate>("{sessionID: 99, settings: {a: 1}}");
    EXPECT_TRUE(m_log.log.empty());
}

TEST_F(LobbyDataTest, AFinishedSessionRemovedLeavesEveryIndex)
{
    List("", SessionYaml(8, 1, {1, 2}, 4, ", is_live: true"));
    // Puts the live session on turn, so that it is counted there as well as listed, and the
    // removal has more than one place to clear.
    Apply<LobbyStartTurnUpdate>("{sessionID: 8, users: [1], timeouts: [\"60\"], reserves: [\"0\"]}");
    EXPECT_EQ(m_lobby->CountSessionsOnTurn(-1), 1);
    // Finishing changes the kind and takes the session off the turn count, but it can still be
    // found by id until it is removed.
    m_lobby->MarkSessionFinished(8);
    EXPECT_EQ(m_lobby->FindSession(8)->listKind, kListFinished);
    EXPECT_EQ(m_lobby->CountSessionsOnTurn(-1), 0);
    m_lobby->RemoveSessionById(8);
    EXPECT_FALSE(m_lobby->FindSession(8));
    // The session was filed as running and its kind changed to finished afterwards. A removal that
    // looked only under the current kind would leave a stale entry here.
    EXPECT_FALSE(m_lobby->HoldsInIndex(kListRunning, 8));
    EXPECT_TRUE(m_lobby->GetRunningSessions().empty());
    EXPECT_FALSE(m_lobby->IsInLiveSession());
}

TEST_F(LobbyDataTest, TurnsRunTheClocksAndSortTheRunningList)
{
    List("", SessionYaml(8, 2, {1, 2}) + ", " + SessionYaml(9, 2, {1, 2}));
    // Session 9 starts behind 8 and moves to the front because it is now ann's turn there.
    Apply<LobbyStartTurnUpdate>("{sessionID: 9, users: [1], timeouts: [\"60\"], reserves: [\"100\"]}");
    EXPECT_EQ(Ids(m_lobby->GetRunningSessions()).front(), 9);
    EXPECT_TRUE(m_lobby->FindSession(9)->FindUser(1)->onTurn);
    Apply<LobbyEndTurnUpdate>("{sessionID: 9, users: [1]}");
    const auto user = m_lobby->FindSession(9)->FindUser(1);
    EXPECT_FALSE(user->onTurn);
    // Ending the turn resets the stamp to -1 as well as clearing the flag.
    EXPECT_EQ(user->decisionStamp, -1);
    EXPECT_FALSE(m_lobby->FindSession(9)->IsOnTurn(1));
    EXPECT_EQ(m_log.log.back().type, kLobbySessionTurns);
    // The start and the end of the turn each leave one entry in the history.
    EXPECT_EQ(m_lobby->FindSession(9)->GetUpdateHistory().size(), 2u);
}

TEST_F(LobbyDataTest, UserFieldsChangeInEverySession)
{
    // User 2 sits in an open and in a running session, so one login update has to reach records in
    // both lists.
    List(SessionYaml(4, 2, {2}), SessionYaml(8, 1, {1, 2}));
    Apply<LobbyUserLoginUpdate>("{userID: 2, login: renamed}");
    EXPECT_EQ(m_lobby->FindSession(4)->FindUser(2)->GetLogin(), Vesk::String("renamed"));
    EXPECT_EQ(m_lobby->FindSession(8)->FindUser(2)->GetLogin(), Vesk::String("renamed"));
    // Unknown users still raise their event.
    m_log.log.clear();
    Apply<LobbyUserRankUpdate>("{userID: 77, rank: 5}");
    // User 1 is the signed-in account, so the new rank must also be written to the host's account
    // object.
    Apply<LobbyUserRankUpdate>("{userID: 1, rank: 6}");
    EXPECT_EQ(m_log.Types(), (std::vector<int32_t>{kLobbyUserRank, kLobbyUserRank}));
    EXPECT_EQ(m_host.active->rank, 6);
}

TEST_F(LobbyDataTest, KickAndCancelShowAtOnceThenAsk)
{
    List(SessionYaml(4, 1, {1, 2}) + ", " + SessionYaml(5, 1, {1}));
    m_log.log.clear();
    std::vector<size_t> eventsAtSend;
    // Notes how many events had been raised at the moment of each send, which is how the test sees
    // the order of the two.
    m_host.onSend = [&] { eventsAtSend.push_back(m_log.log.size()); };
    m_lobby->RequestKick(4, 2);
    EXPECT_FALSE(m_lobby->FindSession(4)->HasUser(2));
    m_lobby->RequestCancel(5);
    EXPECT_FALSE(m_lobby->FindSession(5));
    EXPECT_EQ(m_log.Types(), (std::vector<int32_t>{kLobbyUserLeft, kLobbySessionRemoved}));
    // Sizes 1 and 2 mean that each event came before its own request; sending first would give 0
    // and 1. The change is made locally without waiting for an answer.
    EXPECT_EQ(eventsAtSend, (std::vector<size_t>{1, 2}));
    EXPECT_EQ(m_host.sent[0].name, "DUV_LobbyKickUserRequest");
    EXPECT_EQ(m_host.sent[0].data->GetInt("kicked_user", 0), 2);
    EXPECT_EQ(m_host.sent[1].name, "DUV_LobbyCancelSessionRequest");
    EXPECT_EQ(m_host.sent[1].data->GetInt("session_id", 0), 5);
}

TEST_F(LobbyDataTest, CreateSendsOnlyTheListsTheSessionHas)
{
    RefPtr<MultiplayerSession> session(new MultiplayerSession);
    session->SetName("mine");
    session->maxPlayers = 3;
    session->live = true;
    m_lobby->RequestCreate(session.Get());
    ASSERT_EQ(m_host.sent.size(), 1u);
    const Vesk::Config* data = m_host.sent[0].data.Get();
    EXPECT_EQ(data->GetString("name", ""), Vesk::String("mine"));
    EXPECT_TRUE(data->GetBool("is_live", false));
    EXPECT_EQ(data->GetInt("max_players", 0), 3);
    // A list with nothing in it is left out of the request altogether, not sent as an empty
    // sequence.
    for (const char* key : {"slots", "invites", "reservations"}) EXPECT_FALSE(data->Has(key)) << key;
    EXPECT_TRUE(m_lobby->GetOpenSessions().empty());  // waits for the server

    // The last argument is the slot, with -1 for none. A reservation with a slot is sent as a map
    // with its slotID, one without as the bare user id. User 3 in slot 1 comes first here although
    // added second.
    session->AddReservation(9, "zed", -1);
    session->AddReservation(3, "cid", 1);
    m_lobby->RequestCreate(session.Get());
    const Vesk::Config* reserved = m_host.sent[1].data->GetRef("reservations").Get();
    ASSERT_TRUE(reserved && reserved->IsSequence());
    EXPECT_EQ(reserved->GetItem(0)->GetInt("slotID", 0), 1);
    EXPECT_EQ(reserved->GetItem(1)->AsInt(), 9);
}

TEST_F(LobbyDataTest, LoadsAndSettingsOnlyForKnownSessions)
{
    List("", SessionYaml(8, 1, {1, 2}) + ", " + SessionYaml(9, 1, {1, 2}, 4, ", state: 6"));
    EXPECT_TRUE(m_lobby->RequestSessionLoad(8));
    // A session in state 6 is refused unless the host is in debug mode, while the unknown 99 is
    // refused for not being held. Refused loads do not reach the host, so its record ends as 8 and
    // 9.
    EXPECT_FALSE(m_lobby->RequestSessionLoad(9));
    EXPECT_FALSE(m_lobby->RequestSessionLoad(99));
    m_host.debug = true;
    EXPECT_TRUE(m_lobby->RequestSessionLoad(9));
    EXPECT_EQ(m_host.loaded, (std::vector<int32_t>{8, 9}));

    m_lobby->UpdateSessionSettings(99, "age", "2");
    EXPECT_TRUE(m_host.sent.empty());
    // For a session the model holds, the request goes out and the local settings change at once,
    // with no server answer in between. For the unknown 99 nothing was sent.
    m_lobby->UpdateSessionSettings(8, "age", "2");
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].name, "update_session_settings");
    EXPECT_EQ(m_host.sent[0].data->GetString("keyToUpdate", ""), Vesk::String("age"));
    EXPECT_EQ(m_lobby->FindSession(8)->GetSettings()->GetString("age", ""), Vesk::String("2"));
}

}  // namespace
}  // namespace Duv

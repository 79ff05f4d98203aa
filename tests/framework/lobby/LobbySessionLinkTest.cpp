// An online game's view of the lobby model: its users' clocks and presence,
// the events it follows and the settings it publishes.
#include <gtest/gtest.h>

#include "framework/lobby/LobbySessionLink.h"
#include "tests/framework/lobby/LobbyFixture.h"

namespace Duv {
namespace {

using lobbytest::Read;
using lobbytest::SessionYaml;
using Vesk::RefPtr;

TEST(LobbySessionLinkTest, TheGameReadsUsersAndEventsOfItsSession)
{
    lobbytest::RecordingHost host;
    host.active = lobbytest::Account(1, "ann");
    RefPtr<LobbyData> lobby(new LobbyData(&host, true, true));
    lobby->OnLogin(host.active.Get());
    lobby->OnNetMessage(Read<LobbyGetListResponse>("{session_list: {running_sessions: [" +
                                                   SessionYaml(8, 1, {1, 2}) + "]}}").Get());
    LobbySessionLink link(lobby.Get());
    EXPECT_EQ(link.GetProvider(), lobby.Get());
    EXPECT_TRUE(link.HasSession(8));
    EXPECT_FALSE(link.HasSession(9));

    // Keeps a reference to the newest event only, overwriting the one before it. Each Decode below
    // therefore has to follow the message whose event it is meant to read.
    struct Capture : Vesk::DataListener {
        void OnDataEvent(RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*) override { last = event; }
        RefPtr<Vesk::DataEvent> last;
    } capture;
    lobby->AddListener(&capture);
    // The lists run parallel to users: user 2 is put on turn with 90 of decision time and 300 of
    // reserve, both sent as strings.
    lobby->OnNetMessage(Read<LobbyStartTurnUpdate>("{sessionID: 8, users: [2], timeouts: [\"90\"], reserves: [\"300\"]}").Get());
    const LobbyEventInfo turn = link.Decode(capture.last.Get());
    EXPECT_EQ(turn.kind, LobbyEventInfo::kSessionUpdate);
    EXPECT_EQ(turn.sessionId, 8);
    EXPECT_TRUE(link.IsUserOnTurn(8, 2));
    LobbyUserEntry bob;
    ASSERT_TRUE(link.FindUser(8, 2, bob));
    EXPECT_EQ(bob.account.login, Vesk::String("u2"));
    EXPECT_EQ(bob.onTurn, 1);
    // No fake clock is installed here, so up to nine of the 90 may pass before this check. The
    // reserve can be compared exactly, because it does not run while decision time is left.
    EXPECT_GT(bob.remainingDecisionTime, 80);
    EXPECT_EQ(bob.remainingReserve, 300);
    EXPECT_EQ(link.GetUsers(8).size(), 2u);
    // User 3 is not among the session's two users, so the lookup reports failure through its
    // result.
    EXPECT_FALSE(link.FindUser(8, 3, bob));

    // The session the user is in arrives as online_session_id and comes out of Decode as
    // currentSessionId. The entry is then filled again, since the new state is expected in what
    // FindUser returns after the message.
    lobby->OnNetMessage(Read<LobbyUserStatusUpdate>("{userID: 2, state: 1, online_session_id: 8}").Get());
    const LobbyEventInfo status = link.Decode(capture.last.Get());
    EXPECT_EQ(status.kind, LobbyEventInfo::kUserStatus);
    EXPECT_EQ(status.userId, 2);
    EXPECT_EQ(status.currentSessionId, 8);
    ASSERT_TRUE(link.FindUser(8, 2, bob));
    EXPECT_EQ(bob.account.onlineState, 1);

    // Other events mean nothing to the game.
    lobby->OnNetMessage(Read<LobbyUserLoginUpdate>("{userID: 2, login: b}").Get());
    EXPECT_EQ(link.Decode(capture.last.Get()).kind, LobbyEventInfo::kOther);

    // Drops anything sent so far, so that the count below covers just the two setting updates. The
    // one for session 9, which the model does not hold, sends nothing; the one for session 8 is
    // the single request left.
    host.sent.clear();
    link.UpdateSessionSetting(8, "situation", "1");
    link.UpdateSessionSetting(9, "situation", "1");
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].data->GetInt("sessionID", 0), 8);
    EXPECT_EQ(host.sent[0].data->GetString("newValue", ""), Vesk::String("1"));
    link.SetShowOutOfTimeNotice();
    EXPECT_TRUE(lobby->outOfTime);
}

}  // namespace
}  // namespace Duv

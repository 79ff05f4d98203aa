// The signed-in account's relations: the list asked for at a login and
// replacing the map, friend requests sent only where they may be, the
// answers both ways, removals, ignoring, and related users' presence
// refreshing their shared accounts in place.
#include <gtest/gtest.h>

#include "framework/services/social/UserRelations.h"
#include "framework/services/social/UsersData.h"
#include "tests/framework/services/SocialServicesFixture.h"

namespace {

using Vesk::RefPtr;
using namespace socialtest;
using Duv::UserRelations;

// Relations are grouped under their type and then keyed by user id. The tests below read type 1 as
// a friend, 3 as a request waiting for my answer and -1 as an ignored user. User 7 starts in the
// lobby, so the presence test can see him move to a session.
constexpr char kList[] = R"({
  "1": {"7": {targetID: 7, type: 1, seen: true, onlineAccount: {userID: 7, login: cat, online_state: in_lobby, online_gameid: 2}}},
  "3": {"8": {targetID: 8, type: 3, onlineAccount: {userID: 8, login: dan}}},
  "-1": {"9": {targetID: 9, type: -1, onlineAccount: {userID: 9, login: eve}}}
})";

// Runs a real UserRelations against a fake link, with server messages fed in by hand and the
// outgoing ones counted. The relations object is not handed the users data, yet the first test
// expects both to hold the same account objects, so a UsersData must exist while relations are
// read.
class UserRelationsTest : public ::testing::Test {
protected:
    // The link and the listener are in place before OnLogin because the login itself sends the
    // list request. Each test therefore starts with one such request already sent.
    void SetUp() override
    {
        me->userId = 1;
        me->login = "ann";
        relations->RegisterNetMessages(&link);
        relations->AddListener(&log);
        relations->OnLogin(me.Get());
    }
    // Hands the message straight to the handler, not through the link, so its effects can be
    // checked on the next line.
    void Hear(const char* type, const char* data) { relations->OnNetMessage(Reply(type, data).Get()); }
    // A missing relation gives -99, since 0 is a real type: a removed friend keeps a record of
    // type 0.
    int32_t TypeOf(int32_t user) const
    {
        const Duv::UserRelation* r = relations->FindRelation(user);
        return r ? r->type : -99;
    }

    RefPtr<Duv::UsersData> users{new Duv::UsersData(nullptr, 2)};
    shelltest::FakeLink link;
    SentMessages sent{link};
    RefPtr<UserRelations> relations{new UserRelations};
    EventLog log;
    RefPtr<Vesk::OnlineAccount> me{new Vesk::OnlineAccount};
};

TEST_F(UserRelationsTest, TheListAskedForAtLoginReplacesTheMapAndReachesLaterListeners)
{
    // Sent by the login in SetUp; the test itself has asked for nothing yet.
    EXPECT_EQ(1u, sent.Count(Duv::kAskRelationListMsgTypeName));
    Hear(Duv::kRelationsListMsgTypeName, kList);
    EXPECT_EQ(1, log.Count(Duv::kRelationsMapDETypeName));
    EXPECT_TRUE(relations->IsFriend(7));
    EXPECT_TRUE(relations->HasRequestToMe(8));
    EXPECT_TRUE(relations->IsIgnored(9));
    EXPECT_FALSE(relations->FindRelation(10));
    // Each user's account is the one the users data keeps.
    EXPECT_EQ(users->FindUser(7).Get(), relations->FindRelation(7)->account.Get());
    EXPECT_EQ(Vesk::String("cat"), users->FindUser(7)->login);

    // A listener that joins after the list has arrived is told of the map while it is being added,
    // without another message.
    EventLog later;
    relations->AddListener(&later);
    EXPECT_EQ(1, later.Count(Duv::kRelationsMapDETypeName));

    // A new login empties the map without saying so and asks again.
    log.names.clear();
    relations->OnLogin(me.Get());
    EXPECT_FALSE(relations->FindRelation(7));
    EXPECT_EQ(0, log.Count(Duv::kRelationsMapDETypeName));
    EXPECT_EQ(2u, sent.Count(Duv::kAskRelationListMsgTypeName));
}

TEST_F(UserRelationsTest, AFriendRequestGoesOnlyToAUserWhoMayBeAsked)
{
    Hear(Duv::kRelationsListMsgTypeName, R"({
      "1": {"7": {targetID: 7, type: 1}}, "2": {"6": {targetID: 6, type: 2}},
      "3": {"8": {targetID: 8, type: 3}}, "-1": {"9": {targetID: 9, type: -1}},
      "0": {"5": {targetID: 5, type: 0}}, "-2": {"4": {targetID: 4, type: -2}}})");
    // The list above files one user under each type. Types 1, 2, 3 and -1 refuse a request, while
    // 0, -2 and user 11, who has no relation at all, allow one.
    const struct {
        int32_t user;
        bool sent;
    } cases[] = {{7, false}, {6, false}, {8, false}, {9, false}, {5, true}, {4, true}, {11, true}};
    for (const auto& c : cases) {
        // Counted afresh for each case because earlier requests add up: by user 11 two have
        // already gone out.
        const size_t before = sent.Count(Duv::kFriendRequestMsgTypeName);
        EXPECT_EQ(c.sent, relations->SendFriendRequest(c.user)) << c.user;
        EXPECT_EQ(before + (c.sent ? 1 : 0), sent.Count(Duv::kFriendRequestMsgTypeName)) << c.user;
        if (c.sent) {
            // The relation turns to type 2, asked by me, as soon as the request is sent, with no
            // reply from the server.
            EXPECT_EQ(2, TypeOf(c.user)) << c.user;
            EXPECT_EQ(c.user, sent.Last(Duv::kFriendRequestMsgTypeName)->GetInt("_targetUserID", 0));
        }
    }
    // Neither the type 3 entry in the list nor my own requests raise the event for a new incoming
    // request.
    EXPECT_EQ(0, log.Count(Duv::kNewRequestForMeDETypeName));
}

TEST_F(UserRelationsTest, AnswersToRequestsBothWays)
{
    // Someone asks me; I accept; the server confirms.
    Hear(Duv::kIncomingFriendRequestMsgTypeName, "{targetID: 8, type: 3, onlineAccount: {userID: 8, login: dan}}");
    EXPECT_EQ(1, log.Count(Duv::kNewRequestForMeDETypeName));
    relations->AcceptFriendRequest(8);
    RefPtr<Vesk::Config> answer = sent.Last(Duv::kFriendRequestResponseMsgTypeName);
    ASSERT_TRUE(answer);
    EXPECT_EQ(8, answer->GetInt("_requesterUserID", 0));
    EXPECT_TRUE(answer->GetBool("_accept", false));
    EXPECT_EQ(3, TypeOf(8)) << "the confirmation moves it";
    Hear(Duv::kFriendRequestResponseConfirmMsgTypeName, "{_senderUserID: 8, _targetUserID: 1, _accept: true}");
    EXPECT_EQ(1, TypeOf(8));
    // The cast below is unchecked, so it relies on the acknowledgement being the latest event.
    ASSERT_EQ(1, log.Count(Duv::kRequestAnswerACKDETypeName));
    EXPECT_TRUE(static_cast<Duv::RequestAnswerACKDE*>(log.events.back().Get())->accepted);

    // A declined one is kept as declined; a confirmation without a request is dropped.
    Hear(Duv::kIncomingFriendRequestMsgTypeName, "{targetID: 12, type: 3}");
    Hear(Duv::kFriendRequestResponseConfirmMsgTypeName, "{_senderUserID: 12, _targetUserID: 1, _accept: false}");
    // Type -2 is one of the types that may be asked again, as the cases in the previous test show.
    EXPECT_EQ(-2, TypeOf(12));
    Hear(Duv::kFriendRequestResponseConfirmMsgTypeName, "{_senderUserID: 13, _targetUserID: 1, _accept: true}");
    // Two come from users 8 and 12; the answer for user 13, who has no relation, adds none.
    EXPECT_EQ(2, log.Count(Duv::kRequestAnswerACKDETypeName));

    // My requests: one accepted becomes a friend, one declined stays asked,
    // so it is not sent again.
    ASSERT_TRUE(relations->SendFriendRequest(20));
    ASSERT_TRUE(relations->SendFriendRequest(21));
    // Sender 1 is me, so this answers my own request. The record made by SendFriendRequest gets
    // its login from the relation sent along here.
    Hear(Duv::kFriendRequestResponseConfirmMsgTypeName,
         "{_senderUserID: 1, _targetUserID: 20, _accept: true, _relation: {targetID: 20, type: 1, onlineAccount: {userID: 20, login: fay}}}");
    EXPECT_EQ(1, TypeOf(20));
    EXPECT_EQ(Vesk::String("fay"), relations->FindRelation(20)->account->login);
    EXPECT_EQ(1, log.Count(Duv::kMyRequestAcceptedDETypeName));
    Hear(Duv::kFriendRequestResponseConfirmMsgTypeName, "{_senderUserID: 1, _targetUserID: 21, _accept: false}");
    EXPECT_EQ(2, TypeOf(21));
    EXPECT_EQ(1, log.Count(Duv::kMyRequestDeclinedDETypeName));
    EXPECT_FALSE(relations->SendFriendRequest(21));
}

TEST_F(UserRelationsTest, RemovalIgnoringAndUnignoring)
{
    Hear(Duv::kRelationsListMsgTypeName, kList);
    relations->RemoveFriend(7);
    EXPECT_EQ(7, sent.Last(Duv::kFriendRemoveMsgTypeName)->GetInt("_toRemoveUserID", 0));
    // RemoveFriend sends the message and leaves the type alone until the response arrives.
    EXPECT_EQ(1, TypeOf(7)) << "the reply removes";
    Hear(Duv::kFriendRemoveResponseTypeName, "{_removedUserID: 7}");
    // The record stays with type 0; an erased one would give -99 here.
    EXPECT_EQ(0, TypeOf(7));
    EXPECT_EQ(1, log.Count(Duv::kFriendshipRemovedDETypeName));
    Hear(Duv::kFriendRemoveResponseTypeName, "{_removedUserID: 8}");
    EXPECT_EQ(1, log.Count(Duv::kFriendshipRemovedDETypeName)) << "not a friend";
    EXPECT_EQ(3, TypeOf(8));

    // Ignoring a requester (or anyone) files him as ignored and seen, quietly.
    const size_t events = log.names.size();
    // Unlike a removal, ignoring changes the type at once and waits for no response.
    relations->IgnoreUser(8);
    EXPECT_EQ(-1, TypeOf(8));
    EXPECT_TRUE(relations->FindRelation(8)->seen);
    // User 30 had no relation, so ignoring him has to create one.
    relations->IgnoreUser(30);
    EXPECT_EQ(-1, TypeOf(30));
    EXPECT_EQ(events, log.names.size());
    EXPECT_EQ(2u, sent.Count(Duv::kIgnoreUserMsgTypeName));

    relations->UnignoreUser(8);
    EXPECT_EQ(0, TypeOf(8));
    // User 8 is already at type 0, yet a second message goes out, which makes the count two.
    relations->UnignoreUser(8);
    EXPECT_EQ(2u, sent.Count(Duv::kUnignoreUserMsgTypeName)) << "sent all the same";
    EXPECT_EQ(0, TypeOf(8));
}

TEST_F(UserRelationsTest, APresenceUpdateRefreshesARelatedUsersSharedAccountInPlace)
{
    Hear(Duv::kRelationsListMsgTypeName, kList);
    // Held from before the update on purpose: if the update put a new account in place of this
    // one, the pointer would still show the lobby state.
    RefPtr<Vesk::OnlineAccount> cat = relations->FindRelation(7)->account;
    // State 1 is read as being in a session.
    Hear(Duv::kLobbyUserStatusUpdateTypeName, "{userID: 7, state: 1, gameID: 2, online_session_id: 55}");
    EXPECT_EQ(Vesk::kOnlineInSession, cat->onlineStatus);
    EXPECT_EQ(55, cat->onlineSessionId);
    ASSERT_EQ(1, log.Count(Duv::kRelationStatusChangeDETypeName));
    EXPECT_EQ(7, static_cast<Duv::RelationStatusChangeDE*>(log.events.back().Get())->relation->targetId);
    Hear(Duv::kLobbyUserLoginUpdateTypeName, "{userID: 7, login: catherine}");
    EXPECT_EQ(Vesk::String("catherine"), users->FindUser(7)->login);
    Hear(Duv::kLobbyUserStatusUpdateTypeName, "{userID: 40, state: 1}");
    // The two events are the status and the login change of user 7, so a new login is also
    // reported as a status change.
    EXPECT_EQ(2, log.Count(Duv::kRelationStatusChangeDETypeName)) << "no event for a stranger";
}

}  // namespace

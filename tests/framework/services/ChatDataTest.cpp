// The chat model: the overview (names read in order), downloads and pushed
// lines counted unread, seen marks, where a request asks from, and a new
// login keeping or dropping the groups. An unread count is never negative.
#include <gtest/gtest.h>

#include "framework/services/chat/ChatData.h"
#include "tests/framework/services/SocialServicesFixture.h"

namespace {

using Vesk::RefPtr;
using namespace socialtest;
using Duv::ChatCommunicationData;

// Each test plays the server by hand: replies go straight into the chat model, and what the model
// sends is read back from the fake link. The player is user 1 throughout and the other person is
// user 7.
class ChatDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The id is set before the login, and the link and the log are attached before it too, so
        // the request made by OnLogin is recorded and no event is missed.
        me->userId = 1;
        chat->RegisterNetMessages(&link);
        chat->AddListener(&log);
        chat->OnLogin(me.Get());
    }
    // The temporary reply lives until the end of the statement, so the raw pointer stays valid for
    // the whole call.
    void Hear(const char* type, const std::string& data) { chat->OnNetMessage(Reply(type, data.c_str()).Get()); }
    // A private group with user 7 holding messages from..to (user 7 wrote them).
    void Download(int32_t group, int first, int last, int32_t lastSeen)
    {
        std::string messages;
        // Ids rise by one and timestamps with them. A range with first above last gives an empty
        // message list.
        for (int id = first; id <= last; ++id)
            messages += (messages.empty() ? "" : ",") + std::string("{messageID: ") + std::to_string(id) +
                        ", authorID: 7, text: line, timestamp: " + std::to_string(1000 * id) + "}";
        Hear(Vesk::kChatMessagesResponseTypeName, "{_groupID: " + std::to_string(group) +
                                                      ", _privateUsersList: [7, 1], _sessionID: 0, _lastSeenMsgId: " +
                                                      std::to_string(lastSeen) + ", _messages: [" + messages + "]}");
    }
    // Author 7 makes the line somebody else's, author 1 makes it the player's own; the unread
    // count treats the two differently.
    void Push(int32_t group, int32_t id, int32_t author)
    {
        Hear(Vesk::kChatMessageReceiveMsgTypeName, "{_groupID: " + std::to_string(group) + ", _chatMessage: {messageID: " +
                                                       std::to_string(id) + ", authorID: " + std::to_string(author) +
                                                       ", text: hi}}");
    }

    // Declared first because the recorder below is bound to it; it is also destroyed last, after
    // the chat that was given its address.
    shelltest::FakeLink link;
    SentMessages sent{link};
    RefPtr<ChatCommunicationData> chat{new ChatCommunicationData};
    EventLog log;
    RefPtr<Vesk::OnlineAccount> me{new Vesk::OnlineAccount};
};

TEST(ChatGroupNameTest, NumbersAfterTheSeventhCharacterMayNotFallBelowAPositiveOne)
{
    // In the third name the text after seven characters is "5,3,[x]", and 3 falls below 5, so it
    // is refused. In the second the first number is 0, not positive, so -4 is allowed.
    // "abcdefg5,3" lacks the closing part and passes unchecked; the last name has no number after
    // its seventh character.
    const struct {
        const char* name;
        bool kept;
    } cases[] = {{"abcdefg3,5,[x]", true}, {"abcdefg0,-4,[x]", true}, {"abcdefg5,3,[x]", false},
                 {"abcdefg", true},        {"abcdefg5,3", true},       {"#_!#$12#_!#$", true}};
    for (const auto& c : cases) EXPECT_EQ(c.kept, Duv::IsChatGroupNameOrdered(c.name)) << c.name;
}

TEST_F(ChatDataTest, TheOverviewIsAskedForAtLoginAndReachesListenersAddedLater)
{
    EXPECT_EQ(1u, sent.Count(Vesk::kAskNewChatMessagesInfoMsgTypeName));
    Hear(Vesk::kNewChatMessagesInfoResponseTypeName,
         "{_groups: [{groupID: 4, groupName: a, privateUsersList: [7, 1], unseenMsgsCnt: 3, lastMsgID: 9, sessionID: 0},"
         " {groupID: 5, groupName: 'abcdefg5,3,[x]', unseenMsgsCnt: 1}]}");
    EXPECT_EQ(1, log.Count(Duv::kChatGroupsInfoAvailableTypeName));
    ASSERT_TRUE(chat->HasPrivateGroupWithUser(7));
    // No message is held yet, so the count is the server's unseenMsgsCnt.
    EXPECT_EQ(3, chat->FindPrivateGroupWithUser(7)->GetUnreadCount());
    EXPECT_FALSE(chat->GetGroups().count(5)) << "a name out of order";
    EventLog later;
    chat->AddListener(&later);
    EXPECT_EQ(1, later.Count(Duv::kChatGroupsInfoAvailableTypeName));
    chat->RequestGroupsInfo();
    EXPECT_EQ(1u, sent.Count(Vesk::kAskNewChatMessagesInfoMsgTypeName)) << "known: told, not asked";
}

TEST_F(ChatDataTest, UnreadCountsFollowDownloadsPushesAndSeenMarks)
{
    // Messages 1 to 5 with 3 seen leave 4 and 5 unread.
    Download(4, 1, 5, 3);
    Duv::ChatGroup* group = chat->GetGroup(4);
    EXPECT_TRUE(group->downloaded);
    EXPECT_EQ(2, group->GetUnreadCount());
    EXPECT_EQ(1, log.Count(Duv::kChatMessagesDownloadedTypeName));
    Push(4, 6, 7);
    EXPECT_EQ(3, group->GetUnreadCount());
    EXPECT_EQ(1, log.Count(Duv::kChatMessageReceivedTypeName));
    // My own line: everything before it was seen.
    Push(4, 7, 1);
    EXPECT_EQ(0, group->GetUnreadCount());
    // Raises the count above zero again, so that the mark below has something to clear.
    Push(4, 8, 7);
    chat->MarkGroupSeen(4);
    EXPECT_EQ(0, group->GetUnreadCount());
    EXPECT_EQ(4, sent.Last(Vesk::kSetChatGroupSeenMsgTypeName)->GetInt("_groupID", 0));
    // A line of a group nobody told of is dropped.
    const size_t events = log.names.size();
    Push(99, 1, 7);
    EXPECT_EQ(events, log.names.size());
    // Looked up in the map because GetGroup gives a usable group even for an id never heard of, as
    // group 8 shows in the next test.
    EXPECT_FALSE(chat->GetGroups().count(99));
}

TEST_F(ChatDataTest, AnUnreadCountIsNeverNegativeWhenTheSeenMessageIsNotHeld)
{
    // The last seen message is older than the page held, or gone.
    Download(4, 10, 14, 3);
    // With 3 seen, all of 10 to 14 are newer and count.
    EXPECT_EQ(5, chat->GetGroup(4)->GetUnreadCount());
    // Here the seen id 20 is past the newest held, 14; plain subtraction would give -6.
    Download(6, 10, 14, 20);
    EXPECT_EQ(0, chat->GetGroup(6)->GetUnreadCount());
    // An empty group nobody counted yet.
    EXPECT_EQ(0, chat->GetGroup(8)->GetUnreadCount());
}

TEST_F(ChatDataTest, RequestsAskFromTheOldestHeldMessageOnceDownloaded)
{
    chat->RequestPrivateMessages(7, 100, -1);
    RefPtr<Vesk::Config> ask = sent.Last(Vesk::kAskChatMessagesMsgTypeName);
    // The fallback differs from the expected value, so a field left out of the request fails the
    // check too.
    EXPECT_EQ(-1, ask->GetInt("_lastMsgID", 0)) << "no group yet";
    EXPECT_EQ(0, ask->GetInt("_sessionID", -1));
    Download(4, 10, 14, 14);
    chat->RequestPrivateMessages(7, 100, -1);
    // Messages 10 to 14 are held, so the request carries 10.
    EXPECT_EQ(10, sent.Last(Vesk::kAskChatMessagesMsgTypeName)->GetInt("_lastMsgID", 0));

    // A game's chat: asked for, then answered from what is held.
    chat->RequestMessages(77, 100, -1);
    ask = sent.Last(Vesk::kAskChatMessagesMsgTypeName);
    EXPECT_EQ(Vesk::MakeChatGroupName(77), ask->GetString("_groupName", ""));
    EXPECT_EQ(77, ask->GetInt("_sessionID", 0));
    Hear(Vesk::kChatMessagesResponseTypeName, "{_groupID: 9, _groupName: '" +
                                                  std::string(Vesk::MakeChatGroupName(77).CStr()) +
                                                  "', _sessionID: 77, _lastSeenMsgId: -1, _messages: [{messageID: 1}]}");
    // Both counts are taken after the reply, so the checks below measure only the repeated
    // request: nothing sent, one more event.
    const size_t asked = sent.Count(Vesk::kAskChatMessagesMsgTypeName);
    const int downloaded = log.Count(Duv::kChatMessagesDownloadedTypeName);
    chat->RequestMessages(77, 100, -1);
    EXPECT_EQ(asked, sent.Count(Vesk::kAskChatMessagesMsgTypeName));
    EXPECT_EQ(downloaded + 1, log.Count(Duv::kChatMessagesDownloadedTypeName));
    chat->SendSessionChatMessage("gg", 77, nullptr);
    // The caller names only session 77; group 9 is found through the reply above.
    EXPECT_EQ(9, sent.Last(Vesk::kSendChatMessageMsgTypeName)->GetInt("_groupID", 0));
    chat->SendSessionChatMessage("gg", 78, nullptr);
    EXPECT_EQ(1u, sent.Count(Vesk::kSendChatMessageMsgTypeName)) << "a game without a group";

    // A failed download changes nothing but says so.
    Hear(Vesk::kChatMessagesResponseTypeName, "{_groupID: 4, _result: 2, _messages: [{messageID: 30}]}");
    EXPECT_EQ(1, log.Count(Duv::kChatMessagesDownloadFailTypeName));
    // Group 4 still exists from the earlier download, so this shows the refused message 30 was not
    // added to it.
    EXPECT_FALSE(chat->GetGroup(4)->messages.count(30));
}

TEST_F(ChatDataTest, ALoginKeepsTheSameUsersGroupsForANewDownloadAndDropsAnothers)
{
    Download(4, 1, 3, 3);
    chat->OnLogin(me.Get());
    ASSERT_TRUE(chat->GetGroups().count(4));
    // The group stays but no longer passes for downloaded; otherwise old lines could be taken for
    // current ones after a new login.
    EXPECT_FALSE(chat->GetGroups().at(4)->downloaded);
    RefPtr<Vesk::OnlineAccount> other(new Vesk::OnlineAccount);
    other->userId = 2;
    chat->OnLogin(other.Get());
    EXPECT_TRUE(chat->GetGroups().empty());
}

}  // namespace

// The lobby model and the chat data over one link, as the game object wires
// them: a list response makes the model ask the chat data for its groups,
// the groups' overview attaches each session's chat group (its unread count
// shows on the session), and a group's new count reaches the session's rows.
#include <gtest/gtest.h>

#include "framework/lobby/LinkLobbyHost.h"
#include "framework/lobby/LobbyData.h"
#include "framework/services/chat/ChatData.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/framework/services/SocialServicesFixture.h"

namespace Duv {
namespace {

using lobbytest::Read;
using lobbytest::SessionYaml;
using Vesk::RefPtr;

class LobbyChatGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        me->userId = 1;
        me->login = "u1";
        link.account = me;
        host.activeAccount = [this] { return me.Get(); };
        host.chatData = [this]() -> Vesk::DataProvider* { return chatMade ? chat.Get() : nullptr; };
        chat->RegisterNetMessages(&link);
        lobby = new LobbyData(&host, true, true);
        lobby->AddListener(&events);
        lobby->OnLogin(me.Get());
    }
    void ListTwoRunningAndOneOpen()
    {
        lobby->OnNetMessage(Read<LobbyGetListResponse>(
                                "{timestamp: \"7\", session_list: {open_sessions: [" + SessionYaml(4, 2, {2}) +
                                "], running_sessions: [" + SessionYaml(8, 1, {1, 2}) + ", " + SessionYaml(9, 1, {1, 3}) +
                                "]}}")
                                .Get());
    }
    void Overview(int unreadOf8, int unreadOf9)
    {
        chat->OnNetMessage(socialtest::Reply(
                               Vesk::kNewChatMessagesInfoResponseTypeName,
                               ("{_groups: [{groupID: 30, groupName: '" + Name(8) + "', unseenMsgsCnt: " +
                                std::to_string(unreadOf8) + ", lastMsgID: 5, sessionID: 8}, {groupID: 31, groupName: '" +
                                Name(9) + "', unseenMsgsCnt: " +
                                std::to_string(unreadOf9) + ", lastMsgID: 2, sessionID: 9}]}")
                                   .c_str())
                               .Get());
    }
    static std::string Name(int32_t sessionId) { return Vesk::MakeChatGroupName(sessionId).CStr(); }
    std::vector<int32_t> UnreadEvents() const
    {
        std::vector<int32_t> ids;
        for (const auto& seen : events.log)
            if (seen.type == kLobbyUnreadChat) ids.push_back(seen.sessionId);
        return ids;
    }
    MultiplayerSession* Running(int32_t id) const
    {
        for (const auto& session : lobby->GetRunningSessions())
            if (session->sessionId == id) return session.Get();
        return nullptr;
    }

    shelltest::FakeLink link;
    socialtest::SentMessages sent{link};
    RefPtr<Vesk::OnlineAccount> me{new Vesk::OnlineAccount};
    lobbytest::LinkTestHost host{&link};
    RefPtr<ChatCommunicationData> chat{new ChatCommunicationData};
    bool chatMade = false;
    lobbytest::EventLog events;
    RefPtr<LobbyData> lobby;
};

// The chat data is made after the model (as the game starts its services
// after its lobby): the list response finds it, listens and asks.
TEST_F(LobbyChatGroupsTest, AListResponseAsksForTheGroupsAndTheOverviewAttachesThem)
{
    chatMade = true;
    ListTwoRunningAndOneOpen();
    EXPECT_EQ(1u, sent.Count(Vesk::kAskNewChatMessagesInfoMsgTypeName)) << "the model asked the chat data";
    events.log.clear();
    Overview(3, 0);
    EXPECT_EQ(UnreadEvents(), (std::vector<int32_t>{8})) << "only a group with unread lines is told";
    ASSERT_TRUE(Running(8) && Running(9));
    EXPECT_EQ(3, Running(8)->GetUnreadChatCount());
    EXPECT_EQ(0, Running(9)->GetUnreadChatCount());
    EXPECT_TRUE(Running(9)->GetChatGroup()) << "attached, even with nothing unread";
    EXPECT_FALSE(lobby->GetOpenSessions()[0]->GetChatGroup()) << "no group for it";

    // A line pushed into the game's chat counts at once and is told.
    events.log.clear();
    chat->OnNetMessage(socialtest::Reply(Vesk::kChatMessageReceiveMsgTypeName,
                                         "{_groupID: 31, _chatMessage: {messageID: 3, authorID: 3, text: hi}}")
                           .Get());
    EXPECT_EQ(UnreadEvents(), (std::vector<int32_t>{9}));
    EXPECT_EQ(1, Running(9)->GetUnreadChatCount());

    // Seen: the count drops and the rows hear of it.
    events.log.clear();
    chat->MarkGroupSeen(30);
    EXPECT_EQ(UnreadEvents(), (std::vector<int32_t>{8}));
    EXPECT_EQ(0, Running(8)->GetUnreadChatCount());

    // A new list keeps the groups: the overview is known, and told at once.
    events.log.clear();
    ListTwoRunningAndOneOpen();
    ASSERT_TRUE(Running(9));
    EXPECT_EQ(1, Running(9)->GetUnreadChatCount());
    EXPECT_EQ(UnreadEvents(), (std::vector<int32_t>{9}));
}

TEST_F(LobbyChatGroupsTest, WithoutChatDataTheSessionsHaveNoCounts)
{
    ListTwoRunningAndOneOpen();
    EXPECT_EQ(0u, sent.Count(Vesk::kAskNewChatMessagesInfoMsgTypeName));
    ASSERT_TRUE(Running(8));
    EXPECT_EQ(0, Running(8)->GetUnreadChatCount());
    EXPECT_FALSE(Running(8)->GetChatGroup());
}

}  // namespace
}  // namespace Duv

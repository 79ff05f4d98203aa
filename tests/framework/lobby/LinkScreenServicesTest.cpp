// The lobby screens' services over the server link: a session's chat group
// asked for once and answered from memory after, new lines routed by group
// to their session, the seen mark and posts to the group the server named,
// and the login search answering only a search that still waits.
#include <gtest/gtest.h>

#include "engine/net/ChatMessages.h"
#include "engine/net/NetMessages.h"
#include "framework/lobby/LinkScreenServices.h"
#include "framework/lobby/LobbyWindows.h"
#include "tests/framework/app/ShellFixture.h"

namespace Duv {
namespace {

using Vesk::RefPtr;

// Records each typed message the services send.
struct RecordingLink : shelltest::FakeLink {
    // The name and data are read back out of the message body, so the tests compare what would go
    // over the link and not the typed object. The query text and the other arguments are dropped.
    // Returning true tells the services that the send worked.
    bool SendQuery(Vesk::NetMessageConfig* message, const char* query, int16_t*, int) override
    {
        sent.push_back({message->GetBody()->GetString("messageID", "").CStr(), message->GetBody()->GetRef("data")});
        return true;
    }
    struct Sent {
        std::string name;
        // A counted reference, so the data can still be read after the message that carried it is
        // gone.
        RefPtr<Vesk::Config> data;
    };
    std::vector<Sent> sent;
};

// Turns each callback into one string, so a single comparison checks the order of the calls, the
// id they were given and the text of their lines.
struct ChatLog : LobbyChatListener {
    void OnChatMessagesDownloaded(int32_t group, const std::vector<LobbyChatLine>& lines) override
    {
        std::string all = "downloaded " + std::to_string(group) + ":";
        for (const LobbyChatLine& l : lines) all += " " + std::string(l.senderName.CStr()) + "=" + l.text.CStr();
        log.push_back(all);
    }
    void OnChatMessageReceived(int32_t group, const LobbyChatLine& line) override
    {
        // The suffix appears only for a line flagged as mark-up. The expected strings below have
        // none, so they also check that a line holding tags arrives without the flag.
        log.push_back("received " + std::to_string(group) + ": " + line.senderName.CStr() + "=" + line.text.CStr() +
                      (line.markup ? " (mark-up)" : ""));
    }
    std::vector<std::string> log;
};

Vesk::ChatMessageEntry Entry(int32_t writer, const char* login, const char* text)
{
    Vesk::ChatMessageEntry e;
    e.writerId = writer;
    e.login = login;
    e.text = text;
    return e;
}

TEST(LinkScreenServicesTest, ASessionsGroupIsAskedForOnceAndItsLinesFindTheirSession)
{
    RecordingLink link;
    LinkScreenServices services(&link, nullptr);
    // Construction alone registers these three; the number after each colon is compared too.
    EXPECT_EQ((std::vector<std::string>{"VESK_ChatMessagesResponse:0", "VESK_ChatMessageReceiveMsg:0",
                                        "VESK_AutocompleteLoginResponseMessage:2"}),
              link.listeners);
    ChatLog chat;
    services.AddChatListener(&chat);
    // Nothing has tied session 5 to a group number yet, so there is nothing to name in a seen
    // message and none is sent.
    services.MarkChatGroupSeen(5);
    EXPECT_TRUE(link.sent.empty()) << "the group is not known yet";

    services.RequestChatMessages(5, 100);
    ASSERT_EQ(1u, link.sent.size());
    EXPECT_EQ("VESK_AskChatMessagesMsg", link.sent[0].name);
    // The recorded data is decoded by the message's own reader, so the checks do not depend on its
    // key names.
    RefPtr<Vesk::AskChatMessagesMsg> ask(new Vesk::AskChatMessagesMsg);
    ask->ReadFromConfig(link.sent[0].data);
    EXPECT_EQ(Vesk::MakeChatGroupName(5), ask->groupName);
    EXPECT_EQ(100, ask->count);

    RefPtr<Vesk::ChatMessagesResponse> response(new Vesk::ChatMessagesResponse);
    // This answer is what ties session 5 to group 77. The pushed lines further down carry only the
    // group, so without it they could not be routed.
    response->chatSessionId = 5;
    response->groupId = 77;
    response->messages = {Entry(2, "bob", "hi"), Entry(3, "cid", "<b>yo</b>")};
    // Taken and left for the other listeners (the chat data learns the group from them too).
    EXPECT_FALSE(services.OnNetMessage(response));
    RefPtr<Vesk::ChatMessageReceiveMsg> line(new Vesk::ChatMessageReceiveMsg);
    line->groupId = 77;
    line->message = Entry(2, "bob", "<i>again</i>");
    EXPECT_FALSE(services.OnNetMessage(line));
    // Both calls return false, so only the log shows that the line for 78 was dropped. The other
    // line came in with group 77 and is logged under session 5.
    line->groupId = 78;
    EXPECT_FALSE(services.OnNetMessage(line)) << "a group nobody asked for";
    EXPECT_EQ((std::vector<std::string>{"downloaded 5: bob=hi cid=<b>yo</b>", "received 5: bob=<i>again</i>"}),
              chat.log);

    link.sent.clear();
    chat.log.clear();
    // The remembered answer has grown: the two downloaded lines are followed by the one pushed
    // since, in order of arrival.
    services.RequestChatMessages(5, 100);
    EXPECT_TRUE(link.sent.empty()) << "answered from memory";
    EXPECT_EQ((std::vector<std::string>{"downloaded 5: bob=hi cid=<b>yo</b> bob=<i>again</i>"}), chat.log);
    services.MarkChatGroupSeen(5);
    ASSERT_EQ(1u, link.sent.size());
    EXPECT_EQ("VESK_SetChatGroupSeenMsg", link.sent[0].name);
    // The log is declared after the services and so is destroyed before them; it has to be taken
    // off their list while it still exists.
    services.RemoveChatListener(&chat);
}

TEST(LinkScreenServicesTest, TheLoginSearchAnswersOnlyASearchThatStillWaits)
{
    RecordingLink link;
    LinkScreenServices services(&link, nullptr);
    RefPtr<Vesk::AutocompleteLoginResponseMessage> answer(new Vesk::AutocompleteLoginResponseMessage);
    answer->logins = {{9, "bob"}, {10, "Bea"}, {11, "carl"}};
    {
        // The inner block limits the test's own reference to the search. Once it closes, the
        // services must not deliver to that search any more.
        RefPtr<UserFindAutocomplete> search(new UserFindAutocomplete(&services, 0, 0, 0));
        search->SetText("b");
        services.AskLoginMatches("b", search);
        ASSERT_EQ(1u, link.sent.size());
        EXPECT_EQ("VESK_AskAutocompleteLoginMessage", link.sent[0].name);
        // Unlike the chat messages, an answer that finds its search returns true. Of the three
        // logins, "bob" and "Bea" begin with "b" when case is ignored and "carl" is left out.
        EXPECT_TRUE(services.OnNetMessage(answer));
        ASSERT_EQ(2, search->GetMatchCount()) << "logins that begin with the text, in any case";
        EXPECT_EQ(9, search->GetMatchUserId(0));
        EXPECT_EQ(10, search->GetMatchUserId(1));
    }
    EXPECT_FALSE(services.OnNetMessage(answer)) << "the search went: nobody to answer";
}

}  // namespace
}  // namespace Duv

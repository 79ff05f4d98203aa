// The friends panel on the framework's game object with the social
// services: the rows' order (people without an account last, so the order
// stays strict), row numbering and names cut short, the rows following the
// relations (an accepted request moves over without a new list), the badge
// total and when it is told, friend requests announced only when sent, who
// the find box offers, and the conversations' unread counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/net/NetMessages.h"
#include "engine/session/Event.h"
#include "framework/app/scenes/PopupScene.h"
#include "framework/lobby/LinkScreenServices.h"
#include "framework/lobby/LobbyWindows.h"
#include "framework/services/chat/ChatData.h"
#include "framework/services/chat/ChatWindow.h"
#include "framework/services/friends/FriendList.h"
#include "framework/services/social/UserRelations.h"
#include "framework/services/social/UsersData.h"
#include "framework/ui/widgets/UITextButton.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/framework/services/SocialServicesFixture.h"
#include "tests/framework/session/SessionFixture.h"

namespace {

using Vesk::RefPtr;
using namespace socialtest;

// An entry of a person with an account (or none).
Duv::FriendEntry Person(const char* login, int32_t status, int32_t gameId, int32_t unread, int64_t lastLogin = 0,
                        bool account = true)
{
    Duv::FriendEntry entry;
    entry.relation = new Duv::UserRelation;
    entry.relation->type = Duv::RelationFriend;
    if (account) {
        entry.relation->account = new Vesk::OnlineAccount;
        entry.relation->account->login = login;
        entry.relation->account->onlineStatus = status;
        entry.relation->account->gameId = gameId;
        entry.relation->account->lastLoginTime = lastLogin;
    }
    entry.unread = unread;
    return entry;
}

std::vector<std::string> Order(std::vector<Duv::FriendEntry> entries, int32_t gameId)
{
    std::stable_sort(entries.begin(), entries.end(), Duv::FriendEntryLess{gameId});
    std::vector<std::string> logins;
    for (const Duv::FriendEntry& e : entries) logins.push_back(e.GetAccount() ? e.GetAccount()->login.CStr() : "-");
    return logins;
}

TEST(FriendOrderTest, UnreadOnlineFirstThenThisGameThenElsewhereThenOfflineByLastLogin)
{
    constexpr int32_t kThis = 2, kOther = 1, kOnline = Vesk::kOnlineInLobby, kOffline = Vesk::kOnlineOffline;
    EXPECT_EQ((std::vector<std::string>{"unread", "offmsg", "abcde", "abcdf", "here", "abc", "there", "recent", "older"}),
              Order({Person("older", kOffline, kThis, 0, 100), Person("there", kOnline, kOther, 0),
                     Person("abc", kOnline, kThis, 0), Person("recent", kOffline, kThis, 0, 900),
                     Person("abcdf", kOnline, kThis, 0), Person("offmsg", kOffline, kThis, 2),
                     Person("abcde", kOnline, kThis, 0), Person("unread", kOnline, kOther, 1),
                     Person("here", kOnline, kThis, 0)},
                    kThis))
        << "a longer login first; of equal length the smaller bytes";
}

TEST(FriendOrderTest, PeopleWithoutAnAccountComeLast)
{
    // Treated as equal to everyone they left the others unsorted (the sort
    // was undefined); now they go after all people with an account.
    EXPECT_EQ((std::vector<std::string>{"b", "a", "-"}),
              Order({Person("", 0, 0, 0, 0, false), Person("a", Vesk::kOnlineInLobby, 1, 0),
                     Person("b", Vesk::kOnlineInLobby, 1, 1)},
                    2));
    const Duv::FriendEntryLess less{2};
    const Duv::FriendEntry none = Person("", 0, 0, 0, 0, false), some = Person("x", Vesk::kOnlineOffline, 2, 0);
    EXPECT_TRUE(less(some, none));
    EXPECT_FALSE(less(none, some));
    EXPECT_FALSE(less(none, none));
}

TEST(FriendRowsTest, NamesAreCutAtTheirFourteenthCharacter)
{
    EXPECT_EQ(Vesk::String("abcdefghijklm"), Duv::EllipsizeText("abcdefghijklm", 14, "..."));
    EXPECT_EQ(Vesk::String("abcdefghijklm..."), Duv::EllipsizeText("abcdefghijklmn", 14, "..."));
    EXPECT_EQ(Vesk::String("\xC3\xA9\xC3\xA9..."), Duv::EllipsizeText("\xC3\xA9\xC3\xA9\xC3\xA9", 3, "..."))
        << "characters, not bytes";
}

// The panel with the game object's services on a recording link.
class FriendPanelTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        link.account->userId = 1;
        users = new Duv::UsersData(game->GetUsersDirectory(), game->GetGameId());
        relations = new Duv::UserRelations;
        chat = new Duv::ChatCommunicationData;
        for (Vesk::DataProvider* p : {static_cast<Vesk::DataProvider*>(users.Get()),
                                      static_cast<Vesk::DataProvider*>(relations.Get()),
                                      static_cast<Vesk::DataProvider*>(chat.Get())})
            game->AddDataProvider(p);
        relations->OnLogin(link.account.Get());
        chat->OnLogin(link.account.Get());
        panel = new Duv::FriendList(nullptr, false);
        panel->AddListener(Duv::kUINotifNumberEvent, &totals);
    }
    void TearDown() override
    {
        panel->RemoveListener(Duv::kUINotifNumberEvent, &totals);
        panel.Reset();
        ShellTest::TearDown();
    }
    void Relations(const char* type, const char* data) { relations->OnNetMessage(Reply(type, data).Get()); }
    // The lobby lists the running game with these users, as the server tells it.
    void LobbyRuns(int32_t sessionId, const std::vector<int32_t>& users)
    {
        Duv::LobbyData* lobby = game->GetLobbyData();
        ASSERT_TRUE(lobby);
        lobby->OnLogin(link.account.Get());
        lobby->OnNetMessage(lobbytest::Read<Duv::LobbyGetListResponse>(
                                "{timestamp: \"777\", session_list: {running_sessions: [" +
                                lobbytest::SessionYaml(sessionId, users.front(), users) + "]}}")
                                .Get());
        ASSERT_TRUE(lobby->FindSession(sessionId));
    }
    void Chat(const char* type, const std::string& data) { chat->OnNetMessage(Reply(type, data.c_str()).Get()); }
    std::string Account(int32_t id, const char* login, const char* state) const
    {
        return "{userID: " + std::to_string(id) + ", login: " + login + ", online_state: " + state +
               ", online_gameid: " + std::to_string(game->GetGameId()) + "}";
    }
    // Texts of the notices the game object queued or shows.
    std::vector<std::string> Notices() const
    {
        std::vector<std::string> texts;
        std::function<void(Duv::Component*)> walk = [&](Duv::Component* c) {
            if (auto* label = dynamic_cast<Duv::BMLabel*>(c)) texts.push_back(label->GetText().CStr());
            for (const auto& child : c->GetChildren()) walk(child.Get());
        };
        if (Duv::PopupScene* popups = game->GetPopupScene())
            if (popups->GetShownNotice()) walk(popups->GetShownNotice());
        return texts;
    }

    struct Totals : Duv::UIListener {
        bool OnUIEvent(Duv::Component*, Vesk::GestureEvent* event) override
        {
            seen.push_back(static_cast<Duv::UINotifNumberEvent*>(event)->total);
            return true;
        }
        std::vector<int32_t> seen;
    } totals;
    RefPtr<Duv::UsersData> users;
    RefPtr<Duv::UserRelations> relations;
    RefPtr<Duv::ChatCommunicationData> chat;
    RefPtr<Duv::FriendList> panel;
};

TEST_F(FriendPanelTest, TheRowsFollowTheRelationsAndTheBadgeIsToldOnceThePanelIsLaidOut)
{
    const std::string list = "{\"3\": {\"8\": {targetID: 8, type: 3, onlineAccount: " + Account(8, "dan", "in_lobby") +
                             "}}, \"1\": {\"7\": {targetID: 7, type: 1, seen: true, onlineAccount: " +
                             Account(7, "cat", "offline") + "}, \"6\": {targetID: 6, type: 1, seen: true, onlineAccount: " +
                             Account(6, "bea", "in_lobby") + "}}}";
    Relations(Duv::kRelationsListMsgTypeName, list.c_str());
    Duv::FriendAdapter* rows = panel->GetFriendsAdapter();
    ASSERT_EQ(1u, rows->GetRequests().size());
    ASSERT_EQ(2u, rows->GetFriends().size());
    EXPECT_EQ(4, rows->GetCount()) << "a request, a separator, two friends";
    EXPECT_EQ(1, rows->GetSeparatorIndex());
    EXPECT_EQ(Vesk::String("bea"), rows->GetFriends()[0].GetAccount()->login) << "online before offline";
    EXPECT_EQ(2, rows->GetFriendEntryAt(2)->rowId);
    EXPECT_TRUE(totals.seen.empty()) << "nothing is counted before the panel's first layout";

    panel->SetSize(2048, 1536);
    panel->UpdateBadges();
    ASSERT_FALSE(totals.seen.empty());
    EXPECT_EQ(1, totals.seen.back()) << "the unseen request";

    // The request accepted: the confirmation moves dan over, no new list.
    relations->AcceptFriendRequest(8);
    Relations(Duv::kFriendRequestResponseConfirmMsgTypeName, "{_senderUserID: 8, _targetUserID: 1, _accept: true}");
    EXPECT_EQ(0u, rows->GetRequests().size());
    EXPECT_EQ(3u, rows->GetFriends().size());
    EXPECT_EQ(3, rows->GetCount()) << "no separator without requests";
    rows->AssignRowIds();
    EXPECT_EQ(0, rows->GetFriendEntryAt(0)->rowId);
    EXPECT_EQ(0, totals.seen.back());

    // A friend who comes online moves up; one removed leaves.
    Relations(Duv::kLobbyUserStatusUpdateTypeName,
              ("{userID: 7, state: 0, gameID: " + std::to_string(game->GetGameId()) + "}").c_str());
    EXPECT_NE(Vesk::String("cat"), rows->GetFriends().back().GetAccount()->login) << "cat is online now";
    Relations(Duv::kFriendRemoveResponseTypeName, "{_removedUserID: 6}");
    EXPECT_FALSE(rows->HasFriend(6));
}

TEST_F(FriendPanelTest, AFriendRequestIsAnnouncedOnlyWhenItWasSent)
{
    panel->SetSize(2048, 1536);
    EXPECT_TRUE(panel->SendFriendRequest(20, "fay"));
    Frame();
    std::vector<std::string> shown = Notices();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::string::npos, shown.back().find("sent to fay")) << shown.back();
    EXPECT_TRUE(relations->HasMyRequest(20));

    // Without a connection nothing goes, nothing changes, and the player is told.
    game->GetPopupScene()->FinishShown();
    link.connected = false;
    EXPECT_FALSE(panel->SendFriendRequest(21, "gus"));
    Frame();
    shown = Notices();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(std::string::npos, shown.back().find("not sent")) << shown.back();
    EXPECT_FALSE(relations->FindRelation(21));
    // Nor is a request to a friend sent again.
    link.connected = true;
    game->GetPopupScene()->FinishShown();
    EXPECT_FALSE(panel->SendFriendRequest(20, "fay")) << "asked already";
}

// The find box offers, in ascending user-id order, only people who may be
// asked: not the player, nobody ignored, no friend, nobody who asked already;
// people the player asked stay. The whole login typed picks its user, which
// the add button asks.
TEST_F(FriendPanelTest, TheFindBoxOffersOnlyWhoMayBeAskedAndTheWholeLoginPicksItsUser)
{
    const std::string list = "{\"-1\": {\"6\": {targetID: 6, type: -1, onlineAccount: " + Account(6, "anna", "in_lobby") +
                             "}}, \"1\": {\"7\": {targetID: 7, type: 1, seen: true, onlineAccount: " +
                             Account(7, "annie", "in_lobby") + "}}, \"3\": {\"8\": {targetID: 8, type: 3, onlineAccount: " +
                             Account(8, "annika", "in_lobby") + "}}, \"2\": {\"9\": {targetID: 9, type: 2, onlineAccount: " +
                             Account(9, "anny", "in_lobby") + "}}}";
    Relations(Duv::kRelationsListMsgTypeName, list.c_str());
    panel->SetSize(2048, 1536);
    Duv::UserFindAutocomplete* find = panel->GetFindBox();
    ASSERT_TRUE(find);
    find->SetSearchingUser(link.account->userId);
    Duv::LinkScreenServices services(&link, nullptr);
    find->SetServices(&services);
    // The box outlives these services: it forgets them first.
    struct Detach {
        Duv::UserFindAutocomplete* box;
        ~Detach() { box->SetServices(nullptr); }
    } detach{find};
    RefPtr<Vesk::AutocompleteLoginResponseMessage> answer(new Vesk::AutocompleteLoginResponseMessage);
    answer->logins = {{12, "ann12"}, {1, "ann"}, {9, "anny"}, {6, "anna"}, {11, "annb"}, {7, "annie"}, {8, "annika"}};
    auto ask = [&](const char* text) {
        find->SetText(text);
        services.AskLoginMatches(text, find);
        services.OnNetMessage(answer);
    };

    ask("ann");
    std::vector<int32_t> offered;
    for (int32_t i = 0; i < find->GetMatchCount(); ++i) offered.push_back(find->GetMatchUserId(i));
    EXPECT_EQ((std::vector<int32_t>{9, 11, 12}), offered) << "the asked one stays; ids ascending";
    EXPECT_EQ(-1, find->GetSelectedMatch());
    EXPECT_FALSE(panel->GetAddButton()->IsEnabled());

    ask("annb");
    ASSERT_EQ(0, find->GetSelectedMatch()) << "the whole login picks its user";
    EXPECT_EQ(11, find->GetMatchUserId(0));
    EXPECT_TRUE(panel->GetAddButton()->IsEnabled());
    RefPtr<Duv::UIButtonEvent> press(new Duv::UIButtonEvent);
    EXPECT_TRUE(panel->OnUIEvent(panel->GetAddButton(), press.Get()));
    EXPECT_TRUE(relations->HasMyRequest(11));
    EXPECT_TRUE(find->GetText().IsEmpty());
    EXPECT_FALSE(panel->GetAddButton()->IsEnabled());
}

TEST_F(FriendPanelTest, LinesOfAClosedConversationCountAsUnreadAndAnOpenOneMarksThemSeen)
{
    const std::string list = "{\"1\": {\"7\": {targetID: 7, type: 1, seen: true, onlineAccount: " +
                             Account(7, "cat", "in_lobby") + "}, \"6\": {targetID: 6, type: 1, seen: true, onlineAccount: " +
                             Account(6, "bea", "in_lobby") + "}}}";
    Relations(Duv::kRelationsListMsgTypeName, list.c_str());
    panel->SetSize(2048, 1536);
    Chat(Vesk::kNewChatMessagesInfoResponseTypeName,
         "{_groups: [{groupID: 40, groupName: p, privateUsersList: [7, 1], unseenMsgsCnt: 0, lastMsgID: 0, sessionID: 0}]}");
    Duv::FriendAdapter* rows = panel->GetFriendsAdapter();
    ASSERT_EQ(40, rows->FindFriend(7)->chatGroupId);
    Chat(Vesk::kChatMessagesResponseTypeName,
         "{_groupID: 40, _privateUsersList: [7, 1], _lastSeenMsgId: 3, _messages: [{messageID: 3, authorID: 7, text: hi}]}");
    Chat(Vesk::kChatMessageReceiveMsgTypeName, "{_groupID: 40, _chatMessage: {messageID: 4, authorID: 7, text: there}}");
    EXPECT_EQ(1, rows->FindFriend(7)->unread);
    EXPECT_EQ(Vesk::String("cat"), rows->GetFriends()[0].GetAccount()->login) << "unread first";
    EXPECT_EQ(1, totals.seen.back());

    // Opening the conversation reads it: the count goes, the group is marked seen.
    const size_t before = link.sent.size();
    panel->OpenChatWithFriend(7);
    EXPECT_TRUE(panel->IsChatOpen());
    EXPECT_EQ(0, rows->FindFriend(7)->unread);
    EXPECT_EQ(0, totals.seen.back());
    SentMessages sent(link);
    EXPECT_EQ(40, sent.Last(Vesk::kSetChatGroupSeenMsgTypeName)->GetInt("_groupID", 0));
    EXPECT_GT(link.sent.size(), before);
    ASSERT_TRUE(panel->GetChatWindow()->GetAdapter());
    EXPECT_EQ(2, panel->GetChatWindow()->GetAdapter()->GetCount());

    // A line while it is open is seen at once: no badge.
    Chat(Vesk::kChatMessageReceiveMsgTypeName, "{_groupID: 40, _chatMessage: {messageID: 5, authorID: 7, text: again}}");
    EXPECT_EQ(0, rows->FindFriend(7)->unread);
    EXPECT_EQ(0, totals.seen.back());
    EXPECT_EQ(3, panel->GetChatWindow()->GetAdapter()->GetCount());

    // Closed with its animation it slides out, drawn until it is out; without, it goes at once.
    Duv::ChatWindow* window = panel->GetChatWindow();
    RefPtr<shelltest::TestScene> shown = ShowScene();
    shown->GetRoot()->AddChild(panel.Get());
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        panel->OpenChatWithFriend(7);
        Frames(60, 33);
        ASSERT_TRUE(window->IsVisible());
        const float openX = window->GetDisplayed().x;
        panel->CloseChatWindow(animated);
        EXPECT_FALSE(panel->IsChatOpen());
        const float closedX = window->GetX();
        ASSERT_GT(closedX, openX);
        Frames(3, 33);
        EXPECT_EQ(animated, window->IsVisible());
        if (animated) {
            EXPECT_GT(window->GetDisplayed().x, openX);
            EXPECT_LT(window->GetDisplayed().x, closedX);
        }
        Frames(20, 33);
        EXPECT_FALSE(window->IsVisible());
        EXPECT_FLOAT_EQ(closedX, window->GetDisplayed().x);
    }
}

// In an online game the panel has a tab of the game's own chat: its lines
// are asked for on entering, asked again when the tab is shown before they
// came and marked seen when they had; leaving the game chat with its tab
// current goes back to the friends tab.
// The game chat's notices follow its last line (the first at time 0); a
// notice of a line's own time is shown beside it, after it; the window's
// title is the game's name, cut after 24 characters.
TEST_F(FriendPanelTest, GameChatNoticesFollowTheLastLineAndALongGameNameIsCut)
{
    civtest::SessionLog log;
    Vesk::RefPtr<civtest::FakeSession> session(new civtest::FakeSession(log));
    Duv::SessionDescriptor info;
    info.sessionId = 77;
    info.sessionName = "Twenty-four characters!!";
    session->SetSessionInfo(info);
    session->SetOnline(true);
    session->AddSeat(0, 1, "me");
    session->AddSeat(1, 9, "zed");
    ASSERT_NO_FATAL_FAILURE(LobbyRuns(77, {1, 9}));
    panel->SetSize(2048, 1536);
    ASSERT_TRUE(panel->EnterGameChat(session.Get()));
    Duv::FriendChatAdapter* lines = panel->GetGameChat();
    panel->AddGameChatNotice("first", 0);
    panel->AddGameChatNotice("second", 0);
    panel->AddGameChatNotice("beside the second", 1);
    panel->AddGameChatNotice("given a time", 40);
    panel->AddGameChatNotice("after it", 0);
    const struct {
        const char* text;
        int64_t time;
    } expected[] = {{"first", 0}, {"second", 1}, {"beside the second", 1}, {"given a time", 40}, {"after it", 41}};
    ASSERT_EQ(int32_t(std::size(expected)), lines->GetCount());
    for (int32_t i = 0; i < lines->GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Vesk::String(expected[i].text), lines->GetEntry(i)->text);
        EXPECT_EQ(expected[i].time, lines->GetEntry(i)->time);
        EXPECT_EQ(Duv::kChatLineNotice, lines->GetEntry(i)->kind);
    }

    const struct {
        const char* name;
        const char* title;
    } titles[] = {{"Twenty-four characters!!", "Twenty-four characters!!"},
                  {"Twenty-five characters!!!", "Twenty-five characters!!..."},
                  {"", ""}};
    for (const auto& t : titles) {
        SCOPED_TRACE(t.name);
        info.sessionName = t.name;
        session->SetSessionInfo(info);
        panel->ShowFriendsTab();
        panel->ShowGameChatTab();
        EXPECT_EQ(Vesk::String(t.title), panel->GetChatWindow()->GetTitle()->GetText());
    }
    panel->LeaveGameChat();
}

// The game tab lists what the session says of its seats: the people who
// play (with the friend relation of a friend), and a computer player only
// where it stands in for a user who left; the lobby must know the game.
TEST_F(FriendPanelTest, TheGameTabListsThePeopleAndTheStandInsTheSessionNames)
{
    const std::string list = "{\"1\": {\"9\": {targetID: 9, type: 1, seen: true, onlineAccount: " +
                             Account(9, "zed", "in_lobby") + "}}}";
    Relations(Duv::kRelationsListMsgTypeName, list.c_str());
    civtest::SessionLog log;
    Vesk::RefPtr<civtest::FakeSession> session(new civtest::FakeSession(log));
    session->SetSessionId(77);
    session->SetOnline(true);
    session->AddSeat(0, 1, "me")->SetColorIndex(2);
    session->AddSeat(1, 9, "zed")->SetColorIndex(3);
    civtest::FakePlayer* standIn = session->AddSeat(2, 0, "computer for uma");
    standIn->ai = true;
    standIn->m_replacedUserId = 5;
    standIn->m_inactive = 1;
    session->AddSeat(3, 0, "computer")->ai = true;
    Duv::FriendAdapter* rows = panel->GetGameChatAdapter();

    EXPECT_FALSE(panel->EnterGameChat(session.Get())) << "the lobby does not know the game yet";
    ASSERT_NO_FATAL_FAILURE(LobbyRuns(77, {1, 9, 5}));
    ASSERT_TRUE(panel->EnterGameChat(session.Get()));
    ASSERT_EQ(3u, rows->GetFriends().size());
    std::map<int32_t, const Duv::FriendEntry*> byUser;
    for (const Duv::FriendEntry& e : rows->GetFriends()) byUser[e.GetUserId()] = &e;
    ASSERT_EQ(1u, byUser.count(9));
    EXPECT_EQ(relations->FindRelation(9), byUser[9]->relation.Get()) << "the friend's own relation";
    EXPECT_EQ(1, byUser[9]->playerKind);
    EXPECT_EQ(3, byUser[9]->playerColour);
    ASSERT_EQ(1u, byUser.count(1));
    EXPECT_EQ(Duv::RelationNone, byUser[1]->relation->type);
    EXPECT_TRUE(byUser[1]->relation->seen);
    EXPECT_EQ(Vesk::String("u1"), byUser[1]->GetAccount()->login) << "the account the lobby lists";
    // The stand-in's row stands for its seat (user 0), with the account of the user who left.
    ASSERT_EQ(1u, byUser.count(0));
    EXPECT_EQ(2, byUser[0]->playerKind);
    EXPECT_EQ(standIn, byUser[0]->player);
    EXPECT_EQ(5, byUser[0]->GetAccount()->userId);
    panel->LeaveGameChat();
}

TEST_F(FriendPanelTest, AnOnlineGameHasItsChatTabUntilTheGameIsLeft)
{
    civtest::SessionLog log;
    Vesk::RefPtr<civtest::FakeSession> session(new civtest::FakeSession(log));
    session->SetSessionId(77);
    session->SetOnline(true);
    session->AddSeat(0, 1, "me");
    session->AddSeat(1, 9, "zed");
    ASSERT_NO_FATAL_FAILURE(LobbyRuns(77, {1, 9}));
    panel->SetSize(2048, 1536);
    SentMessages sent(link);
    const size_t asked = sent.Count(Vesk::kAskChatMessagesMsgTypeName);
    ASSERT_TRUE(panel->EnterGameChat(session.Get()));
    EXPECT_TRUE(panel->IsGameChatMode());
    // The panel comes in.
    panel->RefreshOwnStatus(true);
    EXPECT_EQ(asked + 1, sent.Count(Vesk::kAskChatMessagesMsgTypeName)) << "the game's lines asked for";
    ASSERT_TRUE(panel->GetGameChatTab());
    EXPECT_TRUE(panel->GetGameChatTab()->IsVisible());

    // Shown before its lines came: asked again, nothing to mark seen.
    const size_t seen = sent.Count(Vesk::kSetChatGroupSeenMsgTypeName);
    panel->ShowGameChatTab();
    EXPECT_TRUE(panel->IsGameChatTabSelected());
    EXPECT_EQ(asked + 2, sent.Count(Vesk::kAskChatMessagesMsgTypeName));
    EXPECT_EQ(seen, sent.Count(Vesk::kSetChatGroupSeenMsgTypeName));
    Chat(Vesk::kChatMessagesResponseTypeName,
         "{_groupID: 50, _groupName: '#_!#$77#_!#$', _sessionID: 77, _lastSeenMsgId: 0, "
         "_messages: [{messageID: 1, authorID: 9, text: hello}]}");
    ASSERT_EQ(1, panel->GetGameChat()->GetCount());
    EXPECT_EQ(Duv::kChatLineGame, panel->GetGameChat()->GetEntry(0)->kind);

    // Shown again once they came: marked seen, not asked for.
    panel->ShowFriendsTab();
    EXPECT_FALSE(panel->IsGameChatTabSelected());
    panel->ShowGameChatTab();
    EXPECT_EQ(asked + 2, sent.Count(Vesk::kAskChatMessagesMsgTypeName));
    EXPECT_EQ(seen + 1, sent.Count(Vesk::kSetChatGroupSeenMsgTypeName));
    EXPECT_EQ(0, panel->GetGameChatUnread());

    // Leaving the game with its chat tab current: the friends tab again, no game chat.
    panel->LeaveGameChat();
    EXPECT_FALSE(panel->IsGameChatMode());
    EXPECT_FALSE(panel->IsGameChatTabSelected());
    EXPECT_FALSE(panel->GetGameChatTab()->IsVisible());
    EXPECT_EQ(0, panel->GetGameChat()->GetCount());
    EXPECT_EQ(panel->GetFriendsAdapter(), panel->GetList()->GetAdapter());
}


// The game chat on the real panel: a session line raises the game tab's
// count only while that tab is not shown; a line of the game itself shown
// on its tab is marked seen; a typed line goes to the session's group (an
// empty one nowhere, the box cleared either way); leaving the game with its
// tab current goes back to the selected friend's conversation.
TEST_F(FriendPanelTest, TheGameChatCountsReadsAndSendsItsLinesAndLeavesForTheSelectedFriend)
{
    const std::string list = "{\"1\": {\"9\": {targetID: 9, type: 1, seen: true, onlineAccount: " +
                             Account(9, "zed", "in_lobby") + "}}}";
    Relations(Duv::kRelationsListMsgTypeName, list.c_str());
    civtest::SessionLog log;
    Vesk::RefPtr<civtest::FakeSession> session(new civtest::FakeSession(log));
    session->SetSessionId(77);
    session->SetOnline(true);
    session->AddSeat(0, 1, "me");
    session->AddSeat(1, 9, "zed");
    ASSERT_NO_FATAL_FAILURE(LobbyRuns(77, {1, 9}));
    panel->SetSize(2048, 1536);
    Chat(Vesk::kNewChatMessagesInfoResponseTypeName,
         "{_groups: [{groupID: 40, groupName: p, privateUsersList: [9, 1], unseenMsgsCnt: 0, lastMsgID: 0, sessionID: 0}]}");
    Chat(Vesk::kChatMessagesResponseTypeName,
         "{_groupID: 40, _privateUsersList: [9, 1], _lastSeenMsgId: 3, _messages: [{messageID: 3, authorID: 9, text: hi}]}");
    Duv::FriendAdapter* rows = panel->GetFriendsAdapter();
    ASSERT_TRUE(rows->FindFriend(9) && rows->FindFriend(9)->chatAdapter);
    ASSERT_TRUE(panel->EnterGameChat(session.Get()));
    panel->RefreshOwnStatus(true);
    Chat(Vesk::kChatMessagesResponseTypeName,
         "{_groupID: 50, _groupName: '#_!#$77#_!#$', _sessionID: 77, _lastSeenMsgId: 1, "
         "_messages: [{messageID: 1, authorID: 9, text: hello}]}");

    // The friends tab is on: a line of the game counts on the game tab and the total.
    const std::string line = "{_groupID: 50, _chatMessage: {messageID: 2, authorID: 9, text: 'your move'}}";
    Chat(Vesk::kChatMessageReceiveMsgTypeName, line);
    EXPECT_EQ(1, panel->GetGameChatUnread());
    EXPECT_EQ(1, totals.seen.back());
    EXPECT_EQ(2, panel->GetGameChat()->GetCount());

    // On the game tab the lines are read.
    SentMessages sent(link);
    panel->ShowGameChatTab();
    EXPECT_EQ(0, panel->GetGameChatUnread());
    EXPECT_EQ(0, totals.seen.back());
    const size_t seen = sent.Count(Vesk::kSetChatGroupSeenMsgTypeName);
    Vesk::RefPtr<Vesk::EventChatMessage> said(new Vesk::EventChatMessage);
    said->kind = Vesk::EventChatMessage::kMessage;
    said->text = "from the table";
    said->chatSenderUserId = 1;
    panel->OnChatMessage(said.Get());
    EXPECT_EQ(3, panel->GetGameChat()->GetCount());
    EXPECT_EQ(seen + 1, sent.Count(Vesk::kSetChatGroupSeenMsgTypeName)) << "seen where it is shown";
    EXPECT_EQ(0, totals.seen.back());

    // Typed in the game's chat window: to the session's group; an empty line nowhere.
    Duv::ChatWindow* window = panel->GetChatWindow();
    RefPtr<Duv::NamedUIEvent<Duv::kUIButtonEvent>> press(new Duv::NamedUIEvent<Duv::kUIButtonEvent>);
    struct Typed {
        const char* text;
        size_t posts;
    };
    const size_t posted = sent.Count(Vesk::kSendChatMessageMsgTypeName);
    for (const Typed& t : {Typed{"gg", posted + 1}, Typed{"", posted + 1}}) {
        SCOPED_TRACE(t.text);
        window->GetInputBox()->SetText(t.text);
        EXPECT_TRUE(window->OnUIEvent(window->GetSendButton(), press.Get()));
        EXPECT_EQ(t.posts, sent.Count(Vesk::kSendChatMessageMsgTypeName));
        EXPECT_TRUE(window->GetInputBox()->GetText().IsEmpty());
    }
    RefPtr<Vesk::Config> post = sent.Last(Vesk::kSendChatMessageMsgTypeName);
    ASSERT_TRUE(post);
    EXPECT_EQ(50, post->GetInt("_groupID", 0));
    EXPECT_EQ(Vesk::String("gg"), post->GetString("_text", ""));

    // A friend's row selected before: leaving the game goes back to that conversation.
    rows->SetSelection(0);
    panel->LeaveGameChat();
    EXPECT_FALSE(panel->IsGameChatTabSelected());
    EXPECT_EQ(panel->GetFriendsAdapter(), panel->GetList()->GetAdapter());
    EXPECT_TRUE(panel->IsChatOpen());
    EXPECT_EQ(rows->FindFriend(9)->chatAdapter.Get(), window->GetAdapter());
    EXPECT_EQ(40, window->GetGroupId());
}


// The chat window says what it waits for: "Downloading..." while its input
// works, "Offline..." while the connection is down; its header's status
// reads "OFFLINE" in the offline colour for status 3 and "ONLINE" in the
// online colour for every other status.
TEST_F(FriendPanelTest, TheChatWindowSaysWhatItWaitsForAndWhetherTheOtherIsOnline)
{
    panel->SetSize(2048, 1536);
    Duv::ChatWindow* window = panel->GetChatWindow();
    ASSERT_TRUE(window);
    struct Waiting {
        bool connected;
        const char* text;
    };
    for (const Waiting& w : {Waiting{true, "Downloading..."}, Waiting{false, "Offline..."}, Waiting{true, "Downloading..."}}) {
        SCOPED_TRACE(w.text);
        if (w.connected) {
            window->EnableInput();
            window->ShowWaiting();
        } else {
            window->DisableInput();
        }
        ASSERT_TRUE(window->GetWaitingText());
        EXPECT_EQ(Vesk::String(w.text), window->GetWaitingText()->GetText());
        EXPECT_TRUE(window->GetWaitingText()->IsVisible());
        EXPECT_EQ(w.connected, window->GetInputBox()->IsEnabled());
        EXPECT_EQ(w.connected, window->GetSendButton()->IsEnabled());
    }
    window->HideWaiting();
    EXPECT_FALSE(window->GetWaitingText()->IsVisible());

    const Duv::FriendListStyle& style = *panel->GetStyle();
    struct Status {
        int32_t online;
        const char* text;
        uint32_t colour;
    };
    for (const Status& st : {Status{Vesk::kOnlineOffline, "OFFLINE", style.offlineTextColour},
                             Status{Vesk::kOnlineInLobby, "ONLINE", style.onlineTextColour},
                             Status{Vesk::kOnlineInGame, "ONLINE", style.onlineTextColour}}) {
        SCOPED_TRACE(st.online);
        RefPtr<Vesk::OnlineAccount> user(new Vesk::OnlineAccount);
        user->userId = 9;
        user->login = "zed";
        user->onlineStatus = st.online;
        window->SetUser(user.Get());
        EXPECT_EQ(Vesk::String(st.text), window->GetStatusText()->GetText());
        EXPECT_EQ(st.colour, window->GetStatusText()->GetTextColor().Pack());
        EXPECT_EQ(Vesk::String("zed"), window->GetTitle()->GetText());
        EXPECT_TRUE(window->GetProfileButton()->IsVisible()) << "a user's profile";
    }
    window->SetUser(nullptr);
    EXPECT_FALSE(window->GetProfileButton()->IsVisible());
}

}  // namespace

// Friends against the loopback game server, by pointer, with two programs:
// ann's (this one, with the server) and bob's (this test program again,
// started by ann's). The server knows more people than the two who sign in:
// cat, who asks ann for friendship without a client of her own, and ann's
// friends from before (fay online in another game, with a line ann has not
// read; eve and dan offline, eve more recently).
//
// Ann finds bob by the first letter of his login and sends the request from
// the panel the menu's friends button opens; bob accepts it from his request
// row; both then see each other online, where in the game the other is
// (the menus, the lobby), and ann's rows keep their order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/lobby/LobbyWindows.h"
#include "framework/services/friends/FriendList.h"
#include "framework/services/friends/FriendRows.h"
#include "framework/services/friends/FriendScene.h"
#include "framework/ui/lists/UIScrollList.h"
#include "engine/net/ServiceAddresses.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "framework/services/chat/ChatWindow.h"
#include "framework/services/social/OnlineProfileWindow.h"
#include "game/app/FriendButton.h"
#include "tests/game/screens/OnlinePeople.h"
#include "tests/support/LoopbackAccounts.h"
#include "tests/support/LoopbackConversations.h"
#include "tests/support/LoopbackProfiles.h"
#include "tests/support/LoopbackRelations.h"
#include "tests/support/LoopbackUserSearch.h"
#include "tests/support/ScopedSetting.h"

namespace {

constexpr char kPeerVariable[] = "CIV_FRIENDS_PEER";
enum : int32_t { kAnn = 1, kBob, kCat, kDan, kEve, kFay };

// One person's program with the friends panel.
class FriendsPerson : public online::OnlinePerson {
protected:
    Zov::FriendScene* Button() { return dynamic_cast<Zov::FriendScene*>(game->FindScene(Duv::kFriendSceneTypeName)); }
    Duv::FriendList* Panel() { return game->GetFriendList(); }
    Duv::FriendAdapter* Rows() { return Panel()->GetFriendsAdapter(); }
    // The menu's friends button, by pointer: the panel slides in.
    void OpenPanel()
    {
        ASSERT_TRUE(Button()) << "the menu shows the friends button";
        ASSERT_TRUE(Click(Button()->GetButton()));
        ASSERT_TRUE(Pump([&] { return Button()->IsOpen(); }, 200))
            << "signed in " << Panel()->HasOnlineAccount() << ", no-account dialog " << Button()->GetDialog()->IsShown();
        Pump([] { return false; }, 80);
    }
    void ClosePanel()
    {
        ASSERT_TRUE(Click(Button()->GetButton()));
        ASSERT_TRUE(Pump([&] { return !Button()->IsOpen(); }, 200));
        Pump([] { return false; }, 40);
    }
    // The row index of a person, -1 when not listed.
    int32_t IndexOf(int32_t userId)
    {
        for (int32_t i = 0; i < Rows()->GetCount(); ++i)
            if (const Duv::FriendEntry* entry = Rows()->GetEntryAt(i); entry && entry->GetUserId() == userId) return i;
        return -1;
    }
    // The shown row of a person.
    Duv::FriendItemUI* RowOf(int32_t userId)
    {
        const int32_t index = IndexOf(userId);
        return index < 0 ? nullptr : dynamic_cast<Duv::FriendItemUI*>(Panel()->GetList()->GetActiveView(index));
    }
    // The names the shown rows carry, top to bottom ("-" for the separator).
    std::vector<std::string> ShownNames()
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Rows()->GetCount(); ++i) {
            auto* row = dynamic_cast<Duv::FriendItemUI*>(Panel()->GetList()->GetActiveView(i));
            names.push_back(!row ? "?" : row->GetEntry() ? row->GetNameLabel()->GetText().CStr() : "-");
        }
        return names;
    }
    // The profile window on top, once it is there.
    Duv::UIOnlineProfileWindow* ProfileWindow()
    {
        for (uint32_t n = game->GetSceneCount(); n-- > 0;)
            if (auto* scene = dynamic_cast<Duv::UIWindowScene*>(game->GetScene(n)))
                if (auto* window = dynamic_cast<Duv::UIOnlineProfileWindow*>(scene->GetWindow())) return window;
        return nullptr;
    }
    std::string PartText(Duv::UIOnlineProfileWindow* window, const char* name)
    {
        auto* label = window->Part<Duv::UITextArea>(name, Duv::kUITextAreaTypeName);
        return label ? label->GetText().CStr() : "(none)";
    }
    Duv::ChatWindow* Chat() { return Panel()->GetChatWindow(); }
    int32_t ChatLines() { return Chat()->GetAdapter() ? Chat()->GetAdapter()->GetCount() : 0; }
    std::string ChatLine(int32_t index)
    {
        Duv::ChatLineEntry* entry = Chat()->GetAdapter() ? Chat()->GetAdapter()->GetEntry(index) : nullptr;
        return entry ? entry->text.CStr() : "";
    }
    // A line typed into the open conversation and sent by its button.
    void Say(const char* text)
    {
        Pump([] { return false; }, 80);  // the window slides in
        ASSERT_TRUE(Click(Chat()->GetInputBox()));
        Type(text);
        ASSERT_TRUE(Click(Chat()->GetSendButton()));
    }
    // A finger drawn down over the component (the list under it scrolls up).
    void DragDown(Duv::Component* component, float distance)
    {
        const Duv::Vec2f from = component->LocalToWorld(component->GetWidth() * 0.5f, component->GetHeight() * 0.2f);
        const auto at = [&](float y) { return game->GetVirtualScreen()->DesignToDevicePixel(from.x, y); };
        Vesk::ScreenPixel p = at(from.y);
        router.HandleButton(0, true, p.x, p.y);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            s_clock += 16;
            p = at(from.y + distance * float(i) / 8);
            router.HandleMotion(p.x, p.y);
            Frame(16);
        }
        router.HandleButton(0, false, p.x, p.y);
        Frame(16);
    }
    // The row's status line shows the text of the key.
    bool StatusSays(int32_t userId, const char* key)
    {
        Duv::FriendItemUI* row = RowOf(userId);
        if (!row || !row->GetStatusLabel()->IsVisible()) return false;
        const std::string shown = row->GetStatusLabel()->GetText().CStr();
        return shown.find(game->LocalizeKey(key).CStr()) != std::string::npos;
    }
};

// --- ann's program, with the server --------------------------------------------------------------

class FriendsOnlineTest : public FriendsPerson {
protected:
    // The server before the game: its services ask the account service whose
    // address they read at start.
    void BeforeStart() override
    {
        FriendsPerson::BeforeStart();
        m_host.GetRoutes().Add(Vesk::kUserInfoPath, m_profiles.Route());
        ASSERT_TRUE(m_host.Start({"ann", "bob"}, {m_accounts, m_relations, m_search, m_conversations}));
        m_address = std::make_unique<civtest::ScopedSetting>("Net", Vesk::kAccountServiceSetting, m_host.ServiceUrl());
    }
    void SetUp() override
    {
        FriendsPerson::SetUp();
        const int64_t now = civtest::NowMs();
        const char* const logins[] = {"ann", "bob", "cat", "dan", "eve", "fay"};
        for (int32_t id = kAnn; id <= kFay; ++id) m_accounts->Add(id, logins[id - 1], now - 86400000LL * (10 - id));
        Connect(m_host.ServiceUrl(), m_host.CertificatePem());
    }
    void ServiceOthers() override { m_host.Service(); }
    ::testing::AssertionResult Await(const char* marker) { return FriendsPerson::Await(m_host, "bob", marker); }
    civtest::LoopbackGameServer& Server() { return m_host.GetServer(); }

    std::shared_ptr<civtest::LoopbackAccounts> m_accounts = std::make_shared<civtest::LoopbackAccounts>();
    std::shared_ptr<civtest::LoopbackRelations> m_relations = std::make_shared<civtest::LoopbackRelations>(m_accounts);
    std::shared_ptr<civtest::LoopbackUserSearch> m_search = std::make_shared<civtest::LoopbackUserSearch>(m_accounts);
    std::shared_ptr<civtest::LoopbackConversations> m_conversations =
        std::make_shared<civtest::LoopbackConversations>(m_accounts, m_relations);
    civtest::LoopbackProfiles m_profiles;
    // Destroyed before the person's program ends: the server first.
    online::ServerHost m_host;
    std::unique_ptr<civtest::ScopedSetting> m_address;
};

TEST_F(FriendsOnlineTest, TwoPeopleBecomeFriendsThroughTheFindBoxAndSeeWhereTheOtherIs)
{
    m_accounts->SetPresence(Server(), kFay, 0, 1, -1);
    for (int32_t friendId : {kDan, kEve, kFay}) m_relations->Befriend(kAnn, friendId);
    m_conversations->Write(Server(), kFay, kAnn, "a line ann has not read");
    Vesk::UserProfileDetail catsDetails;
    catsDetails.gameId = 2;
    m_profiles.Set(kCat, catsDetails);
    ASSERT_TRUE(m_host.StartPeer("bob", "FriendsOnlinePeer.BobAccepts*", kPeerVariable, ram.Path()));
    ASSERT_NO_FATAL_FAILURE(SignIn("ann"));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_TRUE(Pump([&] { return Rows()->GetFriends().size() == 3 && RowOf(kFay) && RowOf(kFay)->GetUnreadBadge()->IsVisible(); }))
        << "ann's friends from before, with fay's unread line";
    EXPECT_EQ((std::vector<std::string>{"fay", "eve", "dan"}), ShownNames()) << "unread first, offline by last login";
    EXPECT_TRUE(StatusSays(kFay, "status_now_playing")) << "fay plays another game";
    EXPECT_TRUE(RowOf(kFay)->GetGameIcon() && RowOf(kFay)->GetGameIcon()->IsVisible()) << "its icon";
    EXPECT_TRUE(StatusSays(kDan, "status_last_online"));
    ASSERT_TRUE(Await("b-signed-in"));

    // The find box offers bob by his first letter; the pick enables the add button.
    Duv::UserFindAutocomplete* find = Panel()->GetFindBox();
    Duv::UITextButton* add = Panel()->GetAddButton();
    EXPECT_FALSE(add->IsEnabled());
    ASSERT_TRUE(Click(find));
    Type("b");
    ASSERT_TRUE(Pump([&] { return find->GetMatchCount() == 1 && find->GetList()->GetActiveView(0); }))
        << "bob, and nobody else, begins with b";
    EXPECT_EQ(kBob, find->GetMatchUserId(0));
    EXPECT_FALSE(add->IsEnabled()) << "nothing picked yet";
    ASSERT_TRUE(Click(find->GetList()->GetActiveView(0)));
    ASSERT_TRUE(Pump([&] { return add->IsEnabled(); }, 100)) << "the pick";
    ASSERT_TRUE(Click(add));
    ASSERT_TRUE(Pump([&] { return m_relations->TypeOf(kBob, kAnn) == 3; })) << "the request reached the server";
    EXPECT_FALSE(add->IsEnabled());
    EXPECT_TRUE(find->GetText().IsEmpty());
    m_host.GetMeeting().Mark("a-asked");

    // Bob accepts from his request row: ann sees him among her friends, online in the menus.
    ASSERT_TRUE(Await("b-accepted"));
    ASSERT_TRUE(Pump([&] { return IndexOf(kBob) >= 0 && StatusSays(kBob, "status_menu"); })) << "bob is ann's friend";
    EXPECT_EQ(1, m_relations->TypeOf(kAnn, kBob));
    EXPECT_EQ((std::vector<std::string>{"fay", "bob", "eve", "dan"}), ShownNames())
        << "unread, then online in this game, then elsewhere and offline";
    EXPECT_FALSE(RowOf(kBob)->GetGameIcon() && RowOf(kBob)->GetGameIcon()->IsVisible()) << "an avatar, not an icon";
    m_host.GetMeeting().Mark("a-sees-bob");

    // Bob opens the lobby: ann's row follows.
    ASSERT_TRUE(Await("b-in-lobby"));
    ASSERT_TRUE(Pump([&] { return StatusSays(kBob, "status_lobby"); })) << "bob's row says he is in the lobby";
    EXPECT_EQ((std::vector<std::string>{"fay", "bob", "eve", "dan"}), ShownNames());

    // Cat, who has no client here, asks ann: her request row comes first, and
    // the find box no longer offers her or bob.
    m_relations->Ask(Server(), kCat, kAnn);
    ASSERT_TRUE(Pump([&] { return IndexOf(kCat) == 0; })) << "cat's request";
    EXPECT_EQ((std::vector<std::string>{"cat", "-", "fay", "bob", "eve", "dan"}), ShownNames());
    ASSERT_TRUE(RowOf(kCat)->GetAcceptButton() && RowOf(kCat)->GetAcceptButton()->IsVisible());
    EXPECT_TRUE(StatusSays(kCat, "wants_to_be_friend"));
    ASSERT_TRUE(Click(find));
    Type("c");
    Pump([] { return false; }, 150);
    EXPECT_EQ(0, find->GetMatchCount()) << "who asked is answered in her row";
    Type("b");
    Pump([] { return false; }, 150);
    EXPECT_EQ(0, find->GetMatchCount()) << "a friend already";


    // Ann opens cat's profile from her row and ignores her.
    Pump([] { return false; }, 30);
    ASSERT_TRUE(Click(RowOf(kCat)->GetNameLabel()));
    ASSERT_TRUE(Pump([&] { return ProfileWindow() && !ProfileWindow()->IsLoading(); }))
        << "cat's profile, asked for " << m_profiles.Asked(kCat) << " times";
    Duv::UIOnlineProfileWindow* profile = ProfileWindow();
    EXPECT_EQ("cat", PartText(profile, "login_lbl"));
    auto* ignore = profile->Part<Duv::UITextButton>("ignoreBtn", Duv::kUITextButtonTypeName);
    ASSERT_TRUE(ignore && ignore->IsVisible()) << "not a friend: she may be ignored";
    EXPECT_EQ(game->LocalizeKey("onlineprof_ignore"), ignore->GetText());
    ASSERT_TRUE(Click(ignore));
    ASSERT_TRUE(Pump([&] { return m_relations->TypeOf(kAnn, kCat) == -1; })) << "the server keeps the ignoring";
    EXPECT_TRUE(profile->IsIgnored());
    EXPECT_EQ(game->LocalizeKey("onlineprof_unignore"), ignore->GetText());

    m_host.GetMeeting().Mark("a-done");
    EXPECT_TRUE(AwaitEnd(m_host, "bob"));
}

// Ann and bob, friends with a long conversation behind them, write to each
// other: the newest page of lines comes first and the older one when ann
// scrolls to the top; a line ann sends reaches bob as an unread line on her
// row, shown literally, and his answer reaches her open window. Bob opens
// ann's online profile from the conversation.
// Opened while a later scene lies over the menu, the panel comes over it.
TEST_F(FriendsOnlineTest, ThePanelOpensAboveALaterScene)
{
    ASSERT_NO_FATAL_FAILURE(SignIn("ann"));
    Vesk::RefPtr<Duv::Scene> later(new Duv::Scene());
    game->PushScene(later.Get());
    ASSERT_GT(game->GetSceneIndex(later.Get()), game->GetSceneIndex(Button()));
    Button()->Open();
    ASSERT_TRUE(Pump([&] { return Button()->IsOpen(); }, 200));
    EXPECT_GT(game->GetSceneIndex(Button()), game->GetSceneIndex(later.Get()));
    game->RemoveScene(later.Get());
}

// A tap within the panel's width leaves the panel open; one on the dimmer
// beside it closes it.
TEST_F(FriendsOnlineTest, ATapWithinThePanelsWidthKeepsItOpenAndOneBesideItClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(SignIn("ann"));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    Duv::Area* dimmer = Button()->GetDimmer();
    ASSERT_TRUE(dimmer);
    const float w = Panel()->GetStyle()->panelWidth;
    const Duv::Vec2f inside = dimmer->LocalToWorld(w - 6, dimmer->GetHeight() - 6);
    ASSERT_TRUE(ClickAt(inside.x, inside.y));
    Pump([] { return false; }, 20);
    EXPECT_TRUE(Button()->IsOpen()) << "inside the panel's width";
    const Duv::Vec2f beside = dimmer->LocalToWorld(w + 200, dimmer->GetHeight() * 0.5f);
    ASSERT_TRUE(ClickAt(beside.x, beside.y));
    EXPECT_TRUE(Pump([&] { return !Button()->IsOpen(); }, 200)) << "beside it";
    // It slides out: drawn part way, then hidden once it is off the screen.
    Duv::FriendList* panel = Panel();
    const float closedX = panel->GetX();
    ASSERT_LT(closedX, 0) << "the panel goes out at the left edge";
    Pump([] { return false; }, 6);
    EXPECT_TRUE(panel->IsVisible()) << "still drawn while it moves";
    EXPECT_GT(panel->GetDisplayed().x, closedX);
    EXPECT_LT(panel->GetDisplayed().x, 0);
    Pump([] { return false; }, 40);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FLOAT_EQ(closedX, panel->GetDisplayed().x);
}

TEST_F(FriendsOnlineTest, FriendsWriteToEachOtherPageBackAndOpenTheOthersProfile)
{
    m_relations->Befriend(kAnn, kBob);
    for (int i = 1; i <= 130; ++i)
        m_conversations->Write(Server(), i % 2 ? kBob : kAnn, i % 2 ? kAnn : kBob, "line " + std::to_string(i));
    Vesk::UserProfileDetail annsDetails;
    annsDetails.gameId = 2;
    annsDetails.gamesList = {1, 2};
    annsDetails.completedAchievementsCount = 5;
    annsDetails.achievementsTotalCount = 40;
    annsDetails.finishedOnlineGames = 12;
    annsDetails.currentlyPlaying = 1;
    annsDetails.favoritePlayersCount = {2, 4};
    annsDetails.onlineRank = 7;
    m_profiles.Set(kAnn, annsDetails);
    ASSERT_TRUE(m_host.StartPeer("bob", "FriendsOnlinePeer.BobWrites*", kPeerVariable, ram.Path()));
    ASSERT_NO_FATAL_FAILURE(SignIn("ann"));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_TRUE(Pump([&] { return RowOf(kBob) != nullptr; }));
    EXPECT_FALSE(RowOf(kBob)->GetUnreadBadge()->IsVisible()) << "ann wrote the last line";
    ASSERT_TRUE(Await("b-ready"));

    // Her row opens the conversation: the newest hundred lines.
    ASSERT_TRUE(Click(RowOf(kBob)->GetNameLabel()));
    ASSERT_TRUE(Pump([&] { return Panel()->IsChatOpen() && ChatLines() == 100; })) << "the newest page";
    EXPECT_EQ("line 31", ChatLine(0));
    EXPECT_EQ("line 130", ChatLine(99));
    Pump([] { return false; }, 80);

    // Scrolled to the top, the conversation pages back.
    Duv::UIScrollList* lines = Chat()->GetMessageList();
    for (int drag = 0; drag < 200 && ChatLines() == 100; ++drag) {
        DragDown(lines, 700);
        Pump([] { return false; }, 4);
    }
    ASSERT_TRUE(Pump([&] { return ChatLines() == 130; })) << "the older lines";
    EXPECT_EQ("line 1", ChatLine(0));
    EXPECT_EQ("line 130", ChatLine(129));

    // Ann writes; bob sees it as unread on her row.
    ASSERT_NO_FATAL_FAILURE(Say("hello <b>bob</b>"));
    ASSERT_TRUE(Pump([&] { return ChatLines() == 131; })) << "the server sends the line back to its writer";
    m_host.GetMeeting().Mark("a-wrote");
    ASSERT_TRUE(Await("b-answered"));
    ASSERT_TRUE(Pump([&] { return ChatLines() == 132; })) << "bob's answer in ann's open window";
    EXPECT_EQ("hi ann", ChatLine(131));
    EXPECT_FALSE(RowOf(kBob)->GetUnreadBadge()->IsVisible()) << "read as it came";
    m_host.GetMeeting().Mark("a-read");
    ASSERT_TRUE(Await("b-profile"));
    EXPECT_GE(m_profiles.Asked(kAnn), 1);
    m_host.GetMeeting().Mark("a-done");
    EXPECT_TRUE(AwaitEnd(m_host, "bob"));
}

// --- bob's program -------------------------------------------------------------------------------

class FriendsOnlinePeer : public FriendsPerson {
protected:
    void SetUp() override
    {
        if (!m_side.IsStarted()) GTEST_SKIP() << "the second program of FriendsOnlineTest, started by it";
        FriendsPerson::SetUp();
        Connect(m_side.meeting.Read("service"), m_side.meeting.Read("cacert.pem"));
    }
    void BeforeStart() override
    {
        FriendsPerson::BeforeStart();
        m_address =
            std::make_unique<civtest::ScopedSetting>("Net", Vesk::kAccountServiceSetting, m_side.meeting.Read("service"));
    }
    bool Await(const char* marker) { return FriendsPerson::Await(m_side.meeting, marker); }

    online::PeerSide m_side{kPeerVariable};
    std::unique_ptr<civtest::ScopedSetting> m_address;
};

TEST_F(FriendsOnlinePeer, BobAcceptsAnnsRequestFromHisRow)
{
    ASSERT_NO_FATAL_FAILURE(SignIn("bob"));
    m_side.meeting.Mark("b-signed-in");
    ASSERT_TRUE(Await("a-asked"));

    // The button's badge counts the unseen request; the panel shows it as a row.
    ASSERT_TRUE(Pump([&] { return Button()->GetBadge() && Button()->GetBadge()->GetNumber() == 1; }))
        << "the badge counts ann's request";
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_TRUE(Pump([&] { return RowOf(kAnn) && RowOf(kAnn)->GetAcceptButton(); }));
    EXPECT_EQ((std::vector<std::string>{"ann"}), ShownNames());
    EXPECT_TRUE(StatusSays(kAnn, "wants_to_be_friend"));
    ASSERT_TRUE(Click(RowOf(kAnn)->GetAcceptButton()));
    ASSERT_TRUE(Pump([&] { return Rows()->GetRequests().empty() && Rows()->HasFriend(kAnn); }))
        << "the request became a friend row";
    ASSERT_TRUE(Pump([&] { return StatusSays(kAnn, "status_menu"); })) << "ann is online, in the menus";
    m_side.meeting.Mark("b-accepted");

    // Bob goes to the lobby by the menu.
    ASSERT_TRUE(Await("a-sees-bob"));
    ASSERT_NO_FATAL_FAILURE(ClosePanel());
    ASSERT_NO_FATAL_FAILURE(OpenLobbyFromTheMenu());
    m_side.meeting.Mark("b-in-lobby");
    ASSERT_TRUE(Await("a-done"));
}

TEST_F(FriendsOnlinePeer, BobWritesBackAndOpensAnnsProfile)
{
    ASSERT_NO_FATAL_FAILURE(SignIn("bob"));
    ASSERT_NO_FATAL_FAILURE(OpenPanel());
    ASSERT_TRUE(Pump([&] { return RowOf(kAnn) && RowOf(kAnn)->GetUnreadBadge()->GetNumber() == 1; }))
        << "ann's last line is unread";
    m_side.meeting.Mark("b-ready");

    // Ann's new line: two unread now, on her row and the button's badge.
    ASSERT_TRUE(Await("a-wrote"));
    ASSERT_TRUE(Pump([&] { return RowOf(kAnn)->GetUnreadBadge()->GetNumber() == 2; })) << "the new line is unread";
    EXPECT_TRUE(RowOf(kAnn)->GetUnreadBadge()->IsVisible());
    EXPECT_EQ(2, Button()->GetBadge()->GetNumber());
    ASSERT_TRUE(Click(RowOf(kAnn)->GetNameLabel()));
    ASSERT_TRUE(Pump([&] { return Panel()->IsChatOpen() && ChatLines() == 100; }));
    EXPECT_EQ("hello <b>bob</b>", ChatLine(99)) << "her line as she wrote it";
    ASSERT_TRUE(Pump([&] {
        auto* view = dynamic_cast<Duv::IngameChatLine*>(Chat()->GetMessageList()->GetActiveView(99));
        return view && view->GetTextLabel()->IsRawText();
    })) << "shown as text, not mark-up";
    ASSERT_TRUE(Pump([&] { return !RowOf(kAnn)->GetUnreadBadge()->IsVisible(); })) << "read once open";
    ASSERT_NO_FATAL_FAILURE(Say("hi ann"));
    ASSERT_TRUE(Pump([&] { return ChatLines() == 101; }))
        << ChatLines() << " lines, input '" << Chat()->GetInputBox()->GetText().CStr() << "' enabled "
        << Chat()->GetInputBox()->IsEnabled() << Chat()->GetSendButton()->IsEnabled() << " last " << ChatLine(ChatLines() - 1);
    m_side.meeting.Mark("b-answered");
    ASSERT_TRUE(Await("a-read"));

    // Her profile from the conversation's header.
    ASSERT_TRUE(Click(Chat()->GetProfileButton()));
    ASSERT_TRUE(Pump([&] { return ProfileWindow() && !ProfileWindow()->IsLoading(); })) << "ann's details";
    Duv::UIOnlineProfileWindow* profile = ProfileWindow();
    EXPECT_EQ(kAnn, profile->GetUserId());
    EXPECT_EQ("ann", PartText(profile, "login_lbl"));
    EXPECT_EQ(std::string(game->LocalizeKey("status_menu").CStr()), PartText(profile, "status_lbl"));
    EXPECT_TRUE(profile->GetAvatar() && profile->GetAvatar()->IsVisible()) << "her avatar";
    EXPECT_EQ("5/40", PartText(profile, "ach_value"));
    EXPECT_EQ("12", PartText(profile, "finished_val"));
    EXPECT_EQ("1", PartText(profile, "playing_val"));
    ASSERT_TRUE(profile->Part("games_img_container"));
    EXPECT_EQ(3u, profile->Part("games_img_container")->GetChildren().size()) << "her two games and a spacer";
    ASSERT_TRUE(profile->GetPlayerCountRow());
    EXPECT_EQ(6u, profile->GetPlayerCountRow()->GetChildren().size()) << "two and four players";
    auto* friendButton = profile->Part<Duv::UITextButton>("friendBtn", Duv::kUITextButtonTypeName);
    ASSERT_TRUE(friendButton && friendButton->IsVisible() && friendButton->IsEnabled());
    EXPECT_EQ(game->LocalizeKey("onlineprof_remove_friend"), friendButton->GetText());
    EXPECT_FALSE(profile->Part("ignoreBtn")->IsVisible()) << "a friend is not ignored";
    m_side.meeting.Mark("b-profile");
    ASSERT_TRUE(Await("a-done"));
}

}  // namespace

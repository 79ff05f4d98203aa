// The lobby's rows, small windows and chat, in a scene driven through the
// gesture router: slot boxes and their colours, names shown literally,
// the yes/no answer, the reservation search that waits for a picked match,
// chat lines whose outside text is escaped, and the chat's tabs and send.
#include <gtest/gtest.h>

#include "engine/net/OnlineAccount.h"
#include "framework/lobby/LobbyChat.h"
#include "framework/lobby/LobbyWindows.h"
#include "framework/lobby/SessionRows.h"
#include "tests/framework/lobby/LobbyScreensFixture.h"
#include "tests/framework/ui/TreeScene.h"

namespace Duv {
namespace {

using lobbytest::SessionYaml;
using lobbytest::Yaml;
using Vesk::RefPtr;

// A chat group whose unread count the test sets by hand. A row shows a new count once its adapter
// is notified.
struct FixedChatGroup : LobbyChatGroup {
    int32_t GetUnreadCount() const override { return unread; }
    int32_t unread = 0;
};

class LobbyWidgetsTest : public lobbytest::ScreensTest {
protected:
    // The base fixture comes first because the game used here belongs to it. The scene is made the
    // root and given an update of zero length before a test adds widgets to it.
    void SetUp() override
    {
        lobbytest::ScreensTest::SetUp();
        scene = new uitest::TreeScene;
        game->SetRootScene(scene);
        game->Update(0);
    }
    // Goes in the reverse order of SetUp: this fixture's reference to the scene is dropped before
    // the base fixture is torn down.
    void TearDown() override
    {
        scene.Reset();
        lobbytest::ScreensTest::TearDown();
    }
    // The parsed mapping is a temporary that lives until the end of the full expression, so the
    // constructor can read it through the plain pointer.
    RefPtr<MultiplayerSession> Session(const std::string& yaml, int32_t kind = kListOpen)
    {
        return RefPtr<MultiplayerSession>(new MultiplayerSession(Yaml(yaml).Get(), kind));
    }
    // The rows of a list of the sessions, as a scroll list shows them.
    RefPtr<UIScrollList> ListOf(SessionAdapter* adapter, const std::vector<RefPtr<MultiplayerSession>>& sessions)
    {
        // The list is always made with the open kind, even for running sessions; the class of the
        // rows comes from the adapter. The list gets its size first and the frame runs last, so
        // callers can ask for active views as soon as this returns.
        RefPtr<UIScrollList> list(new LobbyList(kListOpen));
        list->SetSize(800, 1200);
        scene->root->AddChild(list);
        list->SetAdapter(adapter);
        adapter->SetSessions(sessions);
        Tick();
        return list;
    }

    RefPtr<uitest::TreeScene> scene;
};

// Follows the slots of one session to the boxes of its row, then checks that the owner's status
// mark takes its colour from the account's online status, not from the slot.
TEST_F(LobbyWidgetsTest, AnOpenRowShowsFourSlotBoxesColouredByTheirSlots)
{
    // Six slots; slot 1 reserved for "bob", slot 2 required, slot 3 optional and
    // beyond the player count; slots 4 and 5 lie beyond the fourth and are not shown.
    RefPtr<MultiplayerSession> session =
        Session(SessionYaml(5, 7, {7}, 6, ", settings: {required_players: 2}, reservations: {\"9\": bob}"));
    // Lowered after parsing, so all six slots stay in the record while the one with index 3 now
    // falls outside a count of 3. Putting 3 in the mapping instead would not give this mix.
    session->maxPlayers = 3;
    ASSERT_EQ(6u, session->slots.size());
    RefPtr<OpenSessionAdapter> adapter(new OpenSessionAdapter);
    RefPtr<UIScrollList> list = ListOf(adapter, {session});
    auto* row = dynamic_cast<OpenSessionArea*>(list->GetActiveView(0));
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(800, row->GetWidth());
    EXPECT_EQ(200, row->GetHeight());
    // Slots 0 and 2 get the same colour although only slot 0 has somebody in it, so the box tells
    // the kind of seat and not whether it is taken. Slot 1 stands out by its reservation. Slot 3
    // has an alpha of 0: its box is still visible as a widget but draws no colour.
    const Color4 expected[4] = {{41, 80, 109, 255}, {170, 121, 57, 255}, {41, 80, 109, 255}, {128, 21, 21, 0}};
    // The background holds the name label besides the boxes, so every other child is counted.
    // Asking for boxes 0 to 3 alone would not notice a fifth one.
    size_t boxes = 0;
    for (const auto& child : row->GetBackground()->GetChildren())
        boxes += child.Get() != row->GetNameLabel() ? 1 : 0;
    EXPECT_EQ(4u, boxes) << "never more than four boxes";
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(row->GetSlotBox(i)->IsVisible()) << i;
        EXPECT_EQ(expected[i].Pack(), row->GetSlotBox(i)->GetAreaColor().Pack()) << "slot " << i;
    }
    EXPECT_TRUE(row->GetStatusMark(0)->IsVisible()) << "the owner sits in slot 0";
    EXPECT_FALSE(row->GetStatusMark(3)->IsVisible());
    EXPECT_EQ((Color4{128, 21, 21, 255}.Pack()), row->GetStatusMark(0)->GetAreaColor().Pack()) << "offline";
    // A changed status reaches the mark only when the adapter is notified. The row is fetched
    // again afterwards, because the list need not keep the same view for it.
    session->users[0]->account->onlineStatus = Vesk::kOnlineInLobby;
    adapter->NotifyDataSetChanged();
    row = static_cast<OpenSessionArea*>(list->GetActiveView(0));
    EXPECT_EQ((Color4{17, 102, 17, 255}.Pack()), row->GetStatusMark(0)->GetAreaColor().Pack()) << "in the lobby";
}

TEST_F(LobbyWidgetsTest, SessionNamesReachTheRowsLiterally)
{
    // The name has both a complete tag and a bare ampersand. If the label read it as mark-up, the
    // tag would disappear from the laid-out text and leave about "x & co", so comparing with the
    // full string catches a row that forgets to escape.
    const std::string name = "<div color='ff0000'>x</div> & co";
    RefPtr<MultiplayerSession> open = Session(SessionYaml(5, 7, {7}));
    open->SetName(name.c_str());
    RefPtr<MultiplayerSession> running = Session(SessionYaml(6, 7, {7}), kListRunning);
    running->SetName(name.c_str());
    RefPtr<OpenSessionAdapter> openAdapter(new OpenSessionAdapter);
    RefPtr<RunningSessionAdapter> runningAdapter(new RunningSessionAdapter);
    RefPtr<UIScrollList> openList = ListOf(openAdapter, {open});
    RefPtr<UIScrollList> runningList = ListOf(runningAdapter, {running});
    auto* openRow = static_cast<OpenSessionArea*>(openList->GetActiveView(0));
    auto* runningRow = static_cast<RunningSessionArea*>(runningList->GetActiveView(0));
    // Either way the laid-out text is the name as typed, tags and all.
    EXPECT_EQ(name, lobbytest::ShownText(*openRow->GetNameLabel()));
    EXPECT_EQ(name, lobbytest::ShownText(*runningRow->GetNameLabel()));
}

TEST_F(LobbyWidgetsTest, ARunningRowCountsUnreadMessagesOnlyWhenThereAreAny)
{
    // The group is reference counted, so it is created on the heap and owned by held; the plain
    // reference is there just to change the count later.
    RefPtr<FixedChatGroup> held(new FixedChatGroup);
    FixedChatGroup& group = *held;
    RefPtr<MultiplayerSession> session = Session(SessionYaml(6, 7, {7, 8}), kListRunning);
    session->SetChatGroup(held.Get());
    RefPtr<RunningSessionAdapter> adapter(new RunningSessionAdapter);
    RefPtr<UIScrollList> list = ListOf(adapter, {session});
    auto* row = static_cast<RunningSessionArea*>(list->GetActiveView(0));
    // With a count of 0 the label is hidden rather than showing a zero. After the count becomes 3
    // and the adapter is notified, it appears with the text 3.
    EXPECT_FALSE(row->GetUnreadLabel()->IsVisible());
    group.unread = 3;
    adapter->NotifyDataSetChanged();
    row = static_cast<RunningSessionArea*>(list->GetActiveView(0));
    EXPECT_TRUE(row->GetUnreadLabel()->IsVisible());
    EXPECT_EQ(Vesk::String("3"), row->GetUnreadLabel()->GetTextObject().GetString());
    // The list stays in the scene until TearDown and can keep the session alive past the end of
    // this test, while held lets go of the group here. Detaching it first leaves the session with
    // no pointer to a group that is gone.
    session->SetChatGroup(nullptr);
}

TEST_F(LobbyWidgetsTest, ALongNameShrinksToTheRowInsteadOfBeingCut)
{
    RefPtr<MultiplayerSession> session = Session(SessionYaml(5, 7, {7}));
    session->SetName("A very long session name that cannot possibly fit into the width of one narrow row");
    RefPtr<OpenSessionAdapter> adapter(new OpenSessionAdapter);
    RefPtr<UIScrollList> list = ListOf(adapter, {session});
    BMLabel* label = static_cast<OpenSessionArea*>(list->GetActiveView(0))->GetNameLabel();
    // The two checks belong together: the font must really have become smaller, and the text laid
    // out with it must fit the label. One unit of excess width is tolerated for rounding.
    EXPECT_LT(label->GetLayoutFontSize(), int32_t(label->GetHeight())) << "the font went below the label's height";
    EXPECT_LE(label->GetTextSize().x, label->GetWidth() + 1);
}

// Both buttons raise the same submit event, so a listener cannot tell yes from no by the event. It
// has to ask IsConfirmed, which is false after the cancel button and true after the submit button.
TEST_F(LobbyWidgetsTest, AConfirmationAnsweredNoReportsFalse)
{
    RefPtr<ConfirmDialog> dialog(new ConfirmDialog("Sure?"));
    dialog->ApplyStyle();
    scene->root->AddChild(dialog);
    dialog->SetSize(800, 500);
    dialog->Show(false);
    events.Listen(*dialog, {kUIDialogSubmitEvent});
    Tick();
    Click(*dialog->GetCancelButton());
    EXPECT_EQ((std::vector<std::string>{": UIDialogSubmitEvent"}), events.Take());
    EXPECT_FALSE(dialog->IsConfirmed());
    // The first dialog leaves the scene before the second is added with the same size, so that it
    // cannot stand in the way of the second one's taps.
    dialog->RemoveFromParent();
    RefPtr<ConfirmDialog> again(new ConfirmDialog("Sure?"));
    again->ApplyStyle();
    scene->root->AddChild(again);
    again->SetSize(800, 500);
    again->Show(false);
    events.Listen(*again, {kUIDialogSubmitEvent});
    Tick();
    Click(*again->GetSubmitButton());
    EXPECT_EQ((std::vector<std::string>{": UIDialogSubmitEvent"}), events.Take());
    EXPECT_TRUE(again->IsConfirmed());
}

TEST_F(LobbyWidgetsTest, AReservationIsConfirmedOnlyAfterAMatchIsPicked)
{
    // Both logins start with the letter typed below, so one keystroke yields two matches and the
    // test can pick the second, telling the picked index apart from a default of 0.
    services.users = {{"bob", 9}, {"bea", 10}};
    RefPtr<ReservationDialog> dialog(new ReservationDialog(&services, 7));
    dialog->ApplyStyle();
    scene->root->AddChild(dialog);
    dialog->SetSize(900, 600);
    dialog->Show(false);
    Tick();
    UserFindAutocomplete* search = dialog->GetUserSearch();
    // The search carries the id of the user who is searching, here the 7 given to the dialog.
    EXPECT_EQ(7, search->GetSearchingUser());
    EXPECT_FALSE(dialog->GetSubmitButton()->IsEnabled());
    Click(*search);
    TypeText("b");
    Tick();
    EXPECT_EQ(2, search->GetMatchCount());
    EXPECT_FALSE(dialog->GetSubmitButton()->IsEnabled()) << "typing alone does not confirm";
    ASSERT_TRUE(search->GetList()->IsVisible());
    ASSERT_NE(nullptr, search->GetList()->GetActiveView(1));
    // Picking index 1 selects bea with id 10. The dialog's text becomes her full login instead of
    // the typed letter, and only now can the reservation be submitted.
    Click(*search->GetList()->GetActiveView(1));
    EXPECT_EQ(1, search->GetSelectedMatch());
    EXPECT_EQ(10, search->GetMatchUserId(1));
    EXPECT_EQ(Vesk::String("bea"), dialog->GetText());
    EXPECT_TRUE(dialog->GetSubmitButton()->IsEnabled());
    Click(*search);
    // The new text still fits bea, yet the pick is dropped: the selection returns to -1 and the
    // button is disabled. Otherwise the dialog could confirm a user who no longer matches what the
    // box says.
    TypeText("be");
    EXPECT_FALSE(dialog->GetSubmitButton()->IsEnabled()) << "typing again waits for a new pick";
    EXPECT_EQ(-1, search->GetSelectedMatch());
}

// Adds a chat holder to the scene, with its controls built before it is attached and a frame run
// once it has its place and size. Tab 0 is the lobby's chat and tab 1 that of a session.
class LobbyChatTest : public LobbyWidgetsTest {
protected:
    void SetUp() override
    {
        LobbyWidgetsTest::SetUp();
        holder = new ChatHolder(nullptr, lobby, &services);
        holder->BuildControls();
        scene->root->AddChild(holder);
        holder->SetPosition(100, 100);
        holder->SetSize(1000, 900);
        Tick();
    }
    // The holder is released before the base class lets go of the scene that it is a child of.
    void TearDown() override
    {
        holder.Reset();
        LobbyWidgetsTest::TearDown();
    }
    // The laid-out text of a chat tab's line.
    std::string Shown(int32_t tab, int32_t line)
    {
        // A line has a view only while the list shows it. Without one, a readable text is
        // returned, so the comparison fails with a message instead of following a null pointer.
        Component* view = holder->GetTab(tab)->GetMessageList()->GetActiveView(line);
        if (!view) return "(no view)";
        return lobbytest::ShownText(*static_cast<UITextArea*>(view)->GetLabel());
    }

    RefPtr<ChatHolder> holder;
};

TEST_F(LobbyChatTest, ChatLinesShowTheirTextLiterallyUnlessItIsTheProgramsMarkup)
{
    RefPtr<MultiplayerSession> session(new MultiplayerSession(Yaml(SessionYaml(5, 7, {7})).Get(), kListOpen));
    // The session's id serves as the id of its chat group. Showing the tab at once asks for the
    // group's earlier lines and reports the group as seen, in that order, as the log below
    // expects.
    holder->ShowSessionTab(session);
    ChatWidget* tab = holder->GetTab(1);
    EXPECT_EQ(5, tab->GetChatGroupId());
    EXPECT_EQ((std::vector<std::string>{"ask 5 100", "seen 5"}), services.log);
    // The last field of a line says whether its text is the program's own mark-up. It is false for
    // user 8, whose tags are shown as typed in both name and text, and true for the server's line,
    // whose div is read and leaves just "ok".
    services.NotifyChatDownloaded(5, {{8, "<b>eve</b>", "a <div color='ff0000'>red</div> word", false},
                                      {-1, "server", "<div color='00ff00'>ok</div>", true}});
    // Sent for group 4 while the tab belongs to group 5, so it must not add a line: the count
    // below stays at the two downloaded ones.
    services.NotifyChatReceived(4, {8, "eve", "another session's line", false});
    Tick();
    ASSERT_EQ(2, tab->GetAdapter()->GetCount()) << "only the session's group";
    EXPECT_EQ("<b>eve</b>: a <div color='ff0000'>red</div> word", Shown(1, 0)) << "name and text shown as typed";
    EXPECT_EQ("server: ok", Shown(1, 1)) << "the program's own mark-up is read";
    services.users = {{"eva", 8}};
    services.NotifyChatReceived(5, {8, "eve", "hi", false});
    Tick();
    EXPECT_EQ("eva: hi", Shown(1, 2)) << "the users service's login wins";
}

TEST_F(LobbyChatTest, TapsSwitchTabsOnlyWhileTheSessionTabIsShown)
{
    const Vec2f inside = holder->LocalToWorld(500, 50);
    auto tapChat = [&] {
        Press(inside.x, inside.y);
        Release(inside.x, inside.y);
        // Moves the clock well on after the release, so that two taps in a row are not close
        // together in time.
        s_clock += 1500;
        Tick();
    };
    // Without a session there is one visible tab, so the tap has nothing to switch to and tab 0
    // stays current.
    tapChat();
    EXPECT_EQ(0, holder->GetCurrentTab());
    RefPtr<MultiplayerSession> session(new MultiplayerSession(Yaml(SessionYaml(5, 7, {7})).Get(), kListOpen));
    holder->ShowSessionTab(session);
    EXPECT_EQ(1, holder->GetCurrentTab());
    EXPECT_EQ(2, holder->GetVisibleTabCount());
    // With two tabs a tap moves to the other one: 1 to 0 here and back to 1 with the next tap. The
    // message list of the tab left behind is hidden.
    tapChat();
    EXPECT_EQ(0, holder->GetCurrentTab());
    EXPECT_TRUE(holder->GetTab(0)->GetMessageList()->IsVisible());
    EXPECT_FALSE(holder->GetTab(1)->GetMessageList()->IsVisible());
    tapChat();
    EXPECT_EQ(1, holder->GetCurrentTab());
    // Tab 1 is the current one when it is hidden, so the holder must also fall back to tab 0;
    // otherwise the current tab would be one that is not visible.
    holder->HideSessionTab();
    EXPECT_EQ(0, holder->GetCurrentTab());
    EXPECT_EQ(1, holder->GetVisibleTabCount());
    EXPECT_FALSE(holder->GetTab(1)->IsVisible());
}

TEST_F(LobbyChatTest, AnEmptyLineIsNotSentAndTheBoxTakesAtMostTwoHundredCharacters)
{
    Click(*holder->GetSendButton());
    EXPECT_TRUE(holder->GetInputBox()->GetText().IsEmpty());
    EXPECT_EQ(200, holder->GetInputBox()->GetMaxLength());
    Click(*holder->GetInputBox());
    // Text over the limit is cut and not refused: of 230 characters the first-come limit of 200 is
    // what the box holds.
    TypeText(std::string(230, 'a'));
    EXPECT_EQ(200u, holder->GetInputBox()->GetText().Length());
}

}  // namespace
}  // namespace Duv

// The lobby scene, its create-session dialog and its session detail panel
// against a lobby model filled with the server's mappings, every control
// reached through the gesture router: opening and closing panels from the
// lists, creating a session with typed text, the actions each user sees,
// the kick and drop questions, the back key's order, and the create
// dialog's settings.
#include <gtest/gtest.h>

#include "engine/net/OnlineAccount.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "tests/framework/lobby/LobbyScreensFixture.h"

namespace Duv {
namespace {

using lobbytest::Read;
using lobbytest::SessionYaml;
using Vesk::RefPtr;

// Writes the profile request into a log instead of opening a profile, so a test can read which
// user id was asked for. The log is held by reference and belongs to the TestLobby that builds the
// panel, so the panel must not write to it once that scene is gone.
class RecordingDetail : public SessionDetail {
public:
    RecordingDetail(Scene* scene, LobbyData* lobby, MultiplayerSession* session, std::vector<std::string>& log)
        : SessionDetail(scene, lobby, session), m_log(log)
    {
    }
    void ShowUserProfile(int32_t userId) override { m_log.push_back("profile " + std::to_string(userId)); }

private:
    std::vector<std::string>& m_log;
};

// Turns leaving the lobby and the popup hooks into log entries, so a back press that would leave
// the scene shows up as "back" and the scene itself stays in place for further checks.
class TestLobby : public NullMultiplayerLobby {
public:
    TestLobby(LobbyData* lobby, LobbyScreenServices* services) : NullMultiplayerLobby(lobby, services) {}
    void GoBack() override { log.push_back("back"); }
    void OnPopupOpened() override { log.push_back("popup opened"); }
    void OnPopupClosed() override { log.push_back("popup closed"); }
    // Hands the panel this scene's own log, so profile entries land in one sequence with the popup
    // and back entries.
    RefPtr<SessionDetail> CreateSessionDetail(MultiplayerSession* session) override
    {
        return RefPtr<SessionDetail>(new RecordingDetail(this, GetLobby(), session, log));
    }
    std::vector<std::string> log;
};

class LobbySceneTest : public lobbytest::ScreensTest {
protected:
    void SetUp() override
    {
        lobbytest::ScreensTest::SetUp();
        // The base fixture logs ann in before this point. Whatever that sent is dropped, so the
        // tests count from an empty record.
        host.sent.clear();
    }
    void TearDown() override
    {
        // The test's reference goes first. Otherwise it would keep the scene alive past the base
        // TearDown, which resets the lobby model the scene was built on.
        scene.Reset();
        lobbytest::ScreensTest::TearDown();
    }
    // Has to run before anything that reads the scene, since the pointer is null until then. The
    // one frame lets the new root scene update before lists are fed in.
    void Show()
    {
        scene = new TestLobby(lobby, &services);
        game->SetRootScene(scene);
        Tick();
    }
    // Reading empties the record, so a second call returns just what was sent in between. Names
    // come in sending order.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> names;
        for (const auto& s : host.sent) names.push_back(s.name);
        host.sent.clear();
        return names;
    }
    Component* OpenRow(int32_t i) { return scene->GetOpenList()->GetActiveView(i); }
    // Null while no panel is open. Opening another session replaces the panel, so fetch the
    // pointer again after such a step instead of keeping an old one.
    SessionDetail* Detail() { return scene->GetSessionDetail(); }
    // The action buttons shown, in their order.
    std::vector<std::string> Actions()
    {
        std::vector<std::string> shown;
        // Needs an open panel, as the pointer is used without a check; the tests assert Detail()
        // first.
        SessionDetail* d = Detail();
        // Expected lists must follow this order: an owner who can start reads "Delete Game",
        // "Start Game", never the reverse.
        for (UITextButton* b : {d->GetDeleteButton(), d->GetStartButton(), d->GetJoinButton(), d->GetLeaveButton(),
                                d->GetDropButton(), d->GetLoadButton()})
            if (b->IsVisible()) shown.push_back(b->GetText().CStr());
        return shown;
    }

    RefPtr<TestLobby> scene;
};

TEST_F(LobbySceneTest, TheListsFollowTheModelAndARowOpensAndClosesItsPanel)
{
    Show();
    EXPECT_TRUE(scene->GetConnectionOverlay()->IsVisible()) << "connecting while the lists are asked for";
    // The arguments are session id, owner and users, then optionally the number of places and
    // further keys. Here 5 and 6 are open and 8 is running, which gives the counts 2 and 1 below.
    ReceiveLists(SessionYaml(5, 2, {2}) + ", " + SessionYaml(6, 3, {3}), SessionYaml(8, 7, {7, 2}));
    Tick();
    EXPECT_FALSE(scene->GetConnectionOverlay()->IsVisible());
    EXPECT_EQ(2, scene->GetOpenAdapter()->GetCount());
    EXPECT_EQ(1, scene->GetRunningAdapter()->GetCount());
    EXPECT_EQ(7, scene->GetOpenAdapter()->GetOwnUserId()) << "the signed-in user";
    ASSERT_NE(nullptr, OpenRow(1));

    Click(*OpenRow(0));
    ASSERT_NE(nullptr, Detail());
    // The id is read from the adapter, so the check holds whichever of sessions 5 and 6 is listed
    // first.
    const int32_t first = scene->GetOpenAdapter()->GetSession(0)->sessionId;
    EXPECT_EQ(first, scene->GetOpenSessionID());
    EXPECT_EQ(1, scene->GetChatHolder()->GetCurrentTab()) << "the session's chat tab";
    // The whole log is compared: opening the panel asks for 100 chat messages of the session and
    // then marks its group seen, and nothing was asked before the click.
    EXPECT_EQ((std::vector<std::string>{"ask " + std::to_string(first) + " 100", "seen " + std::to_string(first)}),
              services.log);

    Click(*OpenRow(1));
    EXPECT_EQ(scene->GetOpenAdapter()->GetSession(1)->sessionId, scene->GetOpenSessionID()) << "replaced";

    Click(*OpenRow(1));
    EXPECT_EQ(nullptr, Detail()) << "the shown session chosen again closes its panel";
    // Closing by the row must also undo the selection and the chat: no row stays selected, tab 0
    // is current again, and the session's tab is hidden, leaving one.
    EXPECT_EQ(-1, scene->GetOpenList()->GetSelectedIndex());
    EXPECT_EQ(0, scene->GetChatHolder()->GetCurrentTab());
    EXPECT_EQ(1, scene->GetChatHolder()->GetVisibleTabCount());
}

TEST_F(LobbySceneTest, ASessionIsCreatedThroughTheDialogAndItsPanelOpensWhenTheServerAddsIt)
{
    Show();
    ReceiveLists(SessionYaml(5, 2, {2}));
    Tick();
    host.sent.clear();
    Click(*scene->GetNewGameButton());
    // Twenty frames of 16 ms let 320 ms pass before the dialog is expected to be fully shown.
    Tick(20);
    CreateSessionDialog* dialog = scene->GetCreateDialog();
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->IsShown());
    // The suggested name is built from the login of the signed-in user, ann.
    EXPECT_EQ(Vesk::String("ann's game"), dialog->GetNameBox()->GetText());

    // The click gives the box the keyboard; TypeText asserts that some widget has the focus. It
    // also replaces the whole text, so typing an empty string clears the suggested name.
    Click(*dialog->GetNameBox());
    TypeText("");
    EXPECT_FALSE(dialog->GetSubmitButton()->IsEnabled()) << "no session without a name";
    TypeText("Ann's <b>night</b>");
    EXPECT_TRUE(dialog->GetSubmitButton()->IsEnabled());
    // Live play: the speeds follow and fall back to their third.
    Click(*dialog->GetGameTypeDropdown());
    ASSERT_TRUE(dialog->GetGameTypeDropdown()->IsOpen());
    Click(*dialog->GetGameTypeDropdown()->GetList()->GetActiveView(0));
    // Picking the first game type swaps the speed choices for the live set and puts the selection
    // on index 2, the third entry.
    EXPECT_EQ(Vesk::String("NormalLive"), dialog->GetChoices(dialog->GetSpeedDropdown())[2].key);
    EXPECT_EQ(2, dialog->GetSpeedDropdown()->GetList()->GetSelectedIndex());
    Click(*dialog->GetSubmitButton());
    Tick(20);

    ASSERT_EQ((std::vector<std::string>{"DUV_LobbyCreateSessionRequest"}), Sent());
    MultiplayerSession* made = dialog->GetSession();
    ASSERT_NE(nullptr, made);
    // The model keeps the name exactly as typed, markup included. Escaping belongs to the display,
    // as the test of the kick question shows.
    EXPECT_EQ(Vesk::String("Ann's <b>night</b>"), made->GetName());
    EXPECT_TRUE(made->live);

    // Plays the server's announcement of session 12, owned by ann (7). No row is clicked
    // afterwards, so the panel can only come from the scene's own reaction, and it carries the
    // server's id.
    lobby->OnNetMessage(Read<LobbyNewSessionUpdate>("{sessionID: 12, sess_type: 0, sess_config: " +
                                                    SessionYaml(12, 7, {7}) + "}")
                            .Get());
    Tick();
    ASSERT_NE(nullptr, Detail()) << "the own new session opens by itself";
    EXPECT_EQ(12, scene->GetOpenSessionID());
    // Ann is still the only player, so there is nothing to start yet.
    EXPECT_EQ((std::vector<std::string>{"Delete Game"}), Actions());
}

TEST_F(LobbySceneTest, EachUserSeesTheActionsThatAreHis)
{
    Show();
    // The signed-in user is 7 in every case, and session 5 is the one opened. The fifth case fills
    // both of its two places. In the last case session 9 exists just to make user 7 busy with a
    // live game, which takes the join button off session 5.
    const struct {
        std::string open, running;
        std::vector<std::string> actions;
        const char* who;
    } cases[] = {
        {SessionYaml(5, 7, {7}), "", {"Delete Game"}, "the owner alone"},
        {SessionYaml(5, 7, {7, 2}), "", {"Delete Game", "Start Game"}, "the owner with enough players"},
        {SessionYaml(5, 2, {2, 7}), "", {"Leave Game"}, "a member"},
        {SessionYaml(5, 2, {2}), "", {"Join Game"}, "an outsider"},
        {SessionYaml(5, 2, {2, 3}, 2), "", {}, "an outsider of a full session"},
        {"", SessionYaml(5, 7, {7, 2}), {"Drop Game", "Load Game"}, "a running session's owner"},
        {"", SessionYaml(5, 2, {2, 7}), {"Drop Game", "Load Game"}, "a running session's member"},
        {SessionYaml(5, 2, {2}, 4, ", is_live: true"), SessionYaml(9, 3, {3, 7}, 4, ", is_live: true"), {},
         "an outsider who already plays a live game"},
    };
    for (const auto& c : cases) {
        ReceiveLists(c.open, c.running);
        Tick();
        // Opened by id, which works the same whether the case puts session 5 among the open or the
        // running ones.
        scene->OpenSessionDetail(5);
        ASSERT_NE(nullptr, Detail()) << c.who;
        EXPECT_EQ(c.actions, Actions()) << c.who;
        // Id 5 comes back in the next case, so the panel is closed to make that case start without
        // one built from the old lists.
        scene->CloseSessionDetail(-1);
    }
}

TEST_F(LobbySceneTest, KickIsOfferedOnlyToTheOwnerForAnotherUsersSlot)
{
    Show();
    ReceiveLists(SessionYaml(5, 7, {7, 2}) + ", " + SessionYaml(6, 2, {2, 7}));
    Tick();
    scene->OpenSessionDetail(5);
    SessionDetail* detail = Detail();
    // There is a row for each place, not for each user: two users, four rows.
    ASSERT_EQ(4, detail->GetRowCount());
    Click(*detail->GetRowTap(0));
    EXPECT_TRUE(detail->GetSlotInfoList()->IsVisible());
    EXPECT_EQ(7, detail->GetSelectedUser());
    EXPECT_TRUE(detail->GetProfileButton()->IsVisible());
    EXPECT_FALSE(detail->GetKickButton()->IsVisible()) << "never the owner's own slot";
    // True means there was something to close. That was the slot information; the panel stays and
    // its rows are tapped again next.
    EXPECT_TRUE(detail->Close());
    Click(*detail->GetRowTap(1));
    EXPECT_EQ(2, detail->GetSelectedUser());
    ASSERT_TRUE(detail->GetKickButton()->IsVisible());
    EXPECT_LT(detail->GetProfileButton()->GetX(), detail->GetKickButton()->GetX());
    Click(*detail->GetKickButton());
    ASSERT_NE(nullptr, detail->GetKickConfirm());
    Tick();
    host.sent.clear();
    Click(*detail->GetKickConfirm()->GetSubmitButton());
    EXPECT_EQ((std::vector<std::string>{"DUV_LobbyKickUserRequest"}), Sent());
    // No server answer is fed in, so the model drops the user as soon as the request goes out.
    // With one of the two users left the expression gives 2 and matches; any other count gives 0
    // and fails.
    EXPECT_EQ(2, lobby->FindSession(5)->users.size() == 1 ? 2 : 0) << "the kicked user left the session";

    Tick(20);
    scene->OpenSessionDetail(6);
    // Session 6 has its own panel, so it is fetched anew; the earlier pointer belongs to session
    // 5. Row 1 is ann herself, in a session owned by user 2.
    Click(*Detail()->GetRowTap(1));
    EXPECT_TRUE(Detail()->GetSlotInfoList()->IsVisible());
    EXPECT_FALSE(Detail()->GetKickButton()->IsVisible()) << "a member who does not own the session";
}

TEST_F(LobbySceneTest, ARunningSessionsRowOpensTheProfileAndALockedLoadShowsTheNotice)
{
    Show();
    ReceiveLists("", SessionYaml(8, 2, {2, 7}, 4, ", state: 6"));
    Tick();
    scene->OpenSessionDetail(8);
    SessionDetail* detail = Detail();
    ASSERT_NE(nullptr, detail);
    // In a running session the tap skips the slot information and goes straight to the profile.
    // Row 0 is user 2, hence the "profile 2" entry.
    Click(*detail->GetRowTap(0));
    EXPECT_FALSE(detail->GetSlotInfoList()->IsVisible());
    EXPECT_EQ("profile 2", scene->log.back());
    Click(*detail->GetLoadButton());
    ASSERT_NE(nullptr, scene->GetLockedNotice()) << "a locked session is not loaded";
    EXPECT_TRUE(scene->GetLockedNotice()->IsShown());
    // The load must stop at the notice and not reach the host.
    EXPECT_TRUE(host.loaded.empty());
    EXPECT_EQ(detail, Detail()) << "the panel stays open";
}

TEST_F(LobbySceneTest, DroppingAGameIsAskedFirstAndNoKeepsIt)
{
    Show();
    ReceiveLists("", SessionYaml(8, 2, {2, 7}));
    Tick();
    scene->OpenSessionDetail(8);
    Click(*Detail()->GetDropButton());
    ConfirmDialog* confirm = Detail()->GetDropConfirm();
    ASSERT_NE(nullptr, confirm);
    Tick();
    Click(*confirm->GetCancelButton());
    EXPECT_FALSE(confirm->IsConfirmed());
    // Answering no has to leave the button released as well, so the question can be asked again.
    EXPECT_FALSE(Detail()->GetDropButton()->IsPressed());
}

TEST_F(LobbySceneTest, BackClosesPopupThenDialogThenPanelThenLeaves)
{
    Show();
    ReceiveLists(SessionYaml(5, 2, {2}));
    Tick();
    scene->OpenSessionDetail(5);
    // Session 5 has one user, so row 1 is an empty slot; tapping it opens the slot information all
    // the same.
    Click(*Detail()->GetRowTap(1));
    ASSERT_TRUE(Detail()->GetSlotInfoList()->IsVisible());
    // The slot information covers the screen; the dialog opens over it.
    scene->OpenCreateSessionDialog();
    Tick(20);
    CreateSessionDialog* dialog = scene->GetCreateDialog();
    ASSERT_NE(nullptr, dialog);
    // The open dropdown is the third layer, over the dialog and the slot information. The four
    // back presses below then have one thing each to act on, ending with leaving the lobby.
    Click(*dialog->GetSpeedDropdown());
    ASSERT_TRUE(dialog->GetSpeedDropdown()->IsOpen());
    scene->log.clear();

    EXPECT_TRUE(scene->OnBackPressed());
    EXPECT_FALSE(dialog->GetSpeedDropdown()->IsOpen());
    EXPECT_TRUE(dialog->IsVisible());
    scene->OnBackPressed();
    EXPECT_FALSE(dialog->IsVisible()) << "then the dialog";
    scene->OnBackPressed();
    EXPECT_FALSE(Detail()->GetSlotInfoList()->IsVisible()) << "then the panel's slot information";
    // Closing popups may have written entries of their own, so the log need not be empty; it just
    // must not end in "back" yet.
    EXPECT_TRUE(scene->log.empty() || scene->log.back() != "back");
    scene->OnBackPressed();
    EXPECT_EQ("back", scene->log.back());
}

TEST_F(LobbySceneTest, ARemovedSessionClosesItsPanel)
{
    Show();
    ReceiveLists(SessionYaml(5, 7, {7}));
    Tick();
    scene->OpenSessionDetail(5);
    // Deleting asks no question first. The request goes out on the click, and both the panel and
    // the row vanish without any server answer being fed in.
    Click(*Detail()->GetDeleteButton());
    EXPECT_EQ((std::vector<std::string>{"DUV_LobbyCancelSessionRequest"}), Sent());
    EXPECT_EQ(nullptr, Detail());
    EXPECT_EQ(0, scene->GetOpenAdapter()->GetCount());
}

// --- the create dialog's settings --------------------------------------------------------------------

class CreateDialogTest : public LobbySceneTest {
protected:
    // Every test of this class starts with an empty lobby and the dialog already open through the
    // new game button.
    void SetUp() override
    {
        LobbySceneTest::SetUp();
        Show();
        ReceiveLists("");
        Tick();
        Click(*scene->GetNewGameButton());
        Tick(20);
        dialog = scene->GetCreateDialog();
    }
    // Opens the slot's list and picks the item, as a person does.
    void Pick(UIDropdown* dropdown, int32_t item)
    {
        Tick();
        Click(*dropdown);
        ASSERT_TRUE(dropdown->IsOpen());
        ASSERT_NE(nullptr, dropdown->GetList()->GetActiveView(item));
        Click(*dropdown->GetList()->GetActiveView(item));
    }
    // The dialog still holds the session it made after submitting, so the settings can be read
    // without a server answer.
    Vesk::RefPtr<Vesk::Config> Submit()
    {
        Click(*dialog->GetSubmitButton());
        return dialog->GetSession()->GetSettings();
    }
    // Not owned here. It comes from the scene in SetUp, and the scene must stay alive while it is
    // used.
    CreateSessionDialog* dialog = nullptr;
};

TEST_F(CreateDialogTest, TheSlotsAsTheyStartAskForTwoPlayersOfFour)
{
    EXPECT_EQ(-1, dialog->GetGameTypeDropdown()->GetList()->GetSelectedIndex());
    EXPECT_EQ(Vesk::String("Slow Fast"), dialog->GetChoices(dialog->GetSpeedDropdown())[2].key)
        << "no game type: the asynchronous speeds";
    Vesk::RefPtr<Vesk::Config> s = Submit();
    // The fallback values passed to these getters differ from the expected ones, so a missing key
    // fails the check instead of passing by its default. Speed 2 matches the position of the "Slow
    // Fast" choice.
    EXPECT_EQ(2, s->GetInt("speed", -1));
    EXPECT_FALSE(s->GetBool("is_live", true));
    EXPECT_EQ(Vesk::String("required"), s->GetString("user_1", ""));
    EXPECT_EQ(Vesk::String("required"), s->GetString("user_2", "")) << "an untouched second slot";
    EXPECT_EQ(Vesk::String("optional"), s->GetString("user_3", ""));
    EXPECT_EQ(Vesk::String("optional"), s->GetString("user_4", ""));
    // Two required slots give 2; together with the two optional ones the session has 4 places.
    EXPECT_EQ(2, s->GetInt("required_players", 0));
    EXPECT_EQ(4, s->GetInt("maxPlayers", 0));
    EXPECT_EQ(4, dialog->GetSession()->maxPlayers);
}

TEST_F(CreateDialogTest, AClosedSlotLeavesNoKeyAndTheNextMovesUp)
{
    Pick(dialog->GetSlotDropdown(2), 3);  // closed
    Pick(dialog->GetSlotDropdown(3), 0);  // required
    Vesk::RefPtr<Vesk::Config> s = Submit();
    // Slot indices start at 0, so index 2 would be user_3 and index 3 user_4. Closed index 2
    // writes nothing and index 3 takes over the name user_3. That leaves three places, all
    // required: the first two by default and this one by choice.
    EXPECT_EQ(Vesk::String("required"), s->GetString("user_3", ""));
    EXPECT_FALSE(s->Has("user_4"));
    EXPECT_EQ(3, s->GetInt("maxPlayers", 0));
    EXPECT_EQ(3, s->GetInt("required_players", 0));
}

TEST_F(CreateDialogTest, AReservationNamesTheUserAndOwnOrTakenLoginsAreRefused)
{
    // The fake services match by the beginning of the login: "b" finds bob and "a" finds ann.
    services.users = {{"ann", 7}, {"bob", 9}};
    // Goes through the whole reservation: pick the item, type into the search, take the first
    // suggestion, confirm. What the dialog makes of it is left to the caller to check, as a taken
    // login is refused only after confirming.
    auto reserve = [&](int32_t slot, int32_t item, const char* typed) {
        Pick(dialog->GetSlotDropdown(slot), item);
        ReservationDialog* r = dialog->GetReservationDialog();
        ASSERT_NE(nullptr, r);
        Tick();
        Click(*r->GetUserSearch());
        TypeText(typed);
        Tick();
        ASSERT_NE(nullptr, r->GetUserSearch()->GetList()->GetActiveView(0));
        Click(*r->GetUserSearch()->GetList()->GetActiveView(0));
        Click(*r->GetSubmitButton());
        Tick(20);  // the search fades out
    };
    reserve(2, 2, "b");
    EXPECT_EQ(kSlotReserved, dialog->GetSlotType(2));
    EXPECT_EQ(Vesk::String("bob"), dialog->GetSlotLabel(2)->GetText());
    EXPECT_EQ(1u, dialog->GetReservations().size());

    // The second try for bob puts the slot back to optional with an empty label, while his
    // reservation of slot 2 stands.
    reserve(3, 2, "b");
    EXPECT_EQ(kSlotOptional, dialog->GetSlotType(3)) << "bob has a slot already";
    EXPECT_TRUE(dialog->GetSlotLabel(3)->GetText().IsEmpty());

    // The owner's own login is never offered; closing the search without
    // confirming puts the slot back.
    Pick(dialog->GetSlotDropdown(3), 2);
    ReservationDialog* own = dialog->GetReservationDialog();
    ASSERT_NE(nullptr, own);
    Tick();
    Click(*own->GetUserSearch());
    TypeText("a");
    Tick();
    // The services do answer "a" with ann, so a count of 0 shows that the search itself filters
    // out the owner. Without a match there is nothing to confirm, and the submit button stays
    // disabled.
    EXPECT_EQ(0, own->GetUserSearch()->GetMatchCount()) << "the owner plays anyway";
    EXPECT_FALSE(own->GetSubmitButton()->IsEnabled());
    Click(*own->GetCloseButton());
    Tick(20);
    EXPECT_EQ(kSlotOptional, dialog->GetSlotType(3));

    Submit();
    // The refused and the abandoned attempts must leave no trace: one reservation, stored under
    // bob's user id 9.
    ASSERT_EQ(1u, dialog->GetSession()->reservations.size());
    EXPECT_EQ(Vesk::String("bob"), dialog->GetSession()->reservations.at(9).login);
}

}  // namespace
}  // namespace Duv

namespace Duv {
namespace {

TEST_F(LobbySceneTest, ASeatIsTakenWithOneMoveAtATimeAndTheWaitingUsersStandAside)
{
    Show();
    // Ann (7) waits without a seat; bob (2) owns the session and sits in seat 0.
    ReceiveLists(SessionYaml(5, 2, {2, 7}, 4,
                             ", slots: [{name: a, user_id: 2}, {name: b}, {name: c}, {name: d}]"));
    scene->OpenSessionDetail(5);
    SessionDetail* detail = Detail();
    ASSERT_NE(nullptr, detail);
    ASSERT_EQ(4, detail->GetRowCount());
    // Ann is among the session's users, but none of the four slots carries her id, which is what
    // makes her a waiting user.
    EXPECT_EQ(1u, detail->GetWaitingAvatarCount()) << "ann waits beside the rows";
    EXPECT_TRUE(detail->GetWaitingArea()->IsVisible());
    EXPECT_FALSE(detail->GetRowJoin(0)->IsEnabled()) << "bob's seat";
    ASSERT_TRUE(detail->GetRowJoin(2)->IsVisible());
    ASSERT_TRUE(detail->GetRowJoin(2)->IsEnabled());
    // The move is the game object's request (the online lobby test reads it
    // at the server); the panel asks for one move at a time.
    host.sent.clear();
    Click(*detail->GetRowJoin(2));
    // The pending move is kept as the id of the user who moves, 7, and is -1 when there is none.
    EXPECT_EQ(7, detail->GetPendingMove());
    Click(*detail->GetRowJoin(3));
    EXPECT_EQ(7, detail->GetPendingMove()) << "one move at a time";
    // The event is handed straight to the panel in place of a server answer. Until it arrives
    // further join clicks are ignored; after it the click on row 3 starts a new move.
    detail->OnLobbySessionEvent(LobbySessionEvent(kLobbyUserChangedSlot, detail->GetSession()));
    EXPECT_EQ(-1, detail->GetPendingMove()) << "the server's answer ends it";
    Click(*detail->GetRowJoin(3));
    EXPECT_EQ(7, detail->GetPendingMove());
    EXPECT_TRUE(Sent().empty()) << "nothing of the model's own";
    Click(*detail->GetCloseButton());
    EXPECT_EQ(nullptr, Detail()) << "the panel's own close button";
    EXPECT_EQ(0, scene->GetChatHolder()->GetCurrentTab());
}

TEST_F(LobbySceneTest, TheKickQuestionNamesUserAndSessionEscaped)
{
    Show();
    // Written out by hand so that both the session name and the second login contain markup
    // characters.
    ReceiveLists(
        "{sessionID: 5, ownerID: 7, maxPlayers: 4, name: 'R&D <night>', users: [{userID: 7, login: ann, "
        "joined_at: 100}, {userID: 2, login: '<i>bo', joined_at: 101}]}");
    scene->OpenSessionDetail(5);
    ASSERT_NE(nullptr, Detail());
    EXPECT_EQ(Vesk::String("R&amp;D &lt;night&gt;"), Detail()->GetTitle()->GetText());
    Click(*Detail()->GetRowTap(1));
    ASSERT_TRUE(Detail()->GetKickButton()->IsVisible());
    Click(*Detail()->GetKickButton());
    ASSERT_NE(nullptr, Detail()->GetKickConfirm());
    // Both names are escaped before they go into the sentence, so the angle brackets and the
    // ampersand appear as text and do not act as markup.
    EXPECT_EQ(Vesk::String("Do you really want to kick &lt;i&gt;bo from R&amp;D &lt;night&gt;?"),
              Detail()->GetKickConfirm()->GetTextArea()->GetText());
}

}  // namespace
}  // namespace Duv

namespace Duv {
namespace {

TEST_F(LobbySceneTest, UserChangesKeepTheListsSelections)
{
    Show();
    ReceiveLists(SessionYaml(5, 2, {2}) + ", " + SessionYaml(6, 3, {3}), SessionYaml(8, 7, {7, 2}));
    Click(*scene->GetRunningList()->GetActiveView(0));
    ASSERT_EQ(8, scene->GetOpenSessionID());
    ASSERT_EQ(0, scene->GetRunningList()->GetSelectedIndex());
    // User 2 belongs to the selected running session 8, so these events concern a row on display.
    // Redrawing it must neither clear the selection nor close the panel.
    for (int32_t type : {kLobbyUserAvatar, kLobbyUserLogin, kLobbyUserRank, kLobbyUserStatus, kLobbyUserSex,
                         kLobbyUserColor}) {
        scene->OnDataEvent(RefPtr<Vesk::DataEvent>(new LobbyUserEvent(type, 2)), lobby);
        EXPECT_EQ(0, scene->GetRunningList()->GetSelectedIndex()) << type;
        EXPECT_EQ(8, scene->GetOpenSessionID()) << type;
    }
}

TEST_F(LobbySceneTest, TheOutOfTimeNoticeShowsOnceAndNotAfterTheUserLeft)
{
    Show();
    ReceiveLists("");
    // With both flags raised the scene shows nothing but still clears both. A flag left standing
    // would bring up the notice late, or swallow the next one.
    lobby->outOfTime = true;
    lobby->userLeft = true;
    Tick();
    EXPECT_EQ(nullptr, scene->GetOutOfTimeNotice()) << "he left that game himself";
    EXPECT_FALSE(lobby->outOfTime);
    EXPECT_FALSE(lobby->userLeft);
    // Raised without userLeft this time, so the notice appears within one frame and the flag is
    // taken back.
    lobby->outOfTime = true;
    Tick();
    ASSERT_NE(nullptr, scene->GetOutOfTimeNotice());
    EXPECT_TRUE(scene->GetOutOfTimeNotice()->IsShown());
    EXPECT_FALSE(lobby->outOfTime) << "once";
}

}  // namespace
}  // namespace Duv

namespace Duv {
namespace {

TEST_F(LobbySceneTest, ShownAgainTheLobbyListsWhatTheModelHolds)
{
    Show();
    ReceiveLists(SessionYaml(5, 2, {2}) + ", " + SessionYaml(6, 3, {3}));
    scene->OpenSessionDetail(5);
    ASSERT_NE(nullptr, Detail());
    RefPtr<Vesk::BaseScene> elsewhere(new Scene);
    // Another root scene takes over while the test's own reference keeps the lobby scene alive, so
    // the same object can be shown again.
    game->SetRootScene(elsewhere);
    Tick();
    game->SetRootScene(scene);
    // Thirty frames are 480 ms, enough for rows that grow in over a third of a second. No list is
    // received again, so the two rows must come from the model.
    Tick(30);
    EXPECT_EQ(nullptr, Detail());
    EXPECT_EQ(2, scene->GetOpenAdapter()->GetCount());
    ASSERT_NE(nullptr, OpenRow(1));
    // The rebuilt rows must also react to taps, and the panel that was open before must not have
    // come back by itself.
    Click(*OpenRow(1));
    ASSERT_NE(nullptr, Detail());
    EXPECT_EQ(scene->GetOpenAdapter()->GetSession(1)->sessionId, scene->GetOpenSessionID());
}

}  // namespace
}  // namespace Duv

// The game's lobby scene and its panels by pointer: the layout of the lists
// and the counters, the button sound and usage events, the chat panel's
// tabs and lines (names and texts from players shown as text), the session
// detail with its setting buttons, seats, leaders, colours and resigned
// players, and another player's profile window.
#include <gtest/gtest.h>

#include <string>

#include "engine/net/ProfileDetails.h"
#include "framework/lobby/MultiplayerLobby.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "engine/core/MissingNames.h"
#include "framework/lobby/LobbyScreenServices.h"
#include "game/screens/lobby/CreateZovSessionDialog.h"
#include "game/screens/lobby/SettingsDropdowns.h"
#include "game/table/widgets/Label.h"
#include "game/screens/lobby/LobbyRows.h"
#include "game/screens/lobby/ZovLobbyChat.h"
#include "game/screens/lobby/ZovSessionDetail.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ZovProfileWindow.h"
#include "game/table/views/panels/Avatar.h"
#include "tests/game/screens/lobby/LobbyScreensFixture.h"

namespace {

using lobbyscreens::LobbyScreensTest;
using lobbyscreens::User;
using Vesk::RefPtr;


// Builds the session text that List takes, with n running two-player games owned by user 1. The
// ids count up from 100, so n = 2 gives 100 and 101 joined by a comma, and n = 0 gives an empty
// string, which stands for no running games.
std::string Running(int32_t n)
{
    std::string sessions;
    for (int32_t i = 0; i < n; ++i)
        sessions += (i ? ", " : "") + std::string("{sessionID: ") + std::to_string(100 + i) +
                    ", ownerID: 1, state: 1, maxPlayers: 2, name: g, users: [" + User(1, "ann") + "]}";
    return sessions;
}

// Adds to the lobby fixture the one step that several tests below share: finding a session by id
// and opening its detail as a user would, with a tap on its row.
class LobbyPanelsTest : public LobbyScreensTest {
protected:
    // Taps the row of the session in its list; the detail panel it opens.
    Zov::ZovSessionDetail* OpenDetail(Zov::MultiplayerLobbyV2* scene, int32_t sessionId)
    {
        // The open list is searched first, then the running one. The result is null when neither
        // holds the id, when the tap fails, or when the panel is not a ZovSessionDetail, so
        // callers assert on it before use.
        for (Duv::LobbyList* list : {scene->GetOpenList(), scene->GetRunningList()}) {
            // The two getters are cast to the common SessionAdapter so that both branches of the
            // conditional have one type. The adapter has to belong to the list being searched,
            // because the index found in it is used on that list.
            auto* adapter = list == scene->GetOpenList() ? static_cast<Duv::SessionAdapter*>(scene->GetOpenAdapter())
                                                         : static_cast<Duv::SessionAdapter*>(scene->GetRunningAdapter());
            // A negative index means the session is not in this list, and the search goes on with
            // the next one.
            const int32_t index = adapter->GetSessionIndexById(sessionId);
            if (index < 0) continue;
            Settle();
            // Once the row is found, a failed tap ends the search; the other list is not tried.
            if (!Click(list->GetActiveView(index))) return nullptr;
            Settle();
            // The panel is read from the scene after the tap has settled. The scene hands out the
            // general type, and the cast turns any other kind of detail into null.
            return dynamic_cast<Zov::ZovSessionDetail*>(scene->GetSessionDetail());
        }
        return nullptr;
    }
};

// --- the scene ---------------------------------------------------------------------------------------

TEST_F(LobbyPanelsTest, TheRunningListGrowsWithItsRowsBetweenItsLeastAndMostHeight)
{
    struct Case {
        int32_t sessions;
        // The height expected once the limits are applied. No rows give 20 and two give 170, both
        // raised to 237.5; three give 3 * 75 + 20 = 245, which stands as it is; twelve give 920,
        // cut to 475.
        float height;
    };
    // Rows are 75 high at the tests' UI scale of 0.5; the list takes them and 20 more.
    for (const Case& c : {Case{0, 237.5f}, Case{2, 237.5f}, Case{3, 245}, Case{12, 475}}) {
        // Each round sets the sessions first and then shows the lobby anew, so the height comes
        // from building the scene and not from rows added to one already shown.
        List("", Running(c.sessions));
        Zov::MultiplayerLobbyV2* scene = ShowLobby();
        ASSERT_TRUE(scene);
        EXPECT_FLOAT_EQ(c.height, scene->GetRunningList()->GetHeight()) << c.sessions << " sessions";
        EXPECT_FLOAT_EQ(scene->GetRunningList()->GetHeight(), scene->GetChatHolder()->GetY()) << "the chat below";
        // Together with the check above, this means the running list and the chat fill the lobby's
        // height exactly: what the list gains, the chat loses.
        EXPECT_FLOAT_EQ(scene->GetLobbyHeight() - scene->GetRunningList()->GetHeight(),
                        scene->GetChatHolder()->GetHeight());
        EXPECT_LT(scene->GetChatHolder()->GetX(), scene->GetDetailArea()->GetX()) << "the chat left of the detail";
    }
}

TEST_F(LobbyPanelsTest, TheCountersReadZeroUntilTheServerTellsTheNumbers)
{
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    ASSERT_TRUE(scene);
    // The expected captions come from the game's own string table with the number filled in, so
    // the test does not depend on wording or language.
    RefPtr<Duv::StringManager> common = game->GetCommonStrings();
    EXPECT_EQ(common->GetString("online_users_num", 0), scene->GetOnlineUsersLabel()->GetText());
    EXPECT_EQ(common->GetString("running_sessions_num", 0), scene->GetRunningSessionsLabel()->GetText());
    // The same labels must change in place: the scene is not shown again between the two pairs of
    // checks.
    Apply<Duv::LobbyNumbersUpdate>("{users_online: 12, running_sessions: 3}");
    EXPECT_EQ(common->GetString("online_users_num", 12), scene->GetOnlineUsersLabel()->GetText());
    EXPECT_EQ(common->GetString("running_sessions_num", 3), scene->GetRunningSessionsLabel()->GetText());
    EXPECT_EQ(scene->GetCorner(), scene->GetOnlineUsersLabel()->GetParent()) << "in the corner";
    // Counted after the update, so a second report caused by the new numbers would fail here too.
    EXPECT_EQ(1u, Reported("LO"));
}

TEST_F(LobbyPanelsTest, ALiveSessionIsListedBeforeEveryOtherOpenSessionTheUsersOwnIncluded)
{
    // The sessions are given in the order own, full, live, and the expected order is 53, 51, 52.
    // The live one has to move from last to first, past the signed-in user's own game; 52 is full
    // with two users of two.
    List("{sessionID: 51, ownerID: 1, maxPlayers: 2, name: mine, is_live: false, users: [" + User(1, "ann") + "]}, "
         "{sessionID: 52, ownerID: 6, maxPlayers: 2, name: full, is_live: false, users: [" + User(6, "dan") + ", " +
         User(7, "eve") + "]}, "
         "{sessionID: 53, ownerID: 5, maxPlayers: 2, name: live, is_live: true, users: [" + User(5, "cy") + "]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    // The order is read from the adapter, position by position, and compared as a whole, so a
    // missing or doubled session fails as well.
    std::vector<int32_t> order;
    for (int32_t i = 0; i < scene->GetOpenAdapter()->GetCount(); ++i)
        order.push_back(scene->GetOpenAdapter()->GetSession(i)->sessionId);
    EXPECT_EQ((std::vector<int32_t>{53, 51, 52}), order) << "live first, then the own, the full one last";
}

TEST_F(LobbyPanelsTest, EachTapOnARowOrALobbyButtonPlaysTheButtonSoundOnce)
{
    List("{sessionID: 51, ownerID: 6, maxPlayers: 2, name: other, users: [" + User(6, "dan") + "]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    Settle();
    // Cleared after the scene has settled, so sounds from showing the lobby do not count towards
    // the tap.
    sounds.played.clear();
    ASSERT_TRUE(Click(scene->GetOpenList()->GetActiveView(0)));
    EXPECT_EQ(1u, sounds.played.size()) << "a row";
    Settle();
    // The tap has to have opened the detail, so New Game is tapped below with a panel already
    // open, and the list of sounds is emptied again for it.
    ASSERT_TRUE(scene->GetSessionDetail());
    sounds.played.clear();
    ASSERT_TRUE(Click(scene->GetNewGameButton()));
    EXPECT_EQ(1u, sounds.played.size()) << "New Game";
}

TEST_F(LobbyPanelsTest, TheCloseButtonReportsAndReturnsToTheMainMenu)
{
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    Settle();
    ASSERT_TRUE(Click(scene->GetBackButton()));
    // Gives the change of scene a few frames to finish before the root scene is looked at.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(1u, Reported("LOXC"));
    ASSERT_TRUE(game->GetRootScene());
    EXPECT_TRUE(game->GetRootScene()->IsKindOf(Zov::kMenuSceneTypeName));
}

// --- chat --------------------------------------------------------------------------------------------

TEST_F(LobbyPanelsTest, AChatLineShowsPlayersNamesAndTextsAsTextAndTranslatesKeys)
{
    // The widget is built on its own, without a lobby scene, because only its formatting of a line
    // is tested.
    RefPtr<Zov::ZovChatWidget> widget(new Zov::ZovChatWidget(new Zov::ZovChatAdapter, nullptr, 1, "Session"));
    struct Case {
        // A line holds the user id, the name, the text and a flag that is set for the system's
        // line.
        Duv::LobbyChatLine line;
        std::string expected;
    };
    // The translation is taken from the game at run time. A player's text that equals a key, here
    // "ok", is expected to appear as that key's text.
    const std::string ok = game->LocalizeKey("ok").CStr();
    // The first line has markup in both name and text, and every angle bracket and apostrophe must
    // come out as an entity. The last line differs in having id 0 and the flag set, and its text
    // keeps its colour markup. The name is wrapped in the same colour in each case.
    const Case cases[] = {
        {{7, "<img s='x'/>", "<b>hi</b>", false},
         "<div color='8d4330'>&lt;img s=&apos;x&apos;/&gt;</div>: &lt;b&gt;hi&lt;/b&gt;"},
        {{7, "eve", "ok", false}, "<div color='8d4330'>eve</div>: " + ok},
        {{0, "eve", "<div color='ff0000'>system</div>", true}, "<div color='8d4330'>eve</div>: <div color='ff0000'>system</div>"},
    };
    for (const Case& c : cases) {
        const std::string line = widget->FormatChatLine(c.line).CStr();
        EXPECT_EQ(c.expected, line);
    }
}

// Follows one chat panel through two states: first with the lobby's tab alone, then with a
// session's tab added by opening a detail. The frame picture and the widths of the captions have
// to change with the number of visible tabs.
TEST_F(LobbyPanelsTest, TheChatPanelFramesOneTabAlone_AndTwoSideBySideWhileASessionIsOpen)
{
    List("{sessionID: 51, ownerID: 6, maxPlayers: 2, name: other, users: [" + User(6, "dan") + "]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    // The scene returns the general holder; the frame and the tab getters used below are reached
    // through the cast type.
    auto* chat = dynamic_cast<Zov::ZovChatHolder*>(scene->GetChatHolder());
    ASSERT_TRUE(chat);
    auto* lobbyTab = dynamic_cast<Zov::ZovChatWidget*>(chat->GetTab(0));
    ASSERT_TRUE(lobbyTab);
    EXPECT_EQ(1, chat->GetVisibleTabCount());
    EXPECT_TRUE(Shows(chat->GetPanelFrame(), "lobby/basic_frame_topless_without.png"));
    EXPECT_FLOAT_EQ(lobbyTab->GetWidth() / 2, lobbyTab->GetTabLabel()->GetWidth()) << "a lone tab is half as wide";
    // Opening the detail is what brings the second tab, and the lobbyTab pointer taken before is
    // used again afterwards, so the panel has to keep that widget.
    ASSERT_TRUE(OpenDetail(scene, 51));
    EXPECT_EQ(2, chat->GetVisibleTabCount());
    EXPECT_TRUE(Shows(chat->GetPanelFrame(), "lobby/basic_frame_topless_without_left.png"));
    auto* sessionTab = dynamic_cast<Zov::ZovChatWidget*>(chat->GetTab(1));
    ASSERT_TRUE(sessionTab);
    EXPECT_FLOAT_EQ(lobbyTab->GetTabLabel()->GetWidth(), sessionTab->GetTabLabel()->GetWidth());
    // The session's caption starts exactly one caption width from the left. With equal widths, as
    // checked above, the two tabs stand next to each other without gap or overlap.
    EXPECT_FLOAT_EQ(sessionTab->GetTabLabel()->GetWidth(), sessionTab->GetTabLabel()->GetX());
    EXPECT_TRUE(Shows(lobbyTab->GetTabFrame(), "lobby/basic_frame_dark_bottomless.png")) << "the tab not shown";
    EXPECT_TRUE(Shows(sessionTab->GetTabFrame(), "lobby/basic_frame_bottomless.png"));
    // The paper's edge beside the tab in front covers the lower part of the other tab: its caption's
    // room ends above that edge (the lobby tab's caption lost its bottom under it).
    const Duv::UITextArea* caption = lobbyTab->GetTabLabel();
    // Top plus height less the bottom padding is the lowest point the caption's text may reach. It
    // may touch the upper edge of the front tab's overlay but not pass it.
    EXPECT_LE(caption->GetY() + caption->GetHeight() - caption->GetPaddingBottom(),
              sessionTab->GetLeftOverlay()->GetY());
}

// --- the session detail -----------------------------------------------------------------------------

TEST_F(LobbyPanelsTest, TheDetailShowsTheSettingsAndExplainsEachWithOneEntry)
{
    // The first argument holds the open sessions and the second the running ones. Session 51 is
    // another user's open game and 61 a running game of the signed-in user, so both forms of the
    // detail can be opened from one lobby.
    List("{sessionID: 51, ownerID: 6, maxPlayers: 2, name: other, users: [" + User(6, "dan") + "]}",
         "{sessionID: 61, ownerID: 1, maxPlayers: 2, state: 1, name: ours, users: [" + User(1, "ann") + "]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    Zov::ZovSessionDetail* detail = OpenDetail(scene, 51);
    ASSERT_TRUE(detail);
    EXPECT_EQ(1u, Reported("LOO"));
    // The last usage report carries the session's id as its first parameter. This has to be read
    // before anything else is tapped, since a later report would take its place at the back.
    EXPECT_EQ(Vesk::String("51"), usageParams.back().front().second);
    ASSERT_TRUE(detail->GetStartButtonOfSettings()) << "an open session shows how it starts";
    // The four are rules, speed, start and card set, the same ones that are tapped in turn below.
    EXPECT_EQ(4u, detail->GetSettingsColumn()->GetChildCount());
    // Without settings: the digital rules, no time limit, the original cards.
    EXPECT_EQ(CommonTextOf("rules_digital"), detail->GetRulesButton()->GetText());
    EXPECT_EQ(CommonTextOf("speed_endless"), detail->GetSpeedButton()->GetText());
    EXPECT_EQ(CommonTextOf("card_set_orig"), detail->GetCardSetButton()->GetText());
    for (Zov::SettingsButton* button :
         {detail->GetRulesButton(), detail->GetSpeedButton(), detail->GetStartButtonOfSettings(), detail->GetCardSetButton()}) {
        // Emptied in every round, so each button is held to one sound of its own.
        sounds.played.clear();
        ASSERT_TRUE(Click(button));
        EXPECT_EQ(1u, sounds.played.size());
        ASSERT_TRUE(detail->GetSlotInfoList()->IsVisible());
        EXPECT_EQ(1, detail->GetSlotInfoList()->GetAdapter()->GetCount());
        // Close returns true when it had something to close. The explanation has to go before the
        // next round, and the detail itself stays open for the next button.
        EXPECT_TRUE(detail->Close()) << "Back closes the explanation first";
    }
    Zov::ZovSessionDetail* running = OpenDetail(scene, 61);
    ASSERT_TRUE(running);
    EXPECT_EQ(1u, Reported("LOR"));
    // A running game has already started, so the start button is null and the column holds one
    // button fewer than for the open game.
    EXPECT_FALSE(running->GetStartButtonOfSettings());
    EXPECT_EQ(3u, running->GetSettingsColumn()->GetChildCount());
}

TEST_F(LobbyPanelsTest, ARunningGamesSeatsShowLeadersColoursAndWhoResigned)
{
    // ann and bob both like colour 2; ann keeps it, bob gets another.
    const std::string users = User(1, "ann", "favoriteColor: 2") + ", " + User(2, "bob", "favoriteColor: 2") + ", " +
                              User(3, "cy", "favoriteColor: 4, is_ai: true");
    // The slots list bob, ann and cy, while the users are given as ann, bob and cy. Leaders and
    // resigned are texts holding JSON inside the settings. Session 62 has the same users and seats
    // but neither of the two, which makes the difference checked at the end.
    List("", "{sessionID: 61, ownerID: 1, maxPlayers: 3, state: 1, name: war, users: [" + users +
                 "], slots: [{user_id: 2}, {user_id: 1}, {user_id: 3}],"
                 " settings: {leaders: '{\"1\": \"YORL_DRAVOK\", \"2\": \"\"}', resigned: '[2]'}}",
         "{sessionID: 62, ownerID: 1, maxPlayers: 3, name: done, users: [" + users +
             "], slots: [{user_id: 2}, {user_id: 1}, {user_id: 3}]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    Zov::ZovSessionDetail* detail = OpenDetail(scene, 61);
    ASSERT_TRUE(detail);
    ASSERT_EQ(3, detail->GetRowCount());
    // The argument is a user id and not a row: rows run from 0 to 2 here, and 3 gives the colour
    // cy wished for.
    EXPECT_EQ(2, detail->GetSeatColour(1)) << "the signed-in user's wish first";
    // The wish is already taken, and the test leaves open which other colour is given instead.
    EXPECT_NE(2, detail->GetSeatColour(2));
    EXPECT_EQ(4, detail->GetSeatColour(3));
    // Rows follow the slots and not the list of users, so row 0 is bob, who comes second among the
    // users.
    auto* bob = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(0));
    auto* ann = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(1));
    auto* cy = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(2));
    ASSERT_TRUE(bob && ann && cy);
    EXPECT_EQ(Zov::Avatar::GetPicturePath("YORL_DRAVOK"), ann->GetPictureName());
    EXPECT_EQ(Vesk::String("avatars/void_avatar.png"), bob->GetPictureName()) << "no leader yet";
    // Resigning shows as half transparency: the alpha drops from 255 to 127, while ann, who still
    // plays, keeps the full value.
    EXPECT_EQ(127, bob->GetColor().a) << "resigned";
    EXPECT_EQ(255, ann->GetColor().a);
    EXPECT_EQ(std::string::npos, std::string(cy->GetNameText().CStr()).find("replaced_by_ai"))
        << "with a resigned list no replaced-by-computer mark";

    // Session 62 comes from the third argument of List, yet OpenDetail finds it in one of the same
    // two lists. The pointers from the first detail are not used after this.
    Zov::ZovSessionDetail* finished = OpenDetail(scene, 62);
    ASSERT_TRUE(finished);
    auto* cy2 = dynamic_cast<Zov::Avatar*>(finished->GetRowAvatar(2));
    ASSERT_TRUE(cy2);
    // The same computer player as in session 61. Without a resigned list the mark has to appear,
    // which shows that the check above depends on that list and not on the player.
    EXPECT_NE(std::string::npos, std::string(cy2->GetNameText().CStr()).find("replaced_by_ai"));
}

TEST_F(LobbyPanelsTest, TheOwnerIsAskedBeforeAKickWithTheUsersNameAsText)
{
    // The signed-in user owns this game, which is what makes the kick available. The second login
    // contains markup so that the question can be checked for escaping.
    List("{sessionID: 51, ownerID: 1, maxPlayers: 3, name: mine, users: [" + User(1, "ann") + ", " +
         User(2, "<b>bob") + "], slots: [{user_id: 1}, {user_id: 2}, {}]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    Zov::ZovSessionDetail* detail = OpenDetail(scene, 51);
    ASSERT_TRUE(detail);
    // Row 1 is the second slot, so the tap selects user 2. The kick button works on that
    // selection, so the row has to be tapped first.
    ASSERT_TRUE(Click(detail->GetRowTap(1)));
    Settle();
    EXPECT_EQ(2, detail->GetSelectedUser());
    ASSERT_TRUE(detail->GetSlotInfoList()->IsVisible()) << "the seat kind explained";
    ASSERT_TRUE(Click(detail->GetKickButton()));
    Settle();
    Duv::ConfirmDialog* confirm = detail->GetKickConfirm();
    ASSERT_TRUE(dynamic_cast<Zov::ZovConfirmDialog*>(confirm));
    // The text is copied before the submit button is tapped, so it is read while the question is
    // still open.
    const std::string text = confirm->GetTextArea()->GetText().CStr();
    EXPECT_NE(std::string::npos, text.find("&lt;b&gt;bob")) << text;
    ASSERT_TRUE(Click(confirm->GetSubmitButton()));
    EXPECT_EQ(1u, Reported("LOOK"));
    // back() on an empty list is undefined, so the test stops here if nothing was sent.
    ASSERT_FALSE(host.sent.empty());
    EXPECT_EQ("DUV_LobbyKickUserRequest", host.sent.back().name);
    // The dialog for leaving a session is created directly, without a tap, because only its text
    // is compared.
    RefPtr<Duv::ConfirmDialog> drop = detail->CreateDropConfirmDialog();
    EXPECT_EQ(game->GetStringTable("lobbyStrings")->GetString("drop_dialog_text"), drop->GetTextArea()->GetText());
}

TEST_F(LobbyPanelsTest, AnOpenGamesFreeSeatsShowTheirKindAndEachTakesItsOwnJoin)
{
    // dan's game: dan, a free seat, a seat kept for "<i>eve" and another free seat; ann is signed in.
    List("{sessionID: 51, ownerID: 6, maxPlayers: 4, name: other, users: [" + User(6, "dan") +
         "], slots: [{user_id: 6}, {}, {}, {}], reservations: {'7': {login: '<i>eve', slotID: 2}}}");
    // The key in reservations is the user's id and slotID counts from 0, so the seat kept for user
    // 7 is row 2. The empty slots 1 and 3 are free.
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    Zov::ZovSessionDetail* detail = OpenDetail(scene, 51);
    ASSERT_TRUE(detail);
    // There is a row for each slot and not for each user: four rows although only dan has sat
    // down.
    ASSERT_EQ(4, detail->GetRowCount());
    EXPECT_FALSE(detail->GetRowJoin(0)->IsVisible()) << "nobody joins a taken seat";
    EXPECT_TRUE(detail->GetRowJoin(1)->IsVisible());
    EXPECT_EQ(game->GetStringTable("lobbyStrings")->GetString("seat_join"), detail->GetRowJoin(1)->GetText());
    auto* free = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(1));
    auto* kept = dynamic_cast<Zov::Avatar*>(detail->GetRowAvatar(2));
    ASSERT_TRUE(free && kept);
    // Which kind is shown depends on the game's texts, so the test asks only that the name is not
    // empty.
    EXPECT_FALSE(free->GetNameText().IsEmpty()) << "a free seat names its kind";
    EXPECT_EQ(Vesk::String("&lt;i&gt;eve"), kept->GetNameText()) << "the login it is kept for, as text";
    EXPECT_FALSE(detail->GetRowJoin(2)->IsVisible()) << "a seat kept for another";
    ASSERT_TRUE(Click(detail->GetRowJoin(1)));
    Settle();
    ASSERT_FALSE(host.sent.empty());
    // The tap on a free seat is judged by the request it sends; the last one sent has to be the
    // join.
    EXPECT_EQ("DUV_LobbyJoinSessionRequest", host.sent.back().name);
}

// --- the profile window ------------------------------------------------------------------------------

TEST_F(LobbyPanelsTest, AProfileShowsItsFavouriteSpeedsOnlyForAPlayerOfThisGame)
{
    Vesk::UserProfileDetail detail;
    // The first cases belong to the game that is running, which is the condition for showing
    // speeds at all.
    detail.gameId = game->GetGameId();
    struct Case {
        std::vector<Vesk::String> speeds;
        // Dividers stand between pictures, so there is one fewer than there are speeds: one speed
        // gives 1 and 0, two give 2 and 1.
        size_t pictures, dividers;
    };
    for (const Case& c : {Case{{"asyncFaster"}, 1, 0}, Case{{"liveBlitz", "unlimited"}, 2, 1}}) {
        detail.favoriteSpeeds = c.speeds;
        const std::string text = Zov::ZovProfileWindow::FormatSpeedProfile(detail, game->GetGameId()).CStr();
        size_t pictures = 0, dividers = 0;
        // Counts the occurrences by searching again from one character past the last hit, until
        // find returns npos.
        for (size_t at = text.find("<img src='settings/"); at != std::string::npos; at = text.find("<img src='settings/", at + 1))
            ++pictures;
        for (size_t at = text.find("profile_speed_divider"); at != std::string::npos; at = text.find("profile_speed_divider", at + 1))
            ++dividers;
        EXPECT_EQ(c.pictures, pictures) << text;
        EXPECT_EQ(c.dividers, dividers) << text;
    }
    // The detail still holds the speeds of the last round, liveBlitz and unlimited, and the first
    // of them has to bring its caption.
    EXPECT_NE(std::string::npos,
              std::string(Zov::ZovProfileWindow::FormatSpeedProfile(detail, game->GetGameId()).CStr()).find("speed_live_blitz"));
    // Any other game id will do, so one more than the running game's is used. The speeds are still
    // set, so the empty result comes from the id alone.
    detail.gameId = game->GetGameId() + 1;
    EXPECT_TRUE(Zov::ZovProfileWindow::FormatSpeedProfile(detail, game->GetGameId()).IsEmpty()) << "another game";
}

TEST_F(LobbyPanelsTest, TheProfileWindowReportsItsShowingAndItsClosingOnce)
{
    game->ShowUserProfile(42);
    Frame();
    // The profile opens as a scene on top of the others, so it is the last one by index.
    auto* scene = dynamic_cast<Duv::UIWindowScene*>(game->GetScene(game->GetSceneCount() - 1));
    ASSERT_TRUE(scene);
    auto* window = dynamic_cast<Zov::ZovProfileWindow*>(scene->GetWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(1u, Reported("PI"));
    // The report on showing carries the id of the user whose profile was asked for as its first
    // parameter.
    EXPECT_EQ(Vesk::String("42"), usageParams.back().front().second);
    window->Close(true);
    // The frames let the closing run to its end. The report is counted after them, so a second one
    // sent during the closing would fail the test.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(1u, Reported("PIX"));
}

}  // namespace

namespace {

// Runs the lobby with the recording of missing names switched on, so that texts and pictures which
// the screens ask for but the data lack can be listed at the end of the test.
class LobbyShippedNamesTest : public LobbyPanelsTest {
protected:
    void BeforeStart() override
    {
        LobbyPanelsTest::BeforeStart();
        // Called with its result dropped, to discard names left from earlier tests before the
        // recording starts. Otherwise they would be blamed on this one.
        Vesk::MissingNames::Take();
        Vesk::MissingNames::SetRecording(true);
    }
    void TearDown() override
    {
        // Recording stops before the base class tears down, so names asked for during the teardown
        // are left out. TearDown also runs after a skipped test, so the recording does not stay on
        // for the tests that follow.
        Vesk::MissingNames::SetRecording(false);
        Vesk::MissingNames::Take();
        LobbyPanelsTest::TearDown();
    }
    // Opens the drop-down's list and closes it again.
    void Look(Duv::UIDropdown* dropdown)
    {
        // An ASSERT in a helper leaves only the helper. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(Click(dropdown));
        Settle();
        dropdown->CloseList();
    }
};

TEST_F(LobbyShippedNamesTest, EveryTextAndPictureTheLobbyScreensAskForIsShipped)
{
    // One picture stands for the whole data set. Without the built data the names would be missing
    // for that reason alone, so the test is skipped and does not fail.
    if (!civtest::FileExists(civtest::DataDir() + "/lobby/basic_frame.png"))
        GTEST_SKIP() << "data not built (targets civ_data)";
    host.active->rank = 12;
    const std::string users = User(1, "ann", "on_turn: true, timeout_in_seconds: 60") + ", " + User(2, "bob", "onlineStatus: 1") +
                              ", " + User(3, "cy", "is_ai: true");
    // The four sessions differ in speed, card set, rules, age and situation, and between them have
    // free seats, a seat reserved for the signed-in user, a computer player and a resigned one. A
    // name is recorded only if a screen asks for it, so a setting that no session uses would go
    // unchecked here.
    List("{sessionID: 51, ownerID: 2, maxPlayers: 3, name: a, settings: {speed: superBlitz, rules_events: boardgame,"
         " card_set: expansion}, users: [" + User(2, "bob") + "], slots: [{user_id: 2}, {}, {}], reservations: {'1': ann}},"
         "{sessionID: 52, ownerID: 1, maxPlayers: 2, name: b, settings: {card_set: rebalanced}, users: [" + User(1, "ann") + "]}",
         "{sessionID: 61, ownerID: 1, maxPlayers: 3, state: 1, name: c, settings: {age: 0, situation: 1, speed: asyncMedium,"
         " turn_player: 1, leaders: '{\"1\": \"YORL_DRAVOK\"}', resigned: '[3]'}, users: [" + users + "]}",
         "{sessionID: 62, ownerID: 1, maxPlayers: 3, name: d, settings: {age: 3, situation: 8}, users: [" + users + "]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    ASSERT_TRUE(scene);
    Apply<Duv::LobbyNumbersUpdate>("{users_online: 2, running_sessions: 1}");
    // Walks one running session through the situations 0 to 8, both included. The frame after each
    // update lets the row show that value before the next one replaces it.
    for (int32_t situation = 0; situation <= 8; ++situation) {
        Apply<Duv::LobbySettingsUpdate>("{sessionID: 61, settings: {situation: " + std::to_string(situation) +
                                        ", speed: asyncMedium, age: 1}}");
        Frame();
    }
    ASSERT_TRUE(Click(scene->GetNewGameButton()));
    Settle();
    auto* dialog = dynamic_cast<Zov::CreateZovSessionDialog*>(scene->GetCreateDialog());
    ASSERT_TRUE(dialog);
    // The entries' texts and pictures are asked for when a list opens, so each drop-down is opened
    // once, including those of seats 1 and 2.
    for (Duv::UIDropdown* d : {dialog->GetCardSetDropdown(), dialog->GetRulesDropdown(), dialog->GetSpeedDropdown(),
                               dialog->GetStartDropdown(), dialog->GetSlotDropdown(1), dialog->GetSlotDropdown(2)})
        ASSERT_NO_FATAL_FAILURE(Look(d));
    ASSERT_TRUE(Click(dialog->GetRankButton()));
    Settle();
    // The rank popup is closed before the dialog that opened it, and the dialog before the rows
    // beneath are tapped below.
    dialog->CloseOpenPopup();
    dialog->Close(false);
    Settle();
    for (int32_t id : {51, 52, 61, 62}) {
        Zov::ZovSessionDetail* detail = OpenDetail(scene, id);
        ASSERT_TRUE(detail) << id;
        for (Duv::Component* button : detail->GetSettingsColumn()->GetChildren()) {
            ASSERT_TRUE(Click(button));
            // Closes the explanation just opened, so that the next button can be tapped.
            detail->Close();
        }
        // Seats differ in what they explain when tapped, so each row is tried. The result of the
        // tap is not asserted here, unlike that of the setting buttons.
        for (int32_t row = 0; row < detail->GetRowCount(); ++row) {
            Click(detail->GetRowTap(row));
            detail->Close();
        }
    }
    // Both notices are called up directly, because nothing done above leads to them.
    scene->ShowOutOfTimeNotice();
    scene->ShowLockedSessionNotice();
    Settle();
    // Taken after the last Settle, so the names asked for by the two notices are included.
    const std::vector<std::string> missing = Vesk::MissingNames::Take();
    std::string listed;
    // One name per line, so a failure prints the whole list at once and not just the first gap.
    for (const std::string& m : missing) listed += m + "\n";
    EXPECT_TRUE(missing.empty()) << listed;
}

}  // namespace

namespace {

// The adapters' closed views and open-list entries, case by case: which
// picture and caption each adapter shows for an entry at a position.
class SettingsViewsTest : public LobbyScreensTest {
protected:
    // A closed drop-down's size and an open list's width.
    RefPtr<Duv::UIDropdown> Dropdown(Duv::UIDropdownAdapter* adapter)
    {
        // Gives the view a drop-down with a real size to be laid out in. The caller keeps both the
        // returned reference and the adapter for as long as the view is examined.
        RefPtr<Duv::UIDropdown> dropdown(new Duv::UIDropdown(1));
        dropdown->SetSize(700, 140);
        dropdown->SetAdapter(adapter);
        return dropdown;
    }
    // The tests compare the returned pointers with those in the views, so they count on the same
    // path giving the same texture object each time.
    static Vesk::Texture* Picture(const char* path) { return Duv::LoadImage(path); }
};

TEST_F(SettingsViewsTest, ClosedViewsShowTheirAdaptersCaptionAndIcon)
{
    struct Case {
        const char* name;
        // Holds a reference, so the adapters created in the table below live until the end of the
        // test.
        RefPtr<Zov::SettingsAdapter> adapter;
        int32_t index;
        std::string caption;
        // Null means that the entry has no picture and the icon must be hidden.
        const char* icon;
    };
    // The base adapter's closed view shows the first field, the value, and not the caption beside
    // it. The three differ here so that a mix-up would be seen.
    const std::vector<Duv::PreviewItem> plain = {{"plain value", "plain caption", "plain text", "", ""}};
    // The values stand in the opposite order to the captions expected by position: "manual" is at
    // 0, where the automatic start is expected. A view that followed the value would fail both
    // start cases.
    const std::vector<Duv::PreviewItem> start = {{"manual", "c", "d", "", ""}, {"auto", "c", "d", "", ""}};
    // For the rules, only "boardgame" gives the tabletop caption and other values fall back to the
    // digital one, while the picture's path is made from the value itself. So "other" has the
    // digital caption but settings/rules_other.png.
    const Case cases[] = {
        {"rules boardgame", new Zov::RulesSettingsAdapter({{"boardgame", "c", "d", "", ""}}), 0,
         Zov::CommonText("rules_tabletop").CStr(), "settings/rules_boardgame.png"},
        {"rules digital", new Zov::RulesSettingsAdapter({{"digital", "c", "d", "", ""}}), 0,
         Zov::CommonText("rules_digital").CStr(), "settings/rules_digital.png"},
        {"rules other", new Zov::RulesSettingsAdapter({{"other", "c", "d", "", ""}}), 0,
         Zov::CommonText("rules_digital").CStr(), "settings/rules_other.png"},
        // The start view follows the position, not the value.
        {"start at 0", new Zov::StartSettingsAdapter(start), 0, Zov::CommonText("start_auto").CStr(),
         "settings/start_auto.png"},
        {"start at 1", new Zov::StartSettingsAdapter(start), 1, Zov::CommonText("start_manual").CStr(),
         "settings/start_manual.png"},
        {"speed", new Zov::SpeedSettingsAdapter({{"speed_fast", "c", "d", "", ""}}), 0,
         Zov::CommonText("speed_fast").CStr(), "settings/speed_fast.png"},
        {"pass and play", new Zov::PapTypeSettingsAdapter(Zov::PapTypeEntries()), 1,
         Zov::CommonText("pap_type_car").CStr(), "settings/pap_car.png"},
        {"base without picture", new Zov::SettingsAdapter(plain), 0, "plain value", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Duv::UIDropdown> dropdown = Dropdown(c.adapter.Get());
        // With null as the second argument the adapter creates a view. The later calls pass this
        // view back in and drop the result, yet the checks read area, so the adapter has to refill
        // the given view.
        RefPtr<Duv::Component> view = c.adapter->GetPreviewView(c.index, nullptr, dropdown.Get(), false);
        auto* area = dynamic_cast<Zov::SettingsArea*>(view.Get());
        ASSERT_TRUE(area);
        EXPECT_EQ(c.caption, area->GetCaption()->GetText().CStr());
        EXPECT_EQ(c.icon != nullptr, area->GetIcon()->IsVisible());
        if (c.icon) EXPECT_EQ(Picture(c.icon), area->GetIcon()->GetTexture());
        EXPECT_EQ(Picture("settings/button.png"), area->GetBackground()->GetTexture());
        // Pressed, and in the settings scene's wide style.
        c.adapter->GetPreviewView(c.index, view.Get(), dropdown.Get(), true);
        EXPECT_EQ(Picture("settings/button_pushed.png"), area->GetBackground()->GetTexture());
        // The style stays set on the adapter for the calls that follow. Each case has its own
        // adapter, so it does not reach the next one.
        c.adapter->SetFullStyle(true);
        c.adapter->GetPreviewView(c.index, view.Get(), dropdown.Get(), false);
        EXPECT_EQ(Picture("settings/button_full.png"), area->GetBackground()->GetTexture());
        // The wide style hides the icon even for entries that have a picture.
        EXPECT_FALSE(area->GetIcon()->IsVisible());
        c.adapter->GetPreviewView(c.index, view.Get(), dropdown.Get(), true);
        EXPECT_EQ(Picture("settings/button_full_pushed.png"), area->GetBackground()->GetTexture());
    }
}

TEST_F(SettingsViewsTest, OpenEntriesKeepTheirColumnAndGreyWhatIsNotYetAvailable)
{
    RefPtr<Duv::Area> list(new Duv::Area());
    list->SetSize(1400, 140);
    // A base entry without picture: no picture, but frame and column kept.
    RefPtr<Zov::SettingsAdapter> plain(new Zov::SettingsAdapter({{"v", "Title", "Text", "", ""}}));
    // Null again asks for a new entry, laid out to the width of the list given.
    RefPtr<Duv::Component> view = plain->GetItemView(0, nullptr, list.Get(), false);
    auto* entry = dynamic_cast<Zov::SettingsDetailArea*>(view.Get());
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->GetPicture()->IsVisible());
    EXPECT_TRUE(entry->GetFrame()->IsVisible());
    EXPECT_FLOAT_EQ(230, entry->GetTitle()->GetX()) << "the column stands where a picture would leave it";
    EXPECT_EQ(std::string("Title"), entry->GetTitle()->GetText().CStr());
    plain->SetFullStyle(true);
    // Assigning to view releases the previous entry, so the raw pointer has to be taken again
    // before it is used.
    view = plain->GetItemView(0, nullptr, list.Get(), false);
    entry = dynamic_cast<Zov::SettingsDetailArea*>(view.Get());
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->GetFrame()->IsVisible()) << "only the wide style drops the frame";

    // The pass-and-play list: from the third entry on, greyed with the tilted badge.
    RefPtr<Zov::PapTypeSettingsAdapter> pap(new Zov::PapTypeSettingsAdapter(Zov::PapTypeEntries()));
    for (int32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        view = pap->GetItemView(index, nullptr, list.Get(), false);
        entry = dynamic_cast<Zov::SettingsDetailArea*>(view.Get());
        ASSERT_TRUE(entry);
        // Two entries are available. Index 2 is the first that is not, so badge, grey and
        // selection all turn at that point.
        const bool soon = index >= 2;
        EXPECT_EQ(soon, entry->GetBadge()->IsVisible());
        // The look and the behaviour have to agree: an entry with a badge cannot be chosen, and
        // one without it can.
        EXPECT_EQ(!soon, pap->IsSelectable(index));
        const Duv::Color4 colour = entry->GetTitle()->GetTextColor();
        EXPECT_EQ(soon ? 200 : 255, colour.r);
        if (!soon) continue;
        Duv::Area* background = entry->GetBackground();
        // With its width of 300, a badge starting 150 before the right edge reaches 150 beyond it.
        // On a background 1000 wide it would run from 850 to 1150 before it is tilted.
        EXPECT_FLOAT_EQ(background->GetWidth() - 150, entry->GetBadge()->GetX());
        EXPECT_FLOAT_EQ(background->GetHeight() * 0.27f, entry->GetBadge()->GetY());
        EXPECT_FLOAT_EQ(300, entry->GetBadge()->GetWidth());
        EXPECT_FLOAT_EQ(0.23f, entry->GetBadge()->GetRotation());
        EXPECT_EQ(Picture("settings/dropdown_bg_gray.png"), background->GetTexture());
        EXPECT_EQ(Picture("settings/dropdown_frame_gray.png"), entry->GetFrame()->GetTexture());
    }
}

TEST_F(SettingsViewsTest, AReservedSeatShowsItsUsersNameInItsAvatar)
{
    // The adapter is given this text area and reads the login from it when a view is made, so a
    // text set later shows up without telling the adapter.
    RefPtr<Duv::UITextArea> reservation(new Duv::UITextArea("", Duv::UITextArea::kFitNone, nullptr));
    std::vector<Duv::PreviewItem> kinds;
    for (const char* kind : {"required", "optional", "reserved", "closed"}) kinds.push_back({kind, kind, "", "", ""});
    RefPtr<Zov::ZovSlotTypeAdapter> adapter(new Zov::ZovSlotTypeAdapter(kinds, 1, reservation.Get()));
    RefPtr<Duv::UIDropdown> dropdown = Dropdown(adapter.Get());
    // Asks for a new view each time, so no name is carried over from an earlier call. It uses
    // EXPECT and a null check because ASSERT returns without a value, which a lambda returning a
    // string does not allow.
    const auto nameShown = [&](int32_t index) {
        RefPtr<Duv::Component> view = adapter->GetPreviewView(index, nullptr, dropdown.Get(), false);
        auto* avatar = dynamic_cast<Zov::Avatar*>(view.Get());
        EXPECT_TRUE(avatar);
        return avatar ? std::string(avatar->GetNameText().CStr()) : std::string();
    };
    int32_t reserved = -1, other = -1;
    // Finds the reserved position by asking the game's own mapping for seat 1 and not by relying
    // on the order of kinds. Other ends up as the last position that is not reserved: if 2 were
    // the reserved one, it would be 3.
    for (int32_t i = 0; i < 4; ++i)
        (Duv::CreateSessionSlotType(1, i) == Duv::kSlotReserved ? reserved : other) = i;
    ASSERT_GE(reserved, 0);
    const std::string reservedValue = kinds[size_t(reserved)].value.CStr();
    // Has to come before SetText, while the text area is still empty.
    EXPECT_EQ(reservedValue, nameShown(reserved)) << "a reserved seat without a name shows the entry";
    reservation->SetText("<b>zed</b>");
    EXPECT_EQ(std::string(Duv::EscapedText("<b>zed</b>").CStr()), nameShown(reserved)) << "the login, escaped";
    // The login is still set at this point, so this shows that a seat of another kind ignores it.
    EXPECT_EQ(std::string(kinds[size_t(other)].value.CStr()), nameShown(other)) << "other kinds show the entry";
}

}  // namespace

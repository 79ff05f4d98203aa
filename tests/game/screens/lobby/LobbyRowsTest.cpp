// The rows of the game's lobby lists, filled from the lobby model's
// sessions as the server describes them: what an open session's row shows
// of its settings and seats, and what a running or finished session's row
// says about whose turn it is, in which colour, with or without the user's
// turn timer.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/app/text/Text.h"
#include "framework/lobby/MultiplayerSession.h"
#include "game/screens/lobby/LobbyRows.h"
#include "tests/game/screens/lobby/LobbyScreensFixture.h"

namespace {

using lobbyscreens::LobbyScreensTest;
using lobbyscreens::User;
using Vesk::RefPtr;


// Each test feeds the model with List, builds the scene with ShowLobby and then asks an adapter
// directly for a row, so a row is checked without scrolling or tapping. The order matters: the
// session lists, and the account's rank where it counts, are set before the scene is built.
class LobbyRowsTest : public LobbyScreensTest {
protected:
    // The row of the open list at the index, filled by the scene's adapter.
    Zov::OpenZovSessionArea* OpenRow(Zov::MultiplayerLobbyV2* scene, int32_t index, bool selected = false)
    {
        // Passing nullptr offers the adapter no earlier row to refill. The cast yields null if the
        // adapter hands out another kind of row, which is why callers assert the result before
        // they use it.
        m_row = scene->GetOpenAdapter()->GetItemView(index, nullptr, scene->GetOpenList(), selected);
        return dynamic_cast<Zov::OpenZovSessionArea*>(m_row.Get());
    }
    Zov::RunningZovSessionArea* RunningRow(Zov::MultiplayerLobbyV2* scene, int32_t index)
    {
        m_row = scene->GetRunningAdapter()->GetItemView(index, nullptr, scene->GetRunningList(), false);
        return dynamic_cast<Zov::RunningZovSessionArea*>(m_row.Get());
    }
    // The expected text comes from the game's own string table, with the name filled in as its
    // argument, so the checks pin the key and the name and not the wording.
    std::string GameString(const std::string& key, const std::string& name = "")
    {
        return game->GetStringTable("gameStrings")->GetString(key.c_str(), Vesk::String(name.c_str())).CStr();
    }
    // Keeps a reference to the row fetched last, while the helpers return plain pointers into it.
    // The next OpenRow or RunningRow call replaces it, so an earlier pointer must not be relied on
    // after that.
    RefPtr<Duv::Component> m_row;
};

TEST_F(LobbyRowsTest, AnOpenRowShowsTheSettingsThatDifferAndOneMarkPerSeat)
{
    // The two sessions are opposites. Session 21 starts by itself, has non-default rules, cards
    // and speed, one free seat and an ampersand in its name. Session 22 keeps the original cards,
    // waits for its owner and seats the signed-in user, ann, at index 1.
    List("{sessionID: 21, ownerID: 5, maxPlayers: 2, name: 'tabletop & mix', auto_start: true,"
         " settings: {rules_events: boardgame, card_set: mix, speed: asyncLong},"
         " users: [" + User(5, "eve", "onlineStatus: 0") + "], slots: [{user_id: 5}, {}]},"
         "{sessionID: 22, ownerID: 6, maxPlayers: 3, name: plain, settings: {card_set: original},"
         " users: [" + User(6, "dan", "onlineStatus: 3") + ", " + User(1, "ann") + "],"
         " slots: [{user_id: 6}, {user_id: 1}, {}]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    ASSERT_TRUE(scene);
    ASSERT_EQ(2, scene->GetOpenAdapter()->GetCount());
    Zov::OpenZovSessionArea* row = nullptr;
    // The order of the list is not assumed, so the row is found by its session id. Leaving the
    // loop at once matters: another OpenRow call would replace m_row, which holds the row found.
    for (int32_t i = 0; i < 2; ++i) {
        Zov::OpenZovSessionArea* r = OpenRow(scene, i);
        ASSERT_TRUE(r);
        if (r->GetSession()->sessionId == 21) {
            row = r;
            break;
        }
    }
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->GetRulesIcon()->IsVisible()) << "tabletop rules show their icon";
    EXPECT_TRUE(Shows(row->GetSpeedIcon(), "settings/speed_async_long.png"));
    EXPECT_FALSE(row->GetStartIcon()->IsVisible()) << "it starts by itself";
    EXPECT_TRUE(Shows(row->GetCardSetIcon(), "settings/card_set_mix.png"));
    EXPECT_TRUE(row->GetSlotBox(1)->IsVisible());
    // Seat boxes count from 0, so a session with maxPlayers 2 shows boxes 0 and 1 and hides boxes
    // 2 and 3.
    EXPECT_FALSE(row->GetSlotBox(2)->IsVisible()) << "two seats: the third and fourth are hidden";
    EXPECT_FALSE(row->GetSlotBox(3)->IsVisible());
    EXPECT_TRUE(Shows(row->GetStatusMark(0), "avatars/status_green.png")) << "eve waits in the lobby";
    EXPECT_FALSE(row->GetStatusMark(1)->IsVisible()) << "a free seat";
    // The label takes mark-up, so a bare ampersand from a player's text must arrive as an entity.
    // The search is for the entity alone, because the label's text may hold more than the name.
    EXPECT_NE(std::string::npos, std::string(row->GetNameLabel()->GetText().CStr()).find("&amp;"))
        << "the name reaches the mark-up escaped";

    // With two rows, 1 minus the index of one is the index of the other: 0 gives 1 and 1 gives 0.
    // The argument is worked out before OpenRow replaces m_row, so row is still held while its
    // session is read; it is not used afterwards.
    Zov::OpenZovSessionArea* plain = OpenRow(scene, 1 - scene->GetOpenAdapter()->GetSessionIndex(row->GetSession()));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->GetRulesIcon()->IsVisible()) << "the digital rules need no icon";
    EXPECT_FALSE(plain->GetCardSetIcon()->IsVisible()) << "the original cards need no icon";
    EXPECT_TRUE(plain->GetStartIcon()->IsVisible()) << "started by its owner";
    EXPECT_TRUE(Shows(plain->GetStatusMark(0), "avatars/status_red.png")) << "dan is offline";
    // The user's own seat carries a mark of its own instead of an online status, and its box has
    // its own picture too.
    EXPECT_TRUE(Shows(plain->GetStatusMark(1), "avatars/status_me.png"));
    EXPECT_TRUE(Shows(plain->GetSlotBox(1), "lobby/player_slot_this.png"));
}

TEST_F(LobbyRowsTest, TheFastestGamesAreListedOnlyForExperiencedPlayersAndThoseInThem)
{
    // The cases sit on both sides of the limit: rank 9 is too low, rank 10 is enough, and rank 1
    // is enough for somebody already in the game, who must still be able to find it.
    struct Case {
        int32_t rank;
        bool seated;
        bool listed;
    };
    for (const Case& c : {Case{9, false, false}, Case{10, false, true}, Case{1, true, true}}) {
        host.active->rank = c.rank;
        // This session gives no slots, so ann's place in the game follows from the users list
        // alone.
        const std::string users = User(5, "eve") + (c.seated ? ", " + User(1, "ann") : "");
        List("{sessionID: 31, ownerID: 5, maxPlayers: 2, name: fast, settings: {speed: superBlitz}, users: [" + users +
             "]}");
        Zov::MultiplayerLobbyV2* scene = ShowLobby();
        Zov::OpenZovSessionArea* row = OpenRow(scene, 0);
        ASSERT_TRUE(row);
        // A game that is not to be listed still has a row in the adapter, but one of height 0.
        // Hence the row itself is asserted in all three cases and its height decides whether it
        // counts as listed.
        EXPECT_EQ(c.listed, row->GetHeight() > 0) << "rank " << c.rank << (c.seated ? ", seated" : "");
        if (c.listed) { EXPECT_TRUE(Shows(row->GetSpeedIcon(), "settings/speed_live_superblitz.png")); }
    }
}

TEST_F(LobbyRowsTest, ASeatReservedForTheUserMarksTheWholeRowEvenWhenSelected)
{
    // The reservation maps a seat index to a login: seat 1, the second, is kept for ann, who is
    // not among the users. The mark is therefore expected at index 1.
    List("{sessionID: 41, ownerID: 5, maxPlayers: 3, name: 'a very long name that cannot fit into the row at all', "
         "users: [" + User(5, "eve") + "], slots: [{user_id: 5}, {}, {}], reservations: {'1': ann}}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    // The row is requested as selected, so the check on its background shows that the frame for a
    // reservation wins over the one for a selection.
    Zov::OpenZovSessionArea* row = OpenRow(scene, 0, true);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->IsReservedForUser());
    EXPECT_TRUE(Shows(row->GetBackground(), "lobby/basic_frame_res.png"));
    EXPECT_TRUE(Shows(row->GetStatusMark(1), "avatars/status_reserved.png"));
    Duv::BMLabel* title = row->GetNameLabel();
    // The extra 1 leaves room for rounding in the text measurement.
    EXPECT_LE(title->GetTextSize().x, title->GetWidth() + 1) << "a long name shrinks to the label";
}

// A long name wraps onto more lines at the row's own size (shrunk to fit one line, it read at 8 px on a
// 1024 x 768 window); the row grows by those lines, so its icons and seats keep their places below it.
TEST_F(LobbyRowsTest, ALongOpenRowNameTakesMoreLinesAndTheRowGrowsByThem)
{
    // Apart from their ids the two sessions differ in the name alone, so any difference in the
    // rows' layout comes from the title.
    List("{sessionID: 61, ownerID: 5, maxPlayers: 2, name: 'plain', users: [" + User(5, "eve") + "]},"
         "{sessionID: 62, ownerID: 5, maxPlayers: 2, name: 'Quick blitz, experienced players only', users: [" +
         User(5, "eve") + "]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    ASSERT_TRUE(scene);
    ASSERT_EQ(2, scene->GetOpenAdapter()->GetCount());
    struct Shown {
        int32_t lines = 0;
        float height = 0, belowTitle = 0, seatsFromBottom = 0;
    };
    // The measurements are copied out by session id, because fetching the second row replaces the
    // first and the order of the list is not assumed.
    std::map<int32_t, Shown> shown;
    for (int32_t i = 0; i < 2; ++i) {
        Zov::OpenZovSessionArea* row = OpenRow(scene, i);
        ASSERT_TRUE(row);
        const int32_t id = row->GetSession()->sessionId;
        SCOPED_TRACE(id);
        Duv::BMLabel* title = row->GetNameLabel();
        EXPECT_EQ(title->GetRequestedFontSize(), title->GetFontSize()) << "not shrunk";
        EXPECT_LE(title->GetTextSize().x, title->GetWidth() + 1);
        EXPECT_LE(title->GetTextSize().y, title->GetHeight() + 1);
        const float titleBottom = title->GetY() + title->GetHeight();
        // Both distances are taken from edges that move with the title. If the name needs 20 units
        // more, the icon strip, the seats and the foot of the frame all move down by 20, and
        // neither difference changes.
        shown[id] = {title->GetLineCount(), row->GetHeight(), row->GetIconStrip()->GetY() - titleBottom,
                     row->GetBackground()->GetHeight() - row->GetSeatsBackground()->GetY()};
    }
    EXPECT_EQ(1, shown[61].lines);
    // The exact number of lines depends on the font and the label's width, so the check asks for
    // at least two.
    EXPECT_GE(shown[62].lines, 2);
    EXPECT_GT(shown[62].height, shown[61].height);
    EXPECT_FLOAT_EQ(shown[61].belowTitle, shown[62].belowTitle) << "the icons below the title";
    EXPECT_FLOAT_EQ(shown[61].seatsFromBottom, shown[62].seatsFromBottom) << "the seats at the frame's foot";
}

// --- running rows ------------------------------------------------------------------------------------

TEST_F(LobbyRowsTest, ARunningRowSaysWhoseTurnItIsInTheColourOfTheCase)
{
    // Darker than the first lists' (0, 172, 0), (72, 130, 179) and (200, 0, 0): they read on the rows' paper.
    const Duv::Color4 grey{50, 50, 50, 255}, green{0, 100, 0, 255}, black{0, 0, 0, 255}, blue{38, 92, 140, 255},
        red{170, 0, 0, 255};
    // One case holds the session to build and the row it must give. The key and the name together
    // produce the expected text, and timed covers both the timer's label and whether the timer
    // runs.
    struct Case {
        const char* what;
        std::string users;     // ann is user 1
        std::string settings;  // extra settings
        int32_t list;          // 1 running, 2 finished
        std::string key;
        std::string name;      // the name in the text
        Duv::Color4 colour;
        bool timed;
    };
    // The session id 9 is the one the loop below gives to each session it builds.
    const std::string bob = User(2, "bob", "onlineStatus: 1, online_sessionid: 9");
    // The finished case has ann on turn, yet the list it stands in decides the text. With two
    // bidders the text names the first, bob. A computer on turn gives blue, not the black of
    // another person's turn: listed directly before ann it yields gs-almost-your-turn, but with cy
    // listed after it the key is gs-check-the-game. Spending the timeout turns the user's own turn
    // from blue to red, even with 500 left in reserve.
    const Case cases[] = {
        {"finished", User(1, "ann", "on_turn: true") + ", " + bob, "situation: 1", 2, "gs-game-over", "", grey, false},
        {"final results", User(1, "ann") + ", " + bob, "situation: 8", 1, "gs-final-results", "", green, false},
        {"own actions", User(1, "ann", "on_turn: true, timeout_in_seconds: 300") + ", " + bob,
         "situation: 1, speed: asyncFaster", 1, "gs-you-actions", "Ann", blue, true},
        {"own turn out of time", User(1, "ann", "on_turn: true, timeout_in_seconds: 0, time_reserve: 500") + ", " + bob,
         "situation: 1, speed: asyncFaster", 1, "gs-you-actions", "Ann", red, true},
        {"own turn untimed", User(1, "ann", "on_turn: true") + ", " + bob, "situation: 0, speed: unlimited", 1,
         "gs-you-politics-actions", "Ann", blue, false},
        {"another's bid", User(1, "ann") + ", " + User(2, "bob", "on_turn: true"), "situation: 2", 1, "gs-bid", "bob",
         black, false},
        {"several bid", User(1, "ann") + ", " + User(2, "bob", "on_turn: true") + ", " + User(3, "cy", "on_turn: true"),
         "situation: 2", 1, "gs-bid-multiple", "bob", black, false},
        // Accounts are shared by user id: bob's online state is given anew.
        {"a computer in the last seat, the user in the first", User(2, "bob", "on_turn: true, is_ai: true, onlineStatus: 3") + ", " + User(1, "ann"),
         "situation: 1", 1, "gs-almost-your-turn", "bob", blue, false},
        {"a computer after the user", User(1, "ann") + ", " + User(2, "bob", "on_turn: true, is_ai: true, onlineStatus: 3") + ", " +
                                          User(3, "cy", "onlineStatus: 3"),
         "situation: 1", 1, "gs-check-the-game", "bob", blue, false},
        {"nobody on turn", User(1, "ann") + ", " + bob, "situation: 1", 1, "gs-check-the-game", "", blue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string session = "{sessionID: 9, ownerID: 1, maxPlayers: 4, state: 1, name: war, settings: {" +
                                    c.settings + "}, users: [" + c.users + "]}";
        // Running and finished sessions are both read back through the running adapter, so the
        // same row lookup serves either list.
        if (c.list == 2) List("", "", session);
        else List("", session);
        Zov::MultiplayerLobbyV2* scene = ShowLobby();
        ASSERT_TRUE(scene);
        ASSERT_LE(1, scene->GetRunningAdapter()->GetCount());
        Zov::RunningZovSessionArea* row = RunningRow(scene, 0);
        ASSERT_TRUE(row);
        // The key is compared before the text, so a failure tells a wrongly chosen case from a
        // wrongly filled name.
        EXPECT_EQ(c.key, row->GetStatusKey().CStr());
        EXPECT_EQ(GameString(c.key, c.name), row->GetStatusLabel()->GetText().CStr());
        // The text object keeps its colour packed in one value; it is unpacked to compare red,
        // green and blue, and alpha is left out.
        const Duv::Color4 colour = Duv::Color4::Unpack(row->GetStatusLabel()->GetTextObject().GetColour());
        EXPECT_TRUE(colour.r == c.colour.r && colour.g == c.colour.g && colour.b == c.colour.b)
            << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
        EXPECT_EQ(c.timed, row->GetTimerLabel()->IsVisible());
        EXPECT_EQ(c.timed, row->GetTimer()->running);
        if (c.timed) {
            // A row with a timer gives the status a narrower place.
            EXPECT_GT(row->GetStatusLabel()->GetX(), row->GetTimerLabel()->GetX());
            // Comparing the red part is enough to recognise the red case: its 170 occurs in no
            // other colour here (50, 0, 0 and 38). Of the timed cases, blue expects no warning and
            // red expects one.
            EXPECT_EQ(c.colour.r == red.r, row->GetTimer()->IsWarning()) << "the reserve counts once the turn is over";
        }
    }
}

// A running row's frame is drawn smaller than its list: its name, status and timer keep their size
// (shrunk to fit, they read at 9 to 11 px on a 1024 x 768 window) on up to two lines, each in a place
// of its own: name, seats, timer, status from left to right. A name too long for that is cut.
TEST_F(LobbyRowsTest, ARunningRowKeepsItsTextsSizeOnUpToTwoLinesSideBySide)
{
    // The settings must begin with "age: " and one digit, because the check on the title reads the
    // digit at index 5.
    struct Case {
        const char* what;
        std::string name, users, settings;
        bool timed;
        bool cut = false;  // the name shown in part, with an ellipsis
    };
    const std::string bob = User(2, "bob");
    const Case cases[] = {
        {"short, another's turn", "war", User(1, "ann") + ", " + User(2, "bob", "on_turn: true"), "age: 1, situation: 2",
         false},
        {"long, the user's timed turn", "Won last week",
         User(1, "ann", "on_turn: true, timeout_in_seconds: 7100") + ", " + bob,
         "age: 3, situation: 0, speed: asyncFaster", true},
        // More than a line before the age: cut with an ellipsis, not shrunk.
        {"longer than two lines", "Ann, Bob, Cyrus and Dora: the long rematch",
         User(1, "ann") + ", " + User(2, "bob", "on_turn: true"), "age: 2, situation: 1", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List("", "{sessionID: 9, ownerID: 1, maxPlayers: 4, state: 1, name: '" + c.name + "', settings: {" +
                     c.settings + "}, users: [" + c.users + "]}");
        Zov::MultiplayerLobbyV2* scene = ShowLobby();
        ASSERT_TRUE(scene);
        Zov::RunningZovSessionArea* row = RunningRow(scene, 0);
        ASSERT_TRUE(row);
        ASSERT_EQ(c.timed, row->GetTimerLabel()->IsVisible());
        // The name comes first because its requested size is the measure for the other texts. The
        // timer joins them only when it is shown, as an untimed row has no place for it to check.
        std::vector<Duv::BMLabel*> texts = {row->GetNameLabel(), row->GetStatusLabel()};
        if (c.timed) texts.push_back(row->GetTimerLabel());
        for (Duv::BMLabel* text : texts) {
            SCOPED_TRACE(text->GetText().CStr());
            EXPECT_EQ(texts[0]->GetRequestedFontSize(), text->GetFontSize()) << "all at the row's size, none shrunk";
            EXPECT_LE(text->GetLineCount(), 2);
            EXPECT_LE(text->GetTextSize().x, text->GetWidth() + 1);
            EXPECT_LE(text->GetTextSize().y, text->GetHeight() + 1);
        }
        const std::string title = row->GetNameLabel()->GetText().CStr();
        // The title starts with the name and the age comes after it. For a cut name only the first
        // ten characters, "Ann, Bob, ", are compared, since where the cut falls depends on the
        // font.
        EXPECT_EQ(0u, title.find(c.cut ? c.name.substr(0, 10) : c.name)) << title;
        EXPECT_EQ(c.cut, title.find("...") != std::string::npos) << title;
        // In "age: 3, ..." the character at index 5 is the 3, which makes the key "age3". The age
        // must survive even when the name before it is cut.
        EXPECT_NE(std::string::npos, title.find(GameString(std::string("age") + c.settings[5]))) << "its age: " << title;
        const Duv::Area* seats = row->GetSeatsBackground();
        EXPECT_LE(row->GetNameLabel()->GetX() + row->GetNameLabel()->GetWidth(), seats->GetX());
        // left is the right edge of what has been passed so far: first the seats, then the timer
        // if there is one. Each next text must start at or beyond it, so an overlap fails.
        float left = seats->GetX() + seats->GetWidth();
        if (c.timed) {
            EXPECT_LE(left, row->GetTimerLabel()->GetX());
            left = row->GetTimerLabel()->GetX() + row->GetTimerLabel()->GetWidth();
        }
        EXPECT_LE(left, row->GetStatusLabel()->GetX());
    }
}

TEST_F(LobbyRowsTest, TheSeatedPlayersIconsCloseUpAndShowResignationsLeadersAndUnreadChat)
{
    // The second of four slots is empty, so bob and cy sit in slots 2 and 3 but are expected as
    // icons 1 and 2. User 3, cy, has resigned, and the leaders, keyed by user id, name one for ann
    // alone.
    List("", "{sessionID: 9, ownerID: 1, maxPlayers: 4, state: 1, name: war,"
             " settings: {age: 2, turn_player: 2, situation: 1, resigned: '[3]', leaders: '{\"1\": \"YORL_DRAVOK\"}'},"
             " users: [" + User(1, "ann") + ", " + User(2, "bob", "on_turn: true") + ", " + User(3, "cy") + "],"
             " slots: [{user_id: 1}, {}, {user_id: 2}, {user_id: 3}]}");
    Zov::MultiplayerLobbyV2* scene = ShowLobby();
    Zov::RunningZovSessionArea* row = RunningRow(scene, 0);
    ASSERT_TRUE(row);
    // This is a reference to the row's own list, so the checks after the refill see the row's
    // current icons. It stays usable because m_row goes on holding this row.
    const auto& icons = row->GetPlayerIcons();
    ASSERT_EQ(3u, icons.size()) << "one icon per seated player";
    // Equal steps between neighbouring icons show that the empty slot between ann and bob takes no
    // space.
    EXPECT_FLOAT_EQ(icons[1]->GetX() - icons[0]->GetX(), icons[2]->GetX() - icons[1]->GetX())
        << "the empty seat leaves no gap";
    EXPECT_TRUE(Shows(icons[0]->GetStatus(), "avatars/status_me.png"));
    EXPECT_TRUE(Shows(icons[2]->GetStatus(), "avatars/status_resigned.png"));
    EXPECT_TRUE(icons[0]->GetLeader()->IsVisible()) << "the user's own leader";
    EXPECT_TRUE(icons[0]->GetOwnSeatBand()->IsVisible());
    EXPECT_FALSE(icons[1]->GetLeader()->IsVisible());
    EXPECT_TRUE(row->GetTurnHighlight()->IsVisible());
    EXPECT_FLOAT_EQ(icons[1]->GetX(), row->GetTurnHighlight()->GetX()) << "on bob, the turn player";
    EXPECT_FALSE(row->GetUnreadLabel()->IsVisible()) << "no unread chat, no badge";
    EXPECT_NE(std::string::npos, std::string(row->GetNameLabel()->GetText().CStr()).find(GameString("age2")));

    // A fourth player joins the next list: the reused row shows four icons, then three again.
    List("", "{sessionID: 9, ownerID: 1, maxPlayers: 4, state: 1, name: war, users: [" + User(1, "ann") + ", " +
             User(2, "bob") + "], slots: [{user_id: 1}, {user_id: 2}]}");
    // The new list seats ann and bob alone. Handing the same row back to the adapter makes it
    // refill that row, so the third icon, left from the earlier filling, has to be hidden or cy
    // would still appear in the game.
    RefPtr<Duv::Component> reused = m_row;
    scene->GetRunningAdapter()->GetItemView(0, reused, scene->GetRunningList(), false);
    EXPECT_TRUE(icons[1]->IsVisible());
    EXPECT_FALSE(icons[2]->IsVisible()) << "an icon beyond the seated players is hidden";
}

}  // namespace

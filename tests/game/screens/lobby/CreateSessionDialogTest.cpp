// The session creation dialog by pointer on the game's lobby: the settings
// record it writes for the server, the speeds a rank allows, the range of
// ranks, and the choices it remembers per profile (a damaged or hostile
// file falls back to the defaults); the rank range dialog's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "framework/lobby/MultiplayerLobby.h"
#include "framework/services/profiles/Profiles.h"
#include "framework/ui/lists/UIDropdown.h"
#include "game/screens/lobby/CreateZovSessionDialog.h"
#include "game/screens/lobby/OnlineSessionSettings.h"
#include "game/screens/lobby/RangeSelectionDialog.h"
#include "tests/game/screens/lobby/LobbyScreensFixture.h"

namespace {

using lobbyscreens::LobbyScreensTest;
using Vesk::RefPtr;

// Drives the creation dialog the way a player does: Open shows the lobby and its dialog, Pick
// changes a drop-down, Submit confirms. A choice can then be checked in three places: the record
// from Submit, the request found by Request, and the file at RememberedPath, which the next Open
// starts from.
class CreateDialogTest : public LobbyScreensTest {
protected:
    // The rank is set before the lobby is shown, because the offered speeds and the limits of the
    // rank range depend on it. Null means the lobby, its button or the dialog was not there, so
    // callers assert on the result first. It may be called again within a test to see what a fresh
    // dialog starts with.
    Zov::CreateZovSessionDialog* Open(int32_t rank = 1)
    {
        host.active->rank = rank;
        Zov::MultiplayerLobbyV2* scene = ShowLobby();
        if (!scene || !Click(scene->GetNewGameButton())) return nullptr;
        Settle();
        return dynamic_cast<Zov::CreateZovSessionDialog*>(scene->GetCreateDialog());
    }
    // Opens the drop-down and taps its row.
    bool Pick(Duv::UIDropdown* dropdown, int32_t index)
    {
        // True only when the whole gesture worked: the list opened, the row at this zero-based
        // position had a view, the tap reached it and the list closed again. The selection itself
        // is not compared here; tests read it with Selected or from the record.
        if (!Click(dropdown) || !dropdown->IsOpen()) return false;
        Settle();
        Duv::Component* row = dropdown->GetList()->GetActiveView(index);
        const bool picked = row && Click(row) && !dropdown->IsOpen();
        Settle();
        return picked;
    }
    static int32_t Selected(Duv::UIDropdown* dropdown) { return dropdown->GetList()->GetSelectedIndex(); }
    // Submits by pointer; the record the dialog wrote.
    RefPtr<Vesk::Config> Submit(Zov::CreateZovSessionDialog* dialog)
    {
        // Null when the click did not land or the dialog made no session, for instance because it
        // refused the input. The record is the session's own settings, so the session's other
        // fields can be compared with it afterwards.
        if (!Click(dialog->GetSubmitButton()) || !dialog->GetSession()) return nullptr;
        return dialog->GetSession()->GetSettings();
    }
    // The create request the model sent.
    RefPtr<Vesk::Config> Request() const
    {
        // Searched from the newest message back, so after several submits the latest request is
        // found. Null when none was sent.
        for (auto it = host.sent.rbegin(); it != host.sent.rend(); ++it)
            if (it->name == "DUV_LobbyCreateSessionRequest") return it->data;
        return nullptr;
    }
    // The folder carries the profile's name, so this is the file of Ann alone; a test that
    // switches to another profile no longer reads it.
    std::string RememberedPath() const { return Ram("profiles/Ann/lobbysessionsreate.json"); }
    void Remember(const std::string& text)
    {
        // An output stream does not create missing folders and would fail without a word, so the
        // folder is made first. Binary mode keeps the damaged texts byte for byte.
        std::filesystem::create_directories(Ram("profiles/Ann"));
        std::ofstream(RememberedPath(), std::ios::binary) << text;
    }
    // A missing key reads as "-", which lets a test expect the absence of a key in the same
    // comparison as a value.
    static std::string Text(const Vesk::Config* c, const char* key) { return c->GetString(key, "-").CStr(); }
};

TEST_F(CreateDialogTest, UnchangedOptionsWriteTheDefaultRecordAndTheSpeedsTimes)
{
    Zov::CreateZovSessionDialog* dialog = Open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->IsShown());
    EXPECT_EQ(1u, Reported("LON"));
    EXPECT_FALSE(dialog->GetGameTypeDropdown()->IsVisible()) << "every game made here is asynchronous";
    EXPECT_EQ(std::string("ann's game"), dialog->GetNameBox()->GetText().CStr());
    RefPtr<Vesk::Config> record = Submit(dialog);
    ASSERT_TRUE(record);
    // The fallback given to each getter is the opposite of the expected value, so a key that was
    // never written fails the check instead of passing by default.
    EXPECT_TRUE(record->GetBool("autostart", false));
    EXPECT_FALSE(record->GetBool("is_live", true));
    // Numbers are compared as text too. The two counts follow from the seats: user_1 and user_2
    // are required, which gives 2, and none of the four is closed, which gives 4.
    const std::map<std::string, std::string> expected = {
        {"speed", "asyncStandard"}, {"rules_events", "digital"}, {"rules_colonization", "digital"},
        {"card_set", "rebalanced"},
        {"user_1", "required"},      {"user_2", "required"},      {"user_3", "optional"},
        {"user_4", "optional"},      {"required_players", "2"},   {"maxPlayers", "4"},
        {"age", "0"},                {"situation", "1"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(value, Text(record.Get(), key.c_str())) << key;
    EXPECT_FALSE(record->Has("minRank")) << "no range was chosen";
    EXPECT_EQ(86400, dialog->GetSession()->firstTurnTime);
    EXPECT_EQ(259200, dialog->GetSession()->timeReserve);
    RefPtr<Vesk::Config> request = Request();
    ASSERT_TRUE(request) << "the lobby sends the dialog's session";
    // The times are checked again in the request, since a session with the right values could
    // still be sent without them; the fallback 0 shows a missing key.
    EXPECT_EQ(86400, request->GetInt("first_turn_time", 0));
    EXPECT_EQ(259200, request->GetInt("time_reserve", 0));
    EXPECT_EQ(1u, Reported("LONXN"));
    // The dialog takes some frames to disappear. The loop ends as soon as it is hidden and gives
    // up after 30 frames, leaving the failure to the check below.
    for (int i = 0; i < 30 && dialog->IsShown(); ++i) Frame();
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(CreateDialogTest, ClosedSeatsLeaveNoKeyAndCountNeitherSeatsNorRequiredPlayers)
{
    struct Case {
        int32_t third, fourth;  // entries: 0 required, 1 optional, 2 reserved, 3 closed
        std::vector<std::string> seats;
        int32_t required, max;
    };
    // The seats written close up over a closed one. With 3 and 1 the third seat is closed and the
    // fourth optional, so "optional" lands in user_3, user_4 is absent, two players are required
    // and three can play.
    const Case cases[] = {
        {3, 3, {"required", "required"}, 2, 2},
        {3, 1, {"required", "required", "optional"}, 2, 3},
        {0, 3, {"required", "required", "required"}, 3, 3},
    };
    for (const Case& c : cases) {
        Zov::CreateZovSessionDialog* dialog = Open();
        ASSERT_TRUE(dialog);
        // Slots count from 0, so 2 and 3 are the third and fourth seats. The first two stay as
        // they open, required.
        ASSERT_TRUE(Pick(dialog->GetSlotDropdown(2), c.third));
        ASSERT_TRUE(Pick(dialog->GetSlotDropdown(3), c.fourth));
        RefPtr<Vesk::Config> record = Submit(dialog);
        ASSERT_TRUE(record);
        for (size_t n = 0; n < 4; ++n) {
            const std::string key = "user_" + std::to_string(n + 1);
            // Past the seats listed for the case the expected text is "-", meaning that the key
            // must not exist at all.
            EXPECT_EQ(n < c.seats.size() ? c.seats[n] : "-", Text(record.Get(), key.c_str())) << key;
        }
        EXPECT_EQ(c.required, record->GetInt("required_players", 0));
        EXPECT_EQ(c.max, record->GetInt("maxPlayers", 0));
        EXPECT_EQ(c.max, dialog->GetSession()->maxPlayers);
    }
}

TEST_F(CreateDialogTest, TheFastestSpeedIsOfferedFromRankTen)
{
    struct Case {
        int32_t rank;
        size_t entries;
        const char* first;
        const char* storedAtFirst;
    };
    // The ninth entry is added at the front, not at the end, so from rank 10 every other speed
    // stands one position further down than for a lower rank.
    for (const Case& c : {Case{9, 8, "speed_live_blitz", "liveBlitz"}, Case{10, 9, "speed_live_superblitz", "superBlitz"}}) {
        SCOPED_TRACE(c.rank);
        Zov::CreateZovSessionDialog* dialog = Open(c.rank);
        ASSERT_TRUE(dialog);
        auto* speeds = dynamic_cast<Zov::SettingsAdapter*>(dialog->GetSpeedDropdown()->GetAdapter());
        ASSERT_TRUE(speeds);
        ASSERT_EQ(c.entries, speeds->GetEntries().size()) << c.rank;
        EXPECT_EQ(std::string(c.first), speeds->GetEntries().front().value.CStr());
        // Looked up by its text because its position differs between the two ranks; the
        // preselected speed must stay the same.
        EXPECT_EQ(std::string("speed_async_standard"),
                  speeds->GetEntries()[size_t(Selected(dialog->GetSpeedDropdown()))].value.CStr());
        ASSERT_TRUE(Pick(dialog->GetSpeedDropdown(), 0));
        RefPtr<Vesk::Config> record = Submit(dialog);
        ASSERT_TRUE(record);
        EXPECT_EQ(std::string(c.storedAtFirst), Text(record.Get(), "speed"));
        EXPECT_EQ(c.rank < 10 ? 90 : 60, dialog->GetSession()->firstTurnTime);
        // Submitting has just stored the picked speed. Left in place, the file would make the
        // dialog for rank 10 open on liveBlitz and the check of the preselected speed would fail.
        std::remove(RememberedPath().c_str());
    }
}

TEST_F(CreateDialogTest, TheRangeOfRanksIsChosenInItsDialogAndSentWithTheSession)
{
    // Rank 7 lies inside the range chosen below, 3 to 20, so neither bound is pulled to the
    // creator's own rank.
    Zov::CreateZovSessionDialog* dialog = Open(7);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Click(dialog->GetRankButton()));
    Zov::RangeSelectionDialog* range = dialog->GetRankRangeDialog();
    ASSERT_TRUE(range);
    ASSERT_TRUE(range->IsShown());
    Settle();
    // Three steps up from "any", then the top down to 20.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(range->GetLowerPicker()->GetPlusButton()));
    EXPECT_EQ(3, range->GetLower());
    range->SetUpper(20);
    ASSERT_TRUE(Click(range->GetSubmitButton()));
    Settle();
    EXPECT_FALSE(range->IsShown());
    const std::string caption = dialog->GetRankButton()->GetText().CStr();
    // Only the numbers are looked for, so the wording of the caption can change freely.
    EXPECT_NE(std::string::npos, caption.find("3")) << caption;
    EXPECT_NE(std::string::npos, caption.find("20")) << caption;
    RefPtr<Vesk::Config> record = Submit(dialog);
    ASSERT_TRUE(record);
    // The record and the request name the bounds differently, minRank here and min_rank in the
    // request, so both are read. The fallback -1 is no value a bound can have.
    EXPECT_EQ(3, record->GetInt("minRank", -1));
    EXPECT_EQ(20, record->GetInt("maxRank", -1));
    RefPtr<Vesk::Config> request = Request();
    ASSERT_TRUE(request);
    EXPECT_EQ(3, request->GetInt("min_rank", -1));
    EXPECT_EQ(20, request->GetInt("max_rank", -1));
}

TEST_F(CreateDialogTest, TheLastChoicesAreRememberedForTheProfileButNotItsSeats)
{
    Zov::CreateZovSessionDialog* dialog = Open();
    ASSERT_TRUE(dialog);
    // Each pick differs from what the dialog opens with (1, 0, 0, 5 and, for the seat, 1);
    // otherwise a choice that was not remembered would go unnoticed.
    ASSERT_TRUE(Pick(dialog->GetCardSetDropdown(), 3));
    ASSERT_TRUE(Pick(dialog->GetRulesDropdown(), 1));
    ASSERT_TRUE(Pick(dialog->GetStartDropdown(), 1));
    ASSERT_TRUE(Pick(dialog->GetSpeedDropdown(), 6));
    ASSERT_TRUE(Pick(dialog->GetSlotDropdown(2), 3));
    ASSERT_TRUE(Submit(dialog));
    std::ifstream file(RememberedPath());
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, written.find("\"speed\":\"asyncLong\"")) << written;
    EXPECT_EQ(std::string::npos, written.find('\n')) << "compact";

    dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(3, Selected(dialog->GetCardSetDropdown()));
    EXPECT_EQ(1, Selected(dialog->GetRulesDropdown()));
    EXPECT_EQ(1, Selected(dialog->GetStartDropdown()));
    EXPECT_EQ(6, Selected(dialog->GetSpeedDropdown()));
    EXPECT_EQ(1, Selected(dialog->GetSlotDropdown(2))) << "seats start afresh";

    // Another profile starts from the defaults.
    ASSERT_EQ(Duv::kProfileOk, game->GetProfiles()->AddProfile(new Duv::Profile("Bea")));
    // The profile must be active before the dialog opens, since the remembered choices are looked
    // up for the active one.
    game->GetProfiles()->SetActiveProfile(game->GetProfiles()->GetProfile("Bea"));
    dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(1, Selected(dialog->GetCardSetDropdown()));
    EXPECT_EQ(0, Selected(dialog->GetRulesDropdown()));
    EXPECT_EQ(5, Selected(dialog->GetSpeedDropdown())) << "asyncStandard for a rank below 10";
}

TEST_F(CreateDialogTest, ADamagedOrHostileRememberedFileFallsBackToDefaultsWithinRange)
{
    struct Case {
        const char* what;
        std::string file;
        int32_t rank;
        int32_t speed, cardSet, rules, start;  // expected positions
        int32_t lower = -1;                    // expected lower rank, -1: no range dialog
    };
    // Well-formed JSON naming asyncLong, which would select position 6. Getting the default 5
    // instead shows that the size alone made the file be refused.
    const std::string huge = "{\"speed\":\"asyncLong\",\"pad\":\"" + std::string(100000, 'x') + "\"}";
    // There are two kinds of fallback. A file refused as a whole gives the defaults of a new
    // profile, speed 5 and card set 1. A readable mapping is taken value by value, and a missing
    // or unknown speed then gives 7 and a card set 0, while good values beside it still count:
    // "boardgame" selects rules 1 although "warp" is no speed.
    const Case cases[] = {
        {"not JSON", "{\"speed\": \"asyncLong\",", 1, 5, 1, 0, 0},
        {"not a mapping", "[1, 2, 3]", 1, 5, 1, 0, 0},
        {"too large", huge, 1, 5, 1, 0, 0},
        {"values of the wrong kind", "{\"speed\": {\"x\": 1}, \"card_set\": [\"mix\"], \"autostart\": false}", 1, 7, 0, 0, 1},
        {"unknown words", "{\"speed\": \"warp\", \"card_set\": \"gold\", \"rules_events\": \"boardgame\"}", 1, 7, 0, 1, 0},
        // The fastest speed remembered by a player whose rank no longer
        // offers it: the first speed there is, never position -1.
        {"fastest speed below rank 10", "{\"speed\": \"superBlitz\"}", 9, 0, 0, 0, 0},
        {"fastest speed from rank 10", "{\"speed\": \"superBlitz\"}", 10, 0, 0, 0, 0},
        {"ranks out of range", "{\"minRank\": 999, \"maxRank\": -5}", 4, 7, 0, 0, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Remember(c.file);
        Zov::CreateZovSessionDialog* dialog = Open(c.rank);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(c.speed, Selected(dialog->GetSpeedDropdown()));
        EXPECT_EQ(c.cardSet, Selected(dialog->GetCardSetDropdown()));
        EXPECT_EQ(c.rules, Selected(dialog->GetRulesDropdown()));
        EXPECT_EQ(c.start, Selected(dialog->GetStartDropdown()));
        // The range dialog exists on opening only when the file held ranks. This must stop the
        // test on a mismatch, because the lines below use the pointer.
        ASSERT_EQ(c.lower >= 0, dialog->GetRankRangeDialog() != nullptr);
        if (c.lower >= 0) {
            EXPECT_EQ(c.lower, dialog->GetRankRangeDialog()->GetLower()) << "the range holds the creator's rank";
            EXPECT_EQ(0, dialog->GetRankRangeDialog()->GetUpper()) << "an upper bound below 0 is open";
        }
        EXPECT_NE(nullptr, dialog->GetSpeedDropdown()->GetPreview());
        std::remove(RememberedPath().c_str());
    }
}

// --- the range dialog --------------------------------------------------------------------------------

class RangeDialogTest : public LobbyScreensTest {
protected:
    // Builds the dialog by itself, without the lobby, for ranks 0 to 50; own is the creator's
    // rank, which the chosen range has to contain.
    RefPtr<Zov::RangeSelectionDialog> Make(int32_t own)
    {
        RefPtr<Zov::RangeSelectionDialog> range(new Zov::RangeSelectionDialog(Zov::kRankRangeKeys, 0, 50, own));
        range->SetSize(1300, 400);
        return range;
    }
    // Expected texts come from the game's own string table, so the tests hold whatever the
    // wording. The number of arguments given picks the overload; b counts only when a is given.
    std::string Lobby(const char* key, int a = Vesk::kTextIntNotGiven, int b = Vesk::kTextIntNotGiven)
    {
        RefPtr<Duv::StringManager> t = game->GetStringTable("lobbyStrings");
        if (a == Vesk::kTextIntNotGiven) return t->GetString(key).CStr();
        if (b == Vesk::kTextIntNotGiven) return t->GetString(key, a).CStr();
        return t->GetString(key, a, b).CStr();
    }
};

TEST_F(RangeDialogTest, TheDescriptionSaysTheRangeInWords)
{
    RefPtr<Zov::RangeSelectionDialog> range = Make(13);
    EXPECT_EQ(Lobby("rank_select_any"), range->GetLowerPicker()->GetField()->GetText().CStr());
    EXPECT_EQ(Lobby("rank_select_any"), range->GetUpperPicker()->GetField()->GetText().CStr());
    EXPECT_EQ(Lobby("rank_select_desc_any"), range->GetDescription()->GetText().CStr());
    struct Case {
        int32_t lower, upper;
        std::string text;
    };
    // A bound at its end of 0 to 50 is open and is not mentioned: 5 to 50 speaks of the lower one
    // only, 0 to 20 of the upper one only. All cases contain the creator's rank 13, so no bound is
    // moved. Both are set each time because the dialog is kept from case to case.
    const Case cases[] = {
        {5, 50, Lobby("rank_select_desc_higher", 5)},
        {0, 20, Lobby("rank_select_desc_lower", 20)},
        {5, 20, Lobby("rank_select_desc_range", 5, 20)},
        {0, 50, Lobby("rank_select_desc_any")},
    };
    for (const Case& c : cases) {
        range->SetLower(c.lower);
        range->SetUpper(c.upper);
        EXPECT_EQ(c.text, range->GetDescription()->GetText().CStr()) << c.lower << ".." << c.upper;
    }
}

TEST_F(RangeDialogTest, TheBoundsStayInOrderAndAroundTheCreatorsOwnValue)
{
    RefPtr<Zov::RangeSelectionDialog> range = Make(13);
    range->SetLower(10);
    range->SetUpper(8);
    EXPECT_EQ(13, range->GetUpper()) << "pulled back to the lower bound, then up to the creator's rank";
    // The upper bound is opened again so that only the creator's rank can limit the lower one in
    // the next steps.
    range->SetUpper(50);
    range->SetLower(13);
    EXPECT_FALSE(range->GetLowerPicker()->GetPlusButton()->IsEnabled()) << "the lower bound cannot pass 13";
    range->SetLower(20);
    EXPECT_EQ(13, range->GetLower()) << "set back to the creator's rank";
    EXPECT_TRUE(range->GetOwnValueEcho()->IsAnimating()) << "the own-value text pulses";
    // With the lower bound at 0, the 9 set next is above it, so only the creator's rank can raise
    // the upper bound to 13. Standing there, it can go no lower and its minus button is off.
    range->SetLower(0);
    range->SetUpper(9);
    EXPECT_EQ(13, range->GetUpper());
    EXPECT_FALSE(range->GetUpperPicker()->GetMinusButton()->IsEnabled());
}

}  // namespace

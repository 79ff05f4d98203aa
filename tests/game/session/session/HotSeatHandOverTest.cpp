// The hand-over of a hot-seat game: in place, the table turns to the next
// person with the previous one's hand put away; a game that reloads at
// every turn stores who takes over and what each has seen, then reloads.
#include "engine/core/Config.h"
#include "engine/core/NameTables.h"
#include "game/session/session/GameServices.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"
#include "tests/support/FileDrives.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Runs a hot-seat session through HandOverHotSeat and OnCatchUpStarted, and checks what is shown,
// who ends up at the machine and what is stored. The presenter turns its calls into strings in the
// order they arrive, and the services only note which saved game they were asked to load. The
// fixture starts the file drives first, then builds the game, gives the session its configuration
// and presenter, and begins the turn of seat 0. A test then names the acting player and calls the
// hand-over, which compares him with the local player.
class HandOverPresenter : public RecordingPresenter {
public:
    void SwitchToPlayer(Player* player, bool force) override
    {
        shown.push_back("switch " + std::to_string(player->GetId()) + (force ? " forced" : ""));
    }
    void HandOverTo(Player* player) override { shown.push_back("hand-over " + std::to_string(player->GetId())); }
    void SetHandLayout(Player* player, int mode) override
    {
        shown.push_back("hand " + std::to_string(player->GetId()) + " mode " + std::to_string(mode));
    }
    void ShowHandOver(Player* player, bool loading, const Vesk::String& caption) override
    {
        // A null player is written as -1, so a cover without a person cannot be mistaken for that
        // of seat 0.
        shown.push_back("cover " + std::to_string(player ? player->GetId() : -1) + (loading ? " loading" : " ready"));
    }
};

class ReloadServices : public NullGameServices {
public:
    // Nothing is really reloaded here, so the session stays as the hand-over left it and can still
    // be inspected.
    void LoadSavedGame(const Vesk::String& name) override { loaded.push_back(name.CStr()); }
    std::vector<std::string> loaded;
};

class HotSeatHandOverTest : public SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        host.savePath = "ram://";
        // The replaced services are kept for TearDown, because this object belongs to the fixture
        // and must be taken out of use before it is destroyed.
        previous = SetGameServices(&reload);
        SetUpGame(seats);
        config->gameType = kGameTypeHotSeat;
        session->SetConfig(config.Get());
        session->SetPresenter(&shows);
        session->SetTurnPlayer(&P(0));
        session->SetLocalPlayer(Vesk::RefPtr<Vesk::Player>(&P(0)));
        Flow::BeginPlayerTurn(*session);
    }
    void TearDown() override
    {
        SetGameServices(previous);
        drives.Stop();
    }
    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    HandOverPresenter shows;
    ReloadServices reload;
    GameServices* previous = nullptr;
    // Read by SetUp, so a derived fixture has to change it before calling the base version.
    int seats = 2;
};

class HotSeatOfThreeTest : public HotSeatHandOverTest {
protected:
    void SetUp() override
    {
        seats = 3;
        HotSeatHandOverTest::SetUp();
    }
};

TEST_F(HotSeatHandOverTest, InPlaceTheTableTurnsToTheNextPerson)
{
    session->SetActingPlayer(&P(1));
    // The turn begun in SetUp may already have shown something; only the hand-over's own calls are
    // to be compared.
    shows.shown.clear();
    session->HandOverHotSeat();
    // The person taking over reads what he can do (his board has no card to play here).
    EXPECT_EQ((std::vector<std::string>{"hand-over 1", "hand 0 mode 3", "switch 1 forced",
                                        "hint hint-round-actions-nothing|4|2"}),
              shows.shown);
    EXPECT_EQ(&P(1), session->GetLocalGamePlayer());
    EXPECT_TRUE(reload.loaded.empty());

    shows.shown.clear();
    // Seat 1 is now both acting and local, so a second call finds no change of person.
    session->HandOverHotSeat();
    EXPECT_TRUE(shows.shown.empty()) << "the person at the machine decides: nothing to hand over";
}

TEST_F(HotSeatHandOverTest, AReloadingGameStoresWhoTakesOverAndWhatWasSeen)
{
    session->SetHotSeatType(1);
    session->SetActingPlayer(&P(1));
    // Counted before the hand-over, as this is the number the previous person must be stored as
    // having seen.
    const int events = session->GetRecordedEventCount();
    session->HandOverHotSeat();
    EXPECT_EQ((std::vector<std::string>{"autosavehotseat"}), reload.loaded);
    EXPECT_EQ(&P(0), session->GetLocalGamePlayer()) << "the reloaded game makes him local";

    Vesk::RefPtr<Vesk::Config> stored = Vesk::Config::Load("ram://pap_reload.config", 1);
    ASSERT_TRUE(stored && stored->IsMapping());
    // Seat 1 takes over, yet the stored number is 2, not its zero-based id.
    EXPECT_EQ(2, stored->GetInt("turn_pl", 0));
    const std::string seen = std::string("ev_seen_") + Vesk::GetColorName(P(0).GetColorIndex()).CStr();
    // The default of -1 can never equal an event count, so a missing key fails the check.
    EXPECT_EQ(events, stored->GetInt(seen.c_str(), -1));
    EXPECT_EQ(Vesk::String(""), stored->GetString("leader", "none")) << "no leader: the empty text";
    EXPECT_TRUE(Vesk::Config::Load("ram://test_after.yaml", 1));
}

TEST_F(HotSeatHandOverTest, AReloadedGameWaitsOnItsCoverWhenTheCatchUpBegins)
{
    session->SetHotSeatType(1);
    session->OnCatchUpStarted();
    EXPECT_TRUE(session->IsPaused());
    EXPECT_EQ(1, shows.Count("cover 0 ready"));

    // The pause from the first half is lifted by hand; otherwise it would still be set and hide
    // what the second call does.
    session->SetPaused(false);
    session->SetHotSeatType(0);
    session->OnCatchUpStarted();
    EXPECT_FALSE(session->IsPaused()) << "only the reloading kind waits";
}

// The person at the machine resigns in his turn: he has no seat any more, and
// the machine goes to the next player in his place, not to nobody.
TEST_F(HotSeatOfThreeTest, WhenThePersonAtTheMachineResignsTheNextPersonTakesIt)
{
    // Taken before the resignation, so the later checks compare with the same person whatever the
    // removal does to the seating.
    Player* second = &P(1);
    session->ResignPlayer(Vesk::RefPtr<Vesk::Player>(&P(0)));
    ASSERT_TRUE(session->IsRemovedPlayer(&P(0)));
    ASSERT_EQ(second, session->GetTurnPlayer()) << "the next player's turn";
    session->SetActingPlayer(second);
    session->HandOverHotSeat();
    EXPECT_EQ(second, session->GetLocalGamePlayer());
}

}  // namespace
}  // namespace sessiontest

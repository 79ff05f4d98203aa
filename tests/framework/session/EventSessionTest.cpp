// The event session: descriptor, posting, delivery one event per frame, and
// the replay modes (live, fast replay, catch-up) with their transitions.
#include <filesystem>

#include "engine/core/Config.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/framework/session/SessionFixture.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

namespace civtest {
namespace {

using Duv::EventSession;

Vesk::RefPtr<Vesk::Config> Yaml(const char* text)
{
    return Vesk::ParseYaml(Vesk::String(text));
}

// Kinds are compared by the address of the shared name constants, not by their text. The local
// array spells the same name but has its own address, so it is refused, while GetTypeName is
// checked by text only.
TEST(EventSessionObjectTest, KindIsComparedByTheSharedNames)
{
    FakeHost host;
    SessionLog log;
    Vesk::RefPtr<FakeSession> session = new FakeSession(log);
    EXPECT_TRUE(session->IsKindOf(Duv::kEventSessionTypeName));
    EXPECT_TRUE(session->IsKindOf(Vesk::kGameSessionTypeName));
    const char copy[] = "EventSession";
    EXPECT_FALSE(session->IsKindOf(copy));
    EXPECT_STREQ("EventSession", session->GetTypeName());
}

TEST(SessionDescriptorTest, ReadsTheServersSessionData)
{
    // With both "seed" and "users" present every field comes from the data; the blocks below drop
    // one key at a time to show what each of them decides.
    Duv::SessionDescriptor full(Yaml("seed: 42\nversion: 360\nsessionID: 77\nstate: 3\n"
                                     "sessionName: Friday game\nuser_events_seen: 5\nfinished_session_seen: true\n"
                                     "users: [1, 2]\nslots: [a]\nsettings: {speed: fast}\n"
                                     "server_data: {x: 1}\npuppetMaster: true\n"));
    EXPECT_EQ(42, full.seed);
    EXPECT_EQ(360, full.version);
    EXPECT_EQ(77, full.sessionId);
    EXPECT_EQ(3, full.state);
    EXPECT_STREQ("Friday game", full.sessionName.CStr());
    EXPECT_EQ(5, full.userEventsSeen);
    EXPECT_TRUE(full.finishedSessionSeen);
    ASSERT_TRUE(full.users && full.slots && full.settings && full.serverData);
    EXPECT_STREQ("fast", full.settings->GetString("speed", "").CStr());
    EXPECT_TRUE(full.puppetMaster);

    // Without "users": no settings, server data or puppet master.
    Duv::SessionDescriptor noUsers(Yaml("seed: 1\nsettings: {speed: fast}\npuppetMaster: true\n"));
    EXPECT_FALSE(noUsers.settings);
    EXPECT_FALSE(noUsers.serverData);
    EXPECT_FALSE(noUsers.puppetMaster);
    EXPECT_STREQ("Multiplayer Session", noUsers.sessionName.CStr());
    // With a seed but no "user_events_seen" the count is -1, which differs from a given 0:
    // "nothing known" and "none seen yet" stay apart.
    EXPECT_EQ(-1, noUsers.userEventsSeen);

    // Without "settings" the settings are the whole data.
    Duv::SessionDescriptor flat(Yaml("seed: 1\nusers: [1]\nspeed: slow\n"));
    ASSERT_TRUE(flat.settings);
    EXPECT_STREQ("slow", flat.settings->GetString("speed", "").CStr());

    // Without "seed": empty.
    Duv::SessionDescriptor empty(Yaml("sessionID: 9\nusers: [1]\n"));
    // The data does give a session id of 9, but without a seed it is not taken over. The seen
    // count is also 0 here, not the -1 of a seeded descriptor that lacks the key.
    EXPECT_EQ(0, empty.sessionId);
    EXPECT_TRUE(empty.sessionName.IsEmpty());
    EXPECT_EQ(0, empty.userEventsSeen);
    EXPECT_FALSE(empty.users);
}

class EventSessionTest : public SessionTest {
protected:
    // A local game: seat 0 is the person at this machine, seat 1 a computer.
    void StartLocalGame()
    {
        session->Prepare();
        local = session->AddSeat(0, 0, "Ann");
        session->SetLocalPlayer(local);
        session->AddSeat(1, 0, "Bot");
        table = MakeState("Table");
        table->accepts = true;
        session->ReplaceState(table, 0);
    }
    // Puts a saved list into the saver, as loading a saved game does.
    void LoadList(const std::vector<Vesk::RefPtr<Vesk::BaseEvent>>& events)
    {
        for (const auto& e : events) session->GetSaver().AddEvent(e);
        session->GetSaver().StartReplay();
    }
    // Gives moves with the values first to first + count - 1, so Moves(3, 1, true) is three slow
    // moves valued 1, 2 and 3.
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> Moves(int count, int first = 1, bool slow = false)
    {
        std::vector<Vesk::RefPtr<Vesk::BaseEvent>> out;
        for (int i = 0; i < count; ++i) {
            Vesk::RefPtr<MoveEvent> e = slow ? new SlowMoveEvent(first + i) : new MoveEvent(first + i);
            // PostEvent is told the seat as an argument, but these events never pass through it,
            // so the sender is set by hand.
            e->senderPlayerId = 0;
            out.push_back(e);
        }
        return out;
    }
    // Both ends are included: Range(1, 3) is {1, 2, 3}. A last below first gives an empty list.
    std::vector<int32_t> Range(int first, int last)
    {
        std::vector<int32_t> out;
        for (int v = first; v <= last; ++v) out.push_back(v);
        return out;
    }

    // A plain pointer that keeps nothing alive; it is null until StartLocalGame has run.
    FakePlayer* local = nullptr;
    // A counted reference, so a test can change the table's callbacks while it is installed and
    // install the same table again later.
    Vesk::RefPtr<ScriptState> table;
};

TEST_F(EventSessionTest, PrepareCreatesTheManagerOnce)
{
    session->Prepare();
    Vesk::BaseEventManager* first = session->GetEventManager();
    ASSERT_NE(nullptr, first);
    session->Prepare();
    EXPECT_EQ(first, session->GetEventManager());
}

TEST_F(EventSessionTest, SetSessionInfoTakesTheDescriptorOver)
{
    Duv::SessionDescriptor d(Yaml("seed: 11\nversion: 350\nsessionID: 5\nsessionName: Duel\nuser_events_seen: 4\n"));
    session->SetSessionInfo(d);
    EXPECT_EQ(5, session->GetSessionId());
    EXPECT_STREQ("Duel", session->GetSessionName().CStr());
    EXPECT_EQ(350, session->GetVersion());
    EXPECT_EQ(11, session->GetSeed());
    EXPECT_EQ(4, session->GetUserEventsSeen());
    // Nothing in this test calls Prepare, so the manager has to come from SetSessionInfo itself.
    EXPECT_NE(nullptr, session->GetEventManager());
}

TEST_F(EventSessionTest, LiveLocalMovesArriveOnePerFrameWhileTheStateAccepts)
{
    StartLocalGame();
    // Posting only queues. The counter is still 0 after three posts, because it counts events as
    // they are delivered.
    for (int v = 1; v <= 3; ++v) session->PostEvent(new MoveEvent(v), 0);
    EXPECT_EQ(0, session->GetEventCounter());
    Frame();
    EXPECT_EQ(std::vector<int32_t>{1}, log.applied);
    Frame();
    Frame();
    EXPECT_EQ(Range(1, 3), log.applied);
    EXPECT_EQ(3, session->GetEventCounter());
    EXPECT_EQ(3, session->GetRecordedEventCount());  // recorded live
}

// Such an event takes effect inside PostEvent but is still queued, so it keeps its place in the
// order. After the post the applied list is {9} with one event queued; after the frame the list is
// still {9}, the queue is empty and the counter is 1. Applying it again on delivery would play the
// move twice.
TEST_F(EventSessionTest, ApplyAtOnceEventIsAppliedWhenPostedAndSkippedWhenItComesBack)
{
    StartLocalGame();
    Vesk::RefPtr<MoveEvent> move = new MoveEvent(9);
    move->applyAtOnce = true;
    session->PostEvent(move, 0);
    EXPECT_EQ(std::vector<int32_t>{9}, log.applied);
    EXPECT_EQ(1, session->GetEventManager()->GetQueuedCount());
    Frame();
    EXPECT_EQ(std::vector<int32_t>{9}, log.applied);  // skipped: its seat is played here
    EXPECT_EQ(1, session->GetEventCounter());
    EXPECT_EQ(0, session->GetEventManager()->GetQueuedCount());

    // On another client the seat is not played there: applied on arrival.
    SessionLog otherLog;
    Vesk::RefPtr<FakeSession> other = new FakeSession(otherLog);
    other->SetOnline(true);
    other->Prepare();
    // Seat 0 is marked as not controlled on this client. That is what separates the two halves of
    // the test: the skip on delivery holds only for a seat played here, where the move has already
    // been applied.
    other->AddSeat(0, 0, "Ann")->m_localControl = 0;
    auto otherTable = new ScriptState(other.Get(), "T", otherLog);
    otherTable->accepts = true;
    other->ReplaceState(otherTable, 0);
    // The event enters the queue directly, without PostEvent, so nothing has been applied before
    // the drain delivers it.
    other->GetEventManager()->ReceiveEvent(move);
    other->DrainEvents(16);
    EXPECT_EQ(std::vector<int32_t>{9}, otherLog.applied);
}

TEST_F(EventSessionTest, BusyStateKeepsOrdinaryEventsButChatAtTheFrontPasses)
{
    StartLocalGame();
    table->accepts = false;
    // Each step asks for another delay, so the state stays busy until the test sets accepts again.
    table->onStep = [](ScriptState& s, int) { s.SetDelay(1000); };
    Vesk::RefPtr<Vesk::EventChatMessage> chatBehind = new Vesk::EventChatMessage();
    session->PostEvent(new MoveEvent(1), 0);
    session->PostEvent(chatBehind, 0);
    Frame();
    Frame();
    EXPECT_TRUE(log.applied.empty());
    EXPECT_TRUE(log.chat.empty());  // behind the move: no overtaking

    // Order is kept once the table accepts: the move goes in the first frame and the chat behind
    // it in the second, still one event per frame.
    table->accepts = true;
    Frame();
    Frame();
    EXPECT_EQ(std::vector<int32_t>{1}, log.applied);
    EXPECT_EQ(1u, log.chat.size());

    table->accepts = false;
    session->PostEvent(new Vesk::EventChatMessage(), 0);
    Frame();
    EXPECT_EQ(2u, log.chat.size());  // at the front: delivered while busy
}

TEST_F(EventSessionTest, CanSubmitEventAllowsOnlyTheLocalSeatOffline)
{
    StartLocalGame();
    Vesk::RefPtr<MoveEvent> move = new MoveEvent(1);
    EXPECT_TRUE(session->CanSubmitEvent(move, 0));
    EXPECT_FALSE(session->CanSubmitEvent(move, 1));
    // Seat 5 was never added; an unknown seat is refused just like a computer's seat.
    EXPECT_FALSE(session->CanSubmitEvent(move, 5));
    session->SetOnline(true);
    // The same move for the same seat 1 that was refused above passes once the session is online:
    // the check for the local seat applies offline only.
    EXPECT_TRUE(session->CanSubmitEvent(move, 1));
}

TEST_F(EventSessionTest, SavedListReplaysFastThenGoesLiveWithoutBeingSavedAgain)
{
    StartLocalGame();
    LoadList(Moves(50));
    // Update moves the whole list from the saver to the manager and switches to fast replay, but
    // delivers nothing yet. The resource flag is on only while the replay lasts.
    EXPECT_TRUE(session->Update(16));
    EXPECT_EQ(EventSession::kFastReplay, session->GetReplayMode());
    EXPECT_TRUE(services.resourceReplayFlag);
    EXPECT_EQ(50, session->GetEventManager()->GetQueuedCount());
    EXPECT_TRUE(log.applied.empty());  // no state ran in the posting frame

    // Fast replay is not held to one event per frame: a single drain delivers all fifty. When the
    // queue runs out the session returns to live in the same call, and the rebuild, the state's
    // change notice and the friend scene update each happen once for the whole list.
    session->DrainEvents(16);
    EXPECT_EQ(Range(1, 50), log.applied);
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
    EXPECT_EQ(1, log.Count("RebuildAfterLoad"));
    EXPECT_EQ(0, log.Count("RebuildAfterCatchUp"));
    EXPECT_EQ(1, log.Count("Table:changed"));
    EXPECT_EQ(1, services.friendSceneUpdates);
    EXPECT_FALSE(services.resourceReplayFlag);
    // The replayed events were already in the saver when they were delivered. Recording them again
    // would make this 100.
    EXPECT_EQ(50, session->GetRecordedEventCount());
    EXPECT_EQ(50, session->GetEventCounter());

    session->PostEvent(new MoveEvent(51), 0);  // live again: recorded
    Frame();
    EXPECT_EQ(51, session->GetRecordedEventCount());
}

TEST_F(EventSessionTest, FastReplayRunsTheStateMachineBetweenEvents)
{
    StartLocalGame();
    // After each move the table runs two delayed steps before it takes the
    // next one; in fast replay the delays count for nothing.
    table->onEvent = [](ScriptState& s, Vesk::BaseEvent*) {
        s.accepts = false;
        s.SetStep(0);
    };
    table->onStep = [](ScriptState& s, int step) {
        if (step == 0) s.SetDelay(5000);
        if (step == 1) s.accepts = true;
    };
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> list = Moves(3);
    Vesk::RefPtr<Vesk::EventChatMessage> chat = new Vesk::EventChatMessage();
    chat->senderPlayerId = 0;
    // The list is now move 1, chat, move 2, move 3.
    list.insert(list.begin() + 1, chat);  // reaches the table while it is stepping
    LoadList(list);
    Frame();
    EXPECT_EQ(Range(1, 3), log.applied);
    EXPECT_EQ(1u, log.chat.size());
    // Moves 1 and 2 each restart the steps, and these must finish before the next move is taken.
    // Move 3 restarts them too, but no event is left to wait for them, so the count stops at 2.
    EXPECT_EQ(2, log.Count("Table:step0"));  // before the second and the third move
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
}

// A seen count of 3 splits the ten moves: 1 to 3 replay fast, and move 4 is the first that is
// shown to the player.
TEST_F(EventSessionTest, SeenEventsReplayFastAndTheRestCatchUpOnePerFrame)
{
    StartLocalGame();
    session->controlsAll = true;
    session->SetSessionInfo(Duv::SessionDescriptor(Yaml("seed: 1\nuser_events_seen: 3\n")));
    // The table is installed again after the session info has been set, so the replay runs against
    // this state.
    session->ReplaceState(table, 0);
    // The check runs while move 4 is being applied, which proves the order: the mode has to change
    // before the first unseen event is applied, not after it.
    table->onEvent = [this](ScriptState&, Vesk::BaseEvent* e) {
        if (ValueOf(e) == 4) {
            EXPECT_EQ(1, log.Count("OnCatchUpStarted"));  // switched first
        }
    };
    LoadList(Moves(10));
    session->Update(16);  // posts the list
    session->DrainEvents(16);  // the first three fast, the fourth starts the catch-up
    EXPECT_EQ(Range(1, 4), log.applied);
    EXPECT_EQ(EventSession::kCatchUp, session->GetReplayMode());
    EXPECT_EQ(1, services.loadingHidden);
    for (int v = 5; v <= 10; ++v) {
        Frame(16);
        EXPECT_EQ(Range(1, v), log.applied);
    }
    // Move 10 empties the queue, and the session is live within that same frame. A replay that
    // ends from catch-up is closed by RebuildAfterCatchUp alone, where one that ends from fast
    // replay gets RebuildAfterLoad.
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
    EXPECT_EQ(1, log.Count("RebuildAfterCatchUp"));
    EXPECT_EQ(0, log.Count("RebuildAfterLoad"));
}

TEST_F(EventSessionTest, CatchUpWaitsThePauseOfTheEventBeforeEachOne)
{
    StartLocalGame();
    session->controlsAll = true;
    // An explicit 0 means that no event has been seen, so catch-up begins with the very first
    // move.
    session->SetSessionInfo(Duv::SessionDescriptor(Yaml("seed: 1\nuser_events_seen: 0\n")));
    session->ReplaceState(table, 0);
    LoadList(Moves(3, 1, true));  // each asks for 500 ms
    session->Update(100);
    std::vector<int> appliedAtFrame;
    for (int frame = 1; frame <= 20; ++frame) {
        const size_t before = log.applied.size();
        Frame(100);
        if (log.applied.size() != before) appliedAtFrame.push_back(frame);
    }
    // The first move is applied in frame 1. A pause of 500 ms at 100 ms a frame is five frames, so
    // the others follow in frames 1 + 5 = 6 and 6 + 5 = 11. The loop runs to 20, so an extra or
    // late event would show up in the list.
    EXPECT_EQ((std::vector<int>{1, 6, 11}), appliedAtFrame);
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
}

// No descriptor is set here, so no seen count divides the list and catch-up never starts. Compare
// the count of 0 above, where every move is caught up.
TEST_F(EventSessionTest, WithoutSeenCountEveryEventReplaysFast)
{
    StartLocalGame();
    session->controlsAll = true;
    LoadList(Moves(10));
    Frame();
    Frame();
    EXPECT_EQ(Range(1, 10), log.applied);
    EXPECT_EQ(0, log.Count("OnCatchUpStarted"));
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
}

TEST_F(EventSessionTest, SetCatchUpModeSwitchesBetweenFastReplayAndCatchUp)
{
    session->Prepare();
    session->SetCatchUpMode(false);
    EXPECT_EQ(EventSession::kFastReplay, session->GetReplayMode());  // even from live
    EXPECT_TRUE(session->IsReplaying());
    session->SetCatchUpMode(true);
    EXPECT_EQ(EventSession::kCatchUp, session->GetReplayMode());
    // Asking for the mode that is already on does nothing: the start notice and the hiding of the
    // loading screen belong to the switch, so both counts stay at 1.
    session->SetCatchUpMode(true);
    EXPECT_EQ(1, log.Count("OnCatchUpStarted"));
    EXPECT_EQ(1, services.loadingHidden);
    session->SetCatchUpMode(false);
    EXPECT_EQ(EventSession::kFastReplay, session->GetReplayMode());
}

TEST_F(EventSessionTest, ReplayWhoseEveryEventWasKeptApartEnds)
{
    StartLocalGame();
    // The flag is on before LoadList adds the events, because it decides which of the saver's
    // lists they go to.
    session->GetSaver().SetSeparateFlagged(true);
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> list = Moves(3);
    for (auto& e : list) e->applyAtOnce = true;  // all go to the saver's second list
    LoadList(list);
    // The saver still reports events to replay although none of them will reach the manager. The
    // end of the replay therefore cannot hang on the delivery of a last event, or the session
    // would stay in fast replay.
    ASSERT_GT(session->GetSaver().RemainingToReplay(), 0);
    Frame();
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
    EXPECT_EQ(1, log.Count("RebuildAfterLoad"));
    EXPECT_FALSE(services.resourceReplayFlag);

    // Live again: moves are saved and turn messages go out.
    session->PostEvent(new MoveEvent(7), 0);
    Frame();
    EXPECT_EQ(std::vector<int32_t>{7}, log.applied);
    // Three loaded events and the one live move: events kept apart count as recorded too.
    EXPECT_EQ(4, session->GetRecordedEventCount());
    session->SendEndTurn(1, {5}, nullptr);
    EXPECT_EQ(1u, services.turnMessages.size());
}

// Neither Prepare nor StartLocalGame is called, so the session has no manager when the list is
// loaded.
TEST_F(EventSessionTest, ReplayWithoutAManagerEnds)
{
    // A list can only be applied through a manager; without one nothing
    // remains to apply and the replay must not hang in fast replay.
    LoadList(Moves(2));
    Frame();
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
}

TEST_F(EventSessionTest, AchievementsReplayedForTheLocalPlayerAreCounted)
{
    StartLocalGame();
    services.achievements = true;
    auto achievement = [](int32_t player) {
        Vesk::RefPtr<Duv::AchievementEvent> e = new Duv::AchievementEvent();
        e->playerId = player;
        e->senderPlayerId = 0;
        // Turned off so that the achievement is delivered through the queue like an ordinary
        // replayed event.
        e->applyAtOnce = false;
        // The lambda returns a reference to the base type, so its results can stand directly in
        // the braced list given to LoadList.
        return Vesk::RefPtr<Vesk::BaseEvent>(e.Get());
    };
    table->accepts = false;  // achievements are delivered while the state is busy
    table->onStep = [](ScriptState& s, int) { s.accepts = true; };
    LoadList({achievement(0), achievement(0), achievement(1)});
    Frame();
    Frame();
    // Two of the three achievements are for player 0, who sits at this machine; the one for player
    // 1 is not counted.
    EXPECT_EQ(2, services.replayedAchievements);
    session->PostEvent(new MoveEvent(1), 0);
    Frame();
    EXPECT_EQ(0, services.replayedAchievements);  // any other event resets it
}

// Saving needs the file module: "ram://" on a private folder.
class EventSessionSavingTest : public EventSessionTest {
protected:
    void SetUp() override
    {
        // The drives and the save path are ready before the base fixture sets up the session. If
        // Start fails fatally, SetUp returns here; gtest then skips the test body but still calls
        // TearDown.
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        // Reading the error also clears it, so one left from before does not show up in the test.
        s3eFileGetError();
        host.savePath = "ram://";
        EventSessionTest::SetUp();
    }
    // The reverse of SetUp: the drives stay up until the base fixture has been torn down.
    void TearDown() override
    {
        EventSessionTest::TearDown();
        drives.Stop();
    }
    // Declared before the drives, so the folders are destroyed after them.
    TempDir rom, ram;
    QuietFileDrives drives;
};

TEST_F(EventSessionSavingTest, FirstLiveEventStartsTheFileAndTheDescriptorIsAskedForOnce)
{
    StartLocalGame();
    session->GetSaver().SetSaveEnabled(true);
    LoadList(Moves(2));
    Frame();  // a replayed list is not saved again
    EXPECT_EQ(0, log.Count("SaveSessionInfo autosave"));
    EXPECT_FALSE(ReadFile(ram / "autosave.events").size());

    session->PostEvent(new MoveEvent(3), 0);
    session->PostEvent(new MoveEvent(4), 0);
    Frame();
    Frame();
    // Two live events, one request: the set-up record is written when the file is started, not
    // with each event.
    EXPECT_EQ(1, log.Count("SaveSessionInfo autosave"));
    // Header and all four records: the loaded ones first.
    Vesk::RefPtr<FakeSession> reread = new FakeSession(log);
    services.session = reread.Get();
    reread->Prepare();
    EXPECT_EQ(Duv::EventSaver::LoadResult::Ok, reread->GetSaver().Load("autosave"));
    EXPECT_EQ(4, reread->GetRecordedEventCount());

    EXPECT_TRUE(session->SaveGameAs("kept"));
    EXPECT_EQ(1, log.Count("SaveSessionInfo kept"));
    EXPECT_FALSE(ReadFile(ram / "kept.events").empty());
    // Points the services back at the fixture's session before reread goes out of scope.
    services.session = session.Get();
}

TEST_F(EventSessionSavingTest, AFailedSaveIsAnsweredAsOne)
{
    StartLocalGame();
    LoadList(Moves(2));
    Frame();
    EXPECT_TRUE(session->SaveGameAs("good"));
    EXPECT_FALSE(ReadFile(ram / "good.events.sum").empty());
    // The set-up record could not be written.
    log.infoSaves = false;
    EXPECT_FALSE(session->SaveGameAs("noinfo"));
    log.infoSaves = true;
    // The events file's place is taken by a folder: nothing can be written there.
    std::filesystem::create_directories(ram / "blocked.events");
    EXPECT_FALSE(session->SaveGameAs("blocked"));
    // A failed save leaves no temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(ram / "blocked.events.tmp"));
}

TEST_F(EventSessionSavingTest, ASavedGameThatIsNotTheOneItsChecksumNamesLoadsAsDamagedAndIsKeptAside)
{
    StartLocalGame();
    LoadList(Moves(3));
    Frame();
    ASSERT_TRUE(session->SaveGameAs("kept"));
    // One more move makes the second save differ from the first, which the mismatch case needs;
    // the ASSERT_NE below guards this.
    session->PostEvent(new MoveEvent(9), 0);
    Frame();
    ASSERT_TRUE(session->SaveGameAs("other"));
    const std::string kept = ReadFile(ram / "kept.events");
    const std::string other = ReadFile(ram / "other.events");
    ASSERT_NE(kept, other);

    const struct {
        const char* name;
        std::string bytes;  // what kept.events holds at the load
        // When false, the checksum file is removed before the load, so there is nothing to compare
        // the bytes with.
        bool keepSum;
        Duv::EventSaver::LoadResult result;
    } cases[] = {
        {"the saved file", kept, true, Duv::EventSaver::LoadResult::Ok},
        // A whole, readable file of another game: it parses, the checksum tells.
        {"another game's file", other, true, Duv::EventSaver::LoadResult::ChecksumMismatch},
        {"one byte changed at the end", kept.substr(0, kept.size() - 1) + char(kept.back() ^ 0x01), true,
         Duv::EventSaver::LoadResult::ChecksumMismatch},
        // Saves from before checksums are read as they are.
        {"an older save without a checksum", other, false, Duv::EventSaver::LoadResult::Ok},
    };
    // Read once before the loop, because the save in a mismatch case overwrites the checksum file.
    // Each pass writes both files anew and so does not depend on the one before.
    const std::string sum = ReadFile(ram / "kept.events.sum");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(ram / "kept.events", c.bytes);
        if (c.keepSum)
            WriteFile(ram / "kept.events.sum", sum);
        else
            std::filesystem::remove(ram / "kept.events.sum");
        Vesk::RefPtr<FakeSession> reread = new FakeSession(log);
        services.session = reread.Get();
        reread->Prepare();
        const Duv::EventSaver::LoadResult result = reread->GetSaver().Load("kept");
        EXPECT_EQ(c.result, result) << Duv::EventSaver::LoadResultText(result);
        if (result == Duv::EventSaver::LoadResult::ChecksumMismatch) {
            // The next save keeps the damaged file for inspection.
            std::filesystem::remove(ram / "kept.events.damaged");
            reread->GetSaver().SaveAs("kept");
            EXPECT_EQ(c.bytes, ReadFile(ram / "kept.events.damaged"));
            // The new save also replaces the checksum, so the pair on disk matches again after the
            // damaged bytes have been moved aside.
            EXPECT_EQ(ReadFile(ram / "kept.events.sum"), Duv::EventSaver::MakeSumText(ReadFile(ram / "kept.events")));
        }
        // The reread session lives for one pass only, so the services are pointed back at the
        // fixture's session before it is released.
        services.session = session.Get();
    }
}

}  // namespace
}  // namespace civtest

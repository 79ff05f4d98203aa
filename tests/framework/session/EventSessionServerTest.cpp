// The game server's lists: catch-up after joining, reload after a
// reconnection, events in net messages, and the checks on what they carry.
#include "engine/core/Config.h"
#include "tests/framework/session/SessionFixture.h"

namespace civtest {
namespace {

using Duv::EventSession;

// Plays the server's part towards an online session. Numbered event lists go in through
// CatchUpFromConfig or LoadFromServer, single events through ReceiveEventData, and the tests then
// run frames and compare the values that were applied, in order. The link between these paths is
// services.lastReceived, the id of the last entry received: a list is decoded from the following
// id, so tests set it before handing a list over. StartOnlineGame has to come first, as it
// provides the seats and users that incoming events are checked against.
constexpr int32_t kServerSessionId = 55;

class EventSessionServerTest : public SessionTest {
protected:
    // An online game: seat 0 is this client's user (100), seats 1 and 2 are
    // played elsewhere (users 200 and 300).
    void StartOnlineGame(const char* descriptor = "seed: 1\nsessionID: 55\n")
    {
        // A helper rather than part of SetUp, because some tests need a descriptor with
        // user_events_seen. A descriptor passed in should keep session id 55 to match
        // kServerSessionId.
        session->SetOnline(true);
        session->SetSessionInfo(Duv::SessionDescriptor(Vesk::ParseYaml(Vesk::String(descriptor))));
        local = session->AddSeat(0, 100, "Ann");
        session->SetLocalPlayer(local);
        // Without local control, moves for these seats do not conflict with a reload. The conflict
        // test switches the flag back on for Bob.
        session->AddSeat(1, 200, "Bob")->m_localControl = 0;
        session->AddSeat(2, 300, "Cid")->m_localControl = 0;
        table = MakeState("Table");
        table->accepts = true;
        session->ReplaceState(table, 0);
    }
    // Frames until the queue is empty (at most n).
    void RunFrames(int n = 50)
    {
        // The full number of frames runs even if the queue empties sooner. The spare frames give
        // an event that is wrongly applied twice the chance to show up.
        for (int i = 0; i < n; ++i) Frame();
    }
    // What the game's net message handler hands over: version, framed record.
    void Receive(Vesk::BaseEvent* event)
    {
        // Writes the event and reads it back from the same stream, so the session decodes an
        // object of its own and sees just what the record carries. The version has to be written
        // ahead of the record, and the read position is rewound before the session starts reading.
        std::stringstream stream;
        Vesk::BinFormatter<std::stringstream> formatter(stream);
        Vesk::SerializationContext writing(&formatter, true);
        Vesk::SerializeVersion(writing, 350);
        Vesk::WriteEventRecord(writing, event);
        formatter.RewindRead();
        Vesk::SerializationContext reading(&formatter, false);
        session->ReceiveEventData(reading);
    }
    // Builds a server list whose entries are numbered upwards from firstId, a null entry using up
    // a number too, and adds the stamp that LoadFromServer compares. It takes plain pointers, so
    // the caller must hold the events until the call is over.
    Vesk::RefPtr<Vesk::Config> Reload(int64_t stamp, int32_t firstId, const std::vector<Vesk::BaseEvent*>& events)
    {
        Vesk::RefPtr<Vesk::Config> data = ServerList(firstId, events);
        data->Set("loadTimeStamp", new Vesk::ConfigScalar(static_cast<long long>(stamp)));
        return data;
    }

    FakePlayer* local = nullptr;
    Vesk::RefPtr<ScriptState> table;
};

TEST_F(EventSessionServerTest, DecodingStartsAtTheFirstExpectedId)
{
    StartOnlineGame();
    auto m10 = Move(10, 1, 200), m11 = Move(11, 1, 200), m13 = Move(13, 1, 200);
    // The entries get the ids 10 to 13, and the null one is 12, which cannot be decoded.
    Vesk::RefPtr<Vesk::Config> data = ServerList(10, {m10, m11, nullptr, m13});
    struct Case {
        int32_t expected;
        std::vector<int32_t> values;
        int received;
    };
    // The returned number counts entries from the expected id onwards, readable or not. Expecting
    // 12 gives 2 entries (12 and 13) but one event; expecting 8 gives all 4 entries and three
    // events; expecting 20 lies past the end and gives nothing.
    const Case cases[] = {{12, {13}, 2}, {8, {10, 11, 13}, 4}, {11, {11, 13}, 3}, {20, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<Vesk::RefPtr<Vesk::BaseEvent>> out;
        EXPECT_EQ(c.received, session->DecodeEvents(data, c.expected, out));
        std::vector<int32_t> values;
        for (const auto& e : out) values.push_back(ValueOf(e));
        EXPECT_EQ(c.values, values);
    }
}

TEST_F(EventSessionServerTest, CatchUpReplaysSeenEventsFastThenOnePerFrameThenGoesLive)
{
    StartOnlineGame("seed: 1\nsessionID: 55\nuser_events_seen: 2\n");
    services.lastReceived = 40;
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> moves;
    for (int v = 41; v <= 46; ++v) moves.push_back(Move(v, 1, 200));
    std::vector<Vesk::BaseEvent*> list;
    for (auto& m : moves) list.push_back(m.Get());
    // The null lands on id 44, so the moves with values 44 to 46 carry the ids 45 to 47. Seven
    // entries after 40 explain the 47 expected below.
    list.insert(list.begin() + 3, nullptr);  // an entry nobody can read

    session->CatchUpFromConfig(ServerList(41, list));
    EXPECT_FALSE(services.updateFlag);
    EXPECT_EQ(EventSession::kFastReplay, session->GetReplayMode());
    EXPECT_EQ(47, services.lastReceived);  // every entry received counts, readable or not

    // Update and drain are called separately here to look at the session right after the fast
    // part: the two seen events and the one that switches the mode go through in a single drain.
    session->Update(16);  // posts the list
    session->DrainEvents(16);
    EXPECT_EQ((std::vector<int32_t>{41, 42, 43}), log.applied);  // two seen, the third starts the catch-up
    EXPECT_EQ(EventSession::kCatchUp, session->GetReplayMode());
    Frame();
    EXPECT_EQ(4u, log.applied.size());
    // Two moves are left for these five frames. The rest show that the session turns live and
    // rebuilds once, not again on later frames.
    RunFrames(5);
    EXPECT_EQ((std::vector<int32_t>{41, 42, 43, 44, 45, 46}), log.applied);
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
    EXPECT_EQ(1, log.Count("RebuildAfterCatchUp"));
}

TEST_F(EventSessionServerTest, CatchUpUsesTheKeptEventsAndAnEmptyListChangesNothing)
{
    StartOnlineGame();
    services.lastReceived = 7;
    // An empty list starts no replay and leaves the last received id where it was.
    session->CatchUpFromConfig(ServerList(8, {}));
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
    EXPECT_EQ(7, services.lastReceived);

    // Events kept by the client take precedence over the list passed in. Two kept events move the
    // last id from 7 to 9, and value 99 is not applied.
    services.kept = {Move(1, 1, 200), Move(2, 2, 300)};
    auto ignored = Move(99, 1, 200);
    session->CatchUpFromConfig(ServerList(8, {ignored}));
    EXPECT_EQ(9, services.lastReceived);
    RunFrames(3);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), log.applied);
}

TEST_F(EventSessionServerTest, ListAfterAnUnreadableEntryDoesNotApplyAMoveTwice)
{
    StartOnlineGame();
    services.lastReceived = 40;
    auto m41 = Move(41, 1, 200), m43 = Move(43, 2, 300), m44 = Move(44, 1, 200);
    ASSERT_EQ(EventSession::kLoadApplied, session->LoadFromServer(Reload(1, 41, {m41, nullptr, m43}), false));
    // Three entries were received, so the id goes from 40 to 43 although one was unreadable.
    // Counting just the two readable ones would give 42, and move 43 would be decoded again from
    // the next list.
    EXPECT_EQ(43, services.lastReceived);
    // The second list starts at 41 again, but decoding begins at 44, so one new move is added to
    // the two already taken.
    ASSERT_EQ(EventSession::kLoadApplied, session->LoadFromServer(Reload(2, 41, {m41, nullptr, m43, m44}), false));
    EXPECT_EQ(44, services.lastReceived);
    RunFrames(5);
    EXPECT_EQ((std::vector<int32_t>{41, 43, 44}), log.applied);
}

TEST_F(EventSessionServerTest, ReloadIsAppliedOnlyWhenNewer)
{
    StartOnlineGame();
    services.lastReceived = 40;
    auto m = Move(41, 1, 200);
    Vesk::RefPtr<Vesk::Config> noStamp = ServerList(41, {m});
    // A list without a stamp cannot be shown to be newer and is refused.
    EXPECT_EQ(EventSession::kLoadRefused, session->LoadFromServer(noStamp, false));
    EXPECT_EQ(EventSession::kLoadApplied, session->LoadFromServer(Reload(5, 41, {m}), false));
    // The stamp has to be strictly greater than the last one taken: after 5, both 5 and 4 are
    // refused, and neither the queue nor the last id changes.
    EXPECT_EQ(EventSession::kLoadRefused, session->LoadFromServer(Reload(5, 41, {m}), false));
    EXPECT_EQ(EventSession::kLoadRefused, session->LoadFromServer(Reload(4, 41, {m}), false));
    EXPECT_EQ(41, services.lastReceived);
    EXPECT_EQ(1, session->GetEventManager()->GetQueuedCount());
    EXPECT_EQ(5, session->GetLoadTimeStamp());
}

TEST_F(EventSessionServerTest, ReloadConflictingWithUnsentOwnMovesIsRefusedButStamped)
{
    StartOnlineGame();
    services.lastReceived = 40;
    // An unsent move of this client is what makes a conflict possible at all.
    services.unsentOwn = 1;
    session->SetReloadPending(true);
    auto mine = Move(41, 0, 100);  // this client's own seat
    // The server's list has a move for the very seat whose own move is still unsent, so the list
    // is not taken. Its stamp is stored and the pending flag cleared all the same, which means the
    // next list needs a stamp above 9.
    EXPECT_EQ(EventSession::kLoadRefused, session->LoadFromServer(Reload(9, 41, {mine}), true));
    EXPECT_EQ(9, session->GetLoadTimeStamp());
    EXPECT_FALSE(session->IsReloadPending());
    EXPECT_EQ(0, session->GetEventManager()->GetQueuedCount());
    EXPECT_EQ(40, services.lastReceived);
    EXPECT_EQ(0, services.flushes);

    // Another seat's moves do not conflict.
    auto theirs = Move(41, 1, 200);
    EXPECT_EQ(EventSession::kLoadApplied, session->LoadFromServer(Reload(10, 41, {theirs}), true));
    // The unsent move is still there, and the accepted resume triggers one flush; the refused one
    // above triggered none.
    EXPECT_EQ(1, services.flushes);
}

TEST_F(EventSessionServerTest, ReloadConflictsOnlyForSeatsPlayedOrOnceComputedHere)
{
    StartOnlineGame();
    services.unsentOwn = 1;
    FakePlayer* bob = static_cast<FakePlayer*>(session->FindPlayerByUserId(200).Get());
    struct Case {
        const char* what;
        uint8_t localControl;
        uint8_t aiRemoved;
        bool ai;
        bool resume;
        int answer;
    };
    // Each of the three flags on Bob's seat is enough for a conflict on its own, but just when the
    // load is a resume. The last row repeats a conflicting seat without resuming and is accepted.
    const Case cases[] = {
        {"played elsewhere", 0, 0, false, true, EventSession::kLoadApplied},
        {"controlled here", 1, 0, false, true, EventSession::kLoadRefused},
        {"computer removed", 0, 1, false, true, EventSession::kLoadRefused},
        {"computer opponent", 0, 0, true, true, EventSession::kLoadRefused},
        {"not a resume", 1, 0, false, false, EventSession::kLoadApplied},
    };
    int64_t stamp = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three flags are written in every round, so nothing carries over from the row before.
        // The last id is reset for the same reason, as an accepted row moves it to 41.
        bob->m_localControl = c.localControl;
        bob->m_aiRemoved = c.aiRemoved;
        bob->ai = c.ai;
        services.lastReceived = 40;
        // The growing stamp makes sure that a refusal comes from the conflict and not from an old
        // list.
        EXPECT_EQ(c.answer, session->LoadFromServer(Reload(++stamp, 41, {Move(41, 1, 200)}), c.resume));
        EXPECT_EQ(stamp, session->GetLoadTimeStamp());
        EXPECT_EQ(c.answer == EventSession::kLoadApplied ? 41 : 40, services.lastReceived);
    }
}

TEST_F(EventSessionServerTest, RefusedResumeStillDropsThePuppetMasterRole)
{
    StartOnlineGame();
    local->m_puppetMaster = 1;
    ASSERT_EQ(EventSession::kLoadApplied, session->LoadFromServer(Reload(5, 1, {}), false));
    EXPECT_EQ(1, local->m_puppetMaster);  // not a resume: kept
    // The stamp 5 is no longer new, so the list is refused, yet the role is gone. A resume
    // therefore gives up the role whatever becomes of the list.
    EXPECT_EQ(EventSession::kLoadRefused, session->LoadFromServer(Reload(5, 1, {}), true));
    EXPECT_EQ(0, local->m_puppetMaster);
    // A negative stamp is refused too and does not overwrite the stored 5.
    EXPECT_EQ(EventSession::kLoadRefused, session->LoadFromServer(Reload(-1, 1, {}), false));
    EXPECT_EQ(5, session->GetLoadTimeStamp());
}

TEST_F(EventSessionServerTest, ReloadAfterReconnectionBringsTheMissedMovesOnePerFrame)
{
    StartOnlineGame();
    services.lastReceived = 40;
    local->m_puppetMaster = 1;
    Receive(Move(41, 1, 200));
    RunFrames(1);
    services.lastReceived = 41;  // the client counted it
    ASSERT_EQ((std::vector<int32_t>{41}), log.applied);

    // The connection dropped; the server sends the session again.
    session->SetReloadPending(true);
    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> missed;
    // Odd values belong to seat 1 and user 200, even ones to seat 2 and user 300, so that the user
    // matches the seat in every event.
    for (int v = 41; v <= 45; ++v) missed.push_back(Move(v, v % 2 ? 1 : 2, v % 2 ? 200 : 300));
    std::vector<Vesk::BaseEvent*> list;
    for (auto& m : missed) list.push_back(m.Get());
    Vesk::RefPtr<Vesk::Config> data = Reload(100, 41, list);
    // The resume first clears the role Ann had; this entry is what gives it back.
    data->Set("puppetMaster", new Vesk::ConfigScalar(true));
    EXPECT_EQ(EventSession::kLoadApplied, session->LoadFromServer(data, true));
    EXPECT_FALSE(session->IsReloadPending());
    EXPECT_EQ(45, services.lastReceived);
    EXPECT_EQ(1, services.flushes);
    EXPECT_EQ(1, local->m_puppetMaster);  // cleared by the resume, set again by the data
    // Of the five entries, 41 was received before the connection dropped. The other four are
    // queued together but applied one per frame, as the checks below show.
    EXPECT_EQ(4, session->GetEventManager()->GetQueuedCount());
    Frame();
    EXPECT_EQ((std::vector<int32_t>{41, 42}), log.applied);
    RunFrames(3);
    EXPECT_EQ((std::vector<int32_t>{41, 42, 43, 44, 45}), log.applied);
}

TEST_F(EventSessionServerTest, ReceivedEventsGoToTheManagerOrBehindAPendingReplay)
{
    StartOnlineGame();
    // A list waits to be replayed: the event joins the saver's list.
    session->GetSaver().AddEvent(Move(1, 1, 200));
    session->GetSaver().StartReplay();
    session->SetCatchUpMode(false);
    Receive(Move(2, 2, 300));
    EXPECT_EQ(0, session->GetEventManager()->GetQueuedCount());
    EXPECT_EQ(2, session->GetRecordedEventCount());
    RunFrames(3);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), log.applied);
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());

    // Live: straight to the manager.
    Receive(Move(3, 1, 200));
    EXPECT_EQ(1, session->GetEventManager()->GetQueuedCount());
    Frame();
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), log.applied);
    // The live event is recorded when it is applied, which brings the two replayed ones to three.
    EXPECT_EQ(3, session->GetRecordedEventCount());
}

TEST_F(EventSessionServerTest, EventArrivingDuringCatchUpIsAppliedWhenTheCatchUpReachesIt)
{
    // With no events seen there is no fast part: the first event is applied and the catch-up
    // begins with it.
    StartOnlineGame("seed: 1\nsessionID: 55\nuser_events_seen: 0\n");
    services.lastReceived = 0;
    auto m1 = Move(1, 1, 200), m2 = Move(2, 2, 300), m3 = Move(3, 1, 200);
    session->CatchUpFromConfig(ServerList(1, {m1, m2, m3}));
    session->Update(16);
    session->DrainEvents(16);
    ASSERT_EQ(EventSession::kCatchUp, session->GetReplayMode());
    ASSERT_EQ(std::vector<int32_t>{1}, log.applied);

    // Joins the end of the list being replayed, so the catch-up lasts until this event has been
    // applied and the rebuild comes after it.
    Receive(Move(4, 2, 300));  // while the list is being caught up
    RunFrames(5);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4}), log.applied);
    EXPECT_EQ(EventSession::kLive, session->GetReplayMode());
    EXPECT_EQ(1, log.Count("RebuildAfterCatchUp"));  // the replay ended after it, once
    // The event was stored on arrival and must not be stored again when it is applied; a second
    // copy would make this 5.
    EXPECT_EQ(4, session->GetRecordedEventCount());  // kept once

    Receive(Move(5, 1, 200));  // live now: recorded when applied
    Frame();
    EXPECT_EQ(5, session->GetRecordedEventCount());
}

TEST_F(EventSessionServerTest, ReceivedEventWhoseSeatBelongsToAnotherUserIsDropped)
{
    StartOnlineGame();
    // Seat and user are compared when the event names both. The two moves after it pass, one
    // because its user id is -1 and the other because seat 7 has no player to compare with.
    Receive(Move(1, 1, 300));  // seat 1 is user 200's
    Receive(Move(2, 1, -1));   // an older stream without a user id
    Receive(Move(3, 7, 999));  // no such seat: nothing to compare
    RunFrames(4);
    EXPECT_EQ((std::vector<int32_t>{2, 3}), log.applied);
    EXPECT_EQ(2, session->GetEventCounter());
}

TEST_F(EventSessionServerTest, ReplacedByComputerNamingAnotherSeatCannotDropTheLocalPlayer)
{
    StartOnlineGame();
    Vesk::RefPtr<Vesk::EventPlayerReplacedByAI> forged = new Vesk::EventPlayerReplacedByAI();
    forged->sessionId = kServerSessionId;
    // Seat 1 belongs to user 200, so an event for that seat with user 100 contradicts itself. It
    // is dropped before it can take the local player away from this session.
    forged->senderPlayerId = 1;  // Bob's seat, claiming to be Ann
    forged->senderUserId = 100;
    Receive(forged);
    RunFrames(2);
    EXPECT_EQ(local, session->GetLocalPlayer().Get());
    EXPECT_EQ(0, log.Count("OnLocalPlayerLeft"));

    Vesk::RefPtr<Vesk::EventPlayerReplacedByAI> real = new Vesk::EventPlayerReplacedByAI();
    real->sessionId = kServerSessionId;
    // With -1 no seat is named, so there is nothing to contradict the user id and the event takes
    // effect for Ann.
    real->senderPlayerId = -1;
    real->senderUserId = 100;
    Receive(real);
    RunFrames(2);
    EXPECT_EQ(nullptr, session->GetLocalPlayer().Get());
    EXPECT_EQ(1, log.Count("OnLocalPlayerLeft"));
}

TEST_F(EventSessionServerTest, ServerOnlyEventsAreNotTakenFromThisClient)
{
    StartOnlineGame();
    const int32_t serverOnly[] = {100003, 100004, 100005, 100006, 100007, 100008, 100010, 100011};
    for (int32_t type : serverOnly) {
        SCOPED_TRACE(type);
        Vesk::RefPtr<Vesk::BaseEvent> e = host.factory.CreateEvent(type);
        ASSERT_TRUE(e);
        // Asks for immediate application, so an event that was accepted would raise the counter at
        // once and no frame has to run before the check.
        e->applyAtOnce = true;
        session->PostEvent(e, 0);
        EXPECT_EQ(0, session->GetEventCounter());
    }
    EXPECT_TRUE(EventSession::IsServerOnlyEvent(Vesk::kEventTypePlayerLeftSession));
    EXPECT_FALSE(EventSession::IsServerOnlyEvent(Vesk::kEventTypeChatMessage));

    // The same kind from the server's list is applied.
    Vesk::RefPtr<Vesk::EventPlayerLeftSession> left = new Vesk::EventPlayerLeftSession();
    left->sessionId = kServerSessionId;
    left->senderUserId = 300;
    // The kind refused above when this client posts it goes through when it comes in a server
    // list, and it marks user 300 as having left.
    session->LoadFromServer(Reload(1, 1, {left}), false);
    RunFrames(2);
    EXPECT_EQ(1, session->FindPlayerByUserId(300)->m_leftSession);
}

TEST_F(EventSessionServerTest, ChatShowsTheSeatsNameNotTheOneItCarries)
{
    StartOnlineGame();
    Vesk::RefPtr<Vesk::EventChatMessage> chat = new Vesk::EventChatMessage();
    chat->kind = Vesk::EventChatMessage::kMessage;
    chat->text = "hello";
    // Name and chat user id differ on purpose from those of seat 1, Bob with user 200. The
    // sender's user id does match the seat, otherwise the whole event would be dropped.
    chat->senderName = "Admin";
    chat->chatSenderUserId = 1;
    chat->senderPlayerId = 1;
    chat->senderUserId = 200;
    Receive(chat);
    Vesk::RefPtr<Vesk::EventChatMessage> notice = new Vesk::EventChatMessage();
    notice->kind = Vesk::EventChatMessage::kUserNotice;
    notice->noticeText = "joined";
    notice->senderName = "Admin";
    notice->senderPlayerId = 2;
    notice->senderUserId = 300;
    Receive(notice);
    RunFrames(2);
    ASSERT_EQ(2u, log.chat.size());
    auto* shown = static_cast<Vesk::EventChatMessage*>(log.chat[0].Get());
    // Both values are taken from the seat and replace what the event carried. For the user notice
    // the carried name is removed and none is put in its place.
    EXPECT_STREQ("Bob", shown->senderName.CStr());
    EXPECT_EQ(200, shown->chatSenderUserId);
    EXPECT_TRUE(static_cast<Vesk::EventChatMessage*>(log.chat[1].Get())->senderName.IsEmpty());
}

}  // namespace
}  // namespace civtest

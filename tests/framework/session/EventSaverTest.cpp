/*
 * Checks how a game's events are saved to a file, loaded again and replayed. Events recorded in an
 * EventSaver collect in a list and, while saving is on, also go to a file made of a 12-byte header
 * (version, record count, random seed) and one framed record per event. Loading fills the list,
 * reseeds the host's generator and readies the replay, which posts the events one by one. Expected
 * files are built byte by byte with the helpers below, and the fixture supplies the host, the
 * services and the drive folders. Further tests cover interrupted writes, damaged files, the
 * choice of folder and drive, and the renaming of a finished game.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/session/Event.h"
#include "framework/session/EventFactory.h"
#include "framework/session/EventSaver.h"
#include "tests/framework/session/SaverFixture.h"

namespace {

using Duv::EventSaver;
using Vesk::BaseEvent;
using Vesk::RefPtr;
using civtest::SaverTest;

// Lowest byte first: 350 is 0x15E and gives 5E 01 00 00.
std::string SavedLe32(int32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return out;
}
// The low half goes first, which makes the eight bytes little-endian as a whole.
std::string Le64(int64_t v) { return SavedLe32(int32_t(v & 0xFFFFFFFF)) + SavedLe32(int32_t(uint64_t(v) >> 32)); }

// A record of an EventTest (version 350) framed with the given time stamp.
std::string TestRecord(int64_t time, int32_t sender, bool atOnce = false)
{
    // The type id appears twice, once in the frame and once at the start of the event's own data.
    // The sizes are 8 + 4 + 4 + 4 + 1 + 4 + 4, so 29 bytes in all; the final -1 is the sender's
    // user id.
    return Le64(time) + SavedLe32(0) + SavedLe32(100002) + SavedLe32(100002) + std::string(1, atOnce ? '\x01' : '\0') +
           SavedLe32(sender) + SavedLe32(-1);
}

// The time is fixed and marked as set so that the recorded bytes can be predicted.
RefPtr<BaseEvent> TestEvent(int32_t sender, int64_t time, bool atOnce = false)
{
    RefPtr<BaseEvent> e(new Vesk::EventTest());
    e->senderPlayerId = sender;
    e->applyAtOnce = atOnce;
    e->timestamp = time;
    e->timestampSet = true;
    return e;
}

// With saving off, RecordEvent just fills the list, but SaveAs still writes a file when asked.
RefPtr<EventSaver> Saver(const char* name = "autosave", bool enabled = true)
{
    RefPtr<EventSaver> s(new EventSaver());
    s->SetName(name);
    s->SetSaveEnabled(enabled);
    return s;
}

TEST_F(SaverTest, FileGrowsByOneRecordPerEventAndIsByteExact)
{
    RefPtr<EventSaver> s = Saver();
    EXPECT_TRUE(s->IsSaveEnabled());
    // RecordEvent returns true when it starts the file; the second event below is appended and
    // gives false.
    EXPECT_TRUE(s->RecordEvent(TestEvent(0, 0x0102030405060708ll)));
    // Version 350, count -1 and seed 7. A count of -1 means that records run to the end of the
    // file, so the header can stay as it is while records are added. The length is given because
    // the text contains zero bytes.
    const std::string header = std::string("\x5E\x01\x00\x00\xFF\xFF\xFF\xFF\x07\x00\x00\x00", 12);
    const std::string first = header + TestRecord(0x0102030405060708ll, 0);
    // 12 bytes of header and one record of 29.
    ASSERT_EQ(first.size(), 41u);
    EXPECT_EQ(civtest::ReadFile(Ram("autosave.events")), first);

    EXPECT_FALSE(s->RecordEvent(TestEvent(1, 5)));
    EXPECT_EQ(civtest::ReadFile(Ram("autosave.events")), first + TestRecord(5, 1));
    EXPECT_FALSE(civtest::FileExists(Ram("autosave.events.tmp")));
    EXPECT_EQ(s->GetEvents().size(), 2u);
}

TEST_F(SaverTest, NothingIsWrittenWhileSavingIsOff)
{
    RefPtr<EventSaver> s = Saver("autosave", false);
    EXPECT_FALSE(s->RecordEvent(TestEvent(0, 1)));
    EXPECT_EQ(s->GetEvents().size(), 1u);
    EXPECT_FALSE(s->IsFileStarted());
    EXPECT_FALSE(civtest::FileExists(Ram("autosave.events")));
}

// Stands for events that take no part in the event count.
class UncountedEvent : public Vesk::EventTest {
public:
    bool IncrementsEventCount() const override { return false; }
};

TEST_F(SaverTest, UncountedEventsAreNeitherListedNorWritten)
{
    RefPtr<EventSaver> s = Saver();
    EXPECT_FALSE(s->RecordEvent(RefPtr<BaseEvent>(new UncountedEvent())));
    // A null event is accepted and ignored.
    EXPECT_FALSE(s->RecordEvent(nullptr));
    EXPECT_TRUE(s->GetEvents().empty());
    EXPECT_FALSE(civtest::FileExists(Ram("autosave.events")));
}

TEST_F(SaverTest, ApplyAtOnceEventsAreKeptApartOnceFlagged)
{
    // A game resumed from three events, then a flagged event.
    {
        RefPtr<EventSaver> writer = Saver("resumed", false);
        // Saving is off, so these are merely collected; SaveAs then writes all three in one go.
        for (int i = 0; i < 3; ++i) writer->RecordEvent(TestEvent(i, 100 + i));
        ASSERT_TRUE(writer->SaveAs("resumed"));
    }
    RefPtr<EventSaver> s = Saver("resumed");
    ASSERT_EQ(s->Load("resumed"), EventSaver::LoadResult::Ok);
    s->SetSeparateFlagged(true);
    // True although a file of that name exists: this saver has not started it yet, so it writes
    // the loaded events anew together with the new one.
    EXPECT_TRUE(s->RecordEvent(TestEvent(3, 200, true)));
    // The flagged event goes to its own list and leaves the loaded three alone, but the file below
    // holds all four records.
    EXPECT_EQ(s->GetEvents().size(), 3u);
    ASSERT_EQ(s->GetFlaggedEvents().size(), 1u);
    const std::string header = std::string("\x5E\x01\x00\x00\xFF\xFF\xFF\xFF\x07\x00\x00\x00", 12);
    EXPECT_EQ(civtest::ReadFile(Ram("resumed.events")),
              header + TestRecord(100, 0) + TestRecord(101, 1) + TestRecord(102, 2) + TestRecord(200, 3, true));

    // An empty list gives the header and the flagged event alone.
    RefPtr<EventSaver> fresh = Saver("fresh");
    fresh->SetSeparateFlagged(true);
    EXPECT_TRUE(fresh->RecordEvent(TestEvent(1, 9, true)));
    EXPECT_EQ(civtest::ReadFile(Ram("fresh.events")), header + TestRecord(9, 1, true));
    // Flagged events are counted as waiting but never replayed.
    fresh->StartReplay();
    EXPECT_EQ(fresh->RemainingToReplay(), 1);
    // The step uses up the flagged event without posting anything, and the replay ends.
    fresh->ReplayNext();
    EXPECT_FALSE(fresh->IsReplaying());
    EXPECT_TRUE(services.posted.empty());
}

// Fills every field an event class carries with non-default values.
using Filler = std::function<void(BaseEvent&)>;

// Pairs a type id with a function that fills the event made for it. The casts are unchecked, so an
// id must stay beside the class the factory creates for it. An event class missing from this list
// is not covered by the round trip.
std::vector<std::pair<int32_t, Filler>> EveryEvent()
{
    auto base = [](BaseEvent& e) {
        e.applyAtOnce = true;
        e.senderPlayerId = 1;
        e.senderUserId = 31;
    };
    // Captured by value because the returned functions outlive the lambdas declared here.
    auto user = [base](BaseEvent& e) {
        base(e);
        static_cast<Vesk::EventUserInSessionDidSomething&>(e).sessionId = 66;
    };
    return {
        {100002, base},
        {100003, user},
        {100004, user},
        {100005, user},
        {100006, user},
        {100007, [user](BaseEvent& e) { user(e); static_cast<Vesk::EventPlayerReplacedByAI&>(e).aiLevel = 2; }},
        {100008, [user](BaseEvent& e) { user(e); static_cast<Vesk::EventPlayerVote&>(e).vote = 1; }},
        {100009,
         [base](BaseEvent& e) {
             base(e);
             auto& c = static_cast<Vesk::EventChatMessage&>(e);
             c.kind = 0;
             c.text = "gg";
             c.noticeText = "notice";
             c.senderName = "Eve";
             c.extraText = "x";
             c.chatSenderUserId = 31;
             c.chatSessionId = 66;
         }},
        {100010, user},
        {100011,
         [user](BaseEvent& e) {
             user(e);
             auto& p = static_cast<Vesk::PlayerReplacedEvent&>(e);
             p.newUserId = 5;
             p.newUserName = "Newcomer";
             p.replacedPlayerId = 3;
         }},
        {200003, [base](BaseEvent& e) { base(e); static_cast<Duv::BaseGameEvent&>(e).gameEventFlag = true; }},
        {200004, [base](BaseEvent& e) { base(e); static_cast<Duv::AchievementEvent&>(e).playerId = 2; }},
        {200005,
         [base](BaseEvent& e) {
             base(e);
             auto& a = static_cast<Duv::AskForReplacementEvent&>(e);
             a.gameEventFlag = true;
             a.firstValue = 10;
             a.secondValue = -20;
         }},
    };
}

TEST_F(SaverTest, EveryEventRoundTripsThroughTheFileAtEachVersionGate)
{
    // Pairs around three gates: the AI level travels from 233, the sender's user id from 256 and
    // the game event flag from 350.
    for (int32_t version : {232, 233, 255, 256, 349, 350}) {
        host.version = version;
        const std::string name = "v" + std::to_string(version);
        // Keeps the events alive after the writing saver is gone, for comparison with the loaded
        // ones.
        std::vector<RefPtr<BaseEvent>> written;
        {
            RefPtr<EventSaver> s = Saver(name.c_str());
            for (auto& [type, fill] : EveryEvent()) {
                RefPtr<BaseEvent> e(host.factory.CreateEvent(type));
                ASSERT_TRUE(e) << type;
                fill(*e);
                // The test sets no time; whatever stamp the event carries after recording has to
                // come back from the file.
                s->RecordEvent(e);
                written.push_back(e);
            }
        }
        // Moves the generator off seed 7, so finding 7 after the load proves that it came from the
        // header.
        host.first.SetSeed(12345);
        RefPtr<EventSaver> r = Saver(name.c_str());
        ASSERT_EQ(r->Load(name.c_str()), EventSaver::LoadResult::Ok) << version;
        EXPECT_EQ(host.first.GetSeed(), 7u);
        ASSERT_EQ(r->GetEvents().size(), written.size());
        for (size_t i = 0; i < written.size(); ++i) {
            BaseEvent* in = r->GetEvents()[i];
            BaseEvent* out = written[i];
            const std::string where = std::to_string(out->typeId) + " v" + std::to_string(version);
            EXPECT_EQ(in->typeId, out->typeId) << where;
            EXPECT_EQ(in->timestamp, out->timestamp) << where;
            EXPECT_EQ(in->senderUserId, version >= 256 ? 31 : -1) << where;
            // Below 256 the sender's user id does not travel; compare the rest.
            if (version < 256) out->senderUserId = -1;
            EXPECT_TRUE(in->Equals(out)) << where;
            if (out->typeId == 100007) {
                // Checked apart because Equals does not look at the level: at 232 the two events
                // hold 0 and 2 and still have to compare equal.
                EXPECT_EQ(static_cast<Vesk::EventPlayerReplacedByAI*>(in)->aiLevel, version >= 233 ? 2 : 0);
            }
            if (out->typeId == 200003 || out->typeId == 200005) {
                // Equals leaves this flag out as well, so a lost flag would show up here alone.
                EXPECT_EQ(static_cast<Duv::BaseGameEvent*>(in)->gameEventFlag, version >= 350) << where;
            }
        }
    }
}

TEST_F(SaverTest, SavedListReloadsIntoTheSameEventsAndGeneratorState)
{
    host.first.SetSeed(424242);
    RefPtr<EventSaver> s = Saver("game", false);
    // The senders alternate between 0 and 1 and the times run from 1000 to 1004, so a swapped or
    // lost event would be noticed.
    for (int i = 0; i < 5; ++i) s->RecordEvent(TestEvent(i % 2, 1000 + i));
    ASSERT_TRUE(s->SaveAs("copy"));
    const std::string bytes = civtest::ReadFile(Ram("copy.events"));
    // SaveAs knows the whole list and writes the real count, 5, where a growing file has -1.
    EXPECT_EQ(bytes.substr(0, 12), SavedLe32(350) + SavedLe32(5) + SavedLe32(424242));

    // Draws made by the finished game...
    Vesk::Random replayed(424242);
    std::vector<float> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(replayed.NextFloat());

    // Another seed and one draw: the load has to restore both the seed and the state, or the draws
    // below would differ.
    host.first.SetSeed(1);
    host.first.NextFloat();
    RefPtr<EventSaver> r = Saver("copy");
    ASSERT_EQ(r->Load("copy"), EventSaver::LoadResult::Ok);
    EXPECT_EQ(host.first.GetSeed(), 424242u);
    // The state equals the seed, so the generator stands before its first draw.
    EXPECT_EQ(host.first.GetState(), 424242u);
    for (float d : draws) EXPECT_EQ(host.first.NextFloat(), d);
    ASSERT_EQ(r->GetEvents().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(r->GetEvents()[size_t(i)]->Equals(s->GetEvents()[size_t(i)]));
        EXPECT_EQ(r->GetEvents()[size_t(i)]->timestamp, 1000 + i);
    }

    // Replay posts each event as sent by its own seat and marks the last.
    EXPECT_TRUE(r->IsReplaying());
    int steps = 0;
    // Load has left the saver replaying, and one call posts one event, so five calls are needed.
    while (r->RemainingToReplay() > 0) {
        r->ReplayNext();
        ++steps;
    }
    EXPECT_EQ(steps, 5);
    ASSERT_EQ(services.posted.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // The posted events are the loaded objects themselves, not copies.
        EXPECT_EQ(services.posted[size_t(i)].Get(), r->GetEvents()[size_t(i)].Get());
        EXPECT_EQ(services.postedSenders[size_t(i)], i % 2);
        EXPECT_EQ(services.posted[size_t(i)]->isLastReplayed, i == 4);
    }
    EXPECT_FALSE(r->IsReplaying());
    // The index goes back to 0 when the replay ends.
    EXPECT_EQ(r->GetReplayIndex(), 0);

    // Resuming rewrites the file with every loaded event, then appends.
    EXPECT_TRUE(r->RecordEvent(TestEvent(0, 2000)));
    // The count of 5 turns back into -1 because the file will grow again. The seed stays 424242
    // although numbers have been drawn since.
    std::string expected = SavedLe32(350) + SavedLe32(-1) + SavedLe32(424242);
    for (int i = 0; i < 5; ++i) expected += TestRecord(1000 + i, i % 2);
    EXPECT_EQ(civtest::ReadFile(Ram("copy.events")), expected + TestRecord(2000, 0));
}

TEST_F(SaverTest, AnEventWithoutATypeLeavesNoHalfRecord)
{
    RefPtr<EventSaver> s = Saver();
    RefPtr<BaseEvent> untyped = TestEvent(1, 2);
    // Without a type id the record could not be read back.
    untyped->typeId = -1;
    s->RecordEvent(TestEvent(0, 1));
    s->RecordEvent(untyped);
    s->RecordEvent(TestEvent(2, 3));
    // The untyped event stays in the list although the file skips it.
    EXPECT_EQ(s->GetEvents().size(), 3u);
    const std::string header = SavedLe32(350) + SavedLe32(-1) + SavedLe32(7);
    EXPECT_EQ(civtest::ReadFile(Ram("autosave.events")), header + TestRecord(1, 0) + TestRecord(3, 2));

    // The header has to count the records actually written, 2, and not the 3 events in the list; a
    // count of 3 would make the next load look for a missing record.
    ASSERT_TRUE(s->SaveAs("complete"));
    EXPECT_EQ(civtest::ReadFile(Ram("complete.events")),
              SavedLe32(350) + SavedLe32(2) + SavedLe32(7) + TestRecord(1, 0) + TestRecord(3, 2));
}

// Fails at the point where the temporary file would take the place of the real one, which is what
// a crash just before the rename leaves on disk. Set fail back to false to get the real rename
// again.
class CrashBeforeRename : public EventSaver {
public:
    bool fail = false;

protected:
    bool CommitFile(const Vesk::String& tempPath, const Vesk::String& path) override
    {
        if (fail) return false;
        return EventSaver::CommitFile(tempPath, path);
    }
};

TEST_F(SaverTest, InterruptedSaveLeavesThePreviousFileIntact)
{
    // No name is set, so the files go under the default name, autosave.
    RefPtr<CrashBeforeRename> s(new CrashBeforeRename());
    s->SetSaveEnabled(true);
    s->RecordEvent(TestEvent(0, 1));
    s->RecordEvent(TestEvent(1, 2));
    const std::string good = civtest::ReadFile(Ram("autosave.events"));
    // Two events make 12 + 2 * 29, so 70 bytes.
    ASSERT_EQ(good.size(), 12u + 2 * 29);

    s->fail = true;
    // Adding an event also goes through CommitFile, so a failure here cannot leave half a record
    // in the good file. The event itself stays in the list.
    s->RecordEvent(TestEvent(0, 3));
    EXPECT_EQ(civtest::ReadFile(Ram("autosave.events")), good);
    EXPECT_FALSE(s->SaveAs("autosave"));
    EXPECT_EQ(civtest::ReadFile(Ram("autosave.events")), good);
    // A failed commit also clears away its temporary file.
    EXPECT_FALSE(civtest::FileExists(Ram("autosave.events.tmp")));

    // The next good write carries every event, the missed one included.
    s->fail = false;
    s->RecordEvent(TestEvent(1, 4));
    EXPECT_EQ(civtest::ReadFile(Ram("autosave.events")),
              good + TestRecord(3, 0) + TestRecord(4, 1));
}

TEST_F(SaverTest, DamagedFilesLoadWhatTheyCanAndAreNeverOverwritten)
{
    const std::string header = SavedLe32(350) + SavedLe32(-1) + SavedLe32(99);
    // Framed correctly, but with a type id the factory does not know.
    const std::string unknown = Le64(5) + SavedLe32(0) + SavedLe32(999999) + SavedLe32(999999) + std::string(1, '\0') + SavedLe32(0) + SavedLe32(-1);
    // The events field is the number of good records ahead of the damage, and seedTaken tells
    // whether the header was complete enough to reseed the generator.
    struct Case {
        const char* what;
        std::string bytes;
        EventSaver::LoadResult result;
        size_t events;
        bool seedTaken;
    };
    // Loading stops at the first bad record and keeps what came before it, so the good record
    // after the unknown one is not read and the result is 1 event. Huge counts and string lengths
    // must end as a bad record once the bytes run out. A negative count other than -1 also means
    // reading to the end.
    const Case cases[] = {
        {"empty", "", EventSaver::LoadResult::ShortHeader, 0, false},
        {"short header", header.substr(0, 11), EventSaver::LoadResult::ShortHeader, 0, false},
        {"header only", header, EventSaver::LoadResult::Ok, 0, true},
        {"truncated last record", header + TestRecord(1, 0) + TestRecord(2, 1).substr(0, 20),
         EventSaver::LoadResult::BadRecord, 1, true},
        {"unknown type id", header + TestRecord(1, 0) + unknown + TestRecord(3, 0), EventSaver::LoadResult::BadRecord, 1,
         true},
        {"count beyond the records", SavedLe32(350) + SavedLe32(0x7FFFFFFF) + SavedLe32(99) + TestRecord(1, 0),
         EventSaver::LoadResult::BadRecord, 1, true},
        {"negative count reads to the end", SavedLe32(350) + SavedLe32(-5) + SavedLe32(99) + TestRecord(1, 0),
         EventSaver::LoadResult::Ok, 1, true},
        // The next save would drop the records the header does not count
        {"count below the records", SavedLe32(350) + SavedLe32(1) + SavedLe32(99) + TestRecord(1, 0) + TestRecord(2, 1),
         EventSaver::LoadResult::TrailingBytes, 1, true},
        {"stray bytes after the counted records", SavedLe32(350) + SavedLe32(1) + SavedLe32(99) + TestRecord(1, 0) + "x",
         EventSaver::LoadResult::TrailingBytes, 1, true},
        {"string length beyond the bytes",
         header + Le64(1) + SavedLe32(0) + SavedLe32(100011) + SavedLe32(100011) + std::string(1, '\0') + SavedLe32(0) + SavedLe32(0) + SavedLe32(0) +
             SavedLe32(0) + SavedLe32(0) + SavedLe32(0x7FFFFFF0),
         EventSaver::LoadResult::BadRecord, 0, true},
    };
    for (const Case& c : cases) {
        // Written by hand, as a save from before checksums: no checksum file.
        std::remove(Ram("bad.events.sum").c_str());
        civtest::WriteFile(Ram("bad.events"), c.bytes);
        // Differs from the 99 in the headers, so the seed afterwards shows whether the header was
        // used.
        host.first.SetSeed(5);
        RefPtr<EventSaver> s = Saver("bad");
        EXPECT_EQ(s->Load("bad"), c.result) << c.what;
        EXPECT_EQ(s->GetEvents().size(), c.events) << c.what;
        EXPECT_EQ(host.first.GetSeed(), c.seedTaken ? 99u : 5u) << c.what;
        // Loads a second time, so the recording below starts from that load.
        EXPECT_NE(std::string(EventSaver::LoadResultText(s->Load("bad"))), "") << c.what;

        // Going on with the game keeps the damaged file aside, untouched.
        s->RecordEvent(TestEvent(0, 50));
        // The copy has to match the file as it was before the game went on, including the bytes
        // that could not be read.
        if (c.result != EventSaver::LoadResult::Ok) {
            EXPECT_EQ(civtest::ReadFile(Ram("bad.events.damaged")), c.bytes) << c.what;
        }
        EXPECT_TRUE(civtest::FileExists(Ram("bad.events"))) << c.what;
        // Removed so that the next case cannot pass on the copy left by this one.
        std::remove(Ram("bad.events.damaged").c_str());
    }
}

TEST_F(SaverTest, ADamagedLoadNamesTheBadRecordAndWhereItStarts)
{
    const std::string header = SavedLe32(350) + SavedLe32(-1) + SavedLe32(99);
    const std::string twoGood = TestRecord(1, 0) + TestRecord(2, 1);
    const std::string unknown = Le64(5) + SavedLe32(0) + SavedLe32(999999) + SavedLe32(999999) + std::string(1, '\0') + SavedLe32(0) + SavedLe32(-1);
    // The record is counted from 0 and the offset from the start of the file; both are -1 when
    // nothing stopped the load.
    struct Case {
        const char* what;
        std::string bytes;
        EventSaver::LoadResult result;
        int32_t record;
        int64_t offset;
    };
    // 12 + 2 * 29 = 70, the first byte after the good records.
    const int64_t afterTwo = int64_t(header.size() + twoGood.size());
    // The offset is where the bad record starts, not where reading failed: a third record cut
    // after 9 bytes still reports byte 70. With trailing bytes the record is the index that would
    // have come next.
    const Case cases[] = {
        {"whole", header + twoGood, EventSaver::LoadResult::Ok, -1, -1},
        {"unknown type id", header + twoGood + unknown + TestRecord(3, 0), EventSaver::LoadResult::BadRecord, 2,
         afterTwo},
        {"truncated record", header + twoGood + TestRecord(3, 1).substr(0, 9), EventSaver::LoadResult::BadRecord, 2,
         afterTwo},
        {"first record bad", header + unknown, EventSaver::LoadResult::BadRecord, 0, int64_t(header.size())},
        {"counted, one short", SavedLe32(350) + SavedLe32(3) + SavedLe32(99) + twoGood, EventSaver::LoadResult::BadRecord, 2, afterTwo},
        {"bytes after the counted records", SavedLe32(350) + SavedLe32(2) + SavedLe32(99) + twoGood + "xy",
         EventSaver::LoadResult::TrailingBytes, 2, afterTwo},
    };
    for (const Case& c : cases) {
        civtest::WriteFile(Ram("stop.events"), c.bytes);
        // Saving is off because this test only reads.
        RefPtr<EventSaver> s = Saver("stop", false);
        const EventSaver::LoadResult result = s->Load("stop");
        EXPECT_EQ(result, c.result) << c.what;
        // As indices start at 0, the index of the bad record is also the number of events loaded
        // before it.
        EXPECT_EQ(s->GetEvents().size(), size_t(c.record < 0 ? 2 : c.record)) << c.what;
        EXPECT_EQ(s->GetLoadStop().record, c.record) << c.what;
        EXPECT_EQ(s->GetLoadStop().offset, c.offset) << c.what;
        const std::string text = s->DescribeLoad(result);
        if (c.record >= 0) {
            // For the second case the text has to contain "record 2 at byte 70".
            EXPECT_NE(text.find("record " + std::to_string(c.record) + " at byte " + std::to_string(c.offset)),
                      std::string::npos)
                << c.what << ": " << text;
        } else {
            EXPECT_EQ(text, "ok");
        }
    }
}

TEST_F(SaverTest, ASavedGameFoundOnlyOnTheDataDriveIsSavedOnTheWritableDrive)
{
    // Read from "rom://" (a bare name finds it there), written only to
    // "ram://", with the real temporary file and rename
    const std::string shipped = SavedLe32(350) + SavedLe32(-1) + SavedLe32(99) + TestRecord(1, 0);
    civtest::WriteFile(rom / "tutorial.events", shipped);
    RefPtr<EventSaver> s = Saver("tutorial");
    EXPECT_EQ(s->Load("tutorial"), EventSaver::LoadResult::Ok);
    ASSERT_EQ(s->GetEvents().size(), 1u);
    // The first event recorded after the load writes the whole list to the writable drive, so the
    // save there does not depend on the shipped file.
    s->RecordEvent(TestEvent(1, 2));
    EXPECT_EQ(civtest::ReadFile(rom / "tutorial.events"), shipped);
    EXPECT_FALSE(civtest::FileExists(rom / "tutorial.events.tmp"));
    const std::string saved = civtest::ReadFile(Ram("tutorial.events"));
    // Skips the 12 header bytes and compares the records alone.
    EXPECT_EQ(saved.substr(12), TestRecord(1, 0) + TestRecord(2, 1));
    EXPECT_FALSE(civtest::FileExists(Ram("tutorial.events.tmp")));

    // SaveAs of a name that exists only on the data drive alike
    civtest::WriteFile(rom / "named.events", shipped);
    EXPECT_TRUE(s->SaveAs("named"));
    EXPECT_EQ(civtest::ReadFile(rom / "named.events"), shipped);
    EXPECT_TRUE(civtest::FileExists(Ram("named.events")));
}

TEST_F(SaverTest, MissingFileLoadsNothing)
{
    RefPtr<EventSaver> s = Saver();
    // A missing file has its own result, unlike an empty one, which counts as a short header. The
    // list, the replay and the seed stay untouched.
    EXPECT_EQ(s->Load("nothing"), EventSaver::LoadResult::Missing);
    EXPECT_TRUE(s->GetEvents().empty());
    EXPECT_EQ(s->RemainingToReplay(), 0);
    EXPECT_FALSE(s->IsReplaying());
    EXPECT_EQ(host.first.GetSeed(), 7u);
}

TEST_F(SaverTest, SaveFolderComesFromTheProfileAndTheSetting)
{
    RefPtr<EventSaver> s = Saver("g1");
    host.savePath = "saves/";
    EXPECT_STREQ(s->GetSavePath().CStr(), "saves/");
    // The profile folder goes in front of the save path. The path is worked out when asked for, so
    // a profile set after the saver was created still counts.
    services.profileDir = "profiles/Ann/";
    EXPECT_STREQ(s->GetSavePath().CStr(), "profiles/Ann/saves/");
    EXPECT_STREQ(s->EventsPathFor("x").CStr(), "profiles/Ann/saves/x.events");
    EXPECT_STREQ(s->InfoPathFor("x").CStr(), "profiles/Ann/saves/x.info");
    EXPECT_STREQ(s->PathFor("x").CStr(), "profiles/Ann/saves/x");
    EXPECT_STREQ(s->GetName().CStr(), "g1");
    EXPECT_STREQ(EventSaver().GetName().CStr(), "autosave");

    // The first event makes the folder.
    EXPECT_TRUE(s->RecordEvent(TestEvent(0, 1)));
    EXPECT_TRUE(civtest::FileExists(Ram("profiles/Ann/saves/g1.events")));
}

TEST_F(SaverTest, FinishRenamesTheGameFiles)
{
    host.savePath = "my.games/";
    RefPtr<EventSaver> s = Saver("autosave2");
    s->SetSaveEnabled(false);
    s->Finish();  // nothing while saving is off

    // The folder does not exist without a profile: make it as the game would.
    civtest::WriteFile(Ram("my.games/autosave2.events"), "events");
    civtest::WriteFile(Ram("my.games/autosave2.v2"), "descriptor");
    // A finished game from before, which the rename below has to replace.
    civtest::WriteFile(Ram("my.games/autosave2_finished.events"), "older");
    // Now there are files to rename, and they still have to stay while saving is off.
    s->Finish();
    EXPECT_TRUE(civtest::FileExists(Ram("my.games/autosave2.events")));

    s->SetSaveEnabled(true);
    s->Finish();
    EXPECT_FALSE(civtest::FileExists(Ram("my.games/autosave2.events")));
    EXPECT_EQ(civtest::ReadFile(Ram("my.games/autosave2_finished.events")), "events");
    EXPECT_FALSE(civtest::FileExists(Ram("my.games/autosave2.v2")));
    EXPECT_EQ(civtest::ReadFile(Ram("my.games/autosave2_finished.v2")), "descriptor");

    // An older descriptor form is found when there is no ".v2".
    civtest::WriteFile(Ram("my.games/autosave2.info2"), "old form");
    // The events file is already gone from the first Finish, and the descriptor has to be renamed
    // all the same.
    s->Finish();
    EXPECT_EQ(civtest::ReadFile(Ram("my.games/autosave2_finished.info2")), "old form");
}

}  // namespace

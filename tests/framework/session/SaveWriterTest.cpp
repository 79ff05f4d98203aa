// Saving on the writer thread: the same bytes as a save on the main thread,
// each event hands the thread its own record alone, posts that arrive while
// the thread writes coalesce into the newest state, queued writes survive the
// saver, and a failed write is reported.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/session/Event.h"
#include "framework/session/EventSaver.h"
#include "framework/session/SavePair.h"
#include "framework/session/SaveWriter.h"
#include "tests/framework/session/SaverFixture.h"

namespace {

using Duv::EventSaver;
using Vesk::BaseEvent;
using Vesk::RefPtr;
using civtest::SaverTest;

RefPtr<BaseEvent> Event(int32_t sender, int64_t time)
{
    RefPtr<BaseEvent> e(new Vesk::EventTest());
    e->senderPlayerId = sender;
    e->timestamp = time;
    e->timestampSet = true;
    return e;
}

RefPtr<EventSaver> MakeSaver(const char* name, bool background)
{
    RefPtr<EventSaver> s(new EventSaver());
    s->SetName(name);
    s->SetSaveEnabled(true);
    s->SetBackgroundWriting(background);
    return s;
}

TEST_F(SaverTest, BackgroundSavesWriteTheSameFileAsSavesOnTheMainThread)
{
    for (int events : {1, 2, 40}) {
        SCOPED_TRACE(events);
        RefPtr<EventSaver> direct = MakeSaver("direct", false);
        RefPtr<EventSaver> background = MakeSaver("background", true);
        for (int i = 0; i < events; ++i) {
            direct->RecordEvent(Event(i % 3, 100 + i));
            background->RecordEvent(Event(i % 3, 100 + i));
        }
        EXPECT_TRUE(background->Flush());
        EXPECT_EQ(civtest::ReadFile(Ram("direct.events")), civtest::ReadFile(Ram("background.events")));
        // The checksum goes with the file either way.
        EXPECT_EQ(civtest::ReadFile(Ram("direct.events.sum")), civtest::ReadFile(Ram("background.events.sum")));
        EXPECT_FALSE(civtest::FileExists(Ram("background.events.tmp")));
    }
}

// Saved games are the player's own: no other user of the machine reads them.
TEST_F(SaverTest, SavedGamesAreReadableByTheirOwnerOnly)
{
    for (bool inBackground : {false, true}) {
        const std::string name = inBackground ? "background" : "direct";
        RefPtr<EventSaver> saver = MakeSaver(name.c_str(), inBackground);
        saver->RecordEvent(Event(0, 100));
        saver->RecordEvent(Event(1, 101));
        EXPECT_TRUE(saver->Flush());
        for (const std::string& file : {name + ".events", name + ".events.sum"}) {
            struct stat info {};
            ASSERT_EQ(::stat(Ram(file).c_str(), &info), 0) << file;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
        }
    }
}

// The frame's work per event does not grow with the file: after the first
// event only the new record goes to the writer thread.
TEST_F(SaverTest, EachEventHandsTheWriterItsOwnRecordAlone)
{
    RefPtr<EventSaver> s = MakeSaver("autosave", true);
    s->RecordEvent(Event(0, 1));
    ASSERT_TRUE(s->GetWriter());
    // A 12-byte header and 29 bytes an event.
    EXPECT_EQ(41u, s->GetWriter()->GetPostedBytes());
    for (int i = 1; i < 200; ++i) s->RecordEvent(Event(i % 3, 1 + i));
    EXPECT_EQ(12u + 200u * 29u, s->GetWriter()->GetPostedBytes());
    ASSERT_TRUE(s->Flush());
    EXPECT_EQ(size_t(12 + 200 * 29), civtest::ReadFile(Ram("autosave.events")).size());
    EXPECT_EQ(Duv::MakeSumText(civtest::ReadFile(Ram("autosave.events"))),
              civtest::ReadFile(Ram("autosave.events.sum")));
}

// Where the writer does not hold the start of the record (a resumed game, a
// new name, background writing turned off and on, a damaged file moved
// aside), it is handed the whole record again: the files are the ones a save
// on the main thread writes.
TEST_F(SaverTest, TheWriterIsHandedTheWholeRecordWhereItLacksItsStart)
{
    struct Case {
        const char* what;
        std::function<void(EventSaver&)> between;  // after two recorded events
    };
    const Case cases[] = {
        {"nothing", [](EventSaver&) {}},
        {"renamed", [](EventSaver& s) { s.SetName((std::string(s.GetName().CStr()) + "-renamed").c_str()); }},
        {"background off and on",
         [](EventSaver& s) {
             const bool on = s.IsBackgroundWriting();
             s.SetBackgroundWriting(false);
             s.RecordEvent(Event(2, 50));
             s.SetBackgroundWriting(on);
         }},
        {"saved under another name", [](EventSaver& s) { s.SaveAs((std::string(s.GetName().CStr()) + "-copy").c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"direct", "background"}) {
            civtest::WriteFile(Ram(std::string(name) + "-resumed.events"), "damaged");
            RefPtr<EventSaver> s = MakeSaver((std::string(name) + "-resumed").c_str(), std::string(name) == "background");
            // A resumed game: a damaged file is moved aside, the loaded events are written first.
            s->Load((std::string(name) + "-resumed").c_str());
            s->AddEvent(Event(1, 5));
            s->RecordEvent(Event(0, 10));
            s->RecordEvent(Event(1, 11));
            c.between(*s);
            for (int i = 0; i < 5; ++i) s->RecordEvent(Event(i % 3, 20 + i));
            EXPECT_TRUE(s->Flush());
        }
        for (const char* file : {"-resumed.events", "-resumed.events.sum", "-resumed-renamed.events",
                                 "-resumed-renamed.events.sum", "-resumed-copy.events"}) {
            EXPECT_EQ(civtest::FileExists(Ram(std::string("direct") + file)),
                      civtest::FileExists(Ram(std::string("background") + file)))
                << file;
            if (civtest::FileExists(Ram(std::string("direct") + file))) {
                EXPECT_EQ(civtest::ReadFile(Ram(std::string("direct") + file)),
                          civtest::ReadFile(Ram(std::string("background") + file)))
                    << file;
            }
        }
        RefPtr<EventSaver> reader(new EventSaver());
        const std::string loaded = std::string("background-resumed") + (std::string(c.what) == "renamed" ? "-renamed" : "");
        ASSERT_EQ(EventSaver::LoadResult::Ok, reader->Load(loaded.c_str()));
        EXPECT_EQ(std::string(c.what) == "background off and on" ? 9u : 8u, reader->GetEvents().size());
        for (const char* file : {"-resumed.events", "-resumed.events.sum", "-resumed.events.damaged",
                                 "-resumed-renamed.events", "-resumed-renamed.events.sum", "-resumed-copy.events",
                                 "-resumed-copy.events.sum"}) {
            for (const char* name : {"direct", "background"}) std::remove(Ram(std::string(name) + file).c_str());
        }
    }
}

TEST_F(SaverTest, EventsArrivingWhileTheWriterIsBusyCoalesceIntoTheNewestState)
{
    RefPtr<EventSaver> s = MakeSaver("autosave", true);
    s->RecordEvent(Event(0, 1));
    ASSERT_TRUE(s->Flush());
    const std::string first = civtest::ReadFile(Ram("autosave.events"));

    s->GetWriter()->Hold(true);
    for (int i = 0; i < 30; ++i) s->RecordEvent(Event(1, 10 + i));
    // Nothing reached the disk while the writer was held.
    EXPECT_EQ(first, civtest::ReadFile(Ram("autosave.events")));
    // Each event posts the file with its checksum; the posts coalesce.
    EXPECT_EQ(29u, s->GetWriter()->GetReplacedCount());

    ASSERT_TRUE(s->Flush());
    EXPECT_EQ(2u, s->GetWriter()->GetWrittenCount());
    RefPtr<EventSaver> reader(new EventSaver());
    ASSERT_EQ(EventSaver::LoadResult::Ok, reader->Load("autosave"));
    EXPECT_EQ(31u, reader->GetEvents().size());
}

TEST_F(SaverTest, QueuedWritesReachTheDiskWhenTheSaverGoes)
{
    {
        RefPtr<EventSaver> s = MakeSaver("autosave", true);
        for (int i = 0; i < 5; ++i) s->RecordEvent(Event(0, i));
        s->GetWriter()->Hold(true);
        s->RecordEvent(Event(1, 99));
    }
    RefPtr<EventSaver> reader(new EventSaver());
    ASSERT_EQ(EventSaver::LoadResult::Ok, reader->Load("autosave"));
    EXPECT_EQ(6u, reader->GetEvents().size());
}

TEST(SaveWriterTest, AFailedWriteIsReportedOnceByTheNextFlush)
{
    civtest::TempDir dir;
    Duv::SaveWriter writer;
    writer.Post(dir / "missing-folder/file", "bytes");
    EXPECT_FALSE(writer.Flush());
    writer.Post(dir / "file", "bytes");
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ("bytes", civtest::ReadFile(dir / "file"));
    EXPECT_FALSE(civtest::FileExists(dir / "missing-folder"));
}

}  // namespace

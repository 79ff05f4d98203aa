// A saved record and its checksum are replaced together or not at all:
// whichever step fails, the pair on the disk loads (the old record or the
// new one, each named by the checksum file beside it).
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/session/Event.h"
#include "framework/session/EventSaver.h"
#include "framework/session/SavePair.h"
#include "tests/framework/session/SaverFixture.h"

namespace {

using Duv::EventSaver;
using Vesk::BaseEvent;
using Vesk::RefPtr;
using civtest::SaverTest;

// The record, its temporary file and the checksum file in memory; one step can be made to fail.
struct MemoryPair {
    std::optional<std::string> record, temp, sums;
    std::string failing;  // "writeTemp", "writeSums", "writeSums2", "commitTemp"
    int sumWrites = 0;

    Duv::SavePairFiles Files()
    {
        Duv::SavePairFiles f;
        f.readSums = [this] { return sums.value_or(""); };
        f.writeTemp = [this](const std::string& b) {
            if (failing == "writeTemp") return false;
            temp = b;
            return true;
        };
        f.commitTemp = [this] {
            if (failing == "commitTemp") return false;
            record = temp;
            temp.reset();
            return true;
        };
        f.dropTemp = [this] { temp.reset(); };
        f.writeSums = [this](const std::string& t) {
            ++sumWrites;
            if (failing == "writeSums" && sumWrites == 1) return false;
            if (failing == "writeSums2" && sumWrites == 2) return false;
            sums = t;
            return true;
        };
        f.removeSums = [this] { sums.reset(); };
        return f;
    }
    // As a load judges the pair: true for a record its checksum names, or one
    // without a checksum file (unchecked, as before).
    bool Loads() const { return record && (!sums || Duv::SumNames(*sums, *record)); }
};

TEST(SavePairTest, WhicheverStepFailsThePairOnTheDiskLoads)
{
    struct Case {
        const char* failing;
        bool replaced;
    };
    const Case cases[] = {{"", true}, {"writeTemp", false}, {"writeSums", false}, {"commitTemp", false},
                          {"writeSums2", true}};
    for (const bool hadSums : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.failing) + (hadSums ? ", with a checksum file" : ", saved before checksums"));
            MemoryPair disk;
            disk.record = "old record";
            if (hadSums) disk.sums = Duv::MakeSumText("old record");
            disk.failing = c.failing;
            EXPECT_EQ(c.replaced, Duv::ReplaceSavePair("new record", disk.Files()));
            EXPECT_EQ(c.replaced ? "new record" : "old record", disk.record.value_or("none"));
            EXPECT_TRUE(disk.Loads());
            EXPECT_FALSE(disk.temp);
            if (c.replaced && *c.failing == 0) {
                EXPECT_EQ(Duv::MakeSumText("new record"), disk.sums.value_or("")) << "the new record alone";
            }
            if (!c.replaced && !hadSums) { EXPECT_FALSE(disk.sums) << "unchecked as it was"; }
        }
    }
}

TEST(SavePairTest, AChecksumFileNamesABrokenRecordOnNoneOfItsLines)
{
    const std::string sums = Duv::MakeSumText("new") + Duv::MakeSumText("old");
    EXPECT_TRUE(Duv::SumNames(sums, "new"));
    EXPECT_TRUE(Duv::SumNames(sums, "old"));
    EXPECT_FALSE(Duv::SumNames(sums, "nex"));
    EXPECT_FALSE(Duv::SumNames("", "new"));
    EXPECT_FALSE(Duv::SumNames(Duv::MakeSumText("new").substr(0, 10), "new"));
}

RefPtr<BaseEvent> Event(int64_t time)
{
    RefPtr<BaseEvent> e(new Vesk::EventTest());
    e->senderPlayerId = 0;
    e->timestamp = time;
    e->timestampSet = true;
    return e;
}

// Under a file-size limit the autosave stops growing: the old record and its
// checksum stay a pair that loads, the saver says it is failing, and the next
// save that fits carries every event.
TEST_F(SaverTest, AnAutosaveThatDoesNotFitKeepsTheOldPairLoadable)
{
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "on the writer thread" : "on the main thread");
        const std::string name = background ? "background" : "direct";
        RefPtr<EventSaver> saver(new EventSaver());
        saver->SetName(name.c_str());
        saver->SetSaveEnabled(true);
        saver->SetBackgroundWriting(background);
        // A 12-byte header and 29 bytes an event: four events fit in 128 bytes.
        for (int i = 0; i < 4; ++i) saver->RecordEvent(Event(i));
        ASSERT_TRUE(saver->Flush());
        EXPECT_FALSE(saver->IsFailing());
        {
            civtest::FullDisk disk(128);
            saver->RecordEvent(Event(4));
            saver->RecordEvent(Event(5));
            EXPECT_FALSE(saver->Flush());
            EXPECT_TRUE(saver->IsFailing());
            RefPtr<EventSaver> reader(new EventSaver());
            ASSERT_EQ(EventSaver::LoadResult::Ok, reader->Load(name.c_str())) << "the old pair";
            EXPECT_EQ(4u, reader->GetEvents().size());
        }
        saver->RecordEvent(Event(6));
        EXPECT_TRUE(saver->Flush());
        EXPECT_FALSE(saver->IsFailing());
        RefPtr<EventSaver> reader(new EventSaver());
        ASSERT_EQ(EventSaver::LoadResult::Ok, reader->Load(name.c_str()));
        EXPECT_EQ(7u, reader->GetEvents().size());
        EXPECT_EQ(Duv::MakeSumText(civtest::ReadFile(Ram(name + ".events"))),
                  civtest::ReadFile(Ram(name + ".events.sum")));
    }
}

}  // namespace

// The statistics records of a profile over real sessions: what a game's
// start writes (seat entries by computer level), how a game's end, abandon
// or replacement leaves its record, and what is read back from the files
// (binary first, else YAML; later result pairs win; ids continue).
#include <gtest/gtest.h>

#include "engine/core/Config.h"
#include "game/statistics/StatisticsStore.h"
#include "tests/game/session/GameSessionFixture.h"
#include "tests/support/FileDrives.h"

namespace {

using Vesk::RefPtr;
using Zov::StatisticsRecord;
using Zov::StatisticsStore;

constexpr char kFolder[] = "profiles/Ann/";

class StatisticsRecordsTest : public sessiontest::SessionTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram)); }
    void TearDown() override { drives.Stop(); }

    // A set-up record of the seats ("user", or a level flag word "A", "0", "1", "2", "20" for
    // both isAI2 and isAI0, "none" for a computer seat without flags), seed and card set.
    void Seats(const std::vector<std::string>& seats, int seed, int cardSet = 0)
    {
        config = new Zov::SessionConfig();
        config->seed = seed;
        config->cardSet = uint8_t(cardSet);
        for (const std::string& seat : seats) {
            const bool user = seat == "user";
            config->AddPlayer("x", true, 0, "", 1, user, seat == "A", seat.find('0') != std::string::npos,
                              seat == "1", seat.find('2') != std::string::npos, 0, nullptr);
        }
        RenewSession();
        SetUpGame(int(seats.size()));
        for (size_t seat = 0; seat < seats.size(); ++seat)
            if (seats[seat] != "user") players[seat]->SetAI(1);
    }
    void Culture(int seat, int value) { P(seat).GetImage()->culture = value; }
    std::vector<Zov::Player*> All()
    {
        std::vector<Zov::Player*> out;
        for (auto& player : players) out.push_back(player.Get());
        return out;
    }
    RefPtr<StatisticsStore> Reopened() { return RefPtr<StatisticsStore>(new StatisticsStore(kFolder, nullptr)); }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    RefPtr<StatisticsStore> store{new StatisticsStore(kFolder, nullptr)};
};

TEST_F(StatisticsRecordsTest, AGameStartWritesItsSeatsRulesAndCardSet)
{
    Seats({"user", "A", "20", "none"}, 11, 2);
    session->SetEventsResolvedBeforeTurn(true);
    store->BeginGameRecord(*session);
    for (RefPtr<StatisticsStore> s : {store, Reopened()}) {
        ASSERT_EQ(1u, s->GetRecords().size());
        const StatisticsRecord& record = *s->GetRecords()[0];
        // isAI2 is the first flag asked: a seat carrying isAI2 and isAI0 is level "2".
        EXPECT_EQ((std::vector<Vesk::String>{"user", "3", "2", "-1"}), record.players);
        EXPECT_TRUE(record.running);
        EXPECT_TRUE(record.digitalRules);
        EXPECT_EQ(2, record.cardSet);
        EXPECT_EQ(1, record.id);
        EXPECT_EQ(s->GetCurrentRecord(), &record) << "the running record is current after a restart too";
    }
}

TEST_F(StatisticsRecordsTest, EndsOfAGameLeaveTheirRecords)
{
    // A finished game, an abandoned one, and one replaced by a newer start.
    Seats({"user", "1"}, 21);
    store->BeginGameRecord(*session);
    Culture(0, 120);
    Culture(1, 95);
    players[1]->MarkRemoved();
    EXPECT_EQ(1, store->RecordResults(*session, All()));

    Seats({"user", "0", "2"}, 22);
    store->BeginGameRecord(*session);
    store->ResignCurrent(*session);

    Seats({"user", "0"}, 23);
    store->BeginGameRecord(*session);
    Seats({"user", "0"}, 24);
    store->BeginGameRecord(*session);

    const RefPtr<StatisticsStore> reopened = Reopened();
    const auto& records = reopened->GetRecords();
    ASSERT_EQ(4u, records.size());
    EXPECT_FALSE(records[0]->running);
    EXPECT_EQ((std::map<int, Vesk::String>{{0, "120"}, {1, "resigned"}}), records[0]->result);
    EXPECT_TRUE(records[1]->resigned);
    EXPECT_EQ((std::map<int, Vesk::String>{{0, "resign"}, {1, "-1"}, {2, "-1"}}), records[1]->result);
    EXPECT_FALSE(records[2]->running) << "replaced by the next start: unfinished";
    EXPECT_TRUE(records[2]->result.empty());
    EXPECT_FALSE(records[2]->resigned);
    EXPECT_TRUE(records[3]->running);
    EXPECT_EQ(store->GetRecords()[0].Get(), store->FindRecordToUpload()) << "the first ended record";
}

TEST_F(StatisticsRecordsTest, ResultsGoToTheRecordOfTheGameThatEnded)
{
    // Game 31 is saved, game 32 started, then game 31 continued and finished.
    Seats({"user", "1"}, 31);
    RefPtr<Zov::GameSession> first = session;
    const std::vector<Zov::PlayerRef> kept = players;
    const std::vector<Zov::Player*> firstPlayers = All();
    store->BeginGameRecord(*first);
    Seats({"user", "2"}, 32);
    store->BeginGameRecord(*session);
    firstPlayers[0]->GetImage()->culture = 50;
    firstPlayers[1]->GetImage()->culture = 40;

    EXPECT_EQ(1, store->RecordResults(*first, firstPlayers));
    const RefPtr<StatisticsStore> reopened = Reopened();
    const auto& records = reopened->GetRecords();
    EXPECT_EQ((std::map<int, Vesk::String>{{0, "50"}, {1, "40"}}), records[0]->result);
    EXPECT_TRUE(records[1]->running) << "the newer game's record is untouched and still current";
    EXPECT_TRUE(records[1]->result.empty());
    EXPECT_EQ(-1, store->RecordResults(*first, firstPlayers)) << "a game's results are taken once";
}

TEST_F(StatisticsRecordsTest, StoredRecordsAreReadWithTheirDefaults)
{
    // YAML only: ids 3, 7 and 5, a record without keys, two pairs for one player.
    civtest::WriteFile(ram.Path() + "/profiles/Ann/stats/custom/conf.yaml",
                       "- {id: 3, players: [user, '1'], result: [[0, '10'], [1, '20'], [0, '30']]}\n"
                       "- {id: 7, running: true}\n"
                       "- {}\n"
                       "- {id: 5, uploaded: true, digi_rules: true, cardSet: 3}\n");
    const auto& records = store->GetRecords();
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ((std::map<int, Vesk::String>{{0, "30"}, {1, "20"}}), records[0]->result);
    EXPECT_EQ(records[1].Get(), store->GetCurrentRecord());
    EXPECT_EQ(0, records[2]->id);
    EXPECT_FALSE(records[2]->running || records[2]->uploaded || records[2]->resigned || records[2]->digitalRules);
    EXPECT_TRUE(records[3]->uploaded && records[3]->digitalRules);
    EXPECT_EQ(3, records[3]->cardSet);

    Seats({"user", "1"}, 41);
    store->BeginGameRecord(*session);
    EXPECT_EQ(8, store->GetRecords().back()->id);
    // The save wrote the binary file, which is now read before the YAML one.
    civtest::WriteFile(ram.Path() + "/profiles/Ann/stats/custom/conf.yaml", "- {id: 99}\n");
    EXPECT_EQ(5u, Reopened()->GetRecords().size());
    EXPECT_FALSE(Reopened()->GetRecords()[1]->running) << "the new game replaced the running one";
}

TEST_F(StatisticsRecordsTest, AFileThatIsNoListOfRecordsGivesNone)
{
    for (const char* text : {"just a text\n", "{id: 1}\n", "- 1\n- [a]\n"}) {
        civtest::WriteFile(ram.Path() + "/profiles/Ann/stats/custom/conf.yaml", text);
        EXPECT_TRUE(Reopened()->GetRecords().empty()) << text;
    }
}

}  // namespace

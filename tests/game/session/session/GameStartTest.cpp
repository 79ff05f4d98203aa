// Starting a game from its set-up record: the seats, their names and
// colours, the save name, the seeded generator, the online seating and its
// colour assignment, the stored hand-over state of a reloaded hot-seat game,
// and the one shuffle rule every seeded draw of a game follows.
#include "game/rules/cards/CardDatabase.h"
#include "game/session/session/RandomShuffle.h"
#include "game/session/states/InitGameState.h"
#include "tests/game/session/GameStartSupport.h"
#include "engine/core/File.h"
#include "tests/support/FileDrives.h"

namespace sessiontest {
namespace {

using namespace Zov;

// --- the shuffle ------------------------------------------------------------------------------

std::string Shuffled(const std::string& letters, uint32_t seed)
{
    // The generator is made anew from the seed on each call, so the result depends on the
    // arguments alone.
    std::vector<char> v(letters.begin(), letters.end());
    Vesk::Random random(seed);
    RandomShuffle(v, random);
    return std::string(v.begin(), v.end());
}

TEST(RandomShuffleTest, DrawsOneNumberPerEntryAfterTheFirst)
{
    // Sizes 0 and 1 draw nothing, and size 4 draws three numbers. The count matters because
    // whatever is drawn next from the same generator depends on it.
    for (int n : {0, 1, 2, 4, 7}) {
        std::vector<int> v(size_t(n), 0);
        Vesk::Random random(99);
        RandomShuffle(v, random);
        Vesk::Random expected(99);
        for (int i = 1; i < n; ++i) expected.NextFloat();
        // Equal states prove the number of draws without looking at the entries, which are all
        // zero here.
        EXPECT_EQ(random.GetState(), expected.GetState()) << n;
    }
}

// Entry 1 picks its partner by the draw times 2, so a draw of 1.0 names entry 2, one further than
// a smaller draw can reach.
TEST(RandomShuffleTest, ADrawOfOneSwapsWithTheNextEntryAndStaysPutAtTheLast)
{
    // With this seed the first draw is exactly 1.0.
    const uint32_t seed = 230538014;
    Vesk::Random probe(seed);
    // The comparison is exact on purpose: if the generator changed and this seed no longer gave
    // 1.0, the checks below would not reach the edge case.
    ASSERT_EQ(1.0f, probe.NextFloat());
    const float second = probe.NextFloat();
    // Two entries: the draw names the entry past the end, nothing moves.
    EXPECT_EQ(Shuffled("AB", seed), "AB");
    // Three entries: 1 and 2 swap (ACB), then the second draw places entry 2.
    std::string expected = "ACB";
    // Entry 2 takes the draw times 3, cut to a whole number. A draw of 0.5 would give 1 and swap
    // the last two letters back.
    std::swap(expected[2], expected[size_t(second * 3.0f)]);
    EXPECT_EQ(Shuffled("ABC", seed), expected);
}

TEST(RandomShuffleTest, SeatsDecksAndCardDrawsShuffleAlike)
{
    // The record's seats, the table's decks and the card database's random
    // subsets follow one rule, also for draws of exactly 1.0.
    for (uint32_t seed : {230538014u, 801440601u, 7u, 12345u, 4242u}) {
        std::vector<int> viaDeck{1, 2, 3, 4, 5, 6}, viaEntries = viaDeck;
        // Two generators with one seed give both shuffles the same draws without either using up
        // the other's.
        Vesk::Random a(seed), b(seed);
        ShuffleDeckOrder(viaDeck, a);
        ShuffleEntries(viaEntries, [&b] { return b.NextFloat(); });
        EXPECT_EQ(viaDeck, viaEntries) << seed;

        SessionConfig record;
        record.seed = int32_t(seed);
        // One-letter names let the seats be joined into a string that compares directly with the
        // shuffled letters.
        for (const char* n : {"A", "B", "C", "D", "E", "F"})
            record.AddPlayer(n, false, 0, "", 1, false, false, false, false, false, 0, nullptr);
        // The seats must follow the record's own seed. If ShuffleSeats drew from this generator
        // instead, the order would come from seed 1 and the comparison would fail.
        Vesk::Random unused(1);
        record.ShuffleSeats(unused);
        std::string seated;
        for (const auto& p : record.players) seated += p->name.CStr();
        EXPECT_EQ(seated, Shuffled("ABCDEF", seed)) << seed;
    }
}

// --- colours and save names ------------------------------------------------------------------------

TEST(AssignColoursTest, RequestsAreServedInOrderAndFailedOnesTakeWhatIsLeft)
{
    // 1 red, 2 blue, 3 green, 4 yellow.
    const struct {
        // Requests that can be met are served first, and only then do the others get a colour. In
        // {9, 3} the 9 is no colour, yet that entry receives 4 and not 3, because the later
        // request for 3 goes first. The rows agree with leftovers being handed out in the order 3,
        // 4, 1, 2: {4, 4, 4} gives 4, then 3, then 1.
        std::vector<int32_t> requests;
        std::vector<int32_t> colours;
    } cases[] = {
        {{3, 4, 1, 2}, {3, 4, 1, 2}},
        {{1, 1, 2, 3}, {1, 4, 2, 3}},
        {{1, 1}, {1, 3}},
        {{4, 4, 4}, {4, 3, 1}},
        {{2}, {2}},
        {{}, {}},
        {{9, 3}, {4, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(GameSession::AssignColours(c.requests), c.colours);
}

TEST(AutosaveNameTest, ByGameKindAndScenario)
{
    // Only a campaign uses the scenario as its save name; a single-player game ignores the "x". A
    // campaign whose scenario is empty or holds a path falls back to the name of its kind.
    const struct {
        int kind;
        const char* scenario;
        const char* name;
    } cases[] = {
        {GameSession::kHotSeat, "", "autosavehotseat"},
        {GameSession::kSinglePlayer, "x", "autosavesingleplayer"},
        {GameSession::kMultiplayer, "", "autosavemultiplayer"},
        {GameSession::kTutorial, "", "autosavetutorial"},
        {GameSession::kCampaign, "", "autosavecampaign"},
        {GameSession::kCampaign, "x", "x"},
        {GameSession::kUnknownKind, "", "autosaveunknown"},
        // A scenario name that would leave the saved-games folder is not a save name.
        {GameSession::kCampaign, "../escape", "autosavecampaign"},
        {GameSession::kCampaign, "a/b", "autosavecampaign"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GameSession::GetAutosaveName(c.kind, Vesk::String(c.scenario)).CStr(), c.name) << c.scenario;
}

// --- starting from the record ---------------------------------------------------------------------------

class StartFromConfigTest : public GameStartTest {
protected:
    // Nothing is started here, because each test has to fill in the record before Start reads it.
    void SetUp() override { LoadTestCards(); }
};

TEST_F(StartFromConfigTest, SeatsTheRecordsEntriesInOrderAndInstallsTheSetUp)
{
    config->seed = 777;
    config->sessionId = 31;
    // The third argument marks the local player and the fourth a computer seat, so Bob becomes the
    // local player and only Bot has an AI.
    AddSeat("Ann", 3, false);
    // The returned entry belongs to the record, so details set on it before Start reach the seated
    // player.
    ConfigPlayerRef bob = AddSeat("Bob", 1, true);
    bob->gender = 1;
    bob->avatarPath = "avatars/common/08.png";
    ConfigPlayerRef bot = AddSeat("Bot", 4, false, true);
    Start();

    ASSERT_EQ(session->GetPlayerCount(), 3);
    const struct {
        const char* name;
        int colour;
        bool computer;
    } seats[] = {{"Ann", 3, false}, {"Bob", 1, false}, {"Bot", 4, true}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(P(i).GetId(), i);
        // Ids count from 0 and seat numbers from 1.
        EXPECT_EQ(P(i).GetSeatNumber(), i + 1);
        EXPECT_NE(std::string(P(i).GetName().CStr()).find(seats[i].name), std::string::npos);
        EXPECT_EQ(P(i).GetColorIndex(), seats[i].colour);
        EXPECT_EQ(P(i).HasAI(), seats[i].computer);
        // Offline, each seat is controlled from this machine, the computer's included; in an
        // online game only the signed-in user's seat is.
        EXPECT_EQ(P(i).m_localControl, 1);
    }
    EXPECT_EQ(session->GetLocalGamePlayer(), &P(1));
    EXPECT_EQ(P(1).GetGender(), 1);
    EXPECT_STREQ(P(1).avatar.CStr(), "avatars/common/08.png");
    EXPECT_EQ(session->GetSessionId(), 31);
    EXPECT_STREQ(session->GetSaver().GetName().CStr(), "autosavesingleplayer");
    EXPECT_TRUE(session->GetSaver().IsSeparateFlagged());
    EXPECT_NE(session->GetEventManager(), nullptr);
    EXPECT_EQ(context.GetRandom().GetSeed(), 777u);
    EXPECT_EQ(session->GetStartPlayer(), &P(0));
    EXPECT_EQ(CurrentKind(), kBaseStateTypeName);
    EXPECT_TRUE(session->IsActive());
    // The line is compared whole, so a change to the trace format or to what the start writes
    // first shows up here.
    EXPECT_EQ(session->GetTrace().GetLine(0), Vesk::String("0 0 -1 -1 START 300 3 0 0"));
}

TEST_F(StartFromConfigTest, ScenarioSeatsNamedByANumberTakeTheScenariosText)
{
    // The scenario's text replaces a name only if a scenario is set and the name is a question
    // mark with a single digit: "?12" stays as it is even with a scenario.
    const struct {
        const char* name;
        const char* scenario;
        const char* shown;
    } cases[] = {
        // No text table is installed: a text is its key.
        {"?2", "camp", "sc-camp-player2"},
        {"?2", "", "?2"},
        {"?12", "camp", "?12"},
        {"Eve", "camp", "Eve"},
    };
    for (const auto& c : cases) {
        // The config outlives each round, so the last round's seats have to go, just as
        // RenewSession below supplies a fresh session to start.
        config->players.clear();
        config->scenario = c.scenario;
        AddSeat(c.name, 1);
        AddSeat("Other", 2);
        Start();
        EXPECT_NE(std::string(P(0).GetName().CStr()).find(c.shown), std::string::npos) << c.name << " " << c.scenario;
        RenewSession();
    }
}

TEST_F(StartFromConfigTest, ARecordWithoutSeatsSeatsOneTestPlayerPerOnlineUser)
{
    for (int32_t id : {11, 12, 13}) {
        Vesk::NetPlayerInfo user;
        user.userId = id;
        config->netPlayers.current.insert(user);
    }
    Start();
    ASSERT_EQ(session->GetPlayerCount(), 3);
    EXPECT_TRUE(P(0).HasAI());
    EXPECT_TRUE(P(1).HasAI());
    // Of the three test players only the last is without a computer player.
    EXPECT_FALSE(P(2).HasAI());
    EXPECT_EQ(P(1).GetGender(), 1);
    EXPECT_STREQ(P(2).avatar.CStr(), "avatars/common/10.png");
    // A start can succeed without any local player, so code that asks for him has to expect null.
    EXPECT_EQ(session->GetLocalGamePlayer(), nullptr);
}

// --- online seating -----------------------------------------------------------------------------------

class SignedInPresenter : public RecordingPresenter {
public:
    // The online start matches this id against the users of the record to find the local player.
    int32_t GetSignedInUserId() const override { return userId; }
    int32_t userId = 0;
};

class OnlineStartTest : public GameStartTest {
protected:
    void SetUp() override
    {
        LoadTestCards();
        config->isOnline = true;
        config->gameType = kGameTypeMultiPlayer;
    }
    void AddUser(int32_t id, const char* login, int32_t colour, int slot = -1)
    {
        Vesk::NetPlayerInfo user;
        user.userId = id;
        user.login = login;
        user.colour = colour;
        // A negative slot leaves the user without a seat mapping, which is the case where the seed
        // decides the seats.
        if (slot >= 0) {
            user.slot = new Vesk::ConfigMapping();
            user.slot->Set("id", new Vesk::ConfigScalar(slot));
        }
        config->netPlayers.current.insert(user);
    }
    std::string Seating()
    {
        // Gives user and colour in seat order: "50:2 40:1" means that user 50 has the first seat
        // and colour 2.
        std::string s;
        for (Player* p : session->GetSeatedPlayers())
            s += std::string(s.empty() ? "" : " ") + std::to_string(p->m_userId) + ":" + std::to_string(p->GetColorIndex());
        return s;
    }
    void StartSignedIn(int32_t userId)
    {
        signedIn.userId = userId;
        config->version = kNewestRulesVersion;
        // The presenter has to be in place before the start, which needs the signed-in id to
        // settle who is local.
        session->SetPresenter(&signedIn);
        session->StartFromConfig(config.Get());
    }

    SignedInPresenter signedIn;
};

TEST_F(OnlineStartTest, SeatMappingsOrderTheSeatsWithoutAShuffle)
{
    // The slots run against the user ids, 40 on slot 2 and 50 on slot 1, so sorting by id would
    // give the wrong order.
    AddUser(40, "first", 1, 2);
    AddUser(50, "second", 2, 1);
    StartSignedIn(40);
    EXPECT_EQ(Seating(), "50:2 40:1");
    EXPECT_EQ(session->GetLocalGamePlayer(), session->GetPlayerAt(1));
    EXPECT_EQ(session->GetPlayerAt(0)->m_localControl, 0);
    EXPECT_EQ(session->GetPlayerAt(1)->m_localControl, 1);
    // An online game waits for the server's description for its event manager.
    EXPECT_EQ(session->GetEventManager(), nullptr);
    EXPECT_STREQ(session->GetSaver().GetName().CStr(), "autosavemultiplayer");
}

TEST_F(OnlineStartTest, WithoutMappingsTheSeedShufflesTheUsersAndTheLocalPlayerKeepsHisColour)
{
    // Written down once for seed 4711: the users in order 10, 20, 30, 40
    // (by user id), shuffled.
    config->seed = 4711;
    // The users go in out of order to show that the order of adding does not matter. Two of them,
    // 30 and 10, ask for colour 4.
    AddUser(30, "c", 4);
    AddUser(10, "a", 4);
    AddUser(40, "d", 1);
    AddUser(20, "b", 2);
    StartSignedIn(40);
    const std::string first = Seating();
    // User 30 sits before user 10 and gets the 4 both wanted. Users 40 and 20 get their 1 and 2,
    // which leaves 3 for user 10.
    EXPECT_EQ(first, "30:4 40:1 10:3 20:2");
    // Whatever his seat, the local user gets the colour he asked for.
    EXPECT_EQ(session->GetLocalGamePlayer()->m_userId, 40);
    EXPECT_EQ(session->GetLocalGamePlayer()->GetColorIndex(), 1);
}

// --- the hot-seat game reloaded at every hand-over ------------------------------------------------------

class HotSeatStartTest : public GameStartTest {
protected:
    void SetUp() override
    {
        LoadTestCards();
        drives.Start(rom, ram);
        host.savePath = "ram://";
        config->gameType = kGameTypeHotSeat;
        AddSeats(3);
    }
    void TearDown() override
    {
        // The session is shut down while its save path still resolves; the other order would leave
        // it active without its drive.
        session->Deactivate();
        drives.Stop();
    }

    // Members are destroyed in reverse order, so the drives go before the two folders they were
    // started with.
    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
};

TEST_F(HotSeatStartTest, TypeOneRestoresTheStoredTurnPlayerAndHisSeenEvents)
{
    config->hotSeatType = 1;
    Vesk::RefPtr<Vesk::ConfigMapping> stored(new Vesk::ConfigMapping());
    // The stored turn player counts from 1, so 3 means P(2).
    stored->Set("turn_pl", new Vesk::ConfigScalar(3));
    stored->Set("ev_seen_green", new Vesk::ConfigScalar(17));
    stored->SetString("leader", Vesk::String("Cid leads"));
    stored->Save("ram://pap_reload.config", 1);
    ASSERT_TRUE(Vesk::File::Exists("ram://pap_reload.config"));
    // Reading the file back first tells a failure to save or load apart from a failure to restore
    // the state.
    Vesk::RefPtr<Vesk::Config> back = Vesk::Config::Load("ram://pap_reload.config", 1);
    ASSERT_TRUE(back && back->IsMapping());
    EXPECT_EQ(back->GetInt("turn_pl", 0), 3);
    Start();
    ASSERT_TRUE(session->GetHotSeatState());
    EXPECT_EQ(session->GetLocalGamePlayer(), &P(2));
    EXPECT_EQ(session->GetUserEventsSeen(), 17);
}

TEST_F(HotSeatStartTest, OnlyTypeOneKeepsAHandOverState)
{
    for (int type : {0, 1, 2}) {
        config->hotSeatType = uint8_t(type);
        Start();
        // No stored file: type 1 starts from an empty state.
        EXPECT_EQ(session->GetHotSeatState() != nullptr, type == 1) << type;
        if (type == 1) {
            // With nothing stored, the first seat is the local player.
            EXPECT_EQ(session->GetLocalGamePlayer(), &P(0));
        }
        // A fresh session keeps the state made for type 1 from being seen in the round for type 2.
        RenewSession();
    }
}

}  // namespace
}  // namespace sessiontest

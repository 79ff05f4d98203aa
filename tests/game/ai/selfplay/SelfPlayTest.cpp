// Computer-only games through the self-play runner: a short game is played,
// saved through the session's saver, started again from its files and
// replayed to the same end; the same seed plays the same game; and a saved
// event list that was tampered with is caught at the first event after
// which the replayed boards differ from the live ones; a live game the
// server describes starts as an online game and takes the events it lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "framework/session/EventSaver.h"
#include "engine/session/EventRecord.h"
#include "engine/session/EventsFile.h"
#include "engine/core/Serialization.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/GameDescription.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "game/context/GameContext.h"
#include "game/session/events/GameEventIds.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/session/session/SessionGameHost.h"
#include "tests/support/ServerEventList.h"
#include "tests/support/TestSupport.h"
#include "platform/s3eFile.h"
#include "tests/support/FileDrives.h"

namespace {

using namespace Zov;
using Zov::AI::SelfPlayGame;
using Zov::AI::SelfPlaySetup;

using Events = std::vector<Vesk::RefPtr<Vesk::BaseEvent>>;

// Two level-0 seats playing ages A and I: a whole game in well under a second.
SelfPlaySetup ShortGame(uint32_t seed)
{
    SelfPlaySetup setup;
    setup.seed = seed;
    setup.levels = {0, 0};
    setup.lastAge = 1;
    setup.frameLimit = 200000;
    return setup;
}

class SelfPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        civtest::BeginOwnFileModule();
        environment = std::make_unique<AI::SelfPlayEnvironment>(civtest::DataDir(), saves.Path());
        ASSERT_TRUE(environment->IsReady()) << environment->GetError();
    }
    void TearDown() override
    {
        environment.reset();
        civtest::EndOwnFileModule();
    }

    // The saved ".events" file as its events, read with the game's factory.
    Events ReadEvents(const std::string& name, Vesk::EventsFileHeader& header)
    {
        GameContext context(1);
        SessionGameHost host(context);
        std::stringstream bytes(civtest::ReadFile(saves / (name + ".events")));
        Events events;
        Vesk::ReadEventsFile(
            bytes, [&](Vesk::SerializationContext& in) { return Vesk::ReadEventRecord(in, host.GetEventFactory()); },
            header, [&](Vesk::RefPtr<Vesk::BaseEvent> event) { events.push_back(event); });
        return events;
    }

    void WriteEvents(const std::string& name, const Vesk::EventsFileHeader& header, const Events& events)
    {
        std::stringstream bytes;
        Vesk::BinFormatter<std::stringstream> formatter(bytes);
        Vesk::SerializationContext out(&formatter, true);
        Vesk::WriteEventsHeader(out, header.formatVersion, int32_t(events.size()), header.seed);
        for (const auto& event : events) Vesk::WriteEventRecord(out, event.Get());
        civtest::WriteFile(saves / (name + ".events"), bytes.str());
        // A list changed on purpose still reads as a whole game: its checksum follows it.
        civtest::WriteFile(saves / (name + ".events.sum"), Duv::EventSaver::MakeSumText(bytes.str()));
    }

    // The first events of a seeded game of two level-0 seats, cut short, and
    // that game's boards after each of them.
    Events OpeningEvents(uint32_t seed, size_t count, std::vector<std::string>* boards = nullptr)
    {
        SelfPlaySetup setup = ShortGame(seed);
        setup.lastAge = 3;
        setup.frameLimit = 3000;
        SelfPlayGame game(*environment, setup);
        game.Play();
        EXPECT_TRUE(game.Save("opening"));
        Vesk::EventsFileHeader header;
        Events events = ReadEvents("opening", header);
        EXPECT_GE(events.size(), count);
        events.resize(std::min(events.size(), count));
        if (boards)
            for (int i = 0; i < int(events.size()) && i < game.GetLiveEventCount(); ++i)
                boards->push_back(game.GetLiveBoards(i));
        return events;
    }

    civtest::TempDir saves;
    std::unique_ptr<AI::SelfPlayEnvironment> environment;
};

// Its drives on the data and save folders end with it: a later reader in the
// same process must not find the shipped cards under "rom://" by chance.
TEST_F(SelfPlayTest, TheEnvironmentEndsTheFileModuleItStarted)
{
    EXPECT_TRUE(s3eFileCheckExists("rom://Cards/CivilCards.v2"));
    environment.reset();
    EXPECT_FALSE(s3eFileCheckExists("rom://Cards/CivilCards.v2"));
}

TEST_F(SelfPlayTest, AShortGameIsSavedAndReplaysFromItsFilesToTheSameEnd)
{
    SelfPlayGame game(*environment, ShortGame(2));
    ASSERT_TRUE(game.Play()) << (game.GetReport().rulesErrors.empty() ? "" : game.GetReport().rulesErrors[0]);
    const AI::SelfPlayReport& report = game.GetReport();
    EXPECT_GT(report.live.rounds, 3);
    EXPECT_GT(report.live.events, 50);
    ASSERT_EQ(report.live.scores.size(), 2u);
    ASSERT_EQ(report.live.finalOrder.size(), 2u);
    EXPECT_GE(report.live.scores[size_t(report.live.finalOrder[0])],
              report.live.scores[size_t(report.live.finalOrder[1])]);
    EXPECT_FALSE(report.live.log.empty());
    EXPECT_FALSE(report.live.trace.empty());

    ASSERT_TRUE(game.Save("short"));
    EXPECT_TRUE(civtest::FileExists(saves / "short.events"));
    // The set-up record names the seed and two computer seats of level 0.
    SessionConfigRef record = ReadSessionConfig(Vesk::String("short"));
    EXPECT_EQ(record->seed, 2);
    ASSERT_EQ(record->players.size(), 2u);
    for (const ConfigPlayerRef& seat : record->players) EXPECT_EQ(seat->GetAILevel(), 0);
    Vesk::EventsFileHeader header;
    EXPECT_EQ(int(ReadEvents("short", header).size()), report.live.events);
    EXPECT_EQ(header.seed, 2);

    EXPECT_TRUE(game.Replay("short")) << report.replayDifferences[0];
    EXPECT_TRUE(report.replay.finished);
    EXPECT_EQ(report.firstDifferentEvent, -1);
    EXPECT_EQ(report.replay.events, report.live.events);
    EXPECT_EQ(report.replay.scores, report.live.scores);
    EXPECT_EQ(report.replay.log, report.live.log);
    EXPECT_EQ(report.replay.trace, report.live.trace);
}

TEST_F(SelfPlayTest, APositionsDecisionTellsWhereTheGameStoodWhatItPostedAndWhatEachFrameCost)
{
    SelfPlayGame game(*environment, ShortGame(2));
    ASSERT_TRUE(game.Play());
    ASSERT_TRUE(game.Save("short"));
    const int events = game.GetReport().live.events;
    // The first position from the middle on where a player decides
    std::unique_ptr<AI::SelfPlayPosition> position;
    for (int at = events / 2; at < events && !position; ++at) {
        position = std::make_unique<AI::SelfPlayPosition>(*environment, "short", at);
        if (!position->IsReady() || !position->GetSession().GetDecidingPlayer()) position.reset();
    }
    ASSERT_TRUE(position);
    EXPECT_EQ(position->GetSavedEvents(), events);
    const AI::SelfPlayPosition::Decision decision = position->RunDecision(100000);
    ASSERT_TRUE(decision.made);
    EXPECT_NE(decision.where.find("deciding seat"), std::string::npos) << decision.where;
    EXPECT_FALSE(decision.event.empty());
    ASSERT_EQ(int(decision.frames.size()), decision.slices);
    double longest = 0.0;
    for (const AI::SelfPlayPosition::FrameCost& frame : decision.frames) {
        EXPECT_DOUBLE_EQ(frame.cpuMs, frame.updateCpuMs + frame.drainCpuMs);
        for (int64_t ms : frame.searchMs) EXPECT_GE(ms, 0);
        longest = std::max(longest, frame.cpuMs);
    }
    EXPECT_DOUBLE_EQ(decision.longestSliceCpuMs, longest);
}

TEST_F(SelfPlayTest, TheSameSeedPlaysTheSameGameAndAnotherSeedAnotherOne)
{
    SelfPlayGame first(*environment, ShortGame(3));
    SelfPlayGame again(*environment, ShortGame(3));
    SelfPlayGame other(*environment, ShortGame(4));
    ASSERT_TRUE(first.Play());
    ASSERT_TRUE(again.Play());
    ASSERT_TRUE(other.Play());
    EXPECT_EQ(again.GetReport().live.events, first.GetReport().live.events);
    EXPECT_EQ(again.GetReport().live.boards, first.GetReport().live.boards);
    EXPECT_EQ(again.GetReport().live.log, first.GetReport().live.log);
    EXPECT_NE(other.GetReport().live.boards, first.GetReport().live.boards);
}

TEST_F(SelfPlayTest, ADamagedRecordIsNamedAndTheReplayEndsWithTheEventsBeforeIt)
{
    SelfPlayGame game(*environment, ShortGame(2));
    ASSERT_TRUE(game.Play());
    ASSERT_TRUE(game.Save("damaged"));
    Vesk::EventsFileHeader header;
    const Events events = ReadEvents("damaged", header);
    const size_t bad = events.size() / 2;
    // Where record bad starts: the header and the records before it.
    WriteEvents("prefix", header, Events(events.begin(), events.begin() + std::ptrdiff_t(bad)));
    const size_t offset = civtest::ReadFile(saves / "prefix.events").size();
    std::string bytes = civtest::ReadFile(saves / "damaged.events");
    // The record's type id (after its time and tag) made unknown.
    const std::string unknown("\x3f\x42\x0f\x00", 4);
    bytes.replace(offset + 12, 4, unknown);
    civtest::WriteFile(saves / "damaged.events", bytes);

    EXPECT_FALSE(game.Replay("damaged"));
    const AI::SelfPlayReport& report = game.GetReport();
    ASSERT_FALSE(report.replayDifferences.empty());
    const std::string& first = report.replayDifferences[0];
    EXPECT_EQ(first.rfind("the saved events could not be read: ", 0), 0u) << first;
    EXPECT_NE(first.find("(record " + std::to_string(bad) + " at byte " + std::to_string(offset) + ")"),
              std::string::npos)
        << first;
    // Nothing past the damage is replayed, so no later event takes the blame.
    EXPECT_EQ(report.replay.events, int(bad));
    EXPECT_EQ(report.firstDifferentEvent, -1);
    for (const std::string& text : report.replayDifferences)
        EXPECT_EQ(text.find("boards differ after event"), std::string::npos) << text;
}

// A tampered list: the replay names the first event after which its boards
// are not the live game's.
struct Tampering {
    const char* name;
    // Changes the list; answers the index of the first event that must differ.
    std::function<size_t(Events&, size_t taken)> apply;
};

class TamperedListTest : public SelfPlayTest, public ::testing::WithParamInterface<Tampering> {};

TEST_P(TamperedListTest, TheReplayNamesTheFirstEventAfterWhichTheBoardsDiffer)
{
    SelfPlayGame game(*environment, ShortGame(2));
    ASSERT_TRUE(game.Play());
    ASSERT_TRUE(game.Save("tampered"));
    Vesk::EventsFileHeader header;
    Events events = ReadEvents("tampered", header);
    // A card taken from the row well into the game: it always changes the boards.
    size_t taken = 20;
    while (taken < events.size() && events[taken]->typeId != kEventTakeCard) ++taken;
    ASSERT_LT(taken + 1, events.size());
    const size_t expected = GetParam().apply(events, taken);
    WriteEvents("tampered", header, events);

    EXPECT_FALSE(game.Replay("tampered"));
    const AI::SelfPlayReport& report = game.GetReport();
    EXPECT_EQ(report.firstDifferentEvent, int(expected));
    ASSERT_FALSE(report.replayDifferences.empty());
    const std::string& first = report.replayDifferences[0];
    EXPECT_EQ(first.rfind("boards differ after event " + std::to_string(expected) + " (live ", 0), 0u) << first;
}

INSTANTIATE_TEST_SUITE_P(
    SavedLists, TamperedListTest,
    ::testing::Values(Tampering{"Dropped",
                                [](Events& events, size_t taken) {
                                    events.erase(events.begin() + std::ptrdiff_t(taken));
                                    return taken;
                                }},
                      Tampering{"TakenTwice",
                                [](Events& events, size_t taken) {
                                    events.insert(events.begin() + std::ptrdiff_t(taken), events[taken]);
                                    return taken + 1;
                                }}),
    [](const ::testing::TestParamInfo<Tampering>& info) { return std::string(info.param.name); });

// --- a live game described by the server ----------------------------------------------------

// The server's description of a two-seat live game of the seed: Ann (user
// 100) in seat 0, Bob (user 200) in seat 1, listed in the other order, and
// the events as its list from id 1, each stamped with its seat's user as the
// server stamps what it passes on.
Vesk::RefPtr<Vesk::Config> Description(uint32_t seed, const Events& events)
{
    Vesk::RefPtr<Vesk::Config> data = Vesk::ParseYaml(Vesk::String::Format(
        "{sessionID: 7, seed: %u, version: %d, sessionName: duel, loadTimeStamp: 1, firstEventId: 1, "
        "users: [{userID: 200, login: Bob, slot: {id: 1}}, {userID: 100, login: Ann, slot: {id: 0}}]}",
        seed, kNewestRulesVersion));
    Vesk::RefPtr<Vesk::Config> list(new Vesk::ConfigSequence());
    for (const auto& event : events) {
        const int32_t user = event->senderUserId;
        event->senderUserId = event->senderPlayerId == 0 ? 100 : 200;
        list->Append(new Vesk::ConfigScalar(civtest::ServerBlob(event.Get(), kNewestRulesVersion)));
        event->senderUserId = user;
    }
    data->Set("events", list.Get());
    return data;
}

// A game's description with its seats' names as the server's users and
// without their colours, which the server gives.
std::string AsTheServersSeats(const std::string& boards)
{
    std::string text = std::regex_replace(boards, std::regex("<div color='[0-9a-f]+'>([^<]*)</div>"), "$1");
    text = std::regex_replace(text, std::regex("Computer 1 \\(level 0\\)"), "Ann");
    return std::regex_replace(text, std::regex("Computer 2 \\(level 0\\)"), "Bob");
}

// The events the description lists replay behind the loading, and after
// each of them the game stands where the game they came from stood.
TEST_F(SelfPlayTest, ALiveGameTheServerDescribesSeatsItsUsersInTheirSlotsAndCatchesUpWithItsEvents)
{
    std::vector<std::string> original;
    const Events events = OpeningEvents(5, 30, &original);
    ASSERT_EQ(events.size(), 30u);
    ASSERT_EQ(original.size(), 30u);
    const AI::SelfPlayServerGame game = AI::PlayServerDescription(*environment, Description(5, events).Get(), 200, 100);
    EXPECT_TRUE(game.started);
    EXPECT_EQ(game.seats, 2);
    EXPECT_EQ(game.localSeat, 1);
    EXPECT_EQ(game.softAsserts, 0);
    ASSERT_EQ(game.events, 30);
    ASSERT_EQ(game.boards.size(), 30u);
    for (size_t i = 0; i < original.size(); ++i)
        ASSERT_EQ(AI::FirstDifferentLine(AsTheServersSeats(original[i]), AsTheServersSeats(game.boards[i])), "")
            << "after event " << i;
}

// Damaged or hostile descriptions start what they can and catch up with the
// events they list; nothing fails, and where the seats left do not fit the
// events the rules' checks say so.
struct DamagedDescription {
    const char* name;
    std::function<void(Vesk::Config&)> change;
    int32_t signedIn;
    bool started;
    int seats;
    int localSeat;
    int events;
    bool eventsFit;
};

class DamagedDescriptionTest : public SelfPlayTest, public ::testing::WithParamInterface<DamagedDescription> {};

TEST_P(DamagedDescriptionTest, StartsWhatItCanAndCatchesUpWithTheEventsItLists)
{
    const DamagedDescription& c = GetParam();
    Vesk::RefPtr<Vesk::Config> data = Description(5, OpeningEvents(5, 10));
    c.change(*data);
    const AI::SelfPlayServerGame game = AI::PlayServerDescription(*environment, data.Get(), c.signedIn, 50);
    EXPECT_EQ(game.started, c.started);
    EXPECT_EQ(game.seats, c.seats);
    EXPECT_EQ(game.localSeat, c.localSeat);
    EXPECT_EQ(game.events, c.events);
    if (c.eventsFit)
        EXPECT_EQ(game.softAsserts, 0);
    else
        EXPECT_GT(game.softAsserts, 0);
}

Vesk::RefPtr<Vesk::Config> Parsed(const char* yaml) { return Vesk::ParseYaml(Vesk::String(yaml)); }

INSTANTIATE_TEST_SUITE_P(
    ServerDescriptions, DamagedDescriptionTest,
    ::testing::Values(
        DamagedDescription{"Whole", [](Vesk::Config&) {}, 100, true, 2, 0, 10, true},
        DamagedDescription{"AnError", [](Vesk::Config& d) { d.Set("error", Parsed("{code: 3}").Get()); }, 100, false, 0, -1, 0, true},
        DamagedDescription{"SignedInUserNotSeated", [](Vesk::Config&) {}, 300, true, 2, -1, 10, true},
        DamagedDescription{"NoSeed", [](Vesk::Config& d) { d.Remove("seed"); }, 100, true, 0, -1, 10, false},
        DamagedDescription{"UsersNotAList", [](Vesk::Config& d) { d.Set("users", Parsed("7").Get()); }, 100, true, 0, -1, 10, false},
        DamagedDescription{"UsersRepeatedOrNotMappings",
                           [](Vesk::Config& d) {
                               d.Set("users", Parsed("[3, {userID: 100, login: Ann}, {userID: 100, login: Ann}, x]").Get());
                           },
                           100, true, 1, 0, 10, false},
        DamagedDescription{"GarbledEntriesAmongTheEvents",
                           [](Vesk::Config& d) {
                               Vesk::Config* list = d.Get("events");
                               list->Append(new Vesk::ConfigScalar("\x01garbage"));
                               list->Append(Parsed("{a: 1}").Get());
                           },
                           100, true, 2, 0, 10, true},
        DamagedDescription{"NoLoadTimeStamp", [](Vesk::Config& d) { d.Remove("loadTimeStamp"); }, 100, true, 2, 0, 10, true}),
    [](const ::testing::TestParamInfo<DamagedDescription>& info) { return std::string(info.param.name); });

}  // namespace

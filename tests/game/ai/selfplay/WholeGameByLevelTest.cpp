// Two computer players of one level play a whole game, all four ages, with
// the null presenter: no soft assertion fails, the game reaches its final
// results, replays from its saved files to the same end, and the same seed
// plays it again event for event.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/session/EventRecord.h"
#include "engine/session/EventsFile.h"
#include "engine/core/Serialization.h"
#include "game/ai/selfplay/SelfPlayEnvironment.h"
#include "game/ai/selfplay/SelfPlayGame.h"
#include "game/context/GameContext.h"
#include "game/session/session/SessionGameHost.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

namespace {

using Zov::AI::SelfPlayGame;
using Zov::AI::SelfPlayReport;
using Zov::AI::SelfPlaySetup;

// Runs the whole self-play path once for each computer level: an environment over a temporary
// directory, two games built from one setup, and a comparison of what they did. Each game leaves
// its results twice, in a report in memory and in files written by Save, and the test checks both.
// The replay needs the files saved just before it, so play, save and replay keep that order. The
// first recorded problem becomes the message of a failed check.
std::string FirstProblem(const SelfPlayReport& report)
{
    // Rules errors come before soft asserts, and those before replay differences. Each list is
    // tested first because front() on an empty vector is undefined.
    if (!report.rulesErrors.empty()) return report.rulesErrors.front();
    if (!report.softAssertTexts.empty()) return report.softAssertTexts.front();
    if (!report.replayDifferences.empty()) return report.replayDifferences.front();
    return "";
}

class WholeGameByLevelTest : public ::testing::TestWithParam<int> {
protected:
    // Each saved event written again without the moment it was made.
    std::vector<std::string> SavedEvents(const std::string& name)
    {
        Zov::GameContext context(1);
        Zov::SessionGameHost host(context);
        std::stringstream bytes(civtest::ReadFile(saves / (name + ".events")));
        Vesk::EventsFileHeader header;
        std::vector<std::string> events;
        Vesk::ReadEventsFile(
            bytes, [&](Vesk::SerializationContext& in) { return Vesk::ReadEventRecord(in, host.GetEventFactory()); },
            header, [&](Vesk::RefPtr<Vesk::BaseEvent> event) {
                // Two runs happen at different moments, so the time is levelled before writing;
                // otherwise equal games would give unequal bytes.
                event->timestamp = 0;
                event->timestampSet = true;
                std::stringstream record;
                Vesk::BinFormatter<std::stringstream> formatter(record);
                Vesk::SerializationContext out(&formatter, true);
                Vesk::WriteEventRecord(out, event.Get());
                events.push_back(record.str());
            });
        return events;
    }

    void SetUp() override
    {
        // The environment is created after the file module begins and released before it ends, so
        // TearDown runs the same steps backwards.
        civtest::BeginOwnFileModule();
        environment = std::make_unique<Zov::AI::SelfPlayEnvironment>(civtest::DataDir(), saves.Path());
        ASSERT_TRUE(environment->IsReady()) << environment->GetError();
    }
    void TearDown() override
    {
        environment.reset();
        civtest::EndOwnFileModule();
    }

    civtest::TempDir saves;
    std::unique_ptr<Zov::AI::SelfPlayEnvironment> environment;
};

TEST_P(WholeGameByLevelTest, TwoSeatsPlayAWholeGameCleanlyAndTheSameSeedPlaysItAgain)
{
    SelfPlaySetup setup;
    setup.seed = 7;
    setup.levels = {GetParam(), GetParam()};
    setup.lastAge = 3;
    SelfPlayGame first(*environment, setup);
    SelfPlayGame again(*environment, setup);
    ASSERT_TRUE(first.Play()) << FirstProblem(first.GetReport());
    // Held by reference, since Replay below fills the part of the report that is compared with the
    // live scores.
    const SelfPlayReport& report = first.GetReport();
    EXPECT_EQ(report.live.softAsserts, 0) << FirstProblem(report);
    EXPECT_TRUE(report.rulesErrors.empty()) << FirstProblem(report);
    EXPECT_GT(report.live.rounds, 10);
    ASSERT_EQ(report.live.finalOrder.size(), 2u);

    ASSERT_TRUE(first.Save("first"));
    EXPECT_TRUE(first.Replay("first")) << FirstProblem(report);
    EXPECT_EQ(report.replay.scores, report.live.scores);

    ASSERT_TRUE(again.Play()) << FirstProblem(again.GetReport());
    ASSERT_TRUE(again.Save("again"));
    const std::vector<std::string> events = SavedEvents("first");
    EXPECT_EQ(int(events.size()), report.live.events);
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print both lists of binary records,
    // as EXPECT_EQ would.
    EXPECT_TRUE(SavedEvents("again") == events);
    EXPECT_EQ(again.GetReport().live.trace, report.live.trace);
    EXPECT_EQ(again.GetReport().live.boards, report.live.boards);
}

INSTANTIATE_TEST_SUITE_P(Levels, WholeGameByLevelTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The parameter becomes the end of the test's name, such as Level0;
                             // GoogleTest takes only letters, digits and underscores there.
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace

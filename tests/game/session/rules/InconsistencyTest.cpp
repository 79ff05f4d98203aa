// Soft assertions: counted always, described only in live play, never
// stopping anything; the consistency report built from them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/session/rules/checks/Inconsistency.h"

namespace {

using Zov::InconsistencyLog;

// Feeds InconsistencyLog passing and failing conditions and compares the count, the joined text
// and the lines sent to the log sink. SetUp swaps in a sink that collects into the fixture, and
// TearDown puts the former one back. The last test hands BuildConsistencyReport its inputs
// directly, without the log.
class InconsistencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is shared by all logs and captures this fixture, so it must not outlive the
        // test.
        m_previous = InconsistencyLog::SetLogSink([this](const char* tag, const char* text) {
            logged.push_back(std::string(tag) + ": " + text);
        });
    }
    void TearDown() override { InconsistencyLog::SetLogSink(m_previous); }

    std::vector<std::string> logged;
    InconsistencyLog log;

private:
    InconsistencyLog::LogSink m_previous;
};

TEST_F(InconsistencyTest, LiveFailuresAreCountedJoinedAndLogged)
{
    // A condition that holds leaves no trace: three calls, count 2.
    log.Record(true, "never seen", false);
    log.Record(false, "BuildingTransaction - incorrect action type", false);
    log.Record(false, "RECEIVED EVENT BY WRONG PLAYER!", false);
    EXPECT_EQ(log.GetCount(), 2);
    EXPECT_STREQ(log.GetText().CStr(),
                 "BuildingTransaction - incorrect action type<br />RECEIVED EVENT BY WRONG PLAYER!");
    EXPECT_EQ(logged, (std::vector<std::string>{"SoftAssert: BuildingTransaction - incorrect action type",
                                                "SoftAssert: RECEIVED EVENT BY WRONG PLAYER!"}));
}

TEST_F(InconsistencyTest, ReplayFailuresAreOnlyCounted)
{
    // The last argument marks a replay: the failure raises the count but reaches neither the text
    // nor the sink.
    log.Record(false, "during the replay", true);
    log.Record(false, "live", false);
    EXPECT_EQ(log.GetCount(), 2);
    EXPECT_STREQ(log.GetText().CStr(), "live");
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(InconsistencyTest, ReportPartsByCountIgnoreAndHands)
{
    const std::string closing = std::string("<br />Please do not continue your game and contact the developers at ") +
                                Zov::kSupportContact + " or send bug report. Thanks.";
    // Errors reported are count minus ignore: 4 with 3 ignored gives 1, while 3 with 3 ignored
    // gives an empty report. The text is not shortened by the ignored number, and its PlayerImage
    // part disappears when it is empty.
    const struct {
        const char* hands;
        int count;
        int ignore;
        const char* text;
        std::string expected;
    } cases[] = {
        {"", 0, 0, "", ""},
        {"", 3, 3, "a<br />b<br />c", ""},
        {"", 4, 3, "a<br />b", "CONSISTENCY CHECK FAILED: <br /><br />loading: Inconsistency errors during game load: 1"
                               "<br />PlayerImage: a<br />b" + closing},
        {"", 2, 0, "", "CONSISTENCY CHECK FAILED: <br /><br />loading: Inconsistency errors during game load: 2" +
                           closing},
        {"Player x - civil hand size inconsistency (2 vs 3) <br />", 0, 0, "",
         "CONSISTENCY CHECK FAILED: <br />Hand: Player x - civil hand size inconsistency (2 vs 3) <br />" + closing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Zov::BuildConsistencyReport(Vesk::String(c.hands), c.count, c.ignore, Vesk::String(c.text)).CStr(),
                  c.expected)
            << c.count << "/" << c.ignore;
}

}  // namespace

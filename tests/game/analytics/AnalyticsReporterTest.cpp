// The game's usage events: the codes and encodings of their parameters, and
// that none carries a name of a person whatever its caller passes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/analytics/AnalyticsReporter.h"
#include "game/session/config/ConfigPlayer.h"

namespace {

using Zov::AnalyticsReporter;

// Catches what the reporter sends and turns each event into one line of text, its name followed by
// key=value pairs. The fixture connects a reporter to this sink before every test, and the tests
// compare the complete list of lines, so a missing, extra or reordered event fails as well as a
// wrong value. The static encoders and the computer mix are checked directly, without passing
// through the sink.
class Sink : public Duv::IAnalytics {
public:
    void OnSessionStart(bool) override {}
    void OnSessionEnd(bool) override {}
    // An event without parameters takes the same path, so its line is the bare name.
    void LogEvent(const char* name) override { LogEventWithParams(name, {}); }
    void LogEventWithParams(const char* name, const Duv::AnalyticsParams& params) override
    {
        std::string line = name;
        for (const auto& [key, value] : params) line += std::string(" ") + key.CStr() + "=" + value.CStr();
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

class AnalyticsReporterTest : public ::testing::Test {
protected:
    // The reporter gets the sink's address, and GoogleTest builds a new fixture for each test, so
    // the lines start out empty every time.
    void SetUp() override { reporter.SetSink(&sink); }
    AnalyticsReporter reporter;
    Sink sink;
};

TEST_F(AnalyticsReporterTest, WithoutASinkNothingIsReported)
{
    // A separate reporter that never gets a sink: both forms of Report have to cope with that, and
    // the fixture's sink must stay untouched.
    AnalyticsReporter unset;
    unset.Report("MM", {{"X", "1"}});
    unset.Report("SYF");
    EXPECT_TRUE(sink.lines.empty());
}

// A profile's name, a login or another user's id never leaves, whatever
// event carries it; a tutorial step goes as its name or as the text spoken
// (the welcome back's greeting too).
TEST_F(AnalyticsReporterTest, NoParameterNamesAPerson)
{
    // PN is dropped and the other two stay. They come out as Color, then Sex, though passed the
    // other way round, so the expected line doesn't follow the caller's order.
    reporter.Report("CPXN", {{"Sex", "F"}, {"Color", "R"}, {"PN", "Ann"}});
    // With its one parameter removed the event itself is still sent, as a bare name.
    reporter.Report("OALOG", {{"AN", "ann_login"}});
    reporter.Report("PI", {{"UID", "42"}});
    reporter.Report("TUTP", {{"step", "Welcome back, Ann! Shall we go on?"}});
    reporter.Report("TUTP", {{"step", "chapter2_build_farm"}});
    // Filtering doesn't catch every id: ID passes here with its value, while UID above is removed.
    reporter.Report("LOO", {{"ID", "9"}});
    EXPECT_EQ((std::vector<std::string>{"CPXN Color=R Sex=F", "OALOG", "PI", "TUTP step=Welcome back, Ann! Shall we go on?",
                                        "TUTP step=chapter2_build_farm", "LOO ID=9"}),
              sink.lines);
}

TEST_F(AnalyticsReporterTest, TheEventsOfTheMenuAndTheProfile)
{
    // One call gives two lines, SYF and then SYNCED; SYR below does the same.
    reporter.Report("SYF");
    reporter.Report("SYR");
    // The second argument is the sex and the third the colour: 1 and 4 give Sex=F and Color=Y. In
    // the next call 7 and 9 have no code of their own, so both become X.
    reporter.LogProfile("PRCRE", 1, 4);
    reporter.LogProfile("UPXO", 7, 9);
    for (const auto& [url, host] : {std::pair{"https://news.example/rulebook/score.php", "news.example"},
                                    std::pair{"https://other.example/", ""}})
        for (const char* code : Zov::AnalyticsReporter::WebPageClosedCodes(url, host)) reporter.Report(code);
    reporter.LogAccountCreated();
    EXPECT_EQ((std::vector<std::string>{"SYF", "SYNCED", "SYR", "SYNCED", "PRCRE Color=Y Sex=F",
                                        "UPXO Color=X Sex=X", "LEX", "NEX", "RBX", "OACRE"}),
              sink.lines);
}

TEST_F(AnalyticsReporterTest, ValueEncodings)
{
    struct Case {
        // A plain function pointer is enough because the encoders are static and share one
        // signature, int to text.
        const char* (*encode)(int);
        int value;
        const char* text;
    };
    // The fallbacks differ from encoder to encoder, also in case: Unknown for an AI level, UNKNOWN
    // for a replay speed, strange for a card set, X for a sex or colour. The comparison is
    // case-sensitive, so merging them would fail here.
    const Case cases[] = {
        {&AnalyticsReporter::GameKindCode, 0, "PP"},      {&AnalyticsReporter::GameKindCode, 4, "CH"},
        {&AnalyticsReporter::GameKindCode, 5, "unknown"}, {&AnalyticsReporter::GameKindCode, 6, ""},
        {&AnalyticsReporter::CardSetCode, 3, "M"},        {&AnalyticsReporter::CardSetCode, 4, "strange"},
        {&AnalyticsReporter::AiLevelName, 3, "Beginner"}, {&AnalyticsReporter::AiLevelName, -1, "Unknown"},
        {&AnalyticsReporter::SexCode, 1, "F"},            {&AnalyticsReporter::SexCode, 2, "X"},
        {&AnalyticsReporter::ColourCode, 1, "R"},         {&AnalyticsReporter::ColourCode, 0, "X"},
        {&AnalyticsReporter::ReplaySpeedName, 3, "medium_info"}, {&AnalyticsReporter::ReplaySpeedName, 5, "UNKNOWN"},
        {&AnalyticsReporter::TurnNotificationName, 2, "none"}, {&AnalyticsReporter::TurnNotificationName, 3, "UNKNOWN"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.text, c.encode(c.value)) << c.value;
}

TEST_F(AnalyticsReporterTest, TheComputerMixListsEasyThenMediumThenHard)
{
    auto seat = [](bool easy, bool medium, bool hard) {
        return Zov::ConfigPlayerRef(new Zov::ConfigPlayer("x", false, 0, Vesk::String(""), 0, false, false, easy, medium,
                                                          hard, 0, nullptr));
    };
    // Seats in the order hard, easy, none, easy give EEH: one letter per computer seat, sorted by
    // level and not by seat, and nothing for the seat without a level.
    const std::vector<Zov::ConfigPlayerRef> seats = {seat(false, false, true), seat(true, false, false),
                                                     seat(false, false, false), seat(true, false, false)};
    // These are borrowed pointers; the references in seats keep the players alive until the mix
    // has been read.
    std::vector<const Zov::ConfigPlayer*> players;
    for (const auto& s : seats) players.push_back(s.Get());
    EXPECT_EQ(Vesk::String("EEH"), AnalyticsReporter::AiMix(players));
    EXPECT_EQ(Vesk::String(""), AnalyticsReporter::AiMix({}));
}

}  // namespace

// The final ranking by culture (ties share a place, session order within a
// tie) and the game-over log and trace, resigned players last.
#include "game/session/states/EndOfGame.h"
#include "tests/game/session/EndRulesSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

// Runs the end-of-game state on staged boards and compares the final order, the log lines and the
// trace lines it writes. Rank does the work: it notes how long the log and the trace are, shows
// the final results and returns the order as seat numbers. Results and Trace then read from those
// noted positions, so they are meaningful only after Rank has run.
class FinalResultsTest : public EndRulesTest {
protected:
    void SetUp() override { presenter.closeDialogs = true; }
    std::string Name(int seat) { return P(seat).GetName().CStr(); }
    // Ranks the seated players; answers the final order as seats.
    std::vector<int> Rank()
    {
        Vesk::RefPtr<GameSession::EndOfGame> state(new GameSession::EndOfGame(session.Get()));
        // This context is the "5 0 -1" at the start of each expected trace line.
        session->GetTrace().SetContext(GameTrace::kScoringAge, 0, -1);
        // Both positions must be taken before the results are shown, or the new lines would be
        // skipped.
        m_log = LogCount();
        m_trace = TraceCount();
        state->ShowFinalResults();
        std::vector<int> seats;
        for (Player* p : state->GetFinalOrder()) seats.push_back(p->GetSeatIndex());
        return seats;
    }
    // Skips the game-over heading and the empty line after it, so the first entry is the first
    // player result.
    std::vector<std::string> Results() { return LogFrom(m_log + 2); }
    std::vector<std::string> Trace() { return TraceFrom(m_trace); }

    int m_log = 0;
    int m_trace = 0;
};

struct ResultCase {
    // Culture by seat; its length is also the number of players.
    std::vector<int> culture;
    // Seats from first to last, with tied seats in session order.
    std::vector<int> order;
    // Lines as "place:seats:culture" (one seat: a plain line, several: shared).
    std::vector<std::string> lines;
    // After EOG_ORDER come the place, how many others share it, 0 and the culture. A tie of four
    // at 30 gives "1 3 0 30" for each seat.
    std::vector<std::string> trace;
};

class FinalOrderTest : public FinalResultsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(FinalOrderTest, PlacesAreSharedByEqualCulture)
{
    const ResultCase& c = GetParam();
    PlainBoards(int(c.culture.size()));
    for (size_t seat = 0; seat < c.culture.size(); ++seat) Board(int(seat)).culture = c.culture[seat];
    EXPECT_EQ(Rank(), c.order);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) {
        // "place:seats:culture"
        const size_t a = line.find(':'), b = line.rfind(':');
        // For "2:02:42" the colons are at 1 and 4, which gives place 2, seats "02" and culture 42.
        // Each seat is a single digit, read as one character.
        const std::string place = line.substr(0, a), seats = line.substr(a + 1, b - a - 1), culture = line.substr(b + 1);
        if (seats.size() == 1) {
            expected.push_back("log-player-result|" + Name(seats[0] - '0') + "|" + place + "|" + culture);
            continue;
        }
        std::string names;
        for (size_t i = 0; i < seats.size(); ++i) names += (i ? ", " : "") + Name(seats[i] - '0');
        // The shared line has its fields in another order than the plain one: place and culture
        // come first, the names last.
        expected.push_back("log-player-result-shared|" + place + "|" + culture + "|" + names);
    }
    EXPECT_EQ(Results(), expected);
    EXPECT_EQ(Trace(), c.trace);
}

// The cases are a tie for first, a tie behind the winner, everybody level and nobody level. A
// shared place uses up the ones after it: 50, 50, 42 gives places 1, 1 and 3.
INSTANTIATE_TEST_SUITE_P(
    Cultures, FinalOrderTest,
    ::testing::Values(
        ResultCase{{50, 50, 42},
                   {0, 1, 2},
                   {"1:01:50", "3:2:42"},
                   {"5 0 -1 0 EOG_ORDER 1 1 0 50", "5 0 -1 1 EOG_ORDER 1 1 0 50", "5 0 -1 2 EOG_ORDER 3 0 0 42"}},
        ResultCase{{42, 60, 42},
                   {1, 0, 2},
                   {"1:1:60", "2:02:42"},
                   {"5 0 -1 1 EOG_ORDER 1 0 0 60", "5 0 -1 0 EOG_ORDER 2 1 0 42", "5 0 -1 2 EOG_ORDER 2 1 0 42"}},
        ResultCase{{30, 30, 30, 30},
                   {0, 1, 2, 3},
                   {"1:0123:30"},
                   {"5 0 -1 0 EOG_ORDER 1 3 0 30", "5 0 -1 1 EOG_ORDER 1 3 0 30", "5 0 -1 2 EOG_ORDER 1 3 0 30",
                    "5 0 -1 3 EOG_ORDER 1 3 0 30"}},
        ResultCase{{10, 20, 30, 40},
                   {3, 2, 1, 0},
                   {"1:3:40", "2:2:30", "3:1:20", "4:0:10"},
                   {"5 0 -1 3 EOG_ORDER 1 0 0 40", "5 0 -1 2 EOG_ORDER 2 0 0 30", "5 0 -1 1 EOG_ORDER 3 0 0 20",
                    "5 0 -1 0 EOG_ORDER 4 0 0 10"}}));

TEST_F(FinalResultsTest, TheLogOpensWithTheGameOverHeadingOneLevelOut)
{
    PlainBoards(2);
    // Two levels in, so the heading has a level to step out of: it is expected at 1 and the
    // results at 2.
    session->GetGameLog().IncreaseIndent();
    session->GetGameLog().IncreaseIndent();
    Rank();
    const auto& lines = session->GetGameLog().GetLines();
    // Heading, empty line and first result must exist before they are indexed below.
    ASSERT_GE(lines.size(), size_t(m_log + 3));
    EXPECT_STREQ(lines[size_t(m_log)].text.CStr(), "<div color='ffffff'>log-game-over</div>");
    EXPECT_EQ(lines[size_t(m_log)].indent, 1);
    EXPECT_STREQ(lines[size_t(m_log + 1)].text.CStr(), "");
    EXPECT_EQ(lines[size_t(m_log + 2)].indent, 2);
}

// The age is set before each resignation, so seat 1 leaves in age 1 and seat 2 in age 2. Neither
// is in the final order, which holds seat 0 alone, but both get a log line and a trace line after
// it.
TEST_F(FinalResultsTest, ResignedPlayersFollowTheLatestFirstWithTheirAge)
{
    PlainBoards(3);
    session->SetAge(1);
    session->ResignPlayer(&P(1));
    session->SetAge(2);
    session->ResignPlayer(&P(2));
    Board(0).culture = 12;
    session->SetTurnPlayer(&P(0));
    EXPECT_EQ(Rank(), (std::vector<int>{0}));
    const std::string p0 = Name(0), p1 = Name(1), p2 = Name(2);
    EXPECT_EQ(Results(), (std::vector<std::string>{"log-player-result|" + p0 + "|1|12",
                                                   "log-player-result-resigned|" + p2 + "|age2",
                                                   "log-player-result-resigned|" + p1 + "|age1"}));
    // Players still in the game + the order of resignation, 0, the age left in, 0.
    const std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), 3u);
    // Seat 2 resigned second. With one player left and resignations counted from 0, that is 1 + 1
    // = 2, then its age 2; seat 1 gives 1 + 0 = 1 and age 1.
    EXPECT_NE(trace[1].find("EOG_ORDER 2 0 2 0"), std::string::npos) << trace[1];
    EXPECT_NE(trace[2].find("EOG_ORDER 1 0 1 0"), std::string::npos) << trace[2];
}

}  // namespace
}  // namespace sessiontest

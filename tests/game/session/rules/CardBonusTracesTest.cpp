// The bonus traces of leaders, wonders and pacts for a scripted sequence,
// compared with lines written by hand: the received part of a food or
// resource bonus, ROMAN_ROADS by age, the pacts' two sides, and the colony
// feat that two rows advance every time they run.
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

// Pins down, line by line, what the bonus rows of a session write to its trace. A test sets up the
// boards of a two-player game, calls the session's trace methods through Run and compares the
// added lines with expected strings. A line opens with the three numbers of the trace context,
// then come the seat, the row's name and its values. In the food and resource rows the last value
// is the part received: the bonus less the amount passed to the call, and not below zero.
class CardBonusTracesTest : public TurnTest {
protected:
    void SetUp() override
    {
        SetUpGame(2);
        session->SetRound(2);
        session->SetAge(1);
        // These three numbers open the expected lines, so "1 2 0" stays in front even where a test
        // later moves the session to another age with SetAge.
        session->GetTrace().SetContext(1, 2, 0);
    }
    // Cuts the trace at the line count taken before the call, so lines from an earlier run in the
    // same test stay out of the comparison. Several trace calls in one callback come back as one
    // list, in the order written.
    std::vector<std::string> Run(const std::function<void()>& traces)
    {
        const int first = session->GetTrace().GetLineCount();
        traces();
        return TraceFrom(first);
    }
    const MilitaryCardDefinition* Colony(const char* id)
    {
        return MilitaryCard(std::string("{id: ") + id + ", age: 1, type: N, statId: 400}");
    }
};

TEST_F(CardBonusTracesTest, UmbrevaCountsOnlyWhatProductionCouldPlace)
{
    SetLeader(1, Leader("UMBREVA"));
    PlayerImage& board = Board(1);
    board.AddCardToHand(Tech("IRRIGATION", "farm", 1, "F: 2"), false, -1);
    board.AddCardToHand(Leader("BRESKO"), false, -1);
    board.AddCardToHand(Wonder("PYRAMIDS"), false, -1);
    // Both rows have a bonus of 1 but different amounts passed in. Food has 3, so 1 - 3 stops at 0
    // received; resources have 0, so the whole 1 is received.
    EXPECT_EQ(Run([&] {
                  session->TraceFoodBonuses(board, 3);
                  session->TraceResourceBonuses(board, 0);
              }),
              (std::vector<std::string>{"1 2 0 1 UMVE_FOOD 1 0", "1 2 0 1 UMVE_RES 1 1"}));
}

// The culture rows that count buildings on one board: labs I x2 and III x1,
// libraries II x1, theaters I x3, temples A x1, arenas II x2.
TEST_F(CardBonusTracesTest, LeadersCultureRowsCountTheBuildingsOfTheBoard)
{
    // The third argument is the number of buildings on the card. PHILOSOPHY gets none and so is
    // missing from the counts above.
    Place(0, Tech("PHILOSOPHY", "lab", 0), 0);
    Place(0, Tech("ALCHEMY", "lab", 1), 2);
    Place(0, Tech("COMPUTERS", "lab", 3), 1);
    Place(0, Tech("PRINTING_PRESS", "library", 2), 1);
    Place(0, Tech("DRAMA", "theater", 1), 3);
    Place(0, Tech("RELIGION", "temple", 0), 1);
    Place(0, Tech("TEAM_SPORTS", "arena", 2), 2);
    // OMBAR_CULT is 2 x 1 + 1 x 3 = 5, the labs' ages added up. In SERNU_CULT the five numbers
    // after the first add up to 10, so the leading 5 is not their sum; it equals the number of
    // building kinds present.
    const struct {
        const char* leader;
        const char* line;
    } cases[] = {
        {"OSPERIN_TRASKELL", "TRASO_CULT 2"},       // 2 x min(1 library, 3 theaters)
        {"LODVAN_KORMAVEL_GROMPEL", "GROMPEL_CULT 3"},
        {"OMBAR_TALKUNE", "OMBAR_CULT 5"},          // 2 x I + 1 x III
        {"FORNAVEL", "FORVU_CULT 4 3 1"},
        {"YORL_DRAVOK", "DROVI_CULT 3 1 2"},        // theater age I + library age II
        {"PRADOLET", "PRADU_CULT 4"},
        {"MERVIDO_SODREVAL", "SODRI_CULT 2"},
        {"ESTRIVA_LOSKENDE", "LOSKENDE_CULT 3 0 3"}, // no mine with buildings, lab age III
        {"SERRAVIN", "SERNU_CULT 5 3 1 1 3 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leader);
        // Replaces the leader of the previous case, so a single leader's row is expected each
        // time.
        Board(0).leader = Leader(c.leader);
        EXPECT_EQ(Run([&] { session->TraceCultureBonuses(Board(0)); }),
                  (std::vector<std::string>{std::string("1 2 0 0 ") + c.line}));
    }
}

TEST_F(CardBonusTracesTest, RomanRoadsGiveResourcesScienceThenCultureByAge)
{
    AddWonder(0, Wonder("ROMAN_ROADS"));
    PlayerImage& board = Board(0);
    // The same three calls run in each age. Each list below has one line, so the two calls that
    // give nothing in that age write no row at all, not a row with zero.
    auto all = [&] {
        session->TraceResourceBonuses(board, 0);
        session->TraceScienceBonuses(board);
        session->TraceCultureBonuses(board);
    };
    session->SetAge(1);
    EXPECT_EQ(Run(all), (std::vector<std::string>{"1 2 0 0 RR_RES 1 1"}));
    session->SetAge(2);
    EXPECT_EQ(Run(all), (std::vector<std::string>{"1 2 0 0 RR_SCI 1"}));
    session->SetAge(3);
    EXPECT_EQ(Run(all), (std::vector<std::string>{"1 2 0 0 RR_CULT 1"}));
}

TEST_F(CardBonusTracesTest, ColoniesAdvanceTheFeatEveryTimeTheTraceRuns)
{
    SetLeader(1, Leader("TORBIS_FELNOR"));
    AddWonder(1, Wonder("SUEZ", 2));
    PlayerImage& board = Board(1);
    board.colonies = {Colony("NEW_LANDS"), Colony("FAR_ISLES")};
    EXPECT_EQ(Run([&] { session->TraceCultureBonuses(board); }), (std::vector<std::string>{"1 2 0 1 FELNOR_CULT 3"}));
    EXPECT_EQ(P(1).GetColonyCountB(), 3);
    // Run for its side effect: the culture row adds its 3 again and counter B goes from 3 to 6.
    // Tracing the same board once more than needed therefore changes the game's counters, not just
    // the trace.
    session->TraceCultureBonuses(board);
    EXPECT_EQ(P(1).GetColonyCountB(), 6);
    // The bonus of 2 less the 1 passed in leaves 1 received, yet counter A stands at 2 afterwards:
    // it follows the full bonus, not the received part.
    EXPECT_EQ(Run([&] { session->TraceResourceBonuses(board, 1); }), (std::vector<std::string>{"1 2 0 1 SUEZ_RES 2 1"}));
    EXPECT_EQ(P(1).GetColonyCountA(), 2);
}

TEST_F(CardBonusTracesTest, PactsAreTracedForBothPartners)
{
    const MilitaryCardDefinition* trade = MilitaryCard("{id: INTERNATIONAL_TRADE_AGREEMENT, age: 2, type: P, statId: 81}");
    const MilitaryCardDefinition* peace = MilitaryCard("{id: PEACE_TREATY, age: 1, type: P, statId: 82}");
    const MilitaryCardDefinition* supremacy = MilitaryCard("{id: ACCEPTANCE_OF_SUPREMACY, age: 2, type: P, statId: 83}");
    // Both boards hold the same pacts with the partners in the same order, and that order decides
    // the sides. In the trade agreement the first partner gets the resource and the second the
    // food; in ACCEPTANCE_OF_SUPREMACY the first gains the 1 that the second loses.
    for (int seat = 0; seat < 2; ++seat) {
        Board(seat).AddPact(trade, &P(0), &P(1), &P(0));
        Board(seat).AddPact(peace, &P(0), &P(1), &P(0));
        Board(seat).AddPact(supremacy, &P(1), &P(0), &P(1));
    }
    // Seat 0 has an empty blue bank, yet PC_ITA_R is expected as 1 1: the received part comes from
    // the amount passed in, not from the bank.
    Banks(0, 0, 17, 0);
    // The seat doubles as the food amount, so seat 1 receives 1 - 1 = 0. The supremacy row comes
    // before the trade row although that pact was added last, so rows do not follow the order of
    // AddPact.
    EXPECT_EQ(Run([&] {
                  for (int seat = 0; seat < 2; ++seat) {
                      session->TraceFoodBonuses(Board(seat), seat);
                      session->TraceResourceBonuses(Board(seat), 0);
                      session->TraceCultureBonuses(Board(seat));
                  }
              }),
              (std::vector<std::string>{"1 2 0 0 PC_AOS_R -1 0", "1 2 0 0 PC_ITA_R 1 1", "1 2 0 0 PC_PT_C 1",
                                        "1 2 0 1 PC_ITA_F 1 0", "1 2 0 1 PC_AOS_R 1 1", "1 2 0 1 PC_PT_C 1"}));
}

TEST_F(CardBonusTracesTest, ScienceLeadersAndMachuPicchu)
{
    const CardDefinition* labs[] = {Tech("PHILOSOPHY", "lab", 0, "S: 1"), Tech("ALCHEMY", "lab", 1, "S: 2")};
    Place(0, labs[0], 2);
    Place(0, labs[1], 1);
    Place(0, Tech("PRINTING_PRESS", "library", 2, "S: 1, C: 1"), 1);
    // OMBAR_SCI is -3, which matches the three lab buildings; their science would be 2 x 1 + 1 x 2
    // = 4. OMBAR_CULT is 2 x 0 + 1 x 1 = 1.
    SetLeader(0, Leader("OMBAR_TALKUNE"));
    Place(1, Tech("IRRIGATION", "farm", 1, "F: 2"), 1);
    Place(1, Tech("BRONZE", "mine", 0, "R: 1"), 1);
    AddWonder(1, Wonder("MACHU_PICCHU"));
    SetLeader(1, Leader("TASMIRO_DA_JOLBREK"));
    // TASMO_SCI 0 shows that this row is written even when it gives nothing. MACP_FOOD has the
    // farm's 2, of which 2 - 1 = 1 is received.
    EXPECT_EQ(Run([&] {
                  session->TraceScienceBonuses(Board(0));
                  session->TraceCultureBonuses(Board(0));
                  session->TraceScienceBonuses(Board(1));
                  session->TraceFoodBonuses(Board(1), 1);
                  session->TraceResourceBonuses(Board(1), 0);
              }),
              (std::vector<std::string>{"1 2 0 0 OMBAR_SCI -3", "1 2 0 0 OMBAR_CULT 1", "1 2 0 1 TASMO_SCI 0",
                                        "1 2 0 1 MACP_FOOD 2 1", "1 2 0 1 MACP_RES 1 1"}));
}

}  // namespace
}  // namespace sessionturn

// The dictator scenario: the tribute of every weaker player by the strength
// gap, the strength bonus when someone is as strong, and the dialog that
// shows exactly the lines logged.
#include "game/rules/cards/CardIds.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/EndRulesSupport.h"

namespace sessiontest {
namespace {

using namespace Zov;

// SetUpDictator must run before Stores, which finds the token slots through the two card pointers
// stored there. The pointers are null until then.
class DictatorTest : public EndRulesTest {
protected:
    // Seat 0 rules; every seat has two food, two resources, 5 science, 10
    // culture and 3 yellow tokens to lose.
    void SetUpDictator(const std::vector<int>& strengths)
    {
        PlainBoards(int(strengths.size()));
        Board(0).SetLeader(Card(CardIds::DICTATOR, "P", 0));
        // All seats share these two definitions, so one pointer finds the matching slot on every
        // board.
        const CardDefinition* farm = Card("AGRICULTURE", "farm", 0, ", effect: {F: 1}");
        const CardDefinition* mine = Card("BRONZE", "mine", 0, ", effect: {R: 1}");
        for (int seat = 0; seat < int(strengths.size()); ++seat) {
            Develop(seat, farm, 1);
            // The slot is there only once the card has been developed, so the tokens come after
            // Develop.
            Board(seat).GetTechSlot(farm)->tokens = 2;
            Develop(seat, mine, 1);
            Board(seat).GetTechSlot(mine)->tokens = 2;
            Board(seat).science = 5;
            Board(seat).culture = 10;
            Board(seat).yellowBank = 3;
            // Strength is written straight to the board, so a test names the gaps directly without
            // building armies.
            Board(seat).strength = strengths[size_t(seat)];
        }
        m_farm = farm;
        m_mine = mine;
    }
    // What a seat has left: food tokens, resource tokens, science, culture, yellow tokens.
    std::vector<int> Stores(int seat)
    {
        PlayerImage& b = Board(seat);
        return {b.GetTechSlot(m_farm)->tokens, b.GetTechSlot(m_mine)->tokens, b.science, b.culture, b.yellowBank};
    }
    std::string Name(int seat) { return P(seat).GetName().CStr(); }

    const CardDefinition* m_farm = nullptr;
    const CardDefinition* m_mine = nullptr;
};

TEST_F(DictatorTest, TheStrongestTakesATributeThatGrowsWithTheGap)
{
    // The gaps to seat 0 are 1, 4 and 8. Losses add up with the gap: 1 food, then 1 resource, 1
    // science, 3 culture and 1 yellow token.
    SetUpDictator({10, 9, 6, 2});
    const int log = LogCount();
    session->ApplyDictatorScenario();
    EXPECT_EQ(Stores(1), (std::vector<int>{1, 2, 5, 10, 3}));
    EXPECT_EQ(Stores(2), (std::vector<int>{1, 1, 4, 7, 3}));
    EXPECT_EQ(Stores(3), (std::vector<int>{1, 1, 4, 7, 2}));
    // The dictator's own stores stay the same: what the others lose is not handed to him.
    EXPECT_EQ(Stores(0), (std::vector<int>{2, 2, 5, 10, 3}));
    // After the heading there is one line for each weaker player, with the gap and the text of the
    // furthest step reached. A gap of 8 is logged as 8 although the losses end at the fifth step.
    EXPECT_EQ(LogFrom(log), (std::vector<std::string>{
                                "scenario-dictator-all-weaker|" + Name(0),
                                "scenario-dictator-weaker|" + Name(1) + "|1 scenario-dictator-food|" + Name(1),
                                "scenario-dictator-weaker|" + Name(2) + "|4 scenario-dictator-cult|" + Name(2),
                                "scenario-dictator-weaker|" + Name(3) + "|8 scenario-dictator-yellow|" + Name(3),
                            }));
    // The bonus belongs to the other outcome, when someone is as strong, so it stays at 0 here.
    EXPECT_EQ(P(0).GetDictatorStrength(), 0);
}

// The strength gap, the text key expected in the log, and what seat 1 has left in the order that
// Stores returns it.
struct GapCase {
    int gap;
    const char* text;
    std::vector<int> left;
};

class TributeTest : public DictatorTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(TributeTest, EachStepAddsALoss)
{
    const GapCase& c = GetParam();
    // Seat 1 is placed below a dictator of 12, so the largest gap of 11 still leaves it a strength
    // of 1.
    SetUpDictator({12, 12 - c.gap});
    const int log = LogCount();
    session->ApplyDictatorScenario();
    EXPECT_EQ(Stores(1), c.left);
    // The heading and one tribute line. The size is asserted first because the next check reads
    // the second line.
    ASSERT_EQ(LogFrom(log).size(), 2u);
    EXPECT_NE(LogFrom(log)[1].find(c.text), std::string::npos) << LogFrom(log)[1];
}

// Each row keeps the losses of the row before and adds one more. Gap 11 leaves the same as gap 5,
// which shows that the fifth step is the last.
INSTANTIATE_TEST_SUITE_P(Gaps, TributeTest,
                         ::testing::Values(GapCase{1, "scenario-dictator-food", {1, 2, 5, 10, 3}},
                                           GapCase{2, "scenario-dictator-res", {1, 1, 5, 10, 3}},
                                           GapCase{3, "scenario-dictator-sci", {1, 1, 4, 10, 3}},
                                           GapCase{4, "scenario-dictator-cult", {1, 1, 4, 7, 3}},
                                           GapCase{5, "scenario-dictator-yellow", {1, 1, 4, 7, 2}},
                                           GapCase{11, "scenario-dictator-yellow", {1, 1, 4, 7, 2}}));

TEST_F(DictatorTest, AnEmptyYellowBankStillGetsTheYellowText)
{
    SetUpDictator({9, 1});
    // A gap of 8 reaches the yellow step, but there is no token to take. The bank must stay at 0
    // rather than go to -1, and the text follows the gap, not what was really lost.
    Board(1).yellowBank = 0;
    const int log = LogCount();
    session->ApplyDictatorScenario();
    EXPECT_EQ(Board(1).yellowBank, 0);
    EXPECT_NE(LogFrom(log)[1].find("scenario-dictator-yellow"), std::string::npos);
}

TEST_F(DictatorTest, AnyoneAsStrongRaisesTheDictatorsBonusByTheAge)
{
    SetUpDictator({8, 3, 8});
    session->SetAge(2);
    // Starting from 1 shows that the age is added to the bonus and does not replace it: 1 + 2 = 3.
    P(0).SetDictatorStrength(1);
    const int log = LogCount();
    session->ApplyDictatorScenario();
    EXPECT_EQ(P(0).GetDictatorStrength(), 3);
    // Seat 1 is 5 weaker and would lose everything on the list, but one equal player is enough to
    // cancel the tribute for all.
    EXPECT_EQ(Stores(1), (std::vector<int>{2, 2, 5, 10, 3}));
    const std::vector<std::string> lines = LogFrom(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "scenario-dictator-some-strong|" + Name(0) + "|" + Name(2));
    // A search with rfind from position 0 can only match at the start of the line. It pins the
    // amount added, 2, and the new bonus, 3; the rest of the line is left open.
    EXPECT_EQ(lines[1].rfind("scenario-dictator-strength|2|3|", 0), 0u) << lines[1];
}

TEST_F(DictatorTest, InAgeAZeroIsAddedAndTheLinesAreWrittenAllTheSame)
{
    // One seat is equal and one is stronger. Both count as strong enough, and both are named in a
    // single line, joined by a comma.
    SetUpDictator({4, 4, 9});
    const int log = LogCount();
    session->ApplyDictatorScenario();
    EXPECT_EQ(P(0).GetDictatorStrength(), 0);
    EXPECT_EQ(LogFrom(log)[0], "scenario-dictator-some-strong|" + Name(0) + "|" + Name(1) + ", " + Name(2));
}

TEST_F(DictatorTest, TheDialogShowsExactlyTheLinesLoggedOverTheSuspendedTurn)
{
    SetUpDictator({7, 5});
    Flow::BeginPlayerTurn(*session);
    session->FindPoliticsAndActions()->SetPhase(GameSession::PoliticsAndActions::Actions, false, false);
    // This line gives the indent of the surrounding turn, which the checks at the end compare with
    // through the index just before the logged lines.
    session->GetGameLog().AddLine(Vesk::String("before"));
    const int log = LogCount();
    session->ApplyDictatorScenario();
    // Asserted before the cast below, which does not check the type of the state itself.
    ASSERT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    InfoDialog* dialog = static_cast<GameSession::ShowInfoDialogState*>(session->GetCurrentState())->GetDialog();
    EXPECT_EQ(dialog->GetKind(), InfoDialog::Dictator);
    // Only the dictator himself is listed as a player of the dialog.
    EXPECT_EQ(dialog->players, (std::vector<Player*>{&P(0)}));
    // The lines as one mark-up text: the deeper line behind an invisible spacer.
    const std::vector<std::string> logged = LogFrom(log);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(std::string(dialog->text.CStr()),
              logged[0] + "<br /><div color='00000000'>.   </div>" + logged[1]);
    // In the actions phase the lines stand one level deeper, and the level comes back.
    const auto& lines = session->GetGameLog().GetLines();
    EXPECT_EQ(lines[size_t(log)].indent, lines[size_t(log) - 1].indent + 1);
    EXPECT_EQ(lines[size_t(log) + 1].indent, lines[size_t(log) - 1].indent + 2);
    // The log must return to its old indent, or whatever the turn logs next would stand too deep.
    EXPECT_EQ(session->GetGameLog().GetIndent(), lines[size_t(log) - 1].indent);
}

TEST_F(DictatorTest, NothingHappensWithoutTheLeader)
{
    SetUpDictator({10, 1});
    // The gap of 9 would cost seat 1 something of everything, so only the change of leader can
    // explain its untouched stores.
    Board(0).SetLeader(Card("OTHER_LEADER", "P", 0));
    const int log = LogCount();
    session->ApplyDictatorScenario();
    EXPECT_EQ(LogCount(), log);
    EXPECT_EQ(Stores(1), (std::vector<int>{2, 2, 5, 10, 3}));
    // No turn was begun in this test, so a null state means that no dialog was pushed.
    EXPECT_EQ(session->GetCurrentState(), nullptr);
}

}  // namespace
}  // namespace sessiontest

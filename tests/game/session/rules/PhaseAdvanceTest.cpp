// The next sub-phase after a decision: the leaders' turn-start choices by
// rules version, the second political action by the before-turn rule, the
// questions that keep the state in the events evaluation, and the scoring
// of a completed age III wonder.
#include "game/session/states/ShowInfoDialogState.h"
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

using namespace Zov;

// Puts a running turn into a chosen sub-phase, hands AdvancePhase an empty record and checks where
// the state lands and who decides next. The table covers transitions that depend on leader, rules
// version and queued questions; the single tests cover pending answers, the politics header and
// wonder scoring. Both kinds share Start, which fixes the before-turn rule and the version before
// the turn begins. Leaders, questions and the starting sub-phase have to be in place before
// AdvancePhase is called, since it chooses from them.
struct AdvanceCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    int subPhase;
    int turnStartPhase;
    // An empty string leaves the seat without a leader.
    const char* leader;
    int version;
    bool eventsBeforeTurn;
    // Passed on as AdvancePhase's last argument; the pass row sets it, and the second political
    // action is then skipped despite the leader.
    bool fromOutside;
    int questionsForSeat;  // -1: nobody has questions
    int expectedPhase;
    int expectedDeciding;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const AdvanceCase& c) { return out << c.name; }

class PhaseAdvanceTest : public TurnTest, public ::testing::WithParamInterface<AdvanceCase> {
protected:
    void SetUp() override { presenter.closeDialogs = true; }
    Phase& Start(int version, bool eventsBeforeTurn)
    {
        config->eventsResolvedBeforePlayerTurn = eventsBeforeTurn;
        SetUpGame(3, version);
        session->SetRound(3);
        for (int seat = 0; seat < 3; ++seat) Banks(seat, 12, 12, 1);
        return BeginTurn(0);
    }
    void AskToLoseAWorker(int seat)
    {
        // The question carries no card; for these tests it matters just that something is queued
        // for the seat.
        P(seat).AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::LosePopulation, nullptr), false);
    }
};

TEST_P(PhaseAdvanceTest, ChoosesTheNextSubPhase)
{
    const AdvanceCase c = GetParam();
    Phase& state = Start(c.version, c.eventsBeforeTurn);
    if (*c.leader) SetLeader(0, Leader(c.leader));
    if (c.questionsForSeat >= 0) AskToLoseAWorker(c.questionsForSeat);
    state.SetTurnStartPhase(c.turnStartPhase);
    state.SetPhase(c.subPhase, false, false);
    TransactionRef record(new Transaction());
    // Seat 0 is the one advancing in each row, even when the questions belong to another seat.
    state.AdvancePhase(&P(0), record.Get(), c.fromOutside);
    EXPECT_EQ(state.GetSubPhase(), c.expectedPhase);
    EXPECT_EQ(state.GetDecidingPlayer(), &P(c.expectedDeciding));
    // The choice travels in the record, so an undo restores the sub-phase.
    EXPECT_EQ(P(0).GetUndoCount(), 1);
    // The record went in empty, so the undo step counted above comes from AdvancePhase applying
    // it; taking it back must return to the row's starting sub-phase.
    P(0).Undo();
    EXPECT_EQ(state.GetSubPhase(), c.subPhase);
}

constexpr int kNewest = kNewestRulesVersion;

// Rows are best read in pairs that differ in little. A VAUDREL_QUENDRAS leader goes to
// SecondPolitics, but with a question queued for seat 2 the state stays in EventsEvaluation and
// seat 2 decides. Under the before-turn rule seat 0's own question still holds the state, while
// one for seat 1 does not and seat 0 goes on to Actions.
INSTANTIATE_TEST_SUITE_P(
    Table, PhaseAdvanceTest,
    ::testing::Values(
        AdvanceCase{"PoliticsToActions", 5, 5, "", kNewest, false, false, -1, Phase::Actions, 0},
        AdvanceCase{"SecondActionAtOnceBeforeTurns", 5, 5, "VAUDREL_QUENDRAS", kNewest, true, false, -1,
                    Phase::SecondPolitics, 0},
        AdvanceCase{"SecondActionAfterQuestions", 5, 5, "VAUDREL_QUENDRAS_2", kNewest, false, false, -1,
                    Phase::SecondPolitics, 0},
        AdvanceCase{"PassSkipsTheSecondAction", 5, 5, "VAUDREL_QUENDRAS", kNewest, false, true, -1, Phase::Actions, 0},
        AdvanceCase{"SecondActionWaitsForAnotherPlayersQuestions", 5, 5, "VAUDREL_QUENDRAS", kNewest, false, false, 2,
                    Phase::EventsEvaluation, 2},
        AdvanceCase{"QuestionsOfTheNextPlayer", 5, 5, "", kNewest, false, false, 1, Phase::EventsEvaluation, 1},
        AdvanceCase{"OwnQuestionsUnderTheBeforeTurnRule", 9, 5, "", kNewest, true, false, 0, Phase::EventsEvaluation,
                    0},
        AdvanceCase{"OthersQuestionsWaitUnderTheBeforeTurnRule", 9, 5, "", kNewest, true, false, 1, Phase::Actions, 0},
        AdvanceCase{"DravokChoosesAfterTheAgreementInOldGames", 2, 2, "YORL_DRAVOK", 300, false, false, -1,
                    Phase::DravokChoice, 0},
        AdvanceCase{"DravokNoLongerAfterTheAgreement", 2, 2, "YORL_DRAVOK", 352, false, false, -1, Phase::Politics, 0},
        AdvanceCase{"PradoletChoosesAfterTheAgreementInOldGames", 2, 2, "PRADOLET", 300, false, false, -1,
                    Phase::PradoletChoice, 0},
        AdvanceCase{"PradoletNotBefore286", 2, 2, "PRADOLET", 285, false, false, -1, Phase::Politics, 0},
        AdvanceCase{"PradoletNoLongerAfterTheAgreement", 2, 2, "PRADOLET", 352, false, false, -1, Phase::Politics, 0},
        AdvanceCase{"ALeadersChoiceMadeGoesToPolitics", 3, 5, "YORL_DRAVOK", kNewest, false, false, -1,
                    Phase::Politics, 0}),
    [](const ::testing::TestParamInfo<AdvanceCase>& info) { return std::string(info.param.name); });

// A suite may not mix TEST_F and TEST_P, hence the separate class. GetParam must not be called in
// these tests, as they have no parameter.
class PhaseAdvanceRulesTest : public PhaseAdvanceTest {};

TEST_F(PhaseAdvanceRulesTest, AnAnsweredLeadersChoiceLeadsToAPendingAgreementQuestion)
{
    Phase& state = Start(kNewestRulesVersion, false);
    const MilitaryCardDefinition* agreement = MilitaryCard("{id: INTERNATIONAL_AGREEMENT, age: 2, type: E}");
    // The queued agreement makes the difference: the table's last row, a leader's choice with no
    // question waiting, ends in Politics.
    P(0).AddUnresolvedAction(new UnresolvedAction(UnresolvedAction::Event, agreement), false);
    state.SetPhase(Phase::DravokChoice, false, false);
    TransactionRef record(new Transaction());
    state.AdvancePhase(&P(0), record.Get(), false);
    EXPECT_EQ(state.GetSubPhase(), Phase::InternationalAgreement);
}

TEST_F(PhaseAdvanceRulesTest, AnAnswerWithAnotherStepKeepsTheStateWaiting)
{
    Phase& state = Start(kNewestRulesVersion, false);
    const MilitaryCardDefinition* raid = MilitaryCard("{id: RAID_2, age: 2, type: A}");
    UnresolvedActionRef loot(new UnresolvedAction(UnresolvedAction::AggressionLoot, raid, &P(0), &P(1), 0));
    state.SetPhase(Phase::PendingAnswer, false, false);
    // The state looks at this question to decide whether the answer was the last one, so it is set
    // together with the sub-phase.
    state.SetPendingQuestion(loot.Get());
    TransactionRef record(new Transaction());
    state.AdvancePhase(&P(0), record.Get(), false);
    EXPECT_EQ(state.GetSubPhase(), Phase::PendingAnswer);
    // Moves the loot past its remaining step; the same AdvancePhase call now leaves PendingAnswer
    // and drops the question.
    loot->NextStep();
    TransactionRef last(new Transaction());
    state.AdvancePhase(&P(0), last.Get(), false);
    EXPECT_EQ(state.GetSubPhase(), Phase::Actions);
    EXPECT_EQ(state.GetPendingQuestion(), nullptr);
}

TEST_F(PhaseAdvanceRulesTest, TheKidnappingScenarioGivesTheCardWithEveryPoliticsHeader)
{
    config->ruleOptions = new Vesk::ConfigMapping();
    config->ruleOptions->Set("specialKidnapping", new Vesk::ConfigScalar(1));
    Phase& state = Start(kNewestRulesVersion, false);
    Transaction record;
    state.AddPoliticsHeader(record);
    std::vector<int> kinds;
    for (const ChangeItemRef& item : record.GetItems()) kinds.push_back(item->kind);
    // Order matters: the phase comes first, and the card is gained between the switch to the
    // player and the switch back.
    EXPECT_EQ(kinds, (std::vector<int>{ChangeKind::SetPhaseStep, ChangeKind::SwitchPlayer, ChangeKind::GainKidnappingCard,
                                       ChangeKind::SwitchBack}));
    Transaction plain;
    // The same state is asked again under a config without the option, so the option is read when
    // the header is built and not kept from the start of the turn.
    session->SetConfig(new SessionConfig());
    state.AddPoliticsHeader(plain);
    ASSERT_EQ(plain.GetItems().size(), 1u);
}

TEST_F(PhaseAdvanceRulesTest, OnlyACompletedAgeThreeWonderShowsItsScoring)
{
    Phase& state = Start(kNewestRulesVersion, false);
    // Age 2, so completing it opens no dialog.
    AddWonder(0, Wonder("GREAT_LIBRARY", 2));
    state.OnWonderStageBuilt(&P(0), false);
    EXPECT_EQ(presenter.Count("dialog"), 0);
    // With dialogs left open, the dialog's state remains the current one and can be inspected.
    presenter.closeDialogs = false;
    AddWonder(0, Wonder("RED_CROSS", 3));
    state.OnWonderStageBuilt(&P(0), false);
    ASSERT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    const InfoDialog& dialog = *presenter.dialogs[0];
    EXPECT_EQ(dialog.GetKind(), InfoDialog::Scoring);
    EXPECT_EQ(dialog.lines.size(), 2u);
    // While a wonder is unfinished nothing is scored.
    Board(0).SetUnfinishedWonder(Wonder("KREMLIN", 3));
    // RED_CROSS is still on the board, yet the unfinished KREMLIN keeps the dialog count at 1.
    state.OnWonderStageBuilt(&P(0), false);
    EXPECT_EQ(presenter.dialogs.size(), 1u);
}

}  // namespace
}  // namespace sessionturn

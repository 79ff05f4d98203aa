// Presenting pending questions: who is asked, what the lobby of an online
// game is told, and how the answers are offered to a local player (marks
// on the table or a dialog), with the small routines around it.
#include "tests/game/session/TurnTestSupport.h"

namespace sessionturn {
namespace {

using namespace Zov;

// What the question presentation shows, in order.
class QuestionPresenter : public sessiontest::RecordingPresenter {
public:
    void ShowQuestionDialog(QuestionDialog kind, Player* asked, UnresolvedAction*) override
    {
        shown.push_back("question " + std::to_string(int(kind)));
    }
    void CloseQuestionDialog() override { shown.push_back("close question"); }
    // Records the seat whose board is marked and how many answers there are, not the answers
    // themselves: "marks 1 2" means two answers on seat 1. A null player is written as seat -1.
    void MarkAnswerCards(Player* concerned, const std::vector<int>& answers) override
    {
        shown.push_back("marks " + std::to_string(concerned ? concerned->GetSeatIndex() : -1) + " " +
                        std::to_string(answers.size()));
    }
    void ClearAnswerMarks(Player*) override { shown.push_back("clear marks"); }
};

class QuestionPresentationTest : public TurnTest {
protected:
    // Opens seat 0's turn in round 3 and moves it to the events evaluation. The online flag goes
    // into the config before SetUpGame runs. Tests then queue questions with Ask and call
    // PresentNextQuestion on the returned phase.
    Phase& Start(bool online = false)
    {
        config->isOnline = online;
        SetUpGame(3);
        session->SetPresenter(&questions);
        session->SetRound(3);
        for (int seat = 0; seat < 3; ++seat) {
            Banks(seat, 12, 12, 1);
            P(seat).m_userId = 100 + seat;
        }
        services.lobby = &lobby;
        Phase& state = BeginTurn(0);
        state.SetPhase(Phase::EventsEvaluation, false, false);
        // Only what the questions tell the lobby, not the turn's opening.
        lobby.settings.clear();
        return state;
    }
    void Ask(int seat, UnresolvedAction* question) { P(seat).AddUnresolvedAction(question, false); }

    QuestionPresenter questions;
    RecordingLobby lobby;
};

// Seat 0 is on turn but has nothing to answer, so the search has to pass seats 0 and 1 before it
// stops at seat 2. The session's acting player must follow the phase's deciding player.
TEST_F(QuestionPresentationTest, TheAskedPlayerIsFoundRoundTheTableAndTheLobbyToldSo)
{
    Phase& state = Start(true);
    Ask(2, new UnresolvedAction(UnresolvedAction::LosePopulation, nullptr));
    state.PresentNextQuestion();
    EXPECT_EQ(state.GetDecidingPlayer(), &P(2));
    EXPECT_EQ(session->GetActingPlayer(), &P(2));
    ASSERT_TRUE(state.GetPendingQuestion());
    EXPECT_EQ(state.GetPendingQuestion()->type, UnresolvedAction::LosePopulation);
    EXPECT_EQ(lobby.settings, (std::vector<std::string>{"situation=6"}));
    // The same situation again is not sent twice.
    state.PresentNextQuestion();
    EXPECT_EQ(lobby.settings.size(), 1u);
}

TEST_F(QuestionPresentationTest, NothingIsToldWhileTheAskedPlayerCanStillUndo)
{
    Phase& state = Start(true);
    Ask(1, new UnresolvedAction(UnresolvedAction::LosePopulation, nullptr));
    // The applied culture gain gives seat 1 a step that can still be taken back. Seat 1 is found
    // as the deciding player all the same; it is the message to the lobby that is held back.
    TransactionRef step(new Transaction());
    step->AddCulture(1);
    P(1).ApplyTransaction(step.Get());
    state.PresentNextQuestion();
    EXPECT_EQ(state.GetDecidingPlayer(), &P(1));
    EXPECT_TRUE(lobby.settings.empty());
}

TEST_F(QuestionPresentationTest, ADefenceIsAskedInItsDialogWithTheCastleWhenThereIsOne)
{
    Phase& state = Start();
    const MilitaryCardDefinition* raid = MilitaryCard("{id: RAID_1, age: 1, type: A}");
    Ask(0, new UnresolvedAction(UnresolvedAction::Aggression, raid, &P(1), &P(0), 4));
    state.PresentNextQuestion();
    // The same question is presented a second time after warriors and the wonder have been added,
    // and the dialog changes from kind 0 to kind 1.
    Place(0, Tech("WARRIORS", "inf", 0, "x: 1"), 1);
    AddWonder(0, Wonder("HIMEJI_CASTLE"));
    state.PresentNextQuestion();
    EXPECT_EQ(questions.Count("question"), 2);
    EXPECT_EQ(questions.shown[size_t(questions.shown.size() - 1)], "question 1");
    EXPECT_NE(std::find(questions.shown.begin(), questions.shown.end(), "question 0"), questions.shown.end());
    EXPECT_TRUE(state.HasOpenDialog());
}

// POLITICS_OF_STRENGTH asks for a discard of up to 3 cards.
class StrengthDiscardTest : public QuestionPresentationTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StrengthDiscardTest, AsksForUpToThreeCards)
{
    Phase& state = Start();
    const MilitaryCardDefinition* strength = MilitaryCard("{id: POLITICS_OF_STRENGTH, age: 2, type: E}");
    const MilitaryCardDefinition* filler = MilitaryCard("{id: FILLER, age: 2, type: E}");
    for (int i = 0; i < GetParam().first; ++i) P(0).AddMilitaryCardToHand(filler);
    Ask(0, new UnresolvedAction(UnresolvedAction::Event, strength));
    state.PresentNextQuestion();
    // Presenting the question is enough to enter the discard at step 1, even with an empty hand,
    // where the number to discard is 0.
    EXPECT_EQ(state.GetSubPhaseStep(), 1);
    EXPECT_TRUE(state.IsInStrengthDiscard());
    EXPECT_EQ(state.GetDiscardCount(), GetParam().second);
}

// Each pair is cards in hand and cards to discard, the smaller of the hand and 3: five cards give
// 3, two give 2, none gives 0.
INSTANTIATE_TEST_SUITE_P(ByHand, StrengthDiscardTest,
                         ::testing::Values(std::make_pair(5, 3), std::make_pair(2, 2), std::make_pair(0, 0)));

TEST_F(QuestionPresentationTest, TheAgreementOutsideItsTurnStartGivesFiveActions)
{
    Phase& state = Start();
    const MilitaryCardDefinition* agreement = MilitaryCard("{id: INTERNATIONAL_AGREEMENT, age: 2, type: E}");
    Ask(0, new UnresolvedAction(UnresolvedAction::Event, agreement));
    state.PresentNextQuestion();
    EXPECT_TRUE(state.IsInAgreementActions());
    // The argument decides whether the agreement's actions count as an actions phase: with true
    // they do, with false they do not.
    EXPECT_TRUE(session->IsActionsPhase(true));
    EXPECT_FALSE(session->IsActionsPhase(false));
    EXPECT_TRUE(Board(0).substituteActive);
    EXPECT_EQ(Board(0).GetCivilActions(), 5);
}

// A raid's loot is chosen on the loser's board, unless there is only the
// answer that names no card: then the dialog asks.
TEST_F(QuestionPresentationTest, ARaidMarksTheLosersBuildingsOrFallsBackToTheDialog)
{
    Phase& state = Start();
    const MilitaryCardDefinition* raid = MilitaryCard("{id: RAID_1, age: 1, type: A}");
    UnresolvedActionRef loot(new UnresolvedAction(UnresolvedAction::AggressionLoot, raid, &P(0), &P(1), 0));
    Ask(0, loot.Get());
    state.PresentNextQuestion();
    EXPECT_EQ(questions.Count("marks"), 0);
    EXPECT_EQ(questions.Count("question 2"), 1);

    Place(1, Tech("RELIGION", "temple", 0, "H: 1"), 1);
    Place(1, Tech("PHILOSOPHY", "lab", 0, "S: 1"), 2);
    state.PresentNextQuestion();
    // The marks are on seat 1, the loser, although seat 0 is asked. Two cards give two answers;
    // PHILOSOPHY being placed with 2 does not add a third.
    EXPECT_EQ(questions.Count("marks 1 2"), 1);
    EXPECT_EQ(state.GetMarkedPlayer(), &P(1));
    EXPECT_EQ(state.GetMarkedAnswers().size(), 2u);
    // Clearing has to reach both sides: the presenter is told to remove its marks and the phase
    // drops the stored answers.
    state.ClearTargetMarks();
    EXPECT_EQ(questions.Count("clear marks"), 1);
    EXPECT_TRUE(state.GetMarkedAnswers().empty());
}

TEST_F(QuestionPresentationTest, QuestionsOfComputerOrRemotePlayersAreNotOffered)
{
    Phase& state = Start();
    Ask(1, new UnresolvedAction(UnresolvedAction::LosePopulation, nullptr));
    state.PresentNextQuestion();
    EXPECT_EQ(state.GetDecidingPlayer(), &P(1));
    EXPECT_EQ(questions.Count("question"), 0);
    // The answers are still prepared on seat 1's board; what is left out is showing them.
    EXPECT_FALSE(Board(1).GetAnswers().empty());
}

// The loot of RAID_2 takes two steps. After the first, FinishAnswer adds a change that advances
// the step and leaves the question current. After the last, it adds one that resolves the question
// and moves the index to 1 at once, before the transaction is applied.
TEST_F(QuestionPresentationTest, FinishingAnAnswerResolvesTheQuestionOrMovesToItsNextStep)
{
    Phase& state = Start();
    const MilitaryCardDefinition* raid = MilitaryCard("{id: RAID_2, age: 2, type: A}");
    UnresolvedActionRef loot(new UnresolvedAction(UnresolvedAction::AggressionLoot, raid, &P(0), &P(1), 0));
    Ask(0, loot.Get());
    state.SetPendingQuestion(loot.Get());
    Transaction next;
    state.FinishAnswer(next, &P(0));
    ASSERT_EQ(next.GetItems().size(), 1u);
    EXPECT_EQ(next.GetItems()[0]->kind, ChangeKind::AdvanceQuestionStep);
    EXPECT_EQ(Board(0).currentQuestion, 0);

    // The first transaction is inspected but not applied, so the step is advanced directly on the
    // question.
    loot->NextStep();
    TransactionRef last(new Transaction());
    state.FinishAnswer(*last, &P(0));
    ASSERT_EQ(last->GetItems().size(), 1u);
    EXPECT_EQ(last->GetItems()[0]->kind, ChangeKind::ResolveQuestion);
    EXPECT_EQ(Board(0).currentQuestion, 1);
    P(0).ApplyTransaction(last.Get());
    // Applying the change takes the resolved question out of the queue, so the index falls back
    // from 1 to 0; left at 1 it would point past the empty queue.
    EXPECT_EQ(Board(0).currentQuestion, 0);
    EXPECT_FALSE(Board(0).HasOpenQuestions());
}

}  // namespace
}  // namespace sessionturn

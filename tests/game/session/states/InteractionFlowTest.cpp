// Pushed interactions over the politics and actions state: the event
// evaluation with the colonisation auction and sacrifice, and the pact
// proposal. Result dialogs set in an interaction's place keep the stack, so
// closing them resumes the state that pushed the interaction.
#include <string>

#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/EventEvaluation.h"
#include "game/session/states/PactProposalState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"
#include "game/session/states/StateFlow.h"
#include "tests/game/session/GameSessionFixture.h"

namespace sessiontest {
namespace {

using namespace Zov;
using Phase = GameSession::PoliticsAndActions;

const char kFlowCards[] =
    "- {id: NEW_LANDS, age: 1, type: N, statId: 301, count: 1}\n"
    "- {id: PEACE_PACT, age: 1, type: P, statId: 302, count: 1}\n"
    "- {id: GOOD_HARVEST, age: 1, type: E, statId: 303, count: 1}\n";

class InteractionFlowTest : public SessionTest {
protected:
    void SetUp() override
    {
        LoadMilitaryCards(kFlowCards);
        presenter.closeDialogs = true;
        SetUpGame(3);
        // Everyone has units, so everyone bids in the auction.
        for (int seat = 0; seat < 3; ++seat) Place(seat, "{id: WARRIORS, age: 0, type: inf, effect: {x: 1}}", 5);
        // A turn of round 3 opens with the politics.
        session->SetRound(3);
        session->SetTurnPlayer(&P(0));
        Flow::BeginPlayerTurn(*session);
        actions = session->FindPoliticsAndActions();
        ASSERT_TRUE(actions);
    }
    void Reveal(const char* id)
    {
        CardInstanceRef card = Instance(id);
        session->GetTable()->GetEventBoard().GetCurrentDeck().AddCardOnTop(card.Get());
    }
    // Plays an event card in politics and runs to the auction.
    void PlayEventRevealing(const char* id)
    {
        Reveal(id);
        P(0).AddMilitaryCardToHand(Military("GOOD_HARVEST"));
        Post(new EventPlayEvent(&P(0), Military("GOOD_HARVEST"), 0), 0);
        EXPECT_EQ(CurrentKind(), kEventEvaluationTypeName);
        EXPECT_EQ(session->GetSuspendedCount(), 1);
        EXPECT_EQ(actions->GetSubPhase(), Phase::PushedResolution);
    }
    void Bid(int seat, int amount) { Post(new EventColonisationBid(&P(seat), amount), seat); }
    void Pass(int seat) { Post(new EventColonisationBid(&P(seat)), seat); }
    GameSession::ColonisationState* Auction()
    {
        return dynamic_cast<GameSession::ColonisationState*>(session->GetCurrentState());
    }

    GameSession::PoliticsAndActions* actions = nullptr;
};

TEST_F(InteractionFlowTest, AnEventThatIsNoTerritoryIsEvaluatedAndPopsBack)
{
    PlayEventRevealing("GOOD_HARVEST");
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetCurrentState(), actions);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
    // Resuming after the pushed resolution goes on with the actions.
    EXPECT_EQ(actions->GetSubPhase(), Phase::Actions);
}

TEST_F(InteractionFlowTest, EveryonePassingSetsTheResultInTheAuctionsPlace)
{
    PlayEventRevealing("NEW_LANDS");
    ASSERT_TRUE(RunUntilKind(kColonisationStateTypeName));
    EXPECT_EQ(session->GetSuspendedCount(), 2);  // the turn and the evaluation
    ASSERT_EQ(Auction()->GetDecidingPlayer(), &P(0));
    Pass(0);
    ASSERT_EQ(Auction()->GetDecidingPlayer(), &P(1));
    Pass(1);
    Pass(2);
    // The result dialog is set in the auction's place: the stack is kept.
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    EXPECT_EQ(session->GetSuspendedCount(), 2);
    auto* dialogState = static_cast<GameSession::ShowInfoDialogState*>(session->GetCurrentState());
    // The result is the bidding dialog in its final state, without a winner.
    auto* bidding = dynamic_cast<ColonisationDialog*>(dialogState->GetDialog());
    ASSERT_TRUE(bidding);
    EXPECT_TRUE(bidding->finished);
    EXPECT_EQ(bidding->winner, nullptr);
    // Closing it resumes the evaluation, which finishes and pops in turn.
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetCurrentState(), actions);
    EXPECT_EQ(session->GetSuspendedCount(), 0);
}

TEST_F(InteractionFlowTest, AWinnerSacrificesUnderTheAuctionDialogThenTheEvaluationResumes)
{
    PlayEventRevealing("NEW_LANDS");
    ASSERT_TRUE(RunUntilKind(kColonisationStateTypeName));
    Bid(0, 2);
    Bid(1, 3);
    Pass(2);
    Pass(0);
    // The sacrifice is set in the auction's place and the auction's dialog
    // pushed over it.
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    EXPECT_EQ(session->GetSuspendedCount(), 3);
    ASSERT_TRUE(RunUntilKind(kColonisationUnitSacrificingStateTypeName));
    auto* sacrifice = static_cast<GameSession::ColonisationUnitSacrificingState*>(session->GetCurrentState());
    EXPECT_EQ(sacrifice->GetWinner(), &P(1));
    EXPECT_EQ(sacrifice->GetBid(), 3);
    EXPECT_EQ(session->GetActingPlayer(), &P(1));
    EXPECT_EQ(session->GetSuspendedCount(), 2);
    // The winner is not at this table: the others see the result dialog.
    Vesk::RefPtr<EventSacrificeUnits> colonists(new EventSacrificeUnits());
    colonists->unitCardIds.assign(3, Vesk::String("WARRIORS"));
    Post(colonists.Get(), 1);
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    EXPECT_EQ(session->GetSuspendedCount(), 2);
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetSuspendedCount(), 0);
    EXPECT_EQ(session->GetCurrentState(), actions);
}

TEST_F(InteractionFlowTest, TheLocalWinnersSacrificePopsWithoutAResultDialog)
{
    PlayEventRevealing("NEW_LANDS");
    ASSERT_TRUE(RunUntilKind(kColonisationStateTypeName));
    Bid(0, 1);
    Pass(1);
    Pass(2);
    ASSERT_TRUE(RunUntilKind(kColonisationUnitSacrificingStateTypeName));
    const int dialogsBefore = presenter.Count("dialog");
    // The winner's dialog sends his choice at once, as his own.
    auto* sacrifice = static_cast<GameSession::ColonisationUnitSacrificingState*>(session->GetCurrentState());
    sacrifice->SendSacrifice({Vesk::String("WARRIORS")}, {});
    Frame();
    EXPECT_EQ(CurrentKind(), kEventEvaluationTypeName);
    ASSERT_EQ(session->GetSaver().GetEvents().size(), 5u);  // the play, three bids, the sacrifice
    auto* sent = dynamic_cast<EventSacrificeUnits*>(session->GetSaver().GetEvents().back().Get());
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->senderPlayerId, 0);
    EXPECT_EQ(sent->player, -1);
    EXPECT_EQ(sent->unitCardIds.size(), 1u);
    EXPECT_EQ(presenter.Count("dialog"), dialogsBefore);
}

TEST_F(InteractionFlowTest, BidsOfSeatsNotAskedAreRefusedAndCounted)
{
    PlayEventRevealing("NEW_LANDS");
    ASSERT_TRUE(RunUntilKind(kColonisationStateTypeName));
    Bid(2, 5);  // seat 0 is asked first
    EXPECT_EQ(Auction()->GetHighestBid(), 0);
    EXPECT_EQ(Auction()->GetDecidingPlayer(), &P(0));
    EXPECT_EQ(session->GetInconsistency().GetCount(), 1);
    EXPECT_STREQ(session->GetInconsistency().GetText().CStr(), "RECEIVED EVENT BY WRONG PLAYER!");
}

TEST_F(InteractionFlowTest, APactOfferWaitsForThePartnerAndItsResultPopsBackToTheTurn)
{
    P(0).AddMilitaryCardToHand(Military("PEACE_PACT"));
    Post(new EventOfferPact(&P(0), &P(2), Military("PEACE_PACT"), 0, true), 0);
    ASSERT_EQ(CurrentKind(), kPactProposalStateTypeName);
    EXPECT_EQ(session->GetSuspendedCount(), 1);
    auto* pact = static_cast<GameSession::PactProposalState*>(session->GetCurrentState());
    EXPECT_EQ(pact->GetOfferer(), &P(0));
    EXPECT_EQ(pact->GetReceiver(), &P(2));
    EXPECT_EQ(pact->GetSideAPlayer(), &P(0));
    EXPECT_EQ(session->GetCurrentQuestion(), pact->GetPendingQuestion());
    // Only the partner answers.
    Post(new EventRespondPact(&P(1), true), 1);
    EXPECT_EQ(CurrentKind(), kPactProposalStateTypeName);
    Post(new EventRespondPact(&P(2), true), 2);
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    EXPECT_EQ(session->GetSuspendedCount(), 1);
    auto* result = static_cast<GameSession::ShowInfoDialogState*>(session->GetCurrentState());
    EXPECT_EQ(result->GetDialog()->GetKind(), InfoDialog::PactResult);
    EXPECT_TRUE(result->GetDialog()->flag);
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetCurrentState(), actions);
    EXPECT_EQ(actions->GetSubPhase(), Phase::Actions);
}

TEST_F(InteractionFlowTest, AResultDialogPushedByTheTurnPopsBackToIt)
{
    InfoDialogRef dialog(new InfoDialog(InfoDialog::WarDeclared));
    presenter.closeDialogs = false;
    Flow::ShowDialog(*session, dialog.Get());
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(CurrentKind(), kShowInfoDialogStateTypeName);
    dialog->Close();
    ASSERT_TRUE(RunUntilKind(kPoliticsAndActionsTypeName));
    EXPECT_EQ(session->GetCurrentState(), actions);
    EXPECT_EQ(actions->GetSubPhase(), Phase::Politics);
}

}  // namespace
}  // namespace sessiontest

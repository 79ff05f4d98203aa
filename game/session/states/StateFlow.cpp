/*
 * Holds the transitions between the session's states, so that states name a step of the game and
 * not the class that follows. A turn runs from InitPlayerRound through BeginPlayerTurn and EndTurn
 * to NextTurn, which replace the state. Detours such as the refill, an event or a pact are pushed
 * over the turn and come back through Resume.
 */
#include "game/session/states/StateFlow.h"

#include "game/rules/player/Player.h"
#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/EconomyAndUpdate.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/EventEvaluation.h"
#include "game/session/states/InitGameState.h"
#include "game/session/states/InitPlayerRound.h"
#include "game/session/states/PactProposalState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ReplenishCards.h"
#include "game/session/states/ShowInfoDialogState.h"

namespace Zov::Flow {

void StartGame(GameSession& session) { session.ReplaceGameState(new GameSession::InitGameState(&session)); }

void BeginFirstTurn(GameSession& session)
{
    // The first turn goes to seat 0, which must be set before the round state is created.
    session.SetTurnPlayer(session.GetPlayerAt(0));
    session.RaiseTutorialTrigger(TutorialTrigger::Dealt);
    session.ReplaceGameState(new GameSession::InitPlayerRound(&session, false));
    session.ShowCardSetInfo(1);
}

void EndGame(GameSession& session) { session.ReplaceGameState(new GameSession::EndOfGame(&session)); }

void RefillCardRow(GameSession& session, bool fullReplenish)
{
    session.PushGameState(new GameSession::ReplenishCards(&session, fullReplenish));
}

void BeginPlayerTurn(GameSession& session)
{
    session.ReplaceGameState(new GameSession::PoliticsAndActions(&session));
}

void EvaluateEvent(GameSession& session, Vesk::RefPtr<BaseGameEvent> played, bool skipReward)
{
    session.PushGameState(new GameSession::EventEvaluation(&session, played, skipReward));
}

void ProposePact(GameSession& session, CardInstance* pact, UnresolvedAction* question)
{
    session.PushGameState(new GameSession::PactProposalState(&session, pact, question));
}

void EndTurn(GameSession& session) { session.ReplaceGameState(new GameSession::EconomyAndUpdate(&session)); }

void StartColonisation(GameSession& session, CardInstance* territory)
{
    session.PushGameState(new GameSession::ColonisationState(&session, territory));
}

void EndColonisationWithoutWinner(GameSession& session, InfoDialog* result)
{
    // The dialog takes the place of the colonisation state, so closing it leads back to the state
    // that the colonisation had suspended.
    session.SetGameState(new GameSession::ShowInfoDialogState(&session, result));
}

void StartColonySacrifice(GameSession& session, Player* winner, CardInstance* territory, int bid,
                          InfoDialog* auction)
{
    // Held in a typed reference because the trial has to be handed over before the state is
    // installed.
    Vesk::RefPtr<GameSession::ColonisationUnitSacrificingState> sacrifice(
        new GameSession::ColonisationUnitSacrificingState(&session, winner, territory, bid));
    // Under the tabletop rules the winner's colonists open with what he tried in the auction.
    auto* bidding = dynamic_cast<ColonisationDialog*>(auction);
    // The cast gives null for a missing dialog or one of another kind, and then no trial is
    // carried. A trial made by someone other than the winner is not carried either.
    if (bidding && !bidding->singleRound && winner && bidding->trialOwner == winner) sacrifice->CarryTrial(bidding->trial);
    session.SetGameState(sacrifice.Get());
    // The auction's dialog goes on top of the sacrifice state; when it is closed, the pop uncovers
    // the sacrifice. The sacrifice must therefore be installed first.
    if (auction) session.PushGameState(new GameSession::ShowInfoDialogState(&session, auction));
}

void EndColonySacrifice(GameSession& session, InfoDialog* result)
{
    // With a result, the dialog state does the final pop when it closes; without one, the pop
    // happens here.
    if (result)
        session.SetGameState(new GameSession::ShowInfoDialogState(&session, result));
    else
        session.PopGameState();
}

void ShowPactResult(GameSession& session, InfoDialog* result)
{
    session.SetGameState(new GameSession::ShowInfoDialogState(&session, result));
}

void ShowDialog(GameSession& session, InfoDialog* dialog) { session.PushInfoDialog(dialog); }

void Resume(GameSession& session) { session.PopGameState(); }

void NextTurn(GameSession& session)
{
    // The successor is counted from the present turn player, so this must run once for each turn.
    session.SetTurnPlayer(session.GetNextPlayer(session.GetTurnPlayer()));
    session.ReplaceGameState(new GameSession::InitPlayerRound(&session, false));
}

// Unlike NextTurn, it leaves the turn player as the caller has set him.
void RestartTurn(GameSession& session, bool noNewRound)
{
    session.ReplaceGameState(new GameSession::InitPlayerRound(&session, noNewRound));
}

}  // namespace Zov::Flow

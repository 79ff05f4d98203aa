#pragma once
// The state machine's transitions, each under its own name: which state is
// installed, how (replaced: the stack of suspended states is emptied; set:
// in place of the current one, the stack kept; pushed: over the current one;
// popped: back to the suspended one) and nothing else. The states call these
// so that the whole flow of a game reads in one place; every change passes
// the game's reason.
#include "game/session/events/BaseGameEvent.h"
#include "game/session/session/GameSession.h"

namespace Zov {

class CardInstance;
class InfoDialog;
class Player;
class UnresolvedAction;

namespace Flow {

// (none, or any) -> InitGameState, replaced: the table is built for the session.
void StartGame(GameSession& session);
// InitGameState -> InitPlayerRound (noNewRound 0), replaced, after the first
// seated player became the turn player; the card-set information follows.
void BeginFirstTurn(GameSession& session);
// -> EndOfGame, replaced: a new round after the final round, or a
// resignation that leaves the game over.
void EndGame(GameSession& session);
// -> ReplenishCards, pushed: every turn from round 2 (full), or the end of the
// actions granted by INTERNATIONAL_AGREEMENT (not full).
void RefillCardRow(GameSession& session, bool fullReplenish);
// InitPlayerRound -> PoliticsAndActions, replaced.
void BeginPlayerTurn(GameSession& session);
// PoliticsAndActions -> EventEvaluation, pushed: an event or territory card played.
void EvaluateEvent(GameSession& session, Vesk::RefPtr<BaseGameEvent> played, bool skipReward);
// PoliticsAndActions -> PactProposalState, pushed: a pact offered.
void ProposePact(GameSession& session, CardInstance* pact, UnresolvedAction* question);
// PoliticsAndActions -> EconomyAndUpdate, replaced: the turn is over.
void EndTurn(GameSession& session);
// EventEvaluation -> ColonisationState, pushed: a territory revealed that
// someone can colonise.
void StartColonisation(GameSession& session, CardInstance* territory);
// ColonisationState -> ShowInfoDialogState, set: every player passed.
void EndColonisationWithoutWinner(GameSession& session, InfoDialog* result);
// ColonisationState -> ColonisationUnitSacrificingState, set, then the
// auction's dialog pushed over it.
void StartColonySacrifice(GameSession& session, Player* winner, CardInstance* territory, int bid,
                          InfoDialog* auction);
// ColonisationUnitSacrificingState -> ShowInfoDialogState, set (a result
// shown), or popped (no result dialog).
void EndColonySacrifice(GameSession& session, InfoDialog* result);
// PactProposalState -> ShowInfoDialogState, set: the partner answered.
void ShowPactResult(GameSession& session, InfoDialog* result);
// -> ShowInfoDialogState, pushed over the current state.
void ShowDialog(GameSession& session, InfoDialog* dialog);
// A pushed state is done: the suspended state resumes.
void Resume(GameSession& session);
// EconomyAndUpdate -> InitPlayerRound (noNewRound 0), replaced, after the
// next player in seat order became the turn player.
void NextTurn(GameSession& session);
// -> InitPlayerRound, replaced: the resigning turn player's turn is over.
void RestartTurn(GameSession& session, bool noNewRound);

}  // namespace Flow
}  // namespace Zov

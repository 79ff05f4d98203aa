// The least phase advance after a decision: the actions phase follows and
// the turn player decides again. The full rules of the next sub-phase (a
// leader's turn-start choice, the second political action, the events
// evaluation) replace this file.
#include "game/rules/player/Player.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

void GameSession::PoliticsAndActions::AdvancePhase(Player* player, Transaction* record, bool fromOutside)
{
    if (!player || !record) return;
    TransactionRef hold(record);
    record->AddPhaseHeader(Actions, true);
    ApplyAndRefresh(player, record);
    GetGameSession().UpdateLobbySituation(1, GetTurnPlayer());
    ReturnToTurnPlayer();
    SetPendingQuestion(nullptr);
}

}  // namespace Zov

// The end of the action part of a turn: the turn's achievement progress is
// kept, an online game hands its turn on (unless the next player's own war
// opens his turn with a decision of his opponent), the turn can no longer be
// taken back, and production and upkeep follow.
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/StateFlow.h"

namespace Zov {

namespace {

// The hand display of a player whose turn ended.
constexpr int kHandLayoutTurnEnded = 3;

// The next player's turn opens with his war's open decisions, which the
// online turn waits for instead.
bool WarOpensNextTurn(const Player* next)
{
    const PlayerImage* board = next ? next->GetImage() : nullptr;
    const UnresolvedAction* war = board ? board->FindOwnWar() : nullptr;
    if (!war) return false;
    const PlayerImage* defender = war->target ? war->target->GetImage() : nullptr;
    if (defender && defender->HasWonder(CardKey::HIMEJI_CASTLE)) return true;
    return war->card && war->card->IdRef() == CardIds::WAR_OVER_TECHNOLOGY && war->amount1 < war->amount2;
}

}  // namespace

void GameSession::PoliticsAndActions::EndTurn()
{
    GameSession& session = GetGameSession();
    // Held: the replacement below releases this state.
    Vesk::RefPtr<Duv::State> self(this);
    CloseActiveDialog();
    session.CommitAchievementProgress(session.IsReplaying());

    Player* turn = session.GetTurnPlayer();
    Player* next = session.GetNextPlayer(turn);
    if (session.IsFinalRound() && next == session.GetStartPlayer()) next = nullptr;
    bool switchTurn = true;
    if (next) {
        session.SendTurnPlayerToLobby(next);
        switchTurn = !WarOpensNextTurn(next);
    }
    if (session.IsOnline() && switchTurn) session.SetWaitedPlayer(next);
    session.SendLeadersToLobby();
    if (turn) turn->ClearHistory();
    const bool turnPlayerDecides = turn && turn == GetDecidingPlayer();

    Flow::EndTurn(session);
    if (turn) RemoveAIPlayer(turn);
    if (turnPlayerDecides) GetPresenter().SetHandLayout(turn, kHandLayoutTurnEnded);
}

}  // namespace Zov

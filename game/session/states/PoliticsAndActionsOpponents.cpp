// The computer players' decisions in the politics and actions state: the
// deciding player's controller is asked for the decision of the sub-phase
// until it has posted its event.
#include "game/session/session/OpponentHooks.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

int GameSession::PoliticsAndActions::UpdateAIPlayer(Vesk::Player* vplayer)
{
    Player* player = dynamic_cast<Player*>(vplayer);
    if (!player || player != GetDecidingPlayer()) return 0;
    OpponentController* opponent = GetOpponentOf(player);
    if (!opponent) return 0;
    GameSession& session = GetGameSession();
    if (session.IsPaused() || m_opponentDecided) return kOpponentDecidedMs;
    bool decided = false;
    if (IsInPolitics()) {
        decided = opponent->PlayPolitics(session, *player);
    } else if (IsAwaitingPrompt()) {
        decided = opponent->AnswerQuestion(session, *player, GetPendingQuestion());
    } else if (IsInActions()) {
        decided = opponent->PlayActions(session, *player);
    } else if (IsInDiscard()) {
        decided = opponent->DiscardMilitaryCards(session, *player, GetDiscardCount());
    } else if (m_subPhase == HimejiSacrifice) {
        decided = opponent->SacrificeUnitInWar(session, *player);
    } else if (m_subPhase == WarResolution) {
        decided = opponent->StealBlueTechs(session, *player);
    }
    if (!decided) return kOpponentRetryMs;
    m_opponentDecided = true;
    return kOpponentDecidedMs;
}

}  // namespace Zov

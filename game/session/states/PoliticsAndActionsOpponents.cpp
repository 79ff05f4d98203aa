// The computer players' decisions in the politics and actions state: the
// deciding player's controller is asked for the decision of the sub-phase
// until it has posted its event. A human deciding player of a hot-seat game
// gets the screen handed over instead.
#include "game/session/session/OpponentHooks.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

int GameSession::PoliticsAndActions::UpdateAIPlayer(Vesk::Player* player)
{
    // The tutorial plays its own script.
    if (GetGameSession().IsTutorialGame()) return 0;
    return AskSeat(player, GetDecidingPlayer(), m_opponentDecided, [this](OpponentController& opponent, Player& seat) {
        GameSession& session = GetGameSession();
        if (IsInPolitics()) return opponent.PlayPolitics(session, seat);
        if (IsAwaitingPrompt()) return opponent.AnswerQuestion(session, seat, GetPendingQuestion());
        if (IsInActions()) return opponent.PlayActions(session, seat);
        if (IsInDiscard()) return opponent.DiscardMilitaryCards(session, seat, GetDiscardCount());
        if (m_subPhase == HimejiSacrifice) return opponent.SacrificeUnitInWar(session, seat);
        if (m_subPhase == WarResolution) return opponent.StealBlueTechs(session, seat);
        return false;
    });
}

}  // namespace Zov

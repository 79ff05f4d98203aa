// Stand-ins for rules of the session that are built with other parts of the
// turn (the actions phase's start, the war at the start of a turn, the
// aggression's result, the impact events, the target and pact-partner
// dialogs, the achievements). Each does the least that keeps a turn going;
// the full rules replace this file.
#include "game/rules/player/Player.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

void GameSession::PoliticsAndActions::BeginActionsPhase(Player* player, Transaction& record, PlayerImage* board,
                                                        bool deferHeader)
{
    if (deferHeader)
        SetTurnStartPhase(Actions);
    else
        record.AddPhaseHeader(Actions, true);
}

void GameSession::PoliticsAndActions::StartHimejiSacrifice()
{
    Player* turn = GetGameSession().GetTurnPlayer();
    SetPendingQuestion(turn && turn->GetImage() ? turn->GetImage()->FindOwnWar() : nullptr);
    SetPhase(HimejiSacrifice, false, false);
}

void GameSession::PoliticsAndActions::StartWarResolution()
{
    Player* turn = GetGameSession().GetTurnPlayer();
    UnresolvedAction* war = turn && turn->GetImage() ? turn->GetImage()->FindOwnWar() : nullptr;
    SetPendingQuestion(war);
    SetPhase(WarResolution, false, false);
    if (war) SetDecidingPlayer(war->amount2 > war->amount1 ? war->target : war->owner);
}

void GameSession::PoliticsAndActions::ResolveAggression(Transaction* record, const MilitaryCardDefinition* card,
                                                        Player* attacker, Player* defender, int strength,
                                                        bool fromPlay)
{
    if (!record || !attacker || !defender || !attacker->GetImage() || !defender->GetImage()) return;
    attacker->GetImage()->ResolveAggression(*record, card, *defender->GetImage(), true, strength, true);
    AdvancePhase(attacker, record, false);
}

bool GameSession::ResolveWar(Transaction& record) { return true; }

std::map<Player*, int>& GameSession::ResolveImpactEvent(std::map<Player*, int>& out, const MilitaryCardDefinition*,
                                                        bool)
{
    return out;
}

void GameSession::CommitAchievementProgress(bool discard) {}

void GameSession::BaseState::StartTargetChoice(CardInstance* card) {}

void GameSession::BaseState::StartPactOffer(CardInstance* card) {}

}  // namespace Zov

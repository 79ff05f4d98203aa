#include "game/table/views/faces/SessionFaceEnvironment.h"

#include <cstring>

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

int SessionFaceEnvironment::GetPlayerCount() const { return m_session ? m_session->GetPlayerCount() : 4; }

bool SessionFaceEnvironment::UsesDigitalRules() const { return m_session && m_session->IsDigitalEventRules(); }

Player* SessionFaceEnvironment::GetCurrentPlayer() const
{
    return m_session ? dynamic_cast<Player*>(m_session->GetLocalPlayer().Get()) : nullptr;
}

Player* SessionFaceEnvironment::GetViewer() const { return m_viewer ? m_viewer : GetCurrentPlayer(); }

bool SessionFaceEnvironment::IsRaidLootChoiceOf(const Player* viewer) const
{
    if (!m_session || !viewer) return false;
    Duv::State* state = m_session->GetCurrentState();
    if (!state || !state->IsKindOf("GameSession::PoliticsAndActions")) return false;
    auto* politics = static_cast<GameSession::PoliticsAndActions*>(state);
    if (politics->GetSubPhase() != GameSession::PoliticsAndActions::PendingAnswer) return false;
    Player* acting = m_session->GetActingPlayer();
    PlayerImage* image = acting ? acting->GetImage() : nullptr;
    UnresolvedAction* question = image ? image->GetFirstUnresolvedAction() : nullptr;
    if (!question || question->type != UnresolvedAction::AggressionLoot || !question->card) return false;
    if (question->owner != viewer && question->target != viewer) return false;
    return std::strncmp(question->card->GetId().CStr(), "RAID_", 5) == 0;
}

int SessionFaceEnvironment::GetDictatorStrength() const
{
    if (!m_session) return 0;
    int strength = 0;
    for (Player* player : m_session->GetPlayers())
        if (player && player->GetImage() && player->GetImage()->HasLeader("DICTATOR"))
            strength = player->GetDictatorStrength();
    return strength;
}

bool SessionFaceEnvironment::IsReplaying() const { return m_session && m_session->IsReplayingSavedEvents(); }

int SessionFaceEnvironment::GetTableAge() const { return m_session ? m_session->GetAge() : 0; }

}  // namespace Zov

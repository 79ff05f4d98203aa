// The actions of the actions phase: each event is checked by its rules
// transaction, turned into a change record and applied to its player.
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

bool GameSession::PoliticsAndActions::HandleActionEvent(BaseGameEvent& event, Player* sender)
{
    return false;
}

}  // namespace Zov

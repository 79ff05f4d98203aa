// Stand-ins for routines of the rest of the turn's rules that the event cards
// call: the impact events score nothing and the card bonus traces write
// nothing. Each goes when its own file lands.
#include <algorithm>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/session/events/EventCardRules.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/GameSession.h"
#include "game/table/model/TableModel.h"

namespace Zov {

void GameSession::ResolveImpactEvent(ImpactResults& out, const MilitaryCardDefinition* card, bool apply) {}

void GameSession::TraceCultureBonuses(const PlayerImage* board) {}
void GameSession::TraceFoodBonuses(const PlayerImage* board, int lost) {}
void GameSession::TraceResourceBonuses(const PlayerImage* board, int lost) {}
void GameSession::TraceScienceBonuses(const PlayerImage* board) {}

}  // namespace Zov
